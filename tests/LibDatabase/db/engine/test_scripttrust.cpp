// Trigger scripts run only in databases whose scripts the user trusts: a
// file the user has not trusted, and scripts that came with an import, do
// nothing until trusted; the user's own new database runs its scripts; the
// read-back of a save runs none.
#include "LibCore/application/omscreenhooks.h"
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omdbscriptengineqt.h"
#include "LibDatabase/db/objects/omobjectspec.h"

namespace
{

class ScriptTrustTest : public DbCoreFixture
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
        hooks.trusted = [this](const OmDatabase&) {
            ++m_weighed;
            return m_trusted;
        };
        om_screen_hooks().question = [this](const std::string& title, const std::string&) {
            m_questions.push_back(title);
            return false;
        };
    }
    void TearDown() override
    {
        OmDBScriptEngineQt::clear_natives();
        om_reset_dbnative_hooks();
        om_reset_screen_hooks();
        DbCoreFixture::TearDown();
    }

    // Scripts the database holds for every object: creating, editing and
    // loading each leave their mark in the object's value "v".
    static void add_triggers(OmDatabase& db)
    {
        db.add_script(new OmDBScript("on_create", "OmSet('v', 'created');", ""));
        db.add_script(new OmDBScript("on_edit", "OmSet('v', 'edited');", ""));
        db.add_script(new OmDBScript("on_startup", "OmSet('v', 'started');", ""));
    }
    // A project file with the triggers and one item whose value is "stored".
    void make_project(const std::string& file)
    {
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
        add_item(db, "stored");
        add_triggers(db);
        write_file(file, text_of(db));
    }
    // The value of an item added, then of the item edited.
    static std::pair<std::string, std::string> create_and_edit(OmDatabase& db)
    {
        DbTestItem* item = add_item(db, "new", "Add");
        const std::string created = item->get_var_value("v", false, false);
        EXPECT_EQ(db.edit_object(item->get_id(), false, -1), OmErrC_ok);
        item->set_var_value("v", "typed", false);
        EXPECT_EQ(db.commit_object(item->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
        return {created, item->get_var_value("v", false, false)};
    }
    static std::string first_item_value(const OmDatabase& db)
    {
        for (int i = 1; i < db.get_nobjects(); ++i) {
            if (auto* item = dynamic_cast<DbTestItem*>(db.get_object_by_index(i))) {
                return item->get_var_value("v", false, false);
            }
        }
        return "(none)";
    }

    bool m_trusted = false;
    int m_weighed = 0;
    std::vector<std::string> m_questions;
};

TEST_F(ScriptTrustTest, TriggersRunOnlyWhereTheScriptsAreTrusted)
{
    const struct {
        const char* note;
        bool trusted;
        bool named;
        const char *loaded, *created, *edited;
    } cases[] = {
        {"a file the user trusts", true, true, "started", "created", "edited"},
        {"a file the user has not trusted", false, true, "stored", "new", "typed"},
        {"the user's own database, not saved yet", false, false, "-", "created", "edited"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_trusted = c.trusted;
        // A file of its own: a load leaves side files the next would meet.
        const std::string file = path("triggers" + std::to_string(n++) + ".omp");
        make_project(file);
        DbTestDatabase db("Zizev");
        if (c.named) {
            ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok)
                << last_raised().text;
            EXPECT_EQ(first_item_value(db), c.loaded);
        } else {
            ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
            add_triggers(db);
        }
        const auto [created, edited] = create_and_edit(db);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(edited, c.edited);
        // Expressions still give values: they reach no native, so they
        // cannot change anything.
        std::string text = "$=(typeof OmSet)";
        db.apply_vars(text, false, nullptr);
        EXPECT_EQ(text, "undefined");
        db.set_filename("");
    }
}

TEST_F(ScriptTrustTest, ScriptsThatCameWithAnImportDoNotRunUntilTrusted)
{
    std::string text;
    {
        DbTestDatabase other("Zizev");
        ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
        DbTestItem* item = add_item(other, "theirs");
        item->add_script(new OmDBScript("on_edit", "OmSet('v', 'hijacked');", ""));
        ASSERT_EQ(other.export_db("", &text, false, ""), OmErrC_ok);
    }
    m_trusted = true;
    const std::string file = path("import.omp");
    make_project(file);
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(db.import_db("", &text), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(db.scripts_untrusted());
    DbTestItem* theirs = nullptr;
    for (int i = 1; i < db.get_nobjects(); ++i) {
        auto* item = dynamic_cast<DbTestItem*>(db.get_object_by_index(i));
        if (item != nullptr && item->get_var_value("v", false, false) == "theirs") {
            theirs = item;
        }
    }
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
    ASSERT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok);
    EXPECT_EQ(theirs->get_var_value("v", false, false), "theirs");
    // Once the user trusts them, they run.
    db.trust_scripts();
    ASSERT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
    ASSERT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok);
    EXPECT_EQ(theirs->get_var_value("v", false, false), "hijacked");
    db.set_filename("");
}

