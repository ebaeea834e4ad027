/*
 * Lets the user edit a piece of plain text in a dialog and reports the result through
 * details_finished. start connects the receiver's slot before it hands the dialog to exec_dialog,
 * so the signal has a listener by then. The constructor creates the widgets before it calls
 * set_defaults, which uses them. update_display fills the field from m_modified; OK reads the
 * field back into it, and Cancel restores the original, so a listener gets a text either way.
 */
#include "omdetailseditqt.h"
#include "ombuttonboxqt.h"
#include "omtexteditqt.h"

#include "LibCore/omdump.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <ostream>

OmDetailsEditQt::OmDetailsEditQt(const string& text, const string& placeholder, QWidget* parent)
    : OmDialogQt(parent)
{
    setObjectName("OmDetailsEditQt");
    resize(312, 357);
    setWindowTitle("Edit Details");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(this);
    mButtonBox->setObjectName("mButtonBox");
    detailsField = new OmTextEditQt(this);
    detailsField->setObjectName("detailsField");
    // ok_pressed reads the field as plain text, so pasted formatting would be lost anyway.
    detailsField->setAcceptRichText(false);
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    for (OmButtonBoxQt* b : {mButtonBox, buttonBox}) {
        b->setFrameShape(QFrame::StyledPanel);
        b->setFrameShadow(QFrame::Raised);
    }
    layout->addWidget(mButtonBox);
    layout->addWidget(detailsField);
    layout->addWidget(buttonBox);
    set_defaults(false);
    // The texts are set after set_defaults, which clears both of them; the other way round the
    // dialog would open empty.
    m_original = text;
    m_modified = text;
    m_placeholder = placeholder;
}

int OmDetailsEditQt::start(const string& text, const string& placeholder, QWidget* parent,
                           const string& slot, QWidget* receiver)
{
    auto* dialog = new OmDetailsEditQt(text, placeholder, parent);
    if (receiver != nullptr && !slot.empty()) {
        connect(dialog, SIGNAL(details_finished(string)), receiver, slot.c_str());
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

std::ostream& OmDetailsEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDetailsEditQt", os, indent);
    d.add("m_original", m_original);
    d.add("m_modified", m_modified);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDetailsEditQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    m_original.clear();
    m_modified.clear();
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
    // Ctrl+Return (and a scripted OK) confirms as the OK button does.
    connect(this, &OmDialogQt::accept_dialog, this, &OmDetailsEditQt::ok_pressed,
            Qt::UniqueConnection);
    detailsField->set_details_window(false);
}

int OmDetailsEditQt::update_display()
{
    detailsField->setText(QString::fromUtf8(m_modified.c_str()));
    // The placeholder matters only for an empty field, so it is left unset while there is text.
    if (m_modified.empty()) {
        detailsField->setPlaceholderText(QString::fromUtf8(m_placeholder.c_str()));
    }
    return OmErrC_ok;
}

void OmDetailsEditQt::ok_pressed()
{
    m_modified = detailsField->toPlainText().toUtf8().toStdString();
    Q_EMIT details_finished(m_modified);
    dialog_done(OmErrC_ok, false);
}

void OmDetailsEditQt::cancel_pressed()
{
    m_modified = m_original;
    // The listener gets the unedited text. An OK without changes sends the same one, so only the
    // code passed to dialog_done tells the two apart.
    Q_EMIT details_finished(m_original);
    dialog_done(OmErrC_okCancel, false);
}

void OmDetailsEditQt::keyPressEvent(QKeyEvent* event)
{
    // Escape from inside the field answers as Cancel does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Handled here and not passed on, so the base class does not answer the same key again.
        // Escape with a modifier such as Shift still goes to it.
        event->accept();
        cancel_pressed();
        return;
    }
    OmDialogQt::keyPressEvent(event);
}
