// Undo and redo of whole operations, checked against exported snapshots of
// the database taken after each operation.
#include "LibDatabase/db/savetest.h"

namespace
{

class UndoTest : public SaveFixture
{
};

TEST_F(UndoTest, NothingToUndoOrRedo)
{
    DbTestDatabase db("Zizev");
    open(db, path("fresh.omp"));
    EXPECT_FALSE(db.can_undo());
    EXPECT_FALSE(db.can_redo());
    EXPECT_EQ(db.get_undo_operation(), "");
    EXPECT_EQ(db.get_redo_operation(), "");
    const std::string before = exported(db);
    EXPECT_EQ(db.undo(), OmErrC_ok);
    EXPECT_EQ(db.redo(), OmErrC_ok);
    EXPECT_EQ(exported(db), before);
    db.set_filename("");
}

TEST_F(UndoTest, UndoAndRedoThreeOperations)
{
    // Without a save, and with a save after the first operation (the base
    // copy is then the file as it was before the save).
    for (bool save_after_a : {false, true}) {
        const std::string file = path(save_after_a ? "saved.omp" : "plain.omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        std::vector<std::string> snaps;
        snaps.push_back(exported(db));
        DbTestItem* a = add_item(db, "a", "");
        add_item(db, "a1", "", a);
        DbTestItem* a2 = add_item(db, "a2", "", a);
        ASSERT_EQ(db.complete_operation("A"), OmErrC_ok);
        const int root = a->get_id();
        const int child = a2->get_id();
        snaps.push_back(exported(db));
        if (save_after_a) {
            ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
        }
        ASSERT_EQ(db.edit_object(root, false, -1), OmErrC_ok);
        a->set_var_value("v", "a-edited", false);
        ASSERT_EQ(db.commit_object(root, "B"), OmErrC_ok);
        snaps.push_back(exported(db));
        ASSERT_EQ(db.delete_object(child, "C"), OmErrC_ok) << last_raised().text;
        snaps.push_back(exported(db));
        ASSERT_NE(snaps[1], snaps[2]);
        ASSERT_NE(snaps[2], snaps[3]);

        EXPECT_EQ(db.get_undo_operation(), "C");
        ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(exported(db), snaps[2]) << save_after_a;
        ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(exported(db), snaps[1]) << save_after_a;
        EXPECT_EQ(db.get_undo_operation(), "A");
        EXPECT_EQ(db.get_redo_operation(), "B");
        EXPECT_EQ(db.top_count(), 1);

        ASSERT_EQ(db.redo(), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(exported(db), snaps[2]) << save_after_a;
        EXPECT_EQ(db.get_redo_operation(), "C");
        EXPECT_EQ(db.get_undo_operation(), "B");
        ASSERT_EQ(db.redo(), OmErrC_ok);
        EXPECT_EQ(exported(db), snaps[3]) << save_after_a;
        EXPECT_FALSE(db.can_redo());

        // Back to the start.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
        }
        EXPECT_EQ(exported(db), snaps[0]) << save_after_a;
        EXPECT_FALSE(db.can_undo());
        db.set_filename("");
    }
}

TEST_F(UndoTest, AChangeWhileTheUndoIsReadComesAfterIt)
{
    // The window waits for an undo read on a worker, and its timers run
    // meanwhile: a change or a save one of them makes lands on the project
    // read, not on the objects about to go.
    DbTestDatabase db("Zizev");
    open(db, path("waiting.omp"));
    DbTestItem* a = add_item(db, "a", "");
    ASSERT_EQ(db.complete_operation("A"), OmErrC_ok);
    const int id = a->get_id();
    const std::string afterA = exported(db);
    add_item(db, "b", "");
    ASSERT_EQ(db.complete_operation("B"), OmErrC_ok);

    ASSERT_EQ(db.begin_undo(false), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(db.rebuild_under_way());
    ASSERT_EQ(db.edit_object(id, false, -1), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(db.rebuild_under_way());
    DbTestItem* read = dynamic_cast<DbTestItem*>(db.get_object_by_id(id));
    ASSERT_NE(read, nullptr);
    read->set_var_value("v", "edited", false);
    ASSERT_EQ(db.commit_object(id, "Edit"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_undo_operation(), "Edit");
    EXPECT_FALSE(db.can_redo());
    ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(exported(db), afterA);

    // A save while it is read saves the project as the undo left it.
    ASSERT_EQ(db.begin_undo(false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(db.rebuild_under_way());
    EXPECT_EQ(db.get_object_by_id(id), nullptr);
    db.set_filename("");
}

TEST_F(UndoTest, ANewOperationDropsTheRedo)
{
    const std::string file = path("drop.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "a", "A");
    const std::string after_a = exported(db);
    add_item(db, "b", "B");
    add_item(db, "c", "C");
    ASSERT_EQ(db.undo(), OmErrC_ok);
    ASSERT_EQ(db.undo(), OmErrC_ok);
    EXPECT_EQ(exported(db), after_a);
    add_item(db, "d", "D");
    const std::string after_d = exported(db);
    EXPECT_FALSE(db.can_redo());
    EXPECT_EQ(db.get_redo_operation(), "");
    EXPECT_EQ(db.redo(), OmErrC_ok);
    EXPECT_EQ(exported(db), after_d);
    // B and C never come back: every later rebuild skips their blocks.
    ASSERT_EQ(db.undo(), OmErrC_ok);
    EXPECT_EQ(exported(db), after_a);
    ASSERT_EQ(db.redo(), OmErrC_ok);
    EXPECT_EQ(exported(db), after_d);
    EXPECT_EQ(db.top_count(), 2);
    db.set_filename("");
}

TEST_F(UndoTest, AnOperationThatChangedNothingLeavesNoStep)
{
    const std::string file = path("empty.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "a", "A");
    EXPECT_EQ(db.complete_operation("Nothing"), OmErrC_ok);
    EXPECT_EQ(db.get_undo_operation(), "A");
    db.set_filename("");
}

TEST_F(UndoTest, AMissingBaseCopyIsReported)
{
    const std::string file = path("nobase.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "a", "A");
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
    add_item(db, "b", "B");
    om_delete_file(base_name(file), true);
    clear_errors();
    EXPECT_TRUE(isomwarn(db.undo()));
    EXPECT_EQ(last_raised().text, "Could not open the file " + base_name(file));
    db.set_filename("");
}

// A rebuild whose journal cannot be read reports it, and the objects it did
// read are filed in their containers all the same.
TEST_F(UndoTest, ARebuildThatStopsInTheJournalLeavesTheTreeBuilt)
{
    const std::string file = path("badjournal.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    DbTestItem* a = add_item(db, "a", "A");
    add_item(db, "a1", "", a);
    ASSERT_EQ(db.complete_operation("A1"), OmErrC_ok);
    // The rebuild makes every object anew.
    const int a_id = a->get_id();
    add_item(db, "b", "B");
    // A complete block whose record names no known class.
    const std::string journal = OmDatabase::partial_name(file);
    write_file(journal, read_file(journal) + "!Transaction!9:Bad\n@O:\n{NoSuchClass\n}\n\n");
    clear_errors();
    EXPECT_TRUE(isomwarn(db.undo()));
    EXPECT_EQ(db.top_count(), 1) << "a is filed under the database (b was undone)";
    const OmDBObject* parent = db.get_object_by_id(a_id);
    ASSERT_NE(parent, nullptr);
    const auto* item = dynamic_cast<const DbTestItem*>(parent);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->children(), 1);
    db.set_filename("");
}

} // namespace
