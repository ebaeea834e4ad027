/*
 * Edits a time slot through three linked fields: start, end and duration. The slot in m_slot holds
 * the current answer; each edit updates it and then rewrites the fields the user is not typing in.
 * The last two different fields edited decide which value gives way, so the two most recent
 * entries are kept and the third is worked out. The result travels by signal, connected before the
 * dialog is run.
 */
#include "omsloteditqt.h"

#include "omdateimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omfieldutil.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

OmSlotEditQt::OmSlotEditQt(const OmDateSlot& slot, const OmDuration& duration, const OmId& id,
                           QWidget* parent)
    : OmBarDialogQt(parent), m_duration(duration), m_id(id)
{
    m_slot.set_start_end(slot.m_start, slot.m_end, false);
    // Qt deletes the dialog once it closes, so the callers create it with new and do not touch it
    // after it has run.
    setAttribute(Qt::WA_DeleteOnClose);
    om_date_images();
    QVBoxLayout* layout = begin_bars("OmSlotEditQt", 320, 157, "Time Session");
    setWindowIcon(QIcon(":/images/omcalendar.png"));
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(10);
    gridLayout->setContentsMargins(10, 10, 10, 10);
    const auto row = [this](int r, QLabel*& l, const char* lname, const char* text,
                            OmLineEditQt*& f, const char* fname) {
        l = new QLabel(text, this);
        l->setObjectName(lname);
        gridLayout->addWidget(l, r, 0);
        f = new OmLineEditQt(this);
        f->setObjectName(fname);
        gridLayout->addWidget(f, r, 1);
    };
    row(0, label, "label", "Start Time", startField, "startField");
    row(1, label_2, "label_2", "End Time", endField, "endField");
    row(2, label_3, "label_3", "Duration", durationField, "durationField");
    // The locale's full date (day name, seconds, zone) must fit beside the
    // expand button without scrolling.
    const QString sample =
        QString::fromStdString(OmDate(2027, 8, 29, 23, 59, 59, 0, OmDate::C_GMT).to_string(""));
    omfield::fit_text(startField, sample);
    omfield::fit_text(endField, sample);
    layout->addLayout(gridLayout);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->setStretch(2, 1);
    // The bars are finished before set_defaults, which links the button box and connects the
    // fields made above.
    end_bars(layout);
    // Closing the window any other way than OK or Cancel answers nothing.
    set_defaults(false);
}

