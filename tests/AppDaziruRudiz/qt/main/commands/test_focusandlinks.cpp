// The focus page's recommendation, the Link command's mark, a pending cut
// cancelled by Cut, and the query commands' pages: the result tab, its
// export and its HTML page.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "LibCore/application/omapplication.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <set>

namespace
{

class FocusAndLinksTest : public CommandsFixture
{
protected:
    static QString focus_text(RirizMainQt& w)
    {
        auto* box = w.findChild<OmButtonBoxQt*>("focusButtonBox");
        auto* label = w.findChild<QLabel*>("focusLabel");
        if (box == nullptr || label == nullptr || box->isHidden()) {
            return QString();
        }
        return label->text();
    }
    static OmIdList one(const RirizEntry& e)
    {
        OmIdList ids;
        ids.add(OmId(e.get_id(), -1, -1));
        return ids;
    }
};

// The clock stands at 3 January 2027, 09:00.
TEST_F(FocusAndLinksTest, TheFocusPageRecommendsWhatHasBegun)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    const int user = RirizQtData::instance().get_user();
    for (const char* done : {"Alpha", "Beta"}) {
        entry(*w, done)->set_completion(100, true);
    }
    auto* meet = new RirizEntry;
    meet->set_entrytype('A');
    meet->set_summary("Stand-up");
    meet->edit_props().set_resource_orig(user);
    // Began five minutes ago.
    meet->edit_etime().set_orig_date(
        OmDateSlot(OmDate(2027, 0, 3, 8, 55, 0, 0, 0), OmDate(2027, 0, 3, 9, 30, 0, 0, 0)));
    ASSERT_EQ(p.add_object(meet, &p, ZaZorad::C_EntryTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(p.update_vars(-1, true), OmErrC_ok);
    w->set_selected(OmIdList());
    ASSERT_TRUE(w->show_tab("focusTab"));
    ASSERT_EQ(w->update_display(), OmErrC_ok) << error_text();
    OmDate due;
    ASSERT_EQ(w->get_display().get_first_task(user, due, true), meet->get_id());
    EXPECT_EQ(w->get_selected().first_id(), meet->get_id());
    // The focus page selects its first task; with another entry selected,
    // the first task is recommended.
    w->set_selected(one(*entry(*w, "Alpha")));
    EXPECT_EQ(focus_text(*w), "Recommended: Stand-up");

    // Once it is the selection, nothing more to recommend.
    w->set_selected(one(*meet));
    EXPECT_EQ(focus_text(*w), "");
    // Off the focus page the row is hidden.
    w->set_selected(OmIdList());
    ASSERT_TRUE(w->show_tab("summaryTab"));
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    EXPECT_EQ(focus_text(*w), "");

    // An appointment that begins in an hour is not recommended yet.
    meet->edit_etime().set_orig_date(
        OmDateSlot(OmDate(2027, 0, 3, 10, 0, 0, 0, 0), OmDate(2027, 0, 3, 10, 30, 0, 0, 0)));
    ASSERT_EQ(p.update_vars(-1, true), OmErrC_ok);
    ASSERT_TRUE(w->show_tab("focusTab"));
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    EXPECT_EQ(focus_text(*w), "");
}

// A task is recommended by its plans: planned time that has begun makes
// it the recommendation, plans that start tomorrow do not.
TEST_F(FocusAndLinksTest, ATaskIsRecommendedOnceItsPlannedTimeHasBegun)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    const int user = RirizQtData::instance().get_user();
    RirizEntry* alpha = entry(*w, "Alpha");
    RirizEntry* beta = entry(*w, "Beta");
    beta->set_completion(100, true);
    alpha->edit_props().set_resource_orig(user);
    ASSERT_TRUE(w->show_tab("focusTab"));
    const struct {
        const char* name;
        OmDateSlot planned;
        const char* shown;
    } cases[] = {
        {"plans from tomorrow",
         OmDateSlot(OmDate(2027, 0, 4, 9, 0, 0, 0, 0), OmDate(2027, 0, 4, 10, 0, 0, 0, 0)), ""},
        {"planned time begun an hour ago",
         OmDateSlot(OmDate(2027, 0, 3, 8, 0, 0, 0, 0), OmDate(2027, 0, 3, 10, 0, 0, 0, 0)),
         "Recommended: Alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alpha->edit_plan().edit_planned().clear();
        alpha->edit_plan().edit_planned().add(c.planned, -1);
        ASSERT_EQ(p.update_vars(-1, true), OmErrC_ok);
        ASSERT_TRUE(alpha->get_plan().has_plans());
        EXPECT_FALSE(alpha->get_plan().get_plannedstart().is_ok() &&
                     alpha->get_plan().get_plannedstart() < OmDateUtils::now() && *c.shown == '\0')
            << "the recorded start agrees with the plans";
        w->set_selected(one(*beta));
        ASSERT_EQ(w->update_display(), OmErrC_ok) << error_text();
        OmDate due;
        ASSERT_EQ(w->get_display().get_first_task(user, due, true), alpha->get_id());
        w->set_selected(one(*beta));
        EXPECT_EQ(focus_text(*w).toStdString(), c.shown);
    }
}

TEST_F(FocusAndLinksTest, LinkMarksThenUnmarksAndCutCancelsAPendingCut)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    RirizEntry* alpha = entry(*w, "Alpha");
    RirizEntry* beta = entry(*w, "Beta");
    ASSERT_TRUE(w->show_tab("treeTab"));
    w->set_selected(one(*alpha));
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActLink), OmErrC_ok) << error_text();
    EXPECT_EQ(w->get_link_from(), alpha->get_id());
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActLink), OmErrC_ok) << error_text();
    EXPECT_EQ(w->get_link_from(), -1);

    // Details dragged over the whole window: starting a link closes them,
    // so that the other end can be picked in a view.
    w->resize(1400, 800);
    ASSERT_EQ(w->handle_selection(true, false), OmErrC_ok);
    ASSERT_TRUE(w->details_shown());
    auto* splitter = w->findChild<QSplitter*>("mainSplitter");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({0, 1400});
    QApplication::processEvents();
    ASSERT_LT(w->width() - w->get_entry_display()->width(), 100);
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActLink), OmErrC_ok) << error_text();
    EXPECT_EQ(w->get_link_from(), alpha->get_id());
    EXPECT_FALSE(w->details_shown());
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActLink), OmErrC_ok) << error_text();

    // Cut while a cut is pending only cancels it, whatever is selected.
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActCut), OmErrC_ok) << error_text();
    ASSERT_TRUE(w->get_clipboard().objects_cut());
    w->set_selected(one(*beta));
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActCut), OmErrC_ok) << error_text();
    EXPECT_FALSE(w->get_clipboard().objects_cut());

    // Stop Session with no session open asks nothing and keeps the
    // selection.
    const std::size_t runs = OmWidgetMgrQt::test_log().size();
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActStopSession), OmErrC_ok) << error_text();
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs) << asked();
    EXPECT_EQ(w->get_selected(), one(*beta));
}

