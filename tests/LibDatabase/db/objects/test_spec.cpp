// Variable specifications, object specs (merge of bases, rename, export) and
// their resolution with cycles refused.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omobjectspecimpl.h"
#include "LibDatabase/db/objects/omschemaregister.h"
#include "LibDatabase/db/objects/omspecresolver.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/objects/omvarspec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// Gives a new object that the caller has to place: the tests hand it to add_varspec or wrap it in
// a unique_ptr. All flags are off, so it counts as defined in the spec even when its text is
// empty.
OmVarSpec* plain(const std::string& tag, const std::string& spec)
{
    return new OmVarSpec(tag, spec, false, false, false, false, false, OmVarSpec::E_None, "");
}

// A system value with no text of its own. Because defined_in_spec is false for it, a merge may
// fill it from a base, which MergePrecedence uses for Title.
OmVarSpec* bare_system(const std::string& tag)
{
    return new OmVarSpec(tag, "", false, false, true, false, false, OmVarSpec::E_None, "");
}

// A set of specs by name as the database holds them.
struct SpecSet {
    // The specs keep raw pointers to their owners, so owners is declared first and thereby
    // destroyed last.
    std::map<std::string, std::unique_ptr<OmDBObject>> owners;
    std::map<std::string, std::unique_ptr<OmObjectSpecImpl>> specs;
    // Counts the calls of the prepare callback below, so a test can tell whether a shared base was
    // parsed more than once.
    int prepared = 0;

    // The text is only stored here; parsing is left to the resolver or the test. The returned
    // reference stays good while more names are added, since the map holds each spec through its
    // own pointer.
    OmObjectSpecImpl& add(const std::string& name, const std::string& text)
    {
        owners[name] = std::make_unique<OmDBObject>();
        specs[name] = std::make_unique<OmObjectSpecImpl>(owners[name].get(), name);
        specs[name]->set_text(text);
        return *specs[name];
    }
    OmObjectSpecImpl* find(const std::string& name)
    {
        auto it = specs.find(name);
        return it == specs.end() ? nullptr : it->second.get();
    }
    // The resolver gets one callback to find a spec by name and one to prepare it. Both capture
    // this, so the set must outlive the resolver, and specs added after the resolver was made are
    // found as well.
    OmSpecResolver resolver()
    {
        return OmSpecResolver([this](const std::string& n) { return find(n); },
                              [this](OmObjectSpecImpl& s, int* line) {
                                  ++prepared;
                                  // Old variables go before the parse because add_varspec keeps
                                  // the first entry for a tag: a leftover would win over the newly
                                  // parsed one.
                                  OM_PROPAGATE(s.clear_variables());
                                  return s.parse(line);
                              });
    }
    // The map is sorted, so the specs come out in name order whatever the order of the add calls.
    // This keeps the loop messages the same from run to run.
    std::vector<const OmObjectSpecImpl*> all() const
    {
        std::vector<const OmObjectSpecImpl*> out;
        for (const auto& s : specs) {
            out.push_back(s.second.get());
        }
        return out;
    }
};

} // namespace

TEST(VarSpec, ConstraintWords)
{
    // Words match whatever their case. The result is a character code that need not be the first
    // letter, as with u for duration and w for url, and -1 means that the word names no
    // constraint.
    EXPECT_EQ(OmVarSpec::str_to_constraint("Reference"), 'r');
    EXPECT_EQ(OmVarSpec::str_to_constraint("DURATION"), 'u');
    EXPECT_EQ(OmVarSpec::str_to_constraint("url"), 'w');
    EXPECT_EQ(OmVarSpec::str_to_constraint("text"), -1);
    EXPECT_EQ(OmVarSpec::str_to_constraint(""), -1);
}

TEST(VarSpec, DerivedAndPromptExcludeEachOther)
{
    // When the constructor is asked for both flags, prompt wins and derived is dropped. Turning
    // prompt off, as done below, must leave derived alone.
    OmVarSpec both("a", "", true, true, false, false, false, OmVarSpec::E_None, "");
    EXPECT_TRUE(both.isprompt());
    EXPECT_FALSE(both.isderived());
    OmVarSpec derived("a", "", true, false, false, false, false, OmVarSpec::E_None, "");
    derived.set_isprompt(false);
    EXPECT_TRUE(derived.isderived());
}

