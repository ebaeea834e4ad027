/*
 * Tests the summary and planning pages by themselves, without the main window. The fixtures supply
 * a project, a display and a calendar manager; a page receives them through initialise() and
 * update_display(), and its button handlers are called directly. Results are read from the labels
 * and buttons, from signal spies, or from the shared state the pages change: the plan date in the
 * project settings and the day range in the calendar manager. What the next and previous buttons
 * move depends on the mode, so tests about the plan date call dayN_pressed() first.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"

#include "AppDaziruRudiz/qt/pages/omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/pages/summarypageqt.h"
#include "AppDaziruRudiz/qt/pages/tasklistqt.h"
#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/display/omdsummarypage.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QLabel>

#include <QSignalSpy>
#include <cstdio>

#include <memory>
#include <string>

namespace
{

// Common ground for both pages: the display is made on the built project, and the calendar manager
// starts on the current day as OmDateUtils::now() gives it.
class PagesTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        build_project();
        m_display = std::make_unique<RirizDisplay>(*m_project);
        m_calendars = std::make_unique<OmCalendarMgrQt>();
        m_calendars->set_date(OmDateUtils::now());
    }
    std::unique_ptr<RirizDisplay> m_display;
    std::unique_ptr<OmCalendarMgrQt> m_calendars;
};

TEST_F(PagesTest, SummaryBadgeGoesFromRedToGreen)
{
    // The hue runs from 0 to 120, or 1.2 per point of score. A score of 49.6 gives 59.52 and must
    // yield 59, so the fraction is dropped, not rounded; 50.0 gives exactly 60.
    const struct {
        double score;
        int hue;
    } cases[] = {{0.0, 0}, {100.0, 120}, {49.6, 59}, {50.0, 60}};
    for (const auto& c : cases) {
        const QString style = SummaryPageQt::badge_style(c.score);
        const QString name = QColor::fromHsv(c.hue, 255, 255).name();
        EXPECT_EQ(style, "QFrame { background-color: " + name + "; }") << c.score;
    }
}

TEST_F(PagesTest, SummaryShowsLoadingUntilItHasAProjectThenTheDay)
{
    SummaryPageQt page;
    page.resize(712, 500);
    auto* percent = page.findChild<QLabel*>("percentLabel");
    auto* status = page.findChild<QLabel*>("statusLabel");
    ASSERT_NE(percent, nullptr);
    ASSERT_NE(status, nullptr);
    // Updating before initialise() is deliberate: it must succeed and show the loading texts. The
    // same call after initialise() must replace them.
    ASSERT_EQ(page.update_display(*m_project, *m_display, RirizQtData::instance(),
                                  m_calendars->get_calendar()),
              OmErrC_ok);
    EXPECT_EQ(percent->text(), "Loading...");
    EXPECT_EQ(status->text(), "Loading the application data...");

    ASSERT_EQ(page.initialise(*m_project, *m_calendars), OmErrC_ok);
    ASSERT_EQ(page.update_display(*m_project, *m_display, RirizQtData::instance(),
                                  m_calendars->get_calendar()),
              OmErrC_ok);
    EXPECT_TRUE(percent->text().endsWith('%')) << percent->text().toStdString();
    EXPECT_NE(status->text(), "Loading the application data...");
    shoot(page, "summarypage");
}

// The badge reads the day's score without decimals and the status line its
// headline; the list holds the day's groups under the application's name
// as the user sees it: "Project", not the word of the code.
TEST_F(PagesTest, SummaryShowsTheGeneratorsScoreHeadlineAndGroups)
{
    // The program runs its windows in Project mode.
    const Zizev::E_Mode mode = Zizev::get_app_mode();
    Zizev::set_app_mode(Zizev::E_ModeProject);
    // The mode is global to the program, so it has to be put back even when an ASSERT leaves the
    // test early; the destructor sees to that. The page is declared later and is therefore
    // destroyed before the mode changes back.
    struct Restore {
        Zizev::E_Mode mode;
        ~Restore() { Zizev::set_app_mode(mode); }
    } restore{mode};
    SummaryPageQt page;
    ASSERT_EQ(page.initialise(*m_project, *m_calendars), OmErrC_ok);
    ASSERT_EQ(page.update_display(*m_project, *m_display, RirizQtData::instance(),
                                  m_calendars->get_calendar()),
              OmErrC_ok);
    EntrySet groups;
    // If the call below left the score alone, the expected badge would read "-1%", which cannot be
    // mistaken for a real score of 0.
    double score = -1;
    std::string status;
    ASSERT_EQ(
        OmDSummaryPage::get_due_today(*m_project, *m_display, RirizQtData::instance().get_user(),
                                      m_calendars->get_calendar(), groups, score, status, false),
        OmErrC_ok);
    char badge[32];
    std::snprintf(badge, sizeof badge, "%.0f%%", score); // the badge's own format
    EXPECT_EQ(page.findChild<QLabel*>("percentLabel")->text().toStdString(), badge);
    EXPECT_EQ(page.findChild<QLabel*>("statusLabel")->text().toStdString(), status);
    // The colour comes from the unrounded score. At 49.6 the text would read "50%" while the hue
    // stays at 59.
    EXPECT_EQ(page.findChild<QFrame*>("percentFrame")->styleSheet(),
              SummaryPageQt::badge_style(score));
    TaskListQt* list = page.get_tasklist();
    EXPECT_EQ(list->get_tree()->headerItem()->text(0), "Project");
    EXPECT_TRUE(list->get_tree()->isColumnHidden(3)) << "no durations on the summary";
    // The page is never shown, so isVisible() would be false whatever the list's state.
    // isVisibleTo() asks whether the list would appear if the page did. An empty result hides it,
    // and subsets without direct entries still count as content.
    EXPECT_EQ(list->isVisibleTo(&page), groups.size() > 0 || groups.get_nsubsets() > 0);
}

TEST_F(PagesTest, SummaryRelaysTheListsRequests)
{
    SummaryPageQt page;
    ASSERT_EQ(page.initialise(*m_project, *m_calendars), OmErrC_ok);
    // The spies listen to the page while the signals are emitted by its list, so a count of 1
    // proves that the request was passed on, and passed on once.
    QSignalSpy selected(&page, &SummaryPageQt::selected);
    QSignalSpy edit(&page, &SummaryPageQt::edit);
    QSignalSpy refresh(&page, &SummaryPageQt::refresh);
    QSignalSpy shown(&page, &SummaryPageQt::display_selected);
    QSignalSpy menu(&page, &SummaryPageQt::context_menu);
    Q_EMIT page.get_tasklist()->edit(m_beta->get_id());
    // An empty selection must be relayed too, since that is how a cleared list would be reported.
    Q_EMIT page.get_tasklist()->selected(OmIdList());
    Q_EMIT page.get_tasklist()->refresh();
    Q_EMIT page.get_tasklist()->display_selected();
    Q_EMIT page.get_tasklist()->context_menu(m_beta->get_id(), QPoint(3, 4), &page);
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.at(0).at(0).toInt(), m_beta->get_id());
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    ASSERT_EQ(menu.count(), 1);
    // All three arguments have to arrive unchanged and in order: entry, position and widget.
    EXPECT_EQ(menu.at(0).at(0).toInt(), m_beta->get_id());
    EXPECT_EQ(menu.at(0).at(1).toPoint(), QPoint(3, 4));
    EXPECT_EQ(menu.at(0).at(2).value<QWidget*>(), &page);
}

// Planning page with a seven-day plan starting today. The page is a member and so exists before
// SetUp() runs; it gets its project and calendars through initialise().
class PlanningTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Monday 4 January 2027 is today; the plan date a Monday.
        m_project->edit_settings().set_plandays(7);
        m_project->edit_settings().set_plandate(pdate(2027, 1, 4, 0));
        // Comes after the settings, because initialise() may itself move a plan date whose period
        // is over. This one starts today and stays where it is.
        ASSERT_EQ(m_page.initialise(*m_project, *m_calendars), OmErrC_ok);
    }
    OmDate plandate() const { return m_project->get_settings().get_plandate(); }
    int show() { return m_page.update_display(*m_project, *m_display, RirizQtData::instance()); }
    OmDPlanningPageQt m_page;
};

TEST_F(PlanningTest, PlanModeMovesThePlanDateByWholePeriods)
{
    QSignalSpy refresh(&m_page, &OmDPlanningPageQt::refresh);
    // Switches to plan mode; in day mode the next and previous buttons move the calendar instead.
    m_page.dayN_pressed();
    m_page.next_pressed();
    // Steps of seven days: 4 January to 11 January, then twice back to 28 December. Today returns
    // to the 4th.
    EXPECT_EQ(plandate(), pdate(2027, 1, 11, 0));
    m_page.prev_pressed();
    m_page.prev_pressed();
    EXPECT_EQ(plandate(), pdate(2026, 12, 28, 0));
    m_page.today_pressed();
    EXPECT_EQ(plandate(), pdate(2027, 1, 4, 0));
    // One refresh for each press: dayN, next, twice previous, and today.
    EXPECT_EQ(refresh.count(), 5);

    // Months back: forward by whole weeks, on the same weekday.
    m_project->edit_settings().set_plandate(pdate(2026, 3, 2, 0));
    m_page.today_pressed();
    // From Monday 2 March 2026 this is 308 days, exactly 44 weeks, so the weekday holds.
    EXPECT_EQ(plandate(), pdate(2027, 1, 4, 0));
    m_project->edit_settings().set_plandate(pdate(2031, 6, 2, 0));
    // Here the plan date lies years ahead, so the adjustment has to go backwards. The result must
    // contain now and keep the weekday.
    m_page.adjust_days(OmDateUtils::now());
    const OmDateSlot period = m_project->get_settings().get_planperiod();
    EXPECT_FALSE(OmDateUtils::now() < period.m_start);
    EXPECT_FALSE(period.m_end < OmDateUtils::now());
    EXPECT_EQ(plandate().to_string("%a"), pdate(2031, 6, 2, 0).to_string("%a"));

    m_page.date_selected(pdate(2027, 2, 10, 15));
    // The chosen time of 15:00 is dropped; a plan date starts at midnight.
    EXPECT_EQ(plandate(), pdate(2027, 2, 10, 0));
}

TEST_F(PlanningTest, ZeroOrNegativePlanDaysNeverHang)
{
    // A step of 0 or -3 days would never bring a past date up to today. Such a count has to act as
    // one day, which is why both directions land exactly on 4 January and not merely on a matching
    // weekday.
    for (int days : {0, -3}) {
        m_project->edit_settings().set_plandays(days);
        m_project->edit_settings().set_plandate(pdate(2026, 1, 1, 0));
        m_page.adjust_days(OmDateUtils::now());
        EXPECT_EQ(plandate(), pdate(2027, 1, 4, 0)) << days;
        m_project->edit_settings().set_plandate(pdate(2028, 1, 1, 0));
        m_page.adjust_days(OmDateUtils::now());
        EXPECT_EQ(plandate(), pdate(2027, 1, 4, 0)) << days;
        // Shown and moved as one day.
        m_page.dayN_pressed();
        ASSERT_EQ(show(), OmErrC_ok);
        EXPECT_EQ(m_page.findChild<OmButtonQt*>("dayNButton")->text(), "1D");
        EXPECT_EQ(m_page.get_period().m_start, pdate(2027, 1, 4, 0));
        // A negative length must not produce a period that ends before it starts.
        EXPECT_FALSE(m_page.get_period().m_end < m_page.get_period().m_start);
        m_page.next_pressed();
        EXPECT_EQ(plandate(), pdate(2027, 1, 5, 0)) << days;
        m_page.prev_pressed();
    }
}

// Plan dates in a zone whose clocks change, carrying that zone as every
// date the user enters does: the period moves by calendar days, so the
// plan date keeps its weekday across the autumn and the spring change.
class PlanningZoneTest : public PagesTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // The zone is set before the base fixture runs, so the dates made there already fall under
        // it.
        m_tz = std::make_unique<omdatetest::TzScope>(GetParam());
        PagesTest::SetUp();
        // The locale object is shared, so its zone is remembered here for TearDown() to restore.
        m_zone = omlocale()->get_timezone();
        omlocale()->set_timezone(OmDate::C_LocalTime);
        // Thursday 7 January 2027, noon on the wall clock.
        set_now(local(2027, 1, 7, 12));
        m_project->edit_settings().set_plandays(7);
        // A Monday 13 weeks before 4 January 2027. It is already past when initialise() runs, so
        // opening the page has to move it.
        m_project->edit_settings().set_plandate(local(2026, 10, 5));
        ASSERT_EQ(m_page.initialise(*m_project, *m_calendars), OmErrC_ok);
        m_page.dayN_pressed();
    }
    void TearDown() override
    {
        // Undone in reverse: the locale's zone, then the base fixture, and last the time zone that
        // was set before everything else.
        omlocale()->set_timezone(m_zone);
        PagesTest::TearDown();
        m_tz.reset();
    }
    static OmDate local(int year, int month, int day, int hour = 0)
    {
        // The constructor counts months and days from zero, so 5 October 2026 is passed as 2026,
        // 9, 4.
        return OmDate(year, month - 1, day - 1, hour, 0, 0, 0, OmDate::C_LocalTime);
    }
    // The plan date as the wall clock shows it, and its instant.
    std::string plandate() const
    {
        const OmDate d = m_project->get_settings().get_plandate();
        return d.to_string("%a %D %T") + " @" + std::to_string(d.get_time_t());
    }
    // Must keep the same format as plandate(), since the two texts are compared. Including the
    // instant catches dates that read alike on the wall clock but belong to different zones.
    static std::string shown(const OmDate& d)
    {
        return d.to_string("%a %D %T") + " @" + std::to_string(d.get_time_t());
    }
    void set_plandate(const OmDate& d) { m_project->edit_settings().set_plandate(d); }

    std::unique_ptr<omdatetest::TzScope> m_tz;
    int m_zone = 0;
    OmDPlanningPageQt m_page;
};

TEST_P(PlanningZoneTest, TheCurrentPeriodKeepsThePlanDatesWeekday)
{
    // Opening the page moved Monday 5 October on to the week of today.
    EXPECT_EQ(plandate(), shown(local(2027, 1, 4)));
    // The same move again, this time through the today button instead of initialise().
    set_plandate(local(2026, 10, 5));
    m_page.today_pressed();
    EXPECT_EQ(plandate(), shown(local(2027, 1, 4)));
    ASSERT_EQ(m_page.update_display(*m_project, *m_display, RirizQtData::instance()), OmErrC_ok);
    EXPECT_EQ(m_page.get_period().m_start.to_string("%a %D"), "Mon 04-Jan-2027");
    m_page.resize(712, 300);
    const std::string zone = GetParam();
    // The part before the slash keeps the pictures apart: "Europe/Berlin" gives
    // "planningpage_Europe". "UTC" has no slash, so find() returns npos and substr() keeps the
    // whole name.
    shoot(m_page, ("planningpage_" + zone.substr(0, zone.find('/'))).c_str());
    // A date chosen on a Wednesday in October, then today again.
    m_page.date_selected(local(2026, 10, 7, 15));
    EXPECT_EQ(plandate(), shown(local(2026, 10, 7)));
    m_page.today_pressed();
    // Now is Thursday the 7th, and the period starting on Wednesday the 6th contains it. The
    // weekday comes from the chosen date, so the result is not Monday the 4th.
    EXPECT_EQ(plandate(), shown(local(2027, 1, 6)));
    // Months and years away, in both directions.
    for (const OmDate& from : {local(2026, 3, 2), local(2019, 6, 3), local(2031, 6, 2)}) {
        SCOPED_TRACE(shown(from));
        set_plandate(from);
        m_page.today_pressed();
        // The first three characters are the weekday; all three starting dates are Mondays.
        EXPECT_EQ(plandate().substr(0, 3), "Mon");
        const OmDateSlot period = m_project->get_settings().get_planperiod();
        EXPECT_FALSE(OmDateUtils::now() < period.m_start);
        EXPECT_FALSE(period.m_end < OmDateUtils::now());
    }
    EXPECT_EQ(plandate(), shown(local(2027, 1, 4)));
}

TEST_P(PlanningZoneTest, NextAndPreviousCrossTheClockChanges)
{
    // Mondays a week apart around the changes of both zones: Europe on 25
    // October and 28 March, North America on 1 November and 14 March.
    const int weeks[][2][3] = {{{2026, 10, 19}, {2026, 10, 26}},
                               {{2026, 10, 26}, {2026, 11, 2}},
                               {{2027, 3, 8}, {2027, 3, 15}},
                               {{2027, 3, 22}, {2027, 3, 29}}};
    // A week is not always 168 hours. In Berlin, 19 to 26 October 2026 lasts 169, and a fixed step
    // of 168 would land on Sunday at 23:00; 22 to 29 March 2027 lasts 167. New York has its long
    // and short weeks in the second and third pairs.
    for (const auto& week : weeks) {
        const OmDate from = local(week[0][0], week[0][1], week[0][2]);
        const OmDate to = local(week[1][0], week[1][1], week[1][2]);
        SCOPED_TRACE(shown(from));
        set_plandate(from);
        m_page.next_pressed();
        EXPECT_EQ(plandate(), shown(to));
        m_page.prev_pressed();
        EXPECT_EQ(plandate(), shown(from));
        // The period ends with the Sunday before the next Monday.
        const OmDateSlot period = m_project->get_settings().get_planperiod();
        // The plan date is back at the first Monday here, so its period must end one OmDuration(1)
        // before the second, in wall time and as an instant.
        EXPECT_EQ(shown(period.m_end), shown(to - OmDuration(1)));
    }
}

// Runs both zone tests once per zone. UTC has no clock changes, so it shows the plain behaviour
// beside the other two.
INSTANTIATE_TEST_SUITE_P(Zones, PlanningZoneTest,
                         ::testing::Values("Europe/Berlin", "America/New_York", "UTC"));

TEST_F(PlanningTest, DayModeMovesTheCalendarAndLeavesThePlanDate)
{
    const OmDate before = m_calendars->get_day_range().m_start;
    m_page.day1_pressed();
    m_page.next_pressed();
    // Compared with the start read beforehand, so the check is about the step of one day and not
    // about a fixed date.
    EXPECT_EQ(m_calendars->get_day_range().m_start, before + OmDuration(1, 0, 0));
    m_page.prev_pressed();
    EXPECT_EQ(m_calendars->get_day_range().m_start, before);
    EXPECT_EQ(plandate(), pdate(2027, 1, 4, 0));
}

TEST_F(PlanningTest, RangeButtonsFollowTheMode)
{
    ASSERT_EQ(show(), OmErrC_ok);
    auto* one = m_page.findChild<OmButtonQt*>("day1Button");
    auto* many = m_page.findChild<OmButtonQt*>("dayNButton");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->text(), "7D");
    // No button has been pressed yet, so this also fixes day mode as the one the page starts in.
    // The "7D" text follows the number of plan days in the settings.
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(many->isChecked());
    m_page.dayN_pressed();
    ASSERT_EQ(show(), OmErrC_ok);
    EXPECT_FALSE(one->isChecked());
    EXPECT_TRUE(many->isChecked());
    // In plan mode the period starts on the plan date.
    EXPECT_EQ(m_page.get_period().m_start, pdate(2027, 1, 4, 0));
    m_page.resize(712, 500);
    shoot(m_page, "planningpage");
}

TEST_F(PlanningTest, PlanActionsChangeOnlySelectedTasks)
{
    m_page.dayN_pressed();
    ASSERT_EQ(show(), OmErrC_ok);
    QSignalSpy refresh(&m_page, &OmDPlanningPageQt::refresh);
    // Nothing selected: nothing changes, but the page still asks to refresh.
    ASSERT_EQ(m_page.perform_action(0), OmErrC_ok);
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_FALSE(m_beta->get_due().get_startafter_orig().is_ok());

    // A task, a meeting and a note are selected together; the checks below expect the plan dates
    // on the task alone.
    OmIdList ids;
    ids.add(m_beta->get_id(), -1, -1);
    ids.add(m_meeting->get_id(), -1, -1);
    ids.add(m_notes->get_id(), -1, -1);
    m_page.set_selected(ids);
    // Taken before the action, so that the check below can tell that the action itself marked the
    // project as changed.
    const auto before = m_project->get_last_db_update();
    m_page.set_start_end();
    EXPECT_EQ(m_beta->get_due().get_startafter_orig(), pdate(2027, 1, 4, 0));
    EXPECT_TRUE(m_beta->get_due().get_due_orig().is_ok());
    EXPECT_FALSE(m_meeting->get_due().get_due_orig().is_ok());
    EXPECT_FALSE(m_notes->get_due().get_due_orig().is_ok());
    EXPECT_TRUE(m_project->db_has_changed_since(before));
    // Works on the selection given above, which the page has kept, and must remove both dates
    // again.
    m_page.clear_start_end();
    EXPECT_FALSE(m_beta->get_due().get_startafter_orig().is_ok());
    EXPECT_FALSE(m_beta->get_due().get_due_orig().is_ok());
}

} // namespace
