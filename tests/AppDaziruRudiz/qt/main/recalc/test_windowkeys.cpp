// The planner window's keyboard shortcuts: every action named in the
// window's key table gets its key, no two actions share one, no chord's
// first key is a shortcut of its own, and typed chords reach the action
// they name and no other.
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/viewsfixture.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "common/omtestutil.h"

#include <QAction>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Every action with a shortcut, under the names the window's form uses.
const char* const C_Named[] = {"actionNew",
                               "actionOpen",
                               "actionClose",
                               "actionSave",
                               "actionQuit",
                               "actionCreateEntry",
                               "actionEdit",
                               "actionEditEntry",
                               "actionDelete",
                               "actionCut",
                               "actionCopy",
                               "actionPaste",
                               "actionPasteAs",
                               "actionUndo",
                               "actionRedo",
                               "actionFind",
                               "actionViewProject",
                               "actionViewSummary",
                               "actionViewPlanning",
                               "actionViewTree",
                               "actionViewDay",
                               "actionViewFocus",
                               "actionViewJournal",
                               "actionViewWeek",
                               "actionViewMonth",
                               "actionDetails",
                               "actionRefresh",
                               "actionRecalculate",
                               "actionCloseTab",
                               "actionCollapseTree",
                               "actionExpandTree",
                               "actionCalNextDay",
                               "actionCalPrevDay",
                               "actionCalNextWeek",
                               "actionCalPrevWeek",
                               "actionCalNextMonth",
                               "actionCalPrevMonth",
                               "actionCalNextYear",
                               "actionCalPrevYear",
                               "actionCalGoDate",
                               "actionCalToday",
                               "actionAddTask",
                               "actionAddAppointment",
                               "actionAddJournal",
                               "actionAddPerson",
                               "actionAddAddress",
                               "actionAddPlace",
                               "actionAddNote",
                               "actionCreateChild",
                               "actionCreateSibling",
                               "actionPostpone",
                               "actionPostponeDay",
                               "actionAdjustComplete",
                               "actionComplete",
                               "actionLink",
                               "actionStartSession",
                               "actionStopSession",
                               "actionCompleteSession",
                               "actionCommandRun",
                               "actionCommandRunAll",
                               "actionCommandSkip",
                               "actionCommandClear",
                               "actionPlanTime",
                               "actionMovePlanUp",
                               "actionMovePlanDown",
                               "actionLockSession",
                               "actionLockTask",
                               "actionLockTaskAll",
                               "actionLockDay",
                               "actionLockAll",
                               "actionClearTask",
                               "actionClearTaskAll",
                               "actionClearDay",
                               "actionClearAll",
                               "actionFirstTask",
                               "actionFirstPlan",
                               "actionNextTask",
                               "actionNextPlan",
                               "actionPreviousTask",
                               "actionPreviousPlan",
                               "actionGoToSession"};

// Fixture for both tests: a fresh project and window each time, with every name in C_Named
// resolvable through action() by the end of SetUp, so a missing key shows up as a failed check and
// not as a missing action.
class WindowKeysTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        // The project comes first because the window's constructor takes a reference to it.
        m_project = open_project();
        m_window = std::make_unique<RirizMainQt>(*m_project, Zizev::E_ModeProject);
        // Stand-ins for the actions this window does not carry yet, so that
        // the whole table is in force.
        for (const char* name : C_Named) {
            if (action(name) == nullptr) {
                // Parented to the window, which therefore deletes it, and which action() searches
                // for its children.
                auto* a = new QAction(QString::fromLatin1(name), m_window.get());
                // findChild matches on the object name, not on the text given to the constructor.
                a->setObjectName(name);
                // A shortcut fires only for an action that belongs to a widget; being a child
                // object of the window is not enough.
                m_window->addAction(a);
            }
        }
        m_window->apply_shortcuts();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window was built on the project, so it goes before it.
        m_window.reset();
        m_project.reset();
        ViewsFixture::TearDown();
    }

    QAction* action(const char* name) const
    {
        auto* a = m_window->findChild<QAction*>(name);
        // The second name is tried only after the first has failed, so an action carrying the
        // table's own name wins.
        if (a == nullptr && std::string(name) == "actionViewTree") {
            a = m_window->findChild<QAction*>("actionTree");
        } else if (a == nullptr && std::string(name) == "actionViewDay") {
            a = m_window->findChild<QAction*>("actionDayList");
        } else if (a == nullptr && std::string(name) == "actionViewProject") {
            a = m_window->findChild<QAction*>("actionProject");
        }
        return a;
    }

    // Declared before the window: members are destroyed in reverse order, so the window would go
    // first even without the explicit resets.
    std::unique_ptr<Zizev> m_project;
    std::unique_ptr<RirizMainQt> m_window;
};