TEST(VarSpec, LinkedSpecsShareOneBlock)
{
    OmVarSpec a("a", "x", false, false, false, false, false, OmVarSpec::E_None, "");
    auto* b = new OmVarSpec();
    b->link(a);
    a.set_spec("changed");
    EXPECT_EQ(b->get_spec(), "changed");
    // A copy gets a block of its own where link shares one, so changing the copy leaves a and b
    // untouched.
    OmVarSpec copy(a);
    copy.set_spec("own");
    EXPECT_EQ(a.get_spec(), "changed");
    {
        OmVarSpec c;
        c.link(a);
        // The three holders are a, b and c; the copy is not counted. When c leaves its scope and b
        // is deleted the count falls back to 1, and a must still have its text.
        EXPECT_EQ(a.get_reference_count(), 3);
    }
    delete b;
    EXPECT_EQ(a.get_reference_count(), 1);
    EXPECT_EQ(a.get_spec(), "changed");
}

TEST(VarSpec, LinkToItsOwnBlockKeepsIt)
{
    OmVarSpec a("a", "x", false, false, false, false, false, OmVarSpec::E_None, "");
    // The block has a single holder here. If link let go of the old block before taking the new
    // one, the count would reach 0 and the text would be lost with it.
    a.link(a);
    EXPECT_EQ(a.get_spec(), "x");
    EXPECT_EQ(a.get_reference_count(), 1);
    OmVarSpec b;
    b.link(a);
    // Linking again to the block it already has must not count b twice: a and b make 2.
    b.link(a);
    EXPECT_EQ(a.get_reference_count(), 2);
}

TEST(VarSpec, Associations)
{
    std::string name = "keep", assoc = "keep";
    // Without a colon the function returns false and leaves both outputs alone, which the preset
    // "keep" makes visible. Otherwise it cuts at the first colon, so "Phone:Home:2" gives "Phone"
    // and "Home:2", and "Phone:" gives an empty association.
    EXPECT_FALSE(OmVarSpec::split_assoc("Phone", name, assoc));
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(assoc, "keep");
    EXPECT_TRUE(OmVarSpec::split_assoc("Phone:Home:2", name, assoc));
    EXPECT_EQ(name, "Phone");
    EXPECT_EQ(assoc, "Home:2");
    EXPECT_TRUE(OmVarSpec::split_assoc("Phone:", name, assoc));
    EXPECT_EQ(assoc, "");

    const auto tagged = [](const std::string& tag) {
        return OmVarSpec(tag, "", false, false, false, false, false, OmVarSpec::E_None, "");
    };
    // A match needs the whole name followed directly by a colon. "Phone" has no colon, and in
    // "PhoneX:Home" another letter follows the name, so a shared beginning is not enough.
    EXPECT_TRUE(tagged("Phone:Home").match_assoc("Phone"));
    EXPECT_FALSE(tagged("Phone").match_assoc("Phone"));
    EXPECT_FALSE(tagged("PhoneX:Home").match_assoc("Phone"));
    EXPECT_FALSE(tagged("Phones").match_assoc("Phone"));
}

TEST(VarSpec, DefinedInSpec)
{
    std::unique_ptr<OmVarSpec> bare(bare_system("Title"));
    // A system value counts as defined only once it has a text, while the user's own variable
    // below counts even with an empty one.
    EXPECT_FALSE(bare->defined_in_spec());
    bare->set_spec("x");
    EXPECT_TRUE(bare->defined_in_spec());
    std::unique_ptr<OmVarSpec> user(plain("Cost", ""));
    EXPECT_TRUE(user->defined_in_spec());
}

TEST(VarSpec, RecordWritesAllNineFields)
{
    om_schema_register_classes();
    OmVarSpec fresh;
    std::string text;
    ASSERT_EQ(fresh.object_to_string(text, 1), OmErrC_ok);
    // Fields are written here even when they hold their defaults, unlike the record of
    // OmObjectSpecChild, which leaves out flags that are not set.
    EXPECT_EQ(text, "{OmVarSpec\n!t!\n!s!\n!d!0\n!p!0\n!a!0\n!y!0\n!i!0\n!c!110\n!r!\n}\n");
    // The line break in the text has to survive the trip through the line-based record, together
    // with the flags and the choice constraint.
    OmVarSpec full("Cost", "1\n2", true, false, true, true, true, OmVarSpec::E_Choice, "a,b");
    ASSERT_EQ(full.object_to_string(text, 1), OmErrC_ok);
    OmObject* read = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, read, 1), OmErrC_ok);
    std::unique_ptr<OmObject> owned(read);
    ASSERT_NE(dynamic_cast<OmVarSpec*>(read), nullptr);
    EXPECT_EQ(*dynamic_cast<OmVarSpec*>(read), full);
}

