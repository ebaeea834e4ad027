// Variables of stored objects: reference and expression expansion (values
// bound as data, never as program text), counters, derived values, copy
// numbering, system values, and alignment with an object spec.
#include "LibDatabase/db/objcoretest.h"
#include "LibDatabase/db/objects/omdbscriptcache.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omschemaregister.h"

#include <memory>
#include <sstream>

namespace
{

// Refuses the value "bad" for any field.
class CheckedItem : public ObjTestItem
{
public:
    // Writes a message only when it refuses. Overriding this form hides the base class's other
    // overloads of the name, hence the using declaration: the shorter form is called in a test
    // below.
    bool pre_validate_value(const std::string& name, const std::string&, const std::string& value,
                            std::string& message) const override
    {
        if (value == "bad") {
            message = name + " is bad";
            return false;
        }
        return true;
    }
    using OmDBObject::pre_validate_value;
};

// Fixture with a child under a parent and no database. Name exists on both, as "alice" and "Bob",
// and Total only on the parent, so a result shows which of the two objects answered.
class VarExpand : public ObjCoreFixture
{
protected:
    void SetUp() override
    {
        ObjCoreFixture::SetUp();
        om_schema_register_classes();
        m_parent.set_id(1, OmDateUtils::now(), true);
        m_child.set_id(2, OmDateUtils::now(), true);
        ASSERT_EQ(m_child.set_parent(&m_parent, "A", "", nullptr), OmErrC_ok);
        m_parent.set_var_value("Total", "10", false);
        m_parent.set_var_value("Name", "Bob", false);
        m_child.set_var_value("Name", "alice", false);
    }

    static OmVariable* add(OmDBObject& object, const std::string& tag, const std::string& value,
                           bool initialised = true)
    {
        // The variable is handed over to the object. The returned pointer is only for watching it,
        // and nothing here deletes it.
        return object.add_var(new OmVariable(tag, value, initialised));
    }
    static OmVariable* derived(OmDBObject& object, const std::string& tag, const std::string& spec)
    {
        // Starts empty and not initialised: its value comes from the spec text when the derived
        // values are next worked out.
        OmVariable* v = object.add_var(new OmVariable(tag, "", false));
        v->set_isderived(true);
        v->set_spec(spec);
        return v;
    }

    // Declared before the child so that it is destroyed after it, since members go in reverse
    // order and the child refers to its parent.
    ObjTestItem m_parent;
    ObjTestItem m_child;
};

} // namespace

TEST_F(VarExpand, ExpansionTable)
{
    add(m_child, "Pending", "x", false);
    add(m_child, "Size:Box", "big");
    add(m_child, "Cost", "5");
    add(m_child, "Flag", "false");
    // Pasted into '$<Evil>', this text would end the string literal and add code of its own. Bound
    // as a value it stays nine characters, so with the two brackets around it the length in the
    // table is 11.
    add(m_child, "Evil", "x') + ('y");
    add(m_child, "Breakout", "1); throw 'hacked'; (2");
    // An expression that arrives through a value must stay text, so "A $<Code>" gives "A $=(6*7)".
    // A reference inside a value is still followed, as Chain shows.
    add(m_child, "Code", "$=(6*7)");
    add(m_child, "Chain", "<$<Name>>");
    struct Case {
        const char* text;
        const char* expanded;
        int result;
    };
    // A reference that is missing, not initialised or above the topmost parent leaves the text
    // open, and expressions in it then wait: "$<Missing> $=(1+2)" stays as it is. A failing
    // expression counts as finished, leaves the text unchanged and keeps later expressions from
    // running.
    const int done = OmErrC_okFinished;
    const int open = OmErrC_okNotFinished;
    // Values that look like numbers or booleans are bound as such: Cost "5" plus 1 gives 6 and not
    // "51", and Flag "false" selects 'n', where a non-empty string would count as true.
    const Case cases[] = {
        {"Hi $<Name>", "Hi alice", done},
        {"$<%UName> $<%lName> $<%xName>", "ALICE alice alice", done},
        {"$<%u%LName>", "alice", done},
        {"$<^Total> of $<^Name>", "10 of Bob", done},
        {"$<^^Total>", "$<^^Total>", open},
        {"$<Missing> $=(1+2)", "$<Missing> $=(1+2)", open},
        {"$<Pending>", "$<Pending>", open},
        {"$<Size:Box>", "big", done},
        {"$<Chain>", "<alice>", done},
        {"$<Name", "alice", done},
        {"Sum: $=(1+(2*3)) units", "Sum: 7 units", done},
        {"$=(1+) then $=(2)", "$=(1+) then $=(2)", done},
        {"$=($<Cost> * 2)", "10", done},
        {"$=($<Cost> + 1)", "6", done},
        {"$=($<Flag> ? 'y' : 'n')", "n", done},
        {"$=('$<Evil>')", "x') + ('y", done},
        {"$=(\"[$<Evil>]\".length)", "11", done},
        {"$=($<Breakout>)", "1); throw 'hacked'; (2", done},
        {"A $<Code>", "A $=(6*7)", done},
        {"$=('\xc3\xa9' + '$<Name>')",
         "\xc3\xa9"
         "alice",
         done},
        {"$=(1 /* $<Evil> */ + 1)", "2", done},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The text is expanded in place, so each turn works on a copy of the table's entry.
        EXPECT_EQ(m_child.apply_vars(text, false, nullptr), c.result) << c.text;
        EXPECT_EQ(text, c.expanded) << c.text;
    }
}

