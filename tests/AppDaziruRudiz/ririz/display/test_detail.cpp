// The entry detail page: golden HTML pages, the toggles and titles that try
// to inject markup. Set OM_WRITE_GOLDEN to a folder to write the pages there
// when they change on purpose.
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/dateset/omdateset.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "displaytest.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Draws entries as detail pages and checks them in two forms: as HTML text, compared with stored
// pages or searched for fragments, and as label and text pairs taken from the page's first table.
// SetUp gives each test a new project with one resource; the tests then add entries and mostly
// write calculated values straight into them. The last test differs: it fills a sample project and
// runs full passes at set clock times, because the due date it checks has to come out of the
// calculation itself.
class DetailTest : public DisplayFixture
{
protected:
    std::unique_ptr<Zizev> m_project;
    Resource* m_me = nullptr;
    void SetUp() override
    {
        // The base class sets the image names img1, img2 and so on. They must be in place before a
        // page is drawn, or the stored pages would not match.
        DisplayFixture::SetUp();
        m_project = open_project();
        m_me = add_resource(*m_project, "Me");
    }
    // Makes a new display for each call, so what a page shows depends on the project and on these
    // flags, not on an earlier page. The flags are passed on in the order dump_markup takes them.
    std::string html(int id, bool details = false, bool related = false, bool all = false,
                     bool heading = false) const
    {
        RirizDisplay display(*m_project);
        return OmHtmlRenderer::to_string(
            display.dump_markup(id, -1, details, related, all, heading));
    }
    static void golden(const std::string& name, const std::string& page)
    {
        // Writing comes before the comparison, so a changed page is saved even though the check
        // below then fails; it goes on failing until the stored page is replaced. The folder must
        // exist already, since ofstream does not create one.
        if (const char* folder = std::getenv("OM_WRITE_GOLDEN")) {
            std::ofstream(std::string(folder) + "/" + name) << page;
        }
        EXPECT_EQ(page, omtest::read_data(("planner/" + name).c_str())) << name;
    }
};
} // namespace

TEST_F(DetailTest, GoldenPages)
{
    RirizEntry* parent = add_entry(*m_project, nullptr, 'O', "Release 2.0");
    RirizEntry* task = add_entry(*m_project, parent, 'T', "Write notes");
    // No pass runs in this test, so the calculated halves of the pairs are filled in by hand. All
    // dates are fixed because the page is compared as one whole string.
    task->person_pair().calc = m_me->get_id();
    task->edit_priority().set_priority(50);
    task->priority_pair().calc = 52.7;
    task->edit_due().set_duration_orig(hours(4));
    // Takes the entered 4 hours over into the calculated duration, as a pass would.
    task->edit_due().recalculate_duration(true);
    task->edit_due().set_due_calc(pdate(2027, 1, 8, 17));
    task->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 6, 11)));
    // Five planned slots of one hour, on 5 to 9 January, which is more than the 4 hours of the
    // task's duration.
    for (int d = 5; d <= 9; ++d) {
        task->edit_plan().edit_planned().add(
            OmDateSlot(pdate(2027, 1, d, 9), pdate(2027, 1, d, 10)), m_me->get_id());
    }
    task->set_text("First line\nSecond line");
    RirizEntry* meeting = add_entry(*m_project, nullptr, 'A', "Team meeting");
    meeting->person_pair().calc = m_me->get_id();
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 5, 14), pdate(2027, 1, 5, 15)));
    RirizEntry* note = add_entry(*m_project, nullptr, 'J', "Diary");
    // Start and end are the same moment, so this page covers a note without any length.
    note->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 8)));

    golden("detail_task.html", html(task->get_id()));
    golden("detail_appointment.html", html(meeting->get_id()));
    golden("detail_note.html", html(note->get_id()));
    golden("detail_parent.html", html(parent->get_id(), true));
}

