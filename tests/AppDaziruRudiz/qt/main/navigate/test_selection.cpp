// A pick in any view of the planner window, made with the user's own click,
// takes the window's one selection path: the details pane shows the entry,
// a pending Link is completed with it, commands picked on another entry are
// dropped, the tree opens the way to it, and the selection's date is the
// view's. The query menu finds a query's own tab past search results that
// bear its name, and the details pane keeps to one width rule.
#include "AppDaziruRudiz/qt/main/commands/commandsfixture.h"
#include "AppDaziruRudiz/qt/main/navigate/plannedtasks.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibGui/qt/widgets/omtableviewqt.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// What a pick in the view gives the selection's date.
enum class Dated { Blank, Kept, ViewDay };

// How the user brings a view up: its tab, a stored query from the Query
// menu, or a search with its results in a tab.
enum class Opens { Tab, Query, Search };
// What the user clicks on in it: the entry's row in the task tree (the rows
// above opened first), its row in another list, a link to it on a page, or
// the cell with its title in a result table.
enum class Click { TreeRow, Row, Link, Cell };

struct View {
    const char* name;
    Dated dated;
    Opens opens;
    const char* page; // the tab's page, or the text searched for
    const char* widget;
    Click click;
};

void PrintTo(const View& view, std::ostream* os)
{
    *os << view.name;
}

void click_at(QWidget* target, const QPoint& at)
{
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

// A right click as the window system delivers it: through the window, which
// turns the press into the context-menu request.
void right_click_at(QWidget* target, const QPoint& at)
{
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, target->mapTo(top, at));
}

// The object name of the pop-up menu that the action opened and closed
// again; "" when none came. The menu runs a loop of its own inside the
// action: this looks for it from inside that loop, however slowly it comes.
std::string popup_opened_by(const std::function<void()>& action)
{
    for (int n = 0; n < 10 && QApplication::activePopupWidget() != nullptr; ++n) {
        QApplication::activePopupWidget()->close();
    }
    std::string shown;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName().toStdString();
            poll.stop();
            popup->close();
        } else if (waited.elapsed() > omtest::C_EventWaitMs) {
            poll.stop();
        }
    });
    poll.start();
    action();
    poll.stop();
    return shown;
}

// The row of the entry in a list of the window, clicked near its left edge.
bool click_row(OmTreeWidgetQt& list, int id)
{
    for (QTreeWidgetItemIterator it(&list); *it != nullptr; ++it) {
        if (list.get_item_id(*it).m_id != id) {
            continue;
        }
        list.scrollToItem(*it);
        const QRect r = list.visualItemRect(*it);
        if (!r.isValid()) {
            return false;
        }
        click_at(list.viewport(), QPoint(r.left() + 20, r.center().y()));
        return true;
    }
    return false;
}

// The first link to the entry on any page under the widget. For a calendar
// cell its day comes back too.
bool click_link(QWidget& view, int id, OmDate& day, bool right = false)
{
    std::vector<QTextBrowser*> browsers = {qobject_cast<QTextBrowser*>(&view)};
    for (QTextBrowser* b : view.findChildren<QTextBrowser*>()) {
        browsers.push_back(b);
    }
    for (QTextBrowser* b : browsers) {
        if (b == nullptr || !b->isVisible()) {
            continue;
        }
        QTextDocument* doc = b->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto f = block.begin(); !f.atEnd(); ++f) {
                const QTextFragment part = f.fragment();
                // The calendars' and pages' links name an id after "Id=", the
                // details pane's the entry number alone.
                const QString href = part.charFormat().anchorHref();
                const QString number = href.startsWith("Id=") ? href.mid(3) : href;
                if (!part.charFormat().isAnchor() ||
                    OmId::from_string(number.toStdString()).m_id != id ||
                    (number == href && number != QString::number(id))) {
                    continue;
                }
                QTextCursor at(doc);
                at.setPosition(part.position() + std::min(1, part.length() - 1));
                b->setTextCursor(at);
                b->ensureCursorVisible();
                const QRect r = b->cursorRect(at);
                if (auto* cell = qobject_cast<OmDayViewQt*>(b)) {
                    day = cell->get_day_slot().m_start;
                }
                const QPoint spot(r.right() + 2, r.center().y());
                if (right) {
                    right_click_at(b->viewport(), spot);
                } else {
                    click_at(b->viewport(), spot);
                }
                return true;
            }
        }
    }
    return false;
}

