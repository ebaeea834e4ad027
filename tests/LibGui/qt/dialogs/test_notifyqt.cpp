// The notification pop-up and the notification list controller: priority
// order, the active-window rule, Close, Close All, Go and Options, and the
// routing of each scheme's notifications to the list, the tray and the
// pop-up, with Snooze, Dismiss and row activation.
#include "LibGui/qt/editorfixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"
#include "common/omuserevents.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omnotifydialogqt.h"
#include "LibGui/qt/dialogs/omnotifylistqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace guitest;

namespace
{

class NotifyQtTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        OmNotifyScheme::set_tray_messages_hook([] { return true; });
    }
    void TearDown() override
    {
        OmNotifyScheme::set_tray_messages_hook(OmNotifyScheme::TrayHook());
        EditorFixture::TearDown();
    }
};

OmNotifyItem item(const char* message, int id, int scheme, double priority)
{
    return OmNotifyItem(message, OmId(id, 1, 0), scheme, priority, OmDate());
}

// Records tray messages instead of showing them.
class TestList : public OmNotifyListQt
{
public:
    void report_system_tray(const OmNotifyItem& i) override
    {
        m_tray.push_back(i.get_message());
        OmNotifyListQt::report_system_tray(i);
    }
    std::vector<std::string> m_tray;
};

// A list whose rows stand in a window's tree, with one listing scheme (3).
struct ListInWindow {
    ListInWindow() : tree(new OmTreeWidgetQt(&main))
    {
        main.setCentralWidget(tree);
        ok = list.initialise(tree, &main, "") == OmErrC_ok;
        list.add_scheme(
            new OmNotifyScheme(3, "List", OmNotifyScheme::C_List, "", true, OmColour()));
    }
    TestList list;
    QMainWindow main;
    OmTreeWidgetQt* tree;
    bool ok = false;
};

} // namespace

TEST_F(NotifyQtTest, DialogPriorityAndButtons)
{
    OmNotifyDialogQt d;
    QSignalSpy selected(&d, &OmNotifyDialogQt::selected);
    QSignalSpy context(&d, &OmNotifyDialogQt::context_menu);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    d.add(item("Low", 1, 3, 5));
    d.add(item("High", 2, 3, 9));
    d.add(item("Also high", 3, 3, 9));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.notificationMessage->text(), "High");
    EXPECT_FALSE(d.closeAllButton->isHidden());
    save_screenshot(d, "notifydialog");
    d.closeButton->click();
    EXPECT_EQ(d.notificationMessage->text(), "Also high");
    // The window frame closes only the shown one.
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.notificationMessage->text(), "Low");
    EXPECT_FALSE(d.closeAllButton->isHidden()) << "not re-evaluated by Close";
    d.optionsButton->click();
    ASSERT_EQ(context.count(), 1);
    EXPECT_EQ(context[0][0].value<OmId>(), OmId(1, 1, 0));
    EXPECT_TRUE(d.isVisible());
    d.closeButton->click();
    EXPECT_FALSE(d.isVisible());
    d.optionsButton->click();
    EXPECT_EQ(context.count(), 1) << "Options with nothing waiting";

    // One waiting: no Close All. Go restores a minimised main window and empties.
    QMainWindow main;
    d.set_mainwindow(&main);
    d.add(item("One", 4, 3, 1));
    EXPECT_TRUE(d.closeAllButton->isHidden());
    d.add(item("Two", 5, 3, 1));
    main.showMinimized();
    d.goButton->click();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<OmId>(), OmId(4, 1, 0));
    EXPECT_EQ(d.get_nwaiting(), 0);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(d.isVisible());

    d.add(item("A", 6, 3, 1));
    d.add(item("B", 7, 3, 1));
    d.closeAllButton->click();
    EXPECT_EQ(d.get_nwaiting(), 0);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(NotifyQtTest, DialogDiscardsWhileTheUserWorks)
{
    OmNotifyDialogQt d;
    d.add(item("Waiting", 1, 3, 1));
    EXPECT_TRUE(d.isVisible());
    QWidget working;
    working.show();
    QApplication::setActiveWindow(&working);
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    d.add(item("New", 2, 3, 1));
    EXPECT_EQ(d.get_nwaiting(), 0);
    EXPECT_FALSE(d.isVisible());
    // remove of an unknown item still applies the rule.
    QApplication::setActiveWindow(nullptr);
    d.remove(item("Unknown", 9, 3, 1));
    EXPECT_FALSE(d.isVisible());
}

