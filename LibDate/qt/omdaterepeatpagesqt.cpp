// The detail pages of the repeat-rule editor: days, times of day, offset,
// work days and exclusions.
#include "omdaterepeatformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibDate/date/omwallclock.h"
#include "LibDate/dateset/omdateset.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace
{
// The start of an exclusion range between its two date choosers.
OmDate G_startDate = OmDate::C_Blank;

// Rows a day list takes before the next one begins; the third list takes whatever remains.
constexpr int C_ListRows = 25;

// Ticked ids of a tick list, in row order, for the rows it holds.
void collect_ticked(const OmTreeWidgetQt& list, OmIdList& out)
{
    // initialise_on_page gives each day list the full set of ticks, whichever rows it holds, so
    // reading m_ticked itself would return a day once per list. Walking the rows counts a tick
    // just where its row stands.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const OmId id = list.get_item_id(list.topLevelItem(i));
        if (list.m_ticked.is_marked(id)) {
            out.add(id);
        }
    }
}
} // namespace

// ---------------------------------------------------------------- days page

int OmDateRepeatFormQt::initialise_on_page(int mode)
{
    // Fills the page from the rule for one mode and remembers the mode, which tells read_on_page
    // how to take the ticks. Ticks not yet read are lost here, so callers that switch modes read
    // the page first.
    auto& ui = m_ui;
    ui.stackedWidget->setCurrentWidget(ui.onDaysPage);
    m_yearDayType = mode;
    const int type = m_repeat.get_type();
    const OmLocale* loc = omlocale();
    ui.monthCombo->setVisible(mode != E_OwnDays);
    if (mode == E_MonthDay) {
        ui.onDaysLabel->setText("Select the month and the day of the month");
        OmIdString months;
        // Months count from zero, so March is id 2, and read_on_page hands that id on unchanged.
        for (int i = 0; i < 12; ++i) {
            months.add(OmId(i, -1, -1), loc->month_name(i, false));
        }
        ui.monthCombo->load(months, OmId(0, -1, -1));
        ui.addMonthDay->hide();
        ui.addWeekDay->hide();
    } else if (mode == E_WeekDay) {
        ui.onDaysLabel->setText("Select the weekday and week number");
        OmIdString days;
        for (int i = 0; i < 7; ++i) {
            days.add(OmId(i, -1, -1), loc->weekday_name(i, false));
        }
        ui.monthCombo->load(days, OmId(0, -1, -1));
        ui.addMonthDay->hide();
        ui.addWeekDay->hide();
    } else {
        const char* text = nullptr;
        // isVisibleTo tells whether a button would show if its page were showing; isVisible would
        // say no while the page is hidden. The types not listed below keep the buttons as they
        // are.
        bool add = ui.onAddButton->isVisibleTo(ui.onDaysPage);
        bool yearButtons = ui.addMonthDay->isVisibleTo(ui.onDaysPage);
        switch (type) {
        case OmDateRepeat::Repeat_Weeks:
            text = "Select the applicable weekdays";
            add = yearButtons = false;
            break;
        case OmDateRepeat::Repeat_Months:
            text = "Select the applicable days of the month";
            add = yearButtons = false;
            break;
        case OmDateRepeat::Repeat_Years:
            text = "Use buttons to add the days of the year to repeat on";
            add = false;
            yearButtons = true;
            break;
        case OmDateRepeat::Repeat_SetDates:
            text = "Use '+' to add extra dates for the repeat";
            add = true;
            yearButtons = false;
            break;
        default:
            break;
        }
        if (text != nullptr) {
            ui.onDaysLabel->setText(text);
        }
        ui.onAddButton->setVisible(add);
        ui.addMonthDay->setVisible(yearButtons);
        ui.addWeekDay->setVisible(yearButtons);
    }

    OmTreeWidgetQt* lists[3] = {ui.onDaysList1, ui.onDaysList2, ui.onDaysList3};
    OmIdList ticks;
    // Set dates are known by date ids and the other types by number codes. For those other types
    // the year modes begin with nothing ticked, since what is ticked there gets added to the days
    // the rule has.
    if (type == OmDateRepeat::Repeat_SetDates) {
        for (const OmDate& d : m_repeat.get_dateset()) {
            ticks.add(d.to_id());
        }
    } else if (mode == E_OwnDays) {
        for (int code : m_repeat.get_days()) {
            ticks.add(OmId(code, -1, -1));
        }
    }
    for (OmTreeWidgetQt* list : lists) {
        list->start_refill();
        list->m_ticked = ticks;
    }
    OmIdString options;
    if (mode == E_MonthDay) {
        options = m_repeat.get_days_options(OmDateRepeat::Repeat_Months, false);
    } else if (mode == E_WeekDay) {
        options = m_repeat.get_days_options(OmDateRepeat::Repeat_Years, true);
    } else {
        options = m_repeat.get_days_options(type, false);
    }
    for (int i = 0; i < options.size(); ++i) {
        // Rows 0 to 24 go to the first list, 25 to 49 to the second and the rest to the third:
        // option 30 gives 30 / 25 = 1, and option 80 gives 3, which is held at 2.
        OmTreeWidgetQt* list = lists[std::min(i / C_ListRows, 2)];
        list->add(options.get_row_id(i), {std::string(), options.get_row_name(i)});
    }
    for (OmTreeWidgetQt* list : lists) {
        list->complete_refill();
        // A narrow tick column leaves the width to the day names; each list
        // is at least as wide as its longest name ("3rd Monday"), so no
        // name is cut short, and the tooltip still holds the full text.
        list->header()->setMinimumSectionSize(20);
        list->header()->setStretchLastSection(true);
        list->setColumnWidth(0, 24);
        list->setColumnWidth(1, 40);
        int widest = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            item->setToolTip(1, item->text(1));
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(item->text(1)));
        }
        // The cell's own margins and the scroll bar the long lists show.
        const int margins = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
        // Tick column, text, margins, both frame edges and scroll bar: with a widest name of 80,
        // margins of 12, a frame of 1 and a scroll bar of 16 this is 24 + 80 + 12 + 2 + 16 = 134
        // pixels.
        list->setMinimumWidth(24 + widest + margins + 2 * list->frameWidth() +
                              list->verticalScrollBar()->sizeHint().width());
    }
    ui.onDaysList2->setVisible(ui.onDaysList2->topLevelItemCount() > 0);
    ui.onDaysList3->setVisible(ui.onDaysList3->topLevelItemCount() > 0);
    return OmErrC_ok;
}

