// The zoomable scene and graph drawing: wheel factors, the zoom rectangle,
// clicks and tooltips; table graphs with their scales, level rows, duration
// cells, range bands and legends; axis ticks and crowded x labels.
#include "LibGui/qt/editorfixture.h"

#include "LibGui/base/omdatahandlerrange.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"
#include "LibGui/qt/widgets/omgraphqt.h"
#include "LibObject/object/omidlist.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QSignalSpy>

using namespace guitest;

namespace
{

// Adds nothing to EditorFixture; it gives the tests below a suite name of their own and runs each
// of them inside that fixture's setup.
class GraphTest : public EditorFixture
{
};

// Builds a table from text given row by row, while the table itself is addressed column first. The
// first row fixes the column count, so the other rows need at least as many cells. Headers are
// generated as C0, C1 and Row0, Row1, which the tooltip and legend checks rely on. Units are given
// one per row and written to every cell of that row; without a list each cell gets unit 0.
OmTable make_table(const std::vector<std::vector<std::string>>& rows,
                   const std::vector<int>& units = {})
{
    OmTable t;
    const int columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    t.set_size(columns, static_cast<int>(rows.size()));
    for (int c = 0; c < columns; ++c) {
        t.edit_column_header(c).set_text("C" + std::to_string(c));
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        t.edit_row_header(r).set_text("Row" + std::to_string(r));
        for (int c = 0; c < columns; ++c) {
            OmTableEntry& e = t.edit_entry(c, r);
            e.set_text(rows[r][c]);
            e.set_unit(units.empty() ? 0 : units[r]);
        }
    }
    return t;
}

// Turns plain row numbers into the id list display_table takes: the row goes in the first part of
// each id and the other two stay -1. Order is kept, and numbers outside the table are let through
// on purpose for one of the tests.
OmIdList ids(std::initializer_list<int> rows)
{
    OmIdList l;
    for (int r : rows) {
        l.add(OmId(r, -1, -1));
    }
    return l;
}

// The tooltips of the 1 x 1 row dots, in drawing order.
std::vector<std::string> dot_tips(const QGraphicsScene& scene)
{
    std::vector<std::string> tips;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        auto* r = dynamic_cast<QGraphicsRectItem*>(item);
        // Dots are recognised by their width of exactly 1, which keeps wider rectangles such as
        // range bands out of the result.
        if (r != nullptr && r->rect().width() == 1 && !r->toolTip().isEmpty()) {
            tips.push_back(r->toolTip().toStdString());
        }
    }
    return tips;
}

// The y positions of the dots of one row (by its header).
std::vector<double> dot_ys(const QGraphicsScene& scene, const std::string& row)
{
    std::vector<double> ys;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        auto* r = dynamic_cast<QGraphicsRectItem*>(item);
        // A dot's tooltip ends with a space and the row header, as in "C0, 1.5 Row0". Including
        // the space keeps a longer header with the same ending from matching.
        if (r != nullptr && r->rect().width() == 1 &&
            r->toolTip().endsWith(QString::fromStdString(" " + row))) {
            ys.push_back(r->rect().y());
        }
    }
    return ys;
}

// Compares the whole text of an item, so looking for "0" is not satisfied by a label "10".
bool has_text(const QGraphicsScene& scene, const QString& text)
{
    for (QGraphicsItem* item : scene.items()) {
        auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        if (t != nullptr && t->text() == text) {
            return true;
        }
    }
    return false;
}

// A graph attached to a view of known size. The view gets its 400 x 300 before it is handed to the
// graph, and tests count on both numbers. The view is declared first, so it is destroyed last and
// outlives the graph that was given its address.
struct Fixture {
    Fixture()
    {
        view.resize(400, 300);
        graph.set_view(&view);
    }
    QGraphicsView view;
    OmGraphQt graph;
};

// Shows the view and completes the graph before the picture is taken. The picture name is fixed,
// so a second test calling this would save under the same name.
void save_screenshot_scene(Fixture& f)
{
    f.view.show();
    f.graph.complete();
    save_screenshot(f.view, "graph_table");
}

} // namespace

