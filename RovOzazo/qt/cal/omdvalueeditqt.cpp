/*
 * Shows one form field per relevant target and writes each edit straight into the caller's record
 * and input. The constructor builds the fields through set_defaults; after that form_edited
 * changes the data and update_display formats all the fields again from it. Amounts are stored per
 * unit of quantity, except for day targets in a day record, which store only what the day's other
 * records leave over. The dialog closes through dialog_done, whose number reaches the slot that
 * start connected.
 */
#include "omdvalueeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "RovOzazo/qt/cal/omdinputhistoryqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <ostream>

// Keeps references to the record and the input, so both must outlive the dialog. They are bound
// before the body runs because set_defaults already reads them to choose the buttons and fields.
OmDValueEditQt::OmDValueEditQt(ZaZorad& ririz, OmDRecord& record, OmDInput& input, bool newRecord,
                               QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_record(record), m_input(input),
      m_newRecord(newRecord)
{
    QVBoxLayout* layout = begin_bars("OmDValueEditQt", 400, 432, "Enter Values...");
    QFrame* labelFrame = make_panel(this, "labelFrame");
    labelFrame->setStyleSheet("background: white;");
    auto* labelLayout = new QVBoxLayout(labelFrame);
    entryLabel = new OmLabelQt("Item being edited...", labelFrame);
    entryLabel->setObjectName("entryLabel");
    entryLabel->setAlignment(Qt::AlignCenter);
    labelLayout->addWidget(entryLabel);
    layout->addWidget(labelFrame);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget();
    contents->setObjectName("scrollAreaWidgetContents");
    contents->setGeometry(0, 0, 398, 368);
    auto* inner = new QVBoxLayout(contents);
    inner->setSpacing(0);
    inner->setContentsMargins(5, 3, 5, 3);
    form = new OmFormQt(contents);
    form->setObjectName("form");
    inner->addWidget(form);
    inner->addItem(new QSpacerItem(20, 349, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(contents);
    layout->addWidget(scrollArea, 1);
    end_bars(layout);
    set_defaults(false);
}

// Creates the dialog on the heap and connects the caller's slot before running it, since the
// answer comes only through that signal. If the connection fails, the dialog is deleted unopened
// and the error value is returned.
int OmDValueEditQt::start(ZaZorad& ririz, OmDRecord& record, OmDInput& input, bool newRecord,
                          const OmSlotQt& slot, QWidget* parent)
{
    auto* dialog = new OmDValueEditQt(ririz, record, input, newRecord, parent);
    // The leading 2 is the mark Qt's SIGNAL macro puts before a signature; the 1 before
    // details_finished below is the one for SLOT.
    const int c = slot.connect(dialog, "2finished_closing(int)");
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // The run's value is the record id, which has reached the callback.
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDValueEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ValueEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

bool OmDValueEditQt::is_day_record() const
{
    const OmCalMgr& cal = m_ririz.calC();
    return m_record.get_meal() == cal.get_day_meal() || m_record.get_meal() == cal.get_daily_meal();
}

// An id with no target counts as not being a day target, so callers need not check it first.
bool OmDValueEditQt::is_day_target(int targetId) const
{
    const OmDCalTarget* target = m_ririz.calC().get_target_id(targetId);
    return target != nullptr && (target->is_relevant(false, true, OmDInput::C_DayInput) ||
                                 target->is_relevant(false, true, OmDInput::C_DailyInput));
}

// The record's start picks the day. The sum leaves out the day category, so the amount being
// edited here is not counted among the others.
double OmDValueEditQt::day_total(int targetId) const
{
    if (!is_day_record() || !is_day_target(targetId)) {
        return 0.0;
    }
    const OmDateSlot day = OmDateUtils::day_slot(m_record.get_time().m_start);
    return m_ririz.calC().get_total(day, true, true, OmDInput::C_ExcludeDay, targetId, false);
}

// Keeps the manager's sorted order and drops derived values, which get no field to type in. Food
// and exercise are opposite flags, so a target must suit the input's kind as well as its category.
std::vector<int> OmDValueEditQt::shown_targets() const
{
    std::vector<int> ids;
    const bool food = m_input.is_food();
    for (const OmDCalTarget* target : m_ririz.calC().get_sorted_targets()) {
        if (target->is_relevant(food, !food, m_input.get_category()) &&
            !OmDCalValue::is_derived(target->get_value())) {
            ids.push_back(target->get_id());
        }
    }
    return ids;
}

// Builds the buttons, connections and fields. It needs the form to exist, so the constructor calls
// it last.
void OmDValueEditQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    const bool day = is_day_record();
    // A day record stands for a whole day, so it gets no Edit button here and no start time or
    // quantity field below.
    if (!day) {
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the overall record", true, true,
                              this, &OmDValueEditQt::edit_pressed, "Ctrl+E");
    }
    buttonBox->add_okcancel(this, &OmDValueEditQt::ok_pressed, this,
                            &OmDValueEditQt::cancel_pressed);
    buttonBox->add_help(this, "cal_exercise.html",
                        "This lets you enter the details of an exercise session.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmDValueEditQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDValueEditQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening100, this, &OmDValueEditQt::set_focus,
            Qt::UniqueConnection);
    connect(form, &OmFormQt::id_changed, this, &OmDValueEditQt::form_edited, Qt::UniqueConnection);
    form->set_columns(2);
    form->set_parent(this);
    // Clears the form first, so that calling set_defaults again does not add every field a second
    // time.
    form->remove_items();

    const OmCalMgr& cal = m_ririz.calC();
    const bool mets = m_input.is_using_mets(cal);
    for (int id : shown_targets()) {
        const OmDCalTarget* target = cal.get_target_id(id);
        const std::string label =
            target->get_name() + " (" + OmUnits::get_unit_name(target->get_units()) + ")";
        auto* item = new OmFormItemQt(
            label,
            m_input.format_target(id, target->get_units(), m_record.get_quantity(), day_total(id)),
            false);
        // The target's id becomes the field's id, which is how form_edited and update_display find
        // their way back to the target.
        item->set_id(id);
        // When METs are used there is no Quantity field, and the field of value 130 is added with
        // the 0 that Quantity gets otherwise.
        form->add_item(item, target->get_value() == 130 && mets ? 0 : -1);
    }
    if (!day) {
        auto* time = new OmFormItemQt("Start Time", m_record.get_time().m_start);
        // The start time and quantity ids are negative, so they cannot be mistaken for target ids,
        // which form_edited accepts from 0 upwards.
        time->set_id(C_StartTimeId);
        form->add_item(time, -1);
        if (!mets) {
            auto* quantity = new OmFormItemQt(
                "Quantity", omlocale()->to_string(m_record.get_quantity(), "%g"), false);
            quantity->set_id(C_QuantityId);
            form->add_item(quantity, 0);
        }
    }
    // The fields are made now, while the dialog is hidden, so they show
    // with it; later updates only set their values.
    form->update_display();
}

// Sets every item's value first and passes them to the visible fields in one go at the end, where
// an error is handed on to the caller.
int OmDValueEditQt::update_display()
{
    entryLabel->setText(QString::fromStdString(m_input.get_name()));
    const OmCalMgr& cal = m_ririz.calC();
    for (int id : shown_targets()) {
        OmFormItemQt* item = form->get_item_id(id);
        const OmDCalTarget* target = cal.get_target_id(id);
        // The list of targets is worked out anew on each call, while the fields date from
        // set_defaults, so a target without a field is skipped.
        if (item != nullptr && target != nullptr) {
            item->set_value(m_input.format_target(id, target->get_units(), m_record.get_quantity(),
                                                  day_total(id)));
        }
    }
    if (OmFormItemQt* time = form->get_item_id(C_StartTimeId)) {
        time->set_value(m_record.get_time().to_string("%C"));
    }
    if (OmFormItemQt* quantity = form->get_item_id(C_QuantityId)) {
        quantity->set_value(omlocale()->to_string(m_record.get_quantity(), "%g"));
    }
    OM_PROPAGATE(form->update_display());
    return OmErrC_ok;
}

// Handles one changed field by its id: start time, quantity or a target. An unknown target or any
// other negative id returns without a redraw.
void OmDValueEditQt::form_edited(int id, const QString& value)
{
    const std::string text = value.toUtf8().toStdString();
    OmCalMgr& cal = m_ririz.cal();
    if (id == C_StartTimeId) {
        // From now on the user's start time stands, and typing a duration no longer moves it.
        m_timeEdited = true;
        const OmDate date = OmDateUtils::read_date(text, nullptr, nullptr);
        m_record.set_time(OmDateSlot(date, date));
    } else if (id == C_QuantityId) {
        // Read through the locale it was shown with, so "1,5" is not 1 or 15.
        m_record.set_quantity(omlocale()->to_double(text));
    } else if (id >= 0) {
        const OmDCalTarget* target = cal.get_target_id(id);
        if (target == nullptr) {
            return;
        }
        // The field shows the amount for the whole quantity but the input holds it for one unit:
        // 300 typed at quantity 2 is stored as 150. Below 0.0001 the divisor is 1, which avoids a
        // division by zero.
        double divisor = m_record.get_quantity() >= 0.0001 ? m_record.get_quantity() : 1.0;
        const double typed = OmUnits::from_text(text, cal.get_unit_for_target(id), true);
        // The Time text is read once, in the field's unit, for both the time
        // stored and the start it moves a new record to: read again as a
        // duration, a bare "1800" stored 30 minutes and moved the start
        // 1,800 hours back.
        if (target->get_value() == 130 && m_newRecord && !m_timeEdited && typed >= 0) {
            const OmDate start =
                OmDateUtils::now() - OmDuration(static_cast<std::int64_t>(std::llround(typed)));
            m_record.set_time(OmDateSlot(start, start));
        }
        double amount = 0.0;
        // The user types the day's total, and the record keeps the part other records do not
        // cover. With 300 held elsewhere, typing 500 stores 200, and typing 250 stores 0 rather
        // than a negative amount.
        if (is_day_record() && is_day_target(id)) {
            divisor = 1.0;
            const double others = day_total(id);
            amount = others > typed ? 0.0 : typed - others;
        } else {
            amount = typed / divisor;
        }
        m_input.set_input_target(id, amount, cal, true);
    } else {
        return;
    }
    // All fields are redrawn, not just the edited one, because a new quantity changes the amount
    // shown for every target that is stored per unit.
    update_display();
}

// The edits are already in the record, so Ok only checks the time, stamps the day meal and decides
// whether the details come first. The closing test ignores a second press while the dialog is on
// its way out.
void OmDValueEditQt::ok_pressed()
{
    if (is_closing()) {
        return;
    }
    // An invalid time keeps the dialog open, so the user can correct it.
    if (!m_record.get_time().is_ok()) {
        OmMessageBoxQt::information(this, "Invalid Date",
                                    "Please enter a valid date/time for this record.");
        return;
    }
    if (omhandle_error(read_display(true), 2) > 1) {
        return;
    }
    OmCalMgr& cal = m_ririz.cal();
    // Only the day meal gets the time stamp; a record of the daily meal passes by.
    if (m_record.get_meal() == cal.get_day_meal()) {
        if (OmDMeal* meal = cal.get_meal_id(m_record.get_meal())) {
            meal->set_lastupdate(OmDateUtils::now());
        }
    }
    // Details are offered only if the system parameter is on and the record is an ordinary,
    // unplanned one with a count above 0. In that case this method returns without closing, and
    // details_finished sends the id later.
    if (omparam()->get_system_value(OmCalMgr::C_ParamDetails) == "1" && !m_record.get_planned() &&
        m_record.get_nones_off() > 0 && !is_day_record()) {
        // The caller hears the record's id once the details have closed.
        set_replace(true);
        omhandle_error(OmDInputHistory::start(m_ririz, m_record.get_id(),
                                              OmSlotQt(this, "1details_finished()"), this),
                       2);
        return;
    }
    dialog_done(m_record.get_id(), false);
}

void OmDValueEditQt::details_finished()
{
    dialog_done(m_record.get_id(), true);
}

// Restores nothing: a caller that hears -1 finds the record and the input as last edited.
void OmDValueEditQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    dialog_done(-1, false);
}

// Runs when the opening has finished, so the first field is there to take the focus, and asks for
// the on-screen keyboard where the platform has one.
void OmDValueEditQt::set_focus()
{
    form->select_first_field();
    QGuiApplication::inputMethod()->show();
}

void OmDValueEditQt::edit_pressed()
{
    if (is_closing()) {
        return;
    }
    // Everything the next dialog needs is copied out first, because this one may be gone after
    // dialog_done. The new dialog gets this one's parent for the same reason, and no member is
    // read after the close.
    const int id = m_record.get_id();
    ZaZorad& ririz = m_ririz;
    QWidget* parent = parentWidget();
    dialog_done(OmErrC_ok, false);
    omhandle_error(OmDEntryEditQt::start(ririz, id, false, OmSlotQt(), parent), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDValueEditQt& dialog)
{
    return dialog.dump(os, 0);
}