// The pop-up is for a user in another program. The main window opens as
// the first warnings come, before the window manager has made it active:
// the user has just opened it, and the pop-up does not cover it. A window
// of the program that closes leaves none active for an instant, and the
// program gives the keys to another of its windows: the user is still at
// it. Once a window of the program has lost the keys and stays on show,
// the user is elsewhere, and the pop-up comes up.
TEST_F(NotifyQtTest, DialogDoesNotCoverTheWindowTheUserIsIn)
{
    QMainWindow main;
    OmNotifyDialogQt d;
    d.set_mainwindow(&main);
    // The warning comes before the window system's activation has arrived.
    main.show();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    d.add(item("OVERDUE: Example meeting", 1, 3, 1));
    EXPECT_FALSE(d.isVisible()) << "over the window just opened";
    EXPECT_EQ(d.get_nwaiting(), 0) << "let go, as while the user works";
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* editor = new QDialog(&main);
    editor->show();
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->close();
    delete editor;
    if (QApplication::activeWindow() == nullptr) {
        d.add(item("OVERDUE: Alpha", 2, 3, 1));
        EXPECT_FALSE(d.isVisible()) << "over the program as an editor closed";
    }

    // The user goes to another program.
    QApplication::setActiveWindow(&main);
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    d.add(item("OVERDUE: Beta", 3, 3, 1));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.notificationMessage->text().toStdString(), "OVERDUE: Beta");
    d.on_closeAllButton_pressed();
}