// The cell that shows the entry's title in a result table.
bool click_cell(RirizMainQt& w, const std::string& title)
{
    auto* result = dynamic_cast<OmQueryResultQt*>(w.get_main_tab()->currentWidget());
    if (result == nullptr) {
        return false;
    }
    OmTableViewQt* table = result->get_table();
    QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (model->data(index).toString().toStdString() != title) {
                continue;
            }
            table->scrollTo(index);
            click_at(table->viewport(), table->visualRect(index).center());
            return true;
        }
    }
    return false;
}

QTreeWidgetItem* tree_row(RirizMainQt& w, int id)
{
    auto* tree = w.findChild<RirizTreeQt*>("treeView");
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if (tree->get_item_id(*it).m_id == id) {
            return *it;
        }
    }
    return nullptr;
}

// The entry's row in the task tree, the user having opened the rows above
// it; the tree makes the rows under one as it opens.
bool click_tree(RirizMainQt& w, int id)
{
    const Zizev& p = *dynamic_cast<Zizev*>(w.edit_database());
    std::vector<int> way;
    for (const OmDBObject* up = p.get_object_parent(id); up != nullptr && up != &p;
         up = p.get_object_parent(up->get_id())) {
        way.insert(way.begin(), up->get_id());
    }
    way.push_back(id);
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        QTreeWidgetItem* row = tree_row(w, way[i]);
        if (row == nullptr) {
            return false;
        }
        row->setExpanded(true);
        const int below = way[i + 1];
        if (!omtest::wait_until([&] { return tree_row(w, below) != nullptr; })) {
            return false;
        }
    }
    return click_row(*w.findChild<RirizTreeQt*>("treeView"), id);
}

// Find, the text typed, results in a tab of their own.
void search(RirizMainQt& w, const char* text)
{
    w.findChild<QAction*>("actionFind")->trigger();
    OmSearchFieldQt* field = w.get_search_field();
    field->tabCheckBox->setChecked(true);
    field->searchField->clear();
    QTest::keyClicks(field->searchField, text);
    QTest::mouseClick(field->searchButton, Qt::LeftButton);
}

std::string title_of(RirizMainQt& w, int id)
{
    const RirizEntry* e = dynamic_cast<Zizev*>(w.edit_database())->get_entry_id(id);
    return e != nullptr ? e->get_summary() : std::string();
}

const View C_Views[] = {
    {"tree", Dated::Kept, Opens::Tab, "treeTab", "treeView", Click::TreeRow},
    {"day list", Dated::Blank, Opens::Tab, "dayListTab", "dayList", Click::Row},
    {"summary", Dated::Blank, Opens::Tab, "summaryTab", "summaryPage", Click::Row},
    {"planning", Dated::Blank, Opens::Tab, "planningTab", "planningPage", Click::Row},
    {"project", Dated::Blank, Opens::Tab, "projectTab", "projectPage", Click::Link},
    {"day calendar", Dated::ViewDay, Opens::Tab, "journalTab", "dayView", Click::Link},
    {"week calendar", Dated::ViewDay, Opens::Tab, "weekTab", "weekView", Click::Link},
    {"month calendar", Dated::ViewDay, Opens::Tab, "monthTab", "monthView", Click::Link},
    {"query result", Dated::Blank, Opens::Query, "", "", Click::Cell},
    {"details pane", Dated::Blank, Opens::Tab, "treeTab", "detailsPane", Click::Link},
    {"search result", Dated::Blank, Opens::Search, "Deep", "", Click::Cell},
};

bool show_view(RirizMainQt& w, const View& view)
{
    QTabWidget* tabs = w.get_main_tab();
    switch (view.opens) {
    case Opens::Tab:
        return w.show_tab(view.page);
    case Opens::Query: {
        auto* menu = w.findChild<QMenu*>("menuQuery");
        if (menu == nullptr || menu->actions().isEmpty()) {
            return false;
        }
        menu->actions().first()->trigger();
        break;
    }
    case Opens::Search:
        if (tabs->tabText(tabs->currentIndex()) != view.page) {
            search(w, view.page);
        }
        break;
    }
    return dynamic_cast<OmQueryResultQt*>(tabs->currentWidget()) != nullptr;
}

