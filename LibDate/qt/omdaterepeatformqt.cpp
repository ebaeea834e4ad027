/*
 * Shows one repeat rule on a summary page and writes the user's edits back into the form's own
 * copy of it. update_display goes from the rule to the fields with signals blocked, and
 * read_display goes the other way when a summary field changes, so the copy follows the typing.
 * The aspects with a detail page appear in the summary as read-only text, and their pages write to
 * the same copy. initialise must supply the rule, the configuration and the seed slot before
 * occurrences are generated.
 */
#include "omdaterepeatformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"

#include <QSignalBlocker>

#include <ostream>

namespace
{
// Days looked ahead from the base date, close to a hundred years. With the cap below, a daily rule
// stops at 200 occurrences after less than seven months, while a yearly one runs out of days at
// about 100.
constexpr int C_GenerateDays = 36500;
constexpr int C_GenerateMax = 200;

// Fills a field without firing textChanged. Unblocked, the first field written by update_display
// would set off field_changed, and read_display would take the fields not yet written back into
// the rule.
void set_field(OmLineEditQt* field, const std::string& text)
{
    const QSignalBlocker block(field);
    field->setText(QString::fromUtf8(text.c_str()));
}
} // namespace

OmDateRepeatFormQt::OmDateRepeatFormQt(QWidget* parent) : OmWidgetQt(parent)
{
    m_ui.setupUi(this);
    set_defaults(false);
}

std::ostream& OmDateRepeatFormQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateRepeatFormQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateRepeatFormQt& form)
{
    return form.dump(os, 0);
}