TEST_F(GraphTest, WheelFactors)
{
    // Only whole wheel steps of 120 count, and they multiply: 240 is two steps, 1.2 * 1.2 = 1.44,
    // and -240 is 0.8 * 0.8 = 0.64. Half a step, 60 or -60, leaves the factor at 1.
    const std::pair<int, double> cases[] = {{60, 1.0},    {120, 1.2}, {240, 1.44}, {-120, 0.8},
                                            {-240, 0.64}, {0, 1.0},   {-60, 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(OmGraphicsSceneQt::wheel_factor(c.first), c.second, 1e-12) << c.first;
    }
    OmGraphicsSceneQt scene;
    QGraphicsView view(&scene);
    scene.zoom(1.2);
    scene.zoom(0.8);
    // Zooms accumulate on the attached view, and one step in followed by one step out does not
    // return to 1: 1.2 * 0.8 = 0.96.
    EXPECT_NEAR(view.transform().m11(), 0.96, 1e-12);
}

TEST_F(GraphTest, MouseRectangleClickAndTooltip)
{
    QGraphicsSceneMouseEvent ev(QEvent::GraphicsSceneMouseMove);
    // The drag runs left and down, from (50, 40) to (10, 60). The rectangle must still come out
    // with a positive size: left 10, top 40, width 50 - 10 = 40, height 60 - 40 = 20.
    ev.setButtonDownScenePos(Qt::MiddleButton, QPointF(50, 40));
    ev.setScenePos(QPointF(10, 60));
    EXPECT_EQ(mouse_rectangle(ev, Qt::MiddleButton), QRectF(10, 40, 40, 20));

    OmGraphicsSceneQt scene;
    auto* lower = scene.addRect(0, 0, 20, 20);
    lower->setToolTip("lower");
    auto* upper = scene.addRect(5, 5, 20, 20);
    upper->setToolTip("upper");
    upper->setZValue(1);
    scene.addRect(100, 100, 5, 5);
    // (10, 10) lies in both rectangles and the one with the higher z value answers. (-2, -2) lies
    // just outside the lower one and still finds it, so the lookup has some tolerance around the
    // point. The last rectangle is hit but carries no tooltip, which gives an empty string.
    EXPECT_EQ(scene.tooltip_at(QPointF(10, 10)), "upper");
    EXPECT_EQ(scene.tooltip_at(QPointF(-2, -2)), "lower");
    EXPECT_EQ(scene.tooltip_at(QPointF(102, 102)), "");

    QSignalSpy clicked(&scene, &OmGraphicsSceneQt::mouse_clicked);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(QPointF(300, 300));
    // The release is delivered straight to the scene, without a press before it and over a spot
    // with no item. sendEvent returns after handling, so the signal can be counted at once.
    QApplication::sendEvent(&scene, &release);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toDouble(), 300.0);
}