bool click_in_view(RirizMainQt& w, const View& view, int id, OmDate& day)
{
    QWidget* widget = w.findChild<QWidget*>(view.widget);
    switch (view.click) {
    case Click::TreeRow:
        return click_tree(w, id);
    case Click::Row: {
        // A page's list is the one list under it.
        auto* list = qobject_cast<OmTreeWidgetQt*>(widget);
        if (list == nullptr && widget != nullptr) {
            list = widget->findChild<OmTreeWidgetQt*>();
        }
        return list != nullptr && click_row(*list, id);
    }
    case Click::Link:
        return widget != nullptr && click_link(*widget, id, day);
    case Click::Cell:
        return click_cell(w, title_of(w, id));
    }
    return false;
}

class SelectionFixture : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // A Tuesday morning: every task has its hour today.
        set_now(OmDate(2027, 0, 5, 9, 0, 0, 0, 0));
    }

    // The sample a new project starts with, for two people, and in its
    // task folder "Write report", "Beta" and, under "Alpha", "Deep", an hour
    // each for the first person; Deep is on the project report, due tonight
    // and among the links of Write report. One stored
    // query lists the titles with an "e" in them.
    std::string selection_file()
    {
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath("Pick.omp").toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        auto* bob = new Resource;
        bob->set_username("bob");
        EXPECT_EQ(p.add_object(bob, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1),
                  OmErrC_ok);
        EXPECT_EQ(ProjectSample::fill(p), OmErrC_ok) << error_text();
        RirizEntry* folder = nullptr;
        for (RirizEntry* e : program_entries(p)) {
            if (e->get_summary() == ProjectSample::C_TaskFolder) {
                folder = e;
            }
        }
        if (folder == nullptr) {
            ADD_FAILURE() << "no sample";
            return file;
        }
        const int user = p.get_resource_by_index(0)->get_id();
        const auto add = [&p, user](RirizEntry* parent, const char* title) {
            return add_hour_task(p, parent, title, user);
        };
        RirizEntry* report = add(folder, "Write report");
        RirizEntry* alpha = add(folder, "Alpha");
        RirizEntry* deep = add(alpha, "Deep");
        deep->edit_props().set_report(true);
        // Write report's details link to Deep.
        EXPECT_EQ(report->add_tag(p, deep->get_id()), OmErrC_ok);
        // Due tonight: the calendars show it on today.
        deep->edit_due().set_due_orig(OmDateUtils::start_day(OmDateUtils::now()) +
                                      OmDuration(17 * 3600));
        add(folder, "Beta");
        auto* query = new OmQuery;
        query->set_name("Titles");
        query->set_text("Condition: From=e, Value=Title, Regex=.*e.*;\n"
                        "Field: Title=Title, From=e, Value=Title;");
        EXPECT_EQ(query->parse(false, nullptr), OmErrC_ok) << error_text();
        EXPECT_EQ(p.add_object(query, &p, OmDatabase::C_QueryTag, "", -1, "", -1), OmErrC_ok);
        p.edit_settings().set_issetup(true);
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }

    RirizMainQt* open_window()
    {
        RirizMainQt* w = open(selection_file());
        if (w == nullptr) {
            return nullptr;
        }
        // The plans come from the background pass.
        draw_planned(*w, "Deep");
        return w;
    }

    // Entries at every level.
    static RirizEntry* find(RirizMainQt& w, const char* title)
    {
        for (RirizEntry* e : program_entries(project(w))) {
            if (e->get_summary() == title) {
                return e;
            }
        }
        return nullptr;
    }
    static int id_of(RirizMainQt& w, const char* title)
    {
        const RirizEntry* e = find(w, title);
        return e != nullptr ? e->get_id() : -1;
    }
    static EntryDetailsQt& details(RirizMainQt& w)
    {
        return *w.findChild<EntryDetailsQt*>("detailsPane");
    }
    // Whether every row above the entry's is open, so that it shows.
    static bool opened_to(RirizMainQt& w, int id)
    {
        const QTreeWidgetItem* row = tree_row(w, id);
        if (row == nullptr) {
            return false;
        }
        for (const QTreeWidgetItem* up = row->parent(); up != nullptr; up = up->parent()) {
            if (!up->isExpanded()) {
                return false;
            }
        }
        return true;
    }
    // A click on the entry's row in the tree, with the way to it closed
    // but for what the user opened.
    static void pick_in_tree(RirizMainQt& w, int id)
    {
        ASSERT_TRUE(w.show_tab("treeTab"));
        w.findChild<QAction*>("actionCollapseTree")->trigger();
        ASSERT_TRUE(click_tree(w, id)) << title_of(w, id);
        ASSERT_EQ(w.get_selected().first_id(), id) << title_of(w, id);
    }
    // The window's queued refills done.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    static void click_tab(RirizMainQt& w, const char* page)
    {
        QTabWidget* tabs = w.get_main_tab();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->objectName() == page) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  tabs->tabBar()->tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << page;
    }
    static void pick(RirizMainQt& w, const View& view, int id, OmDate& day)
    {
        ASSERT_TRUE(show_view(w, view)) << view.name;
        day.set_blank();
        // A page may fill in when the program is idle.
        ASSERT_TRUE(omtest::wait_until([&] { return click_in_view(w, view, id, day); }))
            << view.name << ": no " << title_of(w, id) << " to click";
    }
};

