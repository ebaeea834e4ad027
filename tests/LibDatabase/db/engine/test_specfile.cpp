// The spec exchange file: export and import round trips, the reader's error
// table with exact texts and lines, trying a file on a scratch database, and
// installing built-in spec texts.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Fixture with a loaded project in m_db and the path of an exchange file in m_omo. The file itself
// does not exist until a test exports or writes it.
class SpecFile : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_file = path("specs.omp");
        dbcore_make_project(m_file);
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
        m_omo = path("specs.omo");
    }
    void TearDown() override
    {
        m_db.set_filename("");
        m_db.unload();
        DbCoreFixture::TearDown();
    }
    // Takes the database as an argument and leaves the spec unresolved, since export and import
    // deal with names and texts.
    OmObjectSpec* add_spec(OmDatabase& db, const std::string& name, const std::string& text)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        spec->set_text(text);
        EXPECT_EQ(db.add_objectspec(spec), OmErrC_ok) << last_raised().text;
        return spec;
    }
    // Every spec and query as name and text, in list order.
    static std::vector<std::string> contents(const OmDatabase& db)
    {
        // The leading "{" or "<" is the mark that opens the block in the file; it keeps a spec and
        // a query of the same name apart. Specs come before queries, so a test can address an
        // entry by its position.
        std::vector<std::string> out;
        for (int i = 0; i < db.get_nobjectspecs(); ++i) {
            out.push_back("{" + db.get_objectspec_by_index(i)->get_name() + "|" +
                          db.get_objectspec_by_index(i)->get_text());
        }
        for (int i = 0; i < db.get_nqueries(); ++i) {
            out.push_back("<" + db.get_query_no(i)->get_name() + "|" +
                          db.get_query_no(i)->get_text());
        }
        return out;
    }

    std::string m_file;
    std::string m_omo;
    DbTestDatabase m_db{"Zizev"};
};

} // namespace

TEST_F(SpecFile, ExportWritesOneBlockPerSpecAndQuery)
{
    // Neither this text nor that of the query ends in a line feed, while the built-in ones do, so
    // both endings are covered.
    add_spec(m_db, "Job", "$<a> = init(\"1\");");
    auto* query = new OmQuery;
    query->set_name("Open");
    query->set_text("# all open jobs\nfind");
    ASSERT_EQ(m_db.add_object(query, &m_db, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(m_db.export_specs(m_omo), OmErrC_ok) << last_raised().text;
    const std::string sep(72, '#');
    // The built-in specs are exported too. A line of 72 "#" stands before every block, and a
    // missing final line feed is added so that the closing mark gets a line of its own.
    const std::string expected =
        sep + "\n{Default\n# Default objects can also have default objects as children\n" +
        "$[Object] = ${Default}[];\n}\n" + sep +
        "\n{TopLevel\n# Allow Default objects at the top level of the database\n" +
        "$[Object] = ${Default}[];\n}\n" + sep + "\n{Job\n$<a> = init(\"1\");\n}\n" + sep +
        "\n<Open\n# all open jobs\nfind\n>\n";
    EXPECT_EQ(read_file(m_omo), expected);

    // Into a database without specs: the same names and texts, a final line
    // feed gained where one was missing.
    OmDatabase other("Zizev");
    ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok) << last_raised().text;
    const std::vector<std::string> before = contents(other);
    // A query "Open" is there before the import, so its block has to fill the existing one instead
    // of adding a second.
    auto* their_query = new OmQuery;
    their_query->set_name("Open");
    ASSERT_EQ(other.add_object(their_query, &other, OmDatabase::C_QueryTag, "", -1, "", -1),
              OmErrC_ok);
    ASSERT_EQ(other.import_specs(m_omo), OmErrC_ok) << last_raised().text;
    std::vector<std::string> expect = contents(m_db);
    // Entries 0 and 1 are the built-in specs, 2 is "Job" and 3 the query "Open"; the last two gain
    // the line feed written by the export.
    expect[2] += "\n";
    expect[3] += "\n";
    EXPECT_EQ(contents(other), expect);
    EXPECT_EQ(other.get_objectspec_by_name("Job")->get_impl().get_file_name(), m_omo);
    // The line of the opening "{Job": two blocks of five lines, each with its separator, make 10,
    // the next separator is 11 and the name 12.
    EXPECT_EQ(other.get_objectspec_by_name("Job")->get_impl().get_file_line(), 12);

    // Back into the same database: nothing is added and texts that ended in
    // a line feed stay as they were.
    const int specs = m_db.get_nobjectspecs();
    ASSERT_EQ(m_db.import_specs(m_omo), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_nobjectspecs(), specs);
    // The texts of "Job" and "Open" gain their line feed here too, so an export followed by an
    // import can change the database it came from.
    EXPECT_EQ(contents(m_db), expect);
    (void)before;
}

TEST_F(SpecFile, SpecsWithScriptBlocksComeBackTheSame)
{
    // Lines that begin with "}" or ">" would end a block anywhere else but belong to the script
    // here. The others check leading blanks, a brace inside a comment and an empty text.
    const std::vector<std::string> texts = {
        "@Script Check >\"\nif (a) {\n  b();\n}\n\"<;\n",
        "@Script Two >\"\n}\n>\"<;\n$<x> = init(\"1\");\n",
        "  $<a> = init(\"1\");\n\t# tabbed comment } inside\n",
        "",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        add_spec(m_db, "S" + std::to_string(i), texts[i]);
    }
    ASSERT_EQ(m_db.export_specs(m_omo), OmErrC_ok) << last_raised().text;
    OmDatabase other("Zizev");
    ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
    ASSERT_EQ(other.import_specs(m_omo), OmErrC_ok) << last_raised().text;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = "S" + std::to_string(i);
        OmObjectSpec* mine = m_db.get_objectspec_by_name(name);
        OmObjectSpec* theirs = other.get_objectspec_by_name(name);
        ASSERT_NE(theirs, nullptr) << name;
        // Parsed, both give the same variables, rules and scripts.
        ASSERT_EQ(m_db.parse_objectspec(*mine, nullptr), OmErrC_ok) << name;
        ASSERT_EQ(other.parse_objectspec(*theirs, nullptr), OmErrC_ok)
            << name << ": " << omuserinfo_get();
        // Results of parsing are compared and not the texts, because the import may have added a
        // final line feed.
        EXPECT_EQ(mine->get_nvarspecs(), theirs->get_nvarspecs()) << name;
        // The counts must agree before the loop, which uses the same index on both specs.
        ASSERT_EQ(mine->get_nscripts(), theirs->get_nscripts()) << name;
        for (int s = 0; s < mine->get_nscripts(); ++s) {
            EXPECT_EQ(mine->get_script_no(s)->get_script(), theirs->get_script_no(s)->get_script())
                << name;
        }
    }
}