// The keys go back to the tree when the entry editor closes, whether it
// was opened from the tree or by the details pane's Edit button (whose
// click took the focus): Down then moves on to the next entry.
TEST_F(FocusAndLinksTest, AClosedEditorGivesTheKeysBackToTheTree)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    design_size(*w);
    const int alpha = entry(*w, "Alpha")->get_id();
    const int beta = entry(*w, "Beta")->get_id();
    ASSERT_TRUE(w->show_tab("treeTab"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* tree = w->findChild<OmTreeWidgetQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    enum Opener { DoubleClick, EditButton };
    for (const Opener opener : {DoubleClick, EditButton}) {
        SCOPED_TRACE(opener == DoubleClick ? "double click" : "Edit button");
        QTreeWidgetItem* row = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr && row == nullptr; ++it) {
            row = tree->get_item_id(*it).m_id == alpha ? *it : nullptr;
        }
        ASSERT_NE(row, nullptr);
        const QPoint at(tree->visualItemRect(row).left() + 20,
                        tree->visualItemRect(row).center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(omtest::wait_until([&] { return w->get_selected().first_id() == alpha; }));
        ASSERT_TRUE(omtest::wait_until([&] { return w->details_shown(); }));
        bool edited = false;
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "",
               [&](OmDialogQt& d) { edited = dynamic_cast<RirizEntryQt*>(&d) != nullptr; });
        if (opener == DoubleClick) {
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QPushButton* edit = nullptr;
            for (OmButtonQt* b : w->get_entry_display()->findChildren<OmButtonQt*>()) {
                if (b->isVisible() && b->get_action() != nullptr &&
                    b->get_action()->objectName() == "actionEdit") {
                    edit = b;
                }
            }
            ASSERT_NE(edit, nullptr);
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        ASSERT_TRUE(omtest::wait_until([&] { return edited; })) << asked();
        // The desktop gives the window back its activation once the
        // editor has gone; the window's focus then goes where it points.
        ASSERT_TRUE(omtest::wait_until([] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<RirizEntryQt*>(top) != nullptr && top->isVisible()) {
                    return false;
                }
            }
            return true;
        }));
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(omtest::wait_until([&] { return QApplication::focusWidget() == tree; }))
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "no focus");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(omtest::wait_until([&] { return w->get_selected().first_id() == beta; }));
    }
}

