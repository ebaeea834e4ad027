#include "omdprayernoteqt.h"

#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

OmDPrayerNoteQt::OmDPrayerNoteQt(ZaZorad& ririz, OmDBNote& note, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_note(note)
{
    if (objectName().isEmpty()) {
        setObjectName("OmDPrayerNoteQt");
    }
    resize(374, 545);
    setWindowTitle("Note...");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(mainFrame);
    layout->setSpacing(8);
    layout->setContentsMargins(3, 3, 3, 3);
    pasteLabel =
        prayerform::make_label(mainFrame, "pasteLabel", "This text is now available to paste...");
    layout->addWidget(pasteLabel);
    noteField = new OmTextEditQt(mainFrame);
    noteField->setObjectName("noteField");
    layout->addWidget(noteField);
    updateButton = new QPushButton("Update Existing Prayer", mainFrame);
    updateButton->setObjectName("updateButton");
    layout->addWidget(updateButton);
    prayerButton = new QPushButton("Create New Prayer", mainFrame);
    prayerButton->setObjectName("prayerButton");
    layout->addWidget(prayerButton);
    prayerUpdateButton = new QPushButton("Create New Prayer with Update", mainFrame);
    prayerUpdateButton->setObjectName("prayerUpdateButton");
    layout->addWidget(prayerUpdateButton);
    keepCheck = new QCheckBox("Keep this note (otherwise delete)", mainFrame);
    keepCheck->setObjectName("keepCheck");
    layout->addWidget(keepCheck);
    verticalLayout_2->addWidget(mainFrame);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    set_defaults(false);
}

OmDPrayerNoteQt::~OmDPrayerNoteQt() = default;

int OmDPrayerNoteQt::start(ZaZorad& ririz, int id, QWidget* parent)
{
    OmDBNote* note = ririz.get_note_id(id);
    // A deleted note stays in the store until it is purged.
    if (note == nullptr || note->get_obj_state() == OmDBObject::E_StateDeleted) {
        return omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: note != nullptr");
    }
    auto* dialog = new OmDPrayerNoteQt(ririz, *note, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerNoteQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerNoteQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDPrayerNoteQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDPrayerNoteQt::close_pressed, "Close this window", true);
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this note.", true, true, this,
                          &OmDPrayerNoteQt::delete_pressed, "Del");
    connect(updateButton, &QPushButton::clicked, this, &OmDPrayerNoteQt::add_update,
            Qt::UniqueConnection);
    connect(prayerButton, &QPushButton::clicked, this, &OmDPrayerNoteQt::add_prayer,
            Qt::UniqueConnection);
    connect(prayerUpdateButton, &QPushButton::clicked, this, &OmDPrayerNoteQt::add_prayer_update,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerNoteQt::close_pressed,
            Qt::UniqueConnection);
}

int OmDPrayerNoteQt::update_display()
{
    noteField->set_text(m_note.get_text());
    return OmErrC_ok;
}

int OmDPrayerNoteQt::read_display(bool)
{
    // The stored note keeps its own text.
    return OmErrC_ok;
}

void OmDPrayerNoteQt::hand_over(int type)
{
    noteField->selectAll();
    QApplication::clipboard()->setText(noteField->toPlainText());
    omhandle_error(m_ririz.set_active_note(m_note.get_id(), keepCheck->isChecked(), type), 2);
    if (!keepCheck->isChecked()) {
        set_autoclose(true);
    }
}

void OmDPrayerNoteQt::add_prayer()
{
    hand_over('Y');
    omhandle_error(OmDEntryEditQt::start_prayer(m_ririz, -1, -1, -1, true, OmSlotQt(), this), 2);
}

void OmDPrayerNoteQt::add_prayer_update()
{
    hand_over('J');
    omhandle_error(OmDEntryEditQt::start_prayer(m_ririz, -1, -1, -1, true, OmSlotQt(), this), 2);
}

void OmDPrayerNoteQt::add_update()
{
    // Any kind of entry takes the note; the user picks the person whose
    // prayer gets the update. What follows the choice is the list's.
    hand_over(-1);
    if (get_widgetmgr() != nullptr) {
        OmWidgetMgrQt::push_autoclose();
    }
    OmDPersonListQt::start(m_ririz, "", "Select the person for the update.", "", this);
}

void OmDPrayerNoteQt::delete_pressed()
{
    keepCheck->setChecked(false);
    finish(true);
}

void OmDPrayerNoteQt::finish(bool deleting)
{
    if (is_closing()) {
        return;
    }
    noteField->selectAll();
    QApplication::clipboard()->setText(noteField->toPlainText());
    if (deleting) {
        if (!keepCheck->isChecked()) {
            // A failed delete is shown and the note stays on screen.
            if (omhandle_error(m_ririz.delete_object(m_note.get_id(), "Finished with note."), 2) >
                1) {
                return;
            }
        }
    } else {
        omhandle_error(m_ririz.set_active_note(m_note.get_id(), keepCheck->isChecked(), -1), 2);
    }
    dialog_done(OmErrC_ok, false);
}

void OmDPrayerNoteQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerNoteQt& dialog)
{
    return dialog.dump(os, 0);
}
