/*
 * Edits a start and an end and applies them to one entry or a group. Each side is held as a date
 * and as a text: a valid date wins, otherwise the text counts, which may be a typed date or a
 * chain of steps. The buttons change both forms and update_display writes the texts with signals
 * blocked, whereas typing in a field blanks its date. Entries are changed only by OK, which passes
 * both forms to postpone for each id and then completes the operation once.
 */
#include "omdpostponeqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <ostream>

namespace
{

const char* const C_Icons = ":/ZiDevidOzoziv/images/32/";

QPushButton* tool_button(QWidget* parent, const char* name, const char* tip, const char* key,
                         const char* icon, const char* fallback)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMaximumSize(32, 32);
    b->setIconSize(QSize(24, 24));
    const QString path = QString(C_Icons) + icon;
    b->setIcon(QIcon(path));
    // QIcon reports no error for a missing image, so the path is tested here. The maximum width
    // then grows from 32 to 80 to make room for the word.
    if (!QFile::exists(path)) {
        // Without its image the button names its step or action.
        b->setText(fallback);
        b->setMaximumSize(80, 32);
    }
    b->setToolTip(tip);
    // Must follow setText, because Qt replaces a button's shortcut whenever its text is set.
    b->setShortcut(QKeySequence(key));
    return b;
}

// The text form of a date as the fields show it. A blank date gives an empty text, which adjust
// treats differently from the single space that marks a cleared side.
std::string written(const OmDate& d)
{
    return d.is_ok() ? d.to_string("%C") : std::string();
}

} // namespace