// A modal question of the program (a message box, as "Discard Changes" or
// the autosave's error) is not covered by the pop-up, whose buttons it
// leaves dead: a pop-up on show gives way while the question is up, and a
// notification that comes under it waits (a pop-up first shown then came
// over the question). The user who answers it is at the program, whose
// window takes the focus an instant later: the pop-up does not come over
// it then, and lets its items go as it does while the user works.
TEST_F(NotifyQtTest, DialogGivesWayToAModalQuestion)
{
    OmWidgetMgrQt::set_test_mode(false);
    struct Case {
        const char* note;
        bool shown_before;   // on show once, closed before the question
        bool on_show;        // on show when the question opens
        bool comes_under_it; // a notification comes while it is open
    };
    const Case cases[] = {
        {"on show as the question opens", false, true, false},
        {"comes under it, never shown", false, false, true},
        {"comes under it, shown before", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmNotifyDialogQt d;
        if (c.shown_before) {
            d.add(item("Earlier", 1, 3, 1));
            ASSERT_TRUE(d.isVisible());
            d.closeButton->click();
            ASSERT_FALSE(d.isVisible());
        }
        if (c.on_show) {
            d.add(item("Waiting", 2, 3, 1));
            ASSERT_TRUE(d.isVisible());
        }
        bool asked = false;
        bool covered = true;
        on_next_modal([&](QWidget* box) {
            asked = true;
            if (c.comes_under_it) {
                // No window of the program is active when the reminder comes.
                QApplication::setActiveWindow(nullptr);
                d.add(item("Coming up", 3, 3, 1));
            }
            covered = d.isVisible();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        OmMessageBoxQt::question("Delete Entry", "Are you sure you want to delete \"Look around\"?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, nullptr);
        EXPECT_TRUE(asked);
        EXPECT_FALSE(covered) << "the pop-up sat over the question";
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible()) << "the pop-up came over the program";
        EXPECT_EQ(d.get_nwaiting(), 0);
    }
}

TEST_F(NotifyQtTest, RoutingMatrix)
{
    TestList list;
    OmTreeWidgetQt tree;
    QMainWindow main;
    ASSERT_EQ(list.initialise(&tree, &main, ":/LibGui/images/16/Help.png"), OmErrC_ok);
    // Scheme numbers: 1 prompt, 2 popup, 3 list, 4 list with its own icon.
    list.add_scheme(new OmNotifyScheme(1, "Prompt", OmNotifyScheme::C_Prompt, "", true,
                                       OmColour(100, 0, 0, 100)));
    list.add_scheme(new OmNotifyScheme(2, "Popup", OmNotifyScheme::C_Popup, "", true,
                                       OmColour(0, 100, 0, 100)));
    list.add_scheme(
        new OmNotifyScheme(3, "List", OmNotifyScheme::C_List, "", true, OmColour(0, 0, 100, 100)));
    struct Case {
        int scheme;
        bool listed;
        bool popped;
        bool tray;
    };
    const Case cases[] = {
        {1, true, true, false}, // a prompt scheme is listed too (list level and above)
        {2, true, false, true},
        {3, true, false, false},
        {7, false, false, false}, // unknown scheme
    };
    // The user closes what the pop-up shows: Close All while it holds more
    // than one, else its Close.
    auto closeAll = [&list] {
        OmNotifyDialogQt& d = list.get_dialog();
        if (d.isVisible()) {
            QPushButton* b = d.closeAllButton->isVisible() ? d.closeAllButton : d.closeButton;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        EXPECT_EQ(d.get_nwaiting(), 0);
        EXPECT_FALSE(d.isVisible());
    };
    for (const Case& c : cases) {
        list.reset();
        list.m_tray.clear();
        closeAll();
        list.add(item("Message", 10 + c.scheme, c.scheme, 1));
        ASSERT_EQ(list.update(), OmErrC_ok);
        EXPECT_EQ(tree.topLevelItemCount(), c.listed ? 1 : 0) << c.scheme;
        EXPECT_EQ(tree.isHidden(), !c.listed) << c.scheme;
        EXPECT_EQ(list.get_dialog().get_nwaiting(), c.popped ? 1 : 0) << c.scheme;
        EXPECT_EQ(list.m_tray.size(), c.tray ? 1u : 0u) << c.scheme;
        EXPECT_EQ(list.get_badge_count(), 0);
    }
    // The list row is coloured by its scheme.
    list.reset();
    list.add(item("Blue", 30, 3, 1));
    list.update();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->background(0).color(), QColor(0, 0, 255));
    EXPECT_EQ(tree.topLevelItem(0)->foreground(0).color(),
              OmQtUtils::get_foreground(QColor(0, 0, 255)));

    // A prompt that disappears leaves the pop-up as well.
    list.reset();
    closeAll();
    list.add(item("Gone soon", 40, 1, 1));
    list.update();
    EXPECT_EQ(list.get_dialog().get_nwaiting(), 1);
    list.reset();
    list.update();
    EXPECT_EQ(list.get_dialog().get_nwaiting(), 0);
    EXPECT_TRUE(tree.isHidden());
}

// An update that finds the notifications it last showed leaves the tree as
// it is; whatever changes what is shown (an item, a scheme's colour or
// response) shows again, as a controller updated afresh shows it.
TEST_F(NotifyQtTest, AnUpdateWithNothingNewLeavesTheViewAsAFreshOneWouldShowIt)
{
    const auto rows = [](const OmTreeWidgetQt& tree) {
        std::vector<std::string> out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = tree.topLevelItem(i);
            out.push_back(row->text(0).toStdString() + " " +
                          row->background(0).color().name().toStdString());
        }
        return out;
    };
    struct View {
        TestList list;
        OmTreeWidgetQt tree;
        QMainWindow main;
    };
    const auto schemes = [](OmNotifyList& list) {
        list.add_scheme(new OmNotifyScheme(3, "List", OmNotifyScheme::C_List, "", true,
                                           OmColour(0, 0, 100, 100)));
        list.add_scheme(new OmNotifyScheme(4, "Other", OmNotifyScheme::C_List, "", true,
                                           OmColour(100, 0, 0, 100)));
    };
    View shown;
    ASSERT_EQ(shown.list.initialise(&shown.tree, &shown.main, ""), OmErrC_ok);
    schemes(shown.list);
    std::vector<OmNotifyItem> items = {item("One", 1, 3, 1), item("Two", 2, 4, 1)};
    // The view a controller made now would give the same items.
    const auto fresh = [&](const std::function<void(OmNotifyList&)>& adjust) {
        View v;
        EXPECT_EQ(v.list.initialise(&v.tree, &v.main, ""), OmErrC_ok);
        schemes(v.list);
        adjust(v.list);
        for (const OmNotifyItem& i : items) {
            v.list.add(i);
        }
        EXPECT_EQ(v.list.update(), OmErrC_ok);
        return rows(v.tree);
    };
    std::function<void(OmNotifyList&)> adjust = [](OmNotifyList&) {};
    const auto pass = [&] {
        shown.list.reset();
        for (const OmNotifyItem& i : items) {
            shown.list.add(i);
        }
        EXPECT_EQ(shown.list.update(), OmErrC_ok);
        EXPECT_EQ(rows(shown.tree), fresh(adjust));
    };
    pass();
    const QTreeWidgetItem* first = shown.tree.topLevelItem(0);
    pass();
    EXPECT_EQ(shown.tree.topLevelItem(0), first) << "the same rows, not made again";

    adjust = [](OmNotifyList& l) { l.get_scheme_id(3)->set_colour(OmColour(0, 100, 0, 100)); };
    adjust(shown.list);
    pass();
    adjust = [](OmNotifyList& l) {
        l.get_scheme_id(3)->set_colour(OmColour(0, 100, 0, 100));
        l.get_scheme_id(4)->set_response(OmNotifyScheme::C_Nothing);
    };
    shown.list.get_scheme_id(4)->set_response(OmNotifyScheme::C_Nothing);
    pass();
    EXPECT_EQ(shown.tree.topLevelItemCount(), 1);
    items.push_back(item("Three", 3, 3, 1));
    pass();
    EXPECT_EQ(shown.tree.topLevelItemCount(), 2);
}

// A pass that changes a few items changes only their rows: the tree shows
// what a tree filled afresh shows, row by row, while the rows of the items
// that stayed are the same rows (their selection with them); beyond a few
// dozen changes the tree is filled again, and shows the same.
TEST_F(NotifyQtTest, AFewChangedItemsChangeOnlyTheirRows)
{
    const auto rows = [](const OmTreeWidgetQt& tree) {
        std::vector<std::string> out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = tree.topLevelItem(i);
            out.push_back(row->text(0).toStdString() + " " + tree.get_item_id(row).to_string() +
                          " " + row->background(0).color().name().toStdString());
        }
        return out;
    };
    const auto schemes = [](OmNotifyList& list) {
        list.add_scheme(new OmNotifyScheme(3, "List", OmNotifyScheme::C_List, "", true,
                                           OmColour(0, 0, 100, 100)));
        list.add_scheme(new OmNotifyScheme(4, "Other", OmNotifyScheme::C_List, "", true,
                                           OmColour(100, 0, 0, 100)));
        list.add_scheme(new OmNotifyScheme(5, "Hidden", OmNotifyScheme::C_Nothing, "", true,
                                           OmColour(0, 100, 0, 100)));
    };
    // Forty items; a case changes some of them.
    using Items = std::vector<OmNotifyItem>;
    const auto base = [] {
        Items items;
        for (int i = 0; i < 40; ++i) {
            const std::string name = "Item " + std::to_string(i);
            items.push_back(item(name.c_str(), i + 1, 3 + i % 3, 100.0 - i));
        }
        return items;
    };
    struct Case {
        const char* note;
        std::function<void(Items&)> change;
        bool refilled;
    };
    const Case cases[] = {
        {"one added in the middle", [](Items& v) { v.push_back(item("New", 90, 4, 80.5)); }, false},
        {"one gone", [](Items& v) { v.erase(v.begin() + 7); }, false},
        {"one moved up", [](Items& v) { v[30] = item("Item 30", 31, 3, 99.5); }, false},
        {"one moved down", [](Items& v) { v[2] = item("Item 2", 3, 5, 60.5); }, false},
        {"the first and the last gone, one at each end added",
         [](Items& v) {
             v.erase(v.begin());
             v.pop_back();
             v.push_back(item("Top", 91, 3, 200));
             v.push_back(item("Bottom", 92, 4, 0));
         },
         false},
        {"two changed far apart",
         [](Items& v) {
             v[3] = item("Item 3 changed", 4, 3, 97);
             v[35] = item("Item 35 changed", 36, 5, 65);
         },
         false},
        {"an item twice, beside the rows that stay",
         [](Items& v) { v.insert(v.begin() + 5, v[5]); }, false},
        {"the last moved to the top", [](Items& v) { v[39] = item("Item 39", 40, 3, 150); }, false},
        {"all of them new",
         [](Items& v) {
             for (OmNotifyItem& i : v) {
                 i = item((i.get_message() + " again").c_str(), i.get_object_id().m_id,
                          i.get_scheme(), i.get_priority());
             }
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Items items = base();
        const auto view = [&](TestList& list, OmTreeWidgetQt& tree, QMainWindow& main) {
            EXPECT_EQ(list.initialise(&tree, &main, ""), OmErrC_ok);
            schemes(list);
        };
        const auto pass = [&](TestList& list) {
            list.reset();
            for (const OmNotifyItem& i : items) {
                list.add(i);
            }
            EXPECT_EQ(list.update(), OmErrC_ok);
        };
        TestList list;
        OmTreeWidgetQt tree;
        QMainWindow main;
        view(list, tree, main);
        pass(list);
        // A row the user picked, of an item every case keeps.
        QTreeWidgetItem* picked = tree.topLevelItem(10);
        picked->setSelected(true);
        const std::string pickedText = picked->text(0).toStdString();
        c.change(items);
        pass(list);
        TestList fresh;
        OmTreeWidgetQt freshTree;
        QMainWindow freshMain;
        view(fresh, freshTree, freshMain);
        pass(fresh);
        EXPECT_EQ(rows(tree), rows(freshTree));
        if (!c.refilled) {
            bool kept = false;
            for (int i = 0; i < tree.topLevelItemCount(); ++i) {
                kept = kept || tree.topLevelItem(i) == picked;
            }
            ASSERT_TRUE(kept) << "the rows that stayed are the same rows";
            EXPECT_TRUE(picked->isSelected());
            EXPECT_EQ(picked->text(0).toStdString(), pickedText);
        }
    }
}

// A thousand items: the first rows come with the update, the rest in later
// turns, and the tree ends as the items are, in their order, with the row
// picked elsewhere selected once it comes; a pass while rows are still to
// come ends in that pass's items, each once.
TEST_F(NotifyQtTest, AThousandItemsComeInTurnsAndEndInTheirOrder)
{
    ListInWindow w;
    ASSERT_TRUE(w.ok);
    const auto pass = [&](const std::string& suffix, int count) {
        w.list.reset();
        for (int i = 0; i < count; ++i) {
            const std::string name = "Item " + std::to_string(i) + suffix;
            w.list.add(item(name.c_str(), i + 1, 3, 5000.0 - i));
        }
        EXPECT_EQ(w.list.update(), OmErrC_ok);
    };
    const auto rows = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < w.tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = w.tree->topLevelItem(i);
            out.push_back(row->text(0).toStdString() + " " +
                          std::to_string(w.tree->get_item_id(row).m_id));
        }
        return out;
    };
    const auto expected = [](const std::string& suffix, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.push_back("Item " + std::to_string(i) + suffix + " " + std::to_string(i + 1));
        }
        return out;
    };
    const auto settle = [&] {
        return omtest::wait_until([&] {
            QCoreApplication::processEvents();
            return !w.list.has_rows_to_come();
        });
    };
    // Picked in another view, far down the list.
    OmIdList picked;
    picked.add(OmId(901, 1, 0));
    w.tree->m_selected = picked;
    pass("", 1000);
    const int first = w.tree->topLevelItemCount();
    EXPECT_GT(first, 20) << "the rows on show wait for later turns";
    EXPECT_LT(first, 1000) << "every row in the update's turn";
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), expected("", 1000));
    const QTreeWidgetItem* row = w.tree->topLevelItem(900);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isSelected()) << "the row picked elsewhere";
    EXPECT_EQ(w.tree->selectedItems().size(), 1);

    // Rows still to come when the next pass brings other items.
    pass(" again", 1000);
    ASSERT_TRUE(w.list.has_rows_to_come());
    pass(" once more", 700);
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), expected(" once more", 700));
    // The same items again keep the rows as they are.
    QTreeWidgetItem* last = w.tree->topLevelItem(699);
    pass(" once more", 700);
    EXPECT_FALSE(w.list.has_rows_to_come());
    EXPECT_EQ(w.tree->topLevelItem(699), last);
}

