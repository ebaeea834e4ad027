/*
 * Builds a dialog from up to four option keys, runs it and returns the key of the chosen option. A
 * key is a label followed by markers behind a separator: construct_key writes it and setup_button
 * reads it. m_result starts as the escape answer and changes when a button is pressed, so start
 * can read it however the box was closed. In test mode run_box shows no window and presses the
 * buttons named by scripted answers. On mobile platforms the static calls use OmMessageBoxMQt
 * instead.
 */
#include "ommessageboxqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "ommessageboxmqt.h"
#include "ommessageboxtestlog.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibGui/base/omwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

namespace
{
// For a key without markers find returns npos, and the whole key is the label.
std::string label_of(const std::string& key)
{
    return key.substr(0, key.find(OmMessageBox::C_KeySeparator));
}

// Starts at part 1, so a label that happens to read like a marker does not count. The marker has
// to match a whole part.
bool has_marker(const std::string& key, const std::string& marker)
{
    const std::vector<std::string> parts = om_tokenise(key, OmMessageBox::C_KeySeparator);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == marker) {
            return true;
        }
    }
    return false;
}
} // namespace

OmMessageBoxQt::OmMessageBoxQt(const OmIdList& ids, const string& key, const string& title,
                               const string& message, const string& details, const string& option1,
                               const string& option2, const string& option3, const string& option4,
                               const QIcon& icon, QWidget* parent)
    : QDialog(parent), m_option{option1, option2, option3, option4}, m_ids(ids), m_key(key)
{
    build_form();
    set_defaults(false);
    // Option 1 is the answer until setup_button meets an option marked as escape. The loop below
    // passes m_result by reference, so it has to be set before.
    m_result = m_option[0];
    setWindowTitle(om_qs(title));
    m_message = message;
    m_messageField->setText(om_qs(message));
    // A message of more lines than the field's usual height holds would be
    // cut off at its top and bottom: the field grows to show it whole.
    m_messageField->setMaximumHeight(std::max(60, m_messageField->sizeHint().height()));
    m_detailsField->setPlainText(om_qs(details));
    m_detailsField->hide();
    for (int i = 0; i < 4; ++i) {
        setup_button(m_button[i], m_group[i], m_option[i], m_result);
    }
    m_iconLabel->setPixmap(icon.pixmap(m_iconLabel->size()));
    fit_to_screen(om_qs(message));
    // Comes last, because the minimum size depends on the hidden buttons and on the limits
    // fit_to_screen puts on the message.
    resize(minimumSizeHint());
}