TEST_F(DetailTest, SectionsAndToggles)
{
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', "Task");
    task->person_pair().calc = m_me->get_id();
    // An id that belongs to no entry still gives a page, just one without a table.
    EXPECT_EQ(html(99999).find("<table"), std::string::npos);
    // With heading set, the field table and the details toggle are both left out.
    const std::string heading = html(task->get_id(), false, false, false, true);
    EXPECT_EQ(heading.find("<table"), std::string::npos);
    EXPECT_EQ(heading.find(RirizDisplay::C_ShowDetails), std::string::npos);
    // A toggle names what it would change to: the plain page offers to show details, the detailed
    // page to hide them.
    EXPECT_NE(html(task->get_id()).find(RirizDisplay::C_ShowDetails), std::string::npos);
    EXPECT_NE(html(task->get_id(), true).find(RirizDisplay::C_HideDetails), std::string::npos);
    EXPECT_NE(html(task->get_id()).find(RirizDisplay::C_ShowRelated), std::string::npos);
    EXPECT_NE(html(task->get_id(), false, true).find(RirizDisplay::C_HideRelated),
              std::string::npos);
    EXPECT_NE(html(task->get_id(), false, true).find("Related Tasks"), std::string::npos);

    // 25 links: 20 and the toggle; all 25 on request.
    for (int i = 0; i < 25; ++i) {
        RirizEntry* other = add_entry(*m_project, nullptr, 'J', "Linked " + std::to_string(i));
        task->add_tag(*m_project, other->get_id());
    }
    const std::string few = html(task->get_id());
    EXPECT_NE(few.find(RirizDisplay::C_ShowAllLinks), std::string::npos);
    // The titles count from 0, so "Linked 24" is the last of the 25 and is the one to look for
    // past the first 20.
    EXPECT_EQ(few.find("Linked 24"), std::string::npos);
    const std::string all = html(task->get_id(), false, false, true);
    EXPECT_NE(all.find(RirizDisplay::C_ShowFewLinks), std::string::npos);
    EXPECT_NE(all.find("Linked 24"), std::string::npos);
}

TEST_F(DetailTest, InjectedTextStaysText)
{
    // An escape byte stands before some of the brackets, to check that it cannot carry them
    // through as markup. The literal is split before the "a" because a is a hex digit, and "\x1ba"
    // would be read as one longer escape.
    const std::string evil = "<img src=x onerror=alert(1)>\x1b<\x1b/\x1b"
                             "a\x1b>";
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', evil);
    RirizEntry* other = add_entry(*m_project, nullptr, 'T', "Other\x1b<u>");
    // The link brings the other entry's title onto this page, so titles of linked entries are
    // covered too.
    task->add_tag(*m_project, other->get_id());
    task->set_text(evil);
    const std::string page = html(task->get_id(), true);
    EXPECT_EQ(page.find("<img src=x"), std::string::npos);
    EXPECT_EQ(page.find("<u>"), std::string::npos);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    // The text must still be there in escaped form. Without this check, a page that dropped the
    // title altogether would pass.
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
}

namespace
{
// The field rows of a page as label and text pairs.
std::vector<std::pair<std::string, std::string>> field_rows(const OmMarkupPage& page)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < page.get_nelements(); ++i) {
        // Elements that are not tables give null here and are passed over.
        const auto* table = dynamic_cast<const OmMarkupTable*>(page.get_element_by_index(i));
        if (table == nullptr) {
            continue;
        }
        for (int r = 0; r < table->get_nrows(); ++r) {
            // get_cell takes the column first, then the row. The table needs at least two columns:
            // the label is in column 0, the text in column 1.
            rows.emplace_back(table->get_cell(0, r).m_paragraph.get_raw_text(),
                              table->get_cell(1, r).m_paragraph.get_raw_text());
        }
        // Stops after the first table, so rows of later tables do not get mixed in with the
        // fields.
        break;
    }
    return rows;
}

bool has_row(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& label,
             const std::string& text)
{
    for (const auto& r : rows) {
        // An empty text matches any text, which is how has_label works. An empty label is compared
        // like any other and finds the further lines that stand below a labelled row.
        if (r.first == label && (text.empty() || r.second == text)) {
            return true;
        }
    }
    return false;
}

