// The planner's warnings: its eight schemes after the database window's
// two, registered once, and a double-click that opens the entry.
#include "commandsfixture.h"
#include "tests/common/omtestscreen.h"

#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibGui/base/omcolour.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace
{

class NotificationsTest : public CommandsFixture
{
};

std::string join_texts(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& t : texts) {
        out += t + "\n";
    }
    return out;
}

TEST_F(NotificationsTest, TenSchemesInOrderAndActivationOpensTheEntry)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Row {
        int id;
        const char* name;
        const char* image;
    };
    const Row rows[] = {
        {1000, "Database error", nullptr},
        {1001, "Notes", nullptr},
        {900, "Item overdue", ":images/32/ProjectAlert.png"},
        {800, "Clashing plans", ":images/32/ProjectAlert.png"},
        {600, "Item urgent", ":images/32/ProjectWarning.png"},
        {400, "Item delayed", ":images/32/ProjectDue.png"},
        {700, "Reminder", ":images/32/ProjectWarning.png"},
        {300, "Should start now", ":images/32/ProjectDue.png"},
        {500, "Over-spent time", ":images/32/ProjectWarning.png"},
        {200, "May over-spend", ":images/32/ProjectDue.png"},
    };
    const OmNotifyList& list = w->get_notify();
    ASSERT_EQ(list.get_nschemes(), 10);
    for (int i = 0; i < 10; ++i) {
        const OmNotifyScheme* s = list.get_scheme_no(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->get_id(), rows[i].id) << i;
        EXPECT_EQ(s->get_name(), rows[i].name) << i;
        if (rows[i].image != nullptr) {
            EXPECT_EQ(s->get_icon(), rows[i].image) << i;
        }
    }
    // Shown again (another file in the window): still ten.
    EXPECT_EQ(w->setup_notifications(), OmErrC_ok);
    EXPECT_EQ(w->get_notify().get_nschemes(), 10);

    // A notification's double-click selects the entry and opens the editor.
    const int alpha = entry(*w, "Alpha")->get_id();
    EXPECT_EQ(w->activate_notify(-1), OmErrC_ok);
    EXPECT_TRUE(om_messagebox_test_messages().empty());
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    EXPECT_EQ(w->activate_notify(alpha), OmErrC_ok);
    EXPECT_EQ(w->get_selected().first_id(), alpha);
    EXPECT_TRUE(om_messagebox_test_messages().empty()) << asked();
    const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "0:RirizEntryQt"), log.end()) << asked();
}

