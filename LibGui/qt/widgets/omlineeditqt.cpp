#include "omlineeditqt.h"

#include "omcompleterboxqt.h"

#include "LibCore/omdump.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

OmLineEditQt::OmLineEditQt(QWidget* parent) : QLineEdit(parent)
{
    set_defaults(true);
    setCompleter(&m_completer);
    // A choice picked from the completion list, by a click or by Return,
    // is a choice as the choice box's is (after the field took its text).
    connect(&m_completer, QOverload<const QString&>::of(&QCompleter::activated), this,
            [this] { Q_EMIT completer_was_chosen(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { m_finished = true; });
    connect(this, &QLineEdit::textEdited, this, [this] { m_finished = false; });
    connect(qApp, &QApplication::focusChanged, this, &OmLineEditQt::focus_moved);
}

OmLineEditQt::~OmLineEditQt()
{
    // The toolkit's widget, gone on, takes the focus from this field as it
    // goes, and the application says so: not to this field any more.
    if (qApp != nullptr) {
        disconnect(qApp, &QApplication::focusChanged, this, &OmLineEditQt::focus_moved);
    }
}

// While the completion list is open the completer swallows the field's
// focus-out, so a Tab or click onward from the list leaves the field without
// its editingFinished: what the user typed would not be taken up. Said here
// once the focus has gone to another widget (after any focus-out of its own).
void OmLineEditQt::focus_moved(QWidget* from, QWidget* to)
{
    if (to == this) {
        m_finished = false;
        return;
    }
    if (from != this || to == nullptr || m_finished) {
        return;
    }
    QWidget* popup = m_completer.popup();
    if (popup != nullptr && (to == popup || popup->isAncestorOf(to))) {
        return;
    }
    m_finished = true;
    if (hasAcceptableInput()) {
        Q_EMIT editingFinished();
    }
}

void OmLineEditQt::set_defaults(bool)
{
    connect(this, &QLineEdit::textChanged, this, &OmLineEditQt::text_changed, Qt::UniqueConnection);
    connect(this, &QLineEdit::cursorPositionChanged, this, &OmLineEditQt::cursor_moved,
            Qt::UniqueConnection);
    // Emitted before the field asks its completer: a waiting choice list is
    // in by then, whatever made the edit (a key, a paste, input methods).
    connect(this, &QLineEdit::textEdited, this, &OmLineEditQt::take_choices, Qt::UniqueConnection);
}

void OmLineEditQt::take_choices()
{
    m_completer.take_choices();
}

void OmLineEditQt::set_text(const std::string& text, bool quiet)
{
    const bool was = quiet ? blockSignals(true) : signalsBlocked();
    setText(QString::fromUtf8(text.c_str()));
    if (quiet) {
        blockSignals(was);
    }
}

std::string OmLineEditQt::get_text() const
{
    return text().toUtf8().toStdString();
}

QPushButton* OmLineEditQt::create_button()
{
    auto* b = new QPushButton(this);
    b->setFixedSize(get_buttonwidth(), get_buttonheight());
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    b->setDefault(false);
    b->setAutoDefault(false);
    b->setStyleSheet(b->styleSheet() + "\nQPushButton {\npadding: 0px\n}");
    return b;
}

QPushButton* OmLineEditQt::make_icon_button(const std::string& image)
{
    QPushButton* b = create_button();
    const QString path = QString::fromUtf8(image.c_str());
    if (QFile::exists(path)) {
        b->setIcon(QIcon(path));
    } else {
        // Without the image resources: a short text in its place.
        b->setText(QFileInfo(path).baseName().left(1));
    }
    return b;
}

void OmLineEditQt::add_button(QPushButton* button)
{
    delete m_sideButton;
    m_sideButton = button;
}

QPushButton* OmLineEditQt::add_icon_button(const std::string& image, const std::string& slot,
                                           QWidget* receiver)
{
    QPushButton* b = make_icon_button(image);
    add_button(b);
    if (receiver != nullptr && !slot.empty()) {
        connect(b, SIGNAL(clicked()), receiver, slot.c_str());
    }
    return b;
}

void OmLineEditQt::add_completer_button()
{
    if (m_completerButton != nullptr) {
        return;
    }
    m_completerButton = make_icon_button(":/LibGui/images/32/Expand.png");
    connect(m_completerButton, &QPushButton::clicked, this, &OmLineEditQt::completer_button);
}

void OmLineEditQt::add_clear_button()
{
    m_clearButton = make_icon_button(":/LibGui/images/16/Close.png");
    if (m_clearButton->icon().isNull()) {
        m_clearButton->setText(QString::fromUtf8("\u00d7"));
    }
    if (text().isEmpty()) {
        m_clearButton->hide();
    }
    connect(m_clearButton, &QPushButton::clicked, this, &OmLineEditQt::clear_pressed);
    refresh_field();
}

void OmLineEditQt::set_readonly(bool readonly)
{
    setReadOnly(readonly);
    setFrame(!readonly);
    setStyleSheet(readonly ? "QLineEdit {background-color: transparent;}"
                           : "QLineEdit {background-color: white;}");
    if (m_sideButton != nullptr) {
        m_sideButton->setVisible(!readonly);
    }
}

void OmLineEditQt::refresh_field()
{
    const int w = width();
    const int h = height();
    int offset = 0;
    auto place = [&](QPushButton* b) {
        b->move(w - b->width() - 2 - offset, 0);
        b->show();
        if (h > 5) {
            b->setMaximumHeight(h);
        }
    };
    if (m_sideButton != nullptr) {
        place(m_sideButton);
        offset += m_sideButton->width() + 4;
    }
    if (m_completerButton != nullptr) {
        if (m_completer.get_nchoices() > 0) {
            place(m_completerButton);
            offset += m_completerButton->width() + 4;
        } else {
            m_completerButton->hide();
        }
    }
    if (m_clearButton != nullptr) {
        if (!text().isEmpty()) {
            place(m_clearButton);
            offset += m_clearButton->width();
        } else {
            m_clearButton->hide();
        }
    }
    setStyleSheet(QString("QLineEdit { padding-right: %1px; } ").arg(offset));
}

void OmLineEditQt::text_changed(const QString&)
{
    refresh_field();
}

void OmLineEditQt::cursor_moved(int old_loc, int)
{
    m_prevCursor = old_loc;
}

void OmLineEditQt::completer_button()
{
    OmCompleterBoxQt::start("", get_text(), m_completer, "1completer_chosen(std::string)", this);
}

void OmLineEditQt::completer_chosen(const std::string& value)
{
    if (value.empty()) {
        return;
    }
    set_text(value, false);
    Q_EMIT completer_was_chosen();
}

void OmLineEditQt::clear_pressed()
{
    setText(QString());
    if (m_clearButton != nullptr) {
        m_clearButton->hide();
    }
    setFocus(Qt::OtherFocusReason);
}

namespace
{

bool is_word(QChar c)
{
    if (c.unicode() < 128) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    return c.isLetterOrNumber();
}

bool is_space(QChar c)
{
    const ushort u = c.unicode();
    return u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == ' ' || u == 133 ||
           u == 160 || (u > 127 && c.isSpace());
}

} // namespace

void OmLineEditQt::highlight_word()
{
    const QString t = text();
    int p = cursorPosition();
    if (p >= t.size()) {
        return;
    }
    if (is_word(t[p])) {
        while (p < t.size() && is_word(t[p])) {
            cursorForward(true);
            ++p;
        }
    } else if (!is_space(t[p])) {
        while (p < t.size() && !is_word(t[p]) && !is_space(t[p])) {
            cursorForward(true);
            ++p;
        }
    }
}

namespace
{

// The field's own commands for the keys a window also binds. The desktop's
// keys for them are the field's, and so are the keys most desktops give
// them, which the windows' own Undo, Redo and clipboard commands use: in a
// field they act on its text on every desktop (Ctrl+Y redoes the typing
// where the desktop's redo is Ctrl+Shift+Z).
struct EditCommand {
    QKeySequence::StandardKey command;
    const char* keys;
    bool edits; // changes the text: not in a read-only field
};

const EditCommand C_EditCommands[] = {
    {QKeySequence::Undo, "Ctrl+Z", true},       {QKeySequence::Redo, "Ctrl+Y", true},
    {QKeySequence::Redo, "Ctrl+Shift+Z", true}, {QKeySequence::Cut, "Ctrl+X", true},
    {QKeySequence::Copy, "Ctrl+C", false},      {QKeySequence::Paste, "Ctrl+V", true},
    {QKeySequence::SelectAll, "Ctrl+A", false},
};

QKeySequence pressed_keys(const QKeyEvent& key)
{
    return QKeySequence(static_cast<int>(key.modifiers() & ~Qt::KeypadModifier) | key.key());
}

// The command of the key, by the desktop's keys or the common ones; null
// when the key is none of them.
const EditCommand* edit_command(const QKeyEvent& key)
{
    const QKeySequence pressed = pressed_keys(key);
    for (const EditCommand& c : C_EditCommands) {
        if (key.matches(c.command) ||
            pressed == QKeySequence(QString::fromLatin1(c.keys), QKeySequence::PortableText)) {
            return &c;
        }
    }
    return nullptr;
}

// Ctrl (or Meta) with a letter: besides the commands above, the desktop's
// line keys of this kind (Ctrl+E to the line's end, Ctrl+U to delete it on
// X11) are the ones a window binds its own commands to.
bool is_letter_chord(const QKeyEvent& key)
{
    return key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z &&
           (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

} // namespace

bool OmLineEditQt::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (m_passed.contains(pressed_keys(*key))) {
            e->ignore();
            return true;
        }
        // Escape and Ctrl+Return go to the parent by the key press (the
        // dialog's own Cancel and OK).
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape || (enter && (key->modifiers() & Qt::ControlModifier))) {
            e->accept();
            return true;
        }
        // The field keeps its edit commands and, as the toolkit's field
        // decides by the desktop's keys, typing and moving the cursor; the
        // desktop's other letter chords go to the window's shortcuts and
        // reach the field only when no shortcut takes them.
        if (const EditCommand* c = edit_command(*key)) {
            e->setAccepted(!c->edits || !isReadOnly());
            return true;
        }
        const bool handled = QLineEdit::event(e);
        if (is_letter_chord(*key)) {
            e->ignore();
        }
        return handled;
    }
    return QLineEdit::event(e);
}

void OmLineEditQt::pass_shortcut(const QKeySequence& keys)
{
    if (!keys.isEmpty() && !m_passed.contains(keys)) {
        m_passed.append(keys);
    }
}

void OmLineEditQt::keyPressEvent(QKeyEvent* e)
{
    // Up and Down open the completion list without an edit.
    take_choices();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(e);
        // Ignored, the toolkit hands it on to the parent.
        e->ignore();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // The completion pop-up takes its own Escape before this; the
        // ignored key goes on to the parent (the dialog).
        e->ignore();
        return;
    }
    // A common key of an edit command that the desktop gives another key.
    const EditCommand* c = edit_command(*e);
    if (c != nullptr && !e->matches(c->command) && (!c->edits || !isReadOnly())) {
        switch (c->command) {
        case QKeySequence::Undo:
            undo();
            break;
        case QKeySequence::Redo:
            redo();
            break;
        case QKeySequence::Cut:
            cut();
            break;
        case QKeySequence::Copy:
            copy();
            break;
        case QKeySequence::Paste:
            paste();
            break;
        default:
            selectAll();
            break;
        }
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void OmLineEditQt::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::PopupFocusReason) {
        return;
    }
    if (m_focusSelect) {
        selectAll();
        // The press that gave the focus goes on to place the cursor, which
        // would undo the selection: it is made again after the press.
        m_pressSelect = e->reason() == Qt::MouseFocusReason;
    }
    Q_EMIT focused();
}

