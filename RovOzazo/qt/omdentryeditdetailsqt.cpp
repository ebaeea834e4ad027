#include "omdentryeditdetailsqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>

#include <cctype>
#include <iterator>
#include <ostream>

namespace
{

int primary_screen_width()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

int primary_screen_height()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

bool keeps_slot(char type)
{
    return type == 'A' || type == 'J';
}

struct SysField {
    char type;
    const char* name;
    const char* tip;
};

// The system values the form shows, by entry type, in this order.
const SysField C_SysFields[] = {
    {'J', "Start_Time", "The start time of the journal entry."},
    {'J', "End_Time", "The end time of the journal entry."},
    {'T', "Priority", "The priority of the task (0-100 where 100 is most urgent)"},
    {'T', "Duration", "The amount of time the task should take."},
    {'T', "Start_After", "Don't start the task until after this time (blank = start any time)"},
    {'T', "Due_Date", "The due date of the task (blank = no due date)"},
    {'T', "Complete", "The percentage complete for the task."},
    {'A', "Start_Time", "The start time for the event."},
    {'A', "End_Time", "The end time for the event."},
    {'A', "Complete", "The percent complete for the event."},
};

// Whether the text names the day it reads as: its day of the month and its
// month, as a name or a number ("18 Mar", "2027-03-18", "Thu 18-Mar-2027
// 10:00"). A time alone, a bare number or a day named by a word ("17",
// "17:00", "tomorrow") leaves the day to the reader.
bool names_day(const std::string& text, const OmDate& date)
{
    const OmDateDetails day(date, OmDate::C_OriginalTime);
    std::vector<std::string> numbers;
    bool month = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto digit = [&text](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
        const auto letter = [&text](std::size_t i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            return std::isalpha(c) != 0 || c >= 128;
        };
        std::size_t end = at;
        if (digit(at)) {
            while (end < text.size() && digit(end)) {
                ++end;
            }
            numbers.push_back(text.substr(at, end - at));
        } else if (letter(at)) {
            while (end < text.size() && letter(end)) {
                ++end;
            }
            month = month || (end - at >= 3 &&
                              omlocale()->month_number(text.substr(at, end - at)) == day.m_month);
        } else {
            end = at + 1;
        }
        at = end;
    }
    const auto is = [](const std::string& number, int value) {
        return number.size() <= 2 && std::stoi(number) == value;
    };
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!is(numbers[i], day.m_dayMonth + 1)) {
            continue;
        }
        if (month) {
            return true;
        }
        for (std::size_t j = 0; j < numbers.size(); ++j) {
            if (j != i && is(numbers[j], day.m_month + 1)) {
                return true;
            }
        }
    }
    return false;
}

// A closed editor lives on until its deferred deletion, and a late focus
// change still finishes its fields; the entry it was given may be in
// another edit by then, or gone (an undo loads every object anew).
bool editor_closed(const QWidget& page)
{
    const auto* dialog = dynamic_cast<const OmDialogQt*>(page.window());
    return dialog != nullptr && dialog->is_closing();
}

} // namespace

OmDEntryEditDetailsQt::OmDEntryEditDetailsQt(ZaZorad& ririz, OmDEntry& entry, bool new_entry,
                                             QWidget* parent)
    : OmDEntryEditPageQt(ririz, entry, new_entry, parent), m_duration(0)
{
    ui.setupUi(this);
    set_defaults(false);
    m_originalRepeat = entry.get_repeat();
    m_repeatConfirmed = false;
}

std::ostream& OmDEntryEditDetailsQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDEntryEditDetailsQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDEntryEditDetailsQt::set_defaults(bool full)
{
    if (full) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    connect(ui.variableForm, &OmFormQt::value_changed, this,
            &OmDEntryEditDetailsQt::titleform_modified, Qt::UniqueConnection);
    ui.entryDetails->setFont(QApplication::font());
    ui.variableForm->set_columns(2);
    ui.variableForm->set_parent(this);
    ui.detailsScroll->set_scrollmode(1, 0,
                                     OmWindow::is_mobile() ? primary_screen_height() + 1000 : 600);
    fit_columns();
}

