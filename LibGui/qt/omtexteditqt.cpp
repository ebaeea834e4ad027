/*
 * Edits multi-line plain text with UTF-8 going in and out, and cleans paragraphs on a key.
 * Cleaning covers the selection if there is one and the whole text otherwise.
 */
#include "omtexteditqt.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"

#include <QKeyEvent>
#include <QTextCursor>

OmTextEditQt::OmTextEditQt(QWidget* parent) : QTextEdit(parent)
{
    set_defaults(true);
}

void OmTextEditQt::set_defaults(bool)
{
    // Calling this again also undoes an earlier set_details_window(false).
    m_detailsWindow = true;
    setAcceptRichText(false);
}

void OmTextEditQt::set_text(const std::string& text)
{
    setPlainText(QString::fromUtf8(text.c_str()));
}

std::string OmTextEditQt::get_text() const
{
    return toPlainText().toUtf8().toStdString();
}

void OmTextEditQt::clean_text()
{
    QTextCursor cursor = textCursor();
    if (cursor.selectionStart() == cursor.selectionEnd()) {
        // Replacing the whole text through setPlainText() also resets the undo history.
        set_text(om_clean_paragraphs(get_text()));
    } else {
        const std::string text = cursor.selectedText().toUtf8().toStdString();
        // insertText() replaces the selected part only and can be undone.
        cursor.insertText(QString::fromUtf8(om_clean_paragraphs(text).c_str()));
    }
}

void OmTextEditQt::set_focus()
{
    setFocus(Qt::OtherFocusReason);
}

void OmTextEditQt::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must match exactly, so the same keys with Alt held do not clean.
    if (event->key() == Qt::Key_M &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        clean_text();
    }
    QTextEdit::keyPressEvent(event);
}

std::ostream& OmTextEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTextEditQt", os, indent);
    d.add("m_detailsWindow", m_detailsWindow);
    return d.write();
}