OmIdList OmDateRepeatFormQt::ticked_days() const
{
    OmIdList ticked;
    collect_ticked(*m_ui.onDaysList1, ticked);
    collect_ticked(*m_ui.onDaysList2, ticked);
    collect_ticked(*m_ui.onDaysList3, ticked);
    return ticked;
}

int OmDateRepeatFormQt::store_dateset(const std::vector<OmDate>& dates)
{
    // Replacing the dates clears the rule first; a Set Dates rule still
    // uses its offset and work-day rule, so both are put back.
    const auto work = m_repeat.get_workday();
    // Read before set_dateset, as the old values are gone after it.
    OmDuration duration;
    int days = 0;
    const int kind = m_repeat.get_offset_details(duration, days);
    const std::string offsetExp = m_repeat.get_offset_exp();
    m_repeat.set_dateset(dates);
    m_repeat.set_workday(work.first, work.second);
    // The kind numbers follow the order of the radio buttons in initialise_offset_page: duration,
    // time with days, last, blank and, by default, expression. A new kind has to be added in both
    // places. Just the expression can be refused here.
    switch (kind) {
    case 0:
        m_repeat.set_offset_duration(duration);
        break;
    case 1:
        m_repeat.set_offset_time(duration, days);
        break;
    case 2:
        m_repeat.set_offset_last();
        break;
    case 3:
        m_repeat.set_offset_blank();
        break;
    default:
        OM_PROPAGATE(m_repeat.set_offset_as_expression(offsetExp));
        break;
    }
    return OmErrC_ok;
}

// On the rule's own days the ticks replace what the rule held, so an unticked day is dropped. In
// the year modes they are added to the days held, and nothing is removed.
int OmDateRepeatFormQt::read_on_page()
{
    const OmIdList ticked = ticked_days();
    if (m_yearDayType == E_MonthDay || m_yearDayType == E_WeekDay) {
        // With March picked (id 2) in month mode, a ticked row with id 15 is added as
        // to_yearday(15, 2); in weekday mode the picked id is the weekday.
        const int pick = m_ui.monthCombo->get_current_id().m_id;
        std::vector<int> codes = m_repeat.get_days();
        for (const OmId& id : ticked) {
            codes.push_back(m_yearDayType == E_MonthDay
                                ? OmDateRepeat::to_yearday(id.m_id, pick)
                                : OmDateRepeat::to_weekday_of_year(id.m_id, pick));
        }
        m_repeat.set_days(codes);
        return OmErrC_ok;
    }
    if (m_repeat.get_type() == OmDateRepeat::Repeat_SetDates) {
        // A ticked date keeps its zone and microseconds, which its id lacks.
        std::vector<OmDate> dates;
        for (const OmId& id : ticked) {
            OmDate date = OmDate::from_id(id);
            for (const OmDate& held : m_repeat.get_dateset()) {
                if (held.to_id() == id) {
                    date = held;
                    break;
                }
            }
            dates.push_back(date);
        }
        OM_PROPAGATE(store_dateset(dates));
        return OmErrC_ok;
    }
    std::vector<int> codes;
    for (const OmId& id : ticked) {
        codes.push_back(id.m_id);
    }
    m_repeat.set_days(codes);
    return OmErrC_ok;
}