bool has_label(const std::vector<std::pair<std::string, std::string>>& rows,
               const std::string& label)
{
    return has_row(rows, label, "");
}
} // namespace

// The rows of the schedule and effort, each shown only in its state.
TEST_F(DetailTest, ScheduleAndEffortRows)
{
    TimeType* desk = add_timetype(*m_project, "Desk");
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', "Task");
    task->person_pair().calc = m_me->get_id();
    task->timetype_pair().calc = desk->get_id();
    task->edit_priority().set_priority(50);
    // Differs from the entry's own priority of 50, so the page has two figures to show: 52.7 as
    // calculated, and "Own priority: 50.0" with details.
    task->priority_pair().calc = 52.7;
    task->edit_due().set_duration_orig(hours(4));
    task->edit_due().recalculate_duration(true);
    task->edit_due().set_due_calc(pdate(2027, 1, 8, 17));
    // One slot of two hours for this person, the source of the "02:00:00" expected as Planned
    // Time.
    task->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11)),
                                         m_me->get_id());
    OmDateSet none;
    task->edit_plan().add_predicted(pdate(2027, 1, 5, 9), pdate(2027, 1, 6, 9), none,
                                    OmDate::C_Blank, -1, OmDate::C_Blank, -1, OmDuration());
    RirizDisplay display(*m_project);
    const auto plain =
        field_rows(display.dump_markup(task->get_id(), -1, false, false, false, false));
    const auto full =
        field_rows(display.dump_markup(task->get_id(), -1, true, false, false, false));
    // A null text accepts any text, for rows where just the presence counts. The two flags say
    // whether the row is expected on the plain page and on the page with details.
    struct Case {
        const char* label;
        const char* text;
        bool plain;
        bool details;
    };
    // Priority is listed twice because its digits depend on the page: one decimal without details,
    // nine with them. Due By is "Inherited." since the task has a calculated due date but none
    // entered. The last three rows belong to states this task is not in and must be missing from
    // both pages.
    const Case cases[] = {
        {"Priority", "52.7", true, false},
        {"Priority", "52.700000000", false, true},
        {"", "Own priority: 50.0", false, true},
        {"", "Priority came from: This entry.", false, true},
        {"Must Start By", nullptr, false, true},
        {"Ideal Start", nullptr, false, true},
        {"Due By", nullptr, true, true},
        {"", "Inherited.", false, true},
        {"Duration", "04:00:00", true, true},
        {"Planned Time", "02:00:00", true, true},
        {"Time Spent", "00:00:00", false, true},
        {"Time Type", "Desk", true, true},
        {"Person", nullptr, false, false},
        {"Repeat Due", nullptr, false, false},
        {"Depend Remaining", nullptr, false, false},
    };
    for (const Case& c : cases) {
        const std::string text = c.text != nullptr ? c.text : "";
        EXPECT_EQ(has_row(plain, c.label, text), c.plain) << c.label << " " << text;
        EXPECT_EQ(has_row(full, c.label, text), c.details) << c.label << " " << text << " details";
    }

    // An entered due date that the calculation moved is shown as entered.
    task->edit_due().set_due_orig(pdate(2027, 1, 9, 17));
    task->edit_due().set_due_calc(pdate(2027, 1, 8, 17));
    // The same display is used again: it reads the entry when it draws, so the changed due date
    // shows up without making a new one.
    const auto moved =
        field_rows(display.dump_markup(task->get_id(), -1, true, false, false, false));
    EXPECT_TRUE(has_row(moved, "", "Original: " + pdate(2027, 1, 9, 17).to_string("%C")));
    EXPECT_FALSE(has_row(moved, "", "Inherited."));

    // A note has its time and duration only.
    RirizEntry* note = add_entry(*m_project, nullptr, 'J', "Note");
    note->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 9)));
    // The note is given a time type on purpose: the row must be missing because of the kind of
    // entry, not for want of a value.
    note->timetype_pair().calc = desk->get_id();
    const auto note_rows =
        field_rows(display.dump_markup(note->get_id(), -1, true, false, false, false));
    for (const char* label : {"Priority", "Due By", "Time Spent", "Time Type", "Completion"}) {
        EXPECT_FALSE(has_label(note_rows, label)) << label;
    }
    EXPECT_TRUE(has_label(note_rows, "Duration"));
}