// Takes over the dialog: it is deleted here if the connection fails, since it would then never be
// shown or closed. The connection is queued, so the receiver is called later from the event loop
// and not from inside the button handler.
int OmSlotEditQt::run(OmSlotEditQt* dialog, const OmSlotQt& callback, const char* signal)
{
    dialog->startField->selectAll();
    const int c = callback.connect(dialog, signal, Qt::QueuedConnection);
    if (isomwarn(c)) {
        delete dialog;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

int OmSlotEditQt::start(const OmDateSlot& slot, const OmDuration& duration, const OmId& id,
                        const OmSlotQt& callback, QWidget* parent)
{
    // The leading 2 is what Qt's SIGNAL macro puts before a signature. The text is matched at run
    // time, so renaming the signal or changing its arguments requires changing this string too.
    return run(new OmSlotEditQt(slot, duration, id, parent), callback,
               "2sig_complete_id(OmDateSlot,OmId)");
}

int OmSlotEditQt::start(const OmDateSlot& slot, const OmDuration& duration,
                        const OmSlotQt& callback, QWidget* parent)
{
    // The plain form of the callback gets no id, so a placeholder of -1 values fills the member.
    return run(new OmSlotEditQt(slot, duration, OmId(-1, -1, -1), parent), callback,
               "2sig_complete(OmDateSlot)");
}

std::ostream& OmSlotEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSlotEditQt", os, indent);
    d.write_heading("m_slot");
    m_slot.dump(os, indent + 1);
    d.write_heading("m_duration");
    m_duration.dump(os, indent + 1);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmSlotEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_last_edited = nullptr;
    m_prev_edited = nullptr;
    buttonBox->set_link(mButtonBox);
    add_okcancel(this);
    // Only typed changes count as edits: textEdited, not textChanged.
    connect(startField, &QLineEdit::textEdited, this, &OmSlotEditQt::start_edited);
    startField->add_expand_button(this, &OmSlotEditQt::start_browsed);
    connect(endField, &QLineEdit::textEdited, this, &OmSlotEditQt::end_edited);
    endField->add_expand_button(this, &OmSlotEditQt::end_browsed);
    connect(durationField, &QLineEdit::textEdited, this, &OmSlotEditQt::duration_edited);
}

// Repeated keystrokes in one field count as a single edit, so m_prev_edited stays a different
// field. Typing in the duration and then several characters in the start leaves last = start and
// previous = duration.
void OmSlotEditQt::touched(OmLineEditQt* field)
{
    if (m_last_edited != field) {
        m_prev_edited = m_last_edited;
        m_last_edited = field;
    }
}

int OmSlotEditQt::update_display()
{
    // The field being typed in is left alone; rewriting it would replace half-typed text with the
    // formatted value. The other fields are set by program, which does not raise textEdited, so no
    // edit handler is triggered in turn.
    if (m_last_edited != startField) {
        startField->set_text(m_slot.m_start.to_string(""), true);
    }
    if (m_last_edited != endField) {
        endField->set_text(m_slot.m_end.to_string(""), true);
    }
    if (m_last_edited != durationField) {
        std::string text;
        // With both ends known the real length is shown; otherwise the length given at the start,
        // or nothing if that is zero.
        if (!m_slot.m_start.is_blank() && !m_slot.m_end.is_blank()) {
            text = span().to_string(true);
        } else if (m_duration != OmDuration::C_Zero) {
            text = m_duration.to_string(true);
        }
        durationField->set_text(text, true);
    }
    return OmErrC_ok;
}

void OmSlotEditQt::start_edited(const QString& text)
{
    touched(startField);
    OmDate date;
    date.from_string(text.toUtf8().toStdString(), nullptr, nullptr);
    // Text that is not yet a date leaves the slot at its last good value while the user types on.
    if (!date.is_invalid()) {
        // Must be taken before m_slot changes, as it is the length to preserve.
        const OmDuration old = span();
        // A first edit applies the given length: with one hour, typing 14:00 sets the end to
        // 15:00. After an edit of the duration the current length is kept instead. If the end was
        // edited before, it stays and the duration changes: 14:00 with an end of 16:00 shows two
        // hours.
        if (m_prev_edited == nullptr && m_duration != OmDuration::C_Zero) {
            m_slot.m_end = date + m_duration;
        } else if (m_prev_edited == durationField) {
            m_slot.m_end = date + old;
        }
        m_slot.m_start = date;
    }
    omhandle_error(update_display(), 2);
}

// The mirror of start_edited: the start moves to keep the length, or stays if it was the field
// edited before.
void OmSlotEditQt::end_edited(const QString& text)
{
    touched(endField);
    OmDate date;
    date.from_string(text.toUtf8().toStdString(), nullptr, nullptr);
    if (!date.is_invalid()) {
        const OmDuration old = span();
        if (m_prev_edited == nullptr && m_duration != OmDuration::C_Zero) {
            m_slot.m_start = date - m_duration;
        } else if (m_prev_edited == durationField) {
            m_slot.m_start = date - old;
        }
        m_slot.m_end = date;
    }
    omhandle_error(update_display(), 2);
}

void OmSlotEditQt::duration_edited(const QString&)
{
    touched(durationField);
    OmDuration duration(0);
    duration.from_string(durationField->get_text(), 0);
    // If the end was the field edited before, it stays fixed and the start moves. In all other
    // cases, including a first edit here, the start is the anchor.
    if (m_prev_edited == endField) {
        m_slot.m_start = m_slot.m_end - duration;
    } else {
        m_slot.m_end = m_slot.m_start + duration;
    }
    omhandle_error(update_display(), 2);
}

void OmSlotEditQt::start_browsed()
{
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmSlotEditQt::start_browse_complete,
                                                    true, m_slot.m_start, this),
                   2);
}

void OmSlotEditQt::start_browse_complete(string text)
{
    if (text.empty()) {
        return;
    }
    const QString q = QString::fromUtf8(text.c_str());
    // setText does not raise textEdited, so the handler is called by hand. The text must be set
    // here too, because update_display skips the field last edited.
    startField->setText(q);
    start_edited(q);
}

void OmSlotEditQt::end_browsed()
{
    omhandle_error(OmDateTimeSelectQt::find_datestr(this, &OmSlotEditQt::end_browse_complete, true,
                                                    m_slot.m_end, this),
                   2);
}

void OmSlotEditQt::end_browse_complete(string text)
{
    if (text.empty()) {
        return;
    }
    const QString q = QString::fromUtf8(text.c_str());
    endField->setText(q);
    end_edited(q);
}

void OmSlotEditQt::ok_pressed()
{
    // A typed date the reader refuses is said, never passed on as the date
    // the field held before.
    for (const OmLineEditQt* field : {startField, endField}) {
        const std::string text = field->get_text();
        OmDate date;
        if (!date.from_string(text, nullptr, nullptr)) {
            omhandle_error(
                omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.", text.c_str()), 2);
            return;
        }
    }
    // Both signals are sent; the start overload used decides which of them has a receiver.
    Q_EMIT sig_complete(m_slot);
    Q_EMIT sig_complete_id(m_slot, m_id);
    dialog_done(OmErrC_ok, false);
}

void OmSlotEditQt::cancel_pressed()
{
    // Cancel answers as well, with an invalid slot, so a receiver must test the slot before using
    // it.
    m_slot.set_invalid();
    Q_EMIT sig_complete(m_slot);
    Q_EMIT sig_complete_id(m_slot, m_id);
    dialog_done(OmErrC_okCancel, false);
}