// Wires the widgets to the slots and sets their fixed properties. Qt's plain connect does not drop
// duplicates, so a further call on the same form would run the slots twice for one signal.
void OmDateRepeatFormQt::set_defaults(bool all)
{
    if (all) {
        OmWidgetQt::set_defaults(true);
    }
    auto& ui = m_ui;
    connect(ui.repeatCombo, &OmComboBoxQt::idSelected, this, &OmDateRepeatFormQt::type_changed);
    for (OmLineEditQt* f :
         {ui.everyField, ui.repStartField, ui.repDueField, ui.startRepField, ui.endRepField}) {
        connect(f, &QLineEdit::textChanged, this, &OmDateRepeatFormQt::field_changed);
    }
    connect(ui.hmsField, &OmClockFieldQt::value_changed, this, &OmDateRepeatFormQt::field_changed);
    connect(ui.infoButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::details_pressed);
    connect(ui.sequenceButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::create_sequence);
    connect(ui.listDoneButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::done_list_pressed);
    connect(ui.addMonthDay, &QPushButton::clicked, this, &OmDateRepeatFormQt::add_yearday);
    connect(ui.addWeekDay, &QPushButton::clicked, this, &OmDateRepeatFormQt::add_yearweek);
    connect(ui.onAddButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::add_set_time);
    connect(ui.onDoneButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::done_onpage_pressed);
    connect(ui.atAddButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::add_at_pressed);
    connect(ui.atDoneButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::done_atpage_pressed);
    connect(ui.atSelectList, &OmTreeWidgetQt::tick_changed, this,
            &OmDateRepeatFormQt::add_selection_updated);
    connect(ui.offsetDoneButton, &QPushButton::clicked, this,
            &OmDateRepeatFormQt::done_offset_pressed);
    for (OmLineEditQt* f : {ui.daysField, ui.hoursField, ui.minutesField, ui.secondsField}) {
        connect(f, &QLineEdit::textChanged, this, &OmDateRepeatFormQt::offset_time_edited);
    }
    connect(ui.days2Field, &QLineEdit::textChanged, this, &OmDateRepeatFormQt::offset_days_edited);
    connect(ui.offsetTimeField, &OmClockFieldQt::value_changed, this,
            &OmDateRepeatFormQt::offset_days_edited);
    connect(ui.workDoneButton, &QPushButton::clicked, this,
            &OmDateRepeatFormQt::done_workdays_pressed);
    connect(ui.timeTypeList, &QTreeWidget::itemSelectionChanged, this,
            &OmDateRepeatFormQt::time_type_selected);
    connect(ui.excludeDayButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::exclude_day);
    connect(ui.excludeRangeButton, &QPushButton::clicked, this, &OmDateRepeatFormQt::exclude_range);
    connect(ui.excludeDone, &QPushButton::clicked, this, &OmDateRepeatFormQt::done_exclude_pressed);

    // Read-only before the expand buttons: set_readonly hides a side button.
    for (OmLineEditQt* f : {ui.onField, ui.atField, ui.openField, ui.forField, ui.excludeField}) {
        f->set_readonly(true);
    }
    // Without a frame the summaries would float on the white page: a light
    // box shows they are fields, with a button to change them. Set here, as
    // each field's own style is rewritten with its buttons' room.
    setStyleSheet(styleSheet() + "QLineEdit#onField, QLineEdit#atField, QLineEdit#openField, "
                                 "QLineEdit#forField, QLineEdit#excludeField { background-color: "
                                 "rgb(246, 246, 246); border: 1px solid rgb(190, 190, 190); "
                                 "border-radius: 2px; }");
    ui.onField->add_expand_button(this, &OmDateRepeatFormQt::expand_on_pressed);
    ui.atField->add_expand_button(this, &OmDateRepeatFormQt::expand_at_pressed);
    ui.openField->add_expand_button(this, &OmDateRepeatFormQt::expand_offset_pressed);
    ui.forField->add_expand_button(this, &OmDateRepeatFormQt::expand_for_pressed);
    ui.startRepField->add_expand_button(this, &OmDateRepeatFormQt::begin_browse_pressed);
    ui.endRepField->add_expand_button(this, &OmDateRepeatFormQt::end_browse_pressed);
    ui.excludeField->add_expand_button(this, &OmDateRepeatFormQt::exclude_browsed);
    ui.atTimeField->set_seconds(true);
    ui.offsetTimeField->set_seconds(true);
    for (OmTreeWidgetQt* list : {ui.onDaysList1, ui.onDaysList2, ui.onDaysList3}) {
        list->set_mode(2, 0);
    }
    // A braced list takes a single element type: the cast brings excludeList, which is an
    // OmSelectListQt, to the type of the others.
    for (OmTreeWidgetQt* list :
         {static_cast<OmTreeWidgetQt*>(ui.onDaysList1), ui.onDaysList2, ui.onDaysList3,
          static_cast<OmTreeWidgetQt*>(ui.excludeList), ui.slotList}) {
        list->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    }
    ui.stackedWidget->setCurrentWidget(ui.summaryPage);
}