// A total is shown where the entries below an entry, or its rule, make one
// that differs from the duration; a task without either shows none, also
// while its duration has changed and the pass that works its total out is
// still to come.
TEST_F(DetailTest, OnlyAnEntryWithChildrenOrARuleShowsATotal)
{
    RirizEntry* group = add_entry(*m_project, nullptr, 'T', "Group");
    RirizEntry* first = add_entry(*m_project, group, 'T', "First");
    RirizEntry* second = add_entry(*m_project, group, 'T', "Second");
    RirizEntry* alone = add_entry(*m_project, nullptr, 'T', "Alone");
    first->edit_due().set_duration_orig(hours(2));
    second->edit_due().set_duration_orig(hours(3));
    alone->edit_due().set_duration_orig(hours(4));
    // The children come before the group, so that their durations are worked out when the group
    // adds them up: 2 + 3 = 5 hours.
    for (RirizEntry* e : {first, second, alone, group}) {
        e->edit_due().recalculate_duration(true);
    }
    // Entered after the last pass.
    alone->edit_due().set_duration_orig(hours(6));
    RirizDisplay display(*m_project);
    // Draws the page again at each call, so the rows reflect the entry as it is at that moment.
    const auto rows = [&](const RirizEntry* e) {
        return field_rows(display.dump_markup(e->get_id(), -1, false, false, false, false));
    };
    // The group's duration is its entries' total: no second line for it.
    EXPECT_TRUE(has_row(rows(group), "Duration", "05:00:00"));
    EXPECT_FALSE(has_label(rows(group), "Total Duration"));
    EXPECT_TRUE(has_row(rows(alone), "Duration", "06:00:00"));
    EXPECT_FALSE(has_label(rows(alone), "Total Duration"));
    EXPECT_FALSE(has_label(rows(first), "Total Duration"));
}

// Variables: underscores read as blanks, private ones only with details,
// system values never; location and URL values link.
TEST_F(DetailTest, VariableRows)
{
    RirizEntry* place = add_entry(*m_project, nullptr, 'L', "Office");
    // The underscore in the name is expected as a blank in the label, "Door code".
    place->add_var(new OmVariable("Door_code", "1234", true));
    auto* secret = new OmVariable("Alarm", "9876", true);
    // Private hides the variable from the plain page; a system value, set further down, stays
    // hidden with details as well.
    secret->set_private(true);
    place->add_var(secret);
    auto* system = new OmVariable("Internal", "x", true);
    system->set_issysvalue(true);
    place->add_var(system);
    // The ampersand and the quotes test the link attribute: they must come out as &amp; and
    // &quot;, or the quote would end the href early.
    auto* site = new OmVariable("Site", "https://example.org/a?b=1&c=\"2\"", true);
    site->set_constraint(OmVarSpec::E_Url);
    place->add_var(site);
    // A pair of coordinates, which the page turns into a link to a map search.
    auto* where = new OmVariable("Where", "51.5,-0.12", true);
    where->set_constraint(OmVarSpec::E_Location);
    place->add_var(where);

    const auto plain = field_rows(
        RirizDisplay(*m_project).dump_markup(place->get_id(), -1, false, false, false, false));
    const auto full = field_rows(
        RirizDisplay(*m_project).dump_markup(place->get_id(), -1, true, false, false, false));
    EXPECT_TRUE(has_row(plain, "Door code", "1234"));
    EXPECT_FALSE(has_label(plain, "Alarm"));
    EXPECT_TRUE(has_row(full, "Alarm", "9876"));
    EXPECT_FALSE(has_label(full, "Internal"));
    EXPECT_TRUE(has_label(full, "Where"));

    const std::string page = html(place->get_id());
    EXPECT_NE(page.find("href=\"https://example.org/a?b=1&amp;c=&quot;2&quot;\""),
              std::string::npos);
    EXPECT_NE(page.find("/maps/search/?api=1&amp;query="), std::string::npos);
    // A script link in a URL value is not made a link.
    site->set_value("javascript:alert(1)", true);
    EXPECT_EQ(html(place->get_id()).find("href=\"javascript"), std::string::npos);
}

