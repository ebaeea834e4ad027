/*
 * Runs a dialog for typing a note and hands the text to the caller through the details_finished
 * signal. start connects the caller's slot and then executes the dialog. Ok and Cancel each send
 * one text and finish, while the button for another note sends its text and empties the field for
 * the next.
 */
#include "omnoteentryqt.h"
#include "omdbfileimages.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QVBoxLayout>

#include <ostream>

OmNoteEntryQt::OmNoteEntryQt(const string& text, const string& prompt, QWidget* parent)
    : OmBarDialogQt(parent)
{
    om_dbfile_images();
    QVBoxLayout* layout = begin_bars("OmNoteEntryQt", 400, 539, "Note Details");
    detailsField = new OmTextEditQt(this);
    detailsField->setObjectName("detailsField");
    detailsField->setAcceptRichText(false);
    detailsField->setTabChangesFocus(true);
    layout->addWidget(detailsField, 1);
    end_bars(layout);
    // Clears both stored texts, so the assignments must come after it; the other way round the
    // dialog would open empty.
    set_defaults(false);
    m_original = text;
    m_modified = text;
    m_prompt = prompt;
}

int OmNoteEntryQt::start(const string& text, const string& prompt, QWidget* parent,
                         const string& slot, QWidget* receiver)
{
    auto* dialog = new OmNoteEntryQt(text, prompt, parent);
    if (receiver != nullptr && !slot.empty()) {
        // Connected by text, so slot needs the leading 1 of Qt's SLOT macro and a signature that
        // takes a string. This has to precede exec_dialog or the answer would be missed.
        connect(dialog, SIGNAL(details_finished(string)), receiver, slot.c_str());
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*dialog));
    return OmErrC_ok;
}

std::ostream& OmNoteEntryQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNoteEntryQt", os, indent);
    d.add("m_original", m_original);
    d.add("m_modified", m_modified);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmNoteEntryQt::set_defaults(bool full)
{
    if (full) {
        OmDialogQt::set_defaults(true);
    }
    m_original.clear();
    m_modified.clear();
    buttonBox->set_link(mButtonBox);
    anotherButton =
        buttonBox->add_button(":/LibGui/images/32/Jot.png", "Add another note after this one", true,
                              true, this, &OmNoteEntryQt::another_pressed, "J");
    anotherButton->setObjectName("anotherButton");
    add_okcancel(this);
    // The window's close control answers as Cancel, so the caller always
    // receives a text.
    connect(this, &OmDialogQt::reject_dialog, this, &OmNoteEntryQt::cancel_pressed,
            Qt::UniqueConnection);
    detailsField->set_details_window(false);
}

int OmNoteEntryQt::update_display()
{
    detailsField->setPlainText(QString::fromUtf8(m_modified.c_str()));
    // The prompt is a hint inside an empty field and never becomes part of the note.
    if (m_modified.empty()) {
        detailsField->setPlaceholderText(QString::fromUtf8(m_prompt.c_str()));
    }
    return OmErrC_ok;
}

void OmNoteEntryQt::ok_pressed()
{
    m_modified = detailsField->toPlainText().toUtf8().toStdString();
    Q_EMIT details_finished(m_modified);
    dialog_done(OmErrC_ok, false);
}

// Sends the text as it stands, even when empty, and leaves the dialog open. Notes sent this way
// are not taken back by a later Cancel.
void OmNoteEntryQt::another_pressed()
{
    m_modified = detailsField->toPlainText().toUtf8().toStdString();
    Q_EMIT details_finished(m_modified);
    detailsField->setFocus();
    detailsField->clear();
}

void OmNoteEntryQt::cancel_pressed()
{
    // A close already under way must not send the text a second time.
    if (is_closing()) {
        return;
    }
    m_modified = m_original;
    // The caller gets its starting text back. For a new note that is empty, which
    // OmNotesToolbarQt::add_completed ignores.
    Q_EMIT details_finished(m_original);
    dialog_done(OmErrC_okCancel, false);
}

bool OmNoteEntryQt::answer_escape()
{
    cancel_pressed();
    return true;
}
