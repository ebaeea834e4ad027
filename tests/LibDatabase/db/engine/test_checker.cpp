// The database checker on a deliberately damaged database: extra and
// unfilled variables, children the parent's spec does not allow, recorded
// findings, the check position and the findings page.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"

#include <functional>
#include <vector>

namespace
{

// Each test gets a small database with three kinds of damage built in, runs a checker over it and
// compares the findings as text, so wording and order are tested along with presence. SetUp builds
// two specs and then three items whose tags and variables break those specs in known places. The
// checker lives in m_db and keeps findings and a check position between runs, so most tests are
// sequences in which each step relies on the run before it. A test that needs a clean run has to
// repair the built-in damage first.
class Checker : public DbCoreFixture
{
protected:
    // The order matters: the base SetUp registers DbTestItem and fixes the clock, the load readies
    // the database, and both specs have to exist before the first task_item call, which reads the
    // id of m_task.
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        ASSERT_EQ(m_db.load("", false, "", false, false, false), OmErrC_ok) << last_raised().text;
        // Task defines the variables Name and Status and allows children only under Step. An item
        // with other variables, or with a child under another tag, therefore breaks it.
        m_task = add_spec("Task", "$<Name> = prompt();\n$<Status> = init(\"new\");\n"
                                  "$[Step] = ${Task}[];\n");
        m_top = add_spec("Top", "$[Item] = ${Task}[];\n");
        m_db.set_specid(m_top->get_id());

        // A parent with a variable its spec does not define, and a child
        // under a member tag its spec does not allow, with a prompted
        // variable nobody filled in.
        m_parent = task_item(&m_db, "Item");
        // Task's text has no Old, so this one variable gives the parent its "Extra variables"
        // finding.
        m_parent->add_var(new OmVariable("Old", "x", true));
        // The parent follows Task, which lists only Step, so the tag Wrong gives the child its
        // "Not valid child" finding. With the Name line below, the child has two findings and the
        // parent one.
        m_child = task_item(m_parent, "Wrong");
        m_child->get_var_by_tag("Name", false)->set_value("", false);
        // At the top level a wrong member tag is never reported.
        m_stray = task_item(&m_db, "Wrong");
    }