class SelectionTest : public SelectionFixture, public ::testing::WithParamInterface<View>
{
};

// Details, commands, the way through the tree and the date after a pick.
TEST_P(SelectionTest, APickTakesEveryStepOfTheSelection)
{
    const View& view = GetParam();
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    const int deep = id_of(*w, "Deep");
    const int report = id_of(*w, "Write report");
    ASSERT_GE(deep, 0);

    // Write report chosen in the tree, with a day from the calendar and one
    // of its commands picked.
    pick_in_tree(*w, report);
    ASSERT_FALSE(opened_to(*w, deep)) << "the tree starts closed";
    const OmDate earlier(2027, 0, 1, 0, 0, 0, 0, 0);
    w->selected_id_date(OmId(report, -1, -1), earlier);
    ASSERT_TRUE(w->details_shown());
    ASSERT_EQ(details(*w).get_entry(), report);
    details(*w).get_selected_cmds().add(OmId(report, 1, -1));
    ASSERT_EQ(find(*w, "Deep")->add_script(new OmDBScript("Tidy up", "var a = 1;", "")), OmErrC_ok);
    auto* scripts = w->findChild<QMenu*>("menuScript");
    ASSERT_NE(scripts, nullptr);

    OmDate day;
    pick(*w, view, deep, day);
    EXPECT_EQ(w->get_selected().first_id(), deep);
    EXPECT_EQ(details(*w).get_entry(), deep) << "the details pane follows";
    EXPECT_TRUE(w->details_shown());
    EXPECT_EQ(details(*w).get_selected_cmds().size(), 0) << "another entry's commands go";
    EXPECT_TRUE(scripts->menuAction()->isVisible()) << "the menus follow: Deep has a script";
    EXPECT_NE(w->findChild<QAction*>("script_Tidy up"), nullptr);
    switch (view.dated) {
    case Dated::Blank:
        EXPECT_TRUE(w->get_selected_date().is_blank()) << w->get_selected_date();
        break;
    case Dated::Kept:
        EXPECT_EQ(w->get_selected_date(), earlier);
        break;
    case Dated::ViewDay:
        EXPECT_FALSE(day.is_blank());
        EXPECT_EQ(w->get_selected_date(), day);
        break;
    }
    shoot(*w, (std::string("selection_") + view.name).c_str());
    // Deep again, where the view still shows it (the details pane shows Deep
    // itself now): the commands picked on it stay.
    details(*w).get_selected_cmds().add(OmId(deep, 1, -1));
    if (click_in_view(*w, view, deep, day)) {
        EXPECT_EQ(details(*w).get_selected_cmds().size(), 1) << "the same entry keeps its commands";
    }
    ASSERT_TRUE(w->show_tab("treeTab"));
    EXPECT_TRUE(opened_to(*w, deep)) << "the way to Deep opens";
    EXPECT_EQ(w->get_selected().first_id(), deep) << "the tree keeps the pick";
}