TEST_F(SpecFile, ReaderErrors)
{
    struct Case {
        std::string text;
        std::string message; // %F is the file name
        std::vector<std::string> imported;
    };
    const std::string sep(72, '#');
    const std::vector<Case> cases = {
        {"{\n", "(%F:1): error: Empty spec name.", {}},
        {"# c\n<   \n", "(%F:2): error: Empty query name.", {}},
        {"}\n", "(%F:1): error: Unknown line \"}\" outside spec definition.", {}},
        {"{A\nx;\n}\n\tstray words \n",
         "(%F:4): error: Unknown line \"stray words\" outside spec definition.",
         {"A"}},
        {"{A\n> no\n}\n", "(%F:2): error: Extra \">\" tag.", {}},
        {"<Q\n}\n>\n", "(%F:2): error: Extra \"}\" tag.", {}},
        {sep + "\n{A\n}\n{B\nx;\n\n\ny;\n\n\n", "(%F:10): error: Unterminated spec \"B\"", {"A"}},
    };
    for (const Case& c : cases) {
        OmDatabase db("Zizev");
        // A new database for every case, so specs imported by one case cannot appear among the
        // names of the next.
        ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
        write_file(m_omo, c.text);
        clear_errors();
        EXPECT_TRUE(isomwarn(db.import_specs(m_omo))) << c.text;
        std::string message = c.message;
        message.replace(message.find("%F"), 2, m_omo);
        EXPECT_EQ(omuserinfo_get(), message) << c.text;
        std::vector<std::string> names;
        // Starts at 2 to pass over the built-in specs, which come first in the list.
        for (int i = 2; i < db.get_nobjectspecs(); ++i) {
            names.push_back(db.get_objectspec_by_index(i)->get_name());
        }
        EXPECT_EQ(names, c.imported) << c.text;
    }
    clear_errors();
    EXPECT_TRUE(isomwarn(m_db.import_specs(path("missing.omo"))));
    EXPECT_EQ(omuserinfo_get(), "Could not open the file " + path("missing.omo"));
}

