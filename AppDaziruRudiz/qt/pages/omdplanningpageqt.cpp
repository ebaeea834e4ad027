/*
 * Builds two button rows over a task list and keeps one date period for both. initialise must come
 * first: it stores the project and calendar pointers and creates the buttons. update_display then
 * derives m_period from the calendar or, in plan mode, from the project's plan date, and fills the
 * list for it. The date buttons change the mode, the calendar or the plan date and ask for a
 * refresh. The plan buttons go through perform_action, which applies m_period as last displayed to
 * the entries in m_selected.
 */
#include "omdplanningpageqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "tasklistqt.h"

#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"

#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace
{
// A step taken whole periods at a time when the plan date is far from the
// date asked for; the last few steps are taken one by one.
constexpr std::int64_t C_FarPeriods = 4;
} // namespace

// Lays out the page without a project; the button rows get their buttons in initialise. The frame,
// layouts and list have Qt parents, which delete them.
OmDPlanningPageQt::OmDPlanningPageQt(QWidget* parent) : TaskListPageQt(parent)
{
    setObjectName(QStringLiteral("OmDPlanningPageQt"));
    resize(712, 676);
    setWindowTitle(tr("Form"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    statusArea = new QFrame(this);
    statusArea->setObjectName(QStringLiteral("statusArea"));
    statusArea->setFrameShape(QFrame::StyledPanel);
    statusArea->setFrameShadow(QFrame::Raised);
    statusArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    statusArea->setMinimumHeight(40);
    statusArea->setStyleSheet(QStringLiteral("QFrame { Background\n: white };"));
    verticalLayout_2 = new QVBoxLayout(statusArea);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    dateButtonBox = resourceform::button_row(statusArea, "dateButtonBox");
    planButtonBox = resourceform::button_row(statusArea, "planButtonBox");
    verticalLayout_2->addWidget(dateButtonBox);
    verticalLayout_2->addWidget(planButtonBox);
    verticalLayout->addWidget(statusArea);
    todayTaskList = new TaskListQt(this);
    todayTaskList->setObjectName(QStringLiteral("todayTaskList"));
    todayTaskList->setMinimumSize(0, 0);
    verticalLayout->addWidget(todayTaskList, 1);
    set_defaults(true);
}

OmDPlanningPageQt::~OmDPlanningPageQt() = default;

std::ostream& OmDPlanningPageQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPlanningPageQt", os, indent);
    return os;
}

void OmDPlanningPageQt::set_defaults(bool)
{
    m_planMode = false;
}

// Can run again for a later project: the pointers are replaced, pass_on does not connect twice,
// and buttons are added only while m_day1Button is null.
int OmDPlanningPageQt::initialise(Zizev& ririz, OmCalendarMgrQt& calendars)
{
    m_ririz = &ririz;
    m_calendarMgr = &calendars;
    todayTaskList->initialise("Zizev");
    pass_on(todayTaskList);
    // A later project in the same window keeps the rows it has.
    if (m_day1Button == nullptr) {
        RirizQtData::load_images();
        const std::string images = ":/ZiDevidOzoziv/images/32/";
        OmButtonBoxQt& plan = *planButtonBox;
        plan.add_button(images + "DateMoveNext.png", "Move this to the next period", true, false,
                        this, &OmDPlanningPageQt::set_next, "");
        plan.add_button(images + "DateMovePrev.png", "Move this to the previous period", true,
                        false, this, &OmDPlanningPageQt::set_previous, "");
        plan.add_button(images + "DateStartEndClear.png", "Clear the start and end date", true,
                        false, this, &OmDPlanningPageQt::clear_start_end, "");
        plan.add_button(images + "DateEndCurrent.png", "Set the due date to this period", true,
                        false, this, &OmDPlanningPageQt::set_end, "");
        plan.add_button(images + "DateStartEndCurrent.png", "Set the start and due to this period",
                        true, false, this, &OmDPlanningPageQt::set_start_end, "");
        plan.add_button(images + "DateStartCurrent.png", "Set the start to this period", true,
                        false, this, &OmDPlanningPageQt::set_start, "");
        OmButtonBoxQt& date = *dateButtonBox;
        m_dayNButton = date.add_button("N D", "Set the range to the plan period of several days",
                                       true, false, this, &OmDPlanningPageQt::dayN_pressed, "");
        m_dayNButton->setObjectName(QStringLiteral("dayNButton"));
        m_day1Button = date.add_button("1 D", "Set the range to a single day", true, false, this,
                                       &OmDPlanningPageQt::day1_pressed, "");
        m_day1Button->setObjectName(QStringLiteral("day1Button"));
        date.add_button(images + "CalGoDate.png", "Go to a specific date.", true, false, this,
                        &OmDPlanningPageQt::date_pressed, "");
        date.add_button(images + "CalNextDay.png", "Go to the next period", true, false, this,
                        &OmDPlanningPageQt::next_pressed, "");
        date.add_button(images + "CalGoToday.png", "Go to the current period", true, false, this,
                        &OmDPlanningPageQt::today_pressed, "");
        date.add_button(images + "CalLastDay.png", "Go to the previous period", true, false, this,
                        &OmDPlanningPageQt::prev_pressed, "");
        m_day1Button->setCheckable(true);
        m_dayNButton->setCheckable(true);
    }
    // The stored plan date may lie far from today, so the period is moved to hold the current time
    // before it is shown.
    adjust_days(OmDateUtils::now());
    planButtonBox->set_show_hide(true, true);
    dateButtonBox->set_show_hide(true, true);
    return OmErrC_ok;
}

// Before initialise has run there is no project or calendar, so only the button rows are updated
// and OmErrC_ok is returned.
int OmDPlanningPageQt::update_display(Zizev& ririz, RirizDisplay& display, const RirizQtData& data)
{
    dateButtonBox->update();
    planButtonBox->update();
    if (m_ririz == nullptr || m_calendarMgr == nullptr) {
        return OmErrC_ok;
    }
    // A stored count below one day moves and shows the period as one day.
    if (m_dayNButton != nullptr) {
        m_dayNButton->setText(QString::number(plan_days()) + QStringLiteral("D"));
    }
    // The calendar's range is the default, replaced by the plan period in plan mode. The result
    // stays in a member because perform_action uses it later.
    m_period = m_calendarMgr->get_day_range();
    if (m_planMode) {
        m_period = plan_period();
    }
    if (m_dayNButton != nullptr && m_day1Button != nullptr) {
        m_dayNButton->setChecked(m_planMode);
        m_day1Button->setChecked(!m_planMode);
    }
    todayTaskList->initialise(m_period.m_start.to_string("%a %D"));
    // A period without a valid end shrinks to its start, and reversed ends are swapped, so the
    // query and perform_action get them in order.
    if (!m_period.m_end.is_ok()) {
        m_period.m_end = m_period.m_start;
    } else if (m_period.m_end < m_period.m_start) {
        std::swap(m_period.m_start, m_period.m_end);
    }
    const int user = data.get_user();
    EntrySet groups;
    const int r = OmDSummaryPage::get_planning(ririz, display, user, m_period, groups);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(todayTaskList->update(ririz, data, groups, m_period, user, true));
    return OmErrC_ok;
}

// Takes a selection made elsewhere. Both copies are needed: m_selected is what the plan buttons
// act on, while the list's own copy marks the rows.
void OmDPlanningPageQt::set_selected(const OmIdList& ids)
{
    m_selected = ids;
    todayTaskList->set_selected(ids);
}

int OmDPlanningPageQt::plan_days() const
{
    return m_ririz == nullptr ? 1 : std::max(1, m_ririz->get_settings().get_plandays());
}

// The caller must have checked m_ririz, which is used here without a test. A stored count of 0 or
// less gives just the plan date's day, matching the one-day step of plan_days.
OmDateSlot OmDPlanningPageQt::plan_period() const
{
    const RirizSettings& settings = m_ririz->get_settings();
    if (settings.get_plandays() >= 1) {
        return settings.get_planperiod();
    }
    return OmDateSlot(settings.get_plandate(), OmDateUtils::end_day(settings.get_plandate()), true);
}

void OmDPlanningPageQt::store_plandate(const OmDate& date)
{
    if (m_ririz != nullptr) {
        m_ririz->edit_settings().set_plandate(date);
    }
}

// A missing plan date is simply set, a far one jumps and a near one steps. After each move the
// period is read again, so the next test sees the new one.
void OmDPlanningPageQt::adjust_days(OmDate date)
{
    if (m_ririz == nullptr || !date.is_ok()) {
        return;
    }
    const int days = plan_days();
    const OmDate first = m_ririz->get_settings().get_plandate();
    if (!first.is_ok()) {
        store_plandate(date);
        return;
    }
    OmDateSlot slot(first, OmWallClock::add_days(first, days));
    // Far away, whole periods at once: a plan date years back takes as
    // long as one a week back.
    // An estimate in 24-hour days is near enough: the steps below end it.
    const std::int64_t apart =
        (date - slot.m_start).get_as_seconds() / (static_cast<std::int64_t>(days) * 86400);
    // Up to four periods either way are left to the loops. The divisor above is 64-bit because
    // days * 86400 leaves the 32-bit range from 24856 days on.
    if (apart > C_FarPeriods || apart < -C_FarPeriods) {
        // The jump stops two periods short of the estimate, so that it does not overshoot. With 7
        // plan days and a date 70 days ahead, apart is 10 and jump is 8: the plan date moves 56
        // days and the loop below takes the last two steps. For 70 days back the values are -10
        // and -8.
        const std::int64_t jump = apart > 0 ? apart - 2 : apart + 2;
        store_plandate(OmWallClock::add_days(slot.m_start, jump * days));
        slot = plan_period();
    }
    // plan_days is at least 1, so each pass moves the start back by a day or more and the loop
    // comes to an end.
    while (date < slot.m_start) {
        store_plandate(OmWallClock::add_days(slot.m_start, -days));
        slot = plan_period();
    }
    while (slot.m_end < date) {
        store_plandate(OmWallClock::add_days(slot.m_start, days));
        slot = plan_period();
    }
}

// pass_on connects the list to the virtual base slot, so a row selection arrives here. The ids are
// stored first, so the plan buttons already have them when selected is emitted.
void OmDPlanningPageQt::list_selection(const OmIdList& ids)
{
    m_selected = ids;
    TaskListPageQt::list_selection(ids);
}

void OmDPlanningPageQt::day1_pressed()
{
    m_planMode = false;
    Q_EMIT refresh();
}

void OmDPlanningPageQt::dayN_pressed()
{
    m_planMode = true;
    Q_EMIT refresh();
}

void OmDPlanningPageQt::next_pressed()
{
    if (m_ririz != nullptr && m_calendarMgr != nullptr) {
        if (m_planMode) {
            const OmDateSlot period = plan_period();
            const OmDuration length = period.m_end - period.m_start;
            // Start plus length only reaches the end of the period. The extra 7200 carries the sum
            // into the following day, and start_day cuts it back to that day's beginning.
            store_plandate(OmDateUtils::start_day(period.m_start + length + OmDuration(7200)));
        } else {
            omhandle_error(m_calendarMgr->go_next_day(), 2);
        }
    }
    Q_EMIT refresh();
}

void OmDPlanningPageQt::prev_pressed()
{
    if (m_ririz != nullptr && m_calendarMgr != nullptr) {
        if (m_planMode) {
            const OmDateSlot period = plan_period();
            const OmDuration length = period.m_end - period.m_start;
            // The 7200 is added here too, not subtracted: it keeps the result clear of the
            // midnight before the wanted day, as start_day rounds down.
            store_plandate(OmDateUtils::start_day(period.m_start - length + OmDuration(7200)));
        } else {
            omhandle_error(m_calendarMgr->go_prev_day(), 2);
        }
    }
    Q_EMIT refresh();
}

void OmDPlanningPageQt::today_pressed()
{
    if (m_ririz != nullptr && m_calendarMgr != nullptr) {
        if (m_planMode) {
            // Moves by whole periods, so the period keeps its rhythm and does not simply begin
            // today.
            adjust_days(OmDateUtils::now());
        } else {
            omhandle_error(m_calendarMgr->go_today(), 2);
        }
    }
    Q_EMIT refresh();
}

// Only opens the chooser, starting at the calendar's day in both modes. The chosen date arrives in
// date_selected, which makes the change.
void OmDPlanningPageQt::date_pressed()
{
    if (m_calendarMgr == nullptr) {
        return;
    }
    omhandle_error(OmDateTimeSelectQt::find_date(this, &OmDPlanningPageQt::date_selected, false,
                                                 m_calendarMgr->get_day_range().m_start, this),
                   2);
}

void OmDPlanningPageQt::date_selected(OmDate date)
{
    if (m_ririz != nullptr && m_calendarMgr != nullptr) {
        if (m_planMode) {
            store_plandate(date);
            adjust_days(date);
        } else {
            m_calendarMgr->set_date(date);
        }
    }
    Q_EMIT refresh();
}

// Applies one EntryDue action to the selected tasks. Ids without an entry and entries whose
// derived type is not 'T' are passed over without an error.
int OmDPlanningPageQt::perform_action(int type)
{
    if (m_ririz != nullptr) {
        // The added duration also gives some length to a period whose end was set equal to its
        // start.
        const OmDateSlot slot(m_period.m_start, m_period.m_end + OmDuration(1));
        bool changed = false;
        for (const OmId& id : m_selected) {
            RirizEntry* entry = m_ririz->get_entry_id(id.m_id);
            if (entry == nullptr || entry->get_derived_entrytype() != 'T') {
                continue;
            }
            const int r = entry->edit_due().set_start_end(slot, type);
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                Q_EMIT refresh();
                return omerrorvalue();
            }
            changed = true;
        }
        // One undo step for the whole row action.
        if (changed) {
            // Not reached when nothing was edited, so a press without a selected task records no
            // operation.
            OM_PROPAGATE(m_ririz->complete_operation("Set Plan Dates"));
        }
    }
    Q_EMIT refresh();
    return OmErrC_ok;
}

// This slot and the five after it differ only in the action they name. A slot has no caller to
// return an error to, so omhandle_error takes the result.
void OmDPlanningPageQt::set_start()
{
    omhandle_error(perform_action(EntryDue::E_SetStart), 2);
}

void OmDPlanningPageQt::set_end()
{
    omhandle_error(perform_action(EntryDue::E_SetDue), 2);
}

void OmDPlanningPageQt::set_start_end()
{
    omhandle_error(perform_action(EntryDue::E_SetBoth), 2);
}

void OmDPlanningPageQt::clear_start_end()
{
    omhandle_error(perform_action(EntryDue::E_ClearBoth), 2);
}

void OmDPlanningPageQt::set_next()
{
    omhandle_error(perform_action(EntryDue::E_MoveForward), 2);
}

void OmDPlanningPageQt::set_previous()
{
    omhandle_error(perform_action(EntryDue::E_MoveBackward), 2);
}
