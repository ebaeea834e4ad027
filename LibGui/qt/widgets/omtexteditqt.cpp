/*
 * Edits plain text as UTF-8 and keeps one optional button in the lower right corner. Events go to
 * the gesture handler first and reach QTextEdit only if it does not take them; swipes come back
 * through handle_swipe as signals. The button is placed again on each resize and show, as it lies
 * outside any layout.
 */
#include "omtexteditqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "LibGui/qt/framework/omwindowqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/whitespace.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPushButton>
#include <QTextCursor>

OmTextEditQt::OmTextEditQt(QWidget* parent) : QTextEdit(parent), OmGestureHandlerQt(false, this)
{
    set_defaults(true);
}

void OmTextEditQt::set_defaults(bool)
{
    m_detailsWindow = true;
    set_platformmenu(false);
    setAcceptRichText(false);
}

void OmTextEditQt::set_text(const string& text)
{
    setPlainText(QString::fromUtf8(text.c_str()));
}

std::string OmTextEditQt::get_text() const
{
    return toPlainText().toUtf8().toStdString();
}

// The slot goes to the string form of connect, so it has to be text as the SLOT() macro makes it.
// With an empty slot or no receiver the button is left unconnected. A pointer kept from an earlier
// call is no longer valid after this one.
QPushButton* OmTextEditQt::add_button(const string& image, const string& slot, QWidget* receiver)
{
    auto* button = new QPushButton(this);
    button->setIcon(QIcon(QString::fromUtf8(image.c_str())));
    button->setMaximumWidth(24);
    // Without focus of its own, a click on the button leaves the cursor and focus in the text.
    button->setFocusPolicy(Qt::NoFocus);
    // Its own size from the start, so the corner placement holds when shown.
    button->adjustSize();
    if (!slot.empty() && receiver != nullptr) {
        connect(button, SIGNAL(clicked()), receiver, slot.c_str());
    }
    delete m_button;
    m_button = button;
    place_button();
    return button;
}

void OmTextEditQt::place_button()
{
    if (m_button == nullptr) {
        return;
    }
    // Two pixels are left free at both edges: a 24 by 24 button in a 200 by 100 field goes to
    // (174, 74).
    m_button->move(width() - m_button->width() - 2, height() - m_button->height() - 2);
    m_button->show();
}

void OmTextEditQt::cut_pressed()
{
    cut();
}

void OmTextEditQt::copy_pressed()
{
    copy();
}

void OmTextEditQt::paste_pressed()
{
    paste();
}

void OmTextEditQt::select_all_pressed()
{
    selectAll();
}

void OmTextEditQt::details_finished(const string& text)
{
    set_text(text);
    clearFocus();
    // The new text is already in the field here, so the dialog reads the edited value. Outside a
    // dialog the text is just shown.
    if (OmDialogQt* dialog = OmWindowQt::parent_dialog(this)) {
        omhandle_error(dialog->read_display(false), 2);
    }
}

void OmTextEditQt::clean_text()
{
    QTextCursor cursor = textCursor();
    // Without a selection the whole text is cleaned and set anew, which also drops the undo
    // history. With one, insertText replaces just the selected part and can be undone.
    if (cursor.selectionStart() == cursor.selectionEnd()) {
        set_text(om_clean_paragraphs(get_text()));
    } else {
        const std::string text = cursor.selectedText().toUtf8().toStdString();
        cursor.insertText(QString::fromUtf8(om_clean_paragraphs(text).c_str()));
    }
}

void OmTextEditQt::set_focus()
{
    setFocus(Qt::OtherFocusReason);
}

bool OmTextEditQt::event(QEvent* event)
{
    if (handle_event(event, pos(), hasFocus(), !textCursor().selectedText().isEmpty())) {
        return true;
    }
    if (event->type() == QEvent::ScrollPrepare || event->type() == QEvent::Scroll) {
        event->accept();
    }
    return QTextEdit::event(event);
}

void OmTextEditQt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_M &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        clean_text();
    }
    QTextEdit::keyPressEvent(event);
}

void OmTextEditQt::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    place_button();
}

void OmTextEditQt::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    place_button();
}

bool OmTextEditQt::handle_swipe(const OmSwipeGesture& swipe)
{
    const bool dirs[] = {swipe.is_left(), swipe.is_right(), swipe.is_up(), swipe.is_down()};
    void (OmTextEditQt::*signal[])() = {&OmTextEditQt::swipe_left, &OmTextEditQt::swipe_right,
                                        &OmTextEditQt::swipe_up, &OmTextEditQt::swipe_down};
    // The first direction that is set decides, in the order of the two parallel arrays. A
    // connected signal takes the swipe, otherwise pass_swipe gets it; a swipe without a direction
    // counts as handled.
    for (int i = 0; i < 4; ++i) {
        if (!dirs[i]) {
            continue;
        }
        if (isSignalConnected(QMetaMethod::fromSignal(signal[i]))) {
            (this->*signal[i])();
            return true;
        }
        return pass_swipe(this, swipe);
    }
    return true;
}

std::ostream& OmTextEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTextEditQt", os, indent);
    d.add("m_detailsWindow", m_detailsWindow);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmGestureHandlerQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmTextEditQt& edit)
{
    return edit.dump(os, 0);
}
