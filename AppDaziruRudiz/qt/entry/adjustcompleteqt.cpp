/*
 * Runs the dialog for a task's completion inside an edit of that task. start_edit opens the edit,
 * builds the dialog and lets initialise refuse it; after that the edit ends through commit or
 * through cancel_pressed. While the user types, each slot notes in m_lastEdited which field was
 * touched and calls update_display, which works out the others from it. The entry itself stays as
 * it was until commit, so the fields and the edited flags are the only working state.
 */
#include "adjustcompleteqt.h"
#include "AppDaziruRudiz/qt/resource/resourceformqt.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include <limits>
#include <ostream>

namespace
{

// Nothing here reports text that does not parse, since the field is also read halfway through
// typing. The result is then whatever from_string leaves in d, which starts at zero.
OmDuration read_duration(const OmLineEditQt* field)
{
    OmDuration d = OmDuration::C_Zero;
    d.from_string(field->text().toStdString(), 0);
    return d;
}

// The share of the total already done; a total below one second counts as
// one second, so no percentage divides by zero.
double percent_done(const OmDuration& total, const OmDuration& remaining)
{
    const double t = static_cast<double>(std::max<std::int64_t>(1, total.get_as_seconds()));
    return (t - static_cast<double>(remaining.get_as_seconds())) / t * 100.0;
}

} // namespace

AdjustCompleteQt::AdjustCompleteQt(Zizev& ririz, RirizEntry& entry, QWidget* widget)
    : OmDialogQt(widget), m_ririz(ririz), m_entry(entry)
{
    setObjectName("AdjustCompleteQt");
    setWindowTitle("Adjust Completion");
    setWindowIcon(QIcon(":/images/32/AdjustComplete.png"));
    setStyleSheet("background: white");
    resize(305, 188);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = resourceform::button_row(this, "mButtonBox");
    layout->addWidget(mButtonBox);
    layout->addStretch();
    auto* grid = new QGridLayout;
    grid->setObjectName("formLayout");
    grid->setContentsMargins(12, -1, 12, -1);
    // One line of this table makes one field and its label. It holds the address of the member
    // pointer, so the loop can fill in the member, and its order sets both the place in the grid
    // and, as Qt follows the order of creation, the tab order.
    struct Row {
        OmLineEditQt** field;
        const char* name;
        const char* tip;
        const char* labelName;
        const char* label;
    };
    const Row rows[] = {{&timeSpentField, "timeSpentField",
                         "The amount of time already spent on this task.", "timeSpentLabel",
                         "Time Spent"},
                        {&timeRemainingField, "timeRemainingField",
                         "The amount of time remaining to complete this task.",
                         "timeRemainingLabel", "Time Remaining"},
                        {&totalDurationField, "totalDurationField",
                         "The total duration of the task.", "totalDurationLabel", "Total Duration"},
                        {&percentageField, "percentageField",
                         "The percentage complete for the task.", "percentageLabel", "% Complete"}};
    int at = 0;
    for (const Row& r : rows) {
        auto* field = new OmLineEditQt(this);
        field->setObjectName(r.name);
        field->setToolTip(r.tip);
        auto* label = new QLabel(r.label, this);
        label->setObjectName(r.labelName);
        grid->addWidget(field, at, 0);
        grid->addWidget(label, at, 1);
        *r.field = field;
        ++at;
    }
    layout->addLayout(grid);
    layout->addStretch();
    buttonBox = resourceform::button_row(this, "buttonBox");
    layout->addWidget(buttonBox);
    // The fields exist only after the loop above, so the connections have to follow it. textEdited
    // is sent for the user's typing and not for setText, which keeps the values written by
    // update_display from counting as edits.
    connect(timeSpentField, &QLineEdit::textEdited, this,
            &AdjustCompleteQt::on_timeSpentField_textEdited);
    connect(timeRemainingField, &QLineEdit::textEdited, this,
            &AdjustCompleteQt::on_timeRemainingField_textEdited);
    connect(totalDurationField, &QLineEdit::textEdited, this,
            &AdjustCompleteQt::on_totalDurationField_textEdited);
    connect(percentageField, &QLineEdit::textEdited, this,
            &AdjustCompleteQt::on_percentageField_textEdited);
    // Comes last because it adds to the button rows and points m_lastEdited at a field, all of
    // which must have been made.
    set_defaults(false);
}

void AdjustCompleteQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &AdjustCompleteQt::ok_pressed, this,
                            &AdjustCompleteQt::cancel_pressed);
    OmButtonQt* total =
        buttonBox->add_button("Adjust Total", "Set the total time to be spent + remaining", true,
                              true, this, &AdjustCompleteQt::adjust_total_pressed, "Ctrl+T");
    // At least the row's button width, and never narrower than its text at
    // the user's font: the window grows wider than its first size instead.
    total->setMinimumWidth(std::max(total->minimumWidth(), total->sizeHint().width()));
    buttonBox->add_help(static_cast<OmWindow*>(this), "",
                        "This dialog lets you adjust how much time you have left on a task, or "
                        "what percentage complete you are.");
    // The base class's accept and reject signals lead to the same slots as the buttons, so both
    // ways of ending the dialog close the edit alike.
    connect(this, &OmDialogQt::accept_dialog, this, &AdjustCompleteQt::ok_pressed);
    connect(this, &OmDialogQt::reject_dialog, this, &AdjustCompleteQt::cancel_pressed);
    m_totalEnabled = true;
    m_totalEdited = false;
    m_remainingEdited = false;
    // Until something is typed the remaining time counts as the last edit, so OK on an untouched
    // dialog takes the percentage from the times and not from the text of the percentage field.
    m_lastEdited = timeRemainingField;
}

std::ostream& AdjustCompleteQt::dump(std::ostream& os, int indent) const
{
    OmDump d("AdjustCompleteQt", os, indent);
    d.write_heading("Base Class");
    return OmDialogQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const AdjustCompleteQt& dialog)
{
    return dialog.dump(os, 0);
}

// A refusal is not an error for the caller: automatic progress, a task with children and a
// cancelled dialog all return OmErrC_ok. With quiet set, the first two also pass without a
// message.
int AdjustCompleteQt::start_edit(Zizev& ririz, RirizEntry& entry, bool quiet,
                                 const OmSlotQt& callback, QWidget* widget)
{
    if (entry.get_due().get_autoprogress() != 0) {
        if (!quiet) {
            OmMessageBoxQt::information("Record Progress",
                                        "Progress is recorded automatically for this task.   To "
                                        "change this value, you will need to switch to manual "
                                        "recording of progress. ",
                                        widget);
        }
        return OmErrC_ok;
    }
    const int id = entry.get_id();
    // The edit is open from here on, so each later path has to commit or revert it. The automatic
    // case is turned away above, before there is anything to undo.
    OM_PROPAGATE(ririz.edit_object(id, false, -1));
    auto* dialog = new AdjustCompleteQt(ririz, entry, widget);
    // The leading 2 is the mark that Qt's SIGNAL macro puts before a signature. Connecting before
    // initialise means that the callback is in place by the time the dialog can finish.
    int r = callback.connect(dialog, "2finished_closing(int)");
    if (!isomwarn(r)) {
        r = dialog->initialise(quiet);
    }
    if (r != OmErrC_ok) {
        // Refused (children) or failed: the transaction ends unshown.
        delete dialog;
        ririz.revert_object(id);
        if (isomwarn(r) && r != OmErrC_okFailed) {
            omsysinfo_append(OMLOC);
            return r;
        }
        return OmErrC_ok;
    }
    r = OmWidgetMgrQt::exec_dialog(*dialog);
    if (isomwarn(r) && r != OmErrC_okCancel) {
        omsysinfo_append(OMLOC);
        return r;
    }
    return OmErrC_ok;
}