// Lists worked out from an object spec are used again unchecked while the
// edit count stays, so every change that can alter which block a held
// specification has, whether it is a system value or derived, or the
// spec's list, moves the count on; a variable's own block does not.
TEST(VarSpec, ChangesThatMatterMoveTheEditCount)
{
    om_schema_register_classes();
    struct Fixture {
        OmObjectSpecImpl spec{nullptr, "Job"};
        OmObjectSpecImpl base{nullptr, "Base"};
        OmVarSpec other{"Cost", "1", false, false, true, false, false, OmVarSpec::E_None, ""};
        std::string text;
        Fixture()
        {
            // Index 0 is what held() hands to the cases, so this has to be the first variable
            // added; it starts as a system value so that clearing the flag is a real change.
            spec.add_varspec(bare_system("Title"));
            spec.add_varspec(plain("Cost", ""));
            base.add_varspec(bare_system("Owner"));
            other.object_to_string(text, 1);
        }
        OmVarSpec& held() { return *spec.get_varspec_by_index(0); }
    };
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
        bool moves;
    };
    // The prompt flag is among the changes that count because prompt and derived exclude each
    // other, so setting one can alter the other. A new tag changes none of the watched properties
    // and must leave the count alone.
    const Case cases[] = {
        {"system value flag", [](Fixture& f) { f.held().set_issysvalue(false); }, true},
        {"derived flag", [](Fixture& f) { f.held().set_isderived(true); }, true},
        {"prompt flag", [](Fixture& f) { f.held().set_isprompt(true); }, true},
        {"assigned", [](Fixture& f) { f.held() = f.other; }, true},
        {"defaults", [](Fixture& f) { f.held().set_defaults(true); }, true},
        {"linked", [](Fixture& f) { f.held().link(f.other); }, true},
        {"read from text",
         [](Fixture& f) {
             std::istringstream in(f.text);
             f.held().read_class(in, 1);
         },
         true},
        {"added", [](Fixture& f) { f.spec.add_varspec(plain("Extra", "")); }, true},
        {"cleared", [](Fixture& f) { f.spec.clear_variables(); }, true},
        {"inherited", [](Fixture& f) { f.spec.apply_inheritance(f.base); }, true},
        {"emptied", [](Fixture& f) { f.spec.set_defaults(); }, true},
        {"a tag", [](Fixture& f) { f.held().set_tag("Name"); }, false},
        {"a variable's own flag",
         [](Fixture&) {
             OmVariable variable("Local", "", false);
             // Taken after the variable is made, so this inner check looks at the flag alone. The
             // check in the loop below then covers making and destroying the variable as well.
             const std::uint64_t before = OmVarSpec::edit_count();
             variable.set_issysvalue(true);
             EXPECT_EQ(OmVarSpec::edit_count(), before);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case is built before the count is read, and the one before it is
        // already gone. Neither building nor destroying one can therefore pass for the change
        // under test.
        Fixture f;
        const std::uint64_t before = OmVarSpec::edit_count();
        c.change(f);
        EXPECT_EQ(OmVarSpec::edit_count() != before, c.moves);
    }
    std::uint64_t before = 0;
    {
        // The inner scope destroys the spec between the two readings. The count is read after
        // add_varspec, so the destruction alone has to move it.
        OmObjectSpecImpl gone(nullptr, "Gone");
        gone.add_varspec(bare_system("Title"));
        before = OmVarSpec::edit_count();
    }
    EXPECT_NE(OmVarSpec::edit_count(), before) << "a spec destroyed";
}

TEST(SpecChild, RecordOmitsUnsetFlags)
{
    om_schema_register_classes();
    OmObjectSpecChild rule("Task", "Job", "Sub", false, true, false, 7);
    std::string text;
    ASSERT_EQ(rule.object_to_string(text, 1), OmErrC_ok);
    EXPECT_EQ(text, "{OmObjectSpecChild\n!N!Task\n!E!Job\n!M!Sub\n!A!1\n}\n");
    OmObject* read = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, read, 1), OmErrC_ok);
    std::unique_ptr<OmObject> owned(read);
    const auto* back = dynamic_cast<OmObjectSpecChild*>(read);
    ASSERT_NE(back, nullptr);
    // The line and the ids are not stored.
    EXPECT_NE(*back, rule);
    EXPECT_EQ(*back, OmObjectSpecChild("Task", "Job", "Sub", false, true, false, -1));
    EXPECT_NE(rule, OmObjectSpecChild("Task", "Job", "Sub", false, true, false, 8));
}