// Each planner scheme's default response and colour; the project's
// notifications handed on for every user's entries but not for deleted
// ones; a selection selects the entries, a right-click opens the entry
// menu over the notification bar.
TEST_F(NotificationsTest, ResponsesColoursGenerationSelectionAndContext)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const struct {
        int id;
        int response;
        const OmColour* colour;
    } schemes[] = {
        {900, 100, &RirizDisplay::C_ColourOverdue}, {800, 100, &RirizDisplay::C_ColourOverdue},
        {600, 100, &RirizDisplay::C_ColourUrgent},  {400, 40, &RirizDisplay::C_ColourLate},
        {700, 100, &RirizDisplay::C_ColourUrgent},  {300, 80, &RirizDisplay::C_ColourLate},
        {500, 80, &RirizDisplay::C_ColourUrgent},   {200, 40, &RirizDisplay::C_ColourLate},
    };
    EXPECT_EQ(RirizDisplay::C_ColourOverdue, OmColour(100, 50, 50, 100));
    EXPECT_EQ(RirizDisplay::C_ColourUrgent, OmColour(100, 75, 40, 100));
    EXPECT_EQ(RirizDisplay::C_ColourLate, OmColour(100, 100, 70, 100));
    for (const auto& s : schemes) {
        const OmNotifyScheme* scheme = w->get_notify().get_scheme_id(s.id);
        ASSERT_NE(scheme, nullptr) << s.id;
        EXPECT_EQ(scheme->get_response(), s.response) << s.id;
        EXPECT_EQ(scheme->get_colour(), *s.colour) << s.id;
        EXPECT_TRUE(scheme->has_list()) << s.id;
    }

    // Two overdue tasks, one of another user and one deleted.
    Zizev& p = project(*w);
    const OmDate past(2027, 0, 1, 17, 0, 0, 0, 0);
    RirizEntry* alpha = entry(*w, "Alpha");
    RirizEntry* beta = entry(*w, "Beta");
    const int other = p.get_resource_by_index(p.get_nresources() - 1)->get_id();
    ASSERT_NE(other, RirizQtData::instance().get_user());
    beta->edit_props().set_resource_orig(other);
    for (RirizEntry* e : {alpha, beta}) {
        e->edit_due().set_due_orig(past);
        e->edit_due().recalculate_due();
    }
    auto* gone = new RirizEntry;
    gone->set_entrytype('T');
    gone->set_summary("Gone");
    gone->edit_due().set_due_orig(past);
    gone->edit_due().recalculate_due();
    ASSERT_EQ(p.add_object(gone, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1), OmErrC_ok);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    ASSERT_EQ(p.delete_object(gone->get_id(), ""), OmErrC_ok) << error_text();
    OmNotifyList list(w->get_notify());
    list.reset();
    ASSERT_EQ(w->generate_notify(list), OmErrC_ok) << error_text();
    ASSERT_EQ(list.update(), OmErrC_ok);
    std::vector<std::string> messages;
    for (int i = 0; i < list.get_nnotifications(); ++i) {
        const OmNotifyItem* item = list.get_notification(i);
        if (item->get_scheme() == Zizev::C_NotifyOverdue) {
            messages.push_back(item->get_message());
        }
    }
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{"OVERDUE: Alpha", "OVERDUE: Beta"}));

    // A selection of notifications selects their entries.
    OmIdList picked;
    picked.add(OmId(beta->get_id(), -1, -1));
    picked.add(OmId(alpha->get_id(), -1, -1));
    EXPECT_EQ(w->select_notify(picked), OmErrC_ok) << error_text();
    EXPECT_EQ(w->get_selected(), picked);

    // A right-click: the entry menu, over the notification bar.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    for (int n = 0; n < 10 && QApplication::activePopupWidget() != nullptr; ++n) {
        QApplication::activePopupWidget()->close();
    }
    auto* bar = w->findChild<OmNotifyBarQt*>("notifyBar");
    ASSERT_NE(bar, nullptr);
    std::string shown;
    QWidget* over = nullptr;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName().toStdString();
            over = popup->parentWidget();
            poll.stop();
            popup->close();
        } else if (waited.elapsed() > omtest::C_EventWaitMs) {
            poll.stop();
        }
    });
    poll.start();
    EXPECT_EQ(w->context_notify(QPoint(2, 2), OmId(alpha->get_id(), -1, -1)), OmErrC_ok);
    poll.stop();
    EXPECT_EQ(shown, "contextMenu");
    EXPECT_EQ(over, bar);
    EXPECT_EQ(w->get_selected().first_id(), alpha->get_id());
}

// The window's update shows its notifications: an overdue task is in the
// bar, which shows itself, and leaves it again once the task is done.
TEST_F(NotificationsTest, TheWindowsUpdateShowsTheNotificationsInTheBar)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->show();
    auto* bar = w->findChild<OmNotifyBarQt*>("notifyBar");
    ASSERT_NE(bar, nullptr);
    const auto listed = [bar] {
        std::vector<std::string> out;
        OmTreeWidgetQt* tree = bar->get_tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            out.push_back(tree->topLevelItem(i)->text(0).toStdString());
        }
        return out;
    };
    RirizEntry* alpha = entry(*w, "Alpha");
    ASSERT_NE(alpha, nullptr);
    alpha->edit_due().set_due_orig(OmDate(2027, 0, 1, 17, 0, 0, 0, 0));
    alpha->edit_due().recalculate_due();
    alpha->mark_changed("test", true);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
    QApplication::processEvents();
    const std::vector<std::string> shown = listed();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OVERDUE: Alpha"), shown.end())
        << join_texts(shown);
    EXPECT_TRUE(bar->isVisible());
    omtest::shoot(*w, "notify_bar_overdue");

    alpha->set_completion(100.0, true);
    alpha->mark_changed("test", true);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
    const std::vector<std::string> after = listed();
    EXPECT_EQ(std::find(after.begin(), after.end(), "OVERDUE: Alpha"), after.end())
        << join_texts(after);
}