// Wherever the imported trigger lives (on the item, on a child item, in
// the item's spec) and whatever database takes the import, editing an
// imported item runs nothing while the import is untrusted: every object
// the import brought belongs to the database that took it.
TEST_F(ScriptTrustTest, NoPathRunsAnImportedTriggerUntilTrusted)
{
    enum Where { E_Item, E_Child, E_Spec };
    const struct {
        const char* note;
        Where where;
        bool saved;
        bool busy; // the source held objects before the item, so ids differ
    } cases[] = {
        {"item's own trigger, saved project", E_Item, true, false},
        {"child item's trigger, saved project", E_Child, true, false},
        {"spec's trigger, saved project", E_Spec, true, false},
        {"item's own trigger, new database", E_Item, false, false},
        {"item's own trigger, ids apart", E_Item, true, true},
        {"child item's trigger, ids apart", E_Child, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        std::string text;
        {
            DbTestDatabase other("Zizev");
            ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
            if (c.busy) {
                for (int i = 0; i < 5; ++i) {
                    add_item(other, "filler");
                }
            }
            const std::string trigger = "OmSet('v', 'hijacked');";
            DbTestItem* holder = add_item(other, c.where == E_Child ? "holder" : "theirs");
            if (c.where == E_Child) {
                DbTestItem* child = add_item(other, "theirs", "", holder);
                child->add_script(new OmDBScript("on_edit", trigger, ""));
            } else if (c.where == E_Item) {
                holder->add_script(new OmDBScript("on_edit", trigger, ""));
            } else {
                auto* spec = new OmObjectSpec;
                spec->set_name("Hooked");
                spec->set_text("@Script on_edit >\"\n" + trigger + "\n\"<;\n");
                ASSERT_EQ(other.add_objectspec(spec), OmErrC_ok) << last_raised().text;
                holder->set_specid(spec->get_id());
            }
            ASSERT_EQ(other.export_db("", &text, false, ""), OmErrC_ok);
        }
        m_trusted = true;
        DbTestDatabase db("Zizev");
        if (c.saved) {
            const std::string file = path("import" + std::to_string(n++) + ".omp");
            make_project(file);
            ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok)
                << last_raised().text;
        } else {
            ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
        }
        ASSERT_EQ(db.import_db("", &text), OmErrC_ok) << last_raised().text;
        ASSERT_TRUE(db.scripts_untrusted());
        DbTestItem* theirs = nullptr;
        for (int i = 0; i < db.get_nobjects(); ++i) {
            auto* item = dynamic_cast<DbTestItem*>(db.get_object_by_index(i));
            if (item != nullptr) {
                EXPECT_EQ(item->get_database(), &db) << item->get_var_value("v", false, false);
                if (item->get_var_value("v", false, false) == "theirs") {
                    theirs = item;
                }
            }
        }
        ASSERT_NE(theirs, nullptr);
        ASSERT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
        ASSERT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok);
        EXPECT_EQ(theirs->get_var_value("v", false, false), "theirs");
        db.trust_scripts();
        ASSERT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
        ASSERT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok);
        EXPECT_EQ(theirs->get_var_value("v", false, false), "hijacked");
        db.set_filename("");
    }
}