TEST(ObjectSpec, AddVarspecKeepsTheFirst)
{
    OmObjectSpecImpl spec(nullptr, "Job");
    spec.add_varspec(plain("Cost", "1"));
    // The second Cost is dropped without replacing the first, so the count stays 1 and the text
    // stays "1".
    spec.add_varspec(plain("Cost", "2"));
    ASSERT_EQ(spec.get_nvarspecs(), 1);
    EXPECT_EQ(spec.get_varspec_by_name("Cost")->get_spec(), "1");
    EXPECT_EQ(spec.get_varspec_by_index(-1), nullptr);
    EXPECT_EQ(spec.get_child_by_index(0), nullptr);
    EXPECT_EQ(spec.get_inherited_by_index(3), "");
    // Error state is shared by the whole process, so it is cleared before an error is provoked on
    // purpose.
    get_omerror()->clear_all();
    EXPECT_ANY_THROW(spec.add_child(nullptr));
    EXPECT_EQ(spec.get_nchildren(), 0);
}

TEST(ObjectSpec, InheritedListsAndReferences)
{
    OmObjectSpecImpl spec(nullptr, "Job");
    spec.add_inherited("Task");
    spec.add_inherited("Base");
    // The names come back sorted and not in the order they were added; with true the spec's own
    // name is sorted in among them.
    EXPECT_EQ(spec.get_inherited(false), (std::vector<std::string>{"Base", "Task"}));
    EXPECT_EQ(spec.get_inherited(true), (std::vector<std::string>{"Base", "Job", "Task"}));
    spec.add_child(new OmObjectSpecChild("Sub", "Dflt", "s", false, true, false, 1));
    EXPECT_TRUE(spec.referenced("Sub"));
    EXPECT_TRUE(spec.referenced("Task"));
    // The spec a child rule names counts as referenced, and so does an inherited name, but the
    // rule's default spec does not.
    EXPECT_FALSE(spec.referenced("Dflt"));
}

TEST(ObjectSpec, MergePrecedence)
{
    OmDBObject base_owner, owner;
    OmObjectSpecImpl base(&base_owner, "Base");
    base.add_varspec(plain("Cost", "base"));
    base.add_varspec(plain("Title", "base title"));
    base.add_varspec(plain("Extra", "e"));
    base.add_child(new OmObjectSpecChild("A", "", "m", true, false, false, 1));
    base.add_child(new OmObjectSpecChild("B", "", "n", true, false, false, 2));
    base.add_inherited("Root");
    base_owner.add_script(new OmDBScript("Check", "base", ""));
    base_owner.add_script(new OmDBScript("Other", "x", ""));

    OmObjectSpecImpl spec(&owner, "Job");
    spec.add_varspec(plain("Cost", "own"));
    // Title is a bare system value and so not defined by this spec: the merge takes the base's
    // text for it, whereas Cost, which has its own text, stays as it is.
    spec.add_varspec(bare_system("Title"));
    // Child rules are matched by their name and not by the spec they create: C and the base's A
    // are both called m, so the spec's own rule stays and only n is taken over.
    spec.add_child(new OmObjectSpecChild("C", "", "m", false, true, false, 3));
    owner.add_script(new OmDBScript("Check", "own", ""));

    ASSERT_EQ(spec.apply_inheritance(base), OmErrC_ok);
    EXPECT_EQ(spec.get_varspec_by_name("Cost")->get_spec(), "own");
    EXPECT_EQ(spec.get_varspec_by_name("Title")->get_spec(), "base title");
    EXPECT_EQ(spec.get_varspec_by_name("Extra")->get_spec(), "e");
    EXPECT_EQ(spec.get_child_by_name("m")->get_spec_name(), "C");
    EXPECT_EQ(spec.get_child_by_name("n")->get_spec_name(), "B");
    EXPECT_EQ(owner.get_script("Check")->get_script(), "own");
    EXPECT_NE(owner.get_script("Other"), nullptr);
    EXPECT_EQ(spec.get_inherited_by_index(0), "Root");

    // Merging the same base twice must add nothing, so the four counts are noted here and compared
    // after the second call.
    const int vars = spec.get_nvarspecs(), rules = spec.get_nchildren(),
              scripts = owner.get_nscripts(), names = spec.get_ninherited();
    ASSERT_EQ(spec.apply_inheritance(base), OmErrC_ok);
    EXPECT_EQ(spec.get_nvarspecs(), vars);
    EXPECT_EQ(spec.get_nchildren(), rules);
    EXPECT_EQ(owner.get_nscripts(), scripts);
    EXPECT_EQ(spec.get_ninherited(), names);
}