// The bar's rows answer the user as a list does: a right click shows the
// entry menu, a double click and Return open the entry, and only a single
// click asks what to do with the notification.
TEST_F(NotificationsTest, TheBarsRowsAnswerEachKindOfClick)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* bar = w->findChild<OmNotifyBarQt*>("notifyBar");
    ASSERT_NE(bar, nullptr);
    RirizEntry* alpha = entry(*w, "Alpha");
    ASSERT_NE(alpha, nullptr);
    w->edit_notify().get_scheme_id(Zizev::C_NotifyOverdue)->set_response(40);
    alpha->edit_due().set_due_orig(OmDate(2027, 0, 1, 17, 0, 0, 0, 0));
    alpha->edit_due().recalculate_due();
    alpha->mark_changed("test", true);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([&] { return bar->isVisible(); }));
    OmTreeWidgetQt* list = bar->get_tree();
    ASSERT_GE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* row = list->topLevelItem(0);
    ASSERT_EQ(row->text(0).toStdString(), "OVERDUE: Alpha");
    const QPoint at = list->visualItemRect(row).center();
    const std::size_t from = OmWidgetMgrQt::test_log().size();
    const auto asked_since = [from] {
        const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
    };
    const auto editor_gone = [w] {
        return omtest::wait_until([w] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return w->findChildren<RirizEntryQt*>().isEmpty();
        });
    };
    const auto opens_editor = [&](const std::function<void()>& action) {
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [](OmDialogQt& d) {
            auto* editor = dynamic_cast<RirizEntryQt*>(&d);
            ASSERT_NE(editor, nullptr) << d.objectName().toStdString();
        });
        action();
        return omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; });
    };

    // A right click, as the window system delivers it: the menu, no question.
    for (int n = 0; n < 10 && QApplication::activePopupWidget() != nullptr; ++n) {
        QApplication::activePopupWidget()->close();
    }
    std::string shown;
    QWidget* over = nullptr;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName().toStdString();
            over = popup->parentWidget();
            poll.stop();
            popup->close();
        }
    });
    poll.start();
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      list->viewport()->mapTo(w, at));
    poll.stop();
    EXPECT_EQ(shown, "contextMenu");
    EXPECT_EQ(over, bar);
    EXPECT_EQ(w->get_selected().first_id(), alpha->get_id());

    EXPECT_TRUE(opens_editor([&] {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    })) << asked();
    ASSERT_TRUE(editor_gone());
    list->setCurrentItem(row);
    list->setFocus();
    EXPECT_TRUE(opens_editor([&] { QTest::keyClick(list, Qt::Key_Return); })) << asked();
    ASSERT_TRUE(editor_gone());

    // A single click asks, once the time for a double click has passed.
    script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Cancel);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }))
        << asked();
    const std::vector<std::string> runs = asked_since();
    std::string listed;
    for (const std::string& run : runs) {
        listed += run + "\n";
    }
    ASSERT_EQ(runs.size(), 3U) << listed;
    EXPECT_EQ(runs[0].substr(0, 2), "0:") << "the double click opened the editor";
    EXPECT_EQ(runs[1].substr(0, 2), "0:") << "Return opened the editor";
    EXPECT_EQ(runs[2], "1:Notification");
}