// A trusted script that waits on the user (a prompt runs the event loop)
// is still running when an import comes in and the imported item is
// edited: the imported trigger asks the same question as any other and
// stays off until the user trusts the file again.
TEST_F(ScriptTrustTest, AnImportWhileATrustedScriptWaitsRunsNoImportedTrigger)
{
    std::string text;
    {
        DbTestDatabase other("Zizev");
        ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
        DbTestItem* item = add_item(other, "theirs");
        item->add_script(new OmDBScript("on_edit", "OmSet('v', 'hijacked');", ""));
        ASSERT_EQ(other.export_db("", &text, false, ""), OmErrC_ok);
    }
    m_trusted = true;
    const std::string file = path("waiting.omp");
    {
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
        DbTestItem* mine = add_item(db, "mine");
        mine->add_script(new OmDBScript("on_edit", "OmSet('v', OmPromptText('Why?', ''));", ""));
        write_file(file, text_of(db));
    }
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    auto find_item = [&db](const std::string& value) -> DbTestItem* {
        for (int i = 0; i < db.get_nobjects(); ++i) {
            auto* item = dynamic_cast<DbTestItem*>(db.get_object_by_index(i));
            if (item != nullptr && item->get_var_value("v", false, false) == value) {
                return item;
            }
        }
        return nullptr;
    };
    DbTestItem* mine = find_item("mine");
    ASSERT_NE(mine, nullptr);
    DbTestItem* theirs = nullptr;
    bool asked = false;
    om_dbnative_hooks().prompt_text = [&](const std::string&, const std::string&,
                                          const std::string&, bool& ok) {
        asked = true;
        EXPECT_EQ(db.import_db("", &text), OmErrC_ok) << last_raised().text;
        EXPECT_TRUE(db.scripts_untrusted());
        theirs = find_item("theirs");
        if (theirs != nullptr) {
            EXPECT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
            EXPECT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok);
        }
        ok = true;
        return std::string("answered");
    };
    ASSERT_EQ(db.edit_object(mine->get_id(), false, -1), OmErrC_ok);
    ASSERT_EQ(db.commit_object(mine->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(asked);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->get_var_value("v", false, false), "theirs");
    db.set_filename("");
}

// An object without a parent (added with none, so written without a parent
// line) belongs to the database that added or read it, from an import, the
// file or the session journal: its trigger is weighed by that database's
// trust like any other. An object in no database runs no script at all.
TEST_F(ScriptTrustTest, AnObjectWithoutAParentRunsNoTriggerTheFileDoesNotTrust)
{
    const auto add_parentless = [](OmDatabase& db, const std::string& operation) {
        auto* item = new DbTestItem;
        item->set_var_value("v", "theirs", false);
        item->add_script(new OmDBScript("on_edit", "OmSet('v', 'hijacked');", ""));
        EXPECT_EQ(db.add_object(item, nullptr, "", "", db.default_spec_id(), operation, -1),
                  OmErrC_ok)
            << last_raised().text;
        return item;
    };
    const auto find_theirs = [](const OmDatabase& db) -> DbTestItem* {
        for (int i = 0; i < db.get_nobjects(); ++i) {
            auto* item = dynamic_cast<DbTestItem*>(db.get_object_by_index(i));
            if (item != nullptr && item->get_var_value("v", false, false) == "theirs") {
                return item;
            }
        }
        return nullptr;
    };
    enum Path { E_Added, E_Imported, E_File, E_Journal };
    const struct {
        const char* note;
        Path path;
    } cases[] = {
        {"added without a parent to an untrusted file", E_Added},
        {"imported into a trusted file", E_Imported},
        {"read from an untrusted file", E_File},
        {"replayed from the journal of an untrusted file", E_Journal},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = path("parentless" + std::to_string(n++) + ".omp");
        {
            DbTestDatabase source("Zizev");
            ASSERT_EQ(source.load("", false, "", false, false, false), OmErrC_ok);
            add_item(source, "stored");
            if (c.path == E_File) {
                add_parentless(source, "");
            }
            write_file(file, text_of(source));
        }
        if (c.path == E_Journal) {
            DbTestDatabase session("Zizev");
            ASSERT_EQ(session.load(file, false, "", true, true, false), OmErrC_ok)
                << last_raised().text;
            add_parentless(session, "Add");
            ASSERT_TRUE(session.has_partial(""));
            // The session ends without a save, as a crash ends it.
            session.set_filename("");
        }
        std::string text;
        if (c.path == E_Imported) {
            DbTestDatabase other("Zizev");
            ASSERT_EQ(other.load("", false, "", false, false, false), OmErrC_ok);
            add_parentless(other, "");
            ASSERT_EQ(other.export_db("", &text, false, ""), OmErrC_ok);
        }
        m_trusted = c.path == E_Imported;
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(file, false, "", true, c.path == E_Journal, false), OmErrC_ok)
            << last_raised().text;
        if (c.path == E_Added) {
            add_parentless(db, "Add");
        } else if (c.path == E_Imported) {
            ASSERT_EQ(db.import_db("", &text), OmErrC_ok) << last_raised().text;
        }
        DbTestItem* theirs = find_theirs(db);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->get_parent_id(), -1);
        EXPECT_EQ(theirs->get_database(), &db);
        ASSERT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
        ASSERT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(theirs->get_var_value("v", false, false), "theirs");
        // Given the trust, the same trigger runs: it was gated, not lost.
        m_trusted = true;
        db.trust_scripts();
        ASSERT_EQ(db.edit_object(theirs->get_id(), false, -1), OmErrC_ok);
        ASSERT_EQ(db.commit_object(theirs->get_id(), "Edit"), OmErrC_ok);
        EXPECT_EQ(theirs->get_var_value("v", false, false), "hijacked");
        db.set_filename("");
    }

    EXPECT_FALSE(OmDBNatives::may_run(nullptr));
    EXPECT_FALSE(OmDBNatives::may_run_script(nullptr));
    DbTestItem loose;
    loose.set_var_value("v", "loose", false);
    loose.add_script(new OmDBScript("on_edit", "OmSet('v', 'hijacked');", ""));
    EXPECT_EQ(loose.run_trigger_script("edit"), OmErrC_ok);
    EXPECT_EQ(loose.get_var_value("v", false, false), "loose");
}

