// Choosing a file to create or open, the copy of a cloud file, and the
// window core that needs no screen: autosave, the name of the file to open
// at start-up and the paste-buffer hooks.
#include "dbwindowfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbnote.h"

#include <QFile>

#include <fstream>
#include <sstream>

using namespace dbwindowtest;

namespace
{
// A database whose user data the test decides.
class UserDataDb : public OmDatabase
{
public:
    explicit UserDataDb(bool userData) : OmDatabase("Zizev"), m_userData(userData) {}
    bool has_user_data() const override { return m_userData; }

private:
    bool m_userData;
};

std::string read_text(const std::string& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

// A typed name gets the application's extension unless it already ends in
// it; the chooser asks under the application's caption; the name heads the
// recent files and the file is created and loaded.
TEST_F(DbWindowFixture, NewFileNamesGetTheApplicationsExtension)
{
    const std::string dir = temp_dir().toStdString();
    const struct {
        const char* typed;
        const char* made;
    } cases[] = {{"plain", "plain.gt"}, {"other.omp", "other.omp.gt"}, {"same.gt", "same.gt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestWindow& w = make_window();
        script_file(dir + "/" + c.typed);
        ASSERT_EQ(w.create_new_file(), OmErrC_ok);
        ASSERT_TRUE(settled(w));
        EXPECT_TRUE(asked("New GuiTest File"));
        const std::string made = dir + "/" + c.made;
        EXPECT_TRUE(w.is_db_loaded()) << last_error();
        EXPECT_EQ(w.get_dbname(), made);
        EXPECT_TRUE(om_file_exists(made));
        ASSERT_FALSE(omapplication().get_recent_files().empty());
        EXPECT_EQ(omapplication().get_recent_files()[0], made);
        w.do_unload();
    }
}

// A single-window application with a file loaded says so for a new file and
// for an ordinary open; an open that replaces the file asks for it; a
// cancelled chooser changes nothing.
TEST_F(DbWindowFixture, AWindowWithAFileSaysItIsLoaded)
{
    const std::string first = project("first.gt");
    const std::string second = project("second.gt");
    TestWindow& w = started(first);
    ASSERT_TRUE(w.is_db_loaded());
    ASSERT_FALSE(w.multiple_windows());
    OmWidgetMgrQt::set_test_mode(true);
    script_message("Ok");
    EXPECT_EQ(w.create_new_file(), OmErrC_ok);
    EXPECT_TRUE(asked("File Already Loaded"));
    EXPECT_FALSE(asked("New GuiTest File"));
    OmWidgetMgrQt::set_test_mode(true);
    script_message("Ok");
    EXPECT_EQ(w.user_open("Open File", "*.gt", false), OmErrC_ok);
    EXPECT_TRUE(asked("File Already Loaded"));
    EXPECT_FALSE(asked("Open File"));
    // Cancelled: an empty name does nothing.
    OmWidgetMgrQt::set_test_mode(true);
    EXPECT_EQ(w.user_open("Open File", "*.gt", true), OmErrC_ok);
    EXPECT_TRUE(asked("Open File"));
    EXPECT_EQ(w.get_dbname(), first);
    // Chosen: the file replaces this window's.
    script_file(second);
    EXPECT_EQ(w.user_open("Open File", "*.gt", true), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(w.get_dbname(), second);
    EXPECT_TRUE(w.is_db_loaded());
}

// A cloud file is copied into the data folder and loaded from there; an
// older copy there is kept as ".cloudBack", unless this window's database
// holds user data, in which case the local copy is loaded as it is.
TEST_F(DbWindowFixture, CloudFileCopiedIntoTheDataFolder)
{
    const std::string data = omapplication().get_data_dir();
    const std::string cloud = project("shared.gt");
    const std::string local = data + "/shared.gt";
    for (bool userData : {false, true}) {
        SCOPED_TRACE(userData ? "user data" : "no user data");
        om_delete_file(local + ".cloudBack", false);
        // The older local copy: the fixture's project with one more note.
        {
            OmDatabase older("Zizev");
            ASSERT_EQ(older.load(cloud, false, "", true, true, false), OmErrC_ok) << last_error();
            change(older, "older local note");
            ASSERT_EQ(older.save_as(local, false), OmErrC_ok) << last_error();
            ASSERT_EQ(older.unload(), OmErrC_ok);
        }
        const std::string olderText = read_text(local);
        ASSERT_NE(olderText.find("older local note"), std::string::npos);
        UserDataDb db(userData);
        TestWindow w(db);
        ASSERT_EQ(w.open_cloud_file(cloud), OmErrC_ok) << last_error();
        ASSERT_TRUE(settled(w));
        EXPECT_TRUE(w.is_db_loaded()) << last_error();
        EXPECT_EQ(w.get_dbname(), local);
        // Loading writes the file again, so it is told by its note.
        const bool localIsOlder = read_text(local).find("older local note") != std::string::npos;
        if (userData) {
            EXPECT_FALSE(om_file_exists(local + ".cloudBack"));
            EXPECT_TRUE(localIsOlder);
        } else {
            EXPECT_EQ(read_text(local + ".cloudBack"), olderText);
            EXPECT_FALSE(localIsOlder) << "the cloud copy took its place";
        }
        w.do_unload();
    }
}

// Changes a session left unsaved in the old local copy (its journal) stay
// with that copy and are never replayed onto the cloud copy that replaces it.
TEST_F(DbWindowFixture, CloudFileLeavesTheOldCopysUnsavedChangesWithIt)
{
    const std::string data = omapplication().get_data_dir();
    const std::string cloud = project("journal.gt");
    const std::string local = data + "/journal.gt";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(cloud), QString::fromStdString(local)));
    {
        // A session on the local copy that ends without saving: its journal
        // is what such a session leaves behind.
        OmDatabase session("Zizev");
        ASSERT_EQ(session.load(local, false, "", true, true, false), OmErrC_ok) << last_error();
        change(session, "unsaved in the old copy");
        const QString journal = QString::fromStdString(OmDatabase::partial_name(local));
        ASSERT_TRUE(QFile::exists(journal));
        const QString kept = temp_dir() + "/journal.kept";
        ASSERT_TRUE(QFile::copy(journal, kept));
        session.unload();
        QFile::remove(journal);
        ASSERT_TRUE(QFile::copy(kept, journal));
    }
    UserDataDb db(false);
    TestWindow w(db);
    ASSERT_EQ(w.open_cloud_file(cloud), OmErrC_ok) << last_error();
    ASSERT_TRUE(settled(w));
    ASSERT_TRUE(w.is_db_loaded()) << last_error();
    for (int i = 0; i < db.get_nnotes(); ++i) {
        EXPECT_NE(db.get_note_no(i)->get_text(), "unsaved in the old copy");
    }
    EXPECT_TRUE(om_file_exists(OmDatabase::partial_name(local + ".cloudBack")));
    w.do_unload();
}

// The old local copy takes its whole history with it to its ".cloudBack"
// name: its last known good copy, numbered backups and pre-restore copy, and
// the journal, undo index and base copy of a session that ended without
// saving. The cloud copy starts with none of them, so recovering it later
// never opens the old file's content, and undo never reaches the old
// session's steps; the old copy still finds all of its own.
TEST_F(DbWindowFixture, CloudFileLeavesTheOldCopysRecoveryCopiesWithIt)
{
    const std::string data = omapplication().get_data_dir();
    const std::string cloud = project("history.gt");
    const std::string local = data + "/history.gt";
    const std::string backup = local + ".cloudBack";
    const QString aside = temp_dir() + "/aside";
    ASSERT_TRUE(QDir().mkpath(aside));
    std::vector<std::pair<std::string, QString>> session;
    {
        OmDatabase older("Zizev");
        older.set_backup_count(3);
        ASSERT_EQ(older.load(cloud, false, "", true, true, false), OmErrC_ok) << last_error();
        change(older, "older local note");
        ASSERT_EQ(older.save_as(local, false), OmErrC_ok) << last_error();
        advance(3 * 3600);
        change(older, "older local note, saved again");
        ASSERT_EQ(older.save(true, false, true), OmErrC_ok) << last_error();
        std::string restored;
        const std::string snapshot = OmDatabase::auto_saved_copies(local).back();
        ASSERT_EQ(older.restore_snapshot(snapshot, restored), OmErrC_ok) << last_error();
        change(older, "older local note, never saved");
        ASSERT_TRUE(older.can_undo());
        // What a session that ended without saving leaves behind.
        const std::string cache = OmDatabase::get_cache_name(local, true);
        for (const std::string& side :
             {OmDatabase::partial_name(local), cache + ".omdbindex", cache + ".omdbbase"}) {
            if (om_file_exists(side)) {
                const QString kept = aside + "/" + QString::number(session.size());
                ASSERT_TRUE(QFile::copy(QString::fromStdString(side), kept));
                session.emplace_back(side, kept);
            }
        }
        ASSERT_EQ(older.unload(), OmErrC_ok);
        for (const auto& side : session) {
            ASSERT_TRUE(QFile::copy(side.second, QString::fromStdString(side.first)));
        }
    }
    const std::vector<std::string> oldCopies = OmDatabase::auto_saved_copies(local);
    ASSERT_GE(oldCopies.size(), 2u);
    std::vector<std::string> oldTexts;
    for (const std::string& copy : oldCopies) {
        oldTexts.push_back(read_text(copy));
    }
    const std::string preRestore = OmDatabase::get_scratch_name(local) + ".bkc";
    ASSERT_TRUE(om_file_exists(preRestore));
    // A copy an earlier ".cloudBack" left: it goes with the file it belonged to.
    {
        std::ofstream(OmDatabase::get_scratch_name(backup) + ".bk7") << "an earlier copy";
    }

    UserDataDb db(false);
    TestWindow w(db);
    ASSERT_EQ(w.open_cloud_file(cloud), OmErrC_ok) << last_error();
    ASSERT_TRUE(settled(w));
    ASSERT_TRUE(w.is_db_loaded()) << last_error();
    EXPECT_EQ(read_text(local).find("older local note"), std::string::npos);
    for (const std::string& copy : OmDatabase::auto_saved_copies(local)) {
        EXPECT_EQ(read_text(copy).find("older local note"), std::string::npos) << copy;
    }
    EXPECT_FALSE(om_file_exists(preRestore));
    EXPECT_FALSE(db.can_undo()) << db.get_undo_operation();
    // The old copy keeps every one of its copies, under its new name, in
    // the same order and as they were.
    const std::vector<std::string> moved = OmDatabase::auto_saved_copies(backup);
    ASSERT_EQ(moved.size(), oldCopies.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(read_text(moved[i]), oldTexts[i]) << moved[i];
    }
    EXPECT_NE(read_text(moved.front()).find("older local note"), std::string::npos);
    EXPECT_TRUE(om_file_exists(OmDatabase::get_scratch_name(backup) + ".bkc"));
    EXPECT_TRUE(om_file_exists(OmDatabase::partial_name(backup)));
    w.do_unload();
}

// Autosave writes only a loaded file with autosave on and unsaved changes.
TEST_F(DbWindowFixture, AutosaveWritesOnlyWhatNeedsIt)
{
    const struct {
        const char* name;
        bool load, autosave, changed, detailed;
        bool written;
    } cases[] = {
        {"nothing loaded", false, true, false, false, false},
        {"autosave off", true, false, true, false, false},
        {"no changes", true, true, false, false, false},
        {"changed", true, true, true, false, true},
        {"changed, detailed", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = project(std::string(c.name) + ".gt");
        OmDatabase& db = make_db();
        OmDBManager manager(db);
        if (c.load) {
            ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok) << last_error();
            db.set_autosave(c.autosave);
            if (c.changed) {
                change(db, "autosaved note");
            }
        }
        const std::string before = read_text(file);
        EXPECT_EQ(manager.do_autosave(c.detailed), OmErrC_ok) << last_error();
        EXPECT_EQ(read_text(file) != before, c.written);
        if (c.written) {
            EXPECT_FALSE(db.needs_save());
            EXPECT_NE(read_text(file).find("autosaved note"), std::string::npos);
        }
        if (c.load) {
            db.unload();
        }
    }
}

// The file opened at start-up: the one named, else the first recent file,
// else the default name (and only then true).
TEST_F(DbWindowFixture, StartUpFileNameFromTheRecentFiles)
{
    const std::string def = omapplication().get_data_dir() + "/GuiTest.gt";
    std::string file;
    EXPECT_TRUE(OmDBManager::get_filename(file, "GuiTest", false));
    EXPECT_EQ(file, def);
    const std::string recent = project("recent.gt");
    ASSERT_EQ(omapplication().add_recent(recent, -1), OmErrC_ok);
    file.clear();
    EXPECT_FALSE(OmDBManager::get_filename(file, "GuiTest", false));
    EXPECT_EQ(file, recent);
    file = "/named/plan.gt";
    EXPECT_FALSE(OmDBManager::get_filename(file, "GuiTest", false));
    EXPECT_EQ(file, "/named/plan.gt");
}

// No buffer is shared between applications here; the window's numbers and
// the cloud questions of a database without links.
TEST_F(DbWindowFixture, CoreHooksAndNumbers)
{
    OmDatabase& db = make_db();
    const std::string file = project();
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok);
    OmDBManager manager(db);
    EXPECT_EQ(manager.default_paste_buffer(), "GuiTestBuffer");
    for (const std::string name : {"", "GuiTestBuffer", "OtherBuffer"}) {
        EXPECT_FALSE(manager.paste_buffer_available(name));
        EXPECT_EQ(manager.export_paste_buffer(name), OmErrC_ok);
        EXPECT_EQ(manager.import_paste_buffer(name, true), OmErrC_ok);
    }
    EXPECT_FALSE(db.needs_save()) << "an import from the buffer changes nothing";
    EXPECT_FALSE(manager.has_cloud());
    EXPECT_FALSE(manager.needs_push());
    EXPECT_EQ(manager.get_dbname(), file);
    EXPECT_EQ(OmDBManager::C_AutoSave, "AutoSave");
    EXPECT_EQ(OmDBManager::C_Backups, "Backups");
    EXPECT_EQ(OmDBManager::C_NotifySystem, 1000);
    EXPECT_EQ(OmDBManager::C_NotifyNotes, 1001);
    EXPECT_EQ(OmDBManager::C_DBCheckFailed, -100);
    EXPECT_EQ(OmDBManager::C_SpecParseError, -101);
    EXPECT_EQ(OmDBManager::C_ScriptError, -102);
    manager.pause_periodic_update(true);
    std::ostringstream dumped;
    dumped << manager;
    EXPECT_NE(dumped.str().find("OmDBManager"), std::string::npos);
    EXPECT_NE(dumped.str().find("m_pauseUpdate: 1"), std::string::npos) << dumped.str();
    manager.pause_periodic_update(false);
    db.unload();
}