// Takes a copy of the rule and of the seed's dates, but keeps the bare config pointer: the
// configuration must outlive its use here. A null config is accepted and hides the work-day row.
// The sequence button shows just for hosts that allow sequences.
int OmDateRepeatFormQt::initialise(const OmDateRepeat& repeat, const OmRepeatConfig* config,
                                   const OmDateSlot& seed, bool allowSequence)
{
    m_repeat = repeat;
    m_config = config;
    m_seedSlot.set_start_end(seed.m_start, seed.m_end, false);
    m_allowSequence = allowSequence;
    m_ui.sequenceButton->setVisible(allowSequence);
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

int OmDateRepeatFormQt::reload_repeat(const OmDateRepeat& repeat)
{
    m_repeat = repeat;
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

// Changes neither the rule nor the display. The new seed counts from the next generate or type
// change on.
void OmDateRepeatFormQt::update_slot(const OmDateSlot& seed)
{
    m_seedSlot.set_start_end(seed.m_start, seed.m_end, false);
}

OmDate OmDateRepeatFormQt::base_date() const
{
    return m_repeat.get_range_type() == OmDateRepeat::Range_StartEnd ? m_seedSlot.m_start
                                                                     : m_seedSlot.m_end;
}

int OmDateRepeatFormQt::generate(std::vector<OmDateSlot>& out)
{
    const OmDate base = base_date();
    // A bound on the occurrences shown; an hour of a change is moot.
    const OmDateSlot window(base, base + OmDuration(C_GenerateDays, 0, 0), false);
    out.clear();
    OM_PROPAGATE(m_repeat.generate_slots(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false),
                                         window, C_GenerateMax, m_config, out));
    return OmErrC_ok;
}

void OmDateRepeatFormQt::show_summary()
{
    m_ui.stackedWidget->setCurrentWidget(m_ui.summaryPage);
    Q_EMIT show_hide_toolbar_sig(true);
    omhandle_error(update_display(), 2);
}

int OmDateRepeatFormQt::update_display()
{
    auto& ui = m_ui;
    const OmDateRepeat& r = m_repeat;
    {
        // Loading may announce the selected id, and type_changed would then change the rule and
        // call this method again from within itself.
        const QSignalBlocker block(ui.repeatCombo);
        ui.repeatCombo->load(OmDateRepeat::get_types(), OmId(r.get_type(), -1, -1));
    }
    ui.repeatCombo->setEnabled(!r.get_fixed(OmDateRepeat::Fixed_Repeat));

    const int rangeType = r.get_range_type();
    // An HMS rule keeps its interval in seconds and has a clock field of its own, so it is left
    // out of the plain number field; in the clock field 5400 is one and a half hours.
    const bool hms = r.get_type() == OmDateRepeat::Repeat_HMS;
    const bool every = r.uses_interval() && !hms;
    const bool on = r.uses_days() || r.uses_set();
    const bool at = r.uses_at() && r.get_level_type() == OmDateRepeat::Level_Time;
    const bool work = r.uses_work() && m_config != nullptr && m_config->timetypes_used();
    bool offset = r.uses_offset();
    bool offexp = r.uses_offset_expression();
    const bool exp = r.uses_expression();
    const bool range = r.uses_range();
    // A rule of points in time has no second date for an offset to give, so both offset rows go,
    // whatever the type would use.
    if (rangeType == OmDateRepeat::Range_Point) {
        offset = false;
        offexp = false;
    }

    ui.everyLabel->setVisible(hms || every);
    ui.everyField->setVisible(every);
    ui.everyUnit->setVisible(every);
    ui.hmsField->setVisible(hms);
    if (hms) {
        const QSignalBlocker block(ui.hmsField);
        ui.hmsField->set_duration(OmDuration(r.get_interval()));
    }
    if (every) {
        set_field(ui.everyField, om_int_to_string(r.get_interval(), ""));
        ui.everyUnit->setText(QString::fromUtf8(r.get_interval_unit().c_str()));
    }

    ui.onLabel->setVisible(on);
    ui.onField->setVisible(on);
    // Written even when hidden, so that text from an earlier type does not linger in the field.
    set_field(ui.onField, on ? r.get_days_str() : std::string());

    ui.atLabel->setVisible(at);
    ui.atField->setVisible(at);
    if (at) {
        std::string times;
        for (const OmDuration& t : r.get_at_times()) {
            if (!times.empty()) {
                times += ", ";
            }
            times += OmWallClock::time_of_day_text(t);
        }
        set_field(ui.atField, times);
    }

    ui.forLabel->setVisible(work);
    ui.forField->setVisible(work);
    if (work) {
        set_field(ui.forField, r.workday_to_natural(true, m_config));
    }
    ui.openLabel->setVisible(offset);
    ui.openField->setVisible(offset);
    if (offset) {
        set_field(ui.openField, r.offset_to_natural());
    }

    // With a start and an end the repeat expression gives the start.
    const bool startEnd = rangeType == OmDateRepeat::Range_StartEnd;
    // With Range_StartEnd the expression goes to repStartField and the offset expression to
    // repDueField; with the other range types they change places. read_display makes the same
    // choice and must stay in step, or the two texts would be stored the wrong way round.
    QLabel* expLabel = startEnd ? ui.repStartLabel : ui.repDueLabel;
    OmLineEditQt* expField = startEnd ? ui.repStartField : ui.repDueField;
    QLabel* offLabel = startEnd ? ui.repDueLabel : ui.repStartLabel;
    OmLineEditQt* offField = startEnd ? ui.repDueField : ui.repStartField;
    offLabel->setVisible(offexp);
    offField->setVisible(offexp);
    if (offexp) {
        set_field(offField, r.get_offset_exp());
        offField->setEnabled(!r.get_fixed(OmDateRepeat::Fixed_OffsetExp));
    }
    expLabel->setVisible(exp);
    expField->setVisible(exp);
    if (exp) {
        set_field(expField, r.get_exp());
        expField->setEnabled(!r.get_fixed(OmDateRepeat::Fixed_StartExp));
    }

    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.startRepLabel, ui.startRepField, ui.endRepLabel,
                                         ui.endRepField, ui.excludeLabel, ui.excludeField}) {
        w->setVisible(range);
    }
    if (range) {
        // Both texts must be recorded whenever the fields are filled; a stale one would make an
        // untouched field look edited, and its shortened text would replace the full date.
        m_shownStart = r.get_range_start().to_string("%C");
        m_shownEnd = r.get_range_end().to_string("%C");
        set_field(ui.startRepField, m_shownStart);
        set_field(ui.endRepField, m_shownEnd);
        ui.startRepField->setEnabled(!r.get_fixed(OmDateRepeat::Fixed_RangeStart));
        ui.endRepField->setEnabled(!r.get_fixed(OmDateRepeat::Fixed_RangeEnd));
    }
    // Read-only since set_defaults: making it so again would hide its button.
    set_field(ui.excludeField, r.get_exclude_string());
    OM_PROPAGATE(update_labels());
    return OmErrC_ok;
}