TEST_F(VarExpand, AFailingExpressionRunsOnceInAnExpansion)
{
    // The limit is static and shared by later tests, so the old value is kept here and put back at
    // the end.
    const int saved = OmDBScriptCache::get_time_limit();
    OmDBScriptCache::set_time_limit(100);
    const char* loop = "$=((function(){var i=0; while(true){i++;}})())";
    for (const char* text : {"$=(1+) then $=(2)", loop}) {
        // Runs with and without a cache from the caller: the failure has to be remembered within
        // one expansion even when no cache is passed in.
        for (bool cached : {false, true}) {
            OmDBScriptCache cache;
            std::string expanded = text;
            const long before = OmDBScriptCache::get_evaluation_count();
            EXPECT_EQ(m_child.apply_vars(expanded, false, cached ? &cache : nullptr),
                      OmErrC_okFinished);
            EXPECT_EQ(expanded, text);
            // The first text holds two expressions, yet one run is expected, because the failure
            // of "1+" ends the work before "2" reaches the engine.
            EXPECT_EQ(OmDBScriptCache::get_evaluation_count() - before, 1) << text;
        }
    }
    // The same through a spec: the looping value takes one time limit, not
    // one per turn of the expansion.
    OmObjectSpec spec;
    spec.set_name("Slow");
    spec.set_text(std::string("$<slow> = eval(\"") + loop + "\");\n");
    ASSERT_EQ(spec.parse(nullptr), OmErrC_ok) << omuserinfo_get();
    ObjTestItem item;
    const long before = OmDBScriptCache::get_evaluation_count();
    ASSERT_EQ(item.apply_objectspec(spec), OmErrC_ok);
    EXPECT_EQ(item.get_var_value("slow", false), loop);
    EXPECT_EQ(OmDBScriptCache::get_evaluation_count() - before, 1);
    OmDBScriptCache::set_time_limit(saved);
}

TEST_F(VarExpand, AValueStandingForItselfEndsFinishedAndUnchanged)
{
    // A system value the object does not know answers with its own reference.
    const OmVariable original("Unknown", "", true);
    // A copy starts out not cached, which the assertion below makes sure of, so reading it has to
    // ask for the system value.
    auto* copy = new OmVariable(original);
    copy->set_issysvalue(true);
    ASSERT_FALSE(copy->iscached());
    m_child.add_var(copy);
    std::string text = "$<Unknown> and $<Name>";
    // The reference expands to itself. The expansion must see that nothing changes and stop, and
    // must still replace the reference to Name that follows.
    EXPECT_EQ(m_child.apply_vars(text, false, nullptr), OmErrC_okFinished);
    EXPECT_EQ(text, "$<Unknown> and $<Name>");
    EXPECT_EQ(m_child.get_var_value("Unknown", false), "$<Unknown>");
    EXPECT_EQ(m_child.get_var_value("Nothing", true), "$<Nothing>");
}

