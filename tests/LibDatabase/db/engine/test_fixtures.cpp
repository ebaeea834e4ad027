// The database fixture files under tests/data/db: every engine-made file is
// what the engine makes today, byte for byte; the minimal and one-of-each
// files load and write back unchanged; the damaged ones are refused and left
// as they were. When the file layout changes on purpose, regenerate the files
// (from the source root) with
//   OM_REGENERATE_FIXTURES=$PWD/tests/data/db
//     build/tests/test_LibDatabase_db_engine --gtest_filter='DbFixtures.*'
// (one command line)
// and review the difference before committing it.
#include "LibDatabase/db/dbfixtures.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/omlocale.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

class DbFixtures : public DbCoreFixture
{
protected:
    // The files are made by a user whose zone setting is GMT, so they are
    // the same files whatever zone they are made or read in.
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_userZone = omlocale()->get_timezone();
        omlocale()->set_timezone(OmDate::C_GMT);
    }
    void TearDown() override
    {
        omlocale()->set_timezone(m_userZone);
        DbCoreFixture::TearDown();
    }
    int m_userZone = OmDate::C_LocalTime;
    std::string copy(const std::string& name, const std::string& as = "")
    {
        return dbfixture_copy(name, m_dir.path(), as);
    }
    static std::string fixture(const std::string& name)
    {
        return omtest::read_data(("db/" + name).c_str());
    }
};

TEST_F(DbFixtures, FilesAreWhatTheEngineMakes)
{
    const char* regenerate = std::getenv("OM_REGENERATE_FIXTURES");
    for (const DbFixtureFile& f : dbfixture_files()) {
        SCOPED_TRACE(f.name);
        const std::string made = f.make(path(""));
        ASSERT_FALSE(made.empty());
        if (regenerate != nullptr && *regenerate != '\0') {
            write_file(std::string(regenerate) + "/" + f.name, made);
            continue;
        }
        EXPECT_EQ(fixture(f.name), made) << "regenerate the fixtures (see the top of this file)";
    }
}

TEST_F(DbFixtures, MinimalAndOneOfEachLoadAndWriteBackByteForByte)
{
    for (const char* name : {"minimal.omp", "one_of_each.omp"}) {
        SCOPED_TRACE(name);
        const std::string file = copy(name);
        const std::string bytes = read_file(file);
        ASSERT_FALSE(bytes.empty());
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(text_of(db), bytes);
        // A save that is no shared write keeps the file's write stamp.
        ASSERT_EQ(db.save(false, false, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(read_file(file), bytes);
        db.unload();
    }
}

TEST_F(DbFixtures, OneOfEachHoldsEveryClassOfADatabaseFile)
{
    // Registered classes that never stand in a database file: the plain
    // query condition (only its kinds are made), a query's result row ids,
    // the undo index's records, and the parsed parts of specs; variables are
    // lines of their object's record.
    const std::string text = fixture("one_of_each.omp");
    for (const char* name :
         {"OmDatabase", "OmExternalDB", "OmExternalDBMerge", "OmObjectSpec", "OmDBScript",
          "OmQuery", "OmQueryCondDate", "OmQueryCondNum", "OmQueryCondId", "OmQueryCondRegex",
          "OmQueryCondSpec", "OmQueryCondText", "OmQueryField", "OmQueryPrompt", "OmDBNote",
          "OmDBObject", "DbTestItem"}) {
        EXPECT_NE(text.find(std::string("{") + name + "\n"), std::string::npos) << name;
    }
    const std::string file = copy("one_of_each.omp");
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_nobjectspecs(), 3);
    EXPECT_EQ(db.get_nqueries(), 1);
    EXPECT_EQ(db.get_nnotes(), 1);
    EXPECT_EQ(db.get_nexternals(), 1);
    EXPECT_EQ(db.top_count(), 2) << "the deleted item is kept, but not filed";
    const OmQuery* query = db.get_query_by_name("All kinds");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->get_nfields(), 1);
    const OmObjectSpec* task = db.get_objectspec_by_name("Task");
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task->get_script("on_edit"), nullptr);
    db.unload();
}