// Link on Write report, then the other end picked in the view: Deep comes
// to depend on Write report, and the next pick links nothing more.
TEST_P(SelectionTest, APickCompletesAPendingLink)
{
    const View& view = GetParam();
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    const int report = id_of(*w, "Write report");
    const int deep = id_of(*w, "Deep");
    const int beta = id_of(*w, "Beta");
    pick_in_tree(*w, report);
    w->findChild<QAction*>("actionLink")->trigger();
    ASSERT_EQ(w->get_link_from(), report) << error_text();

    OmDate day;
    pick(*w, view, deep, day);
    const std::vector<int>& on = find(*w, "Deep")->get_depend().get_depend_ids();
    EXPECT_NE(std::find(on.begin(), on.end(), report), on.end()) << "Deep waits for Write report";
    EXPECT_EQ(w->get_link_from(), -1) << "the link is done";
    pick_in_tree(*w, beta);
    EXPECT_TRUE(find(*w, "Beta")->get_depend().get_depend_ids().empty())
        << "a later pick links nothing";
}

// The details pane needs room beside the views: a window of 1000 pixels has
// it, one of 999 has not. A change of tab and the window's resize agree, so
// the pane neither flickers nor goes at 1000.
TEST_F(SelectionFixture, TheDetailsPaneKeepsToOneWidthRule)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    auto* splitter = w->findChild<QSplitter*>("mainSplitter");
    const struct {
        int width;
        bool shown;
    } cases[] = {{1001, true}, {1000, true}, {999, false}, {1000, true}, {1431, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        w->resize(c.width, 743);
        ASSERT_TRUE(omtest::wait_until([&] { return w->width() == c.width; }));
        settle();
        EXPECT_EQ(w->split_possible(), c.shown);
        EXPECT_EQ(w->details_shown(), c.shown) << "after the resize";
        click_tab(*w, "summaryTab");
        click_tab(*w, "treeTab");
        settle();
        EXPECT_EQ(w->details_shown(), c.shown) << "after a change of tab";
        if (c.shown) {
            const QList<int> sizes = splitter->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            EXPECT_NEAR(sizes.value(0), total * RirizMainQt::C_DefaultSplit, 3)
                << sizes.value(0) << " of " << total;
        }
    }
    shoot(*w, "selection_width_1431");
}

// Search results for a query's name bear that name too; the query, chosen
// from its menu, still runs into a tab of its own, and the results stay.
TEST_F(SelectionFixture, AQueryRunsPastSearchResultsOfItsName)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    QTabWidget* tabs = w->get_main_tab();
    search(*w, "Titles");
    auto* found = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), "Titles");
    EXPECT_EQ(found->get_nids(), 0) << "no entry is called that";
    const int pages = tabs->count();

    auto* menu = w->findChild<QMenu*>("menuQuery");
    ASSERT_NE(menu, nullptr);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        menu->actions().first()->trigger();
        auto* result = dynamic_cast<OmQueryResultQt*>(tabs->currentWidget());
        ASSERT_NE(result, nullptr);
        EXPECT_NE(result, found) << "the query has a tab of its own";
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Titles");
        EXPECT_GT(result->get_nids(), 0) << "and ran: " << error_text();
        EXPECT_EQ(tabs->count(), pages + 1) << "one tab for the query";
    }
    EXPECT_EQ(found->get_nids(), 0) << "the search results stay as they were";
    shoot(*w, "selection_query_beside_search");
}

// A right click on an entry in the day, week or month calendar opens the
// window's entry menu for it.
TEST_F(SelectionFixture, ARightClickInACalendarOpensTheEntryMenu)
{
    RirizMainQt* w = open_window();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const int deep = id_of(*w, "Deep");
    for (const View& view : C_Views) {
        if (view.dated != Dated::ViewDay) {
            continue;
        }
        SCOPED_TRACE(view.name);
        ASSERT_TRUE(show_view(*w, view));
        w->set_selected(OmIdList());
        QWidget* widget = w->findChild<QWidget*>(view.widget);
        ASSERT_NE(widget, nullptr);
        OmDate day;
        bool found = false;
        const std::string menu = popup_opened_by([&] {
            found = omtest::wait_until([&] { return click_link(*widget, deep, day, true); });
        });
        ASSERT_TRUE(found) << "no Deep to click";
        EXPECT_EQ(menu, "contextMenu");
        EXPECT_EQ(w->get_selected().first_id(), deep) << "the menu acts on the entry clicked";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, SelectionTest, ::testing::ValuesIn(C_Views),
                         [](const ::testing::TestParamInfo<View>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