TEST_F(NotifyQtTest, TrayIconFallbackAndSetting)
{
    TestList list;
    ASSERT_EQ(list.initialise(nullptr, nullptr, ":/LibGui/images/16/Help.png"), OmErrC_ok);
    list.add_scheme(new OmNotifyScheme(2, "Own icon", OmNotifyScheme::C_List,
                                       ":/LibGui/images/16/Expand.png", true, OmColour()));
    list.add(item("Known", 1, 2, 1));
    list.update();
    EXPECT_EQ(list.get_tray().icon().pixmap(16).toImage(),
              QIcon(":/LibGui/images/16/Expand.png").pixmap(16).toImage());
    // The greatest scheme number is unknown: the list's own icon.
    list.add(item("Unknown", 2, 9, 1));
    list.update();
    EXPECT_EQ(list.get_tray().icon().pixmap(16).toImage(),
              QIcon(":/LibGui/images/16/Help.png").pixmap(16).toImage());
    // The tray icon shows and hides a second after the list asks.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return list.get_tray().isVisible(); }, omtest::C_EventWaitMs));
    EXPECT_TRUE(list.get_tray().isVisible());
    list.set_usetray(false);
    list.update();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !list.get_tray().isVisible(); }, omtest::C_EventWaitMs));
    EXPECT_FALSE(list.get_tray().isVisible());
}