// A null entry means that there is no single entry to take dates from, as for a group. The form
// has to be built before set_defaults, which fills and connects its widgets.
OmDPostponeQt::OmDPostponeQt(Zizev& ririz, RirizEntry* entry, const OmIdList& ids, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_entry(entry), m_ids(ids), m_start(OmDate::E_InitBlank),
      m_end(OmDate::E_InitBlank)
{
    build_form();
    set_defaults(false);
}

// Creates the widgets and lays them out. Of the buttons only the Quick Adjust steps are connected
// here, inside their loop; set_defaults connects the rest.
void OmDPostponeQt::build_form()
{
    setObjectName("PostponeQt");
    setWindowTitle("Postpone");
    setStyleSheet("background: white;");
    resize(259, 418);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    layout->addWidget(mButtonBox);
    auto* timeGroup = new QFrame(this);
    timeGroup->setObjectName("timeGroup");
    timeGroup->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(timeGroup);
    startCheckbox = new QCheckBox("&Start", timeGroup);
    startCheckbox->setObjectName("startCheckbox");
    startField = new OmLineEditQt(timeGroup);
    startField->setObjectName("startField");
    startField->setToolTip("The new start time for the task.");
    nowStartButton = new QPushButton(timeGroup);
    nowStartButton->setObjectName("nowStartButton");
    nowStartButton->setFlat(true);
    nowStartButton->setMaximumWidth(30);
    nowStartButton->setIcon(QIcon(QString(C_Icons) + "DateCurrent.png"));
    nowStartButton->setShortcut(QKeySequence("Shift+N"));
    endCheckbox = new QCheckBox("&End", timeGroup);
    endCheckbox->setObjectName("endCheckbox");
    endField = new OmLineEditQt(timeGroup);
    endField->setObjectName("endField");
    endField->setToolTip("The new due date for the task.");
    nowEndButton = new QPushButton(timeGroup);
    nowEndButton->setObjectName("nowEndButton");
    nowEndButton->setFlat(true);
    nowEndButton->setMaximumWidth(30);
    nowEndButton->setIcon(QIcon(QString(C_Icons) + "DateCurrent.png"));
    nowEndButton->setShortcut(QKeySequence("N"));
    grid->addWidget(startCheckbox, 0, 0);
    grid->addWidget(startField, 0, 1);
    grid->addWidget(nowStartButton, 0, 2);
    grid->addWidget(endCheckbox, 1, 0);
    grid->addWidget(endField, 1, 1);
    grid->addWidget(nowEndButton, 1, 2);
    layout->addWidget(timeGroup);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    auto* todayGroup = new QGroupBox("Today", this);
    todayGroup->setObjectName("todayGroup");
    todayGroup->setStyleSheet("background: transparent;");
    auto* today = new QVBoxLayout(todayGroup);
    startCurrentButton =
        tool_button(todayGroup, "startCurrentButton", "Set the start to today (Shift-S)", "Shift+S",
                    "DateStartCurrent.png", "Start");
    startEndCurrentButton =
        tool_button(todayGroup, "startEndCurrentButton", "Set the start and end to today (T)", "T",
                    "DateStartEndCurrent.png", "Both");
    endCurrentButton = tool_button(todayGroup, "endCurrentButton", "Set the end to today (Shift-E)",
                                   "Shift+E", "DateEndCurrent.png", "End");
    clearButton = tool_button(todayGroup, "clearButton", "Clear the Start and End (C)", "C",
                              "DateStartEndClear.png", "Clear");
    for (QPushButton* b :
         {startCurrentButton, startEndCurrentButton, endCurrentButton, clearButton}) {
        today->addWidget(b);
    }
    today->addStretch();
    row->addWidget(todayGroup);
    auto* adjustGroup = new QGroupBox("Quick Adjust", this);
    adjustGroup->setObjectName("adjustGroup");
    adjustGroup->setStyleSheet("background: transparent;");
    auto* steps = new QGridLayout(adjustGroup);
    // One row of Quick Adjust. back and next point to the member pointers, so the loop below
    // stores each new button in its member.
    struct Step {
        QPushButton** back;
        const char* backName;
        const char* backTip;
        const char* backKey;
        const char* labelName;
        const char* label;
        QPushButton** next;
        const char* nextName;
        const char* nextTip;
        const char* nextKey;
        const char* unit;
    };
    const Step table[] = {
        {&hourRButton, "hourRButton", "Bring forward 1 hour (Shift-H)", "Shift+H", "hourLabel",
         "Hour", &hourButton, "hourButton", "Postpone by 1 hour (H).", "H", "Hour"},
        {&dayRButton, "dayRButton", "Bring forward 1 day (Shift-D)", "Shift+D", "dayLabel", "Day",
         &dayButton, "dayButton", "Postpone by 1 day (D)", "D", "Day"},
        {&weekRButton, "weekRButton", "Bring forward 1 week (Shift-W)", "Shift+W", "weekLabel",
         "Week", &weekButton, "weekButton", "Postpone by 1 week(W).", "W", "Week"},
        {&monthRButton, "monthRButton", "Bring forward 1 month (Shift-M)", "Shift+M", "monthLabel",
         "Month", &monthButton, "monthButton", "Postpone by 1 month (M)", "M", "Month"},
        {&yearRButton, "yearRButton", "Bring forward 1 yearr (Shift-Y)", "Shift+Y", "yearLabel",
         "Year", &yearButton, "yearButton", "Postpone by 1 year (Y)", "Y", "Year"}};
    int at = 0;
    for (const Step& s : table) {
        *s.back =
            tool_button(adjustGroup, s.backName, s.backTip, s.backKey, "DateMovePrev.png", "<");
        *s.next =
            tool_button(adjustGroup, s.nextName, s.nextTip, s.nextKey, "DateMoveNext.png", ">");
        auto* label = new QLabel(s.label, adjustGroup);
        label->setObjectName(s.labelName);
        label->setAlignment(Qt::AlignCenter);
        steps->addWidget(*s.back, at, 0);
        steps->addWidget(label, at, 1);
        steps->addWidget(*s.next, at, 2);
        // The lambdas capture their own copy of the unit, since the table and the loop variable
        // are gone by the time a button is pressed.
        const std::string unit = s.unit;
        connect(*s.next, &QPushButton::pressed, this, [this, unit] { adjust("+1 " + unit); });
        // Moving back is written as adding minus one: the Day row sends \"+-1 Day\" here and \"+1
        // Day\" for the other direction.
        connect(*s.back, &QPushButton::pressed, this, [this, unit] { adjust("+-1 " + unit); });
        ++at;
    }
    // The five steps fill rows 0 to 4, so the empty row 5 takes the spare height and the steps
    // stay together at the top.
    steps->setRowStretch(5, 1);
    row->addWidget(adjustGroup);
    layout->addLayout(row, 1);
    buttonBox = resourceform::button_row(this, "buttonBox");
    layout->addWidget(buttonBox);
    // These members are set by the loop above, so the tab order can only be given after it.
    setTabOrder(hourButton, dayButton);
    setTabOrder(dayButton, weekButton);
    setTabOrder(weekButton, monthButton);
    setTabOrder(monthButton, yearButton);
    setTabOrder(yearButton, startField);
    setTabOrder(startField, endField);
}

int OmDPostponeQt::start(Zizev& ririz, const OmIdList& ids, const OmSlotQt& callback,
                         QWidget* parent)
{
    RirizEntry* entry = nullptr;
    // Only a single id without a sequence number supplies dates to start from. Several ids, or one
    // id with a sequence number, leave entry null, and so does an id that finds no entry.
    if (ids.size() == 1 && ids[0].m_seq < 0) {
        entry = ririz.get_entry_id(ids[0].m_id);
    }
    auto* dialog = new OmDPostponeQt(ririz, entry, ids, parent);
    // The signal is named by a string with Qt's leading 2 and is looked up at run time. It is
    // connected before the dialog runs, so its closing cannot be missed.
    const int c = callback.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return c;
    }
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    // Cancel is an ordinary ending, so the caller gets OmErrC_ok for it as well.
    if (isomwarn(r) && r != OmErrC_okCancel) {
        omsysinfo_append(OMLOC);
        return r;
    }
    return OmErrC_ok;
}