// Returns OmErrC_okFailed for a task with children, which start_edit takes as a refusal: it
// deletes the dialog and reverts the edit without reporting an error.
int AdjustCompleteQt::initialise(bool quiet)
{
    if (m_entry.get_nchildren() != 0) {
        if (!quiet) {
            OmMessageBoxQt::information("Adjust Completion",
                                        "The completion time depends on the children of this task",
                                        this);
        }
        return OmErrC_okFailed;
    }
    // A duration that is derived or calculated is not for typing over. The flag has to be set
    // before update_display, which applies it to the field.
    const OmVariable* v = m_entry.get_var_by_tag(OmDEntry::C_SysDuration, true);
    if ((v != nullptr && v->isderived()) || m_entry.sysval_is_calculated(OmDEntry::C_SysDuration)) {
        m_totalEnabled = false;
    }
    OM_PROPAGATE(update_display(true));
    timeRemainingField->setFocus();
    // The text is selected so that the first key typed replaces it.
    timeRemainingField->selectAll();
    return OmErrC_ok;
}

// For a repeating task with a valid start date, only the sessions from that date until now count.
// With two hours spent before it and one hour since, the result is one hour; a task that does not
// repeat would give three.
OmDuration AdjustCompleteQt::time_spent() const
{
    const OmDateSet& sessions = m_entry.get_spent().get_session();
    const OmDate& after = m_entry.get_due().get_startafter_calc();
    if (m_entry.get_repeat().is_repeating() && after.is_ok()) {
        return sessions.query_range(OmDateSlot(after, OmDateUtils::now()), -1);
    }
    return sessions.duration();
}

// Starts from the stored values, replaces them by what the user has typed, and then derives the
// rest in one direction: from the percentage to the remaining time, or from the times to the
// percentage. On the first display the percentage comes from the times too, so 4 hours in total
// with 1 hour spent shows 25.
int AdjustCompleteQt::update_display(bool initial)
{
    // The blockers last until the function returns, so none of the texts set below can set off a
    // signal and start another update.
    const QSignalBlocker b1(timeSpentField);
    const QSignalBlocker b2(timeRemainingField);
    const QSignalBlocker b3(totalDurationField);
    const QSignalBlocker b4(percentageField);
    const OmDuration spent = time_spent();
    OmDuration total = m_entry.get_due().get_duration_orig();
    OmDuration remaining = spent < total ? total - spent : OmDuration::C_Zero;
    double percent = m_entry.get_due().get_completion_orig();
    const bool byPercent = m_lastEdited == percentageField && !initial;
    if (!initial) {
        if (byPercent) {
            percent = om_string_to_double(percentageField->text().toStdString(), 0);
        } else {
            remaining = read_duration(timeRemainingField);
        }
        // Unless the user has typed a total, each update begins again with the stored one. With 4
        // hours stored, typing 5 hours remaining raises the total to 5 and gives 0 percent;
        // correcting that to 3 hours brings back the total of 4 and gives 25 percent.
        if (m_totalEdited) {
            total = read_duration(totalDurationField);
        }
    }
    if (total < remaining) {
        total = remaining;
    }
    // Keeps the total above zero, for the division in percent_done and for the value that is
    // shown.
    if (total.get_as_seconds() <= 0) {
        total = OmDuration(1);
    }
    if (byPercent) {
        // With a total of 4 hours, 75 percent leaves 1 hour.
        remaining = total * ((100.0 - percent) / 100.0);
    } else {
        // A new total moves the remaining time only while the user has not typed one. With 1 hour
        // spent, a total of 8 hours gives 7 remaining and 12.5 percent; with 2 hours typed as
        // remaining, those stay and the result is 75 percent.
        if (m_lastEdited == totalDurationField && !m_remainingEdited) {
            remaining = spent < total ? total - spent : OmDuration::C_Zero;
        }
        percent = percent_done(total, remaining);
    }
    const bool editing = !initial;
    timeSpentField->setText(QString::fromStdString(spent.to_string(true)));
    timeSpentField->setEnabled(false);
    // The field being typed in is never rewritten, since that would replace half-typed text and
    // move the cursor.
    if (!(editing && m_lastEdited == timeRemainingField)) {
        timeRemainingField->setText(QString::fromStdString(remaining.to_string(true)));
    }
    if (!(editing && m_lastEdited == totalDurationField)) {
        totalDurationField->setText(QString::fromStdString(total.to_string(true)));
    }
    totalDurationField->setEnabled(m_totalEnabled);
    if (!(editing && m_lastEdited == percentageField)) {
        percentageField->setText(QString::fromStdString(
            om_double_to_string(percent, "%g", std::numeric_limits<double>::max())));
    }
    return OmErrC_ok;
}

