// The windows' shortcuts from their fields: with the focus in a field (put
// there by a click), a key the field has no use for reaches the window's
// button or action as it does from anywhere else in the window, while the
// keys a field types and edits with stay in the field. The keys go to the
// focused widget as a user's do, shortcut override first.
#include "userkeysfixture.h"

#include "AppDaziruRudiz/qt/entry/adjustcompleteqt.h"
#include "AppDaziruRudiz/qt/entry/omdpostponeqt.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "LibCore/help/omhelp.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace
{

using userkeys::Check;
using userkeys::FindField;
using userkeys::named;
using userkeys::UserKeysFixture;

class FieldShortcutsTest : public UserKeysFixture
{
protected:
    void TearDown() override
    {
        PlanQt::reset_statics();
        UserKeysFixture::TearDown();
    }
};

// The first field the user could type into.
QLineEdit* first_field(QWidget& window)
{
    for (QLineEdit* f : window.findChildren<QLineEdit*>()) {
        if (f->isVisible() && !f->isReadOnly()) {
            return f;
        }
    }
    return nullptr;
}

// What a key can reach in a window: its buttons and actions that answer to
// it, each with a spy on its press and the name a user knows it by.
struct Reached {
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    std::vector<std::string> names;

    Reached(QWidget& window, const QKeySequence& key)
    {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
            if (b->shortcut() == key && b->isVisible()) {
                spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::pressed));
                // The tip's first line: the key shown under it is the
                // button's own addition.
                names.push_back(b->toolTip().isEmpty()
                                    ? b->text().toStdString()
                                    : b->toolTip().section('\n', 0, 0).toStdString());
            }
        }
        for (QAction* a : window.findChildren<QAction*>()) {
            if (a->shortcuts().contains(key)) {
                spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
                names.push_back(a->objectName().toStdString());
            }
        }
    }
    // The names of those that fired.
    std::vector<std::string> fired() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < spies.size(); ++i) {
            if (!spies[i]->isEmpty()) {
                out.push_back(names[i]);
            }
        }
        return out;
    }
};

} // namespace

TEST_F(FieldShortcutsTest, EveryWindowsKeysWorkFromItsFields)
{
    OmDTransaction transaction;
    transaction.set_amount(12.5);
    const std::string intro = omhelp()->expand_section("project_intro.html");
    const FindField search_field = [](QWidget& window) -> QLineEdit* {
        return static_cast<OmHelpViewerQt&>(window).m_searchField;
    };
    // The manual with its search bar open, from its Search button.
    const auto manual = [&intro](const Check& check) {
        OmHelpViewerQt viewer;
        viewer.start(intro, omhelp()->get_home());
        ASSERT_TRUE(activate(viewer));
        QAbstractButton* search = nullptr;
        for (QAbstractButton* b : viewer.findChildren<QAbstractButton*>()) {
            if (b->toolTip().startsWith("Search in the user manual.")) {
                search = b;
            }
        }
        ASSERT_NE(search, nullptr);
        QTest::mouseClick(search, Qt::LeftButton);
        ASSERT_TRUE(viewer.searchBox->isVisible());
        check(viewer);
    };
    struct Case {
        const char* window;
        std::function<void(const Check&)> open;
        FindField field;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* reaches; // tool tip, text or action name; nullptr: the field keeps the key
    };
    const Case cases[] = {
        {"manual", manual, search_field, Qt::Key_F, Qt::ControlModifier,
         "Search in the user manual."},
        {"manual", manual, search_field, Qt::Key_Home, Qt::AltModifier, "Go to the index page."},
        {"manual", manual, search_field, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier,
         "Close the search bar."},
        {"manual", manual, search_field, Qt::Key_Down, Qt::NoModifier, "Find the next instance."},
        {"manual: Left moves in the text", manual, search_field, Qt::Key_Left, Qt::NoModifier,
         nullptr},
        {"resource editor",
         [this](const Check& check) {
             ResourceQt editor(*m_project, *m_ann, nullptr);
             check(editor);
         },
         named("nameField"), Qt::Key_F1, Qt::NoModifier, "Show help for this page."},
        {"manual plan",
         [this](const Check& check) {
             PlanQt plan(*m_project, {m_task->get_id()}, m_ann->get_id(), OmDateUtils::now(),
                         nullptr);
             check(plan);
         },
         named("durationField"), Qt::Key_T, Qt::ControlModifier,
         "Automatically fill in gaps from here until the task is completely planned."},
        {"adjust complete",
         [this](const Check& check) {
             AdjustCompleteQt adjust(*m_project, *m_task, nullptr);
             check(adjust);
         },
         named("timeRemainingField"), Qt::Key_T, Qt::ControlModifier,
         "Set the total time to be spent + remaining"},
        {"postpone: a capital D is typed, not a step back",
         [this](const Check& check) {
             OmDPostponeQt postpone(*m_project, m_task, OmIdList(), nullptr);
             check(postpone);
         },
         named("startField"), Qt::Key_D, Qt::ShiftModifier, nullptr},
        {"finance search",
         [this](const Check& check) {
             OmDFinSearchQt search(*m_ririz, "", -1, nullptr);
             check(search);
         },
         named("searchField"), Qt::Key_F1, Qt::NoModifier, "Show help for this page."},
        {"finance search: Del deletes text",
         [this](const Check& check) {
             OmDFinSearchQt search(*m_ririz, "", -1, nullptr);
             check(search);
         },
         named("searchField"), Qt::Key_Delete, Qt::NoModifier, nullptr},
        {"transaction",
         [this, &transaction](const Check& check) {
             QWidget window;
             auto* page = new OmDTransEditQt(*m_ririz, transaction, false, &window);
             page->update_display();
             (new QVBoxLayout(&window))->addWidget(page);
             check(window);
         },
         named("amountField"), Qt::Key_E, Qt::AltModifier,
         "Mark this transaction as being an estimate."},
        {"food select",
         [this](const Check& check) {
             OmDInputSelectQt select(*m_ririz, true, false, false, "", "", nullptr, nullptr);
             check(select);
         },
         first_field, Qt::Key_I, Qt::ControlModifier, "Add a new food."},
    };
    for (const Case& c : cases) {
        const QKeySequence key(int(c.modifiers) | c.key);
        SCOPED_TRACE(std::string(c.window) + ", " + key.toString().toStdString());
        c.open([&](QWidget& window) {
            ASSERT_TRUE(activate(window));
            QLineEdit* field = c.field(window);
            ASSERT_NE(field, nullptr);
            field->setText("some text");
            field->clearFocus();
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, on_text(*field));
            ASSERT_EQ(QApplication::focusWidget(), field);
            const QString before = field->text();
            const int cursor = field->cursorPosition();
            Reached reached(window, key);
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
            if (c.reaches != nullptr) {
                EXPECT_EQ(reached.fired(), std::vector<std::string>{c.reaches});
            } else {
                EXPECT_EQ(reached.fired(), std::vector<std::string>{});
                EXPECT_TRUE(field->text() != before || field->cursorPosition() != cursor)
                    << "the field did nothing with the key";
            }
        });
        get_omerror()->clear_all();
        OmWidgetMgrQt::set_test_mode(false);
        OmWidgetMgrQt::set_test_mode(true);
    }
}