// The window hands every move of its selection on: the rows on show stay,
// and with them the row the user picked in the list.
TEST_F(NotifyQtTest, ASelectionElsewhereKeepsTheRowsAndTheListsPick)
{
    ListInWindow w;
    ASSERT_TRUE(w.ok);
    TestList& list = w.list;
    OmTreeWidgetQt* tree = w.tree;
    list.reset();
    for (int i = 0; i < 30; ++i) {
        list.add(item(("Item " + std::to_string(i)).c_str(), i + 1, 3, 100.0 - i));
    }
    list.update();
    ASSERT_EQ(tree->topLevelItemCount(), 30);
    std::vector<const QTreeWidgetItem*> before;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        before.push_back(tree->topLevelItem(i));
    }
    tree->setCurrentItem(tree->topLevelItem(4));
    for (int id : {7, 8, 9}) {
        OmIdList ids;
        ids.add(OmId(id, -1, -1));
        list.set_selected(ids);
    }
    ASSERT_EQ(tree->topLevelItemCount(), 30);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        EXPECT_EQ(tree->topLevelItem(i), before[static_cast<std::size_t>(i)]) << "row " << i;
        EXPECT_EQ(tree->topLevelItem(i)->text(0).toStdString(), "Item " + std::to_string(i));
    }
    const QList<QTreeWidgetItem*> picked = tree->selectedItems();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first()->text(0).toStdString(), "Item 4");

    // With the items as they were, what changed outside them still shows
    // at the next move: the scheme's colour, a row taken out by someone.
    const auto colours = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            out.push_back(tree->topLevelItem(i)->text(0).toStdString() + " " +
                          tree->topLevelItem(i)->background(0).color().name().toStdString());
        }
        return out;
    };
    list.get_scheme_id(3)->set_colour(OmColour(0, 100, 0, 100));
    OmIdList ids;
    ids.add(OmId(2, -1, -1));
    list.set_selected(ids);
    const std::string green = OmQtUtils::to_qcolor(OmColour(0, 100, 0, 100)).name().toStdString();
    const std::vector<std::string> shown = colours();
    ASSERT_EQ(shown.size(), 30u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], "Item " + std::to_string(i) + " " + green);
    }
    delete tree->takeTopLevelItem(3);
    list.set_selected(ids);
    ASSERT_EQ(tree->topLevelItemCount(), 30);
    EXPECT_EQ(tree->topLevelItem(3)->text(0).toStdString(), "Item 3");
}