void OmDEntryEditDetailsQt::fit_columns()
{
    if (primary_screen_width() <= 999) {
        ui.variableForm->set_columns(1);
    }
}

int OmDEntryEditDetailsQt::initialise()
{
    const OmIdString people = m_ririz.get_people(m_entry);
    if (people.size() < 2) {
        ui.resourceFrame->hide();
    } else {
        ui.resourceFrame->show();
        const QSignalBlocker block(ui.resourceCombo);
        OM_PROPAGATE(ui.resourceCombo->load(people, OmId(m_entry.get_person(), -1, -1)));
    }
    ui.variableForm->remove_items();
    OM_PROPAGATE(update_display());

    ui.variableForm->select_first_field();
    if (QWidget* last = ui.variableForm->get_last_edit_item()) {
        QWidget::setTabOrder(last, ui.resourceCombo);
        QWidget::setTabOrder(ui.resourceCombo, ui.entryDetails);
    }

    OmDateSlot slot = m_entry.get_time();
    if (slot.correct()) {
        m_duration = slot.m_end - slot.m_start;
        m_entry.set_time(slot);
        return OmErrC_ok;
    }
    m_duration = OmDuration(3600);
    if (!m_newEntry) {
        return OmErrC_ok;
    }
    const char type = m_entry.get_entrytype();
    if (type == 'A' || type == 'J') {
        const OmDate now = OmDateUtils::now();
        slot.m_start = OmDateUtils::round_hour(type == 'A' ? now + OmDuration(3600) : now);
        slot.m_end = slot.m_start + m_duration;
    }
    m_entry.set_time(slot);
    return OmErrC_ok;
}

int OmDEntryEditDetailsQt::update_display()
{
    // The system values mirror the entry's fields only once its variables
    // are brought up to date: an entry changed since (a new sample, another
    // page of the host) would show what it held before, and leaving such a
    // field would write the old text back.
    OM_PROPAGATE(m_entry.update_vars());
    OM_PROPAGATE(OmDBManagerQt::add_variable_to_form(m_ririz, m_entry, false, "Title",
                                                     "The title of the entry.", false,
                                                     *ui.variableForm, false, false));
    const char type = m_entry.get_entrytype();
    for (const SysField& f : C_SysFields) {
        if (f.type == type) {
            OM_PROPAGATE(OmDBManagerQt::add_variable_to_form(
                m_ririz, m_entry, false, f.name, f.tip, false, *ui.variableForm, false, false));
        }
    }
    OM_PROPAGATE(OmDBManagerQt::load_form(m_ririz, m_entry, false, false, false, *ui.variableForm));

    if (!ui.entryDetails->hasFocus()) {
        const QSignalBlocker block(ui.entryDetails);
        if (ui.entryDetails->get_text() != m_entry.get_text()) {
            ui.entryDetails->set_text(m_entry.get_text());
        }
    }
    {
        const QSignalBlocker block(ui.resourceCombo);
        ui.resourceCombo->set_current_id(OmId(m_entry.get_person(), -1, -1));
        ui.resourceCombo->model()->sort(0, Qt::AscendingOrder);
    }
    OM_PROPAGATE(ui.variableForm->update_display());
    // A refused text in a field not being typed in now shows the entry's
    // value again: nothing is left to tell about it.
    for (auto at = m_refused.begin(); at != m_refused.end();) {
        at = being_typed(at->first) ? std::next(at) : m_refused.erase(at);
    }
    ui.detailsScroll->update();
    return OmErrC_ok;
}

bool OmDEntryEditDetailsQt::being_typed(const std::string& tag) const
{
    const OmFormItemQt* item = ui.variableForm->get_item_by_tag(tag);
    const QWidget* field = item != nullptr ? item->get_widget() : nullptr;
    return field != nullptr && field->hasFocus();
}

int OmDEntryEditDetailsQt::read_display(bool)
{
    return OmErrC_ok;
}

bool OmDEntryEditDetailsQt::tell_refused()
{
    if (!m_refused.empty()) {
        tell(m_refused.begin()->second);
        return false;
    }
    if (!m_unconfirmed.empty()) {
        m_okAfterDate = true;
        ask_date(m_unconfirmed.begin()->first);
        return false;
    }
    return true;
}

