// The home page's missing-records panel: incomplete meals with their
// records of the day, quantities read back as shown, and the buttons'
// days and slots.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdcalhomepageqt.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"

#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPushButton>

#include <map>

namespace caltest
{
namespace
{

class CalHomePage : public CalMainFixture
{
protected:
    OmDCalHomePageQt& home() { return *m_window->form().homeWidget; }
    OmTreeWidgetQt& missing() { return *home().ui.missingList; }
    // The top-level row whose text (column 3) starts with the text.
    QTreeWidgetItem* row(const std::string& text)
    {
        for (int r = 0; r < missing().topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = missing().topLevelItem(r);
            if (item->text(3).toStdString().rfind(text, 0) == 0) {
                return item;
            }
        }
        return nullptr;
    }
    template <class W> W* cell(QTreeWidgetItem* item, int column)
    {
        return qobject_cast<W*>(missing().itemWidget(item, column));
    }
};

TEST_F(CalHomePage, IncompleteMealsListTheirRecordsOfTheDay)
{
    m_lunch->set_lastupdate(local(2027, 3, 12, 20, 0, 0));
    ASSERT_EQ(m_ririz->complete_operation("Lunch"), OmErrC_ok);
    open_window(0);
    ASSERT_EQ(home().fill_missing(), OmErrC_ok) << last_error();
    QTreeWidgetItem* breakfast = row("Breakfast");
    ASSERT_NE(breakfast, nullptr);
    EXPECT_EQ(breakfast->text(3).toStdString(), "Breakfast today");
    QTreeWidgetItem* toast = row("  Toast");
    ASSERT_NE(toast, nullptr);
    auto* quantity = cell<OmLineEditQt>(toast, 1);
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->get_text(), omlocale()->to_string(2.0, "%g"));
    EXPECT_TRUE(cell<QPushButton>(breakfast, 1)->isEnabled()) << "it has records";
    EXPECT_TRUE(missing().isColumnHidden(2)) << "no planned record";

    // Incomplete since an earlier day: the row and its buttons name it.
    QTreeWidgetItem* lunch = row("Lunch");
    ASSERT_NE(lunch, nullptr);
    const std::string day13 = local(2027, 3, 13, 0, 0, 0).to_string("%F");
    EXPECT_EQ(lunch->text(3).toStdString(), "Lunch on " + day13);
    auto* add = cell<QPushButton>(lunch, 0);
    ASSERT_NE(add, nullptr);
    // The window's own answer would start the add-record flow.
    QObject::disconnect(&home(), &OmDCalHomePageQt::meal_added, nullptr, nullptr);
    int meal = -1;
    std::string day;
    QObject::connect(&home(), &OmDCalHomePageQt::meal_added, [&](int id, OmDate date) {
        meal = id;
        day = date.to_string("%F");
    });
    add->click();
    EXPECT_EQ(meal, m_lunch->get_id());
    EXPECT_EQ(day, day13);
}

// A quantity typed in the panel is read as the locale shows it and Return
// completes one undoable step.
TEST_F(CalHomePage, QuantityIsReadAsShownAndReturnCompletesAStep)
{
    open_window(0);
    ASSERT_EQ(home().fill_missing(), OmErrC_ok);
    QTreeWidgetItem* toast = row("  Toast");
    ASSERT_NE(toast, nullptr);
    auto* quantity = cell<OmLineEditQt>(toast, 1);
    ASSERT_NE(quantity, nullptr);
    const int id = m_toastToday->get_id();
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.data(), omtest::C_EventWaitMs));
    quantity->setText(QString::fromStdString(omlocale()->to_string(1.5, "%g")));
    EXPECT_DOUBLE_EQ(m_toastToday->get_quantity(), 1.5) << "kept while typing";
    QTest::keyClick(quantity, Qt::Key_Return);
    OmDRecord* record = cal().get_record_id(id);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->get_quantity(), 1.5);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Quantity Changed");
}

// The weight panel follows the goal: hidden while it is off, drawn with
// its steps, the measured weight and the present moment while it is on.
TEST_F(CalHomePage, WeightGraphFollowsTheGoal)
{
    open_window(0);
    ASSERT_EQ(home().fill_weight_graph(), OmErrC_ok);
    EXPECT_TRUE(home().ui.weightGroup->isHidden());
    OmDWeightGoal& goal = cal().edit_goal();
    goal.set_enabled(true);
    ASSERT_EQ(goal.reset(*m_ririz, true, -1), OmErrC_ok) << last_error();
    ASSERT_EQ(m_ririz->complete_operation("Goal"), OmErrC_ok);
    ASSERT_EQ(home().fill_weight_graph(), OmErrC_ok) << last_error();
    EXPECT_FALSE(home().ui.weightGroup->isHidden());
    ASSERT_NE(home().ui.weightGraph->scene(), nullptr);
    int markers = 0;
    for (QGraphicsItem* item : home().ui.weightGraph->scene()->items()) {
        markers += !item->toolTip().isEmpty() && item->type() == QGraphicsRectItem::Type;
    }
    EXPECT_EQ(markers, goal.get_steps()) << "one marker per step";
    // The goal area and the part already reached, the present moment in
    // orange, and each marker's date and weight in the goal's unit.
    int polygons = 0;
    int present = 0;
    std::vector<std::string> tips;
    for (QGraphicsItem* item : home().ui.weightGraph->scene()->items(Qt::AscendingOrder)) {
        polygons += item->type() == QGraphicsPolygonItem::Type;
        if (auto* line = dynamic_cast<QGraphicsLineItem*>(item)) {
            present += line->pen().color() == QColor(255, 180, 0) && line->pen().widthF() == 2.0;
        }
        if (item->type() == QGraphicsRectItem::Type && !item->toolTip().isEmpty()) {
            tips.push_back(item->toolTip().toStdString());
        }
    }
    EXPECT_EQ(polygons, 2);
    EXPECT_EQ(present, 1);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.front(),
              goal.get_date(0).to_string("%D") + " " +
                  OmUnits::to_text(goal.get_weight(0), goal.get_unit(), -1, false, false));
    grab(*home().ui.weightGroup, "home_weight_goal");
    m_window->resize(1100, 900);
    ASSERT_EQ(m_window->update_display(), OmErrC_ok);
    grab(*m_window, "home_page_weight");
    goal.set_enabled(false);
    ASSERT_EQ(home().fill_weight_graph(), OmErrC_ok);
    EXPECT_TRUE(home().ui.weightGroup->isHidden());
}

