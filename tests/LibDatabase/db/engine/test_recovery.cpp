// Opening a project after a crash: the session journal is replayed only over
// the saved file its blocks continue, its undo index stays with it, journals
// written before that tie are replayed only where that is safe, and what a
// stopped save left beside the file is settled without asking where that is
// plain.
#include "LibDatabase/db/dbfixtures.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbjournalscan.h"

#include <map>
#include <memory>
#include <utime.h>

namespace
{

using RecoveryItems = std::map<std::string, std::string>;

class RecoveryTest : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_file = path("plan.omp");
        dbcore_make_project(m_file);
    }

    // Opens the project the way the program starts: what a stopped save
    // left is settled and the journal replayed. A crash is the database
    // going away without unloading.
    std::unique_ptr<DbTestDatabase> open(int* result = nullptr, const std::string& file = "")
    {
        auto db = std::make_unique<DbTestDatabase>("Zizev");
        clear_errors();
        const int r = db->load(file.empty() ? m_file : file, false, "", true, true, false);
        if (result != nullptr) {
            *result = r;
        } else {
            EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        }
        return db;
    }

    static OmDBObject* find(const OmDatabase& db, const std::string& key)
    {
        for (int i = 0; i < db.get_nobjects(); ++i) {
            OmDBObject* object = db.get_object_by_index(i);
            if (dynamic_cast<DbTestItem*>(object) != nullptr &&
                object->get_obj_state() != OmDBObject::E_StateDeleted &&
                object->get_var_value("k", false) == key) {
                return object;
            }
        }
        return nullptr;
    }

    static void set(OmDatabase& db, const std::string& key, const std::string& value)
    {
        OmDBObject* item = find(db, key);
        if (item == nullptr) {
            auto* made = new DbTestItem;
            made->set_var_value("k", key, false);
            made->set_var_value("v", value, false);
            ASSERT_EQ(db.add_object(made, &db, "DB:X", "", db.default_spec_id(), "Add", -1),
                      OmErrC_ok)
                << last_raised().text;
            return;
        }
        ASSERT_EQ(db.edit_object(item->get_id(), false, -1), OmErrC_ok);
        item->set_var_value("v", value, false);
        ASSERT_EQ(db.commit_object(item->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
    }

    static RecoveryItems items(const OmDatabase& db)
    {
        RecoveryItems all;
        for (int i = 0; i < db.get_nobjects(); ++i) {
            OmDBObject* object = db.get_object_by_index(i);
            if (dynamic_cast<DbTestItem*>(object) != nullptr &&
                object->get_obj_state() != OmDBObject::E_StateDeleted) {
                all[object->get_var_value("k", false)] = object->get_var_value("v", false);
            }
        }
        return all;
    }

    std::string journal() const { return OmDatabase::partial_name(m_file); }
    std::string index() const { return OmDatabase::get_cache_name(m_file, true) + ".omdbindex"; }

    // The journal without its ties to saves, as versions before them wrote it.
    void untie_journal()
    {
        std::istringstream in(read_file(journal()));
        std::string text;
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 11, "!Continues!") != 0) {
                text += line + "\n";
            }
        }
        write_file(journal(), text);
    }

    static void set_mtime(const std::string& file, std::int64_t seconds)
    {
        struct utimbuf times;
        times.actime = static_cast<time_t>(seconds);
        times.modtime = static_cast<time_t>(seconds);
        ASSERT_EQ(utime(file.c_str(), &times), 0);
    }

    std::string m_file;
};

