// The native functions of scripts, each with recording stand-ins for the
// prompts, the window actions and the URL opener.
#include "LibCore/application/omscreenhooks.h"
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omdbscriptengineqt.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibGui/base/omactionmgr.h"
#include "LibObject/object/omid.h"

#include <string>
#include <vector>

namespace
{

class RecordingActions : public OmActionMgr
{
public:
    int run_command(const std::string& tag, const OmId& id, const std::string& p1,
                    const std::string& p2, const std::string& p3, const std::string& p4,
                    const std::string& p5) override
    {
        calls.push_back(tag + "|" + (id == OmId(-1, -1, -1) ? "none" : id.to_string()) + "|" + p1 +
                        "|" + p2 + "|" + p3 + "|" + p4 + "|" + p5);
        return OmErrC_ok;
    }
    std::vector<std::string> calls;
};

class Natives : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        OmDBScriptEngineQt::clear_natives();
        OmDBNatives::register_all();
        om_reset_dbnative_hooks();
        om_reset_screen_hooks();
        OmDBNativeHooks& hooks = om_dbnative_hooks();
        hooks.gui_thread = [] { return true; };
        hooks.prompt_text = [this](const std::string& title, const std::string& label,
                                   const std::string& text, bool& ok) {
            m_prompts.push_back(title + "|" + label + "|" + text);
            ok = m_answerOk;
            return m_answer;
        };
        hooks.prompt_choice = [this](const std::string& title, const std::string& label,
                                     const std::vector<std::string>& items, int current,
                                     bool editable, bool& ok) {
            std::string line = title + "|" + label + "|";
            for (const std::string& item : items) {
                line += "[" + item + "]";
            }
            line += "|" + std::to_string(current) + "|" + (editable ? "edit" : "fixed");
            m_prompts.push_back(line);
            ok = m_answerOk;
            return m_answer;
        };
        hooks.trusted = [this](const OmDatabase&) { return m_trusted; };
        OmScreenHooks& screen = om_screen_hooks();
        screen.question = [this](const std::string& title, const std::string& text) {
            m_questions.push_back(title + "|" + text);
            return m_yes;
        };
        screen.open_url = [this](const std::string& url) {
            m_urls.push_back(url);
            return true;
        };
        ASSERT_EQ(m_db.load("", false, "", false, false, false), OmErrC_ok) << last_raised().text;
        m_db.set_actionmgr(&m_actions);
    }
    void TearDown() override
    {
        m_db.set_actionmgr(nullptr);
        OmDBScriptEngineQt::clear_natives();
        om_reset_dbnative_hooks();
        om_reset_screen_hooks();
        DbCoreFixture::TearDown();
    }

    // Runs code on the object; the text of an uncaught exception, or "ok".
    static std::string run(OmDBObject& object, const std::string& code,
                           const std::string& name = "test")
    {
        OmDBScript script(name, code, "");
        script.run(object, false);
        return script.get_error_line() < 0 ? std::string("ok") : script.get_error_text();
    }

    DbTestItem* item(const std::string& out = "", OmDBObject* parent = nullptr,
                     const std::string& member_tag = "")
    {
        DbTestItem* o = add_item(m_db, out, "", parent);
        if (!member_tag.empty()) {
            EXPECT_EQ(m_db.reparent(o, parent, member_tag), OmErrC_ok);
        }
        o->set_var_value("out", out, false);
        return o;
    }

    OmObjectSpec* add_spec(const std::string& name)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        EXPECT_EQ(m_db.add_object(spec, &m_db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok)
            << last_raised().text;
        return spec;
    }

    // A counting script: each run adds one to the variable "hits".
    static void give_counter(OmDBObject& object)
    {
        object.set_var_value("hits", "0", false);
        object.add_script(
            new OmDBScript("count", "OmSet('hits', String(Number(OmGet('hits')) + 1));", ""));
    }
    static std::string hits(const OmDBObject& object)
    {
        const OmVariable* v = object.get_var_by_tag("hits", false);
        return v != nullptr ? v->get_value() : std::string();
    }

    DbTestDatabase m_db;
    RecordingActions m_actions;
    std::vector<std::string> m_prompts;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_urls;
    std::string m_answer;
    bool m_answerOk = true;
    bool m_trusted = false;
    bool m_yes = true;
};