// Leaves m_lastEdited alone, because update_display takes the time spent from the sessions and not
// from this field.
void AdjustCompleteQt::on_timeSpentField_textEdited(const QString&)
{
    omhandle_error(update_display(false), 2);
}

void AdjustCompleteQt::on_timeRemainingField_textEdited(const QString&)
{
    // Stays set for as long as the dialog is open, so later changes of the total no longer
    // overwrite a remaining time the user has chosen.
    m_remainingEdited = true;
    m_lastEdited = timeRemainingField;
    omhandle_error(update_display(false), 2);
}

void AdjustCompleteQt::on_totalDurationField_textEdited(const QString&)
{
    m_totalEdited = true;
    m_lastEdited = totalDurationField;
    omhandle_error(update_display(false), 2);
}

// Does not count as an edit of the remaining time: if the total is typed next, the remaining time
// is again the total less the time spent.
void AdjustCompleteQt::on_percentageField_textEdited(const QString&)
{
    m_lastEdited = percentageField;
    omhandle_error(update_display(false), 2);
}

// Works from the fields again instead of values kept by update_display. A percentage is stored as
// typed only if it was the last edit; otherwise it is computed from the times, so rounding in the
// displayed text does not reach the entry.
void AdjustCompleteQt::ok_pressed()
{
    // The button and accept_dialog can both lead here, and the edit must not be committed a second
    // time once the dialog is on its way out.
    if (is_closing()) {
        return;
    }
    OmDuration total = m_entry.get_due().get_duration_orig();
    if (!totalDurationField->text().isEmpty()) {
        total = read_duration(totalDurationField);
    }
    double percent = 0;
    if (m_lastEdited == percentageField) {
        percent = om_string_to_double(percentageField->text().toStdString(), 0);
    } else {
        const OmDuration remaining = read_duration(timeRemainingField);
        // With a total of 4 hours and 5 remaining, the total becomes 5 and the completion 0
        // percent, the same result as update_display shows.
        if (remaining > total) {
            total = remaining;
        }
        percent = percent_done(total, remaining);
    }
    if (total.get_as_seconds() <= 0) {
        total = OmDuration(1);
    }
    commit(percent, total);
}

// Ignores the total and the percentage on display and builds the total from its parts: 3 hours
// spent and 1 remaining store 4 hours and 75 percent.
void AdjustCompleteQt::adjust_total_pressed()
{
    if (is_closing()) {
        return;
    }
    const OmDuration remaining = read_duration(timeRemainingField);
    OmDuration total = time_spent() + remaining;
    if (total.get_as_seconds() <= 0) {
        total = OmDuration(1);
    }
    commit(percent_done(total, remaining), total);
}

// Both values are set before the one commit, so they are stored together. If the commit fails with
// level 2 or above, the dialog stays open and the user's input is kept.
void AdjustCompleteQt::commit(double percent, const OmDuration& total)
{
    m_entry.set_completion(percent, false);
    m_entry.edit_due().set_duration_orig(total);
    const int r = m_ririz.commit_object(m_entry.get_id(), "Adjust Completion");
    if (omhandle_error(r, 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

// Reverts before closing, and closes only if that worked. OmErrC_okCancel is the result that
// start_edit counts as a normal end.
void AdjustCompleteQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    if (omhandle_error(m_ririz.revert_object(m_entry.get_id()), 2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}