TEST_F(DbFixtures, DamagedFilesAreRefusedAndLeftAsTheyWere)
{
    struct Case {
        const char* name;
        const char* message;
        const char* where; // the record the user is pointed to
    };
    const Case cases[] = {
        {"damaged_truncated.omp", "Could not find the end of the class marker.",
         "The damage is in a record with id 8 that starts on line 158."},
        {"damaged_nesting.omp", "Could not find the end of the class marker.",
         "The damage is in a record with id 8 that starts on line 158."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_errors();
        const std::string file = copy(c.name);
        const std::string bytes = read_file(file);
        DbTestDatabase db("Zizev");
        const int r = db.load(file, false, "", false, false, false);
        EXPECT_EQ(dbcore_severity(r), 3);
        EXPECT_EQ(last_raised().text, c.message);
        const std::string told = omuserinfo_get();
        EXPECT_EQ(told.substr(0, told.find('\n')), file + " contains invalid data.");
        EXPECT_NE(told.find(std::string("\n") + c.where + "\n"), std::string::npos) << told;
        EXPECT_NE(told.find("There is no backup of this file."), std::string::npos) << told;
        EXPECT_FALSE(db.is_loaded());
        EXPECT_EQ(db.get_nobjects(), 1) << "nothing of the file stays behind";
        EXPECT_EQ(read_file(file), bytes);
        EXPECT_FALSE(om_file_exists(file + ".new"));
        EXPECT_FALSE(om_file_exists(file + ".old"));
    }
}

TEST_F(DbFixtures, AnUnknownRecordIsNamedWithItsLineAndTheCopiesToOpen)
{
    const std::string file = copy("one_of_each.omp");
    std::string text = read_file(file);
    // A record of a class no program knows, after the last good one.
    std::size_t line = 1;
    for (const char c : text) {
        line += c == '\n' ? 1 : 0;
    }
    text += "@O:\n{OmDTransactionX\n!I!77\n!P!0\n}\n";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::string scratch = OmDatabase::get_scratch_name(file);
    ASSERT_EQ(om_create_dir(om_dirname(scratch), true), OmErrC_ok);
    for (const char* copy_suffix : {".bk0", ".bk1"}) {
        std::ofstream(scratch + copy_suffix, std::ios::binary) << "copy";
    }
    clear_errors();
    std::ostringstream logged;
    get_omerror()->set_stream(&logged, 5);
    DbTestDatabase db("Zizev");
    EXPECT_TRUE(isomwarn(db.load(file, false, "", false, false, false)));
    get_omerror()->set_stream(nullptr, 5);
    const std::string told = omuserinfo_get();
    EXPECT_EQ(told.substr(0, told.find('\n')), file + " contains invalid data.");
    EXPECT_NE(told.find("The damage is in a record of a kind this program does not know "
                        "with id 77 that starts on line " +
                        std::to_string(line + 1) + "."),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(scratch + ".bk0\n" + scratch + ".bk1"), std::string::npos) << told;
    EXPECT_NE(told.find("Auto-Saved"), std::string::npos) << told;
    // Logged as the user's damaged file, not as a fault of the program.
    EXPECT_EQ(logged.str().find("Internal program error"), std::string::npos) << logged.str();
    EXPECT_NE(logged.str().find("contains invalid data"), std::string::npos) << logged.str();
    EXPECT_EQ(read_file(file), text) << "the file is left as it was";
}

// Two damages that would lose data the next save makes final: a stray
// closing line ends the reading there (the objects after it would be gone),
// and a record whose id is no number would be taken for the database's own
// record (the object gone, the database without its link and write stamp).
// A load refuses both as it refuses a truncated file.
TEST_F(DbFixtures, DamagesThatLoseDataAreRefused)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"damaged_stray_close.omp",
         "A closing line \"}\" outside any record ends the data early: what follows it would be "
         "lost, so the file is treated as damaged."},
        {"damaged_id.omp", "The id \"six\" of a record is not a whole number; the file is "
                           "damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_errors();
        const std::string file = copy(c.name);
        const std::string bytes = read_file(file);
        DbTestDatabase db("Zizev");
        const int r = db.load(file, false, "", false, false, false);
        EXPECT_GE(dbcore_severity(r), 2);
        EXPECT_EQ(last_raised().text, c.message);
        const std::string told = omuserinfo_get();
        EXPECT_EQ(told.substr(0, told.find('\n')), file + " contains invalid data.");
        EXPECT_NE(told.find("There is no backup of this file."), std::string::npos) << told;
        EXPECT_FALSE(db.is_loaded());
        EXPECT_EQ(read_file(file), bytes);
        db.set_filename("");
    }
}