// The own-days ticks are stored first, while m_yearDayType still says how to read them;
// initialise_on_page then changes the mode and refills the lists.
void OmDateRepeatFormQt::add_yearday()
{
    if (omhandle_error(read_on_page(), 2) < 2) {
        omhandle_error(initialise_on_page(E_MonthDay), 2);
    }
}

void OmDateRepeatFormQt::add_yearweek()
{
    if (omhandle_error(read_on_page(), 2) < 2) {
        omhandle_error(initialise_on_page(E_WeekDay), 2);
    }
}

void OmDateRepeatFormQt::add_set_time()
{
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDateRepeatFormQt::set_time_added, true,
                                                    OmDateUtils::now(),
                                                    OmWindowQt::parent_window(this)),
                   2);
}

// An empty or unreadable text adds nothing. A new date goes in through store_dateset and not
// straight to set_dateset, which would lose the offset and work-day rule. The refill then takes
// its rows from the rule again.
void OmDateRepeatFormQt::set_time_added(string date)
{
    int value = OmErrC_ok;
    if (!date.empty()) {
        const OmDate d = OmDateUtils::read_date(date, nullptr, nullptr);
        if (d.is_ok()) {
            std::vector<OmDate> dates = m_repeat.get_dateset();
            dates.push_back(d);
            value = store_dateset(dates);
        }
    }
    if (omhandle_error(value, 2) < 2) {
        omhandle_error(initialise_on_page(E_OwnDays), 2);
    }
}

// In a year mode the first press stores the additions and returns to the own-days view, where they
// can be looked over or unticked; the next press goes to the summary.
void OmDateRepeatFormQt::done_onpage_pressed()
{
    if (omhandle_error(read_on_page(), 2) >= 2) {
        return;
    }
    if (m_yearDayType != E_OwnDays) {
        // Back on the rule's own days, now with the added ones.
        if (omhandle_error(initialise_on_page(E_OwnDays), 2) >= 2) {
            return;
        }
        Q_EMIT show_hide_toolbar_sig(true);
        omhandle_error(update_display(), 2);
        return;
    }
    show_summary();
}

// ---------------------------------------------------------------- times page

int OmDateRepeatFormQt::initialise_at_page()
{
    // Rows are numbered by their place in the rule's list of times, and read_at_page uses those
    // numbers as indexes. Old ticks must go first, as they would point at other times.
    auto& ui = m_ui;
    ui.stackedWidget->setCurrentWidget(ui.atPage);
    OmSelectListQt* list = ui.atSelectList;
    list->start_refill();
    list->m_ticked.clear();
    const auto& times = m_repeat.get_at_times();
    for (std::size_t i = 0; i < times.size(); ++i) {
        list->add(OmId(static_cast<int>(i), -1, -1), OmWallClock::time_of_day_text(times[i]), true);
    }
    list->complete_refill();
    // Cleared because read_at_page has by then added the typed time; left in the field, it would
    // be added again by the next read.
    ui.atTimeField->set_date(OmDate::C_Blank);
    ui.atTimeField->set_focus();
    return OmErrC_ok;
}

// Keeps the ticked times and adds one typed but not yet added, then refills to renumber the rows.
// Of 09:00, 12:00 and 17:00 with ids 0, 1 and 2, unticking 1 leaves 09:00 and 17:00, now ids 0 and
// 1.
int OmDateRepeatFormQt::read_at_page()
{
    const std::vector<OmDuration> old = m_repeat.get_at_times();
    std::vector<OmDuration> times;
    for (const OmId& id : m_ui.atSelectList->m_ticked) {
        if (id.m_id >= 0 && id.m_id < static_cast<int>(old.size())) {
            times.push_back(old[static_cast<std::size_t>(id.m_id)]);
        }
    }
    if (m_ui.atTimeField->get_date().is_ok()) {
        times.push_back(m_ui.atTimeField->get_duration());
    }
    m_repeat.set_at_times(times);
    OM_PROPAGATE(initialise_at_page());
    return OmErrC_ok;
}

