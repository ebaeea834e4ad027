// Save-as with its side files, snapshots with their rotation, and restores
// with their rollback.
#include "LibDatabase/db/savetest.h"

#include "LibDatabase/db/engine/omdbjournalscan.h"

namespace
{

// Adds nothing to SaveFixture but a suite name. The tests read files or export the database at
// chosen moments and compare those texts with what is on disk afterwards, so moving a read across
// a save, an add or a restore changes what the test proves.
class SnapshotTest : public SaveFixture
{
};

TEST_F(SnapshotTest, SaveAsMovesTheSideFilesAndLeavesTheOldFile)
{
    QDir(QString::fromStdString(path(""))).mkpath("other");
    const std::string file = path("first.omp");
    const std::string moved = path("other/second.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "a", "A");
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    // Read while the database holds only "a". Since "b" is added later and never saved under the
    // old name, finding these same texts after save_as shows that the old file and its .lkg were
    // not rewritten.
    const std::string saved = read_file(file);
    const std::string lkg = read_file(scratch(file, ".lkg"));
    add_item(db, "b", "B");
    // These three are read after "b" is added, so that the journal includes that step, and before
    // save_as, which leaves none of them under the old name.
    const std::string journal = read_file(OmDatabase::partial_name(file));
    const std::string index = read_file(index_name(file));
    const std::string base = read_file(base_name(file));
    // Side files already under the new name are replaced by the moved ones.
    write_file(OmDatabase::partial_name(moved), "stale");
    advance(7201);

    ASSERT_EQ(db.save_as(moved, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_filename(), moved);
    EXPECT_EQ(read_file(file), saved);
    EXPECT_EQ(read_file(scratch(file, ".lkg")), lkg);
    EXPECT_FALSE(om_file_exists(OmDatabase::partial_name(file)));
    EXPECT_FALSE(om_file_exists(index_name(file)));
    EXPECT_FALSE(om_file_exists(base_name(file)));
    // The journal goes on after the file under its new name.
    EXPECT_EQ(read_file(OmDatabase::partial_name(moved)),
              journal + "!Continues!" + OmDBJournalScan::digest(read_file(moved)) + "\n\n");
    EXPECT_EQ(read_file(base_name(moved)), base);
    // Only the first 20 characters of the old index are looked for, and at any position, so the
    // new index may differ from the old one in the rest.
    EXPECT_NE(read_file(index_name(moved)).find(index.substr(0, 20)), std::string::npos);
    // The new file holds "b" too, although the old file never received it: save_as writes the
    // current state and not just a copy of the last save.
    EXPECT_EQ(file_objects(moved), exported(db));
    EXPECT_FALSE(db.needs_save());
    // The new name's first rotation made its backup 0 from the copied file.
    EXPECT_EQ(read_file(scratch(moved, ".bk0")), saved);
    EXPECT_EQ(read_file(scratch(moved, ".lkg")), read_file(moved));

    // The undo history came along.
    EXPECT_EQ(db.get_undo_operation(), "B");
    // Two steps back cross both kinds of history: "B" was only in the journal when the file moved,
    // while "A" had already been saved under the old name. The count goes from 2 to 1 to 0.
    ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.top_count(), 1);
    ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.top_count(), 0);
    db.set_filename("");
}

TEST_F(SnapshotTest, SaveAsWithoutABaseCopyMakesOneForTheNewName)
{
    const std::string file = path("nb.omp");
    const std::string moved = path("nb2.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    // Taken before "a" is added, so the base expected under the new name is the state without it,
    // which is also the state the undo below returns to.
    const std::string before = read_file(file);
    add_item(db, "a", "A");
    ASSERT_EQ(db.save_as(moved, false), OmErrC_ok) << last_raised().text;
    // The index was not empty: the base is the copied earlier file.
    EXPECT_EQ(read_file(base_name(moved)), before);
    ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.top_count(), 0);
    db.set_filename("");
}

TEST_F(SnapshotTest, SaveAsOfAMissingFileMovesTheSideFilesAndWarns)
{
    const std::string file = path("gone.omp");
    const std::string moved = path("gone2.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "a", "A");
    // The file vanishes while the database is open, so "a" was never saved to it and there is
    // nothing to copy to the new name.
    om_delete_file(file, true);
    clear_errors();
    const int r = db.save_as(moved, false);
    // The result is not OmErrC_ok, yet the name has changed and the journal has moved. A caller
    // must not take this result to mean that the database still has its old name.
    EXPECT_EQ(dbcore_severity(r), 2);
    EXPECT_EQ(last_raised().text, "The file " + file + " does not exist.");
    EXPECT_EQ(db.get_filename(), moved);
    EXPECT_TRUE(om_file_exists(OmDatabase::partial_name(moved)));
    EXPECT_FALSE(om_file_exists(moved));
    // The next save writes the file under the new name.
    EXPECT_EQ(db.save(true, false, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(file_objects(moved), exported(db));
    db.set_filename("");
}

TEST_F(SnapshotTest, SnapshotsRotateWhateverTheTimeAndKeepTheCount)
{
    const std::string file = path("snap.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    db.set_backup_count(5);
    // Numbered texts make each shift visible. The save below moves "backup 0" to .bk1 and the
    // snapshot moves it on to .bk2; likewise "backup 2" ends in .bk4, while "backup 3" and "backup
    // 4" drop off the end.
    for (int i = 0; i < 5; ++i) {
        write_file(scratch(file, ".bk" + std::to_string(i)), "backup " + std::to_string(i));
    }
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok); // rotates: first save
    const std::string before = read_file(file);
    add_item(db, "snapped", "Add");
    ASSERT_EQ(db.save_snapshot(false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_backup_count(), 5);
    // The snapshot's own state is in the live file at this point; .bk0 holds the file as it was
    // just before. Only the next rotation turns the snapshot into a numbered backup.
    EXPECT_EQ(read_file(scratch(file, ".bk0")), before);
    EXPECT_EQ(read_file(scratch(file, ".bk2")), "backup 0");
    EXPECT_EQ(read_file(scratch(file, ".bk4")), "backup 2");
    EXPECT_FALSE(om_file_exists(scratch(file, ".bk5")));
    // The next save, a second later, rotates again: the snapshot becomes 0.
    const std::string snapped = read_file(file);
    advance(1);
    add_item(db, "after", "Add");
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
    EXPECT_EQ(read_file(scratch(file, ".bk0")), snapped);
    EXPECT_EQ(read_file(scratch(file, ".bk1")), before);
    db.set_filename("");
}

TEST_F(SnapshotTest, ASnapshotWithBackupsOffKeepsTenAndLeavesThemAlone)
{
    const std::string file = path("off.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    db.set_backup_count(0);
    // Eleven rounds are one more than the ten backups kept, so numbers 0 to 9 must exist and
    // number 10 must not. The count is checked in each round because a snapshot must leave the
    // setting at 0 even though it keeps backups itself.
    for (int i = 0; i < 11; ++i) {
        add_item(db, "x", "Add");
        ASSERT_EQ(db.save_snapshot(false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(db.get_backup_count(), 0);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(om_file_exists(scratch(file, ".bk" + std::to_string(i)))) << i;
    }
    EXPECT_FALSE(om_file_exists(scratch(file, ".bk10")));
    const std::string zero = read_file(scratch(file, ".bk0"));
    add_item(db, "y", "Add");
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
    // With the count at 0 an ordinary save does not rotate, so .bk0 stays as the last snapshot
    // left it.
    EXPECT_EQ(read_file(scratch(file, ".bk0")), zero);
    db.set_filename("");
}

TEST_F(SnapshotTest, ANegativeBackupCountIsAnErrorNotASilentSuccess)
{
    // Set before the database is opened, which takes its count from this value; the ASSERT below
    // stops the test if -2 did not arrive.
    omparam()->set_system_value("Backups", "-2");
    const std::string file = path("neg.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    ASSERT_EQ(db.get_backup_count(), -2);
    clear_errors();
    EXPECT_EQ(dbcore_severity(db.save_snapshot(false)), 3);
    EXPECT_EQ(last_raised().text, "No snapshot was taken: the backup count -2 is below 0.");
    EXPECT_EQ(db.get_backup_count(), -2);
    EXPECT_FALSE(om_file_exists(scratch(file, ".bk0")));
    db.set_filename("");
}

TEST_F(SnapshotTest, AFailedSnapshotKeepsTheCount)
{
    const std::string file = path("failsnap.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    db.set_backup_count(0);
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    EXPECT_TRUE(isomerr(db.save_snapshot(false)));
    // The fault is set through a static call and not on this database, so it is cleared before any
    // other file work. The check above is an EXPECT, so this line is reached even when that check
    // fails.
    OmDBFileIO::clear_fault();
    EXPECT_EQ(db.get_backup_count(), 0);
    db.set_filename("");
}

TEST_F(SnapshotTest, RestoreTakesTheSnapshotAndKeepsTheLiveState)
{
    const std::string file = path("res.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "one", "Add");
    ASSERT_EQ(db.save_snapshot(false), OmErrC_ok);
    add_item(db, "two", "Add");
    // This save follows a snapshot, so it rotates: .bk0 becomes the state with "one" alone, the
    // file holds "one" and "two", and "unsaved" is added to memory only afterwards.
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
    add_item(db, "unsaved", "Add");
    const std::string live = exported(db);
    const std::string snapshot = scratch(file, ".bk0");
    const std::string snapshot_objects = file_objects(snapshot);

    std::string saved_copy;
    ASSERT_EQ(db.restore_snapshot(snapshot, saved_copy), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(saved_copy, scratch(file, ".bkc"));
    // The copy made before the restore holds all three items, including "unsaved", which no file
    // had as an object until then.
    EXPECT_EQ(file_objects(saved_copy), live);
    EXPECT_EQ(db.top_count(), 1);
    EXPECT_EQ(exported(db), snapshot_objects);
    EXPECT_FALSE(db.needs_save());
    EXPECT_EQ(file_objects(file), snapshot_objects);

    // Restoring the pre-restore copy itself writes the new one beside it.
    std::string second;
    // The source is now the very name a pre-restore copy would take. The new copy gets a "1"
    // appended, so the file being restored is not overwritten, and all three items return.
    ASSERT_EQ(db.restore_snapshot(saved_copy, second), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(second, scratch(file, ".bkc") + "1");
    EXPECT_EQ(exported(db), live);
    EXPECT_EQ(db.top_count(), 3);
    db.set_filename("");
}

TEST_F(SnapshotTest, RestoreFailuresTable)
{
    const std::string file = path("bad.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "saved", "Add");
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
    add_item(db, "unsaved", "Add");
    const std::string live = exported(db);

    // A name that does not exist: nothing is written.
    std::string saved_copy = "untouched";
    clear_errors();
    const std::string missing = path("nope.bk0");
    EXPECT_EQ(dbcore_severity(db.restore_snapshot(missing, saved_copy)), 2);
    EXPECT_EQ(last_raised().text, "Could not open " + missing + ".");
    EXPECT_FALSE(om_file_exists(scratch(file, ".bkc")));

    // A file that is not a database: the live state comes back.
    const std::string garbage = path("garbage.bk0");
    write_file(garbage, "not a database\n");
    clear_errors();
    EXPECT_EQ(dbcore_severity(db.restore_snapshot(garbage, saved_copy)), 2);
    EXPECT_EQ(last_raised().text, "Could not restore snapshot " + garbage);
    EXPECT_TRUE(db.is_loaded());
    EXPECT_EQ(exported(db), live);
    // Before the call the file held only "saved". After the failed restore it matches the live
    // state, "unsaved" included, so the rollback brings back the file as well as memory.
    EXPECT_EQ(file_objects(file), live);
    EXPECT_FALSE(om_file_exists(saved_copy));
    db.set_filename("");
}

} // namespace