bool OmDEntryEditDetailsQt::take_date(const std::string& tag, const std::string& value)
{
    const OmFormItemQt* item = ui.variableForm->get_item_by_tag(tag);
    if (item == nullptr || item->get_type() != OmFormItemQt::E_Date) {
        return true;
    }
    const bool typing = being_typed(tag);
    const OmVariable* var = m_entry.get_var_by_tag(tag, false);
    auto held = m_heldDate.find(tag);
    if (typing && held == m_heldDate.end()) {
        // The first key of this visit: the entry still holds the date the
        // field showed.
        const std::string text = var != nullptr ? var->get_value() : std::string();
        held = m_heldDate.emplace(tag, OmDateUtils::read_date(text, nullptr, nullptr)).first;
    }
    const OmDate before = held != m_heldDate.end() ? held->second : OmDate(OmDate::C_Blank);
    if (!typing) {
        m_heldDate.erase(tag);
    }
    // As the entry will read it: a due typed without a time is by the end
    // of the day, a start-after from its start.
    const OmDate reading = var != nullptr && var->issysvalue()
                               ? m_entry.read_typed_date(tag, value)
                               : OmDateUtils::read_date(value, nullptr, nullptr);
    const bool other_day = before.is_ok() && reading.is_ok() &&
                           OmDateUtils::start_day(reading) != OmDateUtils::start_day(before) &&
                           !names_day(value, reading);
    if (!other_day) {
        m_unconfirmed.erase(tag);
        return true;
    }
    Unconfirmed& u = m_unconfirmed[tag];
    if (u.text != value) {
        u = {value, reading, before, false};
    }
    if (!typing) {
        ask_date(tag);
    }
    return false;
}

