// Scripts: runs, errors, limits, natives, look-up order and triggers.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objcoretest.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omdbscriptengineqt.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "common/omtestutil.h"

#include <QCoreApplication>
#include <QScriptContext>
#include <QTimer>

#include <chrono>
#include <stdexcept>

namespace
{

// Stand-ins for the natives the schema adds later: enough to set a value,
// call a script again and fail in C++.
void install_test_natives()
{
    // The natives sit behind static calls and outlast a test, so the table is emptied first.
    // Afterwards it holds just the four below, which OnlyRegisteredNativesAreVisible depends on.
    OmDBScriptEngineQt::clear_natives();
    OmDBScriptEngineQt::register_native(
        "TestSet", [](QScriptContext* context, OmDBScriptEngineQt& engine) {
            // Both arguments go through toString, so a caught exception passed as the value, as in
            // TestSet('caught', e), is stored as its text and can be searched afterwards.
            engine.get_object().set_var_value(context->argument(0).toString().toStdString(),
                                              context->argument(1).toString().toStdString(), false);
            return QScriptValue();
        });
    OmDBScriptEngineQt::register_native(
        "TestCallSelf", [](QScriptContext*, OmDBScriptEngineQt& engine) {
            OmDBObject& object = engine.get_object();
            OmDBScript* script = object.edit_script(engine.get_script_name());
            const int depth = OmDBScript::get_run_depth();
            object.set_var_value("depth", std::to_string(depth), false);
            if (script != nullptr) {
                // The result is dropped here, yet the nested tests expect a failure to reach the
                // calling script as an exception, which its own try and catch can take.
                script->run(object, false);
            }
            return QScriptValue(depth);
        });
    OmDBScriptEngineQt::register_native("TestThrowStd", [](QScriptContext*, OmDBScriptEngineQt&) {
        throw std::runtime_error("broken in C++");
        // Never reached, but it gives the lambda its return type: with the throw alone the type
        // would be deduced as void, unlike the other natives.
        return QScriptValue();
    });
    OmDBScriptEngineQt::register_native("TestThrowRecord",
                                        [](QScriptContext*, OmDBScriptEngineQt&) {
                                            // A severity-3 error thrown as a record.
                                            get_omerror()->set_action(OmErrAct_Throw, 3);
                                            // The action set above stays in force after the native
                                            // has ended, so a test that calls it has to put
                                            // OmErrAct_Return back for severity 3.
                                            omerror(OmErrC_Error, OMLOC, "record thrown");
                                            return QScriptValue();
                                        });
}

class Scripts : public ObjCoreFixture
{
protected:
    void SetUp() override
    {
        ObjCoreFixture::SetUp();
        install_test_natives();
        // Scripts run only under a database's trust: the object belongs to
        // the user's own new database, whose scripts run.
        ASSERT_EQ(m_db.load("", false, "", false, false, false), OmErrC_ok);
        m_object.set_database_ptr(&m_db);
    }
    void TearDown() override
    {
        OmDBScriptEngineQt::clear_natives();
        // The limit is static, and without this the 200 set by the endless-loop test would hold
        // for the tests after it.
        OmDBScript::set_time_limit(5000);
        ObjCoreFixture::TearDown();
    }

    int run(OmDBScript& script) { return script.run(m_object, false); }