// Touches labels alone, so field_changed can refresh the unit after a typed interval without
// rewriting the field the user is in.
int OmDateRepeatFormQt::update_labels()
{
    m_ui.everyUnit->setText(QString::fromUtf8(m_repeat.get_interval_unit().c_str()));
    m_ui.openLabel->setText(m_repeat.get_range_type() == OmDateRepeat::Range_StartEnd ? "End"
                                                                                      : "Open");
    return OmErrC_ok;
}

// Takes the summary's editable values into the rule. Days, times, the offset fields, work days and
// exclusions are not read here, as their pages store them directly. The final flag matters just
// for range dates: without it an unreadable one is passed over, with it the read ends in a
// warning.
int OmDateRepeatFormQt::read_display(bool final)
{
    auto& ui = m_ui;
    OmDateRepeat& r = m_repeat;
    if (r.get_type() == OmDateRepeat::Repeat_HMS) {
        r.set_interval(static_cast<int>(ui.hmsField->get_duration().get_as_seconds()));
    } else if (r.uses_interval()) {
        r.set_interval(om_string_to_int(ui.everyField->get_text(), 1));
    }
    if (r.uses_expression()) {
        const bool startEnd = r.get_range_type() == OmDateRepeat::Range_StartEnd;
        OmLineEditQt* expField = startEnd ? ui.repStartField : ui.repDueField;
        OmLineEditQt* offField = startEnd ? ui.repDueField : ui.repStartField;
        OM_PROPAGATE(r.set_exp(expField->get_text(), false));
        OM_PROPAGATE(r.set_offset_exp(offField->get_text(), false));
    }
    if (r.uses_range()) {
        // The shown text is shorter than the date (relative day names, no
        // seconds): a field the user has not changed keeps the rule's date.
        // A text the date reader refuses is never stored as no date: it
        // waits in its field while typed, and the final read says so.
        const std::string start = ui.startRepField->get_text();
        const std::string end = ui.endRepField->get_text();
        const OmDate startDate = start != m_shownStart
                                     ? OmDateUtils::read_date(start, nullptr, nullptr)
                                     : OmDate(OmDate::E_InitBlank);
        const OmDate endDate = end != m_shownEnd ? OmDateUtils::read_date(end, nullptr, nullptr)
                                                 : OmDate(OmDate::E_InitBlank);
        std::string refused;
        // Checked before either date is stored, so a refused end does not leave a new start behind
        // from this call.
        if (final && !range_readable(refused)) {
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.", refused.c_str());
        }
        // While a date is half typed and unreadable, the rule keeps its old date and m_shownStart
        // its old text, so the next keystroke is tried afresh. Once a text is read, it becomes the
        // shown text and is not parsed again.
        if (start != m_shownStart && !startDate.is_invalid()) {
            r.set_range_start(startDate, false);
            m_shownStart = start;
        }
        if (end != m_shownEnd && !endDate.is_invalid()) {
            r.set_range_end(endDate, false);
            m_shownEnd = end;
        }
    }
    return OmErrC_ok;
}

