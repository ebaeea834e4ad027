// The application page: the shared entries and the caller's in two
// columns, and what its entries and buttons set going.
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "setupfixture.h"

#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ommenulistqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

using namespace dbwindowtest;
using setuptest::SetupFixture;

namespace
{
// A column as the user reads it: button texts, "---" for a line.
std::vector<std::string> column(QFrame* list)
{
    std::vector<std::string> out;
    QLayout* layout = list->layout();
    // Walks the layout and not the child list, so the result has the order on screen. A null
    // layout gives an empty column. Spacers have no widget, fail both casts and are skipped.
    for (int i = 0; layout != nullptr && i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            out.push_back(b->text().toStdString());
        } else if (auto* f = qobject_cast<QFrame*>(w);
                   f != nullptr && f->frameShape() == QFrame::HLine) {
            out.push_back("---");
        }
    }
    return out;
}

QPushButton* button_of(QFrame* list, const std::string& text)
{
    for (QPushButton* b : list->findChildren<QPushButton*>()) {
        // isVisibleTo() asks whether the button would show if the list did, so hidden buttons are
        // passed over even before the page is on screen. The first match wins, so this can't tell
        // two entries of one title apart.
        if (b->isVisibleTo(list) && b->text().toStdString() == text) {
            return b;
        }
    }
    return nullptr;
}

using Column = std::vector<std::string>;
const Column C_Shared = {"About", "New Features", "Feedback", "User Manual"};

Column join(Column a, const Column& b)
{
    // The first column is taken by value and extended, so C_Shared stays as it is when it is
    // passed second.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

OmAppPageQt::Button_T command(const std::string& text, QObject* receiver, const std::string& slot)
{
    // Fills just the fields of a slot entry and leaves the action and the menu at their defaults.
    // The slot text carries Qt's leading "1" for a slot.
    OmAppPageQt::Button_T b;
    b.m_text = text;
    b.m_receiver = receiver;
    b.m_slot = slot;
    return b;
}
} // namespace

TEST_F(SetupFixture, SharedEntriesByWindowsAndSettings)
{
    TestWindow& first = started(project("first.gt"));
    std::vector<OmAppPageQt::Button_T> none;
    struct Case {
        const char* settings;
        Column left;
    };
    // With a single window there is no window list. A settings slot adds "Settings" and a line
    // above the shared entries, and an empty one adds neither.
    const Case one_window[] = {
        {"1do_update()", join({"Settings", "---"}, C_Shared)},
        {"", C_Shared},
    };
    for (const Case& c : one_window) {
        OmAppPageQt page(c.settings, none, nullptr, &first, "Buffer", &first);
        EXPECT_EQ(column(page.leftList), c.left) << c.settings;
        EXPECT_TRUE(column(page.rightList).empty());
        // The page is never shown in this loop, so isVisible() would be false whatever the page
        // did. isVisibleTo() tells whether the column itself was hidden.
        EXPECT_FALSE(page.rightScroll->isVisibleTo(&page)) << "no caller entries";
        EXPECT_EQ(page.windowTitle().toStdString(), "Application Menu");
        EXPECT_EQ(page.get_paste_buffer(), "Buffer");
    }

    TestWindow& second = started(project("second.gt"));
    TestWindow& third = started(project("third.gt"));
    (void)third;
    // The page belongs to the second window, which is missing from its own list. The other two
    // come first, in the order they were started, followed by a line.
    OmAppPageQt page("1do_update()", none, nullptr, &second, "", &second);
    EXPECT_EQ(column(page.leftList),
              join({"first.gt", "third.gt", "---", "Settings", "---"}, C_Shared));
    // Opening builds the columns again; each entry is there once.
    page.update_display();
    // Carries out deletions that are still waiting, which otherwise happen in the event loop.
    // Widgets dropped by the rebuild are then really gone before the column is read again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(column(page.leftList),
              join({"first.gt", "third.gt", "---", "Settings", "---"}, C_Shared));
}