// The planner's window: from the field of its notes bar, its keys still
// reach their actions, while the keys of editing stay in the field.
TEST_F(FieldShortcutsTest, ThePlannersKeysWorkFromItsNotesField)
{
    ASSERT_EQ(m_project->add_note("Call the printer"), OmErrC_ok) << last_error();
    RirizMainQt window(*m_project, Zizev::E_ModeProject);
    ASSERT_EQ(window.show_dialog(), OmErrC_ok) << last_error();
    ASSERT_TRUE(activate(window));
    QLineEdit* field = named("noteField")(window);
    ASSERT_NE(field, nullptr) << "the notes bar shows the project's note";
    // The task picked in the tree, so its commands are there to reach.
    auto* tree = window.findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* row = tree->get_item(OmId(m_task->get_id(), -1, -1));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(row).center());
    // Something to paste and a change to redo.
    window.findChild<QAction*>("actionCopy")->trigger();
    ASSERT_EQ(m_project->edit_object(m_task->get_id(), false, -1), OmErrC_ok) << last_error();
    m_task->set_summary("Renamed");
    ASSERT_EQ(m_project->complete_operation("Rename"), OmErrC_ok) << last_error();
    ASSERT_EQ(m_project->undo(), OmErrC_ok) << last_error();
    ASSERT_TRUE(m_project->can_redo());
    window.update_actions();
    // Each key with whether it reaches its action from the field: the keys
    // a field edits with (Del, the clipboard's, Redo) stay in the field; a
    // letter chord the desktop also gives fields (Ctrl+E, the line's end on
    // X11) opens the editor.
    const std::pair<const char*, bool> keys[] = {{"actionRedo", false}, {"actionRefresh", true},
                                                 {"actionFind", true},  {"actionCreateEntry", true},
                                                 {"actionEdit", true},  {"actionDelete", false},
                                                 {"actionPaste", false}};
    for (const auto& [name, reaches] : keys) {
        QAction* action = window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        const QKeySequence key = action->shortcut();
        ASSERT_EQ(key.count(), 1) << name;
        if (QApplication::focusWidget() != field) {
            ASSERT_TRUE(activate(window));
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, on_text(*field));
        }
        ASSERT_EQ(QApplication::focusWidget(), field) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        QSignalSpy spy(action, &QAction::triggered);
        QTest::keyClick(field, Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
        EXPECT_EQ(spy.count(), reaches ? 1 : 0) << name << " " << key.toString().toStdString();
    }
}