std::ostream& OmDPostponeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PostponeQt", os, indent);
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDPostponeQt& dialog)
{
    return dialog.dump(os, 0);
}

// Sets both ticks without letting the checkboxes send signals. The ticks choose which sides adjust
// moves; ok_pressed does not read them and hands over both sides.
void OmDPostponeQt::set_checks(bool start, bool end)
{
    const QSignalBlocker b1(startCheckbox);
    const QSignalBlocker b2(endCheckbox);
    startCheckbox->setChecked(start);
    endCheckbox->setChecked(end);
}

// Takes the starting dates from the entry, if there is one, and connects the form. For an entry
// type not handled here the dates stay blank and both boxes stay unticked, so the step buttons do
// nothing until a box is ticked.
void OmDPostponeQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    m_start = OmDate(OmDate::E_InitBlank);
    m_end = OmDate(OmDate::E_InitBlank);
    if (m_entry == nullptr) {
        // A group has no common date to show. With both sides ticked and blank, steps are gathered
        // as text.
        set_checks(true, true);
    } else if (m_entry->get_derived_entrytype() == 'T') {
        // For this type the pair is the start-after date and the due date, and the labels change
        // to match.
        m_start = m_entry->get_due().get_startafter_orig();
        m_end = m_entry->get_due().get_due_orig();
        startCheckbox->setText("After");
        endCheckbox->setText("Due");
        // At least one side ends up ticked. Only a start ticks After, only a due date ticks Due,
        // both tick both, and with neither Due is ticked so that a step has somewhere to go.
        set_checks(m_start.is_ok(), !m_start.is_ok() || m_end.is_ok());
    } else if (m_entry->get_derived_entrytype() == 'A' || m_entry->get_derived_entrytype() == 'J') {
        const OmDateSlot& slot = m_entry->get_etime().get_orig_date();
        m_start = slot.m_start;
        m_end = slot.m_end;
        set_checks(true, m_end.is_ok());
    }
    // The texts must match the dates from the outset, because update_display writes the texts and
    // not the dates.
    m_startText = written(m_start);
    m_endText = written(m_end);
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDPostponeQt::ok_pressed, this, &OmDPostponeQt::cancel_pressed);
    buttonBox->add_help(
        static_cast<OmWindow*>(this), "",
        "This dialog lets you postpone a task or appointment (or a group of them).");
    QAction* browseStart =
        startField->addAction(QIcon(":/LibGui/images/32/Expand.png"), QLineEdit::TrailingPosition);
    connect(browseStart, &QAction::triggered, this, &OmDPostponeQt::browse_start);
    QAction* browseEnd =
        endField->addAction(QIcon(":/LibGui/images/32/Expand.png"), QLineEdit::TrailingPosition);
    connect(browseEnd, &QAction::triggered, this, &OmDPostponeQt::browse_end);
    // From here on a text change that is not blocked blanks the date of its side. Code that sets a
    // field and means to keep the date has to block the field's signals.
    connect(startField, &QLineEdit::textChanged, this, &OmDPostponeQt::start_changed);
    connect(endField, &QLineEdit::textChanged, this, &OmDPostponeQt::end_changed);
    connect(this, &OmDialogQt::finish_opening100, this, &OmDPostponeQt::dialog_shown);
    connect(startCurrentButton, &QPushButton::clicked, this, &OmDPostponeQt::start_today);
    connect(startEndCurrentButton, &QPushButton::clicked, this, &OmDPostponeQt::start_end_today);
    connect(endCurrentButton, &QPushButton::clicked, this, &OmDPostponeQt::end_today);
    connect(clearButton, &QPushButton::clicked, this, &OmDPostponeQt::clear);
    connect(nowStartButton, &QPushButton::pressed, this, &OmDPostponeQt::on_nowStartButton_pressed);
    connect(nowEndButton, &QPushButton::pressed, this, &OmDPostponeQt::on_nowEndButton_pressed);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDPostponeQt::ok_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPostponeQt::cancel_pressed);
    // Set after the texts above: setText on a checkbox replaces its shortcut, so the \"After\" and
    // \"Due\" labels would otherwise wipe these keys.
    startCheckbox->setShortcut(QKeySequence("S"));
    endCheckbox->setShortcut(QKeySequence("E"));
    startField->set_focusselect(true);
    endField->set_focusselect(true);
}

