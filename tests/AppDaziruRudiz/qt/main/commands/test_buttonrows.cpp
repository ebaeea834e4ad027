// The planner window's button rows, its application menu and the Script
// menu with its buttons.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "LibCore/application/omapplication.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <set>

namespace
{

class ButtonRowsTest : public CommandsFixture
{
protected:
    // The row's items left to right: an action button by its action's
    // name, other widgets by their own, "[]" for an embedded row and "~"
    // for the stretching space.
    static std::vector<std::string> row(const OmButtonBoxQt& box)
    {
        std::vector<std::string> out;
        QHBoxLayout* layout = box.get_button_layout();
        for (int i = 0; layout != nullptr && i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            QWidget* widget = item->widget();
            if (widget == nullptr) {
                if (item->spacerItem() != nullptr) {
                    out.push_back("~");
                }
                continue;
            }
            if (auto* b = qobject_cast<OmButtonQt*>(widget); b != nullptr && b->get_action()) {
                out.push_back(b->get_action()->objectName().toStdString());
            } else if (qobject_cast<OmButtonBoxQt*>(widget) != nullptr) {
                out.push_back("[]");
            } else {
                out.push_back(widget->objectName().toStdString());
            }
        }
        return out;
    }
    // The names the window has, in the given order.
    static std::vector<std::string> present(RirizMainQt& w, std::vector<std::string> names)
    {
        std::vector<std::string> out;
        for (const std::string& n : names) {
            if (n.rfind("action", 0) != 0 ||
                w.findChild<QAction*>(QString::fromStdString(n)) != nullptr) {
                out.push_back(n);
            }
        }
        return out;
    }
    // Whether a button of the action shows in the row, or in the row it is
    // embedded in.
    static bool shown_in(const OmButtonBoxQt& box, const char* action)
    {
        const QWidget* outer = box.parentWidget();
        for (OmButtonQt* b : outer->findChildren<OmButtonQt*>()) {
            if (b->get_action() != nullptr && b->get_action()->objectName() == action &&
                !b->isHidden()) {
                return true;
            }
        }
        return false;
    }
};

// The main row: help at the far left, the application button at the far
// right, the context and session rows embedded between.
TEST_F(ButtonRowsTest, RowsHoldTheirButtonsInOrder)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->get_button_box(), nullptr);
    EXPECT_EQ(row(*w->get_button_box()),
              present(*w, {"helpButton", "actionAddNote", "actionCreateEntry", "actionLink",
                           "actionComplete", "[]", "~", "[]", "actionDetails", "actionRecalculate",
                           "cloudButton", "appButton"}));
    EXPECT_EQ(row(*w->get_active_box()),
              present(*w, {"~", "[]", "actionStopSession", "actionGoToSession"}));
    const std::vector<std::string> context =
        present(*w, {"actionSortDayType",   "actionSortDayTime",  "actionCalPrevMonth",
                     "actionCalPrevWeek",   "actionCalPrevDay",   "actionCalToday",
                     "actionCalNextDay",    "actionCalNextWeek",  "actionCalNextMonth",
                     "actionCalGoDate",     "actionMovePlanUp",   "actionMovePlanDown",
                     "actionPlanMenu",      "actionLockSession",  "actionFirstTask",
                     "actionNextTask",      "actionPreviousTask", "actionCreateChild",
                     "actionCreateSibling", "actionEditEntry",    "actionCopy",
                     "actionCut",           "actionPaste",        "actionPasteAs",
                     "actionShowHTML",      "actionCloseTab",     "~"});
    EXPECT_EQ(row(*w->get_context_box()), context);
    ASSERT_NE(w->get_calc_button(), nullptr);

    // The details pane's rows put the window's buttons in front of its own.
    const std::vector<std::string> row0 =
        row(*w->findChild<EntryDetailsQt*>("detailsPane")->get_button_box(0));
    const std::vector<std::string> front0 = present(
        *w, {"actionEdit", "actionComplete", "actionPostponeDay", "actionStopSessionDetails"});
    ASSERT_GE(row0.size(), front0.size());
    EXPECT_EQ(std::vector<std::string>(row0.begin(), row0.begin() + front0.size()), front0);

    w->resize(1431, 743);
    QApplication::processEvents();
    shoot(*w, "rows_main_window");
    // With an entry selected the context row holds its most buttons.
    OmIdList one;
    one.add(OmId(entry(*w, "Alpha")->get_id(), -1, -1));
    w->set_selected(one);
    QApplication::processEvents();
    shoot(*w, "rows_main_window_selected");
    for (const char* tab : {"dayTab", "weekTab", "monthTab", "planningTab", "dayListTab"}) {
        if (w->show_tab(tab)) {
            QApplication::processEvents();
            shoot(*w, (std::string("rows_main_window_") + tab).c_str());
        }
    }
}