    DbTestDatabase m_db{"Zizev"};
    // Declared after m_db so that it is destroyed first, while the database it points at still
    // exists.
    ObjTestItem m_object;
};

TEST_F(Scripts, OutcomeOfARun)
{
    struct Case {
        const char* program;
        int result;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {"", OmErrC_ok, -1, ""},
        {"var a = 1;\nvar b = 2;\nvar = ;\n", OmErrC_okCancel, 3, "SyntaxError"},
        {"throw 'plain text';", OmErrC_okCancel, 1, "plain text"},
        {"try { nosuch(); } catch (e) {}", OmErrC_ok, -1, ""},
        {"var s = '$<Colour> $=(1+2)';", OmErrC_ok, -1, ""},
        {"x = 1;\ny = undefinedName + 1;", OmErrC_okCancel, 2, "ReferenceError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        OmDBScript script("s", c.program, "");
        EXPECT_EQ(run(script), c.result);
        EXPECT_EQ(script.get_error_line(), c.line);
        EXPECT_NE(script.get_error_text().find(c.text), std::string::npos)
            << script.get_error_text();
        // An empty text is found in any string, so the search above proves nothing for a good run
        // and the text is compared outright.
        if (c.line < 0) {
            EXPECT_EQ(script.get_error_text(), "");
        }
    }
}

TEST_F(Scripts, AGoodRunClearsTheLastErrorAndGlobalsDoNotCarryOver)
{
    // Assigned without var, kept becomes a global. The first run sets it and then throws 'x'; had
    // it lived on, the second program would throw 'kept' instead of returning OmErrC_ok.
    OmDBScript script("s", "if (typeof kept !== 'undefined') throw 'kept'; kept = 1; throw 'x';",
                      "");
    EXPECT_EQ(run(script), OmErrC_okCancel);
    EXPECT_EQ(script.get_error_text(), "x");
    script.set_script("if (typeof kept !== 'undefined') throw 'kept';");
    EXPECT_EQ(run(script), OmErrC_ok);
    EXPECT_EQ(script.get_error_line(), -1);
    EXPECT_EQ(script.get_error_text(), "");
}

TEST_F(Scripts, LoopForeverIsStoppedByTheTimeLimit)
{
    OmDBScript::set_time_limit(200);
    // In the last program f and f2 call each other until the stack overflows, and the script
    // catches that error again and again. The time limit must therefore stop a run in a way that
    // the script's own catch cannot swallow.
    for (const char* program : {"while (true) {}", "for (;;);", "var i = 0;\nwhile (true) { i++; }",
                                "function f() { f2(); }\nfunction f2() { f(); }\ntry { f(); } "
                                "catch (e) {}\nwhile (true) { try { f(); } catch (e) {} }"}) {
        SCOPED_TRACE(program);
        OmDBScript script("loop", program, "");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(script), OmErrC_okCancel);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(5));
        EXPECT_EQ(script.get_error_text(), OmDBScript::C_TimeLimitText);
        EXPECT_GE(script.get_error_line(), 1);
    }
    // The limit is per run: the next run has its own time.
    OmDBScript quick("q", "var a = 1;", "");
    EXPECT_EQ(run(quick), OmErrC_ok);
}

TEST_F(Scripts, NestedCallsAreStoppedAtTheDepthLimit)
{
    // TestCallSelf looks the script up on the object by name, so it must be held there. A local
    // OmDBScript, as in the other tests, would not be found and nothing would nest.
    m_object.add_script(new OmDBScript("self", "TestCallSelf();", ""));
    OmDBScript* script = m_object.edit_script("self");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->run(m_object, false), OmErrC_okCancel);
    EXPECT_NE(script->get_error_text().find(OmDBScript::C_DepthLimitText), std::string::npos);
    // TestCallSelf writes the depth before it goes deeper: the first run writes 1, the one inside
    // it 2, and so on. The run past the limit is refused before its program starts, so
    // C_MaxRunDepth is the last number written.
    EXPECT_EQ(m_object.get_var_value("depth", false), std::to_string(OmDBScript::C_MaxRunDepth));
    // The count has to unwind on the failing path too, or later runs would start part of the way
    // to the limit.
    EXPECT_EQ(OmDBScript::get_run_depth(), 0);

    // A script that catches the failure of its callee goes on.
    m_object.clear_scripts();
    m_object.add_script(
        new OmDBScript("self", "try { TestCallSelf(); } catch (e) { TestSet('caught', e); }", ""));
    EXPECT_EQ(m_object.edit_script("self")->run(m_object, false), OmErrC_ok);
    // Just the deepest run sees its call refused. It catches that, stores the text and ends well,
    // so none of the runs above it enters its catch.
    EXPECT_NE(m_object.get_var_value("caught", false).find(OmDBScript::C_DepthLimitText),
              std::string::npos);
}