TEST_F(NotifyQtTest, SnoozeDismissActivateAndTrayClick)
{
    ListInWindow w;
    ASSERT_TRUE(w.ok);
    TestList& list = w.list;
    OmTreeWidgetQt* tree = w.tree;
    auto rebuild = [&list] {
        list.reset();
        list.add(item("Due today", 5, 3, 1));
        list.add(item("Overdue", 6, 3, 1));
        list.update();
    };
    rebuild();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QSignalSpy updated(&list, &OmNotifyListQt::updated);
    QSignalSpy select(&list, &OmNotifyListQt::select_list);

    OmIdList five;
    five.add(OmId(5, 1, 0));
    list.set_selected(five);
    list.list_action_selected(OmNotifyListQt::key_snooze(), "Due today");
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(updated.count(), 2);
    // Kept away for an hour of rebuilds, back after it.
    rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    freeze(OmDateUtils::now().get_time_t() + 3601);
    rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    // Dismiss: until the end of today.
    list.set_selected(five);
    list.list_action_selected(OmNotifyListQt::key_dismiss(), "Due today");
    freeze(OmDateUtils::end_day(OmDateUtils::now()).get_time_t() - 10);
    rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    freeze(OmDateUtils::end_day(OmDateUtils::now()).get_time_t() + 10);
    rebuild();
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    // Go and Cancel.
    list.list_action_selected(OmNotifyListQt::key_go(), "Due today");
    EXPECT_EQ(select.count(), 1);
    list.list_action_selected(OmMessageBox::C_Cancel, "Due today");
    EXPECT_EQ(select.count(), 1);

    // Activation carries the row's own object.
    QSignalSpy activate(&list, &OmNotifyListQt::activate_item);
    QTreeWidgetItem* row = tree->get_item(OmId(6, 1, 0));
    ASSERT_NE(row, nullptr);
    w.main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.main));
    omtest::double_click(tree, tree->visualItemRect(row).center());
    ASSERT_EQ(activate.count(), 1);
    EXPECT_EQ(activate[0][0].value<OmId>(), OmId(6, -1, -1));

    // Tray click: nothing shown yet only restores; after a message, selects it.
    select.clear();
    list.message_clicked();
    EXPECT_EQ(select.count(), 0);
    list.report_system_tray(item("Tray", 8, 3, 1));
    list.message_clicked();
    ASSERT_EQ(select.count(), 1);
    EXPECT_EQ(select[0][0].value<OmIdList>().first(), OmId(8, -1, -1));
}