// The details pane's extended rows (1 and 2) start closed and open and close
// together with the pane's toolbar button, as the user sees them: at the
// first display of an entry and for every entry after one open and close.
TEST_F(ButtonRowsTest, TheDetailsPanesExtendedRowsStartClosedAndGoTogether)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    design_size(*w);
    auto* pane = w->findChild<EntryDetailsQt*>("detailsPane");
    ASSERT_NE(pane, nullptr);
    OmButtonBoxQt* row1 = pane->get_button_box(1);
    OmButtonBoxQt* row2 = pane->get_button_box(2);
    // What the user sees of rows 1 and 2: closed, or one of them shown.
    const auto open = [&] {
        QApplication::processEvents();
        return std::make_pair(row1->isVisible(),
                              row2->isVisible() || (row2->is_merged() && row1->isVisible()));
    };
    const auto pick = [&](const char* title) {
        OmIdList one;
        one.add(OmId(entry(*w, title)->get_id(), -1, -1));
        w->set_selected(one);
    };
    pick("Alpha");
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(open(), std::make_pair(false, false)) << "at the first display";
    shoot(*w, "rows_details_closed");
    QTest::mouseClick(pane->get_toolbar_button(), Qt::LeftButton);
    EXPECT_EQ(open(), std::make_pair(true, true));
    shoot(*w, "rows_details_open");
    QTest::mouseClick(pane->get_toolbar_button(), Qt::LeftButton);
    EXPECT_EQ(open(), std::make_pair(false, false));
    pick("Beta");
    EXPECT_EQ(open(), std::make_pair(false, false)) << "another entry";
    QTest::mouseClick(pane->get_toolbar_button(), Qt::LeftButton);
    EXPECT_EQ(open(), std::make_pair(true, true)) << "opened again";
    // Narrower and wider again, the pane still beside the views: row 2
    // leaves row 1 and comes back, and shows only while row 1 does.
    const auto width = [&](int to) {
        w->resize(to, 743);
        EXPECT_TRUE(omtest::wait_until([&] { return w->width() == to; })) << to;
        EXPECT_TRUE(pane->isVisible()) << to;
    };
    const int narrow = std::max(RirizMainQt::C_DetailsMinWidth + 10, w->minimumSizeHint().width());
    ASSERT_LT(narrow, 1431);
    width(narrow);
    EXPECT_EQ(open(), std::make_pair(true, true));
    QTest::mouseClick(pane->get_toolbar_button(), Qt::LeftButton);
    width(1431);
    EXPECT_EQ(open(), std::make_pair(false, false));
    width(narrow);
    EXPECT_EQ(open(), std::make_pair(false, false));
}

// A hide-when-disabled button leaves its row while its action is off; the
// recalculate button stays.
TEST_F(ButtonRowsTest, ButtonsFollowTheirActions)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int alpha = entry(*w, "Alpha")->get_id();
    w->set_selected(OmIdList());
    EXPECT_FALSE(shown_in(*w->get_button_box(), "actionComplete"));
    EXPECT_TRUE(shown_in(*w->get_button_box(), "actionRecalculate"));
    EXPECT_TRUE(shown_in(*w->get_button_box(), "actionAddNote"));
    // Recalculate is an icon button like its neighbours: the icon tells the
    // state of the plan, and no text stands beside it.
    QAbstractButton* calc = w->get_calc_button();
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->text().isEmpty()) << calc->text().toStdString();
    EXPECT_FALSE(calc->icon().isNull());
    EXPECT_EQ(calc->size(), QSize(32, 32));
    auto* recalc = w->findChild<QAction*>("actionRecalculate");
    ASSERT_NE(recalc, nullptr);
    EXPECT_EQ(recalc->text(), "Recalculate");
    EXPECT_EQ(recalc->toolTip(), "Redo all calculations.");
    OmIdList one;
    one.add(OmId(alpha, -1, -1));
    w->set_selected(one);
    EXPECT_TRUE(shown_in(*w->get_button_box(), "actionComplete"));
    // The day list's sort buttons show on the day list only.
    ASSERT_TRUE(w->show_tab("treeTab"));
    EXPECT_FALSE(shown_in(*w->get_context_box(), "actionSortDayType"));
    ASSERT_TRUE(w->show_tab("dayListTab"));
    EXPECT_TRUE(shown_in(*w->get_context_box(), "actionSortDayType"));
}

