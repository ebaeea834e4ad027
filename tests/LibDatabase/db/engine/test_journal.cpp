// The session journal: its blocks, removal, a block cut short by a crash and
// a write that fails on a full disk.
#include "LibDatabase/db/dbcoretest.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbjournalscan.h"
#include "LibDatabase/db/windowclipboard.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace
{

class JournalTest : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_file = path("plan.omp");
        dbcore_make_project(m_file);
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
        m_journal = OmDatabase::partial_name(m_file);
    }
    void TearDown() override
    {
        m_db.set_filename("");
        m_db.unload();
        DbCoreFixture::TearDown();
    }
    // A fresh database loaded from the file with the journal replayed.
    std::string replayed_text()
    {
        DbTestDatabase other("Zizev");
        const int r = other.load(m_file, false, "", true, true, false);
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        std::string text = objects_text(other);
        other.set_filename("");
        return text;
    }
    static std::string objects_text(const OmDatabase& db) { return dbcore_objects_text(db); }

    std::string m_file;
    std::string m_journal;
    DbTestDatabase m_db{"Zizev"};
};

TEST_F(JournalTest, BlocksOfCompletedOperations)
{
    EXPECT_FALSE(om_file_exists(m_journal));
    DbTestItem* item = add_item(m_db, "a", "Add");
    const std::string first = read_file(m_journal);
    // A new journal names the saved file its blocks continue.
    const std::string start = "OmDatabase:7685\n!Version!0\n!Continues!" +
                              OmDBJournalScan::digest(read_file(m_file)) +
                              "\n!Transaction!0:Add\n@O:\n";
    EXPECT_EQ(first.compare(0, start.size(), start), 0) << first;
    std::string record;
    item->object_to_string(record, 0);
    EXPECT_NE(first.find(record), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 3), "}\n\n") << "each block ends with an empty line";

    ASSERT_EQ(m_db.complete_operation("Nothing"), OmErrC_ok);
    EXPECT_EQ(read_file(m_journal), first) << "an operation that changed nothing writes nothing";

    ASSERT_EQ(m_db.edit_object(item->get_id(), false, -1), OmErrC_ok);
    item->set_var_value("v", "b", false);
    ASSERT_EQ(m_db.commit_object(item->get_id(), "Edit"), OmErrC_ok);
    const std::string both = read_file(m_journal);
    ASSERT_EQ(both.compare(0, first.size(), first), 0);
    EXPECT_EQ(both.compare(first.size(), 19, "!Transaction!1:Edit"), 0)
        << both.substr(first.size());
    EXPECT_EQ(m_db.get_undo_operation(), "Edit");
}

TEST_F(JournalTest, UnnamedDatabaseKeepsNoJournal)
{
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    add_item(db, "a", "Add");
    EXPECT_FALSE(db.can_undo());
    EXPECT_FALSE(db.has_partial(""));
}

TEST_F(JournalTest, RemovalStartsANewJournal)
{
    add_item(m_db, "a", "Add");
    ASSERT_EQ(m_db.remove_partial(""), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(m_journal));
    add_item(m_db, "b", "Add");
    EXPECT_EQ(read_file(m_journal).compare(0, 16, "OmDatabase:7685\n"), 0);

    // A name removes that name with ".bpu" beside it, not the scratch journal.
    write_file(m_file + ".bpu", "x");
    ASSERT_EQ(m_db.remove_partial(m_file), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(m_file + ".bpu"));
    EXPECT_TRUE(om_file_exists(m_journal));
}

TEST_F(JournalTest, DeletionsReachTheJournal)
{
    DbTestItem* parent = add_item(m_db, "p", "Add");
    add_item(m_db, "c", "Add", parent);
    ASSERT_EQ(m_db.delete_object(parent->get_id(), "Delete"), OmErrC_ok);
    const std::string expected = objects_text(m_db);
    EXPECT_EQ(replayed_text(), expected);
}