void OmDEntryEditDetailsQt::ask_date(const std::string& tag)
{
    Unconfirmed& u = m_unconfirmed[tag];
    if (u.asked) {
        return;
    }
    u.asked = true;
    m_askedDate = tag;
    const OmFormItemQt* item = ui.variableForm->get_item_by_tag(tag);
    QString label = QString::fromStdString(item != nullptr ? item->get_label() : tag);
    label.replace('_', ' ');
    const std::string name = label.toStdString();
    OmMessageBoxQt::question(this, &OmDEntryEditDetailsQt::confirm_date, name,
                             "The " + name + " typed as \"" + u.text + "\" reads as " +
                                 u.reading.to_string("") + ", a different day from the " +
                                 u.held.to_string("") + " it held. Do you want the new date?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDEntryEditDetailsQt::confirm_date(std::string option)
{
    const std::string tag = m_askedDate;
    m_askedDate.clear();
    const auto it = m_unconfirmed.find(tag);
    if (it == m_unconfirmed.end() || is_closing() || editor_closed(*this)) {
        return;
    }
    const std::string text = it->second.text;
    m_unconfirmed.erase(it);
    m_heldDate.erase(tag);
    if (option == OmMessageBox::C_Yes) {
        apply_value(tag, text);
    } else {
        // The field shows the date the entry kept, also when the question
        // came while the focus was still leaving it.
        omhandle_error(update_display(), 2);
        const OmFormItemQt* item = ui.variableForm->get_item_by_tag(tag);
        if (auto* field =
                item != nullptr ? qobject_cast<QLineEdit*>(item->get_widget()) : nullptr) {
            const QSignalBlocker quiet(field);
            field->setText(QString::fromStdString(item->get_shown()));
        }
    }
    if (m_okAfterDate && m_unconfirmed.empty()) {
        m_okAfterDate = false;
        Q_EMIT ok_signal();
    } else if (!m_unconfirmed.empty() && m_okAfterDate) {
        ask_date(m_unconfirmed.begin()->first);
    }
}

void OmDEntryEditDetailsQt::tell(Refused& refused)
{
    refused.told = true;
    omhandle_error(omwarnuser(OmErrC_InvalidValue, OMLOC, "%s", refused.reason.c_str()), 2);
}

bool OmDEntryEditDetailsQt::validate_display()
{
    if (!tell_refused()) {
        return false;
    }
    if (m_repeatConfirmed) {
        return true;
    }
    const OmDateRepeat& stored = m_entry.get_repeat();
    if (stored != m_originalRepeat || !stored.is_repeating()) {
        return true;
    }
    if (m_pendingRepeat && m_pendingRepeat() != m_originalRepeat) {
        return true;
    }
    OmDateRepeat probe = stored;
    if (!probe.apply_seed_slot(m_entry.get_time(), true)) {
        return true;
    }
    OmMessageBoxQt::question(this, &OmDEntryEditDetailsQt::confirm_repeat, "Repeats",
                             "Do you want to update the time of future repeats?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    return false;
}

void OmDEntryEditDetailsQt::confirm_repeat(std::string option)
{
    if (option == OmMessageBox::C_Yes) {
        m_entry.edit_repeat().apply_seed_slot(m_entry.get_time(), false);
        Q_EMIT update_repeat();
    }
    m_repeatConfirmed = true;
    Q_EMIT ok_signal();
}

int OmDEntryEditDetailsQt::select_first()
{
    ui.variableForm->select_first_field();
    return OmErrC_ok;
}

void OmDEntryEditDetailsQt::titleform_modified(const QString& field, const QString& value)
{
    if (is_closing() || editor_closed(*this) || !m_entry.is_edited()) {
        return;
    }
    const std::string tag = field.toUtf8().toStdString();
    const std::string text = value.toUtf8().toStdString();
    if (!take_date(tag, text)) {
        return;
    }
    apply_value(tag, text);
}

void OmDEntryEditDetailsQt::apply_value(const std::string& tag, const std::string& value)
{
    std::string message;
    // A field reports again when the user leaves it: only a value that
    // changed the entry is an edit, so leaving a field changes nothing.
    const long before = m_entry.get_last_update();
    int r = OmDBManagerQt::save_value(tag, value, m_entry, false, message);
    if (r != OmErrC_ok && !isomwarn(r)) {
        // A refusal comes back as a bare code. A field reports at every key,
        // and a date half typed ("29-D") does not read yet: what is typed
        // stays in the field, and the reason is told in the user's words
        // once the field is left (or at OK), not as a box at each key.
        Refused& refused = m_refused[tag];
        if (refused.text != value) {
            refused = {value, message.empty() ? "The value was refused." : message};
        }
        // The box that tells it takes the focus from the field, which
        // reports the same text once more.
        if (!being_typed(tag) && !refused.told) {
            tell(refused);
        }
        return;
    }
    m_refused.erase(tag);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    const char type = m_entry.get_entrytype();
    if (keeps_slot(type) && tag == "Start_Time") {
        OmDateSlot slot = m_entry.get_time();
        if (slot.m_start.is_ok()) {
            slot.m_end = slot.m_start + m_duration;
            m_entry.set_time(slot);
            m_entry.update_vars();
        }
    } else if (keeps_slot(type) && tag == "End_Time") {
        const OmDateSlot& slot = m_entry.get_time();
        if (slot.m_start.is_ok() && slot.m_end.is_ok()) {
            m_duration = slot.m_end - slot.m_start;
        }
    }
    int u = update_display();
    if (isomwarn(u)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(u, 2) < 2 && m_entry.has_changed_since(before)) {
        Q_EMIT modified();
    }
}

void OmDEntryEditDetailsQt::on_entryDetails_textChanged()
{
    if (is_closing() || editor_closed(*this)) {
        return;
    }
    m_entry.set_text(ui.entryDetails->get_text());
    int u = update_display();
    if (isomwarn(u)) {
        omsysinfo_append(OMLOC);
    }
    if (omhandle_error(u, 2) < 2) {
        Q_EMIT modified();
    }
}

void OmDEntryEditDetailsQt::on_resourceCombo_idSelected(const OmId& id)
{
    if (is_closing() || editor_closed(*this)) {
        return;
    }
    m_entry.set_person(id.m_id);
    Q_EMIT modified();
}

void OmDEntryEditDetailsQt::resizeEvent(QResizeEvent* event)
{
    OmDEntryEditPageQt::resizeEvent(event);
    ui.detailsScroll->set_scrollmode(1, 0, 600);
    fit_columns();
}

std::ostream& operator<<(std::ostream& os, const OmDEntryEditDetailsQt& page)
{
    return page.dump(os, 0);
}