TEST_F(ButtonRowsTest, ScriptShortcutsStartWithShiftM)
{
    struct Case {
        const char* text;
        QKeySequence keys;
    };
    const Case cases[] = {
        {"", QKeySequence()},
        {"x", QKeySequence("Shift+M, X")},
        {"gT", QKeySequence("Shift+M, G, Shift+T")},
        {"ab1", QKeySequence("Shift+M, A, B, 1")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RirizMainQt::script_keys(c.text), c.keys) << c.text;
    }
}

// A script that stops on the second of three entries leaves the third
// alone.
TEST_F(ButtonRowsTest, AScriptStoppedOnOneEntryLeavesTheRest)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    auto* gamma = new RirizEntry;
    gamma->set_entrytype('T');
    gamma->set_summary("Gamma");
    ASSERT_EQ(p.add_object(gamma, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1), OmErrC_ok);
    RirizEntry* alpha = entry(*w, "Alpha");
    RirizEntry* beta = entry(*w, "Beta");
    ASSERT_EQ(alpha->add_script(new OmDBScript("Go", "var a = 1;", "")), OmErrC_ok);
    ASSERT_EQ(beta->add_script(new OmDBScript("Go", "throw 'stopped here';", "")), OmErrC_ok);
    ASSERT_EQ(gamma->add_script(new OmDBScript("Go", "throw 'ran too far';", "")), OmErrC_ok);
    // The user trusts this file's scripts.
    const auto saved = om_dbnative_hooks().trusted;
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    OmIdList three;
    for (RirizEntry* e : {alpha, beta, gamma}) {
        three.add(OmId(e->get_id(), -1, -1));
    }
    w->set_selected(three);
    w->run_script("Go");
    om_dbnative_hooks().trusted = saved;
    EXPECT_EQ(alpha->edit_script("Go")->get_error_text(), "");
    EXPECT_NE(beta->edit_script("Go")->get_error_text().find("stopped here"), std::string::npos)
        << error_text();
    EXPECT_EQ(gamma->edit_script("Go")->get_error_text(), "");
}