// Looks at the start before the end, so with two bad texts refused holds the start; on success it
// is left alone. A rule without a range passes, whatever its hidden fields contain.
bool OmDateRepeatFormQt::range_readable(std::string& refused) const
{
    if (!m_repeat.uses_range()) {
        return true;
    }
    for (const OmLineEditQt* field : {m_ui.startRepField, m_ui.endRepField}) {
        const std::string text = field->get_text();
        const std::string& shown = field == m_ui.startRepField ? m_shownStart : m_shownEnd;
        if (text != shown && OmDateUtils::read_date(text, nullptr, nullptr).is_invalid()) {
            refused = text;
            return false;
        }
    }
    return true;
}

bool OmDateRepeatFormQt::validate_display()
{
    std::string refused;
    if (range_readable(refused)) {
        return true;
    }
    omhandle_error(omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.", refused.c_str()),
                   2);
    return false;
}

// Runs on each edit of a summary field. A result of 2 or more from omhandle_error counts as failed
// throughout this form, and the labels are then left as they are.
void OmDateRepeatFormQt::field_changed()
{
    if (omhandle_error(read_display(false), 2) < 2) {
        omhandle_error(update_labels(), 2);
    }
}

// Changes the type just when the present rule can generate without a warning. The occurrences are
// thrown away, as the status is what counts.
void OmDateRepeatFormQt::type_changed(const OmId& repeatType)
{
    std::vector<OmDateSlot> dropped;
    int value = generate(dropped);
    if (!isomwarn(value)) {
        m_repeat.set_type_int(repeatType.m_id);
        // The type is set first, so that the seed is applied to the new type and not to the one
        // left behind.
        m_repeat.apply_seed_slot(m_seedSlot, false);
        value = update_display();
    }
    omhandle_error(value, 2);
}

void OmDateRepeatFormQt::details_pressed()
{
    Q_EMIT show_hide_toolbar_sig(false);
    if (omhandle_error(initialise_list_page(), 2) < 2) {
        m_ui.stackedWidget->setCurrentWidget(m_ui.listPage);
    }
}

// Describes the rule in words and as expressions, and lists the occurrences generate gives, so the
// list ends at its limits though the rule may go on.
int OmDateRepeatFormQt::initialise_list_page()
{
    m_repeat.invalidate();
    std::vector<OmDateSlot> occurrences;
    OM_PROPAGATE(generate(occurrences));
    const std::string natural = m_repeat.to_natural(m_config);
    const std::string exprs = m_repeat.expr_to_string();
    std::string naturalText;
    std::string exprText;
    QStringList header;
    switch (m_repeat.get_range_type()) {
    case OmDateRepeat::Range_StartEnd:
        naturalText = "Start: " + natural + "\nEnd: " + m_repeat.offset_to_natural();
        exprText = "Start: " + exprs + "\nEnd: " + m_repeat.offexpr_to_string();
        header << "Start"
               << "End";
        break;
    // The due date comes first in the text, as the repeat fixes it and the start follows from it;
    // the columns keep the order of a slot, start then due.
    case OmDateRepeat::Range_StartDue:
        naturalText = "Due: " + natural + "\nStart After: " + m_repeat.offset_to_natural();
        exprText = "Due: " + exprs + "\nStart After: " + m_repeat.offexpr_to_string();
        header << "Start After"
               << "Due";
        break;
    default:
        naturalText = natural;
        exprText = exprs;
        header << "Repeat Time"
               << "";
        break;
    }
    m_ui.naturalField->set_text(naturalText);
    m_ui.expressionsField->set_text(exprText);
    OmTreeWidgetQt* list = m_ui.slotList;
    list->setColumnCount(2);
    list->setHeaderLabels(header);
    list->start_refill();
    int row = 0;
    for (const OmDateSlot& s : occurrences) {
        std::vector<std::string> texts{s.m_start.to_string("%C")};
        // A slot from 09:00 to 10:00 fills both cells; one from 09:00 to 09:00, or without a later
        // end, fills the first alone.
        if (s.m_end > s.m_start) {
            texts.push_back(s.m_end.to_string("%C"));
        }
        list->add(OmId(row++, -1, -1), texts);
    }
    list->complete_refill();
    return OmErrC_ok;
}

