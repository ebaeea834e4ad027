// The line edit: buttons and text padding, keys passed to the parent,
// completion chosen by keyboard, the choice box's answers, word selection,
// and the choice-list helpers.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcompleterboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using guitest::GuiFixture;

namespace
{

// A parent that records the keys that reach it.
class KeyParent : public QWidget
{
public:
    std::vector<std::string> m_keys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Control) {
            return;
        }
        m_keys.push_back(QKeySequence(e->key() | int(e->modifiers())).toString().toStdString());
    }
};

class LineEditTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        auto* layout = new QVBoxLayout(&m_parent);
        m_edit = new OmLineEditQt(&m_parent);
        layout->addWidget(m_edit);
        m_parent.resize(300, 90);
        m_edit->get_completer()->set_choices({"Banana", "apple", "Mango"});
    }
    KeyParent m_parent;
    OmLineEditQt* m_edit = nullptr;
};

// A field that goes with the focus in it (its dialog closed after a key)
// says nothing as it goes: its end of editing is said to nobody by then,
// and a half-destroyed field must not be asked what it holds.
TEST_F(LineEditTest, AFieldDestroyedWithTheFocusSaysNothing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new OmLineEditQt(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClicks(field, "typed");
    int finished = 0;
    QObject::connect(field, &QLineEdit::editingFinished, [&] { ++finished; });
    ASSERT_TRUE(field->hasFocus());
    delete field;
    EXPECT_EQ(finished, 0) << "the dying field said its editing ended";
    // The focus moves on as for any widget that goes.
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
}

TEST_F(LineEditTest, ButtonsAndPadding)
{
    auto* plain = new OmLineEditQt(&m_parent);
    m_parent.layout()->addWidget(plain);
    m_parent.show();
    plain->show();
    EXPECT_EQ(plain->styleSheet().toStdString(), "QLineEdit { padding-right: 0px; } ");

    m_edit->add_icon_button(":/LibGui/images/32/Help.png", "", nullptr);
    m_edit->add_completer_button();
    m_edit->add_clear_button();
    m_edit->setText("x");
    EXPECT_EQ(m_edit->styleSheet().toStdString(), "QLineEdit { padding-right: 68px; } ");
    const int side = m_edit->get_side_button()->x();
    const int comp = m_edit->get_completer_button()->x();
    const int clear = m_edit->get_clear_button()->x();
    EXPECT_GT(side, comp);
    EXPECT_GT(comp, clear);
    QTest::mouseClick(m_edit->get_clear_button(), Qt::LeftButton);
    EXPECT_TRUE(m_edit->text().isEmpty());
    EXPECT_TRUE(m_edit->get_clear_button()->isHidden());
    EXPECT_EQ(m_edit->styleSheet().toStdString(), "QLineEdit { padding-right: 48px; } ");
    // A second side button replaces the first.
    QPointer<QPushButton> first = m_edit->get_side_button();
    m_edit->add_icon_button(":/LibGui/images/32/Help.png", "", nullptr);
    EXPECT_TRUE(first.isNull());
    m_edit->setText("abc");
    guitest::save_screenshot(m_parent, "lineedit");
}

TEST_F(LineEditTest, EscapeAndCtrlReturnReachTheParent)
{
    m_parent.show();
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_Escape);
    QTest::keyClick(m_edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_parent.m_keys, (std::vector<std::string>{"Esc", "Ctrl+Return", "Return"}));
}