TEST_F(GraphTest, TableScalingCases)
{
    struct Case {
        const char* note;
        std::vector<std::vector<std::string>> rows;
        std::vector<int> units;
        bool from_zero;
        OmGraphQt::E_ScaleType scale;
        std::vector<QString> texts; // scale texts expected on the scene
    };
    // A level row has no extent of its own, so its scale is widened by one each way: 5 gives 4 to
    // 6. From zero, 50 to 60 becomes 0 to 60. Durations turn into hours, 1:30 into 1.5, and 25:00
    // stays 25 instead of wrapping after a day.
    const Case cases[] = {
        {"level row sits mid-scale",
         {{"5", "5", "5"}},
         {},
         false,
         OmGraphQt::E_ShareAll,
         {"6", "4"}},
        {"from zero", {{"50", "60"}}, {}, true, OmGraphQt::E_ShareAll, {"60", "0"}},
        {"empty cell is 0", {{"", "10"}}, {}, false, OmGraphQt::E_ShareAll, {"10", "0"}},
        {"durations in hours, days counted",
         {{"1:30", "25:00"}},
         {},
         false,
         OmGraphQt::E_ShareAll,
         {"25", "1.5"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        OmTable t = make_table(c.rows, c.units);
        ASSERT_EQ(f.graph.display_table(t, ids({0}), c.from_zero, c.scale, OmGraphSource::E_Number),
                  OmErrC_ok);
        for (const QString& text : c.texts) {
            EXPECT_TRUE(has_text(f.graph, text)) << c.note << " " << text.toStdString();
        }
    }
    // A duration cell's tooltip.
    Fixture f;
    OmTable t = make_table({{"1:30", "2:00"}});
    f.graph.display_table(t, ids({0}), false, OmGraphQt::E_ShareAll, OmGraphSource::E_Number);
    // The first dot belongs to the first column. Its tooltip holds column header, converted value
    // and row header, with 1:30 shown as 1 + 30/60 = 1.5.
    EXPECT_EQ(dot_tips(f.graph)[0], "C0, 1.5 Row0");
}

TEST_F(GraphTest, SingleColumnEmptyRowsAndNoColumns)
{
    {
        // One column has no second point to draw a line to, so the single value gets two dots at
        // the same height, the second at the view's right edge, x = 400.
        Fixture f;
        OmTable t = make_table({{"7"}});
        f.graph.display_table(t, ids({0}), false, OmGraphQt::E_ShareAll, OmGraphSource::E_Number);
        const std::vector<double> ys = dot_ys(f.graph, "Row0");
        ASSERT_EQ(ys.size(), 2u);
        EXPECT_EQ(ys[0], ys[1]) << "a level line";
        // It reaches across the whole width: the second dot is at x = W.
        bool at_end = false;
        for (QGraphicsItem* item : f.graph.items()) {
            auto* r = dynamic_cast<QGraphicsRectItem*>(item);
            if (r != nullptr && r->rect().width() == 1 && r->rect().x() == 400) {
                at_end = true;
            }
        }
        EXPECT_TRUE(at_end);
    }
    {
        Fixture f;
        // Something has to be on the scene beforehand, or an empty result would not prove that
        // display_table clears it even when no rows are chosen.
        f.graph.addRect(0, 0, 5, 5);
        OmTable t = make_table({{"1", "2"}});
        f.graph.display_table(t, OmIdList(), false, OmGraphQt::E_ShareAll, OmGraphSource::E_Number);
        EXPECT_TRUE(f.graph.items().isEmpty()) << "cleared, nothing drawn";
    }
    {
        Fixture f;
        OmTable t = make_table({{"1"}, {"2"}});
        // make_table takes its column count from the first row, so a table with rows but no
        // columns is made by removing the only column afterwards. Drawing it must succeed and
        // leave the scene empty.
        t.remove_column(0);
        ASSERT_EQ(t.get_columns(), 0);
        EXPECT_EQ(f.graph.display_table(t, ids({0, 1}), false, OmGraphQt::E_ShareAll,
                                        OmGraphSource::E_Number),
                  OmErrC_ok);
        EXPECT_TRUE(f.graph.items().isEmpty());
    }
    {
        // Row ids outside the table are skipped.
        Fixture f;
        OmTable t = make_table({{"1", "2"}});
        f.graph.display_table(t, ids({5, 0}), false, OmGraphQt::E_ShareAll,
                              OmGraphSource::E_Number);
        EXPECT_EQ(dot_tips(f.graph).size(), 2u);
    }
}

TEST_F(GraphTest, ScaleTypes)
{
    // Row 0 runs 0..10 in unit 1, row 1 runs 0..1000 in unit 2.
    OmTable t = make_table({{"0", "10"}, {"0", "1000"}}, {1, 2});
    struct Case {
        OmGraphQt::E_ScaleType scale;
        bool both_full;
    };
    // With one scale for all rows, Row0's 10 is a hundredth of Row1's 1000 and stays near the
    // bottom. With a scale per unit or per row, each row fills the height, since the two units
    // differ.
    for (const Case& c : {Case{OmGraphQt::E_ShareAll, false}, Case{OmGraphQt::E_ShareUnit, true},
                          Case{OmGraphQt::E_Own, true}}) {
        Fixture f;
        f.graph.display_table(t, ids({0, 1}), false, c.scale, OmGraphSource::E_Number);
        const std::vector<double> small = dot_ys(f.graph, "Row0");
        const std::vector<double> big = dot_ys(f.graph, "Row1");
        ASSERT_EQ(small.size(), 2u);
        ASSERT_EQ(big.size(), 2u);
        // Scene y grows downwards, so 0 is the top edge. Index 1 is the dot of the second column,
        // where both rows have their maximum.
        EXPECT_EQ(big[1], 0.0) << "the larger row reaches the top";
        EXPECT_EQ(small[1] == 0.0, c.both_full) << c.scale;
    }
    // Same unit with scale type 1: one scale.
    OmTable same = make_table({{"0", "10"}, {"0", "1000"}}, {1, 1});
    Fixture f;
    f.graph.display_table(same, ids({0, 1}), false, OmGraphQt::E_ShareUnit,
                          OmGraphSource::E_Number);
    EXPECT_NE(dot_ys(f.graph, "Row0")[1], 0.0);
    EXPECT_TRUE(has_text(f.graph, "Row0"));
    EXPECT_TRUE(has_text(f.graph, "Row1"));
}

TEST_F(GraphTest, RangeBandAndZeroLine)
{
    // Only row 0 gets a range, so exactly one band is expected. The units differ, which under
    // E_ShareUnit gives each row its own scale and makes row 0's maximum, 40, the top of its
    // scale.
    OmTable t = make_table({{"-5", "20", "40"}, {"3", "-2", "8"}}, {1, 2});
    auto* range = new OmDataHandlerRange();
    range->set_minimum(10);
    range->set_maximum(40);
    t.set_row_data_handler(range, 0);
    Fixture f;
    f.graph.display_table(t, ids({0, 1}), false, OmGraphQt::E_ShareUnit, OmGraphSource::E_Number);
    int bands = 0;
    for (QGraphicsItem* item : f.graph.items()) {
        auto* r = dynamic_cast<QGraphicsRectItem*>(item);
        // The band is told from the other rectangles by the alpha of its fill, 30; changing that
        // transparency in the drawing code means changing it here.
        if (r != nullptr && r->brush().color().alpha() == 30) {
            ++bands;
        }
    }
    EXPECT_EQ(bands, 1);
    EXPECT_TRUE(has_text(f.graph, "10")) << "the lower bound is labelled";
    // The upper bound equals the top of the scale: written once only.
    int forties = 0;
    for (QGraphicsItem* item : f.graph.items()) {
        auto* tx = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        forties += tx != nullptr && tx->text() == "40" ? 1 : 0;
    }
    EXPECT_EQ(forties, 1);
    save_screenshot_scene(f);
}

TEST_F(GraphTest, AxisTicksAndCrowdedLabels)
{
    Fixture f;
    OmGraphSource s;
    // 31 points over a width of 400 lie about 13 px apart, closer than the 20 px gap labels need,
    // so some x labels have to be dropped.
    for (int i = 0; i <= 30; ++i) {
        s.add_point(i, i * 10, "", "", "L" + std::to_string(i));
    }
    f.graph.extend(s);
    f.graph.draw_axis(s, true, true, true);
    // Height 300 gives at most 20 ticks: 0..300 in steps of 20, every other labelled.
    EXPECT_TRUE(has_text(f.graph, "40"));
    // A step of 10 would need 31 ticks, over the limit of 20, while a step of 20 needs 16. Labels
    // then fall on 0, 40, 80 and so on, leaving 20 as a tick without text.
    EXPECT_FALSE(has_text(f.graph, "20"));
    // x labels: none within 50 px of the left edge, then each one more than
    // 20 px after the end of the one before.
    std::vector<double> xs;
    for (QGraphicsItem* item : f.graph.items(Qt::AscendingOrder)) {
        auto* tx = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        // The leading L separates the x labels from the numbers on the y axis.
        if (tx != nullptr && tx->text().startsWith("L")) {
            xs.push_back(tx->pos().x());
        }
    }
    ASSERT_GE(xs.size(), 2u);
    EXPECT_GT(xs[0], 50.0);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        // Measures from left edge to left edge, which is looser than the stated rule because the
        // width of the earlier label is included. It also requires the labels to be drawn from
        // left to right.
        EXPECT_GT(xs[i] - xs[i - 1], 20.0);
    }
    EXPECT_LT(xs.size(), 31u);
}

TEST_F(GraphTest, SeriesLineLabelsAndTooltips)
{
    Fixture f;
    OmGraphSource s;
    // The third argument serves as tooltip when the fourth is empty: the first point answers
    // "start", the second "Peak value" instead of "peak", and the last one has none.
    s.add_point(0, 1, "start", "", "");
    s.add_point(1, 5, "peak", "Peak value", "");
    s.add_point(2, 2, "", "", "");
    f.graph.extend(s);
    f.graph.draw_line(s);
    int lines = 0;
    QStringList tips;
    for (QGraphicsItem* item : f.graph.items()) {
        lines += dynamic_cast<QGraphicsLineItem*>(item) != nullptr ? 1 : 0;
        if (!item->toolTip().isEmpty()) {
            tips << item->toolTip();
        }
    }
    // Three points are joined by two segments. No axis is drawn here, so no other line items enter
    // the count.
    EXPECT_EQ(lines, 2);
    // items() without an order lists the topmost item first, so the tips are sorted to make the
    // comparison independent of stacking.
    tips.sort();
    EXPECT_EQ(tips, QStringList({"Peak value", "start"}));
}

namespace
{
// Every text of the scene with the rectangle it covers.
std::vector<std::pair<QString, QRectF>> labels(const QGraphicsScene& scene)
{
    std::vector<std::pair<QString, QRectF>> out;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
            // Scene coordinates are used so that rectangles of different items can be intersected
            // directly.
            out.emplace_back(t->text(), t->sceneBoundingRect());
        }
    }
    return out;
}
} // namespace