TEST_F(Scripts, CppExceptionsBecomeScriptExceptions)
{
    OmDBScript a("a", "TestThrowStd();", "");
    EXPECT_EQ(run(a), OmErrC_okCancel);
    EXPECT_NE(a.get_error_text().find("broken in C++"), std::string::npos);

    OmDBScript b("b", "try { TestThrowRecord(); } catch (e) { TestSet('msg', e); }", "");
    EXPECT_EQ(run(b), OmErrC_ok);
    get_omerror()->set_action(OmErrAct_Return, 3);
    EXPECT_NE(m_object.get_var_value("msg", false).find("record thrown"), std::string::npos);
}

TEST_F(Scripts, OnlyRegisteredNativesAreVisible)
{
    // For an unknown name typeof gives 'undefined' and raises no ReferenceError, so the script can
    // ask about OmGet without failing by the question itself.
    OmDBScript script("s",
                      "if (typeof OmGet !== 'undefined') throw 'OmGet';"
                      "if (typeof TestSet !== 'function') throw 'TestSet';",
                      "");
    EXPECT_EQ(run(script), OmErrC_ok) << script.get_error_text();
}

TEST_F(Scripts, TriggerScriptSetsAValue)
{
    m_object.add_script(new OmDBScript("on_edit", "TestSet('status', 'edited');", ""));
    EXPECT_EQ(m_object.run_trigger_script(OmDBObject::C_EditTrigger), OmErrC_ok);
    EXPECT_EQ(m_object.get_var_value("status", false), "edited");
    EXPECT_EQ(m_object.run_trigger_script(OmDBObject::C_CreateTrigger), OmErrC_ok);

    // A failing trigger reports success and keeps its error on the script.
    m_object.clear_scripts();
    m_object.add_script(new OmDBScript("on_edit", "throw 'bad';", ""));
    EXPECT_EQ(m_object.run_trigger_script(OmDBObject::C_EditTrigger), OmErrC_ok);
    EXPECT_EQ(m_object.get_script("on_edit")->get_error_text(), "bad");
}

TEST_F(Scripts, ScriptListOperations)
{
    EXPECT_EQ(m_object.get_script_no(-1), nullptr);
    EXPECT_EQ(m_object.get_script_no(0), nullptr);
    EXPECT_EQ(m_object.remove_script(0), OmErrC_ok);
    EXPECT_TRUE(isomerr(m_object.add_script(nullptr)));
    m_object.add_script(new OmDBScript("a", "", ""));
    m_object.add_script(new OmDBScript("b", "", ""));
    EXPECT_EQ(m_object.remove_script(0), OmErrC_ok);
    // Two scripts added and one removed leave one, so the null refused above did not get into the
    // list either.
    ASSERT_EQ(m_object.get_nscripts(), 1);
    EXPECT_EQ(m_object.get_script_no(0)->get_name(), "b");
    // Names are compared with their case: the list holds b, and B finds nothing.
    EXPECT_EQ(m_object.get_script("B"), nullptr);
}

TEST_F(Scripts, RecordOfAScript)
{
    OmDBScript empty;
    EXPECT_EQ(record_of(empty), "{OmDBScript\n!name!\n!script!\n!shortcut!\n}\n");
    OmObject* raw = nullptr;
    // The doubled backslash puts a backslash and an n into the record, which the reader turns into
    // a line break. The record has no shortcut field, and a missing field must read as empty.
    ASSERT_EQ(OmObject::object_from_string("{OmDBScript\n!name!n\n!script!a\\nb\n}\n", raw, 0),
              OmErrC_ok);
    std::unique_ptr<OmDBScript> back(dynamic_cast<OmDBScript*>(raw));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_script(), "a\nb");
    EXPECT_EQ(back->get_shortcut(), "");

    OmDBScript failed("n", "a\nb", "");
    OmDBScript copy(failed);
    failed.set_script("throw 1;");
    run(failed);
    // Once the text is put back, the failed run must leave no mark that equality sees: failed has
    // to equal both the script read from the record and the copy taken before the run.
    failed.set_script("a\nb");
    EXPECT_TRUE(failed == *back);
    EXPECT_TRUE(copy == failed);
}