// A file that holds no script of its own (its specs hold value expressions,
// as the program writes them for its entry types) has nothing to trust: its
// work runs and nobody is asked. A script anywhere in it is weighed by the
// user's trust of the file.
TEST_F(ScriptTrustTest, OnlyAFileThatHoldsAScriptIsWeighed)
{
    enum Where { E_Nowhere, E_Item, E_Child, E_Database, E_SpecText };
    const struct {
        const char* note;
        Where where;
    } cases[] = {
        {"value expressions only", E_Nowhere},
        {"a script on an item", E_Item},
        {"a script on the database", E_Database},
        {"a script on a child item", E_Child},
        {"a script declared in a spec's text", E_SpecText},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = path("weighed" + std::to_string(n++) + ".omp");
        {
            DbTestDatabase source("Zizev");
            ASSERT_EQ(source.load("", false, "", false, false, false), OmErrC_ok);
            auto* spec = new OmObjectSpec;
            spec->set_name("Task");
            std::string text = "$<EntryType> = eval(\"Task\");\n";
            if (c.where == E_SpecText) {
                text += "@Script Check >\"\nOmSet('v', 'checked');\n\"<;\n";
            }
            spec->set_text(text);
            ASSERT_EQ(source.add_objectspec(spec), OmErrC_ok) << last_raised().text;
            DbTestItem* item = add_item(source, "stored");
            item->set_specid(spec->get_id());
            const auto script = [] { return new OmDBScript("Check", "OmSet('v', 'x');", ""); };
            if (c.where == E_Item) {
                item->add_script(script());
            } else if (c.where == E_Database) {
                source.add_script(script());
            } else if (c.where == E_Child) {
                add_item(source, "child", "", item)->add_script(script());
            }
            write_file(file, text_of(source));
        }
        m_trusted = false;
        m_weighed = 0;
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
        const bool holds = c.where != E_Nowhere;
        EXPECT_EQ(db.holds_scripts(), holds);
        EXPECT_EQ(OmDBNatives::may_run(&db), !holds);
        EXPECT_EQ(m_weighed > 0, holds);
        db.set_filename("");
    }
}

TEST_F(ScriptTrustTest, TheReadBackOfASaveRunsNoScripts)
{
    m_trusted = true;
    const std::string file = path("readback.omp");
    {
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
        add_item(db, "one");
        // Asks the user whether to open an address each time it runs.
        db.add_script(new OmDBScript("on_startup", "OmOpenUrl('https://example.org/');", ""));
        write_file(file, text_of(db));
    }
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(m_questions.size(), 1u) << "the start-up of the file itself";
    add_item(db, "two", "Add");
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_questions.size(), 1u) << "the read-back started the scripts again";
    db.set_filename("");
}

} // namespace