TEST_F(SpecFile, NamesAreTrimmedAndTextLinesKept)
{
    // The name loses the blanks around it, whereas text lines keep their tab, their indent and
    // even the empty line. Words after the closing brace are ignored.
    write_file(m_omo, "{  Spaced  \t\n\t$<a> = init(\"1\");\n  # kept\n\n} trailing ignored\n"
                      "<Q\n# query comment\ntext\n>\n<Dropped\nno end\n");
    OmObjectSpec* existing_query_holder = nullptr;
    (void)existing_query_holder;
    auto* query = new OmQuery;
    query->set_name("Q");
    ASSERT_EQ(m_db.add_object(query, &m_db, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(m_db.import_specs(m_omo), OmErrC_ok) << last_raised().text;
    const OmObjectSpec* spec = m_db.get_objectspec_by_name("Spaced");
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->get_text(), "\t$<a> = init(\"1\");\n  # kept\n\n");
    // Read through the pointer from before the import: the existing query was filled in place.
    EXPECT_EQ(query->get_text(), "# query comment\ntext\n");
    // The import still returns OmErrC_ok here, unlike for a spec left open, which gives a warning.
    EXPECT_EQ(m_db.get_nqueries(), 1) << "a query left open at the end is dropped";
}

TEST_F(SpecFile, ExistingSpecKeepsItsIdAndObjects)
{
    OmObjectSpec* job = add_spec(m_db, "Job", "$<a> = init(\"1\");\n");
    const int id = job->get_id();
    write_file(m_omo, "{Job\n$<a> = init(\"2\");\n$<b> = init(\"3\");\n}\n");
    const long before = job->get_last_update();
    ASSERT_EQ(m_db.import_specs(m_omo), OmErrC_ok);
    // The text is replaced inside the existing spec, so objects that refer to it by id keep their
    // spec.
    EXPECT_EQ(m_db.get_objectspec_by_name("Job")->get_id(), id);
    EXPECT_EQ(job->get_text(), "$<a> = init(\"2\");\n$<b> = init(\"3\");\n");
    EXPECT_GT(job->get_last_update(), before) << "a replaced text is a changed record";
}

TEST_F(SpecFile, ValidationUsesAScratchDatabase)
{
    add_spec(m_db, "Base", "$<a> = init(\"1\");\n");
    const std::string before = text_of(m_db);
    // "Base" is in the loaded database and not in the file, so the trial succeeds only if the
    // scratch database knows the existing specs as well.
    write_file(m_omo, "{Job\ninherits Base;\n}\n");
    EXPECT_EQ(m_db.validate_specfile(m_omo), OmErrC_ok) << last_raised().text;

    write_file(m_omo, "{Job\ninherits Nowhere;\n}\n");
    clear_errors();
    EXPECT_TRUE(isomwarn(m_db.validate_specfile(m_omo)));
    EXPECT_EQ(omuserinfo_get(),
              "Spec Inheritance Error: Job Could not find inherited spec name Nowhere.");

    // A spec file's scripts do not run while it is tried out.
    write_file(m_omo, "{TopLevel\n@Script on_startup >\"\nthrow 'ran';\n\"<;\n"
                      "$[Object] = ${Default}[];\n}\n");
    EXPECT_EQ(m_db.validate_specfile(m_omo), OmErrC_ok) << last_raised().text;
    // Compares the complete text, so a change to any stored record would show, not just a new
    // spec.
    EXPECT_EQ(text_of(m_db), before) << "the database itself is unchanged";
    EXPECT_EQ(m_db.get_objectspec_by_name("Job"), nullptr);
}

TEST_F(SpecFile, SpecSourcesAreInstalled)
{
    // The first call finds no "Job" and creates it with the text as given.
    ASSERT_EQ(m_db.set_spec_source("Job", "A", false), OmErrC_ok);
    OmObjectSpec* job = m_db.get_objectspec_by_name("Job");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_text(), "A");
    EXPECT_EQ(m_db.get_undo_operation(), "Add objectspec");
    // The same text once more changes nothing, because it equals the whole of what is stored.
    ASSERT_EQ(m_db.set_spec_source("Job", "A", false), OmErrC_ok);
    EXPECT_EQ(job->get_text(), "A");
    ASSERT_EQ(m_db.set_spec_source("Job", "B", false), OmErrC_ok);
    // The stored text is now "A\nB", which differs from "B", so "B" is appended a second time. The
    // comparison is with the whole text and not with its last part.
    ASSERT_EQ(m_db.set_spec_source("Job", "B", false), OmErrC_ok);
    EXPECT_EQ(job->get_text(), "A\nB\nB");
    // With true the old text is replaced instead of extended.
    ASSERT_EQ(m_db.set_spec_source("Job", "C", true), OmErrC_ok);
    EXPECT_EQ(job->get_text(), "C");
}

TEST_F(SpecFile, ExportFailures)
{
    clear_errors();
    const std::string bad = path("no/such/folder/x.omo");
    EXPECT_TRUE(isomwarn(m_db.export_specs(bad)));
    EXPECT_EQ(omuserinfo_get(), "Could not create the file " + bad);

    // A query line the reader would take for the end of its block.
    auto* query = new OmQuery;
    query->set_name("Q");
    // The second line begins with ">", which inside a query block closes it; written out, the
    // query would come back cut short.
    query->set_text("a\n> b\n");
    ASSERT_EQ(m_db.add_object(query, &m_db, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    // Known contents, so that a file emptied or half written by the refused export would be
    // noticed.
    write_file(m_omo, "old");
    EXPECT_TRUE(isomwarn(m_db.export_specs(m_omo)));
    EXPECT_EQ(read_file(m_omo), "old") << "a refused export leaves the file as it was";
}

TEST_F(SpecFile, AQueryBlockAddsAQuery)
{
    // The line of "#" outside the block is skipped, while the comment inside it belongs to the
    // query text and is kept.
    write_file(m_omo, std::string(72, '#') + "\n<Open\n# kept comment\nline of query\n>\n");
    ASSERT_EQ(m_db.import_specs(m_omo), OmErrC_ok) << last_raised().text;
    const OmQuery* query = m_db.get_query_by_name("Open");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->get_text(), "# kept comment\nline of query\n");
    // No query "Open" existed, so the import adds one, and the undo operation is named after that
    // addition.
    EXPECT_EQ(m_db.get_undo_operation(), "Add query");
}