void OmLineEditQt::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (m_pressSelect && e->button() == Qt::LeftButton) {
        // Where the press put the cursor, before a selection scrolls a long
        // text.
        m_pressIndex = cursorPosition();
        select_on_click(e->pos());
    } else {
        m_pressSelect = false;
    }
}

void OmLineEditQt::select_on_click(const QPoint& at)
{
    const QString t = text();
    if (!m_partSelect || t.isEmpty()) {
        selectAll();
        return;
    }
    const int p = cursorPositionAt(at);
    // Past the end of the text (by more than a character's width) the
    // click names no part.
    if (p >= t.size()) {
        setCursorPosition(t.size());
        if (at.x() > cursorRect().center().x() + fontMetrics().averageCharWidth()) {
            selectAll();
            return;
        }
    }
    // The character under the point is the one after the nearest gap, or
    // the one before it at the end of a part.
    int from = p < t.size() && is_word(t[p]) ? p : p > 0 && is_word(t[p - 1]) ? p - 1 : -1;
    if (from < 0) {
        selectAll();
        return;
    }
    int to = from;
    while (from > 0 && is_word(t[from - 1])) {
        --from;
    }
    while (to < t.size() && is_word(t[to])) {
        ++to;
    }
    setSelection(from, to - from);
}

void OmLineEditQt::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressSelect && (e->buttons() & Qt::LeftButton)) {
        if (cursorPositionAt(e->pos()) == m_pressIndex) {
            // A hand that trembles on the click keeps what it selected.
            return;
        }
        // A drag from the focusing press, short of the drag distance or
        // not, selects from where it began: the toolkit's field would
        // extend what the click selected, from the start of the text.
        m_pressSelect = false;
        setCursorPosition(m_pressIndex);
    }
    QLineEdit::mouseMoveEvent(e);
}

void OmLineEditQt::mouseReleaseEvent(QMouseEvent* e)
{
    m_pressSelect = false;
    QLineEdit::mouseReleaseEvent(e);
}

void OmLineEditQt::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    QTimer::singleShot(100, this, &OmLineEditQt::highlight_word);
}

void OmLineEditQt::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    refresh_field();
}

void OmLineEditQt::showEvent(QShowEvent* e)
{
    QLineEdit::showEvent(e);
    refresh_field();
}

std::ostream& OmLineEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLineEditQt", os, indent);
    d.write();
    return m_completer.dump(os, indent + 1);
}