// No two texts of a table graph cover each other, however low the view: a
// tick label that would sit on another label is left out, and the scale's
// top and bottom values are always written.
TEST_F(GraphTest, TableLabelsNeverOverlap)
{
    // A null top means the end labels are not compared for that case. Where they are given, they
    // reflect the scale being drawn from zero: values from -4.50 to -2.50 run from -4.5 up to 0.
    const struct {
        const char* note;
        std::vector<std::vector<std::string>> rows;
        bool ranged;
        const char* top;
        const char* bottom;
    } cases[] = {
        {"a budget spent below zero", {{"-4.50", "-2.50"}}, false, "0", "-4.5"},
        {"a running total", {{"3000", "2995.50", "2993"}}, false, nullptr, nullptr},
        {"small steps", {{"0.01", "0.02", "0.03"}}, false, nullptr, nullptr},
        {"two rows", {{"-4.50", "-2.50"}, {"1", "2"}}, false, nullptr, nullptr},
        {"a range close to the ends", {{"1", "10"}}, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        for (const int height : {24, 40, 60, 100, 300}) {
            SCOPED_TRACE(std::string(c.note) + ", height " + std::to_string(height));
            Fixture f;
            f.view.resize(400, height);
            // The view is handed over again after the resize, keeping the order used in Fixture:
            // size first, then set_view.
            f.graph.set_view(&f.view);
            OmTable t = make_table(c.rows);
            if (c.ranged) {
                auto* range = new OmDataHandlerRange();
                // The bounds sit half a unit from the row's own 1 and 10. On a scale of 0 to 10 in
                // a view 24 high that is only about one pixel, far less than a line of text.
                range->set_minimum(1.5);
                range->set_maximum(9.5);
                t.set_row_data_handler(range, 0);
            }
            OmIdList rows;
            for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
                rows.add(OmId(r, -1, -1));
            }
            ASSERT_EQ(
                f.graph.display_table(t, rows, true, OmGraphQt::E_ShareAll, OmGraphSource::E_Money),
                OmErrC_ok);
            const auto texts = labels(f.graph);
            // Without any text the pair check below would pass without testing anything.
            ASSERT_FALSE(texts.empty());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    const QRectF overlap = texts[i].second.intersected(texts[j].second);
                    // Both directions must overlap by more than half a pixel to count, so labels
                    // that merely touch or share a rounded edge are accepted.
                    EXPECT_FALSE(overlap.width() > 0.5 && overlap.height() > 0.5)
                        << texts[i].first.toStdString() << " and " << texts[j].first.toStdString();
                }
            }
            if (c.top != nullptr) {
                // Written in the locale's currency form, as the finance
                // graph writes them.
                const double top = std::stod(c.top);
                const double bottom = std::stod(c.bottom);
                EXPECT_TRUE(has_text(f.graph, QString::fromStdString(OmGraphSource::value_to_string(
                                                  top, OmGraphSource::E_Money))));
                EXPECT_TRUE(has_text(f.graph, QString::fromStdString(OmGraphSource::value_to_string(
                                                  bottom, OmGraphSource::E_Money))));
            }
            // Only the budget case has a top value, so just two pictures are saved, one for each
            // of these heights, under different names.
            if (c.top != nullptr && (height == 60 || height == 100)) {
                f.view.show();
                f.graph.complete();
                save_screenshot(f.view,
                                height == 60 ? "graph_budget_labels_low" : "graph_budget_labels");
            }
        }
    }
}
