/*
 * Checks the report a project view builds, mostly without drawing it: page() has the view fill a
 * markup page and lines() flattens that into strings, so a whole report can be compared in one go.
 * leaf() writes calculated values straight into the entries, so the expected dates and hours are
 * known beforehand. The tests mark a project with set_report(true) to get it into the report, and
 * the multi-user setting adds a column of persons and a section about people. The sums per person
 * and the links are tested apart from the page.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/views/latereport.h"
#include "AppDaziruRudiz/qt/views/projectviewqt.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"

#include <QSignalSpy>

#include <QUrl>
#include <algorithm>

namespace
{

class ProjectViewTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        build_project();
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_view = std::make_unique<ProjectViewQt>();
        m_view->resize(640, 420);
        // Hands the view its project, display and calendar, and so comes before a page is built.
        m_view->initialise(*m_project, *m_display, m_calendar);
        m_bob = add_resource(*m_project, "bob");
    }
    // Makes an entry look scheduled: person, hours of work and finish are written directly,
    // without running a schedule.
    static void leaf(RirizEntry* e, int resource, double h, const OmDate& finish)
    {
        e->person_pair().calc = resource;
        e->edit_due().set_duration_orig(hours(h));
        // Comes after the original duration is set, as the remaining time is worked out from it.
        e->edit_due().recalculate_duration(true);
        // A blank finish leaves the calculated slot alone, and the report then has no Predicted
        // row for the entry. Otherwise the slot ends at finish and starts h hours earlier: 3 hours
        // up to 17:00 start at 14:00.
        if (finish.is_ok()) {
            e->edit_etime().set_calc_date(OmDateSlot(finish - hours(h), finish));
        }
    }
    OmMarkupPage page() const
    {
        OmMarkupPage p(false);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_EQ(m_view->build_page(p), OmErrC_ok);
        return p;
    }
    // The page as lines: headings, then the table's rows with cells joined by "|".
    static std::vector<std::string> lines(const OmMarkupPage& p)
    {
        std::vector<std::string> out;
        for (int i = 0; i < p.get_nelements(); ++i) {
            const OmMarkupElement* e = p.get_element_by_index(i);
            if (const auto* t = dynamic_cast<const OmMarkupTable*>(e)) {
                for (int r = 0; r < t->get_nrows(); ++r) {
                    std::string row;
                    for (int c = 0; c < t->get_ncolumns(); ++c) {
                        // get_cell takes the column first, then the row. Empty cells keep their
                        // separators, so a row of four columns has three bars, as in "|bob||".
                        row += (c > 0 ? "|" : "") + t->get_cell(c, r).m_paragraph.get_raw_text();
                    }
                    out.push_back(row);
                }
            } else {
                out.push_back("# " + e->get_raw_text());
            }
        }
        return out;
    }
    std::unique_ptr<RirizDisplay> m_display;
    std::unique_ptr<ProjectViewQt> m_view;
    OmCalendar m_calendar;
    Resource* m_bob = nullptr;
};

TEST_F(ProjectViewTest, NothingToReport)
{
    // With a single user and nothing marked for the report the page is empty; with several users
    // both headings appear even so. Rows may follow under People, hence the lower bound on the
    // size below.
    EXPECT_TRUE(lines(page()).empty());
    m_project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    const std::vector<std::string> got = lines(page());
    ASSERT_GE(got.size(), 2U);
    EXPECT_EQ(got[0], "# No projects to report on...");
    EXPECT_EQ(got[1], "# People");
}

TEST_F(ProjectViewTest, SingleUserProjects)
{
    const OmDate due = pdate(2027, 1, 20);
    const OmDate finish = pdate(2027, 1, 12, 17);
    m_alpha->edit_props().set_report(true);
    m_beta->edit_props().set_report(true);
    leaf(m_a1, m_ann->get_id(), 3, finish);
    leaf(m_a2, m_ann->get_id(), 2, OmDate::C_Blank);
    m_alpha->edit_due().set_due_calc(due);
    m_alpha->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 4, 9), finish));
    // Five hours is the sum of the two children, 3 + 2, written by hand for the parent.
    m_alpha->progress_pair().calc.set_duration(hours(5));
    leaf(m_beta, m_ann->get_id(), 4, OmDate::C_Blank);
    // Taken from the entries themselves, so the expected rows hold whatever the duration format
    // is.
    const std::string alpha_rem = m_alpha->get_due().get_remaining_calc().to_string(false);
    const std::string beta_rem = m_beta->get_due().get_remaining_calc().to_string(false);
    // The name stands only in a project's first row. Beta has neither a due date nor a finish and
    // comes down to its Remaining row.
    EXPECT_EQ(lines(page()), (std::vector<std::string>{
                                 "# Projects",
                                 "Alpha|Due|" + due.to_string("%C"),
                                 "|Predicted|" + finish.to_string("%C"),
                                 "|Remaining|" + alpha_rem,
                                 "Beta|Remaining|" + beta_rem,
                             }));
    // The page is kept in a variable because table and name point into it.
    const OmMarkupPage p = page();
    const auto* table = dynamic_cast<const OmMarkupTable*>(p.get_element_by_index(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->get_ncolumns(), 3);
    // Column 2 of row 1 is the Predicted date, which takes the project's display colour as its
    // background.
    EXPECT_EQ(table->get_cell(2, 1).get_background(),
              RirizDisplay::get_colour(*m_alpha, false, OmDateSlot()).to_string());
    const OmMarkupTableCell& name = table->get_cell(0, 0);
    ASSERT_GT(name.m_paragraph.get_nelements(), 0);
    // This is the link form that urlClicked turns into a selection in LinksSelectEntries.
    EXPECT_EQ(name.m_paragraph.get_element_by_index(0)->get_anchor(),
              "Id=" + std::to_string(m_alpha->get_id()));
}

TEST_F(ProjectViewTest, PeopleInAMultiUserProject)
{
    m_project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    const OmDate due = pdate(2027, 1, 10);
    const OmDate late = pdate(2027, 1, 12, 17);
    m_alpha->edit_props().set_report(true);
    m_alpha->edit_due().set_due_calc(due);
    leaf(m_a1, m_ann->get_id(), 3, late);
    leaf(m_a2, m_bob->get_id(), 0, OmDate::C_Blank);
    const std::vector<std::string> all = lines(page());
    // The people's own section follows; its rows are tested with it.
    const auto people = std::find(all.begin(), all.end(), "# People");
    EXPECT_NE(people, all.end());
    // If the heading were missing, people would be end() and the range would still be valid, so
    // the comparison below runs either way.
    const std::vector<std::string> got(all.begin(), people);
    const std::string rem = m_alpha->get_due().get_remaining_calc().to_string(false);
    EXPECT_EQ(got, (std::vector<std::string>{
                       "# Projects",
                       "Alpha|Overall|Due|" + due.to_string("%C"),
                       "||Remaining|" + rem,
                       "|ann|Predicted|" + late.to_string("%C"),
                       "||Remaining|" + hours(3).to_string(false),
                       "|bob||",
                   }))
        << "bob has nothing to report and keeps his name";
    // The per-person finish is late against the due date: coloured.
    const OmMarkupPage p = page();
    const auto* table = dynamic_cast<const OmMarkupTable*>(p.get_element_by_index(1));
    ASSERT_NE(table, nullptr);
    // Row 2 is ann's Predicted row, after the project's own Due and Remaining, and column 3 holds
    // the date: the 12th against a due date of the 10th.
    EXPECT_FALSE(table->get_cell(3, 2).get_background().empty());
}

TEST_F(ProjectViewTest, LateReportAggregation)
{
    RirizEntry* a3 = add_entry(*m_project, m_alpha, 'T', "A3");
    RirizEntry* done = add_entry(*m_project, m_alpha, 'T', "Done");
    leaf(m_a1, m_ann->get_id(), 3, pdate(2027, 1, 8, 12));
    leaf(m_a2, m_bob->get_id(), 1, pdate(2027, 1, 6, 12));
    leaf(a3, m_ann->get_id(), 2, pdate(2027, 1, 9, 12));
    leaf(done, m_ann->get_id(), 5, pdate(2027, 1, 20, 12));
    // Counted in, this child would give ann the latest finish, the 20th, and 5 more hours. Without
    // it she has 3 + 2 hours and the 9th.
    done->set_completion(100, true);
    ASSERT_TRUE(done->is_complete());
    std::vector<LateReport> reports;
    ASSERT_EQ(get_latereport(*m_project, *m_alpha, reports), OmErrC_ok);
    ASSERT_EQ(reports.size(), 2u);
    // Sorting by name puts ann before bob, so the indexes below do not depend on the order in
    // which the reports were collected.
    std::stable_sort(reports.begin(), reports.end(), compareLateReport);
    EXPECT_EQ(reports[0].name, "ann");
    EXPECT_EQ(reports[0].finish, pdate(2027, 1, 9, 12)) << "the later finish";
    EXPECT_EQ(reports[0].remaining, hours(5)) << "summed; the complete child adds nothing";
    EXPECT_EQ(reports[1].name, "bob");

    std::vector<LateReport> self;
    ASSERT_EQ(get_latereport(*m_project, *m_beta, self), OmErrC_ok);
    EXPECT_EQ(self.size(), 1u) << "a project without children reports on itself";

    // A name that is the beginning of a longer one sorts first, and equal elements are not less
    // than each other, which std::stable_sort requires of its comparison.
    LateReport a, b;
    a.name = "ann";
    b.name = "annie";
    EXPECT_TRUE(compareLateReport(a, b));
    EXPECT_FALSE(compareLateReport(b, a));
    EXPECT_FALSE(compareLateReport(a, a));
}

TEST_F(ProjectViewTest, LinksSelectEntries)
{
    struct Case {
        const char* link;
        int selected; // -1: no signal
    };
    // After Id= leading blanks are skipped and reading stops at the first character that is no
    // digit, so "  7x" gives 7, and no digits at all give 0. Links with another key, or with none,
    // emit no signal.
    const Case cases[] = {{"Id=42", 42},   {"Id=  7x", 7}, {"Id=", 0},
                          {"Other=3", -1}, {"plain", -1},  {"https://example.org", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::vector<OmId> ids;
        auto conn = QObject::connect(m_view.get(), &ProjectViewQt::selectId,
                                     [&ids](OmId id) { ids.push_back(id); });
        m_view->urlClicked(QUrl(QString::fromLatin1(c.link)));
        // The lambda holds a reference to ids, which ends with this round, so the connection has
        // to be broken before the next click on the same view.
        QObject::disconnect(conn);
        if (c.selected < 0) {
            EXPECT_TRUE(ids.empty());
        } else {
            ASSERT_EQ(ids.size(), 1u);
            EXPECT_EQ(ids[0], OmId(c.selected, -1, -1));
        }
    }
    EXPECT_TRUE(m_opened.empty()) << "no link of the page leaves the program";
}

TEST_F(ProjectViewTest, Screenshot)
{
    m_project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    m_alpha->edit_props().set_report(true);
    m_beta->edit_props().set_report(true);
    // Alpha is due on the 10th, while ann finishes on the 12th and bob on the 8th, so the picture
    // has one late and one timely person. Beta has no due date set.
    m_alpha->edit_due().set_due_calc(pdate(2027, 1, 10));
    leaf(m_a1, m_ann->get_id(), 3, pdate(2027, 1, 12, 17));
    leaf(m_a2, m_bob->get_id(), 2, pdate(2027, 1, 8, 12));
    leaf(m_beta, m_ann->get_id(), 4, pdate(2027, 1, 6, 12));
    ASSERT_EQ(m_view->update_display(), OmErrC_ok);
    m_view->show();
    shoot(*m_view, "projectview");
    m_view->hide();
}

} // namespace
