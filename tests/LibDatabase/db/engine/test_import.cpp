// Export of a whole database to a file or a text, and import of another
// database: renumbering, the tree kept, one undo step, specs reused or added.
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/savetest.h"

#include "LibCore/error/omerrdetails.h"
#include "LibDatabase/db/objects/omobjectspec.h"

#include <cerrno>
#include <cstring>

namespace
{

// Builds small source databases in memory, sends them through export_db and import_db, and
// compares the text of the whole target database before and after. The source is rendered by
// source_text, and a test hands that text to import_db directly or through a file. Since an import
// gives items new ids, item_with finds them again by their "v" value, which stays the same.
// Snapshots from exported() serve as the yardstick: equal text means that a failed import, an undo
// or a redo left exactly the expected objects.
class ImportTest : public SaveFixture
{
protected:
    // The text of a database with a tree a(a1, a2) and an item b that links
    // to a2, and the specs given (name, text); items use the first spec.
    static std::string source_text(const std::vector<std::pair<std::string, std::string>>& specs,
                                   bool with_script = false)
    {
        DbTestDatabase db("Zizev");
        // Stays -1 when no specs are given, and the items then keep whatever spec add_object left
        // them with. Otherwise it holds the id of the first spec, so later specs are in the file
        // but no item uses them.
        int spec_id = -1;
        for (const auto& s : specs) {
            auto* spec = new OmObjectSpec;
            spec->set_name(s.first);
            spec->set_text(s.second);
            EXPECT_EQ(db.add_object(spec, &db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok);
            if (spec_id < 0) {
                spec_id = spec->get_id();
            }
        }
        // A null parent files the item at the top level under "DB:X"; any other parent takes it
        // under "CH". The order of the calls below matters: a, a1, a2, b is the order in which the
        // import test expects the new ids.
        auto add = [&](const std::string& value, OmDBObject* parent) {
            auto* item = new DbTestItem;
            item->set_var_value("v", value, false);
            EXPECT_EQ(db.add_object(item, parent != nullptr ? parent : &db,
                                    parent != nullptr ? "CH" : "DB:X", "", -1, "", -1),
                      OmErrC_ok);
            if (spec_id >= 0) {
                item->set_specid(spec_id);
            }
            return item;
        };
        DbTestItem* a = add("a", nullptr);
        add("a1", a);
        DbTestItem* a2 = add("a2", a);
        DbTestItem* b = add("b", nullptr);
        // The link stores the id of a2, so a2 must have been added, and thus have its id, before
        // this call. An import has to translate this number along with the ids of the objects.
        b->add_link(a2->get_id(), "L");
        if (with_script) {
            EXPECT_EQ(b->add_script(new OmDBScript("Hello", "1 + 1;", "")), OmErrC_ok);
        }
        std::ostringstream out;
        EXPECT_EQ(db.write(out, 0, true, "", -1), OmErrC_ok);
        return out.str();
    }

    // Returns the first match in index order, or nullptr when there is none, so the values looked
    // up must be unique in the database. The cast passes over specs and the database's own record,
    // which stand in the same index.
    static DbTestItem* item_with(const OmDatabase& db, const std::string& value)
    {
        for (int i = 0; i < db.get_nobjects(); ++i) {
            auto* item = dynamic_cast<DbTestItem*>(db.get_object_by_index(i));
            if (item != nullptr && item->get_var_value("v", false) == value) {
                return item;
            }
        }
        return nullptr;
    }
};

TEST_F(ImportTest, ExportWritesTheDatabaseWithAnApplicationTypeForFilesOnly)
{
    const std::string file = path("exp.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "x", "Add");
    const std::string out = path("out.omp");
    // The old content is made longer than the export so that a write without truncation would
    // leave its tail behind and be noticed.
    write_file(out, "earlier content that is longer than the export will be, much longer");
    ASSERT_EQ(db.export_db(out, nullptr, true, "Other"), OmErrC_ok) << last_raised().text;
    const std::string text = read_file(out);
    EXPECT_NE(text.find("!AppType!Other\n"), std::string::npos);
    EXPECT_EQ(text.find("!AppType!Zizev\n"), std::string::npos);
    EXPECT_EQ(text.find("earlier"), std::string::npos);
    // The other type goes into the exported header only; the open database must still carry its
    // own type afterwards, or its next save would change the type of the user's file.
    EXPECT_EQ(db.get_app_type(), "Zizev");
    EXPECT_EQ(objects_of(text), exported(db));
    EXPECT_FALSE(om_file_exists(out + ".copy"));

    std::string in_text = "replaced";
    // An empty file name sends the export to the string. The type "Other" is passed here too, but
    // the header must keep "Zizev".
    ASSERT_EQ(db.export_db("", &in_text, false, "Other"), OmErrC_ok);
    EXPECT_NE(in_text.find("!AppType!Zizev\n"), std::string::npos);
    EXPECT_EQ(in_text.find("!AppType!Other\n"), std::string::npos);
    // With neither a file nor a string there is nowhere to write, and the call still succeeds.
    EXPECT_EQ(db.export_db("", nullptr, false, ""), OmErrC_ok);
    db.set_filename("");
}

TEST_F(ImportTest, ExportFailuresTable)
{
    {
        // The database gets a name but is never loaded. The export must be refused before the
        // output file is created, hence the check that x.omp does not exist.
        OmDatabase db("Zizev");
        db.set_filename(path("nl.omp"));
        clear_errors();
        EXPECT_EQ(dbcore_severity(db.export_db(path("x.omp"), nullptr, false, "")), 3);
        EXPECT_EQ(last_raised().text, "Database file " + path("nl.omp") + " not loaded.");
        EXPECT_FALSE(om_file_exists(path("x.omp")));
        db.set_filename("");
    }
    {
        // The writer refuses a read-only database; the type is put back.
        const std::string file = path("ro.omp");
        dbcore_make_project(file);
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(file, true, false, "", false, false, false, false), OmErrC_ok);
        clear_errors();
        EXPECT_EQ(dbcore_severity(db.export_db(path("y.omp"), nullptr, false, "Other")), 3);
        EXPECT_EQ(db.get_app_type(), "Zizev");
        EXPECT_FALSE(om_file_exists(path("y.omp")));
    }
    {
        const std::string file = path("io.omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        const std::string out = path("z.omp");
        // Existing content in the target shows whether a failed export touched it: the data goes
        // to a ".copy" file first, so the target must still read "kept" and the copy must be gone.
        write_file(out, "kept");
        // Each of the copy's write, flush and close failing: the user reads
        // the file, the operation and the system's message, not "Internal
        // program error.", also when the error is thrown as it is raised.
        const std::string text = "Failed write of " + out + " (error " + std::to_string(ENOSPC) +
                                 " - " + std::strerror(ENOSPC) + ")";
        // Step 1 fails the write, step 2 the flush and step 3 the close. The fault is cleared
        // before the files are looked at, so that it cannot reach beyond the export under test.
        for (int step = 1; step <= 3; ++step) {
            SCOPED_TRACE(step);
            OmDBFileIO::reset_steps();
            OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, step);
            clear_errors();
            EXPECT_EQ(dbcore_severity(db.export_db(out, nullptr, false, "")), 3);
            OmDBFileIO::clear_fault();
            EXPECT_EQ(last_raised().text, text);
            EXPECT_EQ(omuserinfo_get(), text);
            EXPECT_EQ(read_file(out), "kept");
            EXPECT_FALSE(om_file_exists(out + ".copy"));
        }
        // Severity 3 now throws instead of returning, so the result of export_db is of no use
        // here. The text is taken from the caught record; if nothing were thrown, it would stay
        // empty and fail the comparison. The action is set back to returning before the checks,
        // because the error object is shared with the code that runs later.
        get_omerror()->set_action(OmErrAct_Throw, 3);
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
        std::string thrown;
        try {
            db.export_db(out, nullptr, false, "");
        } catch (const OmErrDetails& record) {
            thrown = record.get_details(OmErrAsp_User);
        }
        OmDBFileIO::clear_fault();
        get_omerror()->set_action(OmErrAct_Return, 3);
        EXPECT_EQ(thrown, text);
        EXPECT_EQ(read_file(out), "kept");
        db.set_filename("");
    }
}

TEST_F(ImportTest, ImportRenumbersKeepsTheTreeAndIsOneUndoStep)
{
    const std::string source = path("source.omp");
    write_file(source, source_text({}));
    const std::string file = path("target.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "local1", "Add");
    add_item(db, "local2", "Add");
    const std::string before = exported(db);
    // Read after the local items are added and right before the import, since it is the base of
    // all expected ids: a gets first, a1 first + 1, a2 first + 2 and b first + 3.
    const int first = db.next_id();

    ASSERT_EQ(db.import_db(source, nullptr), OmErrC_ok) << last_raised().text;
    // Two local items plus a and b; a1 and a2 are filed under a and do not count as top-level.
    EXPECT_EQ(db.top_count(), 4);
    DbTestItem* a = item_with(db, "a");
    DbTestItem* a1 = item_with(db, "a1");
    DbTestItem* a2 = item_with(db, "a2");
    DbTestItem* b = item_with(db, "b");
    ASSERT_TRUE(a != nullptr && a1 != nullptr && a2 != nullptr && b != nullptr);
    // Consecutive ids from the local counter, in the order of the source.
    EXPECT_EQ(a->get_id(), first);
    EXPECT_EQ(a1->get_id(), first + 1);
    EXPECT_EQ(a2->get_id(), first + 2);
    EXPECT_EQ(b->get_id(), first + 3);
    EXPECT_EQ(a1->get_parent_id(), a->get_id());
    EXPECT_EQ(a2->get_parent_id(), a->get_id());
    EXPECT_EQ(a->children(), 2);
    EXPECT_EQ(a->get_parent_id(), db.get_id());
    ASSERT_EQ(b->get_link_ids().size(), 1u);
    // The link must point to the new id of a2, first + 2. Had the source's number been kept, it
    // could name a different object here.
    EXPECT_EQ(b->get_link_ids()[0], a2->get_id());
    EXPECT_EQ(a->get_create_id(), a->get_id());
    const std::string after = exported(db);

    // One operation of its own.
    EXPECT_EQ(db.get_undo_operation(), "Import database");
    // A single undo has to take away all four items. The redo must then bring them back with the
    // same ids, as the texts are compared whole.
    ASSERT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(exported(db), before);
    EXPECT_EQ(db.get_undo_operation(), "Add");
    ASSERT_EQ(db.redo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(exported(db), after);

    // The journal holds it: a crash before the next save loses nothing.
    db.set_filename("");
    // The test does not save after the import, so the imported tree can reach this second database
    // only by replaying the journal, which dropping the name without an unload has left in place.
    DbTestDatabase again("Zizev");
    ASSERT_EQ(again.load(file, false, "", true, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(exported(again), after);
    again.set_filename("");
}

TEST_F(ImportTest, ImportFromTextAndFromNothing)
{
    const std::string file = path("t.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    const std::string text = source_text({});
    ASSERT_EQ(db.import_db("", &text), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.top_count(), 2);
    const std::string after = exported(db);
    // Neither file nor text: an empty database, so nothing is added and no
    // step is recorded.
    ASSERT_EQ(db.import_db("", nullptr), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(exported(db), after);
    EXPECT_EQ(db.get_undo_operation(), "Import database");
    // One undo goes back to no items at all, which holds only if the empty import above left no
    // step of its own.
    ASSERT_EQ(db.undo(), OmErrC_ok);
    EXPECT_EQ(db.top_count(), 0);
    db.set_filename("");
}

TEST_F(ImportTest, ImportedScriptsStayUntrustedUntilTheUserTrustsThem)
{
    const std::string file = path("t.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    // A source without scripts comes first, to show that it is the imported script and not the
    // import itself that raises the flag.
    const std::string plain = source_text({});
    ASSERT_EQ(db.import_db("", &plain), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(db.scripts_untrusted());

    bool withdrawn = false;
    // The hook writes to a local variable, so the hooks are reset right after the import, before
    // that variable goes away.
    om_dbnative_hooks().withdraw_trust = [&](const OmDatabase&) { withdrawn = true; };
    const std::string scripted = source_text({}, true);
    ASSERT_EQ(db.import_db("", &scripted), OmErrC_ok) << last_raised().text;
    om_reset_dbnative_hooks();
    EXPECT_TRUE(db.scripts_untrusted());
    EXPECT_TRUE(withdrawn);
    db.trust_scripts();
    EXPECT_FALSE(db.scripts_untrusted());
    db.set_filename("");
}

TEST_F(ImportTest, ImportFailuresLeaveTheDatabaseUnchanged)
{
    const std::string file = path("f.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "local", "Add");
    const std::string before = exported(db);
    struct Case {
        const char* note;
        std::string file;
        std::string text;
        const char* message; // "" when only the severity is checked
    };
    const std::string other_type = path("other.omp");
    dbcore_make_project(other_type, "Other");
    const Case cases[] = {
        {"missing file", path("missing.omp"), "", "Could not open the file %F"},
        {"not a database", "", "garbage\n", "The file you are opening is not a database file."},
        {"other application", other_type, "",
         "%F is not a Zizev data file (it is a Other data file)."},
    };
    for (const Case& c : cases) {
        clear_errors();
        // An empty file name in a case selects its text as the source; otherwise the file is read
        // and no text is passed.
        const int r = c.file.empty() ? db.import_db("", &c.text) : db.import_db(c.file, nullptr);
        EXPECT_TRUE(isomwarn(r)) << c.note;
        std::string message = c.message;
        // The paths are known only at run time, so "%F" in the expected message stands for the
        // file of the case. A message without it, as for "not a database", is compared as it is.
        const std::size_t at = message.find("%F");
        if (at != std::string::npos) {
            message.replace(at, 2, c.file);
        }
        EXPECT_EQ(last_raised().text, message) << c.note;
        EXPECT_EQ(exported(db), before) << c.note;
        // The local "Add" must still be the step on top, so a refused import leaves no undo step
        // either.
        EXPECT_EQ(db.get_undo_operation(), "Add") << c.note;
    }
    db.set_filename("");
}

TEST_F(ImportTest, IdenticalSpecsAreReusedAndNewOnesAdded)
{
    const std::string task = "$<owner> = init(\"me\");";
    const std::string file = path("specs.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    auto* local = new OmObjectSpec;
    local->set_name("Task");
    local->set_text(task);
    ASSERT_EQ(db.add_object(local, &db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(db.complete_operation("Add objectspec"), OmErrC_ok);
    const int nspecs = db.get_nobjectspecs();

    // Every imported spec has a twin here: none is added.
    const std::string same = source_text({{"Task", task}});
    ASSERT_EQ(db.import_db("", &same), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_nobjectspecs(), nspecs);
    ASSERT_NE(item_with(db, "a"), nullptr);
    // The item came with the spec id of the source database; it must now carry the id of the local
    // twin.
    EXPECT_EQ(item_with(db, "a")->get_specid(), local->get_id());

    // A spec whose name is free here is added under its own name.
    DbTestDatabase second("Zizev");
    // This database has no "Job" spec, so the count must grow by exactly one and the item must
    // follow the id the spec was given here.
    open(second, path("specs2.omp"));
    const int second_specs = second.get_nobjectspecs();
    const std::string fresh = source_text({{"Job", task}});
    ASSERT_EQ(second.import_db("", &fresh), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(second.get_nobjectspecs(), second_specs + 1);
    const OmObjectSpec* job = second.get_objectspec_by_name("Job");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_text(), task);
    EXPECT_EQ(item_with(second, "a")->get_specid(), job->get_id());
    EXPECT_EQ(second.get_undo_operation(), "Import database");
    second.set_filename("");
    db.set_filename("");
}

} // namespace

namespace
{

TEST_F(ImportTest, ADifferingSpecIsAddedUnderAFreeName)
{
    const std::string file = path("rename.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    auto* local = new OmObjectSpec;
    local->set_name("Task");
    local->set_text("$<owner> = init(\"me\");");
    ASSERT_EQ(db.add_object(local, &db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(db.complete_operation("Add objectspec"), OmErrC_ok);
    const int nspecs = db.get_nobjectspecs();

    // The imported "Task" differs; "Task0" is another imported spec's name,
    // so the renamed one takes "Task1", and "Job" follows the rename.
    const std::string text = source_text({{"Task", "$<owner> = init(\"you\");"},
                                          {"Task0", "$<size> = init(\"1\");"},
                                          {"Job", "inherits Task;\n$<due> = init(\"2\");"}});
    ASSERT_EQ(db.import_db("", &text), OmErrC_ok) << last_raised().text;
    // All three imported specs are added, the renamed one included; none of them replaces the
    // local "Task".
    ASSERT_EQ(db.get_nobjectspecs(), nspecs + 3);
    const OmObjectSpec* renamed = db.get_objectspec_by_name("Task1");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->get_text(), "$<owner> = init(\"you\");");
    EXPECT_EQ(db.get_objectspec_by_name("Task")->get_text(), "$<owner> = init(\"me\");");
    ASSERT_NE(db.get_objectspec_by_name("Task0"), nullptr);
    const OmObjectSpec* job = db.get_objectspec_by_name("Job");
    ASSERT_NE(job, nullptr);
    // The rename must also reach the text of specs that inherit from the renamed one. Left as
    // "inherits Task;", Job would take its owner from the local spec, "me" instead of "you".
    EXPECT_EQ(job->get_text(), "inherits Task1;\n$<due> = init(\"2\");");
    // The items used the first source spec, "Task", so they must follow it to "Task1" and not fall
    // to the local spec of the old name.
    EXPECT_EQ(item_with(db, "a")->get_specid(), renamed->get_id());
    db.set_filename("");
}

} // namespace