TEST(ObjectSpec, RenameRewritesTheTwoLiteralForms)
{
    OmObjectSpecImpl spec(nullptr, "Job");
    // Only the exact texts "inherits Task;" and "${Task}" are replaced. A second blank, a longer
    // name or a default after "=" prevents the match, while a comment is rewritten too because the
    // replacement works on plain text.
    spec.set_text("inherits Task;\ninherits TaskList;\ninherits  Task;\n$[a] = ${Task}[];\n"
                  "$[b] = ${MyTask};\n$[c] = ${Task=Other};\n$[d] = ${X=Task};\n"
                  "# inherits Task;\n");
    ASSERT_EQ(spec.handle_rename("Task", "Job2"), OmErrC_ok);
    EXPECT_EQ(spec.get_text(),
              "inherits Job2;\ninherits TaskList;\ninherits  Task;\n$[a] = ${Job2}[];\n"
              "$[b] = ${MyTask};\n$[c] = ${Task=Other};\n$[d] = ${X=Task};\n"
              "# inherits Job2;\n");
}

TEST(ObjectSpec, ExportForm)
{
    const std::string sep(72, '#');
    OmObjectSpecImpl empty(nullptr, "Job");
    std::ostringstream out;
    ASSERT_EQ(empty.export_spec(out), OmErrC_ok);
    // The text always gets a line break after it, so an empty spec shows a blank line before the
    // closing brace.
    EXPECT_EQ(out.str(), sep + "\n{Job\n\n}\n");

    OmObjectSpecImpl spec(nullptr, "Job");
    spec.set_text("inherits Task;");
    std::ostringstream out2;
    ASSERT_EQ(spec.export_spec(out2), OmErrC_ok);
    EXPECT_EQ(out2.str(), sep + "\n{Job\ninherits Task;\n}\n");
}

TEST(ObjectSpec, ExportRefusesATextWithNoReadableForm)
{
    struct Refused {
        std::string text;
        int line;
    };
    const std::vector<Refused> cases = {
        {"@Script Check >\"\nif (x) {\n}\ns = 'a\\nb';\n\"<;", 3},
        {"$[c] = ${T\n  };", 2},
        {"$<a> = init(\"x\n}\");", 2},
        {"\n> x;", 2},
        {"$<a> = init(\"x\ry\");", 1},
        {"# note\r\n$<a> = init(>\"\nx\ry\n\"<);", 3},
        {"$<a> = init();\r\n", 1},
    };
    for (const Refused& c : cases) {
        OmObjectSpecImpl spec(nullptr, "Job");
        spec.set_text(c.text);
        std::ostringstream out;
        get_omerror()->clear_all();
        EXPECT_TRUE(isomwarn(spec.export_spec(out))) << c.text;
        // A refused spec must write nothing, not even the separator, or the file would be left
        // with half a block.
        EXPECT_EQ(out.str(), "") << c.text;
        EXPECT_EQ(omuserinfo_get(), "The spec Job cannot be exported: its line " +
                                        std::to_string(c.line) +
                                        " cannot be written to the spec file as it is.")
            << c.text;
    }
}

TEST(ObjectSpec, ExportRewritesBlocksTheFileWouldCut)
{
    OmObjectSpecImpl spec(nullptr, "Job");
    // In the first script the third line begins with }, so the long string is closed before it and
    // the rest follows as a quoted string with escapes. In the second the long string opens at the
    // start of a line, a form that is not written, so all of it becomes a quoted string.
    spec.set_text(
        "@Script Check >\"\nif (x) {\n}\nreturn \"1\";\n\"<;\n@Script Two\n>\"\nok();\n\"<;");
    std::ostringstream out;
    ASSERT_EQ(spec.export_spec(out), OmErrC_ok);
    EXPECT_EQ(out.str(),
              std::string(72, '#') +
                  "\n{Job\n@Script Check >\"\nif (x) {\n\"< \"}\\nreturn \\\"1\\\";\\n\";\n"
                  "@Script Two\n\"ok();\\n\";\n}\n");
}