// Records five minutes apart lie a pixel apart on the day's axis: their
// labels on the day-progress line must still not print over each other.
TEST_F(CalHomePage, ProgressLabelsOfCloseRecordsDoNotOverlap)
{
    make_record(local(2027, 3, 15, 7, 40, 0), *m_breakfast, *m_apple, 1);
    ASSERT_EQ(m_ririz->complete_operation("Snack"), OmErrC_ok);
    for (const int width : {1100, 700}) {
        OmCalMainQt& w = open_window(0);
        w.resize(width, 760);
        ASSERT_EQ(w.update_display(), OmErrC_ok);
        ASSERT_EQ(home().fill_progress(), OmErrC_ok) << last_error();
        QGraphicsScene* scene = home().ui.todayGraph->scene();
        ASSERT_NE(scene, nullptr);
        std::vector<QRectF> labels;
        for (QGraphicsItem* item : scene->items()) {
            auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            if (text != nullptr &&
                (text->text().contains("Toast") || text->text().contains("Apple"))) {
                labels.push_back(text->sceneBoundingRect());
            }
        }
        ASSERT_EQ(labels.size(), 3u) << "one label per record";
        for (size_t a = 0; a < labels.size(); ++a) {
            for (size_t b = a + 1; b < labels.size(); ++b) {
                EXPECT_FALSE(labels[a].intersects(labels[b]))
                    << a << " and " << b << " at " << width;
            }
        }
        grab(w, "home_page_progress_" + std::to_string(width));
        m_window->hide();
        delete m_window.data();
    }
}

TEST_F(CalHomePage, ScreensGrab)
{
    m_toastToday->set_planned(true);
    m_energy->set_showhome(true);
    m_energy->set_showgraph(true);
    ASSERT_EQ(m_ririz->complete_operation("Plan"), OmErrC_ok);
    OmCalMainQt& w = open_window(0);
    ASSERT_EQ(w.update_display(), OmErrC_ok);
    EXPECT_FALSE(missing().isColumnHidden(2)) << "a planned record is listed";
    grab(w, "home_page");
}

// The rows the history graph drew, in drawing order: each row's dots carry
// its hue (the first row red) and a tooltip ending in the row's name.
std::vector<std::string> graph_rows(QGraphicsView& view)
{
    std::map<int, std::string> byHue;
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* dot = dynamic_cast<QGraphicsRectItem*>(item);
        if (dot == nullptr || dot->toolTip().isEmpty() || dot->rect().width() != 1) {
            continue;
        }
        const QString tip = dot->toolTip();
        const int space = tip.indexOf(' ', tip.indexOf(", ") + 2);
        byHue[dot->pen().color().hsvHue()] = tip.mid(space + 1).toStdString();
    }
    std::vector<std::string> out;
    for (const auto& e : byHue) {
        out.push_back(e.second);
    }
    return out;
}

// The history graph draws the main target first, then those marked for
// the graph, each once; with neither, the first target.
TEST_F(CalHomePage, HistoryGraphDrawsTheMainTargetThenTheMarkedOnes)
{
    open_window(0);
    for (OmDCalTarget* t : cal().get_sorted_targets()) {
        t->set_showgraph(false);
    }
    cal().set_mainhome(-1);
    const OmPtrArray<OmDCalTarget> sorted = cal().get_sorted_targets();
    ASSERT_GE(sorted.size(), 4);
    QGraphicsView& view = *home().ui.homeGraph;
    ASSERT_EQ(home().fill_graph(), OmErrC_ok) << last_error();
    EXPECT_EQ(graph_rows(view), std::vector<std::string>{sorted[0]->get_name()});
    cal().set_mainhome(sorted[3]->get_id());
    sorted[1]->set_showgraph(true);
    sorted[2]->set_showgraph(true);
    ASSERT_EQ(home().fill_graph(), OmErrC_ok);
    EXPECT_EQ(graph_rows(view),
              (std::vector<std::string>{sorted[3]->get_name(), sorted[1]->get_name(),
                                        sorted[2]->get_name()}));
    sorted[3]->set_showgraph(true);
    ASSERT_EQ(home().fill_graph(), OmErrC_ok);
    EXPECT_EQ(graph_rows(view).size(), 3u) << "the main target once";
}

} // namespace
} // namespace caltest