// Over edits, clock steps, passes and notes: whenever the window's update
// finds nothing the notifications come from moved and leaves them as they
// were, working them out again gives the same ones.
TEST_F(NotificationsTest, AnUpdateThatKeepsTheNotificationsKeepsWhatTheyWouldBe)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    RirizEntry* alpha = entry(*w, "Alpha");
    ASSERT_NE(alpha, nullptr);
    const auto shown = [w] {
        std::vector<std::string> out;
        const OmNotifyList& list = w->get_notify();
        for (int i = 0; i < list.get_nnotifications(); ++i) {
            const OmNotifyItem* item = list.get_notification(i);
            out.push_back(std::to_string(item->get_scheme()) + " " +
                          std::to_string(item->get_object_id().m_id) + " " + item->get_message());
        }
        return out;
    };
    enum Expect { Keeps, Works, Either };
    struct Step {
        const char* note;
        std::function<void()> change;
        Expect expect;
    };
    const Step steps[] = {
        {"nothing", [] {}, Either},
        {"nothing again", [] {}, Keeps},
        {"a due date next week",
         [&] {
             alpha->edit_due().set_due_orig(OmDate(2027, 0, 8, 17, 0, 0, 0, 0));
             alpha->mark_changed("test", true);
         },
         Works},
        {"nothing after the edit", [] {}, Keeps},
        // Edits as the editor commits them: the list follows the entries
        // whose notifications changed.
        {"a due date passed, committed",
         [&] {
             ASSERT_EQ(p.edit_object(alpha->get_id(), false, -1), OmErrC_ok) << error_text();
             alpha->edit_due().set_due_orig(OmDate(2027, 0, 1, 17, 0, 0, 0, 0));
             ASSERT_EQ(p.commit_object(alpha->get_id(), "Edit Entry"), OmErrC_ok) << error_text();
         },
         Works},
        {"a longer task, committed",
         [&] {
             ASSERT_EQ(p.edit_object(alpha->get_id(), false, -1), OmErrC_ok) << error_text();
             alpha->edit_due().set_duration_orig(OmDuration(40 * 3600));
             ASSERT_EQ(p.commit_object(alpha->get_id(), "Edit Entry"), OmErrC_ok) << error_text();
         },
         Either},
        {"the due date moved on again, committed",
         [&] {
             ASSERT_EQ(p.edit_object(alpha->get_id(), false, -1), OmErrC_ok) << error_text();
             alpha->edit_due().set_due_orig(OmDate(2027, 0, 8, 17, 0, 0, 0, 0));
             ASSERT_EQ(p.commit_object(alpha->get_id(), "Edit Entry"), OmErrC_ok) << error_text();
         },
         Works},
        // The pass alone finds the task overdue: only the values it works
        // out change, no stored one.
        {"the clock past the due date", [] { set_now(OmDate(2027, 0, 10, 9, 0, 0, 0, 0)); }, Works},
        {"nothing in the new week", [] {}, Keeps},
        {"a note", [&] { ASSERT_EQ(p.add_note("Call the printer"), OmErrC_ok); }, Works},
        {"nothing at the end", [] {}, Keeps},
    };
    int kept = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        step.change();
        const long before = w->get_notify().get_generation();
        ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
        const bool keeps = w->get_notify().get_generation() == before;
        if (step.expect != Either) {
            EXPECT_EQ(keeps, step.expect == Keeps);
        }
        kept += keeps ? 1 : 0;
        const std::vector<std::string> after = shown();
        if (std::string(step.note) == "a due date passed, committed") {
            w->grab();
            omtest::shoot(*w, "window_notifications_after_edit");
        }
        // Touched, the list is worked out afresh by the next update.
        w->edit_notify().reset();
        ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
        EXPECT_EQ(after, shown());
    }
    EXPECT_GE(kept, 4);
}