// The tokens other than white space, each with its line.
std::vector<std::pair<std::string, int>> significant_tokens(const std::string& text)
{
    OmDBParser parser;
    parser.tokenise(text);
    std::vector<std::pair<std::string, int>> out;
    while (true) {
        // The line must be asked for before pop_content, which uses the token up and moves the
        // parser on.
        const int line = parser.get_line_no();
        if (parser.size() == 0) {
            break;
        }
        out.emplace_back(parser.pop_content(), line);
    }
    return out;
}

// What the exchange-file reader does with one block: the lines after "{NAME"
// up to the first line whose trimmed form begins with "}".
std::string read_back_block(const std::string& file, std::string& name)
{
    std::istringstream in(file);
    std::string line, text;
    std::getline(in, line); // separator
    std::getline(in, line);
    name = line.substr(1);
    bool first = true;
    while (std::getline(in, line)) {
        const std::size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line[at] == '}') {
            break;
        }
        // Line breaks go between the lines and not after the last one, so the text has no break at
        // its end: the lines a and b give "a\nb".
        text += (first ? "" : "\n") + line;
        first = false;
    }
    return text;
}

TEST(ObjectSpec, ExportedSpecsParseBackTheSame)
{
    // Texts built from statement pieces in many orders and layouts.
    const std::vector<std::string> pieces = {
        "inherits Base;",
        "$<Cost> = init(\"10\");",
        "$<Sum> = eval(>\"$=(1+2)\"<);",
        "$<Ask> = prompt();",
        "$[Sub] = ${Base}[+];",
        "$[Opt] = ${Base=Other}[^];",
        "constrain $<Cost> choice \"a,b\";",
        "private $<Cost>, $<Sum>;",
        "@Script Run >\"return 1;\"<;",
        "@Script Loop >\"\nif (x) {\n  y('\\t');\n}\nreturn \"}\";\n\"<;",
        "@Script Lead\n>\"\nreturn 2;\n\"<;",
        "@Script Lead2\n  >\"return 3;\n  }\"<;",
        "$<Txt> = init(>\"a\n}\n> b\"<);",
        "# a comment",
        "baseOnly;",
    };
    // The fixed seed gives the same 200 texts on each run, so a failure can be repeated.
    unsigned seed = 7;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        std::vector<int> used;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The lowest bits of a generator of this kind repeat after a few steps, so the piece
            // is chosen from the bits above the first eight. The multiplication may overflow,
            // which is well defined for unsigned.
            int piece = static_cast<int>((seed >> 8) % pieces.size());
            // A statement naming a variable needs it defined first.
            if (pieces[piece].rfind("constrain", 0) == 0 ||
                pieces[piece].rfind("private", 0) == 0) {
                text += pieces[1] + "\n" + pieces[2] + "\n";
            }
            text += pieces[piece];
            const bool comment = pieces[piece][0] == '#';
            // A comment runs to the end of its line and would swallow the next piece, so it always
            // gets a line break. After other pieces one bit of the seed decides between a break
            // and blanks.
            text += (comment || (seed & 0x10000)) ? "\n" : "  \t";
        }
        OmDBObject owner, owner2;
        OmObjectSpecImpl spec(&owner, "Job");
        spec.set_text(text);
        int line = 0;
        ASSERT_EQ(spec.parse(&line), OmErrC_ok) << text;
        std::ostringstream out;
        ASSERT_EQ(spec.export_spec(out), OmErrC_ok) << text;
        std::string name;
        const std::string back = read_back_block(out.str(), name);
        // The same tokens on the same lines, so messages name the same lines.
        EXPECT_EQ(significant_tokens(text), significant_tokens(back)) << text << "\n----\n" << back;
        // The second spec needs its own owner because parsing puts scripts on the owner; with a
        // shared one the two lists could not be compared.
        OmObjectSpecImpl again(&owner2, name);
        again.set_text(back);
        ASSERT_EQ(again.parse(&line), OmErrC_ok) << back;
        // Export may write a string in another form, so the two texts can differ although they
        // mean the same. With equal texts the comparison below rests on what was parsed.
        again.set_text(spec.get_text());
        EXPECT_EQ(again, spec) << text;
        ASSERT_EQ(owner.get_nscripts(), owner2.get_nscripts());
        for (int i = 0; i < owner.get_nscripts(); ++i) {
            EXPECT_EQ(*owner.get_script_no(i), *owner2.get_script_no(i));
        }
    }
}

