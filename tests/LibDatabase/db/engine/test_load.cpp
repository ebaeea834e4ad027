// Loading and creating: the load flags, side-file names and a journal whose
// replay fails.
#include "LibDatabase/db/dbfixtures.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"

namespace
{

class LoadTest : public DbCoreFixture
{
protected:
    // A new project file and the journal a crashed session left beside it,
    // which adds one item.
    void make_project_with_journal(const std::string& file)
    {
        dbcore_make_project(file);
        const std::string journal = OmDatabase::partial_name(file);
        ASSERT_FALSE(dbfixture_copy("session.bpu", QString::fromStdString(om_dirname(journal)),
                                    om_filename(journal))
                         .empty());
    }
};

TEST_F(LoadTest, LoadFlagMatrix)
{
    enum Setup { E_Plain, E_New, E_Old, E_Journal, E_Missing, E_Foreign, E_Garbage };
    struct Case {
        const char* note;
        Setup setup;
        bool read_only, create, keep_journal, replay, remove, skip_check;
        int severity;        // of the result: 0 success
        const char* message; // the newest error text, "" for none
        bool loaded;
        int objects; // stored objects after the load (-1: not checked)
    };
    const Case cases[] = {
        {"plain file", E_Plain, false, false, false, false, false, false, 0, "", true, 0},
        {"missing, no create", E_Missing, false, false, false, false, false, false, 1,
         "The file %F does not exist.", false, -1},
        {".new left: set aside, the file in place stands", E_New, false, false, false, false, false,
         false, 0, "", true, 0},
        {".new left: removed", E_New, false, false, false, false, true, false, 0, "", true, 0},
        {".old left: check skipped", E_Old, false, false, false, false, false, true, 0, "", true,
         0},
        {".old left: read-only skips the check", E_Old, true, false, false, false, false, false, 0,
         "", true, 0},
        {"journal left: checked", E_Journal, false, false, false, false, false, false, 3,
         "File %J exists with main database.", false, -1},
        {"journal kept and replayed", E_Journal, false, false, true, true, false, false, 0, "",
         true, 1},
        {"journal kept, not replayed", E_Journal, false, false, true, false, false, false, 0, "",
         true, 0},
        {"journal removed", E_Journal, false, false, false, true, true, false, 0, "", true, 0},
        {"another application's file", E_Foreign, false, false, false, false, false, false, 1,
         "%F is not a Zizev data file (it is a Other data file).", true, 0},
        {"not a database", E_Garbage, false, false, false, false, false, false, 3,
         "The file you are opening is not a database file.", false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        clear_errors();
        const std::string file = path("m" + std::to_string(n++) + ".omp");
        switch (c.setup) {
        case E_Plain:
            dbcore_make_project(file);
            break;
        case E_New:
            dbcore_make_project(file);
            write_file(file + ".new", "x");
            break;
        case E_Old:
            dbcore_make_project(file);
            write_file(file + ".old", "x");
            break;
        case E_Journal:
            make_project_with_journal(file);
            break;
        case E_Missing:
            break;
        case E_Foreign:
            dbcore_make_project(file, "Other");
            break;
        case E_Garbage:
            write_file(file, "garbage\n");
            break;
        }
        clear_errors();
        DbTestDatabase db("Zizev");
        const int r = db.load(file, c.read_only, c.create, "", c.keep_journal, c.replay, c.remove,
                              c.skip_check);
        EXPECT_EQ(dbcore_severity(r), c.severity) << c.note << ": " << last_raised().text;
        std::string message = c.message;
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"%F", file}, {"%J", db.partial_name(file)}}) {
            const std::size_t at = message.find(key);
            if (at != std::string::npos) {
                message.replace(at, key.size(), value);
            }
        }
        if (!message.empty()) {
            EXPECT_EQ(last_raised().text, message) << c.note;
        }
        EXPECT_EQ(db.is_loaded(), c.loaded) << c.note;
        if (c.objects >= 0) {
            EXPECT_EQ(db.get_nobjects() - 1 - db.get_nobjectspecs(), c.objects) << c.note;
        }
        if (c.setup == E_Garbage) {
            // The first line; the ones after it say where and what to open.
            const std::string told = omuserinfo_get();
            EXPECT_EQ(told.substr(0, told.find('\n')), file + " contains invalid data.");
        }
        if (c.setup == E_Foreign) {
            // The caller unloads it; that must not clear the other file's side files.
            EXPECT_TRUE(db.is_read_only());
        }
        db.unload();
    }
}