namespace
{
// A word too long for the line (a path, a file name) gets chances to break
// after its separators, so that none of it is cut off at the edge.
QString breakable_words(const QString& text, const QFontMetrics& metrics, int width)
{
    const QChar chance(0x200b);
    QString out;
    QString word;
    auto flush = [&] {
        // The width is in pixels, and a word that fits stays unchanged. In one that does not, such
        // as a long /data/log_file.txt, an invisible zero-width space follows both slashes, the
        // underscore and the dot.
        if (metrics.horizontalAdvance(word) <= width) {
            out += word;
        } else {
            for (QChar c : word) {
                out += c;
                if (c == '/' || c == '\\' || c == '.' || c == '_' || c == '-') {
                    out += chance;
                }
            }
        }
        word.clear();
    };
    for (QChar c : text) {
        if (c.isSpace()) {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}
} // namespace

void OmMessageBoxQt::fit_to_screen(const QString& message)
{
    // A message keeps its lines as they are while each is a line a reader
    // follows. A longer one (a paragraph, a long file name) wraps at a
    // reader's line, never wider than the screen: a box as wide as the
    // screen reads badly. The box grows to show every line.
    QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : this;
    // Measured on the screen of the parent's window, or of the box itself without a parent. With
    // no screen known the message keeps its single-line layout.
    const QScreen* screen = anchor->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect room = screen->availableGeometry();
    const QFontMetrics metrics(m_messageField->font());
    const QSize natural = metrics.size(0, message);
    // The icon, the gaps and the window's own frame.
    const int around = m_iconLabel->width() + 10 + 5 + 5 + 40;
    constexpr int C_ReaderLine = 70; // average characters
    // With a room of 1920 pixels, 120 around the text and an average character of 7, the limit is
    // min(1800, 490), so 490. On a 480 pixel screen it is 360, and below 320 the floor of 200
    // applies.
    const int width =
        std::max(200, std::min(room.width() - around, metrics.averageCharWidth() * C_ReaderLine));
    // The maximum height was raised by the constructor to fit the message's own lines, so a
    // message of many short lines normally passes here without wrapping.
    if (natural.width() <= width && natural.height() <= m_messageField->maximumHeight()) {
        return;
    }
    m_messageField->setWordWrap(true);
    // The label's text may now hold invisible characters; m_message keeps the message as it was
    // given.
    m_messageField->setText(breakable_words(message, metrics, width));
    m_messageField->setMaximumWidth(width);
    m_messageField->setMinimumWidth(std::min(width, natural.width()));
    m_messageField->setMaximumHeight(QWIDGETSIZE_MAX);
    // The height is worked out for the minimum width just set, the narrowest the label can get. It
    // is capped at the room less 120 pixels, which leaves space for the buttons.
    m_messageField->setMinimumHeight(std::min(
        m_messageField->heightForWidth(m_messageField->minimumWidth()), room.height() - 120));
}

OmMessageBoxQt::~OmMessageBoxQt() = default;

void OmMessageBoxQt::build_form()
{
    setObjectName("OmMessageBoxQt");
    resize(473, 107);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* messageFrame = new QWidget(this);
    messageFrame->setObjectName("messageFrame");
    auto* ml = new QHBoxLayout(messageFrame);
    ml->setSpacing(10);
    ml->setContentsMargins(5, 5, 5, 0);
    m_iconLabel = new QLabel(messageFrame);
    m_iconLabel->setObjectName("iconLabel");
    m_iconLabel->setFixedSize(60, 60);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_messageField = new QLabel(messageFrame);
    m_messageField->setObjectName("messageField");
    m_messageField->setWordWrap(false);
    m_messageField->setMaximumHeight(60);
    // Messages quote names and values from data: never read as markup.
    m_messageField->setTextFormat(Qt::PlainText);
    ml->addWidget(m_iconLabel);
    ml->addWidget(m_messageField);
    layout->addWidget(messageFrame);
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_detailsField = new QTextBrowser(this);
    m_detailsField->setObjectName("detailsField");
    m_detailsField->setReadOnly(true);
    m_detailsField->setOpenLinks(false);
    m_detailsField->setOpenExternalLinks(false);
    m_detailsField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // One pixel keeps the field out of the layout's way; handle_details raises the limit when it
    // opens the field.
    m_detailsField->setMaximumHeight(1);
    m_detailsField->setFocusPolicy(Qt::ClickFocus);
    m_detailsField->setFrameShape(QFrame::Box);
    m_detailsField->setLineWidth(2);
    layout->addWidget(m_detailsField, 1);

    auto* buttonFrame = new QWidget(this);
    buttonFrame->setObjectName("buttonFrame");
    auto* bl = new QHBoxLayout(buttonFrame);
    bl->setSpacing(0);
    bl->setContentsMargins(0, 5, 0, 10);
    // Option 1 is rightmost: groups are laid out 4, 3, 2, 1.
    for (int i = 3; i >= 0; --i) {
        auto* group = new QWidget(buttonFrame);
        group->setObjectName(QString("button%1group").arg(i + 1));
        auto* gl = new QHBoxLayout(group);
        gl->setSpacing(0);
        gl->setContentsMargins(0, 0, 0, 0);
        auto* b = new QPushButton(group);
        b->setObjectName(QString("button%1").arg(i + 1));
        b->setStyleSheet("QPushButton\n{\ncolor: darkgreen\n}");
        b->setFlat(false);
        // In a dialog Qt makes push buttons auto-default, and Return would then press whichever
        // has the focus. With this off, Return goes to the option marked as default.
        b->setAutoDefault(false);
        b->setDefault(false);
        gl->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gl->addWidget(b);
        gl->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        bl->addWidget(group);
        m_button[i] = b;
        m_group[i] = group;
    }
    layout->addWidget(buttonFrame);
    // Connected to pressed, so an option acts as the button goes down. The slot names also fit
    // Qt's naming pattern: a call to connectSlotsByName here would connect them twice.
    connect(m_button[0], &QPushButton::pressed, this, &OmMessageBoxQt::on_button1_pressed);
    connect(m_button[1], &QPushButton::pressed, this, &OmMessageBoxQt::on_button2_pressed);
    connect(m_button[2], &QPushButton::pressed, this, &OmMessageBoxQt::on_button3_pressed);
    connect(m_button[3], &QPushButton::pressed, this, &OmMessageBoxQt::on_button4_pressed);
}

std::ostream& OmMessageBoxQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMessageBoxQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmMessageBoxQt& box)
{
    return box.dump(os, 0);
}

QPushButton* OmMessageBoxQt::get_button(int n) const
{
    return n >= 1 && n <= 4 ? m_button[n - 1] : nullptr;
}

// Appends the markers in a fixed order: default, escape, tooltip, shortcut. An empty tooltip or
// shortcut adds nothing. The texts must not contain the separator, because setup_button splits the
// key at it.
std::string OmMessageBoxQt::construct_key(const string& label, bool is_default, bool is_escape,
                                          const string& tooltip, const string& shortcut)
{
    string key = label;
    if (is_default) {
        key += C_KeySeparator + string(C_KeyDefault);
    }
    if (is_escape) {
        key += C_KeySeparator + string(C_KeyEscape);
    }
    if (!tooltip.empty()) {
        key += C_KeySeparator + string(C_KeyTooltip) + tooltip;
    }
    if (!shortcut.empty()) {
        key += C_KeySeparator + string(C_KeyShortcut) + shortcut;
    }
    return key;
}

// Applies one key to its button. escape comes in with the answer so far and goes out as this whole
// key, markers included, if the key is marked as escape; with two such options the later one wins.
// Unknown markers are ignored.
int OmMessageBoxQt::setup_button(QPushButton* button, QWidget* group, const string& key,
                                 string& escape)
{
    const std::vector<string> parts = om_tokenise(key, C_KeySeparator);
    if (parts.empty() || parts[0].empty()) {
        (group != nullptr ? group : static_cast<QWidget*>(button))->hide();
        return OmErrC_ok;
    }
    // Has to come before the markers are read: setText replaces the button's shortcut with the one
    // in the text, or clears it.
    button->setText(om_qs(parts[0]));
    const string tooltip(C_KeyTooltip);
    const string shortcut(C_KeyShortcut);
    bool is_default = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const string& part = parts[i];
        if (part == C_KeyDefault) {
            button->setDefault(true);
            is_default = true;
        } else if (part == C_KeyEscape) {
            escape = key;
            button->setShortcut(QKeySequence(Qt::Key_Escape));
        } else if (part.compare(0, tooltip.size(), tooltip) == 0) {
            button->setToolTip(om_qs(part.substr(tooltip.size())));
        } else if (part.compare(0, shortcut.size(), shortcut) == 0) {
            // A button holds one shortcut. construct_key puts this marker after the escape marker,
            // so a letter given here replaces the Escape key; keyPressEvent makes up for that.
            button->setShortcut(QKeySequence(om_qs(part.substr(shortcut.size()))));
        }
    }
    // Applies when the caller passes an empty escape, as the constructors do if option 1 is empty.
    // The first option that is not the default then becomes the escape answer.
    if (!is_default && escape.empty()) {
        escape = key;
    }
    return OmErrC_ok;
}