TEST_F(SetupFixture, CallerEntriesFillTheRightColumn)
{
    TestWindow& w = started(project());
    QMenu menu("Sort Tree By");
    menu.addAction("Due");
    QAction action("Timesheet", nullptr);
    std::vector<OmAppPageQt::Button_T> entries;
    entries.push_back(command("Search", &w, "1do_update()"));
    // This entry has both a text and an action. The column shows "Timesheet", so the action's own
    // text wins over m_text.
    OmAppPageQt::Button_T by_action;
    by_action.m_text = "ignored";
    by_action.m_action = &action;
    entries.push_back(by_action);
    // An entry with nothing set becomes a separating line.
    OmAppPageQt::Button_T line;
    entries.push_back(line);
    // A menu entry without a text is labelled with the title of its menu.
    OmAppPageQt::Button_T by_menu;
    by_menu.m_menu = &menu;
    entries.push_back(by_menu);

    OmAppPageQt page("1do_update()", entries, &menu, &w, "", &w);
    page.show();
    EXPECT_EQ(column(page.rightList), (Column{"Search", "Timesheet", "---", "Sort Tree By"}));
    EXPECT_TRUE(page.rightScroll->isVisibleTo(&page));
    grab(page, "apppage");

    // An action entry closes the page first, then triggers the action.
    bool closed_first = false;
    // The lambda runs while the action is being triggered, so it records whether the page was
    // already closing at that moment. Reading is_closing() after the click couldn't show the
    // order.
    QObject::connect(&action, &QAction::triggered, [&] { closed_first = page.is_closing(); });
    QSignalSpy triggered(&action, &QAction::triggered);
    button_of(page.rightList, "Timesheet")->click();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(closed_first);
}

TEST_F(SetupFixture, SharedEntriesCloseAndThenOpenTheWindowsDialog)
{
    TestWindow& w = started(project());
    std::vector<OmAppPageQt::Button_T> none;
    OmAppPageQt page("", none, nullptr, &w, "", &w);
    page.show();
    QSignalSpy ended(&page, &OmDialogQt::finished_closing);
    // The log may hold earlier dialogs, so the test looks for growth and not for a fixed size.
    // Right after the click it must be unchanged, and it grows once events are processed.
    const std::size_t runs = OmWidgetMgrQt::test_log().size();
    button_of(page.leftList, "About")->click();
    EXPECT_EQ(ended.count(), 1) << "closed at once";
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs) << "the about box comes a moment later";
    EXPECT_TRUE(omtest::wait_until([&] { return OmWidgetMgrQt::test_log().size() > runs; }));
}

TEST_F(SetupFixture, RefreshKeepsThePageOpenAndStopsAtAFailure)
{
    TestWindow& first = started(project("first.gt"));
    TestWindow& second = started(project("second.gt"));
    std::vector<OmAppPageQt::Button_T> none;
    OmAppPageQt page("", none, nullptr, &first, "", &first);
    page.show();
    // Counts are taken just before the refresh and compared with "greater than", so the test
    // doesn't fix how many calculations one refresh needs.
    const int calcs[] = {first.m_calcs, second.m_calcs};
    page.refresh_pressed();
    EXPECT_FALSE(page.is_closing());
    EXPECT_GT(first.m_calcs, calcs[0]);
    EXPECT_GT(second.m_calcs, calcs[1]);

    first.m_failCalcs = true;
    // The windows are refreshed in the order they were started. With the first one failing, an
    // unchanged count in the second proves that the run ended there.
    const int second_before = second.m_calcs;
    page.refresh_pressed();
    EXPECT_EQ(second.m_calcs, second_before) << "stopped at the first window's warning";
    // The forced failure leaves an error and a report behind, and both are removed before the test
    // ends.
    get_omerror()->clear_all();
    OmErrorQt::clear_reports();
}

