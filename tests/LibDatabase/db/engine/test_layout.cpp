// The file layout: the writer's selections and the merging reader.
#include "LibDatabase/db/dbfixtures.h"

#include "LibDatabase/db/engine/omdbindex.h"
#include "LibDatabase/db/engine/omdbtransaction.h"

#include <set>

namespace
{

// The expected texts come from the same writing code that the tests exercise, so they compare
// selections and order of records rather than spelling out the record format by hand.
class LayoutTest : public DbCoreFixture
{
protected:
    // The record text of a test item with an id and a value.
    static std::string item_record(int id, const std::string& value)
    {
        return dbfixture_item_record(id, value);
    }
    static std::string header() { return dbfixture_header(); }
    // Gives the database's own record without the header. It writes an empty database with headers
    // on and cuts off as many characters as header() has, so it holds only while a write starts
    // with exactly that header text.
    static std::string db_record()
    {
        std::ostringstream out;
        OmDatabase db("Zizev");
        db.write(out, 0, true, "", -1);
        return out.str().substr(header().size());
    }
    // Starts at index 1 because index 0 is the database itself. The result is a set, so it shows
    // which ids are present but not their order.
    static std::set<int> ids_of(const OmDatabase& db)
    {
        std::set<int> ids;
        for (int i = 1; i < db.get_nobjects(); ++i) {
            ids.insert(db.get_object_by_index(i)->get_id());
        }
        return ids;
    }
};

TEST_F(LayoutTest, PartialWritesSelectWhatChanged)
{
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    add_item(db, "a");
    // The mark lies between adding "a" and adding "b". Against it "a" counts as unchanged and "b"
    // as changed, and the writes below depend on that order.
    const long since = OmUpdateCounter::get_counter(true);
    std::ostringstream nothing;
    ASSERT_EQ(db.write(nothing, since, false, "", -1), OmErrC_ok);
    EXPECT_EQ(nothing.str(), "");
    // The flag after the since value asks for the header. With nothing changed, the header alone
    // comes out, where the write before gave no text.
    std::ostringstream headers;
    ASSERT_EQ(db.write(headers, since, true, "", -1), OmErrC_ok);
    EXPECT_EQ(headers.str(), header());
    DbTestItem* b = add_item(db, "b");
    std::ostringstream changed;
    ASSERT_EQ(db.write(changed, since, false, "", -1), OmErrC_ok);
    // The object's own text is the reference, so the check finds the complete record of "b" and
    // not just its value.
    std::string object;
    b->object_to_string(object, 0);
    EXPECT_NE(changed.str().find(object), std::string::npos);
    EXPECT_EQ(changed.str().find("v!a"), std::string::npos) << "unchanged object left out";
    std::ostringstream wrong;
    EXPECT_TRUE(isomerr(db.write(wrong, 0, true, "", 3)));
    EXPECT_EQ(last_raised().text, "You must use a since value of 0 if you are going to change "
                                  "the database file version.");
}

// Deletes one item eight days before the test clock and another six days
// before it: a full write drops only deletions older than a week.
void delete_eight_and_six_days_ago(DbTestDatabase& db, DbTestItem& old, DbTestItem& young)
{
    // A day in microseconds, 86,400,000,000, which does not fit in 32 bits; hence the LL factors
    // and the 64-bit type.
    const std::int64_t day = 86400LL * 1000000LL;
    // The clock is moved before each deletion so that the deletion carries that time. The lambda
    // copies day, because the clock function is called after this statement has ended.
    OmDateUtils::set_clock([=] { return C_TestClock - 8 * day; });
    ASSERT_EQ(db.delete_object(old.get_id(), ""), OmErrC_ok);
    OmDateUtils::set_clock([=] { return C_TestClock - 6 * day; });
    ASSERT_EQ(db.delete_object(young.get_id(), ""), OmErrC_ok);
    // Back to the test clock, from which the writes that follow measure the week: the deletion at
    // 8 days falls outside it and the one at 6 days inside.
    OmDateUtils::set_clock([] { return C_TestClock; });
}

TEST_F(LayoutTest, FullWriteDropsDeletionsOlderThanAWeek)
{
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    DbTestItem* old = add_item(db, "old");
    DbTestItem* young = add_item(db, "young");
    // An ASSERT inside the helper returns only from the helper. This wrapper stops the test as
    // well, so it does not go on with items that were not deleted.
    ASSERT_NO_FATAL_FAILURE(delete_eight_and_six_days_ago(db, *old, *young));
    // Taken after the deletions, so these are the texts of the items in their deleted state, as a
    // write would hold them.
    std::string old_text, young_text;
    old->object_to_string(old_text, 0);
    young->object_to_string(young_text, 0);
    const std::string full = text_of(db);
    EXPECT_EQ(full.find(old_text), std::string::npos);
    EXPECT_NE(full.find(young_text), std::string::npos);
    std::ostringstream all;
    // A since value of -1 keeps deletions of any age, unlike the full write above, which leaves
    // out the old one.
    ASSERT_EQ(db.write(all, -1, true, "", -1), OmErrC_ok);
    EXPECT_NE(all.str().find(old_text), std::string::npos);
    EXPECT_NE(all.str().find(young_text), std::string::npos);
}

TEST_F(LayoutTest, WrittenInPartsTheTextIsTheWholeWrite)
{
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    for (int i = 0; i < 12; ++i) {
        add_item(db, "item " + std::to_string(i));
    }
    DbTestItem* old = add_item(db, "old");
    DbTestItem* young = add_item(db, "young");
    ASSERT_NO_FATAL_FAILURE(delete_eight_and_six_days_ago(db, *old, *young));
    const std::string whole = text_of(db);
    // One cutoff serves all parts, so every part makes the same choice about which deletions to
    // leave out, and the joined text can equal the whole write.
    const OmDate cutoff = OmDatabase::write_cutoff();
    // Records a part, from one to all of them.
    for (const int size : {1, 2, 5, 1000}) {
        SCOPED_TRACE(size);
        std::ostringstream out;
        int from = -1;
        int parts = 0;
        bool whole_written = false;
        // The limit of 100 ends the loop even if write_part never reports that everything is
        // written. The check after the loop then fails instead of the test hanging.
        while (!whole_written && parts < 100) {
            // The count starts again for each part. The callback returns true at the record that
            // makes the part full, which ends it; with size 5 that is the fifth record.
            int written = 0;
            int next = -1;
            ASSERT_EQ(
                db.write_part(
                    out, from, cutoff, [&] { return ++written == size; }, next, whole_written),
                OmErrC_ok);
            // Each part must move the position forward, from the starting -1 on, or the next call
            // would write the same records again.
            EXPECT_GT(next, from);
            from = next;
            ++parts;
        }
        EXPECT_TRUE(whole_written);
        EXPECT_EQ(out.str(), whole);
        // There are 14 items, so sizes 1, 2 and 5 need several parts, while 1000 is never reached
        // and everything goes into one.
        EXPECT_EQ(parts > 1, size < 10);
    }
}

TEST_F(LayoutTest, ReaderUpdatesInPlaceAndRaisesTheIdBound)
{
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    // Uses up the ids below 10 first, so the items added next do not take them.
    while (db.next_id() < 10) {
        db.allocate_id();
    }
    DbTestItem* first = add_item(db, "one");
    DbTestItem* second = add_item(db, "two");
    // The first record carries the id of an item already present, the second an id the database
    // has not seen. The item "two" is not in the text and must keep its place.
    const std::string text = header() + item_record(first->get_id(), "ONE") +
                             item_record(57, "new") + db_record().substr(0, 0);
    std::istringstream in(text);
    // Read as partial, so a text without a database record is accepted; ReadErrors shows the same
    // kind of text refused when it is read as a whole file.
    ASSERT_EQ(db.read(in, true, false), OmErrC_ok) << last_raised().text;
    // The built-in specs come first.
    const int specs = db.get_nobjectspecs();
    EXPECT_EQ(db.get_object_by_index(1 + specs), first) << "kept its place";
    EXPECT_EQ(first->get_var_value("v", false), "ONE");
    EXPECT_EQ(db.get_object_by_index(2 + specs), second);
    ASSERT_NE(db.get_object_by_id(57), nullptr);
    // An object with a new id goes behind those already present.
    EXPECT_EQ(db.get_object_by_index(3 + specs)->get_id(), 57);
    // One above the highest id read, 57 + 1, so an id given out later cannot meet the one from the
    // text.
    EXPECT_EQ(db.next_id(), 58);
}

TEST_F(LayoutTest, ReadErrors)
{
    struct Case {
        const char* note;
        std::string text;
        bool partial;
        std::string message; // empty: okDelete without an error
    };
    // The version cases keep the first 16 characters of the header and put their own version line
    // after them. Partial or not, a version above the maximum is refused.
    const Case cases[] = {
        {"version 1 in a file", header().substr(0, 16) + "!Version!1\n" + db_record(), false,
         "Does not handle database version 1 (max version handled is 0)"},
        {"version 1 in a journal", header().substr(0, 16) + "!Version!1\n", true,
         "Does not handle database version 1 (max version handled is 0)"},
        {"not a database", "hello\n" + db_record(), false,
         "The file you are opening is not a database file."},
        {"no database record", header() + item_record(5, "x"), false,
         "Could not locate database information in DB file."},
        {"a record of a class that is not stored", header() + "@O:\n{OmDBTransaction\n}\n", false,
         "Could not cast to a OmDBObject."},
        {"journal with an empty first line", "\n" + header(), true, ""},
    };
    for (const Case& c : cases) {
        // Errors of the case before are cleared, so last_raised() can only tell of this one.
        clear_errors();
        OmDatabase db("Zizev");
        std::istringstream in(c.text);
        const int r = db.read(in, c.partial, false);
        // This result is neither OmErrC_ok nor an error, and the database is left with one object,
        // itself.
        if (c.message.empty()) {
            EXPECT_EQ(r, OmErrC_okDelete) << c.note;
            EXPECT_EQ(db.get_nobjects(), 1) << c.note;
            continue;
        }
        EXPECT_TRUE(isomerr(r)) << c.note;
        EXPECT_EQ(last_raised().text, c.message) << c.note;
    }
}

TEST_F(LayoutTest, JournalSkipRules)
{
    // Four blocks: records before the first transaction (id 100), then
    // transactions 0, 1 and 2 with the records 101, 102 and 103 (made by
    // dbfixture_make_skip_journal; tests/data/db/README.md says how to
    // regenerate it).
    const std::string journal = omtest::read_data("db/skip_rules.bpu");
    // A stored journal with another header than the one written today stops the test here, before
    // the cases fail for a less obvious reason.
    ASSERT_EQ(journal.compare(0, header().size(), header()), 0);
    struct Case {
        const char* note;
        const char* index; // a: add a transaction, u: undo, s: mark the save
        bool skip_saved;
        std::set<int> applied;
    };
    // In "aasa" the save follows transactions 0 and 1, so records 100 to 102 are already saved and
    // only 103 is applied. In "aaua" transaction 1 is undone and the next one gets number 2, not 1
    // again, so 102 is dropped and 103 stays.
    const Case cases[] = {
        {"all in force, no save", "aaa", true, {100, 101, 102, 103}},
        {"save after 2, skipping saved", "aasa", true, {103}},
        {"save after 2, replaying all", "aasa", false, {100, 101, 102, 103}},
        {"last two undone", "aaauu", true, {100, 101}},
        {"undone then dropped", "aaua", true, {100, 101, 103}},
        {"dropped, save after 3", "aauas", true, {}},
        {"unknown transaction counts as in force", "a", true, {100, 101, 102, 103}},
    };
    int n = 0;
    for (const Case& c : cases) {
        DbTestDatabase db("Zizev");
        db.set_filename(path("skip" + std::to_string(n++) + ".omp"));
        // The index is driven directly, without real operations on the database, so the objects
        // found afterwards can only come from the journal. The read consults this index to choose
        // the records.
        OmDBIndex& index = const_cast<OmDBIndex&>(db.get_index());
        for (const char* op = c.index; *op != '\0'; ++op) {
            std::string tag;
            if (*op == 'a') {
                index.add_transaction("op", tag, 0);
            } else if (*op == 'u') {
                index.undo();
            } else {
                index.mark_save();
            }
        }
        std::istringstream in(journal);
        ASSERT_EQ(db.read(in, true, c.skip_saved), OmErrC_ok) << c.note << last_raised().text;
        EXPECT_EQ(ids_of(db), c.applied) << c.note;
    }
}

TEST_F(LayoutTest, TheLastDatabaseRecordWins)
{
    OmDatabase db("Zizev");
    std::string first = db_record();
    std::string second = first;
    // "!Comment!" is 9 characters long, so the replacement keeps the tag and puts the word
    // "second" right behind it.
    second.replace(second.find("!Comment!"), 9, "!Comment!second");
    std::istringstream in(header() + first + "!Transaction!0:A\n" + second);
    ASSERT_EQ(db.read(in, true, false), OmErrC_ok);
    EXPECT_EQ(db.get_comment(), "second");
}

// What the database writes reads back and writes the same, also when its
// record held field lines no field reads: lines a field read by its last
// part would take ("+FC"), an unknown tag, lines without a tag, a field
// given three times.
TEST_F(LayoutTest, ARecordWithStrayLinesWritesTheSameFromTheFirstWriteOn)
{
    const std::string text = header() +
                             "@O:\n{OmDatabase\n!UnID!3\n!AppType!Zizev\n!Comment!\n"
                             "!WriteTime!000000000009999000000\n!WriteHDB+FC!\n!AppType!Zizev\n"
                             "!App\"elease!\nANoteURL!\n999000000\n!WrtieHDB+FC!\n!AppType!Zizev\n"
                             "!App\"elease!\n!NoteURL!\n!I!0\n!O!2\n!MT!000009030002027000000\n}\n";
    // Each call reads into a new database, so nothing passes from one round to the next except the
    // text.
    const auto write_of = [](const std::string& in) {
        OmDatabase db("Zizev");
        std::istringstream read(in);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a lambda that
        // returns a string.
        EXPECT_EQ(db.read(read, false, false), OmErrC_ok) << in;
        std::ostringstream out;
        EXPECT_EQ(db.write(out, 0, true, "", -1), OmErrC_ok);
        return out.str();
    };
    const std::string first = write_of(text);
    EXPECT_NE(first.find("ANoteURL!\n999000000\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("+FC!"), std::string::npos) << first;
    const std::string second = write_of(first);
    // The first write may differ from the input, but from then on the text must not change: what
    // is read from it is written the same again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(write_of(second), first);
}

TEST_F(LayoutTest, FirstObjectNamesTheDatabaseClass)
{
    const std::string file = path("first.omp");
    dbcore_make_project(file);
    EXPECT_EQ(OmDatabase::first_object(file), "OmDatabase");
    // The class name alone is not enough: without the header before it the answer is empty.
    write_file(file, "not a database\n{OmDatabase\n");
    EXPECT_EQ(OmDatabase::first_object(file), "");
    EXPECT_EQ(OmDatabase::first_object(path("missing.omp")), "");
}

} // namespace
