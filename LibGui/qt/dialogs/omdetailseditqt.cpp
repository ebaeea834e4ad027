/*
 * Holds the text twice: m_original stays as opened, while m_modified feeds the field and takes its
 * content on OK. Both answers emit details_finished before dialog_done, so a directly connected
 * slot has run before the dialog is told to end.
 */
#include "omdetailseditqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include "LibCore/omdump.h"

#include <QVBoxLayout>

#include <ostream>

OmDetailsEditQt::OmDetailsEditQt(const string& text, const string& placeholder, QWidget* parent)
    : OmBarDialogQt(parent)
{
    QVBoxLayout* layout = begin_bars("OmDetailsEditQt", 312, 357, "Edit Details");
    detailsField = new OmTextEditQt(this);
    detailsField->setObjectName("detailsField");
    // Pasted text loses its formatting, in line with the plain text read back on OK.
    detailsField->setAcceptRichText(false);
    layout->addWidget(detailsField);
    end_bars(layout);
    set_defaults(false);
    // Set after set_defaults, which clears both texts and would otherwise leave the field empty.
    m_original = text;
    m_modified = text;
    m_placeholder = placeholder;
}

int OmDetailsEditQt::start(const string& text, const string& placeholder, QWidget* parent,
                           const string& slot, QWidget* receiver)
{
    auto* dialog = new OmDetailsEditQt(text, placeholder, parent);
    // Without a receiver or slot the dialog still runs, but its answer goes nowhere.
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
    add_okcancel(this);
    detailsField->set_details_window(false);
}

int OmDetailsEditQt::update_display()
{
    detailsField->setText(QString::fromUtf8(m_modified.c_str()));
    // The placeholder is set only if the dialog starts empty; clearing an existing text does not
    // bring it up.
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
    Q_EMIT details_finished(m_original);
    dialog_done(OmErrC_okCancel, false);
}

bool OmDetailsEditQt::answer_escape()
{
    // Returning true stops keyPressEvent from passing the key on, so Escape is not handled a
    // second time.
    cancel_pressed();
    return true;
}
