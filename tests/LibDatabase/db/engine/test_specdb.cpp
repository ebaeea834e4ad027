// Object specs held by a database: read back from the database text, resolved
// with their bases, cycles refused, and their records kept as written.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvarspec.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Works on databases built and read as text in memory, without a project file or the loading step,
// so they hold just the specs a test lists.
class SpecsInDatabase : public DbCoreFixture
{
protected:
    // The text of a database holding the given specs (name, source text).
    static std::string database_text(const std::vector<std::pair<std::string, std::string>>& specs)
    {
        OmDatabase db("Zizev");
        for (const auto& s : specs) {
            auto* spec = new OmObjectSpec;
            spec->set_name(s.first);
            spec->set_text(s.second);
            // Added as plain objects under the spec tag, in the order given, and not resolved
            // here. That way texts with missing or circular bases can be written too.
            EXPECT_EQ(db.add_object(spec, &db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok)
                << last_raised().text;
        }
        std::ostringstream out;
        EXPECT_EQ(db.write(out, 0, true, "", -1), OmErrC_ok);
        return out.str();
    }

    // Containers are resolved after reading and before any look-up. A failed ASSERT leaves this
    // helper but not the calling test.
    static void read_text(OmDatabase& db, const std::string& text)
    {
        std::istringstream in(text);
        ASSERT_EQ(db.read(in, false, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(db.resolve_containers(), OmErrC_ok) << last_raised().text;
    }
};

} // namespace

TEST_F(SpecsInDatabase, ReadSpecsResolveWithTheirBases)
{
    // "Job" stands before its base "Task", so resolving must find a base that comes later in the
    // list.
    const std::string text = database_text(
        {{"Job", "inherits Task;\n$<due> = init(\"1\");"}, {"Task", "$<owner> = init(\"me\");"}});
    OmDatabase db("Zizev");
    read_text(db, text);
    // Exactly the two specs written: reading alone does not add the built-in ones.
    ASSERT_EQ(db.get_nobjectspecs(), 2);
    ASSERT_EQ(db.parse_objectspecs(false), OmErrC_ok) << last_raised().text;

    const OmObjectSpec* job = db.get_objectspec_by_name("Job");
    const OmObjectSpec* task = db.get_objectspec_by_name("Task");
    ASSERT_NE(job, nullptr);
    ASSERT_NE(task, nullptr);
    EXPECT_NE(job->get_varspec_by_name("due"), nullptr);
    EXPECT_NE(job->get_varspec_by_name("owner"), nullptr);
    // Inheritance goes one way; the base gains nothing from the spec that uses it.
    EXPECT_EQ(task->get_varspec_by_name("due"), nullptr);
    EXPECT_EQ(job->get_inherited(false), std::vector<std::string>{"Task"});
    // Resolving again starts from the text, so nothing is merged twice.
    OmObjectSpec* again = db.get_objectspec_by_name("Job");
    ASSERT_EQ(db.parse_objectspec(*again, nullptr), OmErrC_ok) << last_raised().text;
    // "due" and the inherited "owner". The spec was already resolved above, so a parse that kept
    // the old result could end up with more.
    EXPECT_EQ(again->get_nvarspecs(), 2);
    EXPECT_EQ(again->get_inherited(false), std::vector<std::string>{"Task"});
}

TEST_F(SpecsInDatabase, InheritanceCycleIsNamed)
{
    // Every base named here exists, so the cycle is the only thing that can fail.
    const std::string text =
        database_text({{"A", "inherits B;"}, {"B", "inherits C;"}, {"C", "inherits A;"}});
    OmDatabase db("Zizev");
    read_text(db, text);
    get_omerror()->clear_all();
    const int r = db.parse_objectspecs(false);
    EXPECT_TRUE(isomwarn(r));
    // The path begins at A, the first spec, and closes where C asks for A again. The message is
    // therefore headed by C, while the chain starts with A.
    EXPECT_EQ(omuserinfo_get(),
              "Spec Inheritance Error: C The specs inherit from each other in a cycle: A -> B -> "
              "C -> A.");

    // Tolerant resolution goes on past the warnings instead of stopping.
    get_omerror()->clear_all();
    EXPECT_EQ(db.parse_objectspecs(true), OmErrC_ok);
}

TEST_F(SpecsInDatabase, MissingBaseIsNamed)
{
    OmDatabase db("Zizev");
    read_text(db, database_text({{"Job", "inherits Nothing;"}}));
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(db.parse_objectspecs(false)));
    EXPECT_EQ(omuserinfo_get(),
              "Spec Inheritance Error: Job Could not find inherited spec name Nothing.");
}

TEST_F(SpecsInDatabase, SpecRecordReadsBackByteExact)
{
    // Stands outside any database, since writing and reading a record needs no other object and
    // "Task" is not looked up.
    OmObjectSpec spec;
    spec.set_name("Job");
    spec.set_text("inherits Task;\n$<a> = init(\"x\");");
    std::string text;
    ASSERT_EQ(spec.object_to_string(text, 1), OmErrC_ok);
    EXPECT_NE(text.find("!name!Job\n"), std::string::npos) << text;

    OmObjectSpec back;
    ASSERT_EQ(back.object_from_string(text, 1), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(back.get_name(), "Job");
    EXPECT_EQ(back.get_text(), spec.get_text());
    std::string again;
    ASSERT_EQ(back.object_to_string(again, 1), OmErrC_ok);
    // Writing the copy again must give the same bytes, which also covers fields that the name and
    // text checks above do not reach.
    EXPECT_EQ(again, text);
}

// A record as a database file holds it, with a line this version does not
// know, is written back as it was read.
TEST_F(SpecsInDatabase, StoredRecordWithUnknownLineIsKept)
{
    // The line feed inside the spec text is stored as a backslash and an "n", so the field stays
    // on one line of the record.
    const std::string record = "{OmObjectSpec\n!name!Job\n!baseOnly!1\n!inherit!Task\n"
                               "!text!inherits Task;\\n$<a> = init(\"x\");\n!DB+I!7\n!DB+P!0\n"
                               "!zz!kept\n}\n";
    OmObjectSpec spec;
    ASSERT_EQ(spec.object_from_string(record, 1), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(spec.get_id(), 7);
    // The spec text has no baseOnly statement, so the flag comes from its own line in the record,
    // without parsing the text.
    EXPECT_TRUE(spec.is_base_only());
    std::string text;
    ASSERT_EQ(spec.object_to_string(text, 1), OmErrC_ok);
    // The whole record is compared, so the order of the lines and the place of the unknown one
    // count as well.
    EXPECT_EQ(text, record);
}