void OmDateRepeatFormQt::done_list_pressed()
{
    show_summary();
}

void OmDateRepeatFormQt::begin_browse_pressed()
{
    OmDate from = m_repeat.get_range_start();
    if (!from.is_ok()) {
        from = OmDateUtils::start_day(OmDateUtils::now());
    }
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDateRepeatFormQt::begin_browsed, true,
                                                    from, OmWindowQt::parent_window(this)),
                   2);
}

// The text is set with signals on: textChanged leads to field_changed, and that is how the date
// reaches the rule.
void OmDateRepeatFormQt::begin_browsed(string date)
{
    m_ui.startRepField->setText(QString::fromUtf8(date.c_str()));
}

void OmDateRepeatFormQt::end_browse_pressed()
{
    OmDate from = m_repeat.get_range_end();
    if (!from.is_ok()) {
        const OmDate start = m_repeat.get_range_start();
        // A new range end falls back to the end of the start's day, so a range from 3 May at 09:00
        // is offered an end late on 3 May; without a start it is today's end.
        from = OmDateUtils::end_day(start.is_ok() ? start : OmDateUtils::now());
    }
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmDateRepeatFormQt::end_browsed, true,
                                                    from, OmWindowQt::parent_window(this)),
                   2);
}

void OmDateRepeatFormQt::end_browsed(string date)
{
    m_ui.endRepField->setText(QString::fromUtf8(date.c_str()));
    // Qt runs the slots of textChanged within setText, so a readable date is already in the rule
    // here, and the field now shows it in the rule's own format.
    omhandle_error(update_display(), 2);
}

// Tells the host how many entries to make; the form makes none. Without a range end the count is
// 10. With one it is the number of occurrences generated: 14 give 14, while a range with 500 is
// cut to 200 by the limit in generate.
void OmDateRepeatFormQt::create_sequence()
{
    int count = 10;
    if (m_repeat.get_range_end().is_ok()) {
        m_repeat.invalidate();
        std::vector<OmDateSlot> occurrences;
        if (omhandle_error(generate(occurrences), 2) >= 2) {
            return;
        }
        count = static_cast<int>(occurrences.size());
    }
    Q_EMIT create_sequence_sig(count);
}

void OmDateRepeatFormQt::expand_on_pressed()
{
    Q_EMIT show_hide_toolbar_sig(false);
    omhandle_error(initialise_on_page(E_OwnDays), 2);
}

void OmDateRepeatFormQt::expand_at_pressed()
{
    Q_EMIT show_hide_toolbar_sig(false);
    omhandle_error(initialise_at_page(), 2);
}

void OmDateRepeatFormQt::expand_offset_pressed()
{
    Q_EMIT show_hide_toolbar_sig(false);
    omhandle_error(initialise_offset_page(), 2);
}

void OmDateRepeatFormQt::expand_for_pressed()
{
    Q_EMIT show_hide_toolbar_sig(false);
    omhandle_error(initialise_workdays_page(), 2);
}

// Unlike the other detail pages opened from the summary fields, this one is switched to here and
// not by its initialise method.
void OmDateRepeatFormQt::exclude_browsed()
{
    Q_EMIT show_hide_toolbar_sig(false);
    if (omhandle_error(initialise_exclude_page(), 2) < 2) {
        m_ui.stackedWidget->setCurrentWidget(m_ui.excludePage);
    }
}