TEST_F(WindowKeysTest, EveryActionHasItsOwnKeyAndNoChordStartsWithAKey)
{
    // Full sequences as text. A one-key shortcut and a chord are both stored whole, for example
    // "F7" and "Shift+W, T".
    std::set<QString> keys;
    // The opening key of each two-key chord; the many chords under one opening key leave a single
    // element.
    std::set<QString> firsts;
    for (const char* name : C_Named) {
        QAction* a = action(name);
        // Fatal, because the pointer is used on the next line.
        ASSERT_NE(a, nullptr) << name;
        const QKeySequence k = a->shortcut();
        EXPECT_FALSE(k.isEmpty()) << name;
        // insert reports false when the text is already there, so a clash is reported under the
        // later of the two names in the table.
        EXPECT_TRUE(keys.insert(k.toString()).second) << name << " " << k.toString().toStdString();
        // count() is the number of key presses in the sequence: "Shift+W, T" counts 2 and adds
        // "Shift+W" here, while "Space" counts 1 and adds nothing.
        if (k.count() == 2) {
            firsts.insert(QKeySequence(k[0]).toString());
        }
        // Longer sequences would slip past the test for two above, and their opening key would go
        // unchecked.
        EXPECT_LE(k.count(), 2) << name;
    }
    // The number of names in C_Named; it has to change together with the table.
    EXPECT_EQ(keys.size(), 81u);
    // An exact set: a chord under a new opening key fails here until that key is listed.
    EXPECT_EQ(firsts, (std::set<QString>{"Shift+V", "Shift+N", "Shift+L", "Shift+G", "Shift+W",
                                         "Shift+I", "Shift+U"}));
    // A one-key shortcut is stored in keys as its bare text, so finding an opening key there means
    // the same press is both a complete shortcut and the start of a chord. "Shift+T", which stops
    // a session by itself, could not open one.
    for (const QString& first : firsts) {
        EXPECT_EQ(keys.count(first), 0u) << first.toStdString();
    }
    // A few as the user reads them in the menus.
    const std::map<std::string, QString> shown = {{"actionClearTask", "Shift+W, Shift+T"},
                                                  {"actionLockTask", "Shift+W, T"},
                                                  {"actionFirstTask", "Space"},
                                                  {"actionRedo", "Ctrl+Y"},
                                                  {"actionRecalculate", "F7"},
                                                  {"actionViewTree", "Shift+V, T"}};
    // These names all appear in C_Named, so the loop above has already established that their
    // actions exist.
    for (const auto& [name, text] : shown) {
        EXPECT_EQ(action(name.c_str())->shortcut().toString(), text) << name;
    }
}

TEST_F(WindowKeysTest, TypedChordsReachTheirActionOnly)
{
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Window shortcuts are matched only in the active window; without this wait every expected
    // trigger could be missed for a reason unrelated to the key table.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));

    struct Typed {
        // The presses in the order they are typed, one pair for each step of the chord.
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* expected; // nullptr: nothing at all
    };
    // The first two cases differ only in Shift on the second key. Shift+T appears both as a
    // chord's second key and alone, where it means another action. The last two cases type only an
    // opening key, which must trigger nothing.
    const Typed cases[] = {
        {{{Qt::Key_W, Qt::ShiftModifier}, {Qt::Key_T, Qt::ShiftModifier}}, "actionClearTask"},
        {{{Qt::Key_W, Qt::ShiftModifier}, {Qt::Key_T, Qt::NoModifier}}, "actionLockTask"},
        {{{Qt::Key_V, Qt::ShiftModifier}, {Qt::Key_D, Qt::NoModifier}}, "actionViewDay"},
        {{{Qt::Key_N, Qt::ShiftModifier}, {Qt::Key_M, Qt::NoModifier}}, "actionCalNextMonth"},
        {{{Qt::Key_I, Qt::ShiftModifier}, {Qt::Key_T, Qt::NoModifier}}, "actionAddTask"},
        {{{Qt::Key_T, Qt::ShiftModifier}}, "actionStopSession"},
        {{{Qt::Key_F7, Qt::NoModifier}}, "actionRecalculate"},
        {{{Qt::Key_W, Qt::ShiftModifier}}, nullptr},
        {{{Qt::Key_V, Qt::ShiftModifier}}, nullptr},
    };
    // Keyed by the action itself, so a view found under its second name is still matched by
    // pointer below.
    std::map<QAction*, std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : C_Named) {
        QAction* a = action(name);
        // The test counts; the actions do nothing. No file is loaded here,
        // so the window has turned its entry commands off: turn them on as a
        // loaded file would, since only the keys' routing is under test.
        a->disconnect(SIGNAL(triggered(bool)));
        // A disabled action does not respond to its shortcut.
        a->setEnabled(true);
        // Created after the disconnect, which drops every receiver of the signal and would silence
        // a spy attached earlier.
        spies[a] = std::make_unique<QSignalSpy>(a, &QAction::triggered);
    }
    for (const Typed& t : cases) {
        // The spies serve all cases, so the counts start from zero each time.
        for (auto& [a, spy] : spies) {
            spy->clear();
        }
        for (const auto& [key, modifiers] : t.keys) {
            QTest::keyClick(m_window.get(), key, modifiers);
        }
        // A chord left half-typed ends with the next, unrelated key.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        // Every action is checked, not just the expected one: after Shift+W, Shift+T the count
        // must be 1 for actionClearTask and 0 for actionLockTask and for actionStopSession, whose
        // key is the chord's second half.
        for (auto& [a, spy] : spies) {
            // The null test comes first so that action(), which compares the name as a string, is
            // never given a null name.
            const bool wanted = t.expected != nullptr && a == action(t.expected);
            EXPECT_EQ(spy->count(), wanted ? 1 : 0)
                << (t.expected ? t.expected : "nothing") << " vs " << a->objectName().toStdString();
        }
    }
}

} // namespace