// The field keeps the keys it types and edits with, and Escape and
// Ctrl+Return, which it hands to its parent; every other key is left to the
// window's shortcuts, and a key handed on explicitly goes to them too.
TEST_F(LineEditTest, KeepsOnlyTheKeysItEditsWith)
{
    m_edit->setText("some text");
    m_edit->pass_shortcut(QKeySequence("Right"));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", true},
        {Qt::Key_A, Qt::ShiftModifier, "A", true},
        {Qt::Key_7, Qt::KeypadModifier, "7", true},
        {Qt::Key_Left, Qt::NoModifier, "", true},
        {Qt::Key_Home, Qt::NoModifier, "", true},
        {Qt::Key_End, Qt::ShiftModifier, "", true},
        {Qt::Key_Delete, Qt::NoModifier, "", true},
        {Qt::Key_Backspace, Qt::NoModifier, "", true},
        {Qt::Key_C, Qt::ControlModifier, "", true},
        {Qt::Key_V, Qt::ControlModifier, "", true},
        {Qt::Key_Z, Qt::ControlModifier, "", true},
        {Qt::Key_A, Qt::ControlModifier, "", true},
        // Redo by either of the desktops' keys.
        {Qt::Key_Y, Qt::ControlModifier, "", true},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "", true},
        {Qt::Key_Right, Qt::NoModifier, "", false},
        // The desktop's own line keys (to the end, delete the line on
        // X11) are the window's first.
        {Qt::Key_E, Qt::ControlModifier, "", false},
        {Qt::Key_U, Qt::ControlModifier, "", false},
        {Qt::Key_F, Qt::ControlModifier, "", false},
        {Qt::Key_F, Qt::ControlModifier | Qt::AltModifier, "", false},
        {Qt::Key_Home, Qt::AltModifier, "", false},
        {Qt::Key_F1, Qt::NoModifier, "", false},
        {Qt::Key_Down, Qt::NoModifier, "", false},
        // Handed to the parent by the key press instead.
        {Qt::Key_Escape, Qt::NoModifier, "", true},
        {Qt::Key_Return, Qt::ControlModifier, "", true},
    };
    for (const Case& c : cases) {
        QKeyEvent over(QEvent::ShortcutOverride, c.key, c.modifiers, c.text);
        over.ignore();
        QCoreApplication::sendEvent(m_edit, &over);
        EXPECT_EQ(over.isAccepted(), c.kept)
            << QKeySequence(c.key | int(c.modifiers)).toString().toStdString();
    }
}

// The keys as a user presses them in a window with shortcuts of its own: a
// window command on a letter chord the desktop also gives the field (Ctrl+E,
// the line's end on X11) is the window's; the same chord in a window without
// such a shortcut is the field's, as the desktop has it; the window's Redo
// key redoes the field's typing; a read-only field leaves Redo to the window.
TEST_F(LineEditTest, AWindowsShortcutsAgainstTheDesktopsFieldKeys)
{
    auto* edit = new QAction(&m_parent);
    edit->setShortcut(QKeySequence("Ctrl+E"));
    auto* redo = new QAction(&m_parent);
    redo->setShortcut(QKeySequence("Ctrl+Y"));
    m_parent.addAction(edit);
    m_parent.addAction(redo);
    QSignalSpy edits(edit, &QAction::triggered);
    QSignalSpy redos(redo, &QAction::triggered);
    m_parent.show();
    QApplication::setActiveWindow(&m_parent);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_parent));
    m_edit->setFocus();
    QTest::keyClicks(m_edit, "abc");
    m_edit->setCursorPosition(1);
    QTest::keyClick(m_edit, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(edits.count(), 1) << "the window's command";
    EXPECT_EQ(m_edit->cursorPosition(), 1);
    QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_edit->text().toStdString(), "");
    QTest::keyClick(m_edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m_edit->text().toStdString(), "abc") << "the typing redone";
    EXPECT_EQ(redos.count(), 0);
    m_edit->setReadOnly(true);
    QTest::keyClick(m_edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(redos.count(), 1) << "nothing to redo in a read-only field";
    m_edit->setReadOnly(false);

    // With no window command on it, the chord does what the desktop says.
    delete edit;
    m_edit->setCursorPosition(1);
    QTest::keyClick(m_edit, Qt::Key_E, Qt::ControlModifier);
    const bool to_end =
        QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine).contains(QKeySequence("Ctrl+E"));
    EXPECT_EQ(m_edit->cursorPosition(), to_end ? 3 : 1);
    EXPECT_EQ(m_edit->text().toStdString(), "abc");
}

TEST_F(LineEditTest, CompletionChosenByKeyboard)
{
    m_parent.show();
    QApplication::setActiveWindow(&m_parent);
    m_edit->setFocus();
    QTest::keyClicks(m_edit, "AN");
    QAbstractItemView* popup = m_edit->get_completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(m_edit->get_completer()->completionCount(), 2) << "Banana and Mango";
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(m_edit->get_text(), "Mango");
}

// A choice list from a source is asked for once, when the user first edits
// the field (by keys, or text an input method hands over), and then
// completes as a list set at once does.
TEST_F(LineEditTest, ChoicesFromASourceWaitForTheFirstEdit)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"typed", [this] { QTest::keyClicks(m_edit, "AN"); }},
        {"from an input method",
         [this] {
             QInputMethodEvent commit;
             commit.setCommitString("an");
             QApplication::sendEvent(m_edit, &commit);
         }},
    };
    m_parent.show();
    QApplication::setActiveWindow(&m_parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->clear();
        int asked = 0;
        m_edit->get_completer()->set_choice_source([&asked] {
            ++asked;
            return std::vector<std::string>{"Banana", "apple", "Mango"};
        });
        m_edit->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, 0) << "asked before any edit";
        c.edit();
        EXPECT_EQ(asked, 1);
        QAbstractItemView* popup = m_edit->get_completer()->popup();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(m_edit->get_completer()->completionCount(), 2) << "Banana and Mango";
        QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClicks(m_edit, "g");
        EXPECT_EQ(asked, 1) << "asked again";
        EXPECT_EQ(m_edit->get_completer()->get_nchoices(), 3);
        QTest::keyClick(m_edit->get_completer()->popup(), Qt::Key_Escape);
    }
}