TEST_F(VarExpand, ReadingAReference)
{
    std::string name;
    // Modifier and steps start with values the call should not return, so a result that was not
    // written would be noticed.
    char modifier = 'x';
    int steps = -1;
    // The result is the position of the closing bracket, index 11 here. The name comes back
    // without its modifier, and the two carets are counted as steps.
    EXPECT_EQ(OmDBObject::extract_var("a $<%U^^Tag> b", 2, name, modifier, steps), 11);
    EXPECT_EQ(name, "Tag");
    EXPECT_EQ(modifier, 'U');
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(OmDBObject::extract_var("$<%U>", 0, name, modifier, steps), 4);
    EXPECT_EQ(name, "%U") << "a bare modifier stays the name";
    // With no closing bracket the name runs to the end, and the result is the index of the last
    // character, 5.
    EXPECT_EQ(OmDBObject::extract_var("$<open", 0, name), 5);
    EXPECT_EQ(name, "open");
    EXPECT_EQ(OmDBObject::locate_next_var("ab $<x>", 0), 3);
    // Searching from 4 starts behind the only reference. The result is then 7, the length of the
    // text.
    EXPECT_EQ(OmDBObject::locate_next_var("ab $<x>", 4), 7);
}

TEST_F(VarExpand, CountersHandOutAndMoveOn)
{
    // The number of digits is kept while it suffices: "007" gives "008", but "99" grows to "100".
    // Text that is no number moves on to "1".
    const std::pair<const char*, const char*> cases[] = {
        {"007", "008"}, {"99", "100"}, {"009", "010"}, {"x", "1"}};
    for (const auto& c : cases) {
        ObjTestItem item;
        OmVariable* v = add(item, "N", c.first);
        v->set_isauto(true);
        // With the last argument true the read hands out the present value and then moves the
        // counter on, so the variable already holds the next one.
        EXPECT_EQ(item.get_var_value("N", false, true), c.first);
        EXPECT_EQ(v->get_value(), c.second);
        EXPECT_TRUE(v->isinitialised());
        EXPECT_EQ(item.get_var_value("N", false, false), c.second) << "reading does not count";
    }
    // A copy is not cached, so it is not counted.
    ObjTestItem item;
    const OmVariable original("N", "5", true);
    auto* copy = new OmVariable(original);
    copy->set_isauto(true);
    item.add_var(copy);
    EXPECT_EQ(item.get_var_value("N", false, true), "5");
    EXPECT_EQ(copy->get_value(), "5");
}

TEST_F(VarExpand, DerivedValuesSettleInOrder)
{
    // A needs B, which is added after it, so one pass in the order of adding would not do: B has
    // to become 2 before A can become "[2]".
    OmVariable* a = derived(m_child, "A", "[$<B>]");
    OmVariable* b = derived(m_child, "B", "$=(1+1)");
    OmVariable* x = derived(m_child, "X", "$<Y>");
    OmVariable* y = derived(m_child, "Y", "$<X>");
    // Two values that wait on each other do not make the update fail. It must also come to an end
    // and clear its trigger, although X and Y stay open.
    ASSERT_EQ(m_child.update_vars(), OmErrC_ok);
    EXPECT_EQ(a->get_value(), "[2]");
    EXPECT_TRUE(a->isinitialised());
    EXPECT_EQ(b->get_value(), "2");
    EXPECT_FALSE(x->isinitialised()) << "two values waiting on each other stay open";
    EXPECT_FALSE(y->isinitialised());
    EXPECT_EQ(x->get_value(), "$<Y>");
    EXPECT_FALSE(m_child.get_trigger_update_vars());

    // Each expression reaches the engine once while its text stays the same.
    const long before = OmDBScriptCache::get_evaluation_count();
    ASSERT_EQ(m_child.update_vars(), OmErrC_ok);
    EXPECT_EQ(OmDBScriptCache::get_evaluation_count(), before);
    EXPECT_EQ(a->get_value(), "[2]");
}

TEST_F(VarExpand, CopiesAreNumbered)
{
    struct Case {
        const char* value;
        int offset;
        const char* numbered;
    };
    // The offset is added to numbers marked with a hash, and the hash goes: "#01" plus 3 gives
    // "04", its width kept. An offset of 0 still removes the hash. A number without a hash, or a
    // hash without a digit behind it, stays as it is.
    const Case cases[] = {{"Week #01 of #12", 3, "Week 04 of 15"},
                          {"Week #01 of #12", 0, "Week 01 of 12"},
                          {"Batch #9", 2, "Batch 11"},
                          {"Batch 9", 2, "Batch 9"},
                          {"#a5b", 1, "#a5b"}};
    for (const Case& c : cases) {
        ObjTestItem item;
        add(item, "T", c.value);
        item.set_number_seq(c.offset);
        EXPECT_EQ(item.get_var_value("T", false), c.numbered) << c.value;
    }
}

