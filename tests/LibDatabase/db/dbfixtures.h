// The database fixture files under tests/data/db: how the engine makes each
// one, for the golden test that keeps the files in step with the engine and
// regenerates them, and a helper that puts a copy of one into a test's
// folder. The makers run under the database tests' fixed clock.
#pragma once

#include "dbcoretest.h"

#include "LibCore/application/omapplication.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/query/omquery.h"
#include "tests/common/omtestutil.h"

#include <functional>
#include <string>
#include <vector>

// The writer's host name in every file made here: a saved file carries it,
// and the machine's own name would make the files differ from machine to
// machine.
constexpr const char* C_FixtureHost = "fixture-host";

// Copies tests/data/db/<name> into the folder (under `as` when given) and
// gives the copy's path.
inline std::string dbfixture_copy(const std::string& name, const QString& folder,
                                  const std::string& as = "")
{
    return omtest::copy_data(("db/" + name).c_str(), folder, as);
}

// The record text of a test item with an id and a value, as a block of a
// database file.
inline std::string dbfixture_item_record(int id, const std::string& value)
{
    DbTestItem item;
    item.set_id(id, OmDateUtils::now(), true);
    item.set_var_value("v", value, false);
    std::string text;
    EXPECT_EQ(item.object_to_string(text, 0), OmErrC_ok);
    return "@O:\n" + text;
}

inline std::string dbfixture_header()
{
    return "OmDatabase:7685\n!Version!0\n";
}

namespace dbfixture_detail
{
// Puts the fixture host in place for the maker's saves.
struct HostOverride {
    HostOverride() { omapplication().override_hostname(C_FixtureHost); }
    ~HostOverride() { omapplication().override_hostname(""); }
    HostOverride(const HostOverride&) = delete;
    HostOverride& operator=(const HostOverride&) = delete;
};

inline std::string read_text(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Loads a file the maker saved and saves it once more, as a user who opens
// and saves it would: the load settles what it settles (specs give their
// scripts, objects without a spec get "Default"), so the file kept is one a
// load and a save give back unchanged.
inline std::string settled(const std::string& file)
{
    DbTestDatabase db("Zizev");
    EXPECT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok);
    EXPECT_EQ(db.save(true, false, false), OmErrC_ok);
    db.unload();
    return read_text(file);
}

// A new folder below the one given for one run of a maker, so no run meets
// the files or side files of an earlier one.
inline std::string fresh_folder(const std::string& folder)
{
    static int s_runs = 0;
    const std::string made = folder + "/run" + std::to_string(++s_runs);
    QDir().mkpath(QString::fromStdString(made));
    return made;
}

inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}
} // namespace dbfixture_detail

// A new project as the engine exports it: the database record, never
// stamped by a shared write, and the two specs every database has.
inline std::string dbfixture_make_minimal(const std::string& folder, const std::string& type)
{
    const std::string file = dbfixture_detail::fresh_folder(folder) + "/minimal.omp";
    OmDatabase db(type);
    EXPECT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    EXPECT_EQ(db.export_db(file, nullptr, false, ""), OmErrC_ok);
    db.unload();
    return dbfixture_detail::read_text(file);
}

// What a database that was never loaded writes.
inline std::string dbfixture_make_new_database(const std::string&)
{
    OmDatabase db("Zizev");
    std::ostringstream out;
    EXPECT_EQ(db.write(out, 0, true, "", -1), OmErrC_ok);
    return out.str();
}

// A project holding a record of every class the engine stores in a database
// file: the database with a link to a shared copy (and its merge record),
// specs (one with a script), a query with every kind of condition, a field
// and a prompt, a note, test items with a variable, a link and a script, a
// plain stored object as a child, and a deleted item young enough to be kept.
inline std::string dbfixture_make_one_of_each(const std::string& folder)
{
    dbfixture_detail::HostOverride host;
    const std::string file = dbfixture_detail::fresh_folder(folder) + "/one_of_each.omp";
    {
        DbTestDatabase db("Zizev");
        EXPECT_EQ(db.create(file, false), OmErrC_ok);
        auto* spec = new OmObjectSpec;
        spec->set_name("Task");
        spec->set_text("$<Cost> = init(\"10\");\nconstrain $<Cost> float;\n"
                       "$[Part] = ${Default}[];\n"
                       "@Script on_edit @Shortcut F5 >\"\nreturn 1;\n\"<;\n");
        EXPECT_EQ(db.add_objectspec(spec), OmErrC_ok);
        auto* query = new OmQuery;
        query->set_name("All kinds");
        query->set_text("Prompt: Title=Who, Value=Ann;\n"
                        "Condition: From=e, Value=Due, MinDate=1-Jan-2024;\n"
                        "Condition: From=e, Value=Cost, Equal=3;\n"
                        "Condition: From=e, ID=4;\n"
                        "Condition: From=e, Value=v, Regex=f.*;\n"
                        "Condition: From=e, Spec=Task, Exact=1;\n"
                        "Condition: From=e, Value=v, Text=\"first, second\";\n"
                        "Field: Title=Value, From=e, Value=v, Format=x;\n");
        EXPECT_EQ(db.add_query(query), OmErrC_ok);
        EXPECT_EQ(db.add_note("Buy nails\nand screws"), OmErrC_ok);

        auto add = [&db](const std::string& value) {
            auto* item = new DbTestItem;
            item->set_var_value("v", value, false);
            EXPECT_EQ(db.add_object(item, &db, "DB:X", "", db.default_spec_id(), "Add", -1),
                      OmErrC_ok);
            return item;
        };
        DbTestItem* first = add("first");
        auto* plain = new OmDBObject;
        EXPECT_EQ(db.add_object(plain, first, "CH", "", db.default_spec_id(), "Add", -1),
                  OmErrC_ok);
        DbTestItem* second = add("second");
        second->set_specid(spec->get_id());
        second->add_link(first->get_id(), "L");
        second->add_script(new OmDBScript("Hello", "1 + 1;", "Ctrl+H"));
        DbTestItem* gone = add("deleted");
        EXPECT_EQ(db.delete_object(gone->get_id(), "Delete"), OmErrC_ok);

        // Mode 2 with no shared folder set up: the link is kept, nothing pulled.
        OmExternalDB* link = nullptr;
        EXPECT_EQ(db.add_external(108, "one_of_each.omp", 2, link), OmErrC_ok);
        link->set_pulltime(OmDateUtils::now(), "ann");
        EXPECT_EQ(db.save(true, false, false), OmErrC_ok);
        db.unload();
    }
    return dbfixture_detail::settled(file);
}