// A file the program saved reloads unchanged: the first edit after opening it
// writes that object alone. Objects that were saved without a spec get the
// "Default" spec on loading, a change of their stored record, which the
// first block then carries so that a replay gives the same objects.
TEST_F(JournalTest, FirstBlockAfterReloadHoldsWhatChanged)
{
    struct Case {
        bool with_spec;
        int records;
        const char* note;
    };
    const Case cases[] = {
        {true, 1, "objects with a spec: only the edited one"},
        {false, 7, "objects without a spec: every one, with its new spec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = path(c.with_spec ? "specs.omp" : "nospecs.omp");
        dbcore_make_project(file);
        {
            DbTestDatabase db("Zizev");
            ASSERT_EQ(db.load(file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
            const int spec = c.with_spec ? db.default_spec_id() : -1;
            OmDBObject* top = nullptr;
            for (int i = 0; i < 7; ++i) {
                auto* item = new DbTestItem;
                item->set_var_value("v", "value" + std::to_string(i), false);
                // A top-level object with two children, and so on.
                OmDBObject* parent = i % 3 == 0 ? &db : top;
                ASSERT_EQ(db.add_object(item, parent, i % 3 == 0 ? "DB:X" : "CH", "", spec, "", -1),
                          OmErrC_ok);
                top = i % 3 == 0 ? item : top;
            }
            ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
            ASSERT_EQ(db.clean_intermediate(false, true), OmErrC_ok);
            db.set_filename("");
        }
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
        OmDBObject* edited = db.get_object_by_index(db.get_nobjects() - 1);
        edited->set_var_value("v", "edited", false);
        ASSERT_EQ(db.complete_operation("Edit"), OmErrC_ok);
        const std::string journal = read_file(OmDatabase::partial_name(file));
        int records = 0;
        for (std::size_t at = journal.find("\n@O:\n"); at != std::string::npos;
             at = journal.find("\n@O:\n", at + 1)) {
            ++records;
        }
        EXPECT_EQ(records, c.records) << journal;
        EXPECT_NE(journal.find("edited"), std::string::npos);
        for (int i = 0; i < db.get_nobjects(); ++i) {
            const OmDBObject* object = db.get_object_by_index(i);
            if (dynamic_cast<const DbTestItem*>(object) != nullptr) {
                EXPECT_EQ(object->get_specid(), db.default_spec_id());
            }
        }
        const std::string expected = objects_text(db);
        DbTestDatabase other("Zizev");
        ASSERT_EQ(other.load(file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(objects_text(other), expected);
        other.set_filename("");
        ASSERT_EQ(db.clean_intermediate(false, true), OmErrC_ok);
        db.set_filename("");
    }
}

TEST_F(JournalTest, ABlockCutShortIsLeftOutWhole)
{
    add_item(m_db, "a", "Add");
    const std::string after_first = objects_text(m_db);
    const std::string complete = read_file(m_journal);
    add_item(m_db, "b", "Add");
    const std::string whole = read_file(m_journal);
    const std::size_t second = whole.size() - complete.size();
    // Every cut inside the second block gives the state after the first.
    for (std::size_t cut : {std::size_t(1), second / 3, second / 2, second - 3, second - 1}) {
        write_file(m_journal, whole.substr(0, complete.size() + cut));
        EXPECT_EQ(replayed_text(), after_first) << "cut at " << cut;
        EXPECT_EQ(read_file(m_journal), complete) << "the cut block is dropped from the file";
    }
    // A cut inside the first block leaves nothing to replay.
    write_file(m_journal, complete.substr(0, complete.size() / 2));
    DbTestDatabase other("Zizev");
    ASSERT_EQ(other.load(m_file, false, "", true, true, false), OmErrC_ok);
    EXPECT_EQ(other.get_nobjects(), 1 + other.get_nobjectspecs());
    other.set_filename("");
}

TEST_F(JournalTest, AFailedWriteReportsAndKeepsTheJournalReadable)
{
    add_item(m_db, "a", "Add");
    const std::string before = read_file(m_journal);
    const std::string state_before = objects_text(m_db);
    for (int step : {1, 2}) {
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, step);
        clear_errors();
        auto* item = new DbTestItem;
        const int r = m_db.add_object(item, &m_db, "DB:X", "", -1, "Add", -1);
        EXPECT_TRUE(isomerr(r)) << "step " << step;
        EXPECT_EQ(last_raised().code, OmErrC_FileWrite);
        // The user reads what failed, on which file, in the system's words.
        EXPECT_EQ(omuserinfo_get(), "Failed write of " + m_journal + " (error " +
                                        std::to_string(ENOSPC) + " - " + std::strerror(ENOSPC) +
                                        ")")
            << "step " << step;
        EXPECT_EQ(read_file(m_journal), before) << "step " << step;
        EXPECT_EQ(replayed_text(), state_before) << "step " << step;
        // The object stays; the next completed operation journals it too.
        OmDBFileIO::clear_fault();
        ASSERT_EQ(m_db.delete_object(item->get_id(), ""), OmErrC_ok);
    }
    ASSERT_EQ(m_db.complete_operation("Retry"), OmErrC_ok);
    EXPECT_EQ(replayed_text(), objects_text(m_db));
}

TEST_F(JournalTest, AFailedUndoIndexWriteKeepsTheSessionWhole)
{
    add_item(m_db, "a", "Add a");
    // The undo index's record of the next operation does not reach the disk.
    OmDBFileIO::fail_uncounted_append(1);
    clear_errors();
    auto* b = new DbTestItem;
    b->set_var_value("v", "b", false);
    EXPECT_TRUE(
        isomerr(m_db.add_object(b, &m_db, "DB:X", "", m_db.default_spec_id(), "Add b", -1)));
    EXPECT_NE(omuserinfo_get().find(std::string(" - ") + std::strerror(ENOSPC) + ")"),
              std::string::npos)
        << omuserinfo_get();
    OmDBFileIO::clear_fault();
    // The object stays and goes into the next operation's block.
    add_item(m_db, "c", "Add c");
    EXPECT_EQ(replayed_text(), objects_text(m_db));
    DbTestDatabase other("Zizev");
    ASSERT_EQ(other.load(m_file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(other.get_undo_operation(), "Add c");
    EXPECT_EQ(other.top_count(), 3);
    other.set_filename("");
}

} // namespace

namespace
{

// Every completed operation must reach the journal whichever way its objects
// took their stamps: through the objects of the store, through an object the
// database learns of only when it is added, and with stamps drawn elsewhere
// in the process between two blocks.
TEST_F(JournalTest, EveryWayOfChangingReachesTheJournal)
{
    DbTestItem* a = add_item(m_db, "a", "Add a");
    DbTestItem* b = add_item(m_db, "b", "Add b");
    add_item(m_db, "c", "Add c", a);
    EXPECT_EQ(replayed_text(), objects_text(m_db));

    b->set_var_value("v", "b2", false);
    ASSERT_EQ(m_db.complete_operation("Edit b"), OmErrC_ok);
    EXPECT_EQ(replayed_text(), objects_text(m_db));

    // Another database of the process takes stamps between the edit and
    // the block.
    a->set_var_value("v", "a2", false);
    DbTestDatabase other("Zizev");
    ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
    add_item(other, "x", "");
    b->set_var_value("v", "b3", false);
    ASSERT_EQ(m_db.complete_operation("Edit a and b"), OmErrC_ok);
    EXPECT_EQ(replayed_text(), objects_text(m_db));

    // Several edits of one object in one operation, and an edit of the
    // database's own record.
    for (int i = 0; i < 5; ++i) {
        a->set_var_value("v", "a" + std::to_string(i + 3), false);
    }
    m_db.mark_changed("test", true);
    ASSERT_EQ(m_db.complete_operation("Edits"), OmErrC_ok);
    EXPECT_EQ(replayed_text(), objects_text(m_db));
    const std::string journal = read_file(m_journal);
    EXPECT_NE(journal.find("a7"), std::string::npos);
}

// A journal block takes the objects whose new stamps they reported to the
// database. An object that does not know its database reports nothing, so
// the reported stamps fall short of those drawn and only a look at every
// object finds it: its changes must reach the journal all the same, alone
// and beside reported ones. (An object added or read without a parent does
// know its database; one is made not to know it here.)
TEST_F(JournalTest, ChangesNobodyReportedReachTheJournal)
{
    auto* loose = new DbTestItem;
    loose->set_var_value("v", "loose1", false);
    ASSERT_EQ(m_db.add_object(loose, nullptr, "", "", m_db.default_spec_id(), "Add loose", -1),
              OmErrC_ok)
        << last_raised().text;
    loose->set_database_ptr(nullptr);
    EXPECT_EQ(replayed_text(), objects_text(m_db));

    loose->set_var_value("v", "loose2", false);
    ASSERT_EQ(m_db.complete_operation("Edit loose"), OmErrC_ok);
    EXPECT_NE(read_file(m_journal).find("loose2"), std::string::npos);
    EXPECT_EQ(replayed_text(), objects_text(m_db));

    DbTestItem* a = add_item(m_db, "a", "Add a");
    loose->set_var_value("v", "loose3", false);
    a->set_var_value("v", "a2", false);
    ASSERT_EQ(m_db.complete_operation("Edit both"), OmErrC_ok);
    const std::string journal = read_file(m_journal);
    EXPECT_NE(journal.find("loose3"), std::string::npos);
    EXPECT_NE(journal.find("a2"), std::string::npos);
    EXPECT_EQ(replayed_text(), objects_text(m_db));
}

} // namespace

namespace
{

// The records of the objects with ids from first up to the database's next
// id that are missing from a journal block.
std::string missing_records(const OmDatabase& db, int first, const std::string& block)
{
    std::string missing;
    for (int id = first; id < db.next_id(); ++id) {
        const OmDBObject* object = db.get_object_by_id(id);
        if (object == nullptr) {
            continue;
        }
        std::string record;
        object->object_to_string(record, 0);
        if (block.find(record) == std::string::npos) {
            missing += std::to_string(id) + " ";
        }
    }
    return missing;
}

// An operation that makes many objects stamps the database's own record once
// for each new id. Every new object must reach the operation's journal block,
// also when an object nobody reports changes in the same operation, and the
// journal must replay to the same objects.
TEST_F(JournalTest, OperationsThatMakeManyObjectsJournalEachOfThem)
{
    struct Case {
        bool import;
        bool loose_change;
        const char* note;
    };
    const Case cases[] = {
        {false, false, "a pasted tree"},
        {false, true, "a pasted tree beside an unreported change"},
        {true, false, "an imported tree"},
    };
    auto* loose = new DbTestItem;
    loose->set_var_value("v", "loose", false);
    ASSERT_EQ(m_db.add_object(loose, nullptr, "", "", m_db.default_spec_id(), "Add loose", -1),
              OmErrC_ok)
        << last_raised().text;
    // A root with four children of three children each: 17 objects.
    auto add_tree = [this](OmDatabase& db, const std::string& name) {
        DbTestItem* top = add_item(db, name);
        for (int i = 0; i < 4; ++i) {
            DbTestItem* child = add_item(db, name + std::to_string(i), "", top);
            for (int j = 0; j < 3; ++j) {
                add_item(db, name + std::to_string(i) + std::to_string(j), "", child);
            }
        }
        return top;
    };
    // Built first: another database's stamps between two blocks make the
    // next block look at every object.
    std::string source;
    {
        DbTestDatabase other("Zizev");
        ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
        add_tree(other, "i");
        std::ostringstream out;
        ASSERT_EQ(other.write(out, 0, true, "", -1), OmErrC_ok);
        source = out.str();
    }
    DbTestItem* root = add_tree(m_db, "r");
    ASSERT_EQ(m_db.complete_operation("Build"), OmErrC_ok);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string before = read_file(m_journal);
        const int first = m_db.next_id();
        if (c.loose_change) {
            loose->set_var_value("v", "loose" + std::to_string(++round), false);
        }
        if (c.import) {
            ASSERT_EQ(m_db.import_db("", &source), OmErrC_ok) << last_raised().text;
        } else {
            WindowClipboard clipboard(m_db);
            clipboard.copy({root->get_id()});
            OmPtrArray<OmDBObject> pasted(false);
            ASSERT_EQ(clipboard.do_paste(m_db, pasted, "Object"), OmErrC_ok) << last_raised().text;
        }
        EXPECT_EQ(m_db.next_id() - first, 17);
        const std::string journal = read_file(m_journal);
        ASSERT_EQ(journal.compare(0, before.size(), before), 0);
        const std::string block = journal.substr(before.size());
        EXPECT_EQ(missing_records(m_db, first, block), "") << block;
        if (c.loose_change) {
            std::string record;
            loose->object_to_string(record, 0);
            EXPECT_NE(block.find(record), std::string::npos) << block;
        }
        EXPECT_EQ(replayed_text(), objects_text(m_db));
    }
}

} // namespace

namespace
{

// A database keeps no journal while it has no name; once named again, its
// next block holds every object changed since the last block, also those
// changed by operations completed while it had none.
TEST_F(JournalTest, ChangesMadeWithoutANameReachTheNextBlock)
{
    DbTestItem* a = add_item(m_db, "a", "Add a");
    DbTestItem* b = add_item(m_db, "b", "Add b");
    const std::string before = read_file(m_journal);
    m_db.set_filename("");
    a->set_var_value("v", "a2", false);
    ASSERT_EQ(m_db.complete_operation("Edit a"), OmErrC_ok);
    EXPECT_EQ(read_file(m_journal), before);
    m_db.set_filename(m_file);
    b->set_var_value("v", "b2", false);
    ASSERT_EQ(m_db.complete_operation("Edit b"), OmErrC_ok) << last_raised().text;
    const std::string block = read_file(m_journal).substr(before.size());
    for (const DbTestItem* item : {a, b}) {
        std::string record;
        item->object_to_string(record, 0);
        EXPECT_NE(block.find(record), std::string::npos) << record << "\n---\n" << block;
    }
    EXPECT_EQ(replayed_text(), objects_text(m_db));
}

} // namespace

namespace
{

// A load tells whether its replay brought back changes the file lacks: a
// session killed after an edit did; one killed right after its save, or a
// load with no journal, did not; a save, a Discard (removing the journal)
// or an unload ends it.
TEST_F(JournalTest, ALoadTellsWhetherItsReplayRecoveredChanges)
{
    struct Case {
        const char* note;
        bool edit_after_save;
        bool journal;
        bool recovered;
    };
    const Case cases[] = {{"killed after an edit", true, true, true},
                          {"killed right after a save", false, true, false},
                          {"no journal", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        add_item(m_db, "saved", "Add");
        ASSERT_EQ(m_db.save(true, true, false), OmErrC_ok) << last_raised().text;
        if (c.edit_after_save) {
            add_item(m_db, "unsaved", "Add");
        }
        if (!c.journal) {
            ASSERT_EQ(m_db.remove_partial(""), OmErrC_ok);
        }
        // Killed: the file name goes without an unload.
        m_db.set_filename("");
        DbTestDatabase next("Zizev");
        ASSERT_EQ(next.load(m_file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(next.has_recovered_changes(), c.recovered);
        next.set_filename("");
        m_db.unload();
        ASSERT_EQ(m_db.load(m_file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
    }
    ASSERT_EQ(m_db.unload(), OmErrC_ok);
    const auto killed_with_edit = [this] {
        DbTestDatabase run("Zizev");
        EXPECT_EQ(run.load(m_file, false, "", true, true, false), OmErrC_ok);
        add_item(run, "lost?", "Add");
        run.set_filename("");
    };
    struct End {
        const char* note;
        std::function<int(OmDatabase&)> act;
    };
    const End ends[] = {{"save", [](OmDatabase& db) { return db.save(true, true, false); }},
                        {"discard", [](OmDatabase& db) { return db.remove_partial(""); }},
                        {"unload", [](OmDatabase& db) { return db.unload(); }}};
    for (const End& e : ends) {
        SCOPED_TRACE(e.note);
        killed_with_edit();
        ASSERT_EQ(m_db.load(m_file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
        ASSERT_TRUE(m_db.has_recovered_changes());
        ASSERT_EQ(e.act(m_db), OmErrC_ok) << last_raised().text;
        EXPECT_FALSE(m_db.has_recovered_changes());
        if (m_db.is_loaded()) {
            ASSERT_EQ(m_db.save(true, true, false), OmErrC_ok);
            ASSERT_EQ(m_db.unload(), OmErrC_ok);
        }
    }
    ASSERT_EQ(m_db.load(m_file, false, "", true, true, false), OmErrC_ok);
}

} // namespace