// Adds to the times in the rule and not to the ticks. The two agree, because add_selection_updated
// stores a change of ticks at once.
void OmDateRepeatFormQt::add_at_pressed()
{
    if (m_ui.atTimeField->get_date().is_ok()) {
        std::vector<OmDuration> times = m_repeat.get_at_times();
        times.push_back(m_ui.atTimeField->get_duration());
        m_repeat.set_at_times(times);
        m_ui.atTimeField->set_date(OmDate::C_Blank);
    }
    omhandle_error(initialise_at_page(), 2);
}

void OmDateRepeatFormQt::add_selection_updated()
{
    omhandle_error(read_at_page(), 2);
}

void OmDateRepeatFormQt::done_atpage_pressed()
{
    if (omhandle_error(read_at_page(), 2) < 2) {
        show_summary();
    }
}

// ---------------------------------------------------------------- offset page

int OmDateRepeatFormQt::initialise_offset_page()
{
    // Sets up the page for the rule's range type: an offset goes back from the due date or forward
    // from the start. The last and blank kinds are offered for start-and-due rules alone, and
    // read_offset_page keeps to the same limit.
    auto& ui = m_ui;
    ui.stackedWidget->setCurrentWidget(ui.offsetPage);
    OM_PROPAGATE(m_repeat.sanity_check());
    const bool startDue = m_repeat.get_range_type() == OmDateRepeat::Range_StartDue;
    ui.offsetTypeLabel->setText(startDue ? "Set start after time to..." : "Set end time to...");
    const char* relative = startDue ? "Before the due date..." : "After the start time...";
    ui.radioHours->setText(relative);
    ui.radioDays->setText(relative);
    ui.radioEndLast->setVisible(startDue);
    ui.radioBlank->setVisible(startDue);
    OmDuration duration(0);
    int days = 0;
    const int kind = m_repeat.get_offset_details(duration, days);
    {
        // Filling the fields is no user edit: the kind stays as the rule has it.
        const QSignalBlocker b1(ui.daysField), b2(ui.hoursField), b3(ui.minutesField),
            b4(ui.secondsField), b5(ui.days2Field), b6(ui.offsetTimeField);
        // Fields of the other kinds are cleared too, so no value of an earlier rule remains.
        // expressionField has no blocker, as set_defaults connects nothing to it.
        for (OmLineEditQt* f : {ui.daysField, ui.hoursField, ui.minutesField, ui.secondsField,
                                ui.days2Field, ui.expressionField}) {
            f->clear();
        }
        if (kind == 0) {
            // A duration of 93784 seconds shows as 1 day, 2 hours, 3 minutes and 4 seconds.
            int d = 0, h = 0, m = 0, s = 0, micro = 0;
            duration.get_breakdown(d, h, m, s, micro);
            ui.daysField->setText(QString::number(d));
            ui.hoursField->setText(QString::number(h));
            ui.minutesField->setText(QString::number(m));
            ui.secondsField->setText(QString::number(s));
        } else if (kind == 1) {
            ui.days2Field->setText(QString::number(days));
            ui.offsetTimeField->set_duration(duration);
        } else if (kind == 4) {
            ui.expressionField->setText(QString::fromUtf8(m_repeat.get_offset_exp().c_str()));
        }
    }
    // The place in this array is the kind number, so the order must match get_offset_details.
    QRadioButton* radios[5] = {ui.radioHours, ui.radioDays, ui.radioEndLast, ui.radioBlank,
                               ui.radioExpression};
    if (kind >= 0 && kind < 5) {
        radios[kind]->setChecked(true);
    }
    return OmErrC_ok;
}