TEST_F(SetupFixture, StartRunsThePageOnTheTopWindow)
{
    TestWindow& w = started(project());
    std::vector<OmAppPageQt::Button_T> none;
    OmWidgetMgrQt::Answer look;
    // start() is modal, so the checks are handed over as a scripted answer before the call. The
    // call passes the central widget, yet the page's parent is expected to be the window that
    // contains it.
    look.act = [&](OmDialogQt& d) {
        auto& page = dynamic_cast<OmAppPageQt&>(d);
        EXPECT_EQ(page.parentWidget(), &w);
        EXPECT_EQ(column(page.leftList), C_Shared);
    };
    OmWidgetMgrQt::script(look);
    EXPECT_EQ(OmAppPageQt::start("", none, nullptr, &w, "", w.centralWidget()), OmErrC_ok);
    EXPECT_TRUE(asked("OmAppPageQt"));
}

TEST_F(SetupFixture, EntriesOfOneTitleEachOpenTheirOwn)
{
    // Two windows on files of one name in different folders.
    om_create_dir(temp_dir().toStdString() + "/other", true);
    TestWindow& here = started(project());
    TestWindow& there = started(project("other/plan.gt"));
    // The page is opened from a third window so that both "plan.gt" windows appear in its list.
    TestWindow& caller = started(project("caller.gt"));
    QMenu sort_a("Sort");
    sort_a.addAction("By Due");
    QMenu sort_b("Sort");
    sort_b.addAction("By Title");
    std::vector<OmAppPageQt::Button_T> entries(2);
    // Both menus have the title "Sort", and their single actions tell them apart. The entries hold
    // pointers, so the menus must outlive the pages built from them.
    entries[0].m_menu = &sort_a;
    entries[1].m_menu = &sort_b;

    for (TestWindow* target : {&there, &here}) {
        // A click closes the page, so each target gets a new one. Taking "there" before "here"
        // means that an entry which picked the first match by title would fail in the first round.
        OmAppPageQt page("", entries, nullptr, &caller, "", &caller);
        page.show();
        std::vector<QPushButton*> plans;
        for (QPushButton* b : page.leftList->findChildren<QPushButton*>()) {
            if (b->text() == "plan.gt") {
                plans.push_back(b);
            }
        }
        ASSERT_EQ(plans.size(), 2u);
        QSignalSpy ended(&page, &OmDialogQt::finished_closing);
        // The windows are listed in the application's order: here, then there.
        plans[target == &here ? 0 : 1]->click();
        EXPECT_EQ(ended.count(), 1) << "closed by the one window's entry";
        // The window is activated some time after the click, hence the wait. Windows are compared
        // by address because their titles are equal.
        EXPECT_TRUE(omtest::wait_until([&] { return QApplication::activeWindow() == target; }))
            << "the chosen window, not the other of the same name";
    }

    // Each menu entry opens its own menu, whatever the titles.
    for (QMenu* menu : {&sort_b, &sort_a}) {
        OmAppPageQt page("", entries, nullptr, &caller, "", &caller);
        page.show();
        const auto buttons = page.rightList->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 2);
        std::string listed;
        OmWidgetMgrQt::Answer look;
        look.act = [&](OmDialogQt& d) {
            auto& list = dynamic_cast<OmMenuListQt&>(d);
            // Each usable action is a button in its row.
            if (list.menuList->topLevelItemCount() > 0) {
                auto* b = qobject_cast<QPushButton*>(
                    list.menuList->itemWidget(list.menuList->topLevelItem(0), 0));
                // The "?" keeps a row without a button apart from a callback that hasn't run yet.
                // The wait below then ends and the comparison shows what was found.
                listed = b != nullptr ? b->text().toStdString() : "?";
            }
        };
        OmWidgetMgrQt::script(look);
        // The button is picked by position, as both have the same text: sort_a is entry 0 and
        // sort_b entry 1.
        buttons[menu == &sort_a ? 0 : 1]->click();
        EXPECT_TRUE(omtest::wait_until([&] { return !listed.empty(); }));
        // The first round must list "By Title" from sort_b and the second "By Due" from sort_a.
        EXPECT_EQ(listed, menu->actions().front()->text().toStdString());
    }
}