TEST_F(LineEditTest, ChoiceBoxAnswers)
{
    struct Case {
        const char* typed;
        // 0 row click, 1 OK, 2 Cancel, 3 Return on the second row, 4 Escape,
        // 5 the window's close button
        int action;
        const char* result;
        int chosen_signals;
    };
    const std::vector<Case> cases = {
        {"an", 0, "Banana", 1}, {"an", 1, "an", 1},    {"an", 2, "start", 1}, {"zz", 1, "zz", 1},
        {"an", 3, "Mango", 1},  {"an", 4, "start", 1}, {"an", 5, "start", 1},
    };
    m_parent.show();
    for (const Case& c : cases) {
        m_edit->set_text("start", false);
        int chosen = 0;
        QMetaObject::Connection con =
            QObject::connect(m_edit, &OmLineEditQt::completer_was_chosen, [&chosen] { ++chosen; });
        m_edit->completer_button();
        auto* box = m_parent.findChild<OmCompleterBoxQt*>();
        if (box == nullptr) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* b = qobject_cast<OmCompleterBoxQt*>(w); b && b->isVisible()) {
                    box = b;
                }
            }
        }
        ASSERT_NE(box, nullptr);
        box->textField->setText(c.typed);
        if (c.action == 0) {
            QTreeWidgetItem* row = box->list->topLevelItem(0);
            ASSERT_NE(row, nullptr);
            guitest::save_screenshot(*box, "completerbox");
            QTest::mouseClick(box->list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              box->list->visualItemRect(row).center());
        } else if (c.action == 1) {
            QTest::mouseClick(box->buttonBox->get_ok(), Qt::LeftButton);
        } else if (c.action == 2) {
            QTest::mouseClick(box->buttonBox->get_cancel(), Qt::LeftButton);
        } else if (c.action == 3) {
            QTreeWidgetItem* row = box->list->topLevelItem(1);
            ASSERT_NE(row, nullptr);
            box->list->setFocus();
            box->list->setCurrentItem(row);
            QTest::keyClick(box->list, Qt::Key_Return);
        } else if (c.action == 4) {
            QTest::keyClick(box->textField, Qt::Key_Escape);
        } else {
            box->close();
        }
        EXPECT_FALSE(box->isVisible()) << c.typed << c.action;
        EXPECT_EQ(m_edit->get_text(), c.result) << c.typed << c.action;
        EXPECT_EQ(chosen, c.chosen_signals);
        QObject::disconnect(con);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LineEditTest, HighlightWord)
{
    struct Case {
        const char* text;
        int pos;
        const char* selected;
    };
    const std::vector<Case> cases = {
        {"pre-fix", 3, "-"}, {"word next", 0, "word"}, {"end", 3, ""}, {"a  b", 1, ""}};
    for (const Case& c : cases) {
        m_edit->setText(c.text);
        m_edit->setCursorPosition(c.pos);
        m_edit->highlight_word();
        EXPECT_EQ(m_edit->selectedText().toStdString(), c.selected) << c.text;
    }
}

TEST_F(LineEditTest, ChoiceListHelpers)
{
    OmCompleterQt comp;
    comp.set_choices({"Banana", "apple", "Mango"});
    EXPECT_EQ(comp.get_choices("AN"), (std::vector<std::string>{"Banana", "Mango"}));
    EXPECT_EQ(comp.get_choices("").size(), 3u);
    std::vector<std::string> list{"pear"};
    std::string pear = "  pear ";
    add_string(list, pear);
    std::string spaces = "   ";
    add_string(list, spaces);
    EXPECT_EQ(list, std::vector<std::string>{"pear"});
    std::vector<std::string> split;
    split_string(split, "a, b,,c, a", ",");
    EXPECT_EQ(split, (std::vector<std::string>{"a", "b", "c"}));
    OmCompleterQt copy(comp);
    EXPECT_TRUE(copy == comp);
}

} // namespace