// The Script menu lists the first selected entry's scripts; the window's
// script row shows them last first.
TEST_F(ButtonRowsTest, ScriptsFollowTheSelection)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    RirizEntry* alpha = entry(*w, "Alpha");
    auto* gamma = new RirizEntry;
    gamma->set_entrytype('T');
    gamma->set_summary("Gamma");
    ASSERT_EQ(p.add_object(gamma, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1), OmErrC_ok);
    ASSERT_EQ(alpha->add_script(new OmDBScript("First", "var a = 1;", "f")), OmErrC_ok);
    ASSERT_EQ(alpha->add_script(new OmDBScript("Second", "var b = 2;", "")), OmErrC_ok);

    auto* scripts = w->findChild<QMenu*>("menuScript");
    ASSERT_NE(scripts, nullptr);
    // Before any selection the form's menu stands there, empty.
    EXPECT_TRUE(scripts->menuAction()->isVisible());
    EXPECT_TRUE(scripts->actions().isEmpty());
    OmIdList ids;
    ids.add(OmId(alpha->get_id(), -1, -1));
    w->set_selected(ids);
    std::vector<std::string> names;
    for (QAction* a : scripts->actions()) {
        names.push_back(a->text().toStdString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(scripts->menuAction()->isVisible());
    EXPECT_EQ(scripts->actions().value(0)->shortcut(), QKeySequence("Shift+M, F"));
    EXPECT_EQ(row(*w->get_macro_box()),
              (std::vector<std::string>{"~", "script_Second", "script_First"}));

    // With no selection the menu stays, emptied; an entry without scripts
    // takes it away, and then no selection leaves it away; an entry with
    // scripts brings it back.
    w->set_selected(OmIdList());
    EXPECT_TRUE(scripts->menuAction()->isVisible());
    EXPECT_TRUE(scripts->actions().isEmpty());
    OmIdList plain;
    plain.add(OmId(gamma->get_id(), -1, -1));
    w->set_selected(plain);
    EXPECT_FALSE(scripts->menuAction()->isVisible());
    w->set_selected(OmIdList());
    EXPECT_FALSE(scripts->menuAction()->isVisible());
    EXPECT_TRUE(scripts->actions().isEmpty());
    w->set_selected(ids);
    EXPECT_TRUE(scripts->menuAction()->isVisible());
    EXPECT_EQ(scripts->actions().size(), 2);
}

// With the details dragged over the views the script buttons stand in the
// details pane's row, in menu order; a run says what it runs while it runs;
// the two schema commands open their dialogs, the schema after its offer
// to save.
TEST_F(ButtonRowsTest, ScriptButtonsFollowThePanesAndTheSchemaCommandsOpenTheirDialogs)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    RirizEntry* alpha = entry(*w, "Alpha");
    ASSERT_EQ(alpha->add_script(new OmDBScript("First", "var a = 1;", "")), OmErrC_ok);
    ASSERT_EQ(alpha->add_script(new OmDBScript("Second", "var b = 2;", "")), OmErrC_ok);
    auto* splitter = w->findChild<QSplitter*>("mainSplitter");
    ASSERT_NE(splitter, nullptr);
    EntryDetailsQt* pane = w->findChild<EntryDetailsQt*>("detailsPane");
    ASSERT_NE(pane, nullptr);
    OmIdList ids;
    ids.add(OmId(alpha->get_id(), -1, -1));
    w->resize(1400, 800);
    ASSERT_EQ(w->handle_selection(true, false), OmErrC_ok);
    ASSERT_TRUE(w->details_shown());
    QApplication::processEvents();
    ASSERT_TRUE(w->main_visible());
    const int total = splitter->width();
    splitter->setSizes({0, total});
    QApplication::processEvents();
    ASSERT_FALSE(w->main_visible()) << splitter->sizes()[0];
    w->set_selected(OmIdList());
    w->set_selected(ids);
    std::vector<std::string> paneRow = row(*pane->get_macro_box());
    paneRow.erase(std::remove(paneRow.begin(), paneRow.end(), "~"), paneRow.end());
    EXPECT_EQ(paneRow, (std::vector<std::string>{"script_First", "script_Second"}));
    EXPECT_EQ(row(*w->get_macro_box()), std::vector<std::string>{}) << "the views' row is empty";
    splitter->setSizes({total / 2, total - total / 2});
    QApplication::processEvents();
    ASSERT_TRUE(w->main_visible());
    w->set_selected(OmIdList());
    w->set_selected(ids);
    EXPECT_EQ(row(*w->get_macro_box()),
              (std::vector<std::string>{"~", "script_Second", "script_First"}));

    // The run's status, read whenever the event loop turns during it.
    std::set<std::string> statuses;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { statuses.insert(omapplication().foreground_status()); });
    watch.start();
    // Scripts of the project run once the user trusts them.
    script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_Yes);
    w->run_script("Second");
    watch.stop();
    EXPECT_EQ(statuses.count("Running Second for Alpha..."), 1u)
        << ::testing::PrintToString(statuses);
    EXPECT_EQ(omapplication().foreground_status(), "") << "and nothing once it has run";

    // DB Schema with unsaved changes: the offer to save, then the dialog.
    ASSERT_EQ(project(*w).add_note("call the bank"), OmErrC_ok);
    ASSERT_TRUE(w->needs_save());
    std::vector<std::string> opened;
    const auto note = [&opened](OmDialogQt& d) { opened.push_back(d.objectName().toStdString()); };
    script(OmWidgetMgrQt::E_ModalMessage, 0, OmMessageBox::C_No);
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", note);
    w->findChild<QAction*>("actionObjectSpecs")->trigger();
    EXPECT_TRUE(omtest::wait_until([&] { return opened.size() == 1; })) << asked();
    EXPECT_NE(asked().find(":Spec Edit"), std::string::npos) << asked();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", note);
    w->findChild<QAction*>("actionGlobalScripts")->trigger();
    EXPECT_TRUE(omtest::wait_until([&] { return opened.size() == 2; })) << asked();
    EXPECT_EQ(opened, (std::vector<std::string>{"OmSpecListQt", "OmGlobalScriptQt"}));
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace
