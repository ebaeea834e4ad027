// Specs held by a loaded database: the built-in specs, look-ups, resolution
// errors with their exact texts and lines, applying specs to objects
// (variables, re-typed children, mandatory children), the questions screens
// ask, and editing, renaming and merging specs.
#include "LibCore/omidstring.h"
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omvariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A stored item that may hold children, so mandatory slots are filled.
class ParentItem : public DbTestItem
{
public:
    bool allow_children() const override { return true; }
};

// Creates the children that mandatory slots ask for, and counts them.
class SpecTestDatabase : public DbTestDatabase
{
public:
    using DbTestDatabase::DbTestDatabase;
    // The tag follows the parent: directly under the database the item gets "DB:X", under another
    // object "CH". The member tag and spec id asked for go through unchanged, so a created child
    // lands in the slot that called for it.
    int create_object(OmDBObject* parent, const std::string& member_tag, int spec_id,
                      OmDBObject** out) override
    {
        // Counted before the add, so a call whose add fails still shows in the count.
        ++m_created;
        auto* item = new ParentItem;
        const int r =
            add_object(item, parent, parent == this ? "DB:X" : "CH", member_tag, spec_id, "", -1);
        // The item is handed back even when add_object fails, so the returned code has to be
        // looked at first.
        if (out != nullptr) {
            *out = item;
        }
        return r;
    }
    // Runs on from the start of the test, so a test sets it to 0 just before the step whose
    // creations it wants to count.
    int m_created = 0;
};

// Fixture over a loaded project that already holds the two built-in specs "Default" and
// "TopLevel". Specs a test adds therefore start at index 2.
class SpecApply : public DbCoreFixture
{
protected:
    // The base comes first, and the project file must exist before load reads it. A failed ASSERT
    // here makes gtest skip the test body, while TearDown still runs.
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_file = path("specs.omp");
        dbcore_make_project(m_file);
        ASSERT_EQ(m_db.load(m_file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    }
    void TearDown() override
    {
        m_db.set_filename("");
        m_db.unload();
        DbCoreFixture::TearDown();
    }

    // Adds the spec without resolving its text here; a test that needs variables, slots or bases
    // calls a parse function afterwards. A failed add is reported but does not stop the test,
    // because ASSERT cannot be used in a function that returns a value.
    OmObjectSpec* add_spec(const std::string& name, const std::string& text)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        spec->set_text(text);
        EXPECT_EQ(m_db.add_objectspec(spec), OmErrC_ok) << last_raised().text;
        return spec;
    }
    // Resolves strictly, then applies. A warning from parsing is returned at once, so objects are
    // not touched while a spec is unresolved, and the caller sees the parse result rather than
    // that of the application.
    int resolve_and_apply()
    {
        const int r = m_db.parse_objectspecs(false);
        if (isomwarn(r)) {
            return r;
        }
        return m_db.apply_objectspecs();
    }
    // The spec is given by name, and a name no spec has yields the id of "Default". So
    // add("Nothing") and add("") both make "Default" objects. An empty member tag leaves it to the
    // database to choose the slot.
    OmDBObject* add(const std::string& spec, OmDBObject* parent = nullptr,
                    const std::string& member_tag = "")
    {
        auto* item = new ParentItem;
        const int r = m_db.add_object(item, parent != nullptr ? parent : &m_db,
                                      parent != nullptr ? "CH" : "DB:X", member_tag,
                                      m_db.get_objectspec_id_for_name(spec), "", -1);
        EXPECT_FALSE(isomwarn(r)) << last_raised().text;
        return item;
    }
    // An id without a spec gives "-", so a failed comparison prints readable text instead of going
    // through a null pointer.
    std::string spec_of(const OmDBObject& object) const
    {
        const OmObjectSpec* spec = m_db.get_objectspec_by_id(object.get_specid());
        return spec != nullptr ? spec->get_name() : "-";
    }

    std::string m_file;
    SpecTestDatabase m_db{"Zizev"};
};

} // namespace

TEST_F(SpecApply, BuiltInSpecsAreCreatedOnceInOrder)
{
    // A project written without any spec.
    const std::string bare = path("bare.omp");
    {
        // A database that was never loaded holds no specs, so its text is a project in which load
        // has to create both built-in ones.
        OmDatabase plain("Zizev");
        write_file(bare, text_of(plain));
    }
    SpecTestDatabase db("Zizev");
    ASSERT_EQ(db.load(bare, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(db.get_nobjectspecs(), 2);
    EXPECT_EQ(db.get_objectspec_by_index(0)->get_name(), "Default");
    EXPECT_EQ(db.get_objectspec_by_index(1)->get_name(), "TopLevel");
    EXPECT_EQ(db.get_objectspec_by_index(0)->get_text(),
              "# Default objects can also have default objects as children\n"
              "$[Object] = ${Default}[];\n");
    EXPECT_EQ(db.get_objectspec_by_index(1)->get_text(),
              "# Allow Default objects at the top level of the database\n"
              "$[Object] = ${Default}[];\n");
    // The database is itself an object with a spec: it takes "TopLevel", while objects without a
    // spec of their own fall back to "Default".
    EXPECT_EQ(db.get_specid(), db.get_objectspec_by_name("TopLevel")->get_id());
    EXPECT_EQ(db.get_undo_operation(), "Add objectspec");
    const OmObjectSpecChild* slot = db.get_objectspec_by_index(1)->get_child_by_name("Object");
    ASSERT_NE(slot, nullptr);
    // The slot already carries an id, so load has resolved the created specs and not just stored
    // their texts.
    EXPECT_EQ(slot->get_spec_id(), db.default_spec_id());
    EXPECT_TRUE(slot->is_array());

    // Applying again is the step that could add the built-in specs a second time, so the count is
    // checked once more after it.
    ASSERT_EQ(db.apply_objectspecs(), OmErrC_ok);
    EXPECT_EQ(db.get_nobjectspecs(), 2) << "a second application creates nothing";
    db.set_filename("");
    db.unload();
}

TEST_F(SpecApply, LookUps)
{
    OmObjectSpec* task = add_spec("Task", "");
    // Indexes just outside both ends give null. With n specs the valid range is 0 to n - 1, so the
    // count itself is already too far.
    EXPECT_EQ(m_db.get_objectspec_by_index(-1), nullptr);
    EXPECT_EQ(m_db.get_objectspec_by_index(m_db.get_nobjectspecs()), nullptr);
    EXPECT_EQ(m_db.get_objectspec_by_index(2), task);
    EXPECT_EQ(m_db.get_objectspec_by_name("task"), nullptr) << "names are compared by byte";
    EXPECT_EQ(m_db.get_objectspec_id_for_name("Task"), task->get_id());
    // An unknown name gives the default id here, whereas get_objectspec_by_name gives null. Code
    // that must tell an unknown name from "Default" needs the second one.
    EXPECT_EQ(m_db.get_objectspec_id_for_name("Nothing"), m_db.default_spec_id());

    // Passing true puts a "<None>" row in front, so every spec sits one row below its index: two
    // built-in specs, "Task" and the extra row make 4, and "Task" at index 2 is found in row 3.
    const OmIdString table = m_db.get_specs(true);
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table.get_row_name(0), "<None>");
    EXPECT_EQ(table.get_row_id(0), OmId(-1, -1, -1));
    EXPECT_EQ(table.get_row_name(3), "Task");
    // A row's id carries the spec id in its first part and -1 in the other two; the "<None>" row
    // has -1 in all three.
    EXPECT_EQ(table.get_row_id(3), OmId(task->get_id(), -1, -1));
    EXPECT_EQ(m_db.get_specs(false).size(), 3);

    EXPECT_TRUE(m_db.is_spec_derived_from(777, 777)) << "equal ids, even of no spec";
    // Ids that differ need a real spec on both sides, so 777 is unrelated to "Task" in either
    // direction.
    EXPECT_FALSE(m_db.is_spec_derived_from(task->get_id(), 777));
    EXPECT_FALSE(m_db.is_spec_derived_from(777, task->get_id()));

    // Without loaded specs there is no "Default" either, so the fallback for an unknown name is
    // itself -1.
    OmDatabase empty("Zizev");
    EXPECT_EQ(empty.default_spec_id(), -1);
    EXPECT_EQ(empty.get_objectspec_id_for_name("Nothing"), -1);
}

TEST_F(SpecApply, ResolutionErrorsNameSpecAndLine)
{
    // One spec text with the message and line it must give. The line is -1 where the fault is
    // reported for the spec as a whole, as with a missing or faulty base.
    struct Case {
        const char* name;
        const char* text;
        const char* message;
        int line;
    };
    // Stays in the database for case B, which finds its base but cannot use it. The message then
    // names "Broken", the direct base, and not the "Missing" behind it.
    add_spec("Broken", "inherits Missing;\n");
    const Case cases[] = {
        {"A", "\ninherits Missing;\n",
         "Spec Inheritance Error: A Could not find inherited spec name Missing.", -1},
        {"B", "inherits Broken;\n", "Spec Error: B Error in inherited spec Broken.", -1},
        {"C", "# slot\n\n$[Kid] = ${Nope}[];\n",
         "Child Spec Error: C:3 Could not find child spec name Nope.", 3},
        {"D", "$[Kid] = ${Default=Nope}[];\n",
         "Child Default Spec Error: D:1 Could not find child spec name Nope.", 1},
        {"E", "\n$<a> = init(x);\n", "E:2: error  invalid assignment - Missing \")\"", 2},
    };
    for (const Case& c : cases) {
        OmObjectSpec* spec = add_spec(c.name, c.text);
        // Clears what earlier cases left, so the text compared below belongs to this case alone.
        clear_errors();
        // Neither -1 nor a line in these short texts, so a call that never sets the line is
        // noticed.
        int line = 99;
        const int r = m_db.parse_objectspec(*spec, &line);
        // A spec that cannot be resolved is a warning and not an error, so callers that test with
        // isomerr alone do not see it.
        EXPECT_TRUE(isomwarn(r)) << c.name;
        EXPECT_FALSE(isomerr(r)) << c.name;
        EXPECT_EQ(omuserinfo_get(), c.message) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
    }
    const OmObjectSpecChild* slot = m_db.get_objectspec_by_name("C")->get_child_by_name("Kid");
    ASSERT_NE(slot, nullptr);
    // The slot is kept although its spec was not found, with -1 as its spec id. Code that walks
    // the slots has to expect that value.
    EXPECT_EQ(slot->get_spec_id(), -1);

    // Tolerant resolution notes the warnings and goes on; strict stops.
    clear_errors();
    // The argument selects tolerance: false returns the warning, true gives OmErrC_ok for the very
    // same broken specs.
    EXPECT_TRUE(isomwarn(m_db.parse_objectspecs(false)));
    EXPECT_EQ(m_db.parse_objectspecs(true), OmErrC_ok);
}

TEST_F(SpecApply, InheritanceIsTransitive)
{
    OmObjectSpec* a = add_spec("A", "$<a> = init(\"1\");\n");
    OmObjectSpec* b = add_spec("B", "inherits A;\n$<b> = init(\"2\");\n");
    OmObjectSpec* c = add_spec("C", "inherits B;\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok) << last_raised().text;
    // C names just B in its text; A arrives through B and is listed before it, the furthest base
    // first.
    EXPECT_EQ(c->get_inherited(false), (std::vector<std::string>{"A", "B"}));
    EXPECT_NE(c->get_varspec_by_name("a"), nullptr);
    // The base comes first and the derived spec second; swapped, the answer is false.
    EXPECT_TRUE(m_db.is_spec_derived_from(a->get_id(), c->get_id()));
    EXPECT_FALSE(m_db.is_spec_derived_from(c->get_id(), a->get_id()));
    // The spec asked about is part of its own list.
    EXPECT_EQ(m_db.get_derived_specs(*a, false, false), (std::vector<std::string>{"A", "B", "C"}));

    // New texts take effect at the next parse. C becomes defunct and A can serve only as a base,
    // so the plain query leaves both out and returns B; the two flags bring them back. B stays in
    // the list, so baseOnly is not handed down from A.
    c->set_text("inherits B;\ndefunct;\n");
    a->set_text("$<a> = init(\"1\");\nbaseOnly;\n");
    ASSERT_EQ(m_db.parse_objectspecs(false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_derived_specs(*a, false, false), (std::vector<std::string>{"B"}));
    EXPECT_EQ(m_db.get_derived_specs(*a, true, true), (std::vector<std::string>{"A", "B", "C"}));
    (void)b;
}

TEST_F(SpecApply, ObjectsFollowTheirSpec)
{
    // One variable has a fixed first value, the other an expression: "owner" reads "me", and "sum"
    // reads "3", the result of 1+2, not the source text.
    add_spec("Job", "$<owner> = init(\"me\");\n$<sum> = eval(\"$=(1+2)\");\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok) << last_raised().text;
    OmDBObject* plain = add("Nothing"); // takes "Default"
    OmDBObject* job = add("Job");
    EXPECT_EQ(spec_of(*plain), "Default");
    EXPECT_EQ(spec_of(*job), "Job");
    EXPECT_EQ(job->get_var_value("owner", false), "me");
    EXPECT_EQ(job->get_var_value("sum", false), "3");

    // A spec-less object in a database with specs gets "Default".
    auto* loose = new ParentItem;
    ASSERT_EQ(m_db.add_object(loose, &m_db, "DB:X", "", -1, "", -1), OmErrC_ok);
    // add_object stores the missing spec as -1. "Default" is given when the specs are applied, so
    // an object may be without a spec between the two steps.
    EXPECT_EQ(loose->get_specid(), -1);
    ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok);
    EXPECT_EQ(spec_of(*loose), "Default");

    // An id that names no object at all stops the application.
    loose->set_specid(4242);
    clear_errors();
    EXPECT_TRUE(isomerr(m_db.apply_objectspecs()));
    // The id in the message is that of the object, not the 4242 that could not be found.
    EXPECT_EQ(last_raised().text,
              "Could not find the object spec for ID " + std::to_string(loose->get_id()));
}

TEST_F(SpecApply, ASpecChangeStampsTheObject)
{
    add_spec("Job", "");
    add_spec("Other", "");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok);
    OmDBObject* job = add("Job");
    // Taken after the add, so the increase checked below comes from the change of spec and not
    // from the object's creation.
    const long before = job->get_last_update();
    ASSERT_EQ(m_db.apply_objectspec_to_db(*job, m_db.get_objectspec_id_for_name("Other"), false),
              OmErrC_ok);
    EXPECT_EQ(spec_of(*job), "Other");
    // Strictly greater, because a stamp equal to the old one would leave the object looking
    // unchanged.
    EXPECT_GT(job->get_last_update(), before);
}

TEST_F(SpecApply, MisfitChildrenAreRetypedAndMandatoryChildrenMade)
{
    add_spec("Kid", "");
    add_spec("Toy", "inherits Kid;\n");
    add_spec("Stranger", "");
    // Three kinds of slot side by side: "Kid" is an array and starts empty, "Must" is mandatory
    // and accepts "Kid" but is created as "Toy", and "Later" is filled when the parent is added.
    add_spec("Parent", "$[Kid] = ${Kid}[];\n$[Must] = ${Kid=Toy};\n$[Later] = ${Kid}[^];\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok) << last_raised().text;

    // Added with its spec: the mandatory and the add-create slots are filled.
    m_db.m_created = 0;
    OmDBObject* parent = add("Parent");
    // Two creations, for "Must" and "Later"; the array slot "Kid" asks for none.
    EXPECT_EQ(m_db.m_created, 2);
    ASSERT_NE(parent->get_child_by_mtag("Must"), nullptr);
    EXPECT_EQ(spec_of(*parent->get_child_by_mtag("Must")), "Toy") << "the slot's default spec";
    EXPECT_NE(parent->get_child_by_mtag("Later"), nullptr);

    // Children that do not derive from their slot's spec take it; those that
    // do keep theirs.
    OmDBObject* stranger = add("Stranger", parent, "Kid");
    // "Toy" inherits "Kid" and so fits the slot, while "Stranger" has no link to it. Both sit
    // under the same member tag, so the inheritance alone decides which one is re-typed.
    OmDBObject* toy = add("Toy", parent, "Kid");
    ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(spec_of(*stranger), "Kid");
    EXPECT_EQ(spec_of(*toy), "Toy");
    m_db.m_created = 0;
    ASSERT_EQ(m_db.apply_objectspecs(), OmErrC_ok);
    EXPECT_EQ(m_db.m_created, 0) << "filled slots are left alone";

    EXPECT_TRUE(m_db.is_mandatory(parent->get_child_by_mtag("Must")->get_id(), false));
    // A child in an array slot is not mandatory, whichever way the flag is set.
    EXPECT_FALSE(m_db.is_mandatory(stranger->get_id(), true));
    // Puts a second child under "Must" next to the created one, so that either could go and the
    // slot would still be filled.
    add("Kid", parent, "Must");
    const int must = parent->get_child_by_mtag("Must")->get_id();
    EXPECT_FALSE(m_db.is_mandatory(must, false)) << "one of two is not mandatory";
    // With true the answer depends on the slot alone; with false it also counts how many children
    // fill it, which is why the same object gets two answers.
    EXPECT_TRUE(m_db.is_mandatory(must, true));
}

TEST_F(SpecApply, ArraySlotsAllowChildrenAndTheFirstSlotNamesANewChild)
{
    add_spec("Kid", "");
    // "[]" makes a slot that holds many, "[-]" one that holds a single, optional child. "Box" has
    // both, "Single" just the second.
    add_spec("Box", "$[Item] = ${Kid}[];\n$[Lid] = ${Kid}[-];\n");
    add_spec("Single", "$[Lid] = ${Kid}[-];\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok) << last_raised().text;
    OmDBObject* box = add("Box");
    OmDBObject* single = add("Single");
    OmDBObject* kid = add("Kid");
    // All these objects are of a class whose allow_children returns true, so the differing answers
    // come from their specs and not from the class.
    const struct {
        const char* note;
        int id;
        bool allowed;
    } cases[] = {
        {"a spec with an array slot", box->get_id(), true},
        {"a spec whose only slot holds one", single->get_id(), false},
        {"a spec without slots", kid->get_id(), false},
        {"an id no object has", 9999, false},
    };
    for (const auto& c : cases) {
        // "Single" is refused while its slot is still empty, so it is the kind of slot that counts
        // here, not whether there is room.
        EXPECT_EQ(m_db.object_allow_children(c.id), c.allowed) << c.note;
    }

    // A child added without a member tag takes the parent spec's first slot.
    EXPECT_EQ(add("Kid", box)->get_member_tag(), "Item");
    // object_allow_children said no for this parent, yet the add works and fills "Lid". That
    // answer does not block add_object.
    EXPECT_EQ(add("Kid", single)->get_member_tag(), "Lid");
    // A tag that is given wins over the first slot.
    EXPECT_EQ(add("Kid", box, "Lid")->get_member_tag(), "Lid");
    // The parent's spec has no slots to take a name from, so the tag stays empty.
    EXPECT_EQ(add("Kid", kid)->get_member_tag(), "");
}

TEST_F(SpecApply, MandatoryChildLoopsAreRefusedNotEndless)
{
    // Each of the two specs demands one child of the other, so filling the slots of either would
    // never come to an end.
    add_spec("Egg", "$[Chick] = ${Hen};\n");
    add_spec("Hen", "$[Egg] = ${Egg};\n");
    clear_errors();
    EXPECT_TRUE(isomwarn(m_db.parse_objectspecs(false)));
    EXPECT_NE(omuserinfo_get().find("Egg -> Hen -> Egg"), std::string::npos) << omuserinfo_get();
    // The strict pass above ended with a warning. The tolerant one lets the test go on to the add
    // with the loop still in place.
    ASSERT_EQ(m_db.parse_objectspecs(true), OmErrC_ok);
    auto* egg = new ParentItem;
    clear_errors();
    const int r =
        m_db.add_object(egg, &m_db, "DB:X", "", m_db.get_objectspec_id_for_name("Egg"), "", -1);
    // The add goes through with the loop reported where it closes.
    EXPECT_FALSE(isomerr(r));
    // This chain starts at "Hen", the first child the added "Egg" asks for, while the parse
    // warning starts at "Egg", the first spec. The two texts therefore differ for the same loop.
    EXPECT_NE(omuserinfo_get().find("create it again without end: Hen -> Egg -> Hen"),
              std::string::npos)
        << omuserinfo_get();
}

TEST_F(SpecApply, AllowableSpecsOfANewChild)
{
    add_spec("Kid", "");
    add_spec("Toy", "inherits Kid;\n");
    add_spec("Old", "inherits Kid;\ndefunct;\n");
    add_spec("Abstract", "inherits Kid;\nbaseOnly;\n");
    // The array slots "Kid" and "More" can take another child, "One" holds a single one. "Toy" is
    // reachable both as derived from "Kid" and through "More", but must be listed once.
    add_spec("Parent", "$[Kid] = ${Kid}[];\n$[One] = ${Toy}[-];\n$[More] = ${Toy}[];\n");
    add_spec("Single", "$[One] = ${Kid}[-];\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok) << last_raised().text;
    OmDBObject* parent = add("Parent");
    const OmIdString table = m_db.get_allowable_specs(parent->get_id(), true);
    std::vector<std::string> names;
    for (int i = 0; i < table.size(); ++i) {
        names.push_back(table.get_row_name(i));
    }
    // "Old" is defunct and "Abstract" serves only as a base, so neither is offered although both
    // derive from "Kid".
    EXPECT_EQ(names, (std::vector<std::string>{"<None>", "Kid", "Toy"}));
    OmDBObject* single = add("Single");
    // The only slot is no array, so just the "<None>" row is left, and without that row the table
    // is empty.
    EXPECT_EQ(m_db.get_allowable_specs(single->get_id(), true).size(), 1);
    EXPECT_EQ(m_db.get_allowable_specs(single->get_id(), false).size(), 0);
    // An unknown object gives an empty table, without even the "<None>" row that was asked for.
    EXPECT_EQ(m_db.get_allowable_specs(9999, true).size(), 0);
}

TEST_F(SpecApply, ChildBaseSpecUseAndReferences)
{
    add_spec("Kid", "");
    add_spec("Toy", "inherits Kid;\n");
    add_spec("Parent", "$[Kid] = ${Kid}[];\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok);
    OmDBObject* parent = add("Parent");
    OmDBObject* toy = add("Toy", parent, "Kid");
    OmDBObject* loose = add("Toy", parent, "Elsewhere");
    // The base spec is what the slot asks for, not what the child has: "Toy" sits in slot "Kid",
    // so the answer is "Kid".
    EXPECT_EQ(m_db.get_child_base_spec(*toy)->get_name(), "Kid");
    // No slot of the parent is called "Elsewhere", so the child's own spec is the answer.
    EXPECT_EQ(m_db.get_child_base_spec(*loose)->get_name(), "Toy");
    EXPECT_EQ(m_db.get_child_base_spec(*parent)->get_name(), "Parent");

    EXPECT_TRUE(m_db.objectspec_in_use(m_db.get_objectspec_id_for_name("Toy")));
    // In use means that some object has the spec. "Kid" is named by a slot and inherited by "Toy",
    // but no object has it, so a caller about to delete it must ask objectspec_referenced as well.
    EXPECT_FALSE(m_db.objectspec_in_use(m_db.get_objectspec_id_for_name("Kid")));
    EXPECT_TRUE(m_db.objectspec_in_use(m_db.get_objectspec_id_for_name("TopLevel")))
        << "the database object counts";
    std::string referrers = "Start";
    EXPECT_TRUE(m_db.objectspec_referenced("Kid", referrers));
    // Names are appended after a comma to what the string already holds, so callers pass an empty
    // string for a bare list. "Toy" refers by inheritance, "Parent" by a slot.
    EXPECT_EQ(referrers, "Start, Toy, Parent");
    referrers.clear();
    EXPECT_FALSE(m_db.objectspec_referenced("Parent", referrers));
}

// Only values are offered: a variable whose spec text never expanded, and a
// system value its object does not know (which reads as the reference
// itself), offer nothing; an expanded one offers its value, and so does a
// prompt still holding its first value.
TEST_F(SpecApply, ValueLists)
{
    // Four unrelated specs have a variable called "Name", and "Pupil" inherits it from "Person".
    // Values asked for by spec must therefore be kept apart even though the variable has the same
    // name.
    add_spec("Person", "$<Name> = init();\n");
    add_spec("Pupil", "inherits Person;\n");
    add_spec("Pet", "$<Name> = init();\n");
    add_spec("Robot", "$<Name> = eval(\"$<Maker>\");\n");
    add_spec("Droid", "$<Name> = eval(\"R2\");\n");
    add_spec("Visit", "$<Room> = prompt();\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok);
    // Holds a value with blanks around it, an empty one and a repeated one. The lists below must
    // trim the first, leave out the second and give the third once.
    const std::vector<std::pair<const char*, const char*>> objects = {
        {"Person", "bob"}, {"Pupil", " Ann "}, {"Pet", "rex"}, {"Person", ""}, {"Pupil", "bob"}};
    for (const auto& o : objects) {
        add(o.first)->set_var_value("Name", o.second, false);
    }
    // "Robot" takes its name from a variable nothing defines, so it has no value to offer; "Droid"
    // evaluates to the plain text "R2".
    add("Robot");
    add("Droid");
    add("Visit")->set_var_value("Room", "Lab", false);
    // Prompts that still hold their first value: a plain text, and a text
    // that only its expansion would turn into a value.
    for (const char* first : {"Hall", "$<Maker> desk"}) {
        // The empty spec name falls back to "Default", which has no "Room", so the variable is
        // added by hand.
        add("")->add_var(new OmVariable(
            OmVarSpec("Room", first, false, true, false, false, false, OmVarSpec::E_None, ""),
            first, false));
    }
    OmDBObject* bare = add("");
    bare->add_var(new OmVariable(
        OmVarSpec("Name", "", false, false, true, false, false, OmVarSpec::E_None, ""), "", true));
    ASSERT_EQ(m_db.update_vars(-1, true), OmErrC_ok) << last_raised().text;
    // Makes sure the object is in the intended state. If "Name" had a value or were empty, its
    // absence from the list below would prove nothing.
    ASSERT_EQ(bare->get_var_value("Name", false, false), "$<Name>");
    // A leftover entry shows that the call replaces the contents of the vector instead of adding
    // to them.
    std::vector<std::string> values{"stale"};
    ASSERT_EQ(m_db.get_var_values("Name", values), OmErrC_ok);
    // Values come in the order of the objects, each at its first appearance, so the second "bob"
    // adds nothing.
    EXPECT_EQ(values, (std::vector<std::string>{"bob", "Ann", "rex", "R2"}));
    ASSERT_EQ(m_db.get_var_values("Room", values), OmErrC_ok);
    EXPECT_EQ(values, (std::vector<std::string>{"Lab", "Hall"}));

    struct Case {
        const char* param;
        std::vector<std::string> values;
    };
    const std::string explain = "ERROR: REFERENCE should be followed by \"${SPEC} $<VARIABLE>\"";
    // Blanks around and inside the braces are accepted and text after the variable is ignored.
    // "Person" includes the "Pupil" objects derived from it but not "Pet", and the values come as
    // "Ann", "bob", not in object order as above.
    const Case cases[] = {
        {"${Person}$<Name>", {"Ann", "bob"}},
        {" ${ Person } $< Name > trailing", {"Ann", "bob"}},
        {"${Pet} $<Name>", {"rex"}},
        {"${Robot}$<Name>", {}},
        {"${Droid}$<Name>", {"R2"}},
        {"${Person}", {explain}},
        {"Person Name", {explain}},
        {"${SYSTEM}$<Anything>", {}},
        {"${Nobody}$<Name>", {"Cannot find spec Nobody"}},
    };
    for (const Case& c : cases) {
        // The code is OmErrC_ok even for a malformed reference or an unknown spec; the explanation
        // then stands in the list as its single value. A caller cannot tell these cases from the
        // code.
        ASSERT_EQ(m_db.get_ref_constraint_values(c.param, values), OmErrC_ok) << c.param;
        EXPECT_EQ(values, c.values) << c.param;
    }
}

TEST_F(SpecApply, RenameRewritesOnlyTheLiteralForms)
{
    OmObjectSpec* a = add_spec("A", "");
    // "inherits  A" with two blanks does not match the literal form and stays. "${AB}" stays
    // because the closing brace is part of what is looked for, so a longer name with the same
    // start is not cut into.
    OmObjectSpec* user =
        add_spec("User", "inherits A;\ninherits  A;\n$[x] = ${A}[];\n$[y] = ${AB}[];\n");
    const long before = user->get_last_update();
    ASSERT_EQ(m_db.rename_spec("A", "Z"), OmErrC_ok);
    EXPECT_EQ(user->get_text(), "inherits Z;\ninherits  A;\n$[x] = ${Z}[];\n$[y] = ${AB}[];\n");
    EXPECT_EQ(a->get_name(), "A") << "the spec itself is renamed by the caller";
    EXPECT_GT(user->get_last_update(), before) << "a rewritten spec is a changed record";
}

TEST_F(SpecApply, IdenticalSpecsAndMerging)
{
    OmObjectSpec* first = add_spec("First", "$<v> = init(\"1\");\n");
    OmObjectSpec* second = add_spec("Second", "$<v> = init(\"1\");\n");
    OmObjectSpec* third = add_spec("Third", "$<v> = init(\"1\");\n");
    // Differs from the others just by the missing final line feed. It means the same, but texts
    // are compared as they are, so it has no twin.
    add_spec("Fourth", "$<v> = init(\"1\");");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok);
    // The answer is the first other spec with the same text: "Third" finds "First", and "First"
    // passes over itself and finds "Second".
    EXPECT_EQ(m_db.identical_spec(third->get_id()), first->get_id());
    EXPECT_EQ(m_db.identical_spec(first->get_id()), second->get_id());
    EXPECT_EQ(m_db.identical_spec(m_db.get_objectspec_id_for_name("Fourth")), -1);
    EXPECT_EQ(m_db.identical_spec(9999), -1);

    OmDBObject* one = add("Third");
    OmDBObject* two = add("Third");
    // Saved now, because the checks after the deletion work with the id and no longer with the
    // pointer.
    const int third_id = third->get_id();
    // Objects are moved before the spec is deleted, so none is left with the id of a deleted spec.
    ASSERT_EQ(m_db.remap_spec(third_id, first->get_id()), OmErrC_ok);
    ASSERT_EQ(m_db.delete_objectspec(third_id), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_undo_operation(), "Delete objectspec");
    EXPECT_EQ(spec_of(*one), "First");
    EXPECT_EQ(spec_of(*two), "First");
    EXPECT_FALSE(m_db.objectspec_in_use(third_id));
    EXPECT_EQ(m_db.get_objectspec_by_name("Third"), nullptr);
    ASSERT_NE(m_db.get_objectspec_by_id(third_id), nullptr) << "kept, deleted, until dropped";
    // Specs and other objects share one range of ids, so an id that exists may still not be a
    // spec, and the look-up gives null.
    EXPECT_EQ(m_db.get_objectspec_by_id(one->get_id()), nullptr) << "not a spec";
    EXPECT_EQ(m_db.get_objectspec_by_id(-1), nullptr);
}

TEST_F(SpecApply, DeletedBuiltInSpecComesBack)
{
    const int old = m_db.default_spec_id();
    ASSERT_EQ(m_db.delete_objectspec(old), OmErrC_ok) << last_raised().text;
    // Nothing is applied or loaded in between: a new "Default" is there as soon as the deletion
    // returns. Its id differs, so an id kept from before must be read again.
    ASSERT_NE(m_db.get_objectspec_by_name("Default"), nullptr);
    EXPECT_NE(m_db.default_spec_id(), old);
}

TEST_F(SpecApply, EditAndRevert)
{
    add_spec("Base", "$<base> = init(\"0\");\n");
    OmObjectSpec* job =
        add_spec("Job", "inherits Base;\n$<a> = init(\"1\");\n$[Kid] = ${Default}[];\n");
    ASSERT_EQ(resolve_and_apply(), OmErrC_ok);
    // Editing is opened before the text changes, which gives the revert a state to return to.
    ASSERT_EQ(m_db.edit_objectspec(job->get_id(), -1), OmErrC_ok) << last_raised().text;
    job->set_text("$<b> = init(\"2\");\n");
    // Parsing makes the resolved parts follow the new text: "a", the base and the slot go, "b"
    // comes. The revert then has to restore these as well, not just the text.
    ASSERT_EQ(m_db.parse_objectspec(*job, nullptr), OmErrC_ok);
    ASSERT_EQ(m_db.revert_objectspec(job->get_id()), OmErrC_ok) << last_raised().text;
    // Looked up again rather than relying on the pointer from before the revert.
    job = m_db.get_objectspec_by_name("Job");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_text(), "inherits Base;\n$<a> = init(\"1\");\n$[Kid] = ${Default}[];\n");
    EXPECT_NE(job->get_varspec_by_name("a"), nullptr);
    EXPECT_NE(job->get_varspec_by_name("base"), nullptr) << "what the base gives is back";
    EXPECT_EQ(job->get_varspec_by_name("b"), nullptr);
    EXPECT_EQ(job->get_nchildren(), 1) << "resolved afresh, not parsed on top";

    // An id that is no spec, after a revert that worked.
    OmDBObject* item = add("Default");
    // The item is opened for editing too, so the revert has something to undo and the failure
    // comes from looking for a spec under this id.
    ASSERT_EQ(m_db.edit_object(item->get_id(), false, -1), OmErrC_ok);
    clear_errors();
    EXPECT_TRUE(isomerr(m_db.revert_objectspec(item->get_id())));
    EXPECT_EQ(last_raised().text, "Could not locate object spec " + std::to_string(item->get_id()));
}