TEST(SpecResolver, MergesBasesInOrder)
{
    SpecSet set;
    set.add("Root", "$<Cost> = init(\"root\"); $<Depth> = init(\"root\");");
    set.add("Task", "inherits Root; $<Cost> = init(\"task\");");
    set.add("Note", "inherits Root; $<Kind> = init(\"note\"); $<Cost> = init(\"note\");");
    OmObjectSpecImpl& job = set.add("Job", "inherits Task; inherits Note;");
    OmSpecResolver resolver = set.resolver();
    int line = 0;
    ASSERT_EQ(resolver.resolve(job, &line), OmErrC_ok) << omuserinfo_get();
    // Bases are merged in the order they are inherited and the first value stays: Task comes
    // before Note, so "task" wins, and Task's own value had already won over that of Root.
    EXPECT_EQ(job.get_varspec_by_name("Cost")->get_spec(), "task");
    EXPECT_EQ(job.get_varspec_by_name("Kind")->get_spec(), "note");
    EXPECT_EQ(job.get_varspec_by_name("Depth")->get_spec(), "root");
    EXPECT_EQ(job.get_inherited(false), (std::vector<std::string>{"Note", "Root", "Task"}));
    // Root is resolved once although both bases inherit it.
    EXPECT_EQ(set.prepared, 4);
}

TEST(SpecResolver, CyclesAreNamed)
{
    struct Cycle {
        std::vector<std::pair<std::string, std::string>> specs;
        std::string start;
        std::string message;
    };
    // The message names the spec whose inherits line closes the cycle, and its path holds only the
    // cycle itself. In the third case the search starts at A, but A is not part of the loop, so
    // the path begins at B.
    const std::vector<Cycle> cycles = {
        {{{"Job", "inherits Job;"}},
         "Job",
         "Spec Inheritance Error: Job The specs inherit from each other in a cycle: Job -> Job."},
        {{{"A", "inherits B;"}, {"B", "inherits C;"}, {"C", "inherits A;"}},
         "A",
         "Spec Inheritance Error: C The specs inherit from each other in a cycle: A -> B -> C -> "
         "A."},
        {{{"A", "inherits B;"}, {"B", "inherits C;"}, {"C", "inherits B;"}},
         "A",
         "Spec Inheritance Error: C The specs inherit from each other in a cycle: B -> C -> B."},
    };
    for (const Cycle& c : cycles) {
        SpecSet set;
        for (const auto& s : c.specs) {
            set.add(s.first, s.second);
        }
        OmSpecResolver resolver = set.resolver();
        get_omerror()->clear_all();
        EXPECT_TRUE(isomwarn(resolver.resolve(*set.find(c.start), nullptr)));
        EXPECT_EQ(omuserinfo_get(), c.message);
    }
}

TEST(SpecResolver, DiamondIsNoCycle)
{
    SpecSet set;
    // Root is reached twice, through L and through R, but never from itself. A check that took any
    // spec seen before for a cycle would refuse this.
    set.add("Root", "");
    set.add("L", "inherits Root;");
    set.add("R", "inherits Root;");
    OmObjectSpecImpl& job = set.add("Job", "inherits L; inherits R;");
    OmSpecResolver resolver = set.resolver();
    EXPECT_EQ(resolver.resolve(job, nullptr), OmErrC_ok) << omuserinfo_get();
}

TEST(SpecResolver, MissingAndBrokenBases)
{
    SpecSet set;
    OmObjectSpecImpl& job = set.add("Job", "inherits Nowhere;");
    OmSpecResolver resolver = set.resolver();
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(resolver.resolve(job, nullptr)));
    EXPECT_EQ(omuserinfo_get(), "Spec Inheritance Error: Job Could not find inherited spec name "
                                "Nowhere.");

    set.add("Broken", "oops;");
    OmObjectSpecImpl& task = set.add("Task", "inherits Broken;");
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(resolver.resolve(task, nullptr)));
    // The message names the spec that inherits and then the broken base, so the reader learns both
    // places.
    EXPECT_EQ(omuserinfo_get(), "Spec Error: Task Error in inherited spec Broken.");
}