// Copies the stored texts into the fields. Without the blockers start_changed and end_changed
// would blank both dates, and the next step would extend the text instead of moving the date.
int OmDPostponeQt::update_display()
{
    const QSignalBlocker b1(startField);
    const QSignalBlocker b2(endField);
    startField->setText(QString::fromStdString(m_startText));
    endField->setText(QString::fromStdString(m_endText));
    return OmErrC_ok;
}

// Moves each ticked side by one step. A valid date is stepped and its text rewritten; a blank date
// gets the step appended to its text. For a group, pressing D twice turns the empty text into \"
// +1 Day +1 Day\". A side holding the single space was cleared on purpose and takes no steps.
void OmDPostponeQt::adjust(const std::string& step)
{
    // The references lead straight to the members, so the loop's copy of a Side still changes the
    // dialog's own date and text.
    struct Side {
        QCheckBox* box;
        OmDate& date;
        std::string& text;
    };
    for (Side s :
         {Side{startCheckbox, m_start, m_startText}, Side{endCheckbox, m_end, m_endText}}) {
        if (!s.box->isChecked()) {
            continue;
        }
        if (s.date.is_ok()) {
            // Stepped from the date itself: a text of it would lose which
            // showing of a time the clocks show twice. Days keep the time of
            // day, an hour is an hour.
            s.date = OmWallClock::step(s.date, step);
            s.text = written(s.date);
        } else if (s.text != " ") {
            s.text += " " + step;
        }
    }
    update_display();
}

void OmDPostponeQt::on_nowStartButton_pressed()
{
    m_start = OmDateUtils::round_hour(OmDateUtils::now());
    m_startText = written(m_start);
    // Leaves only the start ticked, so the steps that follow move the start and not the end, whose
    // date and text are kept.
    set_checks(true, false);
    update_display();
}

void OmDPostponeQt::on_nowEndButton_pressed()
{
    m_end = OmDateUtils::round_hour(OmDateUtils::now());
    m_endText = written(m_end);
    // The mirror case: later steps move the end alone.
    set_checks(false, true);
    update_display();
}

// Puts the start at the beginning of today and clears the end. Both boxes are ticked, yet a
// following step moves only the start, as adjust passes over the single space in the end.
void OmDPostponeQt::start_today()
{
    m_start = OmDateUtils::start_day(OmDateUtils::now());
    m_startText = written(m_start);
    m_end = OmDate(OmDate::E_InitBlank);
    // A space and not an empty text: with an empty one adjust would add steps to the cleared side.
    m_endText = " ";
    set_checks(true, true);
    update_display();
}

// The counterpart of start_today: the start is cleared and later steps move the end alone.
void OmDPostponeQt::end_today()
{
    m_start = OmDate(OmDate::E_InitBlank);
    m_startText = " ";
    m_end = OmDateUtils::end_day(OmDateUtils::now()) - OmDuration(59);
    m_endText = written(m_end);
    set_checks(true, true);
    update_display();
}

