/*
 * Shows the name and a text description of one shortcut, and leads on to editing or deleting it.
 * start looks the shortcut up by id and embeds the dialog, which keeps a reference to the shortcut
 * rather than a copy. Edit closes this view before it opens the editor in the same place. Delete
 * asks first and does its work in confirm_delete, where the prayer type given to start decides
 * which type the shortcut is detached from.
 */
#include "omdprayershortcutviewqt.h"

#include "omdprayershortcuteditqt.h"
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

// shortcut is held by reference, so it must stay alive for as long as the dialog reads it. type is
// used only for the delete and the dump.
OmDPrayerShortcutViewQt::OmDPrayerShortcutViewQt(ZaZorad& ririz, const OmDPrayerShortcut& shortcut,
                                                 int type, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_shortcut(shortcut), m_prayerType(type)
{
    setObjectName("OmDPrayerShortcutViewQt");
    resize(295, 371);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle("Shortcut Details");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    auto* inner = new QVBoxLayout();
    inner->setContentsMargins(10, 10, 10, 10);
    nameField = prayerform::make_label(this, "nameField", "Shortcut Name");
    nameField->setAlignment(Qt::AlignCenter);
    inner->addWidget(nameField);
    detailsField = new OmTextBrowserQt(this);
    detailsField->setObjectName("detailsField");
    // The text is for reading only, so neither Tab nor a click moves the keyboard focus into it.
    detailsField->setFocusPolicy(Qt::NoFocus);
    detailsField->setToolTip(prayerform::paragraphs(
        {"This tells you everything that applying a shortcut will do to a prayer."}));
    inner->addWidget(detailsField);
    verticalLayout->addLayout(inner);
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

// A negative id, such as an empty selection may give, is not an error: it returns OK and opens
// nothing. An id of 0 or more that the manager does not know is an error, so OK does not prove
// that a dialog was opened.
int OmDPrayerShortcutViewQt::start(ZaZorad& ririz, int id, int type, QWidget* parent)
{
    if (id < 0) {
        return OmErrC_ok;
    }
    const OmDPrayerShortcut* shortcut = ririz.prayerC().get_shortcut_id(id);
    if (shortcut == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: shortcut != nullptr");
    }
    auto* dialog = new OmDPrayerShortcutViewQt(ririz, *shortcut, type, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerShortcutViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerShortcutViewQt", os, indent);
    d.add("m_prayerType", m_prayerType);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDPrayerShortcutViewQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDPrayerShortcutViewQt::close_pressed, "", false);
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this shortcut.", true, false,
                          this, &OmDPrayerShortcutViewQt::delete_pressed, "Del");
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit this shortcut.", true, false, this,
                          &OmDPrayerShortcutViewQt::edit_pressed, "Ctrl+E");
    buttonBox->add_help(this, "prayer_shortcuts.html", "This shows the details of a shortcut.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerShortcutViewQt::close_pressed,
            Qt::UniqueConnection);
}

int OmDPrayerShortcutViewQt::update_display()
{
    nameField->setText(QString::fromStdString(m_shortcut.get_name()));
    // Plain text keeps characters such as < in the description from being read as markup.
    detailsField->setPlainText(
        QString::fromStdString(m_ririz.prayerC().describe_shortcut(m_shortcut)));
    return OmErrC_ok;
}

void OmDPrayerShortcutViewQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

void OmDPrayerShortcutViewQt::edit_pressed()
{
    if (is_closing()) {
        return;
    }
    // The id, the parent and the ZaZorad reference are taken out before dialog_done, since the
    // members must not be relied on afterwards. The editor is given an empty slot: the shortcut
    // already belongs to its type, so nobody needs its id back.
    ZaZorad& ririz = m_ririz;
    const int id = m_shortcut.get_id();
    QWidget* below = parentWidget();
    if (OmWidgetMgrQt* mgr = OmWindowQt::get_widgetmgr_of(this)) {
        if (QWidget* w = mgr->get_parent_of(this)) {
            below = w;
        }
    }
    dialog_done(OmErrC_ok, false);
    omhandle_error(OmDPrayerShortcutEditQt::start(ririz, id, std::string(), below), 2);
}

// Nothing is deleted here; the button chosen in the message box is passed to confirm_delete as
// text.
void OmDPrayerShortcutViewQt::delete_pressed()
{
    OmMessageBoxQt::question(this, &OmDPrayerShortcutViewQt::confirm_delete, "Delete Shortcut",
                             "Are you sure you want to delete \" " + m_shortcut.get_name() + "\"?",
                             OmMessageBox::C_Delete, OmMessageBox::C_Cancel, this);
}

void OmDPrayerShortcutViewQt::confirm_delete(std::string option)
{
    // The dialog may have started closing while the question was open, so is_closing is tested
    // here as well as the answer.
    if (option != OmMessageBox::C_Delete || is_closing()) {
        return;
    }
    // This can destroy the shortcut itself when no other type uses it, so m_shortcut must not be
    // read after this call.
    const int value = m_ririz.prayer().delete_shortcut(m_shortcut.get_id(), m_prayerType);
    // A result of 0 or 1 from omhandle_error lets the close go on; 2 or more leaves the view open.
    // okDelete tells this ending apart from a plain close.
    if (omhandle_error(value, 2) <= 1) {
        dialog_done(OmErrC_okDelete, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcutViewQt& dialog)
{
    return dialog.dump(os, 0);
}