namespace
{
// The same as the starting width in build_form; change the two together.
const int C_DetailsWidth = 473;
} // namespace

bool OmMessageBoxQt::handle_details(QAbstractButton* button)
{
    if (button == nullptr || button->text() != QString(C_Details)) {
        return false;
    }
    // isHidden looks at the field's own state, so the toggle also works in test mode, where the
    // box is not on screen.
    if (m_detailsField->isHidden()) {
        m_detailsField->setMinimumHeight(200);
        m_detailsField->setMaximumHeight(300);
        m_detailsField->show();
        // A box sized to a short message would show the details a few
        // words a line: widen it to its starting width.
        if (width() < C_DetailsWidth) {
            resize(C_DetailsWidth, height());
        }
    } else {
        m_detailsField->hide();
    }
    return true;
}

void OmMessageBoxQt::do_emit()
{
    // The id signal needs exactly one id. The list and key signals are sent even when the list or
    // the key is empty.
    if (m_ids.size() == 1) {
        Q_EMIT sig_complete_id(m_result, m_ids[0]);
    }
    Q_EMIT sig_complete_idlist(m_result, m_ids);
    Q_EMIT sig_complete_key(m_result, m_key);
}

// n is 1 to 4, unchecked. The details button ends here with the box still open; another option is
// announced first and then closes the box, so receivers run before exec returns.
void OmMessageBoxQt::button_pressed(int n)
{
    m_result = m_option[n - 1];
    if (handle_details(m_button[n - 1])) {
        return;
    }
    do_emit();
    done(QDialog::Accepted);
}

void OmMessageBoxQt::on_button1_pressed()
{
    button_pressed(1);
}

void OmMessageBoxQt::on_button2_pressed()
{
    button_pressed(2);
}

void OmMessageBoxQt::on_button3_pressed()
{
    button_pressed(3);
}

void OmMessageBoxQt::on_button4_pressed()
{
    button_pressed(4);
}