// A save killed part-way, then the leftovers removed with the journal kept
// (as the user could choose): the undo index stays with the journal, so the
// next session numbers its operations on from the old ones, and a later
// reload lays none of the old blocks over newer saved values.
TEST_F(RecoveryTest, AKeptJournalKeepsItsUndoIndex)
{
    {
        auto db = open();
        set(*db, "a", "1");
        set(*db, "b", "1");
        ASSERT_EQ(db->save(true, true, false), OmErrC_ok);
        set(*db, "a", "2");
        ASSERT_EQ(db->save(true, true, false), OmErrC_ok);
        set(*db, "a", "3");
    }
    write_file(m_file + ".new", "OmDatabase:7685\n!Version!0\n@O:\n{OmDatab");
    ASSERT_EQ(om_copy_file(m_file, m_file + ".old", true, false), OmErrC_ok);
    {
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(m_file, false, "", true, true, true), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(items(db), (RecoveryItems{{"a", "3"}, {"b", "1"}}));
        EXPECT_TRUE(om_file_exists(index()));
        set(db, "a", "4");
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
        set(db, "b", "5");
    }
    auto db = open();
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "4"}, {"b", "5"}}));
    EXPECT_FALSE(OmDBJournalScan(read_file(journal())).numbers_restart());
}

// A file saved elsewhere (another program, a copy put back) after the
// journal's last block: the journal is kept aside, never laid over it.
TEST_F(RecoveryTest, AJournalIsNeverReplayedOverAnotherSave)
{
    {
        auto db = open();
        set(*db, "a", "1");
        ASSERT_EQ(db->save(true, true, false), OmErrC_ok);
        set(*db, "a", "2");
    }
    const std::string journal_text = read_file(journal());
    {
        // The newer file: the same project, saved elsewhere with a = 9.
        QDir().mkpath(QString::fromStdString(path("elsewhere")));
        const std::string other = path("elsewhere/plan.omp");
        ASSERT_EQ(om_copy_file(m_file, other, true, false), OmErrC_ok);
        auto db = open(nullptr, other);
        set(*db, "a", "9");
        ASSERT_EQ(db->save(true, true, false), OmErrC_ok);
        ASSERT_EQ(om_copy_file(other, m_file, true, false), OmErrC_ok);
        db->unload();
    }
    int r = OmErrC_ok;
    auto db = open(&r);
    EXPECT_EQ(dbcore_severity(r), 1);
    EXPECT_EQ(last_raised().code, OmDatabase::OmErrC_CorruptPartial);
    EXPECT_EQ(last_raised().text, "The session file of " + m_file +
                                      " belongs to another version of the file and was not "
                                      "replayed; it was kept as " +
                                      journal() + ".stale.");
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "9"}}));
    EXPECT_EQ(read_file(journal() + ".stale"), journal_text);
    EXPECT_TRUE(om_file_exists(index() + ".stale"));
    EXPECT_FALSE(db->can_undo());
    // The next operation starts a journal of its own.
    set(*db, "a", "10");
    db.reset();
    db = open();
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "10"}}));
}