TEST_F(FocusAndLinksTest, QueryTabsExportAndShowTheirResult)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    ASSERT_TRUE(w->show_tab("treeTab"));

    // Export with no result page on show: told so, nothing written.
    om_messagebox_test_messages().clear();
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActExportQuery), OmErrC_ok) << error_text();
    ASSERT_EQ(om_messagebox_test_messages().size(), 1u) << asked();
    EXPECT_EQ(om_messagebox_test_messages()[0],
              "You need to be viewing the query you wish to export.");
    EXPECT_NE(asked().find(":Export CSV"), std::string::npos) << asked();
    // Show HTML there does nothing.
    const std::size_t runs = OmWidgetMgrQt::test_log().size();
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActShowHTML), OmErrC_ok);
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs);

    auto* query = new OmQuery;
    query->set_name("Every");
    query->set_text("Field: Title=T, From=e, Value=Title;\n"
                    "Condition: From=e, Value=Title, Regex=.*;");
    // As the schema editor and a saved file leave it: parsed.
    ASSERT_EQ(query->parse(false, nullptr), OmErrC_ok);
    ASSERT_EQ(p.add_object(query, &p, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(w->setup_queries(), OmErrC_ok);
    const int before = tabs->count();
    ASSERT_EQ(w->run_query("Every", {}), OmErrC_ok) << error_text();
    ASSERT_EQ(tabs->count(), before + 1);
    const int at = tabs->currentIndex();
    EXPECT_EQ(tabs->tabText(at), "Every");
    EXPECT_FALSE(tabs->tabIcon(at).isNull()) << "the query tab's icon";
    auto* result = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
    ASSERT_NE(result, nullptr);
    // Rows come sorted by their first column.
    ASSERT_GE(result->get_rows(), 2);
    for (int r = 1; r < result->get_rows(); ++r) {
        EXPECT_LE(result->get_entry(0, r - 1).get_text(), result->get_entry(0, r).get_text()) << r;
    }

    // Show HTML: a page titled with the tab's text.
    std::string title;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "",
           [&](OmDialogQt& d) { title = d.windowTitle().toStdString(); });
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActShowHTML), OmErrC_ok) << error_text();
    QApplication::processEvents();
    EXPECT_EQ(title, "Every") << asked();
}

// Full Recalculate says so while it runs; Refresh runs the query of a
// result page again and recomputes the timesheet on show.
namespace
{
// Notes the application's foreground status at every event.
class StatusWatch : public QObject
{
public:
    bool eventFilter(QObject*, QEvent*) override
    {
        m_seen.insert(omapplication().foreground_status());
        return false;
    }
    std::set<std::string> m_seen;
};
} // namespace

TEST_F(FocusAndLinksTest, FullRecalculateSaysSoAndRefreshRunsThePageAgain)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    ASSERT_NE(tabs, nullptr);

    // The status is read at every event sent during the pass (the pass runs
    // without turning the event loop, but redraws as it goes).
    StatusWatch watch;
    qApp->installEventFilter(&watch);
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActRecalculate), OmErrC_ok) << error_text();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.m_seen.count("Full Recalculate..."), 1u)
        << ::testing::PrintToString(watch.m_seen);
    EXPECT_EQ(omapplication().foreground_status(), "") << "popped at the end";

    auto* query = new OmQuery;
    query->set_name("Every");
    query->set_text("Field: Title=T, From=e, Value=Title;\n"
                    "Condition: From=e, Value=Title, Regex=.*;");
    ASSERT_EQ(query->parse(false, nullptr), OmErrC_ok);
    ASSERT_EQ(p.add_object(query, &p, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
    ASSERT_EQ(w->setup_queries(), OmErrC_ok);
    ASSERT_EQ(w->run_query("Every", {}), OmErrC_ok) << error_text();
    auto* result = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
    ASSERT_NE(result, nullptr);
    const int rows = result->get_rows();
    const int pages = tabs->count();
    auto* added = new RirizEntry;
    added->set_entrytype('T');
    added->set_summary("Zeta");
    ASSERT_EQ(p.add_object(added, &p, ZaZorad::C_EntryTag, "", -1, std::string(), -1), OmErrC_ok);
    EXPECT_EQ(result->get_rows(), rows) << "not before the refresh";
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActRefresh), OmErrC_ok) << error_text();
    EXPECT_EQ(tabs->count(), pages) << "the same page, run again";
    ASSERT_EQ(tabs->currentWidget(), result);
    EXPECT_EQ(result->get_rows(), rows + 1);
}

} // namespace