class ScriptsInDatabase : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        install_test_natives();
        // The user trusts the scripts of the files these tests open.
        om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    }
    void TearDown() override
    {
        OmDBScriptEngineQt::clear_natives();
        // The hooks are global, so without this reset the blanket trust would carry over to later
        // tests.
        om_reset_dbnative_hooks();
        DbCoreFixture::TearDown();
    }

    OmObjectSpec* add_spec(DbTestDatabase& db, const std::string& name)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        // A fatal ASSERT needs a function returning void, so EXPECT is used here. The database
        // holds the spec from now on, and the caller gets a borrowed pointer.
        EXPECT_EQ(db.add_object(spec, &db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok)
            << last_raised().text;
        return spec;
    }
};

TEST_F(ScriptsInDatabase, LookUpOrderAndListing)
{
    DbTestDatabase db;
    OmObjectSpec* spec = add_spec(db, "Task");
    OmObjectSpec* dbSpec = add_spec(db, "TopLevel");
    DbTestItem* item = add_item(db, "x");
    item->set_specid(spec->get_id());
    db.set_specid(dbSpec->get_id());

    // The text of each script tells where it is held: 0 the item, 1 the item's spec, 2 the
    // database, 3 the database's spec.
    spec->add_script(new OmDBScript("report", "1", ""));
    spec->add_script(new OmDBScript("on_create", "1", ""));
    db.add_script(new OmDBScript("report", "2", ""));
    db.add_script(new OmDBScript("on_edit", "2", ""));
    db.add_script(new OmDBScript("_tidy", "2", ""));
    dbSpec->add_script(new OmDBScript("on_startup", "3", ""));
    dbSpec->add_script(new OmDBScript("open", "3", ""));
    item->add_script(new OmDBScript("report", "0", ""));
    item->add_script(new OmDBScript("on_edit", "0", ""));

    auto found = [item](const char* name) {
        const OmDBScript* s = item->get_script(name);
        return s != nullptr ? s->get_script() : std::string("none");
    };
    EXPECT_EQ(found("report"), "0");
    item->remove_script(0);
    // With the item's own report gone, both 1 and 2 could answer, and the item's spec comes before
    // the database.
    EXPECT_EQ(found("report"), "1");
    EXPECT_EQ(found("_tidy"), "2");
    EXPECT_EQ(found("open"), "3");
    EXPECT_EQ(found("nothing"), "none");

    OmPtrArray<const OmDBScript> list;
    ASSERT_EQ(item->get_all_scripts(list), OmErrC_ok);
    EXPECT_FALSE(list.is_managed());
    std::string names;
    for (const OmDBScript* s : list) {
        names += s->get_name() + "/" + s->get_script() + " ";
    }
    // The listing goes database, database's spec, item's spec, which is not the look-up order, and
    // it keeps both scripts called report. The on_edit and on_create scripts are left out, among
    // them the item's own on_edit, while on_startup is listed.
    EXPECT_EQ(names, "report/2 _tidy/2 on_startup/3 open/3 report/1 ");

    OmPtrArray<const OmDBScript> full(true);
    full.push_back(new OmDBScript);
    EXPECT_TRUE(isomwarn(item->get_all_scripts(full)));
    EXPECT_EQ(full.size(), 1);
}

TEST_F(ScriptsInDatabase, DatabaseTriggersRunOnCommitAndCreate)
{
    DbTestDatabase db;
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok) << last_raised().text;
    db.add_script(new OmDBScript("on_edit", "TestSet('seen', 'edit');", ""));
    db.add_script(new OmDBScript("on_create", "TestSet('made', 'yes');", ""));
    DbTestItem* item = add_item(db, "x");
    // The database holds the script, but TestSet writes to the object the engine runs for, so the
    // value lands on the new item.
    EXPECT_EQ(item->get_var_value("made", false), "yes");
    ASSERT_EQ(db.edit_object(item->get_id(), false, -1), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(db.commit_object(item->get_id(), ""), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(item->get_var_value("seen", false), "edit");

    // Specs and deleted objects take no part in database-wide triggers.
    OmObjectSpec* spec = add_spec(db, "S");
    DbTestItem* deleted = add_item(db, "d");
    deleted->set_state(OmDBObject::E_StateDeleted);
    db.add_script(new OmDBScript("on_recalculate", "TestSet('recalc', 'done');", ""));
    ASSERT_EQ(db.run_trigger_script(OmDBObject::C_RecalculateTrigger), OmErrC_ok);
    EXPECT_EQ(item->get_var_value("recalc", false), "done");
    EXPECT_EQ(deleted->get_var_by_tag("recalc", false), nullptr);
    EXPECT_EQ(spec->get_var_by_tag("recalc", false), nullptr);
}

// A script runs without handling the thread's events: a timer due during a
// trigger fires after the commit, never inside it, whether or not the
// engine's statement hook sees the script's loop.
TEST_F(ScriptsInDatabase, EventsWaitUntilTheScriptEnds)
{
    DbTestDatabase db;
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok) << last_raised().text;
    for (const char* busy : {"var end = Date.now() + 300; while (Date.now() < end) { var x = 1; }",
                             "var end = Date.now() + 300; while (Date.now() < end) {}"}) {
        SCOPED_TRACE(busy);
        db.clear_scripts();
        db.add_script(new OmDBScript("on_edit", busy, ""));
        DbTestItem* item = add_item(db, "x");
        bool committing = false;
        std::vector<bool> fired;
        // A zero timer is due at once but fires only when the thread handles events, and it then
        // records whether the commit was under way. The loop of 300 milliseconds gives it ample
        // time to fire early if the script handled events.
        QTimer::singleShot(0, [&] { fired.push_back(committing); });
        ASSERT_EQ(db.edit_object(item->get_id(), false, -1), OmErrC_ok);
        committing = true;
        ASSERT_EQ(db.commit_object(item->get_id(), ""), OmErrC_ok) << last_raised().text;
        committing = false;
        EXPECT_TRUE(fired.empty()) << "a timer ran inside the commit";
        EXPECT_TRUE(omtest::wait_until([&] { return !fired.empty(); }));
        // The braces make a vector with one element that is false, so the timer must have fired
        // once and after the commit.
        EXPECT_EQ(fired, std::vector<bool>{false});
    }
}

// A script run from the menu completes its operation; a journal that cannot
// be written is reported instead of the script's success.
TEST_F(ScriptsInDatabase, FailedCompletionOfARunIsReported)
{
    const std::string file = path("plan.omp");
    dbcore_make_project(file);
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    DbTestItem* item = add_item(db, "a", "Add");
    OmDBScript script("mark", "TestSet('v', 'changed');", "");
    // The fault is set after the load and the added item, so it strikes the write made when the
    // run completes and not the steps before it.
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    EXPECT_TRUE(isomerr(script.run(*item, true)));
    OmDBFileIO::clear_fault();
    script.set_script("TestSet('v', 'again');");
    // With the fault gone, the same script object runs on the same item again: a failed completion
    // must not block the next one.
    EXPECT_EQ(script.run(*item, true), OmErrC_ok) << last_raised().text;
    db.set_filename("");
    db.unload();
}

} // namespace