TEST_F(LoadTest, UnnamedAndRepeatedLoads)
{
    OmDatabase db("Zizev");
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    EXPECT_TRUE(db.is_loaded());
    EXPECT_EQ(db.get_filename(), "");
    EXPECT_FALSE(db.has_partial(""));
    EXPECT_TRUE(isomerr(db.load("", false, "", false, false, false)));
    EXPECT_EQ(last_raised().text, "Database file  already loaded.");
    EXPECT_TRUE(isomerr(db.create(path("x.omp"), false)));
}

TEST_F(LoadTest, CreateSavesTheNewFileAndRefusesAnExistingOne)
{
    OmDatabase db("Zizev");
    const std::string file = path("new.omp");
    EXPECT_EQ(db.load(file, true, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(om_file_exists(file));
    EXPECT_FALSE(db.needs_save());
    OmDatabase other("Zizev");
    EXPECT_EQ(dbcore_severity(other.create(file, false)), 1);
    EXPECT_EQ(last_raised().text, "The file " + file + " already exists");
}

TEST_F(LoadTest, SideFilesAreKeyedByTheFullPath)
{
    QDir(QString::fromStdString(path(""))).mkpath("a");
    QDir(QString::fromStdString(path(""))).mkpath("b");
    const std::string a = path("a/plan.omp");
    const std::string b = path("b/plan.omp");
    EXPECT_NE(OmDatabase::partial_name(a), OmDatabase::partial_name(b));
    EXPECT_NE(OmDatabase::get_cache_name(a, true), OmDatabase::get_cache_name(b, true));
    EXPECT_NE(OmDatabase::get_scratch_name(a), OmDatabase::get_scratch_name(b));
    EXPECT_EQ(OmDatabase::partial_name(a), OmDatabase::partial_name(a));
    const std::string scratch = omapplication().get_scratch_dir() + "/plan.omp.";
    EXPECT_EQ(OmDatabase::partial_name(a).compare(0, scratch.size(), scratch), 0);
    EXPECT_EQ(OmDatabase::partial_name(a).substr(OmDatabase::partial_name(a).size() - 4), ".bpu");
    EXPECT_EQ(OmDatabase::get_cache_name(a, false), a);
    // The cache name keeps the initials folder of the path.
    const std::string cache = OmDatabase::get_cache_name("/home/user/plans/house.omp", true);
    const std::string expect = omapplication().get_cache_dir() + "/huph/house.omp.";
    EXPECT_EQ(cache.compare(0, expect.size(), expect), 0) << cache;

    // A journal of one project is never offered to the other.
    make_project_with_journal(a);
    dbcore_make_project(b);
    DbTestDatabase other("Zizev");
    ASSERT_EQ(other.load(b, false, "", false, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(other.get_nobjects(), 1 + other.get_nobjectspecs());
}

TEST_F(LoadTest, AJournalThatFailsToReplayIsKeptAside)
{
    const std::string file = path("bad.omp");
    dbcore_make_project(file);
    const std::string journal = OmDatabase::partial_name(file);
    // A journal of a database file version this one does not read.
    ASSERT_FALSE(dbfixture_copy("newer_version.bpu", QString::fromStdString(om_dirname(journal)),
                                om_filename(journal))
                     .empty());
    DbTestDatabase db("Zizev");
    const int r = db.load(file, false, "", true, true, false);
    EXPECT_EQ(dbcore_severity(r), 1);
    EXPECT_EQ(last_raised().code, OmDatabase::OmErrC_CorruptPartial);
    EXPECT_TRUE(db.is_loaded());
    EXPECT_FALSE(om_file_exists(journal));
    EXPECT_EQ(read_file(journal + ".failed"), "OmDatabase:7685\n!Version!7\n");
    EXPECT_EQ(read_file(journal + ".failed"), omtest::read_data("db/newer_version.bpu"));
}

// A journal that does not begin with its identifier line may still hold the
// session's edits: it is kept aside and the user told, as a journal damaged
// further on is. Only one that holds nothing is deleted without a word.
TEST_F(LoadTest, AJournalWithADamagedFirstLineIsKeptAside)
{
    struct Case {
        const char* note;
        bool damage; // else the journal is replaced by the text
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {"identifier line damaged", true, "", true},
        {"first line empty", true, "\n", true},
        {"empty", false, "", false},
        {"blank lines only", false, "\n \n\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = path("journal" + std::to_string(n++) + ".omp");
        make_project_with_journal(file);
        const std::string journal = OmDatabase::partial_name(file);
        std::string text = read_file(journal);
        ASSERT_EQ(text.rfind("OmDatabase:7685\n", 0), 0u);
        if (c.damage) {
            text = c.text[0] != '\0' ? c.text + text : "OmDatabXse:7685" + text.substr(15);
        } else {
            text = c.text;
        }
        write_file(journal, text);
        clear_errors();
        DbTestDatabase db("Zizev");
        const int r = db.load(file, false, "", true, true, false);
        EXPECT_TRUE(db.is_loaded());
        EXPECT_FALSE(om_file_exists(journal)) << "a new journal starts with the next operation";
        if (!c.kept) {
            EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
            EXPECT_FALSE(om_file_exists(journal + ".failed"));
            db.unload();
            continue;
        }
        EXPECT_EQ(dbcore_severity(r), 1);
        EXPECT_EQ(last_raised().code, OmDatabase::OmErrC_CorruptPartial);
        EXPECT_EQ(last_raised().text, "The session file of " + file +
                                          " could not be replayed; it was kept as " + journal +
                                          ".failed.");
        EXPECT_EQ(read_file(journal + ".failed"), text) << "every edit in it is still there";
        db.unload();
    }
}

// A database whose running version is 1: files of version 0 are upgraded.
class UpgradingDatabase : public DbTestDatabase
{
public:
    int current_appfileversion() const override { return 1; }
};

TEST_F(LoadTest, UpgradeKeepsACopyAndPurgesOnlyItsOwnWrites)
{
    // Written at version 0, with a field line that no reader of version 1 takes.
    const std::string file = dbfixture_copy("old_version.omp", m_dir.path(), "old.omp");
    ASSERT_NE(read_file(file).find("!zz!kept by older versions\n"), std::string::npos);
    UpgradingDatabase upgraded;
    ASSERT_EQ(upgraded.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(upgraded.get_appfileversion(), 1);
    EXPECT_TRUE(om_file_exists(file + ".Ver0"));
    EXPECT_EQ(text_of(upgraded).find("!zz!"), std::string::npos);
    // Another database of the process still carries the line it does not know.
    DbTestDatabase other("Zizev");
    ASSERT_EQ(other.load(file + ".Ver0", false, false, "", true, false, false, true), OmErrC_ok);
    EXPECT_NE(text_of(other).find("!zz!kept by older versions"), std::string::npos);
    upgraded.set_filename("");
}

// A save that stopped between its renames leaves only ".new" and ".old":
// the only copies of the data. Checked, they stop the load for the user's
// choice; removed (the choice "Delete"), they are set aside, never deleted,
// and the user is told. Ones that hold nothing go.
TEST_F(LoadTest, LeftoversOfAMissingFileAreNeverDeleted)
{
    const std::string file = path("gone.omp");
    write_file(file + ".new", "new version");
    write_file(file + ".old", "old version");
    {
        OmDatabase db("Zizev");
        EXPECT_TRUE(isomerr(db.load(file, true, "", false, false, false)));
        EXPECT_EQ(last_raised().code, OmDatabase::OmErrC_Intermediate);
        EXPECT_EQ(read_file(file + ".new"), "new version");
    }
    clear_errors();
    OmDatabase db("Zizev");
    ASSERT_EQ(db.load(file, true, "", false, false, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(read_file(file + ".new.kept"), "new version");
    EXPECT_EQ(read_file(file + ".old.kept"), "old version");
    EXPECT_EQ(db.get_load_note(),
              file + ".new, which a stopped save left, may hold the file's data: it was kept as " +
                  file + ".new.kept.\n" + file +
                  ".old, which a stopped save left, may hold the file's data: it was kept as " +
                  file + ".old.kept.");
    EXPECT_EQ(db.unload(), OmErrC_ok);

    // Empty ones hold nothing: the file is made new past them.
    const std::string empty = path("empty.omp");
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removing" : "settling");
        write_file(empty + ".new", "");
        write_file(empty + ".old", "\n");
        clear_errors();
        OmDatabase made("Zizev");
        EXPECT_EQ(made.load(empty, true, "", false, false, remove), OmErrC_ok)
            << last_raised().text;
        EXPECT_TRUE(made.is_loaded());
        EXPECT_FALSE(om_file_exists(empty + ".new"));
        EXPECT_FALSE(om_file_exists(empty + ".old"));
        EXPECT_FALSE(om_file_exists(empty + ".new.kept"));
        EXPECT_EQ(made.unload(), OmErrC_ok);
        om_delete_file(empty, false);
    }
}

// The start-up trigger of a loaded file runs wherever it is held: an
// object's own runs for that object, its spec's for each object of the spec,
// and the database's own or its spec's once per open, on the first object
// that finds it through the database (not once for each). A script of
// another trigger does not run. The user trusts the files; each run asks
// the hook.
TEST_F(LoadTest, StartupTriggerRunsWhereverItIsHeld)
{
    int runs = 0;
    om_dbnative_hooks().trusted = [&runs](const OmDatabase&) {
        ++runs;
        return true;
    };
    enum Holder { E_Item, E_ItemSpec, E_Database, E_DatabaseSpec };
    struct Case {
        const char* note;
        Holder holder;
        const char* name;
        int runs;
    };
    const Case cases[] = {
        {"the object's own", E_Item, "on_startup", 1},
        {"the object's spec", E_ItemSpec, "on_startup", 3},
        {"the database's own", E_Database, "on_startup", 1},
        {"the database's spec", E_DatabaseSpec, "on_startup", 1},
        {"another trigger", E_Item, "on_edit", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = path("startup" + std::to_string(n++) + ".omp");
        int holder_id = -1;
        {
            DbTestDatabase db("Zizev");
            ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
            auto* spec = new OmObjectSpec;
            spec->set_name("Task");
            ASSERT_EQ(db.add_object(spec, &db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok);
            DbTestItem* item = add_item(db, "x");
            for (DbTestItem* of_spec : {item, add_item(db, "y"), add_item(db, "z")}) {
                of_spec->set_specid(spec->get_id());
            }
            add_item(db, "no spec");
            OmObjectSpec* top = db.get_objectspec_by_name(OmDatabase::C_TopLevelSpecName);
            ASSERT_NE(top, nullptr);
            db.set_specid(top->get_id());
            OmDBObject* holder = c.holder == E_Item       ? static_cast<OmDBObject*>(item)
                                 : c.holder == E_ItemSpec ? static_cast<OmDBObject*>(spec)
                                 : c.holder == E_Database ? static_cast<OmDBObject*>(&db)
                                                          : static_cast<OmDBObject*>(top);
            if (c.holder == E_ItemSpec || c.holder == E_DatabaseSpec) {
                // A spec's scripts are read from its text.
                auto* spec_holder = static_cast<OmObjectSpec*>(holder);
                spec_holder->set_text(spec_holder->get_text() + "@Script " + c.name +
                                      " >\"\nthrow 'ran';\n\"<;\n");
            } else {
                holder->add_script(new OmDBScript(c.name, "throw 'ran';", ""));
            }
            holder_id = holder->get_id();
            write_file(file, text_of(db));
        }
        DbTestDatabase loaded("Zizev");
        runs = 0;
        ASSERT_EQ(loaded.load(file, false, "", false, false, false), OmErrC_ok)
            << c.note << ": " << last_raised().text;
        EXPECT_EQ(runs, c.runs) << c.note;
        const OmDBObject* holder = loaded.get_object_by_id(holder_id);
        ASSERT_NE(holder, nullptr) << c.note;
        const OmDBScript* script = holder->get_script(c.name);
        ASSERT_NE(script, nullptr) << c.note;
        EXPECT_EQ(script->get_error_text(), c.runs > 0 ? "ran" : "") << c.note;
        loaded.unload();
    }
    om_reset_dbnative_hooks();
}

} // namespace