int OmDateRepeatFormQt::read_offset_page()
{
    auto& ui = m_ui;
    const bool startDue = m_repeat.get_range_type() == OmDateRepeat::Range_StartDue;
    const auto number = [](OmLineEditQt* f) { return om_string_to_int(f->get_text(), 0); };
    if (ui.radioHours->isChecked()) {
        // Widened before the multiplication, as 600000 hours times 3600 is more than a 32-bit int
        // holds. Days go in separately: 1 day, 2 hours, 3 minutes and 4 seconds gives 1 and 7384.
        const std::int64_t seconds = std::int64_t(number(ui.hoursField)) * 3600 +
                                     std::int64_t(number(ui.minutesField)) * 60 +
                                     number(ui.secondsField);
        m_repeat.set_offset_duration(OmDuration(number(ui.daysField), seconds, 0));
    } else if (ui.radioDays->isChecked()) {
        m_repeat.set_offset_time(ui.offsetTimeField->get_duration(), number(ui.days2Field));
    } else if (ui.radioBlank->isChecked() && startDue) {
        // A hidden radio button can still be the checked one, hence the range test; a
        // start-and-end rule then ends in the one-hour fallback below.
        m_repeat.set_offset_blank();
    } else if (ui.radioEndLast->isChecked() && startDue) {
        m_repeat.set_offset_last();
    } else if (ui.radioExpression->isChecked()) {
        OM_PROPAGATE(m_repeat.set_offset_as_expression(ui.expressionField->get_text()));
    } else if (!startDue) {
        m_repeat.set_offset_duration(OmDuration(0, 3600, 0));
    } else {
        m_repeat.set_offset_last();
    }
    return OmErrC_ok;
}

// setText fires textChanged just as typing does, which is why initialise_offset_page fills the
// fields with signals blocked.
void OmDateRepeatFormQt::offset_time_edited()
{
    m_ui.radioHours->setChecked(true);
}

void OmDateRepeatFormQt::offset_days_edited()
{
    m_ui.radioDays->setChecked(true);
}

void OmDateRepeatFormQt::done_offset_pressed()
{
    if (omhandle_error(read_offset_page(), 2) < 2) {
        show_summary();
    }
}

// ---------------------------------------------------------------- work days

int OmDateRepeatFormQt::initialise_workdays_page()
{
    auto& ui = m_ui;
    ui.stackedWidget->setCurrentWidget(ui.workdaysPage);
    const auto work = m_repeat.get_workday();
    OmTreeWidgetQt* list = ui.timeTypeList;
    list->m_selected.clear();
    // The button is set before the list is loaded. If the load selects a row, time_type_selected
    // may run, and it leaves the buttons alone unless workdayAnyRadio is checked.
    switch (work.first) {
    case OmDateRepeat::Work_Only:
        ui.workdayFixedRadio->setChecked(true);
        break;
    case OmDateRepeat::Work_Next:
        ui.workdayNextRadio->setChecked(true);
        break;
    case OmDateRepeat::Work_IfAvailable:
        ui.workdayDuringRadio->setChecked(true);
        break;
    default:
        ui.workdayAnyRadio->setChecked(true);
        list->clear_selection();
        break;
    }
    if (work.first != OmDateRepeat::Work_None) {
        list->m_selected.add(OmId(work.second, -1, -1));
    }
    list->load(m_config != nullptr ? m_config->get_timetypes() : OmIdString());
    return OmErrC_ok;
}

// With none of the three special buttons checked the type is Work_None. The time type is -1 when
// no row is selected; otherwise the first selected row gives it.
int OmDateRepeatFormQt::read_workdays_page()
{
    auto& ui = m_ui;
    OmDateRepeat::E_WorkdayType type = OmDateRepeat::Work_None;
    if (ui.workdayNextRadio->isChecked()) {
        type = OmDateRepeat::Work_Next;
    } else if (ui.workdayFixedRadio->isChecked()) {
        type = OmDateRepeat::Work_Only;
    } else if (ui.workdayDuringRadio->isChecked()) {
        type = OmDateRepeat::Work_IfAvailable;
    }
    int timeType = -1;
    const QList<QTreeWidgetItem*> selected = ui.timeTypeList->selectedItems();
    if (!selected.isEmpty()) {
        timeType = ui.timeTypeList->get_item_id(selected.first()).m_id;
    }
    m_repeat.set_workday(type, timeType);
    return OmErrC_ok;
}

// Picking a time type while workdayAnyRadio is checked moves the choice to a kind that uses one:
// Work_Only for a rule with a start and an end, Work_Next for the rest. A choice already made
// stays.
void OmDateRepeatFormQt::time_type_selected()
{
    if (m_ui.workdayAnyRadio->isChecked()) {
        if (m_repeat.get_range_type() == OmDateRepeat::Range_StartEnd) {
            m_ui.workdayFixedRadio->setChecked(true);
        } else {
            m_ui.workdayNextRadio->setChecked(true);
        }
    }
}

void OmDateRepeatFormQt::done_workdays_pressed()
{
    if (omhandle_error(read_workdays_page(), 2) < 2) {
        show_summary();
    }
}