TEST_F(VarExpand, SettingStampsTheObjectThatHoldsTheVariable)
{
    const long parent_before = m_parent.get_last_update();
    const long child_before = m_child.get_last_update();
    // The true lets the search go up to the parent. The value is set where the variable was found,
    // and the child gets no variable of its own that would hide it.
    m_child.set_var_value("Total", "11", true);
    EXPECT_EQ(m_parent.get_var_value("Total", false), "11");
    EXPECT_EQ(m_child.get_var_by_tag("Total", false), nullptr);
    // Strictly greater: a stamp that stayed equal would not show that the object had changed.
    EXPECT_GT(m_parent.get_last_update(), parent_before);
    EXPECT_EQ(m_child.get_last_update(), child_before);

    const long again = m_parent.get_last_update();
    m_parent.set_var_value("Total", "11", false);
    EXPECT_EQ(m_parent.get_last_update(), again) << "the same value changes nothing";
}

// The text a variable already holds changes nothing, whether or not the
// variable is initialised; another text sets it, initialised, and stamps the
// object.
TEST_F(VarExpand, SettingTheHeldTextChangesNothing)
{
    struct Case {
        bool initialised;
        const char* value;
        bool changes;
    };
    const Case cases[] = {
        {true, "$<Name> held", false},
        {false, "$<Name> held", false},
        {true, "other", true},
        {false, "other", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.initialised ? "initialised, " : "open, ") + c.value);
        ObjTestItem item;
        item.set_id(5, OmDateUtils::now(), true);
        OmVariable* v = add(item, "T", "$<Name> held", c.initialised);
        // The held text contains a reference, and reading the variable itself gives it unexpanded.
        // That is the text a new value is compared with, not its expansion "alice held".
        ASSERT_EQ(v->get_value(), "$<Name> held");
        const long before = item.get_last_update();
        item.set_var_value("T", c.value, false);
        EXPECT_EQ(item.get_last_update() > before, c.changes);
        EXPECT_EQ(v->isinitialised(), c.changes || c.initialised);
        EXPECT_EQ(v->get_value(), c.value);
    }
}

TEST_F(VarExpand, PromptsForUnknownReferences)
{
    // Name and the parent's Total are known. The other three become open prompts on the child
    // under their bare names, without the modifier, and the unclosed reference counts too.
    ASSERT_EQ(m_child.locate_vars("$<Name> $<^Total> $<New> $<%UOther> $<Open"), OmErrC_ok);
    for (const char* tag : {"New", "Other", "Open"}) {
        const OmVariable* v = m_child.get_var_by_tag(tag, false);
        ASSERT_NE(v, nullptr) << tag;
        EXPECT_TRUE(v->isprompt()) << tag;
        EXPECT_FALSE(v->isinitialised()) << tag;
    }
    EXPECT_EQ(m_child.get_var_by_tag("Total", false), nullptr);
}

TEST_F(VarExpand, CopyValuesAndValidation)
{
    ObjTestItem source;
    add(source, "a", "from source");
    add(source, "b", "from source");
    CheckedItem target;
    add(target, "a", "mine");
    add(target, "b", "", false);
    add(target, "c", "", false);
    // This call fills gaps only: a keeps "mine" and the open b takes the source's value. The
    // source has no c, which is merely marked initialised. The second call, with other flags,
    // overwrites a as well.
    ASSERT_EQ(target.copy_values(source, false, false, false, true), OmErrC_ok);
    EXPECT_EQ(target.get_var_value("a", false), "mine");
    EXPECT_EQ(target.get_var_value("b", false), "from source");
    EXPECT_TRUE(target.get_var_by_tag("c", false)->isinitialised());
    ASSERT_EQ(target.copy_values(source, false, false, true, false), OmErrC_ok);
    EXPECT_EQ(target.get_var_value("a", false), "from source");

    std::string message;
    EXPECT_TRUE(target.post_validate_values(message));
    // The tag is split at the colon before it is checked, so the check gets "Phone" as the name
    // and the message speaks of that alone.
    target.set_var_value("Phone:Home", "bad", false);
    EXPECT_FALSE(target.post_validate_values(message));
    EXPECT_EQ(message, "Phone is bad");
    EXPECT_FALSE(target.pre_validate_value("x", "bad", message));
}