TEST_F(Natives, RegisteredInOrder)
{
    const std::vector<std::string> expected = {
        "OmGet",          "OmSet",         "OmSetSpec",  "OmPromptText",
        "OmPromptChoice", "OmPromptDB",    "OmGuiCall",  "OmCallSelf",
        "OmCallParent",   "OmCallChild",   "OmCallAll",  "OmCallID",
        "OmSearchDB",     "OmDateCompare", "OmDateEval", "OmOpenUrl"};
    EXPECT_EQ(OmDBNatives::names(), expected);
    DbTestItem* o = item();
    for (const std::string& name : expected) {
        EXPECT_EQ(run(*o, "OmSet('out', typeof " + name + ");"), "ok");
        EXPECT_EQ(o->get_var_value("out", false), "function") << name;
    }
}

TEST_F(Natives, GetAndSetReadAndWriteOwnVariables)
{
    DbTestItem* o = item();
    o->set_var_value("Title", "old", false);
    EXPECT_EQ(run(*o, "var r = OmSet('Title', 5);"
                      "OmSet('out', r + ':' + OmGet('Title') + ':' + typeof OmGet('Title'));"),
              "ok");
    EXPECT_EQ(o->get_var_value("Title", false), "5");
    EXPECT_EQ(o->get_var_value("out", false), "Title:5:string");
    EXPECT_EQ(run(*o, "OmSet('Title', 2.5); OmSet('out', true);"), "ok");
    EXPECT_EQ(o->get_var_value("Title", false), "2.5");
    EXPECT_EQ(o->get_var_value("out", false), "true");

    const int vars = o->get_nvars(false);
    EXPECT_EQ(run(*o, "OmGet();"), "Error: Unknown variable undefined");
    EXPECT_EQ(run(*o, "OmSet('Nope', 1);"), "Error: Unknown variable Nope");
    EXPECT_EQ(o->get_nvars(false), vars);
    // Only the object's own variables count, not its parent's.
    DbTestItem* child = item("", o);
    EXPECT_EQ(run(*child, "OmGet('Title');"), "Error: Unknown variable Title");
    // The error can be caught by the script.
    EXPECT_EQ(run(*o, "try { OmGet('x'); } catch (e) { OmSet('out', e.message); }"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "Unknown variable x");
}

TEST_F(Natives, SetSpecErrors)
{
    // The database's own scripts have no database around them. (A script of
    // an object in no database does not run at all.)
    m_db.set_var_value("out", "", false);
    EXPECT_EQ(run(m_db, "OmSetSpec('Task');"), "Error: Could not locate the overall database.");
    DbTestItem* o = item();
    EXPECT_EQ(run(*o, "OmSetSpec('Task');"), "Error: Cannot set the spec to Task.");
}

TEST_F(Natives, PromptText)
{
    DbTestItem* o = item();
    m_answer = "typed";
    EXPECT_EQ(run(*o, "OmSet('out', OmPromptText('Your name', 'Ann'));", "Ask"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "typed");
    m_answerOk = false;
    EXPECT_EQ(run(*o, "OmSet('out', OmPromptText('Second'));", "Ask"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "");
    const std::vector<std::string> expected = {"Ask|Your name|Ann", "Ask|Second|undefined"};
    EXPECT_EQ(m_prompts, expected);
}

TEST_F(Natives, PromptChoiceItemsAndPreselection)
{
    DbTestItem* o = item();
    m_answerOk = false;
    // Empty parts are dropped, blanks are kept; cancel gives the preselected.
    EXPECT_EQ(run(*o, "OmSet('out', OmPromptChoice('Pick', 'a,,b', 'c', false));", "S"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "a");
    EXPECT_EQ(run(*o, "OmSet('out', OmPromptChoice('Pick', 'a, b', ' b', true));", "S"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), " b");
    m_answerOk = true;
    m_answer = "typed";
    EXPECT_EQ(run(*o, "OmSet('out', OmPromptChoice('Pick', 'x,y', 'y', true));", "S"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "typed");
    const std::vector<std::string> expected = {"S|Pick|[a][b]|0|fixed", "S|Pick|[a][ b]|1|edit",
                                               "S|Pick|[x][y]|1|edit"};
    EXPECT_EQ(m_prompts, expected);
}

TEST_F(Natives, PromptsOffTheMainThreadAnswerWithoutADialog)
{
    om_dbnative_hooks().gui_thread = [] { return false; };
    DbTestItem* o = item();
    m_answer = "never";
    EXPECT_EQ(run(*o, "OmSet('out', OmPromptText('L', 'x') + '/' +"
                      " OmPromptChoice('L', 'p,q', 'q', false));"),
              "ok");
    EXPECT_EQ(o->get_var_value("out", false), "/q");
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(Natives, PromptDBWithoutADatabaseReturnsItsLabel)
{
    // The database's own scripts have no database around them.
    m_db.set_var_value("out", "", false);
    EXPECT_EQ(run(m_db, "OmSet('out', OmPromptDB('Label', 'Task', 'Status', '', false));"), "ok");
    EXPECT_EQ(m_db.get_var_value("out", false), "Label");
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(Natives, GuiCallOnlyForTrustedFilesAndAllowedActions)
{
    DbTestItem* o = item();
    EXPECT_EQ(run(*o, "OmGuiCall('open');"), "Error: " + OmDBNatives::C_NotTrustedText);
    m_trusted = true;
    EXPECT_EQ(run(*o, "OmGuiCall('open');"),
              "Error: The action open cannot be called from a script.");
    EXPECT_TRUE(m_actions.calls.empty());

    om_dbnative_hooks().allowed_actions = {"open", "delete"};
    om_dbnative_hooks().confirmed_actions = {"delete"};
    EXPECT_EQ(run(*o, "OmSet('out', OmGuiCall('open'));", "Go"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "open");
    EXPECT_EQ(run(*o, "OmGuiCall('open', 'a', 2, undefined, 'd');", "Go"), "ok");
    EXPECT_TRUE(m_questions.empty());

    m_yes = false;
    EXPECT_EQ(run(*o, "OmGuiCall('delete', 'x');", "Go"), "ok");
    ASSERT_EQ(m_questions.size(), 1U);
    m_yes = true;
    EXPECT_EQ(run(*o, "OmGuiCall('delete', 'x');", "Go"), "ok");
    const std::vector<std::string> expected = {"Go|none|open||||", "Go|none|open|a|2||d",
                                               "Go|none|delete|x|||"};
    EXPECT_EQ(m_actions.calls, expected);

    // Without an action manager nothing happens and nothing is raised.
    m_db.set_actionmgr(nullptr);
    EXPECT_EQ(run(*o, "OmGuiCall('open');"), "ok");
}

TEST_F(Natives, OpenUrlSchemesTrustAndConfirmation)
{
    DbTestItem* o = item();
    EXPECT_EQ(run(*o, "OmOpenUrl('https://example.org/');"),
              "Error: " + OmDBNatives::C_NotTrustedText);
    m_trusted = true;
    const char* refused[] = {"file:///etc/passwd", "radarudidizar:delete?id=1",
                             "javascript:alert(1)", "ftp://example.org/", "no scheme"};
    for (const char* url : refused) {
        EXPECT_EQ(run(*o, std::string("OmOpenUrl('") + url + "');"),
                  "Error: " + OmDBNatives::C_SchemeText)
            << url;
    }
    EXPECT_TRUE(m_questions.empty());

    EXPECT_EQ(run(*o, "OmSet('out', OmOpenUrl('HTTPS://example.org/a b'));", "Web"), "ok");
    EXPECT_EQ(o->get_var_value("out", false), "HTTPS://example.org/a b");
    m_yes = false;
    EXPECT_EQ(run(*o, "OmOpenUrl('mailto:ann@example.org');"), "ok");
    m_yes = true;
    EXPECT_EQ(run(*o, "OmOpenUrl('http://example.org/?q=1');"), "ok");
    const std::vector<std::string> urls = {"https://example.org/a%20b", "http://example.org/?q=1"};
    EXPECT_EQ(m_urls, urls);
    ASSERT_EQ(m_questions.size(), 3U);
    EXPECT_NE(m_questions[0].find("Web"), std::string::npos);
    EXPECT_NE(m_questions[0].find("https://example.org/a%20b"), std::string::npos);

    om_dbnative_hooks().gui_thread = [] { return false; };
    EXPECT_EQ(run(*o, "OmOpenUrl('https://example.org/');"), "Error: " + OmDBNatives::C_ThreadText);
    EXPECT_EQ(m_urls.size(), 2U);
}

TEST_F(Natives, CallSelfAndParent)
{
    DbTestItem* parent = item();
    DbTestItem* child = item("", parent);
    give_counter(*parent);
    give_counter(*child);
    EXPECT_EQ(run(*child, "OmSet('out', OmCallSelf('count'));"), "ok");
    EXPECT_EQ(child->get_var_value("out", false), "count");
    EXPECT_EQ(hits(*child), "1");
    EXPECT_EQ(run(*child, "OmCallParent('count');"), "ok");
    EXPECT_EQ(hits(*parent), "1");
    EXPECT_EQ(run(*child, "OmCallSelf('none');"), "Error: Could not find script none");
    EXPECT_EQ(run(*child, "OmCallParent('none');"), "Error: Could not find script none");
    EXPECT_EQ(run(m_db, "OmCallParent('count');"), "Error: Object does not have a parent.");

    // A failing called script keeps its failure; the caller goes on.
    child->add_script(new OmDBScript("bad", "throw 'broken';", ""));
    EXPECT_EQ(run(*child, "OmCallSelf('bad'); OmSet('out', 'after');"), "ok");
    EXPECT_EQ(child->get_var_value("out", false), "after");
    EXPECT_EQ(child->get_script("bad")->get_error_text(), "broken");
}

TEST_F(Natives, CallSelfRecursionStopsAtTheDepthLimit)
{
    DbTestItem* o = item();
    o->add_script(new OmDBScript("again", "OmCallSelf('again');", ""));
    OmDBScript* script = o->edit_script("again");
    script->run(*o, false);
    EXPECT_EQ(script->get_error_text(), "Error: " + OmDBScript::C_DepthLimitText);
}

TEST_F(Natives, CallChildFirstOrAll)
{
    DbTestItem* parent = item();
    DbTestItem* first = item("", parent, "T");
    DbTestItem* second = item("", parent, "T");
    first->set_var_value("hits", "0", false);
    give_counter(*second);
    EXPECT_EQ(run(*parent, "OmCallChild('count', 'T', 0);"), "Error: Could not find script count");
    EXPECT_EQ(hits(*second), "0");
    EXPECT_EQ(run(*parent, "OmCallChild('count', 'U', 0);"), "Error: Could not find child U");
    EXPECT_EQ(run(*parent, "OmCallChild('count', 'U', 1);"), "ok");
    EXPECT_EQ(run(*parent, "OmSet('out', OmCallChild('count', 'T', 1));"), "ok");
    EXPECT_EQ(parent->get_var_value("out", false), "count");
    EXPECT_EQ(hits(*second), "1");
    give_counter(*first);
    EXPECT_EQ(run(*parent, "OmCallChild('count', 'T');"), "ok");
    EXPECT_EQ(hits(*first), "1");
    EXPECT_EQ(hits(*second), "1");
}

TEST_F(Natives, CallAllAndCallID)
{
    DbTestItem* plain = item();
    DbTestItem* a = item();
    DbTestItem* b = item();
    DbTestItem* gone = item();
    give_counter(*a);
    give_counter(*b);
    give_counter(*gone);
    gone->set_state(OmDBObject::E_StateDeleted);
    OmObjectSpec* spec = add_spec("S");
    give_counter(*spec);

    EXPECT_EQ(run(*plain, "OmCallAll('count', 0);"), "ok");
    EXPECT_EQ(hits(*a) + hits(*b) + hits(*gone), "100");
    // Deleted objects take part; specs do not.
    EXPECT_EQ(run(*plain, "OmCallAll('count', 1);"), "ok");
    EXPECT_EQ(hits(*a) + hits(*b) + hits(*gone) + hits(*spec), "2110");

    EXPECT_EQ(run(*plain, "OmCallID('count', " + std::to_string(b->get_id()) + ");"), "ok");
    EXPECT_EQ(hits(*b), "2");
    EXPECT_EQ(run(*plain, "OmCallID('count', 99999); OmCallID('none', " +
                              std::to_string(a->get_id()) + ");"),
              "ok");
    DbTestItem loose;
    give_counter(loose);
    EXPECT_EQ(run(loose, "OmCallAll('count', 1); OmCallID('count', 1);"), "ok");
    EXPECT_EQ(hits(loose), "0");
}

TEST_F(Natives, SearchDBBySpecVariableAndPattern)
{
    OmObjectSpec* task = add_spec("Task");
    OmObjectSpec* other = add_spec("Other");
    auto make = [&](OmObjectSpec* spec, const std::string& status) {
        DbTestItem* o = add_item(m_db, "x");
        o->clear_vars();
        if (!status.empty()) {
            o->set_var_value("Status", status, false);
        }
        if (spec != nullptr) {
            o->set_specid(spec->get_id());
        }
        return o;
    };
    DbTestItem* open1 = make(task, "Open");
    DbTestItem* open2 = make(task, "OPEN");
    make(task, "opened");
    DbTestItem* otherOpen = make(other, "open");
    DbTestItem* bare = make(nullptr, "");
    DbTestItem* noSpec = make(nullptr, "open");
    DbTestItem* gone = make(task, "open");
    gone->set_state(OmDBObject::E_StateDeleted);
    (void)bare;

    DbTestItem runner;
    runner.set_parent_ptr(nullptr, &m_db);
    runner.set_var_value("out", "", false);
    auto search = [&](const std::string& args) {
        EXPECT_EQ(run(runner, "OmSet('out', OmSearchDB(" + args + ").join(','));"), "ok");
        return runner.get_var_value("out", false);
    };
    auto ids = [](std::initializer_list<const OmDBObject*> list) {
        std::string out;
        for (const OmDBObject* o : list) {
            out += (out.empty() ? "" : ",") + std::to_string(o->get_id());
        }
        return out;
    };
    EXPECT_EQ(search("'Task', 'Status', 'open'"), ids({open1, open2}));
    EXPECT_EQ(search("'*', 'Status', 'o?en'"), ids({open1, open2, otherOpen, noSpec}));
    // Every live object with a variable, bare ones and specs left out.
    EXPECT_EQ(search("'*', '*', '*'"),
              ids({open1, open2, m_db.get_object_by_id(open2->get_id() + 1), otherOpen, noSpec}));
    EXPECT_EQ(search("'Nothing', '*', '*'"), "");
    EXPECT_EQ(run(runner, "OmSet('out', typeof OmSearchDB('*', '*', '*').length);"), "ok");
    EXPECT_EQ(runner.get_var_value("out", false), "number");
}

TEST_F(Natives, DateCompareAndEval)
{
    DbTestItem* o = item();
    struct Case {
        const char* code;
        const char* out;
    };
    const Case cases[] = {
        {"OmDateCompare('2027-01-01', '<', '2027-02-01')", "1"},
        {"OmDateCompare('2027-01-01', '<=', '2027-01-01')", "1"},
        {"OmDateCompare('2027-01-01', '==', '2027-01-01')", "1"},
        {"OmDateCompare('2027-01-01', '>', '2027-02-01')", "0"},
        {"OmDateCompare('2027-03-01', '>=', '2027-02-01')", "1"},
        {"OmDateCompare('2027-01-01', '!=', '2027-02-01')", "0"},
        {"OmDateCompare('2027-01-01', 'lt', '2027-02-01')", "0"},
        {"typeof OmDateCompare('2027-01-01', '<', '2027-02-01')", "number"},
        {"OmDateEval('not a date at all')", ""},
        {"OmDateEval('')", ""},
        {"OmDateEval('2027-01-04') != ''", "true"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(*o, std::string("OmSet('out', ") + c.code + ");"), "ok") << c.code;
        EXPECT_EQ(o->get_var_value("out", false), c.out) << c.code;
    }
}

} // namespace
