/*
 * Puts people and tasks into a small project, has the views turn it into markup or tree rows, and
 * compares the text and colours that come out. The fixture builds the project first, then the
 * display and the view over it, and hands three entries to one person. Each test adds what it
 * needs before it builds a page. Assignments and priorities go straight into the calculated
 * values, so the page tests need no recalculation; the day view test runs one on purpose.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/projectviewqt.h"
#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The People section of the project view, the details' person row and the
// day view's own query.
class PeopleTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the settings, the display and the view each take *m_project, so the
        // project is built first, and the view takes *m_display, so that is made before it.
        ViewsFixture::SetUp();
        build_project();
        m_project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_view.initialise(*m_project, *m_display, m_calendar);
        for (RirizEntry* e : {m_a1, m_a2, m_beta}) {
            e->person_pair().calc = m_ann->get_id();
        }
    }
    // The People table's rows, cells joined by "|".
    std::vector<std::string> people_rows()
    {
        OmMarkupPage page(false);
        EXPECT_EQ(m_view.build_page(page), OmErrC_ok);
        std::vector<std::string> out;
        // Remembers whether the nearest earlier element that is not a table was the "People"
        // heading. Tables under other headings are passed over, and the next heading switches it
        // off again.
        bool in_people = false;
        for (int i = 0; i < page.get_nelements(); ++i) {
            const OmMarkupElement* e = page.get_element_by_index(i);
            if (const auto* t = dynamic_cast<const OmMarkupTable*>(e)) {
                if (!in_people) {
                    continue;
                }
                for (int r = 0; r < t->get_nrows(); ++r) {
                    std::string row;
                    for (int c = 0; c < t->get_ncolumns(); ++c) {
                        // A row with an empty first cell starts with "|", which tells a person's
                        // further rows from the first: "ann", "Status", "x" gives "ann|Status|x",
                        // and "", "Next Task", "x" gives "|Next Task|x".
                        row += (c > 0 ? "|" : "") + t->get_cell(c, r).m_paragraph.get_raw_text();
                    }
                    out.push_back(row);
                }
            } else {
                in_people = e->get_raw_text() == "People";
            }
        }
        return out;
    }
    std::unique_ptr<RirizDisplay> m_display;
    ProjectViewQt m_view;
    OmCalendar m_calendar;
};

TEST_F(PeopleTest, EachWorkingPersonGetsAStatusAndNextTasks)
{
    add_resource(*m_project, "Zed");
    Resource* gone = add_resource(*m_project, "bob");
    // The end date is what takes bob out of the table; Zed has none and stays, also without tasks.
    gone->set_enddate(pdate(2026, 6, 1));
    const std::vector<std::string> rows = people_rows();
    ASSERT_FALSE(rows.empty());
    // Names in byte order (upper case first); bob has left and has no tasks.
    std::vector<std::string> names;
    for (const std::string& r : rows) {
        if (r[0] != '|') {
            names.push_back(r.substr(0, r.find('|')));
        }
    }
    // std::string compares bytes, so "Zed" comes before "ann": Z is 90 and a is 97 in ASCII.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "Zed"), names.end());
    // With position 0, rfind can match at the very start alone, so this tests for a prefix. The
    // "|" keeps a longer name such as "bobby" from counting.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& r) { return r.rfind("bob|", 0) == 0; }),
              0);
    const auto ann = std::find_if(rows.begin(), rows.end(),
                                  [](const std::string& r) { return r.rfind("ann|", 0) == 0; });
    ASSERT_NE(ann, rows.end());
    // Both prefixes are 11 characters long: 3 + 1 + 6 + 1 for "ann|Status|" and 1 + 9 + 1 for
    // "|Next Task|".
    EXPECT_EQ(ann->substr(0, 11), "ann|Status|");
    ASSERT_NE(ann + 1, rows.end());
    EXPECT_EQ((ann + 1)->substr(0, 11), "|Next Task|");
    // Every task row names one of ann's tasks.
    for (auto r = ann + 1; r != rows.end() && r->rfind("|", 0) == 0; ++r) {
        // The task stands in the last cell, after the last "|". This works because none of the
        // three names contains that sign.
        const std::string task = r->substr(r->rfind('|') + 1);
        EXPECT_TRUE(task == "A1 <b>draft</b>" || task == "A2 review" || task == "Beta") << task;
    }

    m_view.resize(640, 420);
    ASSERT_EQ(m_view.update_display(), OmErrC_ok);
    m_view.show();
    shoot(m_view, "projectview_people");
}

// Each person's status cell carries the day's headline, coloured by its
// score: white from 50, light yellow below 50, orange below 30.
TEST_F(PeopleTest, StatusIsColouredByTheDaysScore)
{
    add_resource(*m_project, "Zed");
    OmMarkupPage page(false);
    ASSERT_EQ(m_view.build_page(page), OmErrC_ok);
    const OmMarkupTable* table = nullptr;
    for (int i = 0; i < page.get_nelements(); ++i) {
        if (const auto* t = dynamic_cast<const OmMarkupTable*>(page.get_element_by_index(i))) {
            table = t; // the last table is the People table
        }
    }
    ASSERT_NE(table, nullptr);
    // The higher limit is tested first, so an edge belongs to the band above: 50 gives white, 49.9
    // light yellow, 30 light yellow and 29.9 orange.
    const auto colour_of = [](double score) {
        return score >= 50.0   ? std::string("#FFFFFF")
               : score >= 30.0 ? std::string("#FFFFB2")
                               : std::string("#FFB200");
    };
    int people = 0;
    for (int r = 0; r < table->get_nrows(); ++r) {
        const std::string name = table->get_cell(0, r).m_paragraph.get_raw_text();
        if (name.empty()) {
            continue;
        }
        ++people;
        const Resource* person = nullptr;
        for (int i = 0; i < m_project->get_nresources(); ++i) {
            if (m_project->get_resource_by_index(i)->get_username() == name) {
                person = m_project->get_resource_by_index(i);
            }
        }
        ASSERT_NE(person, nullptr) << name;
        EntrySet tasks;
        double score = 0;
        std::string status;
        // The expected headline and score are worked out here with the same display and calendar,
        // so the table is held to get_due_today() rather than to fixed texts.
        ASSERT_EQ(OmDSummaryPage::get_due_today(*m_project, *m_display, person->get_id(),
                                                m_calendar, tasks, score, status, true),
                  OmErrC_ok);
        EXPECT_EQ(table->get_cell(1, r).m_paragraph.get_raw_text(), "Status");
        EXPECT_EQ(table->get_cell(2, r).m_paragraph.get_raw_text(), status) << name;
        EXPECT_EQ(table->get_cell(2, r).get_background(), colour_of(score))
            << name << " scored " << score;
    }
    // Without this the test would pass on a table with no names, because the loop would check
    // nothing.
    EXPECT_GE(people, 2);
}

// People in each band of the day's level, two of them on its edges: an
// overdue task (below 30, orange), a task behind its plan with nothing to
// do today (exactly 30, light yellow) and a delayed one (exactly 50, white).
TEST_F(PeopleTest, EachScoreBandHasItsColourAndTheEdgesGoUp)
{
    // A higher priority means a lower score here: 450 lands below 30, 250 on 30 and 150 on 50.
    const struct {
        const char* name;
        double priority;
        const char* colour;
    } people[] = {
        {"Oona", 450.0, "#FFB200"},
        {"Bea", 250.0, "#FFFFB2"},
        {"Dee", 150.0, "#FFFFFF"},
    };
    for (const auto& c : people) {
        Resource* person = add_resource(*m_project, c.name);
        RirizEntry* task = add_entry(*m_project, nullptr, 'T', std::string(c.name) + "'s task");
        task->person_pair().calc = person->get_id();
        // No recalculation follows, so the page is built from exactly these values.
        task->priority_pair().calc = c.priority;
    }
    OmMarkupPage page(false);
    ASSERT_EQ(m_view.build_page(page), OmErrC_ok);
    const OmMarkupTable* table = nullptr;
    for (int i = 0; i < page.get_nelements(); ++i) {
        if (const auto* t = dynamic_cast<const OmMarkupTable*>(page.get_element_by_index(i))) {
            table = t;
        }
    }
    ASSERT_NE(table, nullptr);
    for (const auto& c : people) {
        SCOPED_TRACE(c.name);
        // -1 marks a name not found; the ASSERT below then stops the test before get_cell() is
        // asked for row -1.
        int row = -1;
        for (int r = 0; r < table->get_nrows(); ++r) {
            if (table->get_cell(0, r).m_paragraph.get_raw_text() == c.name) {
                row = r;
            }
        }
        ASSERT_GE(row, 0);
        EXPECT_EQ(table->get_cell(2, row).get_background(), c.colour)
            << table->get_cell(2, row).m_paragraph.get_raw_text();
    }
}

TEST_F(PeopleTest, AnEntryWithoutAPersonSaysUnassigned)
{
    // -2 as the calculated person stands for nobody, which the details have to show as a word and
    // not as the number.
    m_notes->person_pair().calc = -2;
    m_beta->person_pair().calc = m_ann->get_id();
    // Each cell is followed by "|", so a label and its value become neighbours and can be searched
    // as "Person|ann". Elements other than tables are left out.
    const auto text_of = [this](const RirizEntry& e) {
        std::string all;
        const OmMarkupPage page = m_display->dump_markup(e.get_id(), -1, true, false, false, false);
        for (int i = 0; i < page.get_nelements(); ++i) {
            const OmMarkupElement* el = page.get_element_by_index(i);
            if (const auto* t = dynamic_cast<const OmMarkupTable*>(el)) {
                for (int r = 0; r < t->get_nrows(); ++r) {
                    for (int c = 0; c < t->get_ncolumns(); ++c) {
                        all += t->get_cell(c, r).m_paragraph.get_raw_text() + "|";
                    }
                    all += "\n";
                }
            }
        }
        return all;
    };
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', "Loose end");
    task->person_pair().calc = -2;
    const std::string loose = text_of(*task);
    EXPECT_NE(loose.find("Person|Unassigned"), std::string::npos) << loose;
    EXPECT_EQ(loose.find("-2"), std::string::npos) << loose;
    EXPECT_NE(text_of(*m_beta).find("Person|ann"), std::string::npos) << text_of(*m_beta);
}

// The day view asks the project again after a recalculation.
TEST_F(PeopleTest, DayViewQueriesAgainAfterALoadedRecalculation)
{
    OmCalendarMgrQt calendars;
    calendars.set_date(pdate(2027, 1, 4));
    DayViewQt view;
    view.resize(700, 400);
    int queries = 0;
    // Counts the calls and passes them on to the project, so the view still gets real data.
    view.set_query([&](const Zizev& p, const OmDateSlot& days, OmCalendar& cal, int user) {
        ++queries;
        return p.detailed_query(days, cal, user);
    });
    // The arguments are the same each time, so a further query has to come from a change in the
    // project and not from the call.
    const auto fill = [&] {
        return view.fill_day_view(*m_project, calendars, OmIdList(), RirizQtData::instance(),
                                  m_ann->get_id());
    };
    ASSERT_EQ(fill(), OmErrC_ok);
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(queries, 1);
    m_project->edit_settings().set_lookahead("4 weeks");
    ASSERT_EQ(fill(), OmErrC_ok);
    // Taken after the fill that follows the new lookahead, so whatever that change costs is left
    // out and the recalculation is measured alone.
    const int before = queries;
    const int count = m_project->get_recalc_count();
    m_project->force_recalculate(false, true, true, true);
    ASSERT_EQ(m_project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    // Makes sure a recalculation was really counted; otherwise the next fill might have no reason
    // to ask again.
    ASSERT_GT(m_project->get_recalc_count(), count);
    ASSERT_EQ(fill(), OmErrC_ok);
    EXPECT_EQ(queries, before + 1);
    // The project's own query: the current-time line and ann's free hours.
    DayViewQt plain;
    plain.resize(700, 400);
    ASSERT_EQ(plain.fill_day_view(*m_project, calendars, OmIdList(), RirizQtData::instance(),
                                  m_ann->get_id()),
              OmErrC_ok);
    bool now_line = false;
    for (int i = 0; i < plain.topLevelItemCount(); ++i) {
        now_line = now_line || plain.topLevelItem(i)->text(1) == "Current Time";
    }
    EXPECT_TRUE(now_line);
}

} // namespace