// The bar appears a while after the file opened, under a pointer that may be
// about to click a row: it moves no row of the tree, and it takes no
// keyboard focus, also when it appears after an entry editor closed.
TEST_F(NotificationsTest, TheBarMovesNoRowAndTakesNoFocus)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* bar = w->findChild<OmNotifyBarQt*>("notifyBar");
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(tree, nullptr);
    ASSERT_FALSE(bar->isVisible());
    const auto row_of = [tree](const char* title) {
        const QList<QTreeWidgetItem*> found =
            tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.first();
    };
    // Where each row is on the screen.
    const auto places = [&] {
        std::string out;
        for (const char* title : {"Alpha", "Beta"}) {
            QTreeWidgetItem* row = row_of(title);
            const QPoint at =
                row != nullptr ? tree->viewport()->mapToGlobal(tree->visualItemRect(row).topLeft())
                               : QPoint(-1, -1);
            out += std::string(title) + " at " + std::to_string(at.x()) + "," +
                   std::to_string(at.y()) + "\n";
        }
        return out;
    };
    const QRect alphaCell = tree->visualItemRect(row_of("Alpha"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, alphaCell.center());
    ASSERT_TRUE(omtest::wait_until([&] { return tree->currentItem() == row_of("Alpha"); }));
    ASSERT_EQ(QApplication::focusWidget(), tree);
    const std::string before = places();

    // A double click opens the editor, which is cancelled; then Alpha turns
    // overdue and the window's next update shows the bar.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [](OmDialogQt& d) {
        EXPECT_NE(dynamic_cast<RirizEntryQt*>(&d), nullptr) << d.objectName().toStdString();
    });
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, alphaCell.center());
    ASSERT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }))
        << asked();
    // The closed editor goes at the next turn of the event loop, and lets
    // the window's updates run again.
    ASSERT_TRUE(omtest::wait_until([w] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w->findChildren<RirizEntryQt*>().isEmpty();
    }));
    RirizEntry* alpha = entry(*w, "Alpha");
    ASSERT_NE(alpha, nullptr);
    // Told in the bar alone (as the notification settings let a user have
    // it): no alert box comes up to take the focus.
    w->edit_notify().get_scheme_id(Zizev::C_NotifyOverdue)->set_response(40);
    alpha->edit_due().set_due_orig(OmDate(2027, 0, 1, 17, 0, 0, 0, 0));
    alpha->edit_due().recalculate_due();
    alpha->mark_changed("test", true);
    ASSERT_EQ(w->run_full_recalculate(), OmErrC_ok) << error_text();
    // The full pass showed its progress in a window of its own.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(QApplication::focusWidget(), tree);
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([&] { return bar->isVisible(); }));
    ASSERT_GE(bar->get_tree()->topLevelItemCount(), 1);
    EXPECT_EQ(bar->get_tree()->topLevelItem(0)->text(0).toStdString(), "OVERDUE: Alpha");
    QApplication::processEvents();
    omtest::shoot(*w, "notify_bar_moves_nothing");

    EXPECT_EQ(places(), before);
    EXPECT_EQ(QApplication::focusWidget(), tree)
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("nothing"));
    // Down moves the selection in the tree.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w,
                    Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), row_of("Beta"));
    // Tab, round the window and back to the tree, never stops in the bar
    // (nor does any other move of the focus along the window, such as the
    // one away from a focused widget that goes).
    std::vector<std::string> stops;
    for (int n = 0; n < 200; ++n) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << n;
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == tree) {
            break;
        }
        if (at != nullptr && bar->isAncestorOf(at)) {
            stops.push_back(at->objectName().toStdString());
        }
    }
    EXPECT_TRUE(stops.empty()) << stops.front();
}

// A start-up script of a file the user trusts that stops on a variable its
// object does not have is told in the notification bar, in its own words,
// not only logged: the user learns that the script did not do its work.
TEST_F(NotificationsTest, AStartupScriptThatStopsIsTold)
{
    const std::string file = project_file();
    {
        Zizev p;
        // Made by another hand: nothing of it runs here.
        p.set_scripts_off(true);
        ASSERT_EQ(p.load(file, false, "", false, false, false), OmErrC_ok) << error_text();
        p.add_script(new OmDBScript("on_startup", "OmSet('Owner', 'Pat');", ""));
        ASSERT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    start_app({file});
    // The user trusts the file's scripts when asked.
    script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Yes);
    RirizMainQt* w = ProgramFixture::open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    ASSERT_EQ(w->do_periodic_update(), OmErrC_ok) << error_text();
    std::vector<std::string> texts;
    for (int i = 0; i < w->get_notify().get_nnotifications(); ++i) {
        texts.push_back(w->get_notify().get_notification(i)->get_message());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Script errors in on_startup:1: Error: Unknown variable Owner"),
              texts.end())
        << join_texts(texts);
}

} // namespace