TEST_F(NotifyQtTest, RowSelectionAsksAndPopupOptions)
{
    ListInWindow w;
    TestList& list = w.list;
    OmTreeWidgetQt* tree = w.tree;
    list.add(item("Due today", 5, 3, 1));
    list.update();
    // The question box answers Go through its scripted answer, queued.
    OmWidgetMgrQt::Answer go;
    go.kind = OmWidgetMgrQt::E_ModalMessage;
    go.text = "Go";
    OmWidgetMgrQt::script(go);
    QSignalSpy select(&list, &OmNotifyListQt::select_list);
    w.main.show();
    guitest::press_row(tree, tree->topLevelItem(0));
    EXPECT_EQ(tree->m_selected.first(), OmId(5, 1, 0));
    EXPECT_EQ(select.count(), 0);
    // The question waits out the double-click time: a double click would
    // open the entry instead.
    ASSERT_TRUE(omtest::wait_until([&] { return select.count() == 1; }));
    ASSERT_FALSE(OmWidgetMgrQt::test_log().empty());
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Notification");

    // Options in the pop-up: a context request only with a list widget.
    QSignalSpy context(&list, &OmNotifyListQt::context_required);
    list.item_context(OmId(5, 1, 0), QPoint(100, 100));
    EXPECT_EQ(context.count(), 1);
    TestList bare;
    QSignalSpy none(&bare, &OmNotifyListQt::context_required);
    QSignalSpy bareSelect(&bare, &OmNotifyListQt::select_list);
    bare.item_context(OmId(5, 1, 0), QPoint(1, 1));
    bare.item_selected(OmId(5, 1, 0));
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(bareSelect.count(), 1);
}