// Sets valid dates on both sides, so one press of D afterwards moves both by a day.
void OmDPostponeQt::start_end_today()
{
    m_start = OmDateUtils::start_day(OmDateUtils::now());
    m_startText = written(m_start);
    m_end = OmDateUtils::end_day(OmDateUtils::now()) - OmDuration(59);
    m_endText = written(m_end);
    set_checks(true, true);
    update_display();
}

// Clears both sides. The step buttons then have no effect until a side gets a date again, and an
// OK passes two blank dates with a single space as each text.
void OmDPostponeQt::clear()
{
    m_start = OmDate(OmDate::E_InitBlank);
    m_end = OmDate(OmDate::E_InitBlank);
    m_startText = " ";
    m_endText = " ";
    set_checks(true, true);
    update_display();
}

void OmDPostponeQt::browse_start()
{
    // Reads the field and not m_start, since typing blanks the date and the picker should open on
    // what the field shows.
    const OmDate date = OmDateUtils::read_date(startField->text().toStdString(), nullptr, nullptr);
    omhandle_error(
        OmDateTimeSelectQt::find_date(this, &OmDPostponeQt::start_browsed, true, date, this), 2);
}

// The picker's date itself, shown in its "%E %T" text: read back from the
// text it would lose a doubled hour's showing and a two-digit year's century.
void OmDPostponeQt::start_browsed(OmDate date)
{
    const std::string text = date.is_ok() ? date.to_string("%E %T") : std::string();
    {
        const QSignalBlocker block(startField);
        startField->setText(QString::fromStdString(text));
    }
    // Field, text and date are updated together. A stale text here would come back into the field
    // at the next update_display.
    m_startText = text;
    m_start = date;
}

void OmDPostponeQt::browse_end()
{
    const OmDate date = OmDateUtils::read_date(endField->text().toStdString(), nullptr, nullptr);
    omhandle_error(
        OmDateTimeSelectQt::find_date(this, &OmDPostponeQt::end_browsed, true, date, this), 2);
}

// Same path as start_browsed, for the end. A date that is not valid leaves an empty text and no
// date to step from.
void OmDPostponeQt::end_browsed(OmDate date)
{
    const std::string text = date.is_ok() ? date.to_string("%E %T") : std::string();
    {
        const QSignalBlocker block(endField);
        endField->setText(QString::fromStdString(text));
    }
    m_endText = text;
    m_end = date;
}

// Reached when the user types, as the dialog's own writes are blocked. The old date no longer
// matches the field, and blanking it makes ok_pressed take the field's text.
void OmDPostponeQt::start_changed(const QString&)
{
    m_start = OmDate(OmDate::E_InitBlank);
}

void OmDPostponeQt::end_changed(const QString&)
{
    m_end = OmDate(OmDate::E_InitBlank);
}

void OmDPostponeQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    // A valid date is written out afresh in \"%E %T\", which may differ from the \"%C\" text in
    // the field. Without one the field is taken as it stands, so a group stepped by a day passes a
    // blank date and \" +1 Day\" for every entry.
    m_startText = m_start.is_ok() ? m_start.to_string("%E %T") : startField->text().toStdString();
    m_endText = m_end.is_ok() ? m_end.to_string("%E %T") : endField->text().toStdString();
    for (int i = 0; i < m_ids.size(); ++i) {
        const OmId& id = m_ids[i];
        RirizEntry* entry = m_ririz.get_entry_id(id.m_id);
        // An id that no longer finds an entry is passed over, and the others are still postponed.
        // Errors from postpone do not end the loop either.
        if (entry == nullptr) {
            continue;
        }
        int seq = id.m_seq;
        // An id of this kind is handled as if it had no sequence number.
        if (seq >= 0 && RirizEntry::get_type_seq(seq) == 'r') {
            seq = -1;
        }
        // A definite date goes over as the instant itself, so nothing moves
        // when nothing was changed; the text is what the fields hold.
        omhandle_error(entry->postpone(m_start, m_startText, m_end, m_endText, seq), 2);
    }
    // Called once after the loop, so a group of entries is completed as a single operation.
    m_ririz.complete_operation("Postpone");
    dialog_done(OmErrC_ok, false);
}

// Nothing needs undoing, because the buttons change only the dialog's own dates and texts.
void OmDPostponeQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

// Puts the focus on the button box once the dialog is open. In a text field plain letters such as
// D or W would be typed instead of working as shortcuts.
void OmDPostponeQt::dialog_shown()
{
    buttonBox->setFocus();
}