// The one-of-each file with one fault each, as a crash, a disk or a hand
// edit leaves it.
inline std::string dbfixture_make_damaged(const std::string& folder, const std::string& fault)
{
    const std::string good = dbfixture_make_one_of_each(folder);
    if (fault == "truncated") {
        // Cut off inside the second item's value line.
        return good.substr(0, good.find("!V!v#1 second") + 10);
    }
    if (fault == "nesting") {
        // The script nested in the second item lost its closing line.
        return dbfixture_detail::replaced(good, "!shortcut!Ctrl+H\n}\n", "!shortcut!Ctrl+H\n");
    }
    if (fault == "stray_close") {
        // A closing line inside the first item's record, before its last fields.
        return dbfixture_detail::replaced(good, "!V!v#1 first\n", "!V!v#1 first\n}\n");
    }
    // "id": the first item's id line is no number.
    const std::string start = "{DbTestItem\n!I!";
    const std::size_t at = good.find(start) + start.size();
    std::string text = good;
    text.replace(at, good.find('\n', at) - at, "six");
    return text;
}

// A file of application file version 0 (the engine's) whose item carries a
// field line no reader of this version takes, as an older release wrote it;
// the tests read it with a database whose running version is 1.
inline std::string dbfixture_make_old_version(const std::string&)
{
    DbTestDatabase db("Zizev");
    EXPECT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    auto* item = new DbTestItem;
    item->set_var_value("v", "a", false);
    EXPECT_EQ(db.add_object(item, &db, "DB:X", "", db.default_spec_id(), "", -1), OmErrC_ok);
    std::ostringstream out;
    EXPECT_EQ(db.write(out, 0, true, "", -1), OmErrC_ok);
    std::string text = out.str();
    text.insert(text.rfind("}\n"), "!zz!kept by older versions\n");
    return text;
}

// The session journal a crash leaves behind after one operation on the
// minimal project: "Add" of a test item with the value "from-journal".
inline std::string dbfixture_make_session_journal(const std::string& folder)
{
    const std::string file = dbfixture_detail::fresh_folder(folder) + "/session.omp";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << dbfixture_make_minimal(folder, "Zizev");
    }
    DbTestDatabase db("Zizev");
    EXPECT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok);
    auto* item = new DbTestItem;
    item->set_var_value("v", "from-journal", false);
    EXPECT_EQ(db.add_object(item, &db, "DB:X", "", db.default_spec_id(), "Add", -1), OmErrC_ok);
    const std::string journal = dbfixture_detail::read_text(OmDatabase::partial_name(file));
    // Left as a crash leaves it: the unload must not remove the journal.
    db.set_filename("");
    return journal;
}

// A journal of four blocks for the replay's skip rules: records before the
// first transaction (id 100), then transactions 0, 1 and 2 with the records
// 101, 102 and 103.
inline std::string dbfixture_make_skip_journal(const std::string&)
{
    return dbfixture_header() + dbfixture_item_record(100, "pre") + "!Transaction!0:A\n" +
           dbfixture_item_record(101, "a") + "!Transaction!1:B\n" +
           dbfixture_item_record(102, "b") + "!Transaction!2:C\n" + dbfixture_item_record(103, "c");
}

struct DbFixtureFile {
    const char* name;
    std::function<std::string(const std::string& folder)> make;
};

// Every engine-made file under tests/data/db, with its maker.
inline std::vector<DbFixtureFile> dbfixture_files()
{
    return {
        {"minimal.omp", [](const std::string& f) { return dbfixture_make_minimal(f, "Zizev"); }},
        {"other_app.omp", [](const std::string& f) { return dbfixture_make_minimal(f, "Other"); }},
        {"new_database.omp", dbfixture_make_new_database},
        {"one_of_each.omp", dbfixture_make_one_of_each},
        {"damaged_truncated.omp",
         [](const std::string& f) { return dbfixture_make_damaged(f, "truncated"); }},
        {"damaged_nesting.omp",
         [](const std::string& f) { return dbfixture_make_damaged(f, "nesting"); }},
        {"damaged_stray_close.omp",
         [](const std::string& f) { return dbfixture_make_damaged(f, "stray_close"); }},
        {"damaged_id.omp", [](const std::string& f) { return dbfixture_make_damaged(f, "id"); }},
        {"old_version.omp", dbfixture_make_old_version},
        {"session.bpu", dbfixture_make_session_journal},
        {"skip_rules.bpu", dbfixture_make_skip_journal},
    };
}