    // Parses the text before adding the spec, so a mistake in a test's spec text is reported here
    // and not later as a puzzling finding. EXPECT_EQ is used because the ASSERT macros need a
    // function that returns void.
    OmObjectSpec* add_spec(const std::string& name, const std::string& text)
    {
        auto* spec = new OmObjectSpec;
        spec->set_name(name);
        spec->set_text(text);
        int line = 0;
        EXPECT_EQ(spec->parse(&line), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(m_db.add_object(spec, &m_db, OmDatabase::C_SpecTag, "", -1, "", -1), OmErrC_ok)
            << last_raised().text;
        return spec;
    }

    // Builds an item that fits Task: the same two variables, with Name marked as a prompt as in
    // the spec. Any finding then comes from what a test changes afterwards, or from the member
    // tag. The container follows from the parent: "DB:X" for the database, "CH" for an item.
    DbTestItem* task_item(OmDBObject* parent, const std::string& member_tag)
    {
        auto* item = new DbTestItem;
        auto* name = new OmVariable("Name", "Ann", true);
        name->set_isprompt(true);
        item->add_var(name);
        item->add_var(new OmVariable("Status", "new", true));
        EXPECT_EQ(
            m_db.add_object(item, parent, parent == &m_db ? "DB:X" : "CH", member_tag, -1, "", -1),
            OmErrC_ok)
            << last_raised().text;
        // The item is added with spec id -1 and gets Task only here; without this line it would
        // not refer to the spec its variables are meant to match.
        item->set_specid(m_task->get_id());
        return item;
    }

    // Gives one line per finding, the object's id and the short message, in the checker's own
    // order. No findings give an empty string, which is what the tests compare with after a clean
    // run.
    std::string findings() const
    {
        std::string out;
        const OmDBChecker& checker = m_db.get_checker();
        for (int i = 0; i < checker.get_nitems(); ++i) {
            const OmDBCheckItem* item = checker.get_item_by_index(i);
            out += std::to_string(item->get_id()) + " " + item->get_short_message() + "\n";
        }
        return out;
    }

    DbTestDatabase m_db;
    // Plain pointers to objects handed to m_db in SetUp. Nothing here deletes them, so they may be
    // used only while the database still holds the objects.
    OmObjectSpec* m_task = nullptr;
    OmObjectSpec* m_top = nullptr;
    DbTestItem* m_parent = nullptr;
    DbTestItem* m_child = nullptr;
    DbTestItem* m_stray = nullptr;
};

TEST_F(Checker, FindingsOnADamagedDatabase)
{
    OmDBChecker& checker = m_db.edit_checker();
    ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
    const std::string p = std::to_string(m_parent->get_id());
    const std::string c = std::to_string(m_child->get_id());
    EXPECT_EQ(findings(),
              p + " Extra variables\n" + c + " Not valid child\n" + c + " Unfilled variables\n");
    EXPECT_EQ(checker.get_item_by_index(0)->get_message(),
              "This entry has the following additional variables: Old."
              "   You will need to edit the object and remove them.");
    EXPECT_EQ(checker.get_item_by_index(0)->get_error_code(),
              static_cast<int>(OmDatabase::OmErrC_ExtraVariables));
    EXPECT_EQ(checker.get_item_by_index(1)->get_message(),
              "This child entry (Name:Wrong) is not in the list of valid child names for the "
              "parent.   It will need to be moved or change type.");
    EXPECT_EQ(checker.get_item_by_index(2)->get_message(),
              "This entry has the following unfilled variables: Name."
              "   You will need to edit the object and supply a value.");
    EXPECT_TRUE(checker.has_error(m_child->get_id()));
    EXPECT_FALSE(checker.has_error(m_stray->get_id()));
    // Findings remain: the position stays where it was.
    EXPECT_EQ(checker.get_last_check_time(), 0);
    EXPECT_EQ(checker.get_last_check_count(), -10000);

    std::vector<std::string> names;
    EXPECT_TRUE(checker.extra_variables(m_parent->get_id(), names));
    EXPECT_EQ(names, std::vector<std::string>{"Old"});
    // The vector still holds "Old" from the call before, so this also tests that a call that finds
    // nothing empties the list.
    EXPECT_FALSE(checker.extra_variables(m_child->get_id(), names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(checker.is_bastard(m_stray->get_id()));
    // No object has this id; the answer is a plain false, not an error.
    EXPECT_FALSE(checker.is_bastard(99999));
}

// Undoes the three kinds of damage one by one, then checks that a run without findings moves the
// position, and that later runs start from there.
TEST_F(Checker, RepairedDatabaseRunsCleanAndMovesThePosition)
{
    OmDBChecker& checker = m_db.edit_checker();
    ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
    ASSERT_EQ(checker.remove_extra_vars(m_parent->get_id()), OmErrC_ok);
    EXPECT_EQ(m_parent->get_var_by_tag("Old", false), nullptr);
    EXPECT_NE(m_parent->get_var_by_tag("Name", false), nullptr);
    ASSERT_EQ(m_db.reparent(m_child, m_parent, "Step"), OmErrC_ok);
    m_child->get_var_by_tag("Name", false)->set_value("Bob", true);
    m_child->mark_changed(OMLOC, true);

    ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
    EXPECT_EQ(findings(), "");
    // Exact equality works because the fixture's clock stands still; with a running clock the two
    // times could differ.
    EXPECT_EQ(checker.get_last_check_time(), OmDateUtils::now().get_time_t());
    EXPECT_EQ(checker.get_last_check_count(), OmUpdateCounter::get_counter(false));

    // Within the interval and with nothing changed, an unforced check does
    // nothing, even on damage that stamped nothing.
    m_child->get_var_by_tag("Name", false)->set_value("", false);
    ASSERT_EQ(checker.periodic_check(1, false), OmErrC_ok);
    EXPECT_EQ(findings(), "");
    // A forced run examines only objects changed since the clean run.
    ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
    EXPECT_EQ(findings(), "");
    // Drops the limit to changed objects, and the interval too: the next run is unforced and still
    // finds the child's variable.
    checker.force_full_check();
    ASSERT_EQ(checker.periodic_check(1, false), OmErrC_ok);
    EXPECT_EQ(findings(), std::to_string(m_child->get_id()) + " Unfilled variables\n");
}

// Opens the child in an edit and runs the checks directly. Only the "Unfilled variables" finding
// is held back; the wrong member tag is still reported for the same object.
TEST_F(Checker, ObjectsInAnEditGetNoUnfilledFinding)
{
    ASSERT_EQ(m_db.edit_object(m_child->get_id(), false, -1), OmErrC_ok) << last_raised().text;
    OmDBChecker& checker = m_db.edit_checker();
    ASSERT_EQ(checker.run_checks(), OmErrC_ok);
    const std::string c = std::to_string(m_child->get_id());
    EXPECT_EQ(findings().find(c + " Unfilled"), std::string::npos);
    EXPECT_NE(findings().find(c + " Not valid child"), std::string::npos);
    ASSERT_EQ(m_db.revert_object(m_child->get_id()), OmErrC_ok);
}

TEST_F(Checker, RecordedFindingsSurviveRunsAndHoldThePosition)
{
    OmDBChecker& checker = m_db.edit_checker();
    // The built-in damage is repaired first, so the recorded finding is the only one that can be
    // left after the run.
    ASSERT_EQ(checker.remove_extra_vars(m_parent->get_id()), OmErrC_ok);
    ASSERT_EQ(m_db.reparent(m_child, m_parent, "Step"), OmErrC_ok);
    m_child->get_var_by_tag("Name", false)->set_value("Bob", true);
    const int circular = 4242;
    checker.record_error(*m_stray, circular, "Circular", "Depends on itself.");
    ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
    EXPECT_EQ(findings(), std::to_string(m_stray->get_id()) + " Circular\n");
    // The run itself finds nothing wrong, yet the recorded finding alone is enough to keep the
    // position from moving.
    EXPECT_EQ(checker.get_last_check_count(), -10000);

    // clear_error goes by error code, not by object id. No finding has code 77, so the count stays
    // at 1 until the recorded code is given.
    checker.clear_error(77);
    EXPECT_EQ(checker.get_nitems(), 1);
    checker.clear_error(circular);
    EXPECT_EQ(checker.get_nitems(), 0);
}

// While a finding holds the position, every run still gives what a check
// of every object changed since the last clean run gives, in that order,
// but checks again only what changed since the run before: the object, the
// children of a changed parent, an object in an edit or out of one.
TEST_F(Checker, RunsWithFindingsCheckOnlyWhatChangedSinceTheLastRun)
{
    OmDBChecker& checker = m_db.edit_checker();
    checker.record_error(*m_stray, 4242, "Circular", "Depends on itself.");
    // Leaves out the recorded finding, which the oracle's separate checker never received; with it
    // the two texts could not match.
    const auto object_findings = [](const OmDBChecker& c) {
        std::string out;
        for (int i = 0; i < c.get_nitems(); ++i) {
            const OmDBCheckItem* item = c.get_item_by_index(i);
            if (item->get_error_code() != 4242) {
                out += std::to_string(item->get_id()) + " " + item->get_short_message() + "\n";
            }
        }
        return out;
    };
    // The oracle: a checker of its own that checks every object.
    const auto everything = [&] {
        OmDBChecker all;
        all.set_database(&m_db);
        all.force_full_check();
        EXPECT_EQ(all.periodic_check(0, true), OmErrC_ok);
        return object_findings(all);
    };
    ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
    // The specs and the four items.
    const int objects = checker.get_checked_count();
    EXPECT_EQ(objects, m_db.get_nobjects());
    EXPECT_EQ(object_findings(checker), everything());

    struct Step {
        const char* what;
        // Returns void because ASSERT_EQ is used inside some of the changes. A failure there
        // leaves only that lambda, and the loop still goes on to the check.
        std::function<void()> change;
        int checked;
    };
    // The steps share one checker and build on each other, so each count is relative to the run
    // before. Marking the parent gives 2, the parent and its child; opening the child in an edit
    // gives 1. Moving or adding a step can change the counts after it.
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, 0},
        {"the stray's name filled in",
         [&] {
             m_stray->get_var_by_tag("Name", false)->set_value("", true);
             m_stray->mark_changed(OMLOC, true);
         },
         1},
        {"the parent changed: its child is checked too",
         [&] { m_parent->mark_changed(OMLOC, true); }, 2},
        {"the child opened in an edit",
         [&] { ASSERT_EQ(m_db.edit_object(m_child->get_id(), false, -1), OmErrC_ok); }, 1},
        {"the child's edit undone",
         [&] { ASSERT_EQ(m_db.revert_object(m_child->get_id()), OmErrC_ok); }, 1},
        {"the stray brought into line without a mark, and named to check again",
         [&] {
             m_stray->get_var_by_tag("Name", false)->set_value("Cy", false);
             checker.recheck(m_stray->get_id());
         },
         1},
        {"every object read anew", [&] { checker.objects_replaced(); }, objects},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_EQ(checker.periodic_check(1, true), OmErrC_ok);
        // The count shows that little was checked, and the comparison with the oracle shows that
        // nothing was lost by it: findings of objects skipped in this run must still be listed.
        EXPECT_EQ(checker.get_checked_count(), step.checked);
        EXPECT_EQ(object_findings(checker), everything());
        EXPECT_EQ(checker.get_last_check_count(), -10000);
    }
}

// Uses recorded findings only and never runs a check, so the damage from SetUp adds nothing to the
// counts.
TEST_F(Checker, UploadClearAndResultsPage)
{
    OmDBChecker& checker = m_db.edit_checker();
    checker.record_error(*m_child, 1, "one", "First finding.");
    OmDBChecker other;
    other.record_error(*m_child, 2, "two", "Second finding.");
    other.record_error(*m_parent, 3, "three", "Third finding.");
    ASSERT_EQ(checker.upload(other), OmErrC_ok);
    EXPECT_EQ(checker.get_nitems(), 3);
    // Uploaded findings go after those already there: one of its own plus two from the other
    // checker makes "three" the last, at index 2. An index outside 0 to 2 gives null.
    EXPECT_EQ(checker.get_item_by_index(2)->get_short_message(), "three");
    EXPECT_EQ(checker.get_item_by_index(3), nullptr);
    EXPECT_EQ(checker.get_item_by_index(-1), nullptr);

    OmMarkupPage page(false);
    ASSERT_EQ(checker.object_results(m_child->get_id(), page), OmErrC_ok);
    // Two of the three findings belong to the child; the parent's "Third finding." must not appear
    // on the child's page.
    ASSERT_EQ(page.get_nelements(), 2);
    const auto* first = dynamic_cast<const OmMarkupParagraph*>(page.get_element_by_index(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_raw_text(), "First finding.");
    EXPECT_EQ(first->get_foreground(), "#FF0000");
    EXPECT_TRUE(first->get_bold());
    EXPECT_EQ(first->get_header_level(), 0);

    OmDBChecker copy(checker);
    EXPECT_TRUE(copy == checker);
    // Here -1 clears the findings of all three codes. The copy keeps its own list, so the two are
    // no longer equal.
    checker.clear_error(-1);
    EXPECT_EQ(checker.get_nitems(), 0);
    EXPECT_FALSE(copy == checker);
}

// The objects passed in do have damage, but a checker with no database set returns OmErrC_ok,
// records nothing and leaves the variable Old in place.
TEST_F(Checker, WithoutADatabaseNothingHappens)
{
    OmDBChecker checker;
    EXPECT_EQ(checker.periodic_check(0, true), OmErrC_ok);
    EXPECT_EQ(checker.check_object(*m_child), OmErrC_ok);
    EXPECT_EQ(checker.remove_extra_vars(m_parent->get_id()), OmErrC_ok);
    EXPECT_FALSE(checker.is_bastard(m_child->get_id()));
    EXPECT_EQ(checker.get_nitems(), 0);
    EXPECT_NE(m_parent->get_var_by_tag("Old", false), nullptr);
}

} // namespace

namespace
{

// Writes the database's record as text, puts two link records into it and reads it back, which
// gives the database links without any shared copy to pull from.
TEST_F(Checker, LinksFromANewerProgramArePausedFindings)
{
    // Two links read with the database's record; the database marks them
    // when a pulled copy came from a newer program.
    std::ostringstream out;
    m_db.write_class(out, 0);
    std::string text = out.str();
    std::ostringstream links;
    links << "@External\n";
    OmExternalDB(108, "a.omp").write_class(links, 0);
    links << "@External\n";
    OmExternalDB(108, "b.omp").write_class(links, 0);
    // Inserts the links just after the record's first line, so they are read as part of the
    // database's record.
    text.insert(text.find('\n') + 1, links.str());
    std::istringstream in(text);
    ASSERT_EQ(m_db.read_class(in, 0), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(m_db.get_nexternals(), 2);
    m_db.get_external_no(0)->set_dbwarning(true);
    m_db.get_external_no(1)->set_dbwarning(true);

    OmDBChecker& checker = m_db.edit_checker();
    ASSERT_EQ(checker.run_checks(), OmErrC_ok);
    int paused = 0;
    for (int i = 0; i < checker.get_nitems(); ++i) {
        const OmDBCheckItem* item = checker.get_item_by_index(i);
        if (item->get_error_code() == OmDatabase::OmErrC_NewerAppVersion) {
            ++paused;
            // The finding is placed on the database object itself, not on an id of the link. Both
            // findings thus have the same id, code and text, and the count of 2 below shows that
            // they are not merged.
            EXPECT_EQ(item->get_id(), m_db.get_id());
            EXPECT_EQ(item->get_message(), OmDBChecker::C_NewerAppText);
            EXPECT_EQ(item->get_short_message(), OmDBChecker::C_NewerAppText);
        }
    }
    EXPECT_EQ(paused, 2);
    // A second run replaces them rather than adding more.
    ASSERT_EQ(checker.run_checks(), OmErrC_ok);
    // Two paused links plus the three findings of the damage from SetUp, which this test leaves
    // unrepaired.
    EXPECT_EQ(checker.get_nitems(), 2 + 3);
}

} // namespace