// Journals written before the tie to their save are replayed as before,
// unless something says the file may be newer than their blocks.
TEST_F(RecoveryTest, JournalsWithoutATieAreReplayedOnlyWhereSafe)
{
    struct Case {
        const char* note;
        bool save_first;   // a save (with its write stamp) before the last block
        int journal_after; // seconds of the journal's last change after the write stamp
        bool restart;      // a second history numbered from 0 again
        RecoveryItems expected;
    };
    const Case cases[] = {
        {"no save, numbers going on", false, 0, false, {{"a", "2"}}},
        {"saved before the last block", true, 60, false, {{"a", "2"}}},
        {"the file written after the last block", true, -60, false, {{"a", "1"}}},
        {"numbers that start again", false, 0, true, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_file = path("legacy" + std::to_string(n++) + ".omp");
        dbcore_make_project(m_file);
        std::int64_t stamp = 0;
        {
            auto db = open();
            set(*db, "a", "1");
            if (c.save_first) {
                ASSERT_EQ(db->save(true, true, false), OmErrC_ok);
                stamp = db->get_last_write().get_time_t();
            }
            set(*db, "a", "2");
        }
        untie_journal();
        if (c.restart) {
            // What an undo index removed with its journal kept led to.
            const std::string text = read_file(journal());
            write_file(journal(), text + text.substr(text.find("!Transaction!")));
        }
        if (c.save_first) {
            set_mtime(journal(), stamp + c.journal_after);
        }
        int r = OmErrC_ok;
        auto db = open(&r);
        const bool replayed = c.expected == RecoveryItems{{"a", "2"}};
        EXPECT_EQ(dbcore_severity(r), replayed ? 0 : 1) << last_raised().text;
        EXPECT_EQ(items(*db), c.expected);
        EXPECT_EQ(om_file_exists(journal() + ".stale"), !replayed);
    }
}

// What a stopped save left, when it was made by hand or by another version:
// the file that is whole stands; only where none can be told does the load
// stop and ask. A copy that holds nothing the opened file lacks goes (a
// broken one holds no record at all); one that holds more is kept, and one
// cut short is told as such.
TEST_F(RecoveryTest, LeftoversAreSettledWhereThatIsPlain)
{
    enum Kind { E_None, E_Garbage, E_Saved, E_Older, E_Cut };
    struct Case {
        const char* note;
        Kind file;
        Kind fresh;
        Kind old;
        bool asks;
        RecoveryItems expected;
        const char* kept; // the leftover set aside, "" for none
        bool cut;         // the kept copy is told as cut short
    };
    const Case cases[] = {
        {"file in place, a broken .new",
         E_Saved,
         E_Garbage,
         E_None,
         false,
         {{"a", "2"}},
         "",
         false},
        {"file in place, a .new cut short with a later change",
         E_Saved,
         E_Cut,
         E_None,
         false,
         {{"a", "2"}},
         ".new.kept",
         true},
        {"file in place, .old the same", E_Saved, E_None, E_Saved, false, {{"a", "2"}}, "", false},
        {"file in place, an older .old",
         E_Saved,
         E_None,
         E_Older,
         false,
         {{"a", "2"}},
         ".old.kept",
         false},
        {"no file, a whole .new", E_None, E_Saved, E_Garbage, false, {{"a", "2"}}, "", false},
        {"no file, a broken .new, a whole .old",
         E_None,
         E_Garbage,
         E_Older,
         false,
         {{"a", "1"}},
         "",
         false},
        {"no file, nothing whole", E_None, E_Garbage, E_Garbage, true, {}, "", false},
        {"a broken file and a whole .old", E_Garbage, E_None, E_Older, true, {}, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_file = path("left" + std::to_string(n++) + ".omp");
        dbcore_make_project(m_file);
        std::string older;
        std::string saved;
        std::string later;
        {
            DbTestDatabase db("Zizev");
            ASSERT_EQ(db.load(m_file, false, "", false, false, false), OmErrC_ok);
            set(db, "a", "1");
            ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
            older = read_file(m_file);
            set(db, "a", "2");
            ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
            saved = read_file(m_file);
            set(db, "a", "3");
            ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
            later = read_file(m_file);
            write_file(m_file, saved);
            ASSERT_EQ(db.unload(), OmErrC_ok);
        }
        // Cut inside its last record, after the line with the change.
        const std::size_t change = later.find("!V!v#1 3\n");
        ASSERT_NE(change, std::string::npos);
        const std::string cut = later.substr(0, later.find('\n', change) + 4);
        const auto text = [&](Kind kind) {
            return kind == E_Saved   ? saved
                   : kind == E_Older ? older
                   : kind == E_Cut   ? cut
                                     : std::string("OmDat");
        };
        const std::vector<std::pair<std::string, Kind>> files = {
            {m_file, c.file}, {m_file + ".new", c.fresh}, {m_file + ".old", c.old}};
        for (const auto& f : files) {
            om_delete_file(f.first, false);
            if (f.second != E_None) {
                write_file(f.first, text(f.second));
            }
        }
        int r = OmErrC_ok;
        auto db = open(&r);
        if (c.asks) {
            EXPECT_EQ(last_raised().code, OmDatabase::OmErrC_Intermediate);
            EXPECT_FALSE(db->is_loaded());
            for (const auto& f : files) {
                EXPECT_EQ(om_file_exists(f.first), f.second != E_None) << f.first;
            }
            continue;
        }
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        EXPECT_EQ(items(*db), c.expected);
        EXPECT_FALSE(om_file_exists(m_file + ".new"));
        EXPECT_FALSE(om_file_exists(m_file + ".old"));
        for (const char* kept : {".new.kept", ".old.kept"}) {
            EXPECT_EQ(om_file_exists(m_file + kept), std::string(c.kept) == kept) << kept;
        }
        EXPECT_EQ(db->get_load_note().find("It is cut short") != std::string::npos, c.cut)
            << db->get_load_note();
        db->unload();
    }
}

// A save stopped after it named its new text in the journal, before that
// text took the file's name, on a disk that then lets nothing go (the failed
// save cannot take its text away again): the load finishes it.
TEST_F(RecoveryTest, ASaveThatNamedItsTextIsFinished)
{
    std::string expected_file;
    for (int step = 1; step < 30 && expected_file.empty(); ++step) {
        m_file = path("tied" + std::to_string(step) + ".omp");
        dbcore_make_project(m_file);
        auto db = open();
        set(*db, "a", "1");
        ASSERT_EQ(db->save(true, true, false), OmErrC_ok);
        set(*db, "a", "2");
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultDying, step);
        const int r = db->save(true, true, false);
        OmDBFileIO::clear_fault();
        clear_errors();
        if (r == OmErrC_ok || !om_file_exists(m_file + ".new")) {
            continue;
        }
        const std::string fresh = read_file(m_file + ".new");
        if (!OmDBJournalScan(read_file(journal())).has_tie(OmDBJournalScan::digest(fresh))) {
            continue;
        }
        expected_file = fresh;
    }
    ASSERT_FALSE(expected_file.empty()) << "no step stops a save between its tie and rename";
    auto db = open();
    EXPECT_EQ(read_file(m_file), expected_file);
    EXPECT_FALSE(om_file_exists(m_file + ".new"));
    EXPECT_FALSE(om_file_exists(m_file + ".old"));
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "2"}}));
}