// ---------------------------------------------------------------- exclusions

int OmDateRepeatFormQt::initialise_exclude_page()
{
    // Does not switch to the exclude page: done_exclude_pressed calls read_exclude_page after
    // showing the summary, and that ends here. Row ids are places in the exclusion set.
    OmSelectListQt* list = m_ui.excludeList;
    // Emptied before the refill starts, which takes in the ticks there are
    // then: rows ticked again are only shown ticked when the ticks grow.
    list->m_ticked.clear();
    list->start_refill();
    const OmDateSet& set = m_repeat.get_exclude();
    for (int i = 0; i < static_cast<int>(set.size()); ++i) {
        const OmDateSlot& slot = set[i].m_date;
        const std::string start = slot.m_start.to_string("%D");
        const std::string end = slot.m_end.to_string("%D");
        list->add(OmId(i, -1, -1), start == end ? start : start + " to " + end, true);
    }
    list->complete_refill();
    return OmErrC_ok;
}

int OmDateRepeatFormQt::read_exclude_page()
{
    OmDateSet set = m_repeat.get_exclude();
    // Goes from the last down, as an erase moves the later entries: with 1 and 2 unticked out of 0
    // to 3, erasing 1 first would bring the old 3 to place 2, and that would go instead.
    for (int i = static_cast<int>(set.size()) - 1; i >= 0; --i) {
        if (!m_ui.excludeList->m_ticked.is_marked(OmId(i, -1, -1))) {
            set.erase(i);
        }
    }
    m_repeat.set_exclude(set);
    OM_PROPAGATE(initialise_exclude_page());
    return OmErrC_ok;
}

void OmDateRepeatFormQt::exclude_day()
{
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDateRepeatFormQt::exclude_day_complete,
                                                    false, OmDateUtils::now(),
                                                    OmWindowQt::parent_window(this)),
                   2);
}

void OmDateRepeatFormQt::exclude_day_complete(string date)
{
    int value = OmErrC_ok;
    if (!date.empty()) {
        const OmDate d = OmDateUtils::read_date(date, nullptr, nullptr);
        if (d.is_ok()) {
            value = m_repeat.exclude_day(d);
        }
    }
    // The list is refilled from the rule whatever the rule answered, so it
    // always shows what the rule holds.
    omhandle_error(value, 2);
    omhandle_error(initialise_exclude_page(), 2);
}

// Starts a chain of two choosers: exclude_range_start keeps the first date in G_startDate and
// exclude_range_end joins it to the second. The variable belongs to the file and not to a form, so
// it holds one range choice at a time.
void OmDateRepeatFormQt::exclude_range()
{
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDateRepeatFormQt::exclude_range_start,
                                                    false, OmDateUtils::now(),
                                                    OmWindowQt::parent_window(this)),
                   2);
}

void OmDateRepeatFormQt::exclude_range_start(string date)
{
    if (date.empty()) {
        // An empty answer ends the chain and clears the start, so an older one is not used later.
        G_startDate = OmDate::C_Blank;
        return;
    }
    G_startDate = OmDateUtils::read_date(date, nullptr, nullptr);
    if (G_startDate.is_ok()) {
        // The delay lets this slot return before the second chooser opens. With this as context
        // the timer does not fire once the form is destroyed.
        QTimer::singleShot(500, this, &OmDateRepeatFormQt::exclude_range_call_end);
    }
}

void OmDateRepeatFormQt::exclude_range_call_end()
{
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDateRepeatFormQt::exclude_range_end,
                                                    false, G_startDate,
                                                    OmWindowQt::parent_window(this)),
                   2);
}

void OmDateRepeatFormQt::exclude_range_end(string date)
{
    int value = OmErrC_ok;
    if (!date.empty()) {
        const OmDate end = OmDateUtils::read_date(date, nullptr, nullptr);
        if (end.is_ok() && G_startDate.is_ok()) {
            value = m_repeat.exclude_range(OmDateSlot(G_startDate, end, true));
        }
    }
    omhandle_error(value, 2);
    omhandle_error(initialise_exclude_page(), 2);
}

void OmDateRepeatFormQt::done_exclude_pressed()
{
    Q_EMIT show_hide_toolbar_sig(true);
    m_ui.stackedWidget->setCurrentWidget(m_ui.summaryPage);
    // Has to come before update_display, which shows the exclusions from the rule.
    read_exclude_page();
    omhandle_error(update_display(), 2);
}