// Records the store could not keep apart, or that would stand in the
// database's place, are refused rather than read into a database whose next
// save would not open: each case is one edit of the one-of-each file.
TEST_F(DbFixtures, RecordsTheStoreCannotKeepAreRefused)
{
    const std::string whole = fixture("one_of_each.omp");
    const std::string note =
        whole.substr(whole.find("@O:\n{OmDBNote"),
                     whole.find("@O:\n{DbTestItem") - whole.find("@O:\n{OmDBNote"));
    const std::string database =
        whole.substr(whole.find("@O:\n{OmDatabase"),
                     whole.find("@O:\n{OmObjectSpec") - whole.find("@O:\n{OmDatabase"));
    struct Case {
        const char* note;
        std::string text;
        const char* message;
        // Found in a record as it is read, so the user is told which it is.
        bool in_record = true;
    };
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"an id at the top of the range", edited("!I!8\n", "!I!2147483647\n"),
         "The DbTestItem record at position 9 has the id 2147483647, above the highest id "
         "1073741824; the file is damaged."},
        {"no id line", edited("!I!8\n", ""),
         "The DbTestItem record at position 9 has no valid id; the file is damaged."},
        {"the database's own id", edited("!I!8\n", "!I!0\n"),
         "The DbTestItem record at position 9 has the database's own id 0 (or its id is not a "
         "number); the file is damaged."},
        {"a negative id", edited("!I!8\n", "!I!-3\n"),
         "The DbTestItem record at position 9 has no valid id; the file is damaged."},
        {"an id twice", edited("!I!8\n", "!I!7\n"),
         "The DbTestItem record at position 9 has the id 7, which the OmDBObject record before "
         "it has already; the file is damaged."},
        {"an id beyond the range", edited("!I!8\n", "!I!99999999999\n"),
         "The id \"99999999999\" of a record is a whole number outside the ids 1 to 1073741824; "
         "the file is damaged."},
        {"a record before the database record", edited(note, "").insert(whole.find(database), note),
         "The OmDBNote record at position 1 comes before the database record; the file is "
         "damaged."},
        {"a second database record", whole + database,
         "The file holds a second database record (position 11); it is damaged."},
        // The queries' container holds queries only: a spec filed there,
        // in the record form of today or of earlier files, would be
        // written back and refused at the next read.
        {"a spec filed among the queries",
         edited("!DB+I!2\n!DB+P!0\n!DB+C!OS\n", "!DB+I!2\n!DB+P!0\n!DB+C!QU\n"),
         "The OmObjectSpec record with the id 2 is filed under \"QU\" of object 0, which holds "
         "objects of another class; the file is damaged.",
         false},
        {"an earlier spec record filed among the queries",
         edited("!DB+I!2\n!DB+P!0\n!DB+C!OS\n!DB+CT!", "!I!2\n!P!0\n!C!QU\n!CT!"),
         "The OmObjectSpec record with the id 2 is filed under \"QU\" of object 0, which holds "
         "objects of another class; the file is damaged.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        clear_errors();
        const std::string file = path("records.omp");
        write_file(file, c.text);
        DbTestDatabase db("Zizev");
        const int r = db.load(file, false, "", false, false, false);
        EXPECT_EQ(dbcore_severity(r), 3);
        EXPECT_EQ(last_raised().text, c.message);
        // The user is told which record it is.
        const std::string told = omuserinfo_get();
        EXPECT_EQ(told.find("The damage is in ") != std::string::npos, c.in_record) << told;
        EXPECT_FALSE(db.is_loaded());
        EXPECT_EQ(read_file(file), c.text);
        db.set_filename("");
    }
}

TEST_F(DbFixtures, SessionJournalReplaysOntoTheMinimalFile)
{
    const std::string file = copy("minimal.omp", "plan.omp");
    const std::string journal = OmDatabase::partial_name(file);
    ASSERT_FALSE(dbfixture_copy("session.bpu", QString::fromStdString(om_dirname(journal)),
                                om_filename(journal))
                     .empty());
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(db.top_count(), 1);
    OmDBObject* item = db.get_object_by_index(db.get_nobjects() - 1);
    EXPECT_EQ(item->get_var_value("v", false), "from-journal");
    EXPECT_TRUE(db.needs_save());
    db.set_filename("");
}

} // namespace