// A task without a due date of its own that another one waits for shows
// the due date the plan handed back to it from the end of the look-ahead:
// the same text after every full pass of a day, at a whole minute, and
// later on the next day.
TEST_F(DetailTest, ADueStandingInForNoneReadsTheSameAllDay)
{
    // Declared before the project, so it is destroyed after it and the folder outlives the project
    // that has its file there.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("Sample.omp").toStdString();
    // Three months on is a Monday, when the look-ahead's own end lies
    // within the working hours.
    const OmDate morning = pdate(2027, 1, 5, 10, 14) + OmDuration(27);
    // The clock is set before the project is created and filled, so that both happen at the time
    // of the first pass.
    set_now(morning);
    Zizev sample;
    ASSERT_EQ(sample.create(file, false), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(ProjectSample::fill(sample), OmErrC_ok) << last_raised().text;
    RirizEntry* first = nullptr;
    // Looks through the children of the top entries, as the task sits one level down. The outer
    // loop ends once a folder has given a match.
    for (int i = 0; i < sample.get_nentries() && first == nullptr; ++i) {
        const RirizEntry* folder = sample.get_entry_index(i);
        for (int c = 0; c < folder->get_nchildren(); ++c) {
            if (folder->get_child_no(c)->get_summary() == ProjectSample::C_FirstTask) {
                first = folder->get_child_no(c);
            }
        }
    }
    // The lambda below uses the pointer without a check, so the test has to stop here if the task
    // was not found.
    ASSERT_NE(first, nullptr);
    const auto due_by = [&](const OmDate& when) {
        set_now(when);
        // Between these passes just the clock moves and no entry is edited. Without the forcing, a
        // pass over changes would have no edit to work on.
        sample.force_recalculate(true, true, true, true);
        EXPECT_EQ(sample.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
        RirizDisplay display(sample);
        for (const auto& [label, text] :
             field_rows(display.dump_markup(first->get_id(), -1, false, false, false, false))) {
            if (label == "Due By") {
                return text;
            }
        }
        // Stands in for a missing row, so that it fails the comparison with a readable text.
        return std::string("(no Due By row)");
    };
    const std::string shown = due_by(morning);
    // Read after the first pass, and kept as a copy that the later passes cannot alter.
    const OmDate due = first->get_due().get_due_calc();
    ASSERT_TRUE(due.is_ok());
    EXPECT_EQ(due.get_time_t() % 60, 0) << due;
    EXPECT_EQ(shown, due.to_string("%C"));
    // Full passes later in the day, one of them within work hours.
    for (const OmDate& later : {morning + OmDuration(27), pdate(2027, 1, 5, 16, 2) + OmDuration(45),
                                pdate(2027, 1, 5, 23, 59) + OmDuration(59)}) {
        EXPECT_EQ(due_by(later), shown) << later;
        // The date is compared as well as the text, since two dates can differ by less than the
        // text shows.
        EXPECT_EQ(first->get_due().get_due_calc(), due) << later;
    }
    // The same time of day one day later. The pass is run for its effect on the due date, so the
    // returned text is not used.
    due_by(pdate(2027, 1, 6, 10, 14) + OmDuration(27));
    const OmDate next = first->get_due().get_due_calc();
    EXPECT_GT(next, due) << "a day later";
    EXPECT_EQ(next.get_time_t() % 60, 0) << next;
}