// A replay that fails keeps the file and the journal's whole blocks, with the
// id counter above every id in use, so what is saved next opens again.
TEST_F(RecoveryTest, AFailedReplayKeepsWholeBlocksAndTheIdCounter)
{
    int next = 0;
    {
        auto db = open();
        next = db->next_id();
        set(*db, "a", "1");
        set(*db, "b", "1");
    }
    // The second block is damaged: its record names no class this program knows.
    std::string text = read_file(journal());
    const std::size_t second = text.find("!Transaction!1:");
    ASSERT_NE(second, std::string::npos);
    const std::size_t record = text.find("{DbTestItem", second);
    text.replace(record, 11, "{NoSuchClass");
    write_file(journal(), text);

    int r = OmErrC_ok;
    auto db = open(&r);
    EXPECT_EQ(dbcore_severity(r), 1);
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "1"}}));
    ASSERT_NE(find(*db, "a"), nullptr);
    EXPECT_EQ(find(*db, "a")->get_id(), next);
    EXPECT_GT(db->next_id(), next);
    set(*db, "c", "1");
    EXPECT_NE(find(*db, "c")->get_id(), next);
    ASSERT_EQ(db->save(true, true, true), OmErrC_ok) << last_raised().text;
    db->unload();
    db = open();
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "1"}, {"c", "1"}}));
}

// A journal of a file version this one does not read is kept aside, and the
// database keeps the version of what it holds: it saves a file that opens.
TEST_F(RecoveryTest, AJournalOfAnotherVersionLeavesTheDatabaseVersion)
{
    ASSERT_FALSE(dbfixture_copy("newer_version.bpu", QString::fromStdString(om_dirname(journal())),
                                om_filename(journal()))
                     .empty());
    int r = OmErrC_ok;
    auto db = open(&r);
    EXPECT_EQ(dbcore_severity(r), 1);
    set(*db, "a", "1");
    ASSERT_EQ(db->save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(read_file(m_file).compare(0, 27, "OmDatabase:7685\n!Version!0\n"), 0);
    db->unload();
    db = open();
    EXPECT_EQ(items(*db), (RecoveryItems{{"a", "1"}}));
}

} // namespace