TEST_F(VarExpand, AlignedWithTheSpec)
{
    OmObjectSpec spec;
    spec.set_name("Job");
    // The sum stands before the count it needs, so applying the spec has to settle derived values
    // after all variables exist: 2 * 4 gives 8.
    spec.set_text("$<owner> = init(\"me\");\n$<sum> = eval(\"$=(2*$<count>)\");\n"
                  "$<count> = init(\"4\");\n");
    ASSERT_EQ(spec.parse(nullptr), OmErrC_ok);

    ObjTestItem fresh;
    add(fresh, "keep", "value");
    add(fresh, "drop", "");
    ASSERT_EQ(fresh.apply_objectspec(spec), OmErrC_ok);
    EXPECT_EQ(fresh.get_var_value("owner", false), "me");
    EXPECT_EQ(fresh.get_var_value("sum", false), "8");
    EXPECT_NE(fresh.get_var_by_tag("keep", false), nullptr) << "a value is kept";
    EXPECT_EQ(fresh.get_var_by_tag("drop", false), nullptr) << "an empty stray goes";

    // Linked: an edit of the spec's variable reaches the object's variable.
    spec.get_varspec_by_name("owner")->set_spec("you");
    EXPECT_EQ(fresh.get_var_by_tag("owner", false)->get_spec(), "you");

    // Written and read back: an initialised empty value is left out of the
    // record and comes back initialised and empty.
    fresh.set_var_value("owner", "", false);
    const std::string text = record_of(fresh);
    EXPECT_EQ(text.find("owner"), std::string::npos) << text;
    EXPECT_EQ(text.find("sum"), std::string::npos) << "derived values are not stored";
    OmObject* raw = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, raw, 0), OmErrC_ok);
    std::unique_ptr<ObjTestItem> back(dynamic_cast<ObjTestItem*>(raw));
    ASSERT_NE(back, nullptr);
    // Says that the object was read from a record. For such an object the missing owner means an
    // empty value, whereas on a fresh object it takes the spec's initial value.
    EXPECT_TRUE(back->get_object_serialised());
    ASSERT_EQ(back->apply_objectspec(spec), OmErrC_ok);
    const OmVariable* owner = back->get_var_by_tag("owner", false);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->isinitialised());
    // The spec now says "you", so an initial value applied by mistake would show here instead of
    // the empty text.
    EXPECT_EQ(owner->get_value(), "");
    EXPECT_EQ(back->get_var_value("sum", false), "8");
}

TEST_F(VarExpand, ObjectsWithoutSpecsAreRefused)
{
    OmObjectSpec spec;
    clear_errors();
    // The spec is itself a database object and is offered as the target as well. It does not take
    // specs, and the call must say so by an error.
    EXPECT_TRUE(isomerr(spec.apply_objectspec(spec)));
    EXPECT_EQ(last_raised().text, "This object does not use object specs.");
}

TEST_F(VarExpand, VariableRecordAndCopies)
{
    OmVariable v("Colour", "red", true);
    v.set_spec("blue");
    const std::string text = record_of(v);
    // Fixes the text and the order of these lines, since records already stored are read back by
    // them.
    EXPECT_NE(text.find("!v!red\n!i!1\n!VS+t!Colour\n!VS+s!blue\n"), std::string::npos) << text;
    OmObject* raw = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, raw, 0), OmErrC_ok);
    std::unique_ptr<OmVariable> back(dynamic_cast<OmVariable*>(raw));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, v);

    OmVarSpec shared("Colour", "green", false, false, false, false, false, 'n', "");
    OmVariable linked("Colour", "red", true);
    linked.link(shared);
    OmVariable copy(linked);
    // The copy takes the value and the content of the spec, but neither the cached state nor the
    // link. It still equals the original, so the comparison goes by content.
    EXPECT_FALSE(copy.iscached());
    EXPECT_FALSE(copy.is_linked_to(shared)) << "a copy has its own specification";
    EXPECT_EQ(copy, linked);
    copy.set_spec("other");
    EXPECT_EQ(shared.get_spec(), "green");

    OmVariable d("D", "x", true);
    d.set_isderived(true);
    // A derived value can be worked out again, so clearing drops it. The prompted value further
    // down came from outside and could not be restored, so it stays.
    d.clear_cache();
    EXPECT_FALSE(d.iscached());
    EXPECT_EQ(d.get_value(), "");
    OmVariable p("P", "y", false);
    p.set_isprompt(true);
    EXPECT_TRUE(p.mark_initialised());
    p.clear_cache();
    EXPECT_EQ(p.get_value(), "y") << "only derived and system values forget";
}
