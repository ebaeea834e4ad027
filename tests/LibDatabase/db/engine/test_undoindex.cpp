// The undo index: transactions, statuses, the append-only file and its
// reader, damaged files included.
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/engine/omdbindex.h"
#include "LibDatabase/db/objcoretest.h"

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace
{

// Gives the tests below a scratch directory and the text of the records they expect. An index
// appends its records to m_file, and the tests compare that file byte for byte or load it into a
// second index. Statuses in these tests are 0 for done, 1 for undone and 2 for discarded.
class UndoIndex : public ObjCoreFixture
{
protected:
    void SetUp() override
    {
        ObjCoreFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The "cache" directory is not made here: a test that lets the index write relies on the
        // index to create it, while LoadTable, which writes the file itself, has to make it first.
        m_file = m_dir.filePath("cache/x.omp.omdbindex").toStdString();
    }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison and not as an error of its own.
    static std::string read_file(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Builds one transaction record as the index appends it. A change of status adds a further
    // record with the same id and label, so one transaction can appear several times in a file.
    static std::string record(int id, int status, const std::string& label)
    {
        return "@T:\n{OmDBTransaction\n!id!" + std::to_string(id) + "\n!st!" +
               std::to_string(status) + "\n!op!" + label + "\n}\n";
    }
    // Builds a save mark. In the worked example the mark is 2 while the ids are 0 and 1, so it is
    // not the id of the last transaction.
    static std::string mark(int last)
    {
        return "@I:\n{OmDBIndex\n!lastSave!" + std::to_string(last) + "\n}\n";
    }

    QTemporaryDir m_dir;
    std::string m_file;
};

// A new database: "Edit Entry", undo, "Add note", save.
TEST_F(UndoIndex, WorkedExampleFileAndLoad)
{
    OmDBIndex index;
    index.initialise(m_file);
    std::string tag;
    ASSERT_EQ(index.add_transaction("Edit Entry", tag, 0), OmErrC_ok);
    EXPECT_EQ(tag, "0:Edit Entry");
    ASSERT_EQ(index.undo(), OmErrC_ok);
    ASSERT_EQ(index.add_transaction("Add note", tag, 0), OmErrC_ok);
    EXPECT_EQ(tag, "1:Add note");
    ASSERT_EQ(index.mark_save(), OmErrC_ok);

    // Nothing in the file is rewritten. The undo appends id 0 again with status 1; adding "Add
    // note" first writes the new record and then id 0 once more with status 2, since its redo is
    // gone. The order of these two records is part of what is checked.
    EXPECT_EQ(read_file(m_file), record(0, 0, "Edit Entry") + record(0, 1, "Edit Entry") +
                                     record(1, 0, "Add note") + record(0, 2, "Edit Entry") +
                                     mark(2));

    OmDBIndex loaded;
    loaded.initialise(m_file);
    ASSERT_EQ(loaded.load(), OmErrC_ok);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.get_status(0), 2);
    EXPECT_EQ(loaded.get_status(1), 0);
    EXPECT_EQ(loaded.get_last_save(), 2);
    EXPECT_TRUE(loaded == index);
}

// Undo takes the last done transaction and redo the first undone one. After two undos the statuses
// are 0, 1, 1, so redo offers "two" and not "three".
TEST_F(UndoIndex, UndoRedoAndDiscard)
{
    OmDBIndex index;
    std::string tag;
    for (const char* label : {"one", "two", "three"}) {
        ASSERT_EQ(index.add_transaction(label, tag, 0), OmErrC_ok);
    }
    ASSERT_EQ(index.undo(), OmErrC_ok);
    ASSERT_EQ(index.undo(), OmErrC_ok);
    EXPECT_EQ(index.get_undo_operation(), "one");
    EXPECT_EQ(index.get_redo_operation(), "two");
    ASSERT_EQ(index.redo(), OmErrC_ok);
    EXPECT_EQ(index.get_redo_operation(), "three");
    ASSERT_EQ(index.undo(), OmErrC_ok);
    // The statuses are 0, 1, 1 again at this point. The new transaction gets id 3 and turns both
    // undone ones into 2, which gives 0, 2, 2, 0; discarded entries keep their ids.
    ASSERT_EQ(index.add_transaction("four", tag, 0), OmErrC_ok);
    EXPECT_EQ(index.get_status(1), 2);
    EXPECT_EQ(index.get_status(2), 2);
    EXPECT_FALSE(index.can_redo());
    // An id outside the list answers 0, the same value as a done transaction, so the status alone
    // does not tell whether an id exists.
    EXPECT_EQ(index.get_status(-1), 0);
    EXPECT_EQ(index.get_status(index.size()), 0);

    // Nothing left to undo: no change, no record.
    OmDBIndex all;
    all.add_transaction("a", tag, 0);
    all.undo();
    EXPECT_EQ(all.undo(), OmErrC_ok);
    EXPECT_FALSE(all.can_undo());
}

TEST_F(UndoIndex, WithoutFileNameNothingIsWritten)
{
    OmDBIndex index;
    std::string tag;
    ASSERT_EQ(index.add_transaction("a", tag, 0), OmErrC_ok);
    ASSERT_EQ(index.mark_save(), OmErrC_ok);
    // With no file name, load succeeds and leaves the transaction in memory where it is.
    EXPECT_EQ(index.load(), OmErrC_ok);
    EXPECT_EQ(index.size(), 1);
}

// A reset empties the list but keeps the file name and the text already written, so id 0 stands in
// the file twice, with different labels.
TEST_F(UndoIndex, ResetNumbersFromZeroIntoTheSameFile)
{
    OmDBIndex index;
    index.initialise(m_file);
    std::string tag;
    index.add_transaction("a", tag, 0);
    index.reset();
    index.add_transaction("b", tag, 0);
    EXPECT_EQ(tag, "0:b");
    EXPECT_EQ(read_file(m_file), record(0, 0, "a") + record(0, 0, "b"));
}

// The id is the number before the first colon, and later digits or colons belong to the label.
// Text that does not start with a number gives 0, which is also the id of a first transaction.
TEST_F(UndoIndex, TransactionTags)
{
    OmDBTransaction t(12, "Add note");
    EXPECT_EQ(t.write_tag(), "12:Add note");
    EXPECT_EQ(OmDBTransaction::read_transaction_tag("12:Add note"), 12);
    EXPECT_EQ(OmDBTransaction::read_transaction_tag("3:label 99:x"), 3);
    EXPECT_EQ(OmDBTransaction::read_transaction_tag("a12"), 0);
    EXPECT_EQ(OmDBTransaction::read_transaction_tag(""), 0);
}

TEST_F(UndoIndex, LoadTable)
{
    struct Case {
        std::string text;
        bool ok;
        int size;
        int lastSave;
        // One digit for each id, in id order: "0021" means ids 0 and 1 done, 2 discarded and 3
        // undone.
        const char* statuses;
        const char* note;
    };
    // An id skipped in the file is filled in with status 2, so that undo and redo pass over it.
    // The limit case jumps from id 0 to C_MaxGaps + 2, which leaves C_MaxGaps + 1 ids without a
    // record. Where loading fails, the records before the damage stay in the list, except for the
    // record cut off in the middle, which leaves it empty.
    const Case cases[] = {
        {record(0, 0, "a") + record(0, 1, "a") + record(0, 0, "a"), true, 1, -1, "0",
         "the last record of an id wins"},
        {record(0, 0, "a") + mark(1) + record(1, 0, "b") + mark(4), true, 2, 4, "00",
         "the last save mark wins"},
        {record(0, 0, "a") + record(1, 0, "b") + record(3, 0, "d") + record(3, 1, "d"), true, 4, -1,
         "0021", "an id without a record is neither undone nor redone"},
        {record(0, 0, "a") + "some plain line\n!x!field line\n" + record(1, 0, "b"), true, 2, -1,
         "00", "other lines are ignored"},
        {record(0, 0, "a") + "}\n" + record(1, 0, "b"), true, 1, -1, "0",
         "a closing line ends the reading"},
        {record(-1, 0, "x") + record(0, 0, "a"), true, 1, -1, "0", "a negative id is ignored"},
        {record(0, 0, "a") + record(2, 0, "c"), true, 3, -1, "020",
         "a failed write of an earlier build left an id without a record"},
        {record(0, 0, "a") + record(OmDBIndex::C_MaxGaps + 2, 0, "d"), false, 1, -1, "0",
         "an id far past the number of records is damage, not padding"},
        {record(0, 0, "a") + record(2000000000, 0, "d"), false, 1, -1, "0",
         "a huge id is refused without allocating"},
        {record(0, 0, "a") + "@T:\n{OmDBTransaction\n!id!1\n", false, 0, -1, "",
         "a record cut off in the middle"},
        {record(0, 0, "a") + mark(1).replace(0, 3, "@T:"), false, 1, -1, "0",
         "a save mark under the transaction tag"},
        {record(0, 0, "a") + "@T:\n{NoSuchClass\n!id!1\n}\n", false, 1, -1, "0",
         "an unknown class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Opening a stream for writing does not create directories, so the path without its last
        // part is made first.
        QDir().mkpath(QString::fromStdString(m_file).section('/', 0, -2));
        write_file(m_file, c.text);
        OmDBIndex index;
        index.initialise(m_file);
        const int r = index.load();
        EXPECT_EQ(isomwarn(r), !c.ok) << last_raised().text;
        EXPECT_EQ(index.size(), c.size);
        EXPECT_EQ(index.get_last_save(), c.lastSave);
        std::string statuses;
        for (int i = 0; i < index.size(); ++i) {
            statuses += std::to_string(index.get_status(i));
        }
        EXPECT_EQ(statuses, c.statuses);
    }
}

// The transaction is added before the index has a file name. Neither setting the name nor loading
// from a file that does not exist may drop it.
TEST_F(UndoIndex, MissingFileKeepsTheListInMemory)
{
    OmDBIndex index;
    std::string tag;
    index.add_transaction("a", tag, 0);
    index.initialise(m_file + ".none");
    EXPECT_EQ(index.load(), OmErrC_ok);
    EXPECT_EQ(index.size(), 1);
}

TEST_F(UndoIndex, UnwritableFileIsReportedAndTakesNoId)
{
    OmDBIndex index;
    // A plain file stands where a directory is needed, so creating the path fails whatever rights
    // the user running the tests has.
    const std::string blocker = m_dir.filePath("blocker").toStdString();
    write_file(blocker, "x");
    index.initialise(blocker + "/sub/x.omdbindex");
    std::string tag;
    EXPECT_TRUE(isomerr(index.add_transaction("a", tag, 0)));
    EXPECT_EQ(index.size(), 0);
}

TEST_F(UndoIndex, AFailedAppendLeavesWholeRecordsAndNoGap)
{
    OmDBIndex index;
    index.initialise(m_file);
    std::string tag;
    ASSERT_EQ(index.add_transaction("a", tag, 0), OmErrC_ok);
    // The disk takes half the record, then refuses the rest.
    OmDBFileIO::fail_uncounted_append(1);
    EXPECT_TRUE(isomerr(index.add_transaction("b", tag, 0)));
    // The fault is set through a static call and not on this index, so it has to be cleared before
    // the next append is expected to work.
    OmDBFileIO::clear_fault();
    ASSERT_EQ(index.add_transaction("c", tag, 0), OmErrC_ok);
    // "c" gets id 1, the one "b" would have had, and the file comparison shows that no part of the
    // record for "b" is left between the two whole ones.
    EXPECT_EQ(tag, "1:c");
    EXPECT_EQ(read_file(m_file), record(0, 0, "a") + record(1, 0, "c"));
    OmDBIndex loaded;
    loaded.initialise(m_file);
    ASSERT_EQ(loaded.load(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(loaded == index);
}

} // namespace
