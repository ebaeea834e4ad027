// A disk that fails under the project: Save As, a save and the side files of
// an unload, with the disk full once or dying (every step from one on
// failing). The session's work stays under one name with its journal, a
// failed save takes back what it left beside the file, what a part-made copy
// left is told, and an unload keeps the changes that only its journal holds.
#include "LibDatabase/db/savetest.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace
{

using Items = std::map<std::string, std::string>;

class FailingDiskTest : public SaveFixture
{
protected:
    void TearDown() override
    {
        OmDBFileIO::clear_fault();
        SaveFixture::TearDown();
    }

    static Items items_of(const OmDatabase& db)
    {
        Items items;
        for (int i = 0; i < db.get_nobjects(); ++i) {
            OmDBObject* object = db.get_object_by_index(i);
            if (dynamic_cast<DbTestItem*>(object) != nullptr &&
                object->get_obj_state() != OmDBObject::E_StateDeleted) {
                items[object->get_var_value("v", false)] = "";
            }
        }
        return items;
    }

    // What the name opens with after a crash, its journal replayed, or
    // "(none)" when it does not open.
    std::string reopened(const std::string& file)
    {
        if (!om_file_exists(file)) {
            return "(none)";
        }
        DbTestDatabase db("Zizev");
        const int r = db.load(file, false, "", true, true, false);
        std::string text = "(none)";
        if (!isomwarn(r)) {
            text.clear();
            for (const auto& item : items_of(db)) {
                text += item.first + ";";
            }
        }
        // Gone as a crash leaves it: nothing removed.
        db.set_filename("");
        clear_errors();
        return text;
    }

    // The steps of a Save As of a loaded project with one unsaved
    // operation, counted on a run that does not fail.
    int save_as_steps()
    {
        const std::string file = path("count.omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        add_item(db, "s", "S");
        EXPECT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
        add_item(db, "a", "A");
        OmDBFileIO::reset_steps();
        EXPECT_EQ(db.save_as(path("count2.omp"), false), OmErrC_ok) << last_raised().text;
        const int steps = OmDBFileIO::steps();
        db.set_filename("");
        return steps;
    }
};

// Save As stopped by the disk at each of its counted steps: the project is
// under the old name or the new one, and that name alone opens with all of
// its work, also with an edit made after the failure and no good save since;
// the other holds nothing that passes for it. With the disk healed the next
// save puts it all in the file of that name.
TEST_F(FailingDiskTest, SaveAsKeepsTheWorkUnderOneNameWithItsJournal)
{
    const int steps = save_as_steps();
    ASSERT_GE(steps, 10);
    struct Kind {
        const char* name;
        OmDBFileIO::E_Fault fault;
    };
    const Kind kinds[] = {{"full once", OmDBFileIO::E_FaultError},
                          {"dying", OmDBFileIO::E_FaultDying}};
    int n = 0;
    int kept_old = 0;
    int moved = 0;
    for (const Kind& kind : kinds) {
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE(std::string(kind.name) + " at step " + std::to_string(step));
            const std::string file = path("plan" + std::to_string(n) + ".omp");
            const std::string target = path("copy" + std::to_string(n++) + ".omp");
            DbTestDatabase db("Zizev");
            open(db, file);
            add_item(db, "s", "S");
            ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
            const std::string saved = read_file(file);
            add_item(db, "a", "A");
            clear_errors();
            OmDBFileIO::reset_steps();
            OmDBFileIO::set_fault(kind.fault, step);
            const int r = db.save_as(target, false);
            OmDBFileIO::clear_fault();
            const std::string told = omuserinfo_get();
            clear_errors();
            const std::string name = db.get_filename();
            ASSERT_TRUE(name == file || name == target) << name;
            if (name == file) {
                ++kept_old;
                EXPECT_TRUE(isomwarn(r));
                EXPECT_NE(told.find(file + " keeps its name and its changes."), std::string::npos)
                    << told;
                EXPECT_FALSE(om_file_exists(target)) << "a copy that passes for the saved work";
            } else {
                ++moved;
                if (isomwarn(r)) {
                    EXPECT_NE(told.find("The project is now " + target + ";"), std::string::npos)
                        << told;
                }
            }
            // The old file is never touched.
            EXPECT_EQ(read_file(file), saved);
            // An edit after the failure goes to the journal of the name.
            add_item(db, "b", "B");
            EXPECT_EQ(reopened(name), "a;b;s;");
            if (name == target) {
                // What the old name keeps is at most the work before the Save As.
                const std::string at_old = reopened(file);
                EXPECT_TRUE(at_old == "s;" || at_old == "a;s;") << at_old;
            }
            // The disk healed, a save puts it all in that file.
            ASSERT_EQ(db.save(true, false, true), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(file_objects(name), exported(db));
            EXPECT_EQ(reopened(name), "a;b;s;");
            db.set_filename("");
        }
    }
    EXPECT_GT(kept_old, 0);
    EXPECT_GT(moved, 0);
}

// A save that fails once its ".new" is whole takes it away again, and the
// second name of the file it was to replace: nothing is left beside the
// file for the next opening to settle, and the file is the earlier one or,
// when the failure came after it was in place, the new one.
TEST_F(FailingDiskTest, AFailedSaveLeavesNothingBesideTheFile)
{
    // A save with a base copy to make, a journal to tie and a rotation.
    const auto run = [this](const std::string& file, OmDBFileIO::E_Fault fault, int step) {
        DbTestDatabase db("Zizev");
        open(db, file);
        add_item(db, "s", "S");
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_fault(fault, step);
        clear_errors();
        const int r = db.save(true, true, true);
        OmDBFileIO::clear_fault();
        clear_errors();
        db.set_filename("");
        return r;
    };
    ASSERT_EQ(run(path("count.omp"), OmDBFileIO::E_FaultNone, 0), OmErrC_ok);
    const int steps = OmDBFileIO::steps();
    ASSERT_GE(steps, 8);
    int failed = 0;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        const std::string file = path("at" + std::to_string(step) + ".omp");
        failed += isomwarn(run(file, OmDBFileIO::E_FaultError, step)) ? 1 : 0;
        EXPECT_FALSE(om_file_exists(file + ".new"));
        EXPECT_FALSE(om_file_exists(file + ".old"));
        EXPECT_FALSE(om_file_exists(file + ".copy"));
    }
    EXPECT_GT(failed, 3);
}

// A copy whose part-made file could neither take its name nor be removed is
// told; the next opening of the file it was for removes what it left.
TEST_F(FailingDiskTest, APartMadeCopyThatStaysIsToldAndGoesAtTheNextOpening)
{
    const std::string file = path("restored.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "s", "S");
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    const std::string copy = file + ".copy";
    // The copy's steps: write, flush, close of the part-made file, then its
    // rename; from the rename on the disk fails.
    OmDBFileIO::reset_steps();
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultDying, 4);
    clear_errors();
    EXPECT_TRUE(isomwarn(OmDBFileIO::copy(scratch(file, ".lkg"), file)));
    OmDBFileIO::clear_fault();
    const std::string told = omuserinfo_get();
    EXPECT_NE(told.find(copy + ", the part-made copy, could not be removed either (error " +
                        std::to_string(EIO) + " - " + std::strerror(EIO) + ")."),
              std::string::npos)
        << told;
    ASSERT_TRUE(om_file_exists(copy));
    // The same of a side file, which the user never sees: it goes without a word.
    const std::string side_copy = OmDatabase::partial_name(file) + ".copy";
    write_file(side_copy, "part of a session file");
    ASSERT_EQ(db.unload(), OmErrC_ok);
    clear_errors();
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(om_file_exists(copy));
    EXPECT_FALSE(om_file_exists(side_copy));
    EXPECT_EQ(db.get_load_note(), copy + " was left by a copy to " + file +
                                      " that was stopped before it was in place; it was removed.");
    db.set_filename("");
}

// The changes a load brought back from the journal of a run that ended
// without saving are only in that journal: an unload keeps it, with its undo
// index and base copy, unless told to drop it; the caller's own choice to
// keep the journal keeps it whatever it holds.
TEST_F(FailingDiskTest, AnUnloadKeepsTheJournalOfRecoveredChangesUnlessToldToDropIt)
{
    const std::string file = path("recovered.omp");
    dbcore_make_project(file);
    {
        // A run that ends without saving or unloading.
        DbTestDatabase killed("Zizev");
        ASSERT_EQ(killed.load(file, false, "", true, true, false), OmErrC_ok);
        add_item(killed, "recovered", "Add");
        killed.set_filename("");
    }
    const std::string journal = OmDatabase::partial_name(file);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
        ASSERT_TRUE(db.has_recovered_changes());
        EXPECT_EQ(items_of(db), (Items{{"recovered", ""}}));
        ASSERT_EQ(db.unload(), OmErrC_ok);
        EXPECT_TRUE(om_file_exists(journal));
        EXPECT_TRUE(om_file_exists(index_name(file)));
    }
    // Told to drop them, as the user's Discard does.
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok);
    ASSERT_EQ(db.remove_partial(""), OmErrC_ok);
    ASSERT_EQ(db.unload(), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(journal));
    EXPECT_FALSE(om_file_exists(index_name(file)));
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok);
    EXPECT_TRUE(items_of(db).empty());
    // The session's own changes, kept on request.
    add_item(db, "own", "Add");
    ASSERT_TRUE(db.journal_holds_changes());
    ASSERT_EQ(db.unload(true), OmErrC_ok);
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok);
    EXPECT_EQ(items_of(db), (Items{{"own", ""}}));
    ASSERT_EQ(db.remove_partial(""), OmErrC_ok);
    ASSERT_EQ(db.unload(), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(journal));

    // Kept on request while what a failed save left will not go (here a
    // folder where its ".new" was): the unload still ends, and the next
    // opening has the changes.
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok);
    add_item(db, "kept", "Add");
    QDir().mkpath(QString::fromStdString(file + ".new/inside"));
    clear_errors();
    EXPECT_NE(db.unload(), OmErrC_ok) << "an unload that drops the journal stops there";
    EXPECT_TRUE(db.is_loaded());
    clear_errors();
    ASSERT_EQ(db.unload(true), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(db.is_loaded());
    ASSERT_TRUE(QDir(QString::fromStdString(file + ".new")).removeRecursively());
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(items_of(db), (Items{{"kept", ""}}));
    db.set_filename("");
}

// A save into a folder that went away makes it again and says so; one whose
// path runs through a plain file names that file.
TEST_F(FailingDiskTest, ASaveWhoseFolderIsGoneOrAFileSaysWhere)
{
    QDir(QString::fromStdString(path(""))).mkpath("gone");
    const std::string file = path("gone/plan.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "s", "S");
    ASSERT_TRUE(QDir(QString::fromStdString(path("gone"))).removeRecursively());
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(file_objects(file), exported(db));
    EXPECT_EQ(db.get_save_note(), "The folder " + path("gone") +
                                      " no longer existed; it was made again to save plan.omp "
                                      "in it.");
    add_item(db, "t", "T");
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_save_note(), "");

    // The folder's place taken by a plain file.
    ASSERT_TRUE(QDir(QString::fromStdString(path("gone"))).removeRecursively());
    write_file(path("gone"), "a file where the folder was");
    add_item(db, "u", "U");
    clear_errors();
    EXPECT_EQ(dbcore_severity(db.save(true, true, true)), 3);
    EXPECT_EQ(last_raised().text,
              "Could not write " + file + ": " + path("gone") + " is a file, not a folder.");
    EXPECT_TRUE(db.needs_save());
    db.set_filename("");
}

} // namespace