void OmMessageBoxQt::keyPressEvent(QKeyEvent* event)
{
    // An option marked Escape whose own letter shortcut replaced the Escape
    // key still answers to Escape, as a user expects of a No or Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        int found = 0;
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            if (!label_of(m_option[i]).empty() && has_marker(m_option[i], C_KeyEscape)) {
                found = i + 1;
                ++count;
            }
        }
        // With exactly one option marked as escape, Escape presses it and the signals are sent.
        // With none or several, QDialog handles the key and rejects the box.
        if (count == 1 && m_button[found - 1]->isVisibleTo(this)) {
            event->accept();
            button_pressed(found);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Takes the scripted answer for a box with this title and gives the button number, or 0 for none.
// A text wins over a number and may be the full key or just the label: "No" finds the first option
// labelled No. A text that matches no option gives 0 and does not fall back to the number.
int OmMessageBoxQt::scripted_option() const
{
    OmWidgetMgrQt::Answer answer;
    if (!OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalMessage,
                                    windowTitle().toUtf8().toStdString(), answer)) {
        return 0;
    }
    if (!answer.text.empty()) {
        for (int i = 0; i < 4; ++i) {
            if (m_option[i] == answer.text || label_of(m_option[i]) == answer.text) {
                return i + 1;
            }
        }
        return 0;
    }
    return answer.result >= 1 && answer.result <= 4 ? answer.result : 0;
}

// One list for the whole process, handed out by reference so that a caller can read and empty it.
std::vector<std::string>& om_messagebox_test_messages()
{
    static std::vector<std::string> messages;
    return messages;
}

// Blocks until the box is closed, except in test mode, where the message is logged and the
// scripted presses run at once. The loop ends at a missing answer or at a button without text,
// which is one that setup_button hid for an empty option.
void OmMessageBoxQt::run_box()
{
    if (!OmWidgetMgrQt::is_test_mode()) {
        exec();
        OmWindowQt::keys_back(parentWidget());
        return;
    }
    om_messagebox_test_messages().push_back(m_message);
    // The details toggle leaves the box open, as it does for a user: the
    // next scripted answer is the box's next press.
    for (int n = scripted_option(); n > 0 && !m_button[n - 1]->text().isEmpty();
         n = scripted_option()) {
        const bool toggle = m_button[n - 1]->text() == QString(C_Details);
        button_pressed(n);
        if (!toggle) {
            break;
        }
    }
}

void OmMessageBoxQt::run_template()
{
    run_box();
    // The box was made with new; deleteLater frees it once control is back in an event loop, after
    // pending work on it is done.
    deleteLater();
}

QIcon OmMessageBoxQt::question_icon()
{
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
}

QIcon OmMessageBoxQt::information_icon()
{
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

std::string OmMessageBoxQt::start(const string& title, const string& message, const string& details,
                                  const string& option1, const string& option2,
                                  const string& option3, const string& option4, const QIcon& icon,
                                  QWidget* parent)
{
    // On mobile the answer comes back at once as the escape answer. On the desktop the box lives
    // on the stack and its result is read after run_box has waited for the user.
    if (OmWindow::is_mobile()) {
        return OmMessageBoxMQt::start(message, details, option1, option2, option3, option4, icon,
                                      parent);
    }
    OmMessageBoxQt box(OmIdList(), string(), title, message, details, option1, option2, option3,
                       option4, icon, parent);
    box.run_box();
    return box.m_result;
}

std::string OmMessageBoxQt::question(const string& title, const string& message,
                                     const string& option1, const string& option2, QWidget* parent)
{
    return start(title, message, string(), option1, option2, string(), string(), question_icon(),
                 parent);
}

std::string OmMessageBoxQt::question(const string& title, const string& message,
                                     const string& option1, const string& option2,
                                     const string& option3, QWidget* parent)
{
    return start(title, message, string(), option1, option2, option3, string(), question_icon(),
                 parent);
}

std::string OmMessageBoxQt::question(const string& title, const string& message,
                                     const string& option1, const string& option2,
                                     const string& option3, const string& option4, QWidget* parent)
{
    return start(title, message, string(), option1, option2, option3, option4, question_icon(),
                 parent);
}

void OmMessageBoxQt::information(const string& title, const string& message, QWidget* parent)
{
    if (OmWindow::is_mobile()) {
        // The page is not waited for: this returns with it still open, and it frees itself when
        // closed.
        auto* page = new OmMessageBoxMQt(OmIdList(), string(), message, string(), C_Ok, string(),
                                         string(), string(), information_icon(), parent);
        page->show();
        if (parent != nullptr) {
            // Moves the window's rectangle to the origin, since a child is placed in its parent's
            // coordinates. A window of 400 by 800 at (100, 50) gives (0, 0) with the same size.
            page->setGeometry(
                parent->window()->geometry().translated(-parent->window()->geometry().topLeft()));
        }
        return;
    }
    auto* box = new OmMessageBoxQt(OmIdList(), string(), title, message, string(), C_Ok, string(),
                                   string(), string(), information_icon(), parent);
    box->run_template();
}

bool OmMessageBoxQt::question(QWidget* parent, const string& title, const string& text)
{
    // start returns the whole option key, so the comparison is with C_Yes as passed in, not with
    // the label on the button.
    return question(title, text, C_Yes, C_No, parent) == C_Yes;
}

int OmMessageBoxQt::information(QWidget* parent, const string& title, const string& text)
{
    information(title, text, parent);
    return OmErrC_ok;
}