TEST(SpecResolver, ChildRulesGetIds)
{
    SpecSet set;
    OmObjectSpecImpl& job =
        set.add("Job", "$[a] = ${Task};\n$[b] = ${Task=Note};\n$[c] = ${Gone};");
    ASSERT_EQ(job.parse(nullptr), OmErrC_ok);
    const std::map<std::string, int> ids = {{"Task", 5}, {"Note", 6}};
    const auto id_of = [&ids](const std::string& n) {
        auto it = ids.find(n);
        return it == ids.end() ? -1 : it->second;
    };
    int line = 0;
    get_omerror()->clear_all();
    // A failing rule must not undo the others: a and b keep the ids they were given, and the line
    // reported is that of rule c.
    EXPECT_TRUE(isomwarn(OmSpecResolver::resolve_children(job, id_of, &line)));
    EXPECT_EQ(omuserinfo_get(), "Child Spec Error: Job:3 Could not find child spec name Gone.");
    EXPECT_EQ(line, 3);
    // A rule without a default uses its own spec for it, so both ids of a are 5. Rule b names a
    // default and gets 5 for the spec and 6 for the default.
    EXPECT_EQ(job.get_child_by_name("a")->get_defaultspecid(), 5);
    EXPECT_EQ(job.get_child_by_name("b")->get_spec_id(), 5);
    EXPECT_EQ(job.get_child_by_name("b")->get_defaultspecid(), 6);
    EXPECT_EQ(job.get_child_by_name("c")->get_spec_id(), -1);

    OmObjectSpecImpl& other = set.add("Other", "\n$[d] = ${Task=Gone};");
    ASSERT_EQ(other.parse(nullptr), OmErrC_ok);
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(OmSpecResolver::resolve_children(other, id_of, &line)));
    EXPECT_EQ(omuserinfo_get(),
              "Child Default Spec Error: Other:2 Could not find child spec name Gone.");
}

TEST(SpecResolver, ChildCreationLoops)
{
    struct LoopCase {
        std::vector<std::pair<std::string, std::string>> specs;
        std::string message; // empty: no loop
    };
    // In the second case the loop goes through the default: B's rule names Base but creates A,
    // which creates B again. The two self-naming rules marked [] and [-] are no loop, so naming
    // one's own spec is not enough to be refused.
    const std::vector<LoopCase> cases = {
        {{{"Task", "$[Sub] = ${Task};"}},
         "Child Spec Error: Task:1 The children created for the spec create it again without "
         "end: Task -> Task."},
        {{{"A", "$[x] = ${B};"}, {"B", "\n$[y] = ${Base=A}[^];"}, {"Base", ""}},
         "Child Spec Error: B:2 The children created for the spec create it again without end: "
         "A -> B -> A."},
        {{{"Default", "$[Object] = ${Default}[];"}}, ""},
        {{{"A", "$[x] = ${A}[-];"}}, ""},
        {{{"A", "$[x] = ${B};"}, {"B", "$[y] = ${C}[+];"}, {"C", ""}}, ""},
    };
    for (const LoopCase& c : cases) {
        SpecSet set;
        for (const auto& s : c.specs) {
            ASSERT_EQ(set.add(s.first, s.second).parse(nullptr), OmErrC_ok);
        }
        get_omerror()->clear_all();
        int line = 0;
        const int r = OmSpecResolver::check_child_loops(
            set.all(), [&set](const std::string& n) { return set.find(n); }, &line);
        if (c.message.empty()) {
            EXPECT_EQ(r, OmErrC_ok) << omuserinfo_get();
        } else {
            EXPECT_TRUE(isomwarn(r));
            EXPECT_EQ(omuserinfo_get(), c.message);
        }
    }
}

TEST(SpecResolver, LongChainsStopAtTheDepthLimit)
{
    SpecSet set;
    // Ten levels more than allowed, ending in a spec that inherits nothing. The chain is finite
    // and has no cycle, so the depth limit is the only thing that can refuse it.
    const int n = OmSpecResolver::C_MaxDepth + 10;
    for (int i = 0; i < n; ++i) {
        set.add("S" + std::to_string(i), "inherits S" + std::to_string(i + 1) + ";");
    }
    set.add("S" + std::to_string(n), "");
    OmSpecResolver resolver = set.resolver();
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(resolver.resolve(*set.find("S0"), nullptr)));
    EXPECT_NE(omuserinfo_get().find("levels deep"), std::string::npos) << omuserinfo_get();
}
