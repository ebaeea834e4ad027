/*
 * Draws graphs as items in a graphics scene. One path draws a prepared source through draw_axis,
 * draw_line and draw_xaxis_point, placing items with toX and toY. The other, display_table, turns
 * table rows into series, settles their scales, and then draws curves, axes, range band and legend
 * itself. Both share m_labels, the areas already taken by text, which add_label checks so that an
 * earlier text beats a later one. complete() fits the view to what has been drawn, so it belongs
 * after the drawing.
 */
#include "omgraphqt.h"

#include "LibGui/qt/framework/omqtutils.h"

#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omdatahandlerrange.h"
#include "LibGui/base/omgraphpoint.h"
#include "LibGui/base/omtable.h"
#include "LibObject/object/omidlist.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>

#include <algorithm>
#include <ostream>

namespace
{

// One table row's series inside display_table.
class Graph : public OmGraphSource
{
public:
    // Marks a series without a range. display_table sets both limits together, so testing
    // m_rangeMin alone is enough.
    static constexpr double C_NoRange = -99999.0;
    double m_rangeMin = C_NoRange;
    double m_rangeMax = C_NoRange;
    int m_unit = 0;

    // Grows the extents to take in both corners of the rectangle without adding a point, so the
    // scale changes but the curve does not.
    void widen(const OmRect& r)
    {
        extend(r.get_xmin(), r.get_ymin());
        extend(r.get_xmax(), r.get_ymax());
    }
};

QFont small_font()
{
    QFont f;
    // A size in pixels keeps the labels in step with the pixel distances used in draw_axis,
    // whatever the screen's resolution.
    f.setPixelSize(12);
    return f;
}

} // namespace

OmGraphQt::OmGraphQt()
{
    set_defaults(false);
}

std::ostream& OmGraphQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGraphQt", os, indent);
    d.write_heading("Base Class");
    OmGraph::dump(os, indent + 1);
    return os;
}

void OmGraphQt::set_defaults(bool all)
{
    if (all) {
        OmGraph::set_defaults(true);
    }
}

void OmGraphQt::clear_graph()
{
    OmGraph::clear_graph();
    clear_scene();
    // The areas must go together with their items, or texts that no longer exist would keep new
    // labels out.
    m_labels.clear();
}

// The callback gets the text's own bounding rectangle and returns its position, so a caller can
// align by width or height. Returns null when the text would cover an earlier one; callers use
// that to leave out the matching tick or to draw a paler line.
QGraphicsSimpleTextItem* OmGraphQt::add_label(const std::string& text, const QFont& font,
                                              const std::function<QPointF(const QRectF&)>& place)
{
    auto* label = new QGraphicsSimpleTextItem(om_qs(text));
    label->setFont(font);
    label->setPos(place(label->boundingRect()));
    // Texts that merely touch are fine; a sliver of a pixel is rounding.
    const QRectF taken = label->sceneBoundingRect();
    for (const QRectF& other : m_labels) {
        const QRectF common = taken.intersected(other);
        if (common.width() > 0.5 && common.height() > 0.5) {
            // The label has not been added to the scene yet, so it is still owned here and must be
            // deleted.
            delete label;
            return nullptr;
        }
    }
    m_labels.push_back(taken);
    addItem(label);
    return label;
}

void OmGraphQt::set_view(QGraphicsView* view)
{
    m_view = view;
    if (view != nullptr) {
        view->setScene(this);
        // The view's current size becomes the drawing area. With a null view the dimensions stay
        // as they are and complete() does nothing.
        set_dimensions(view->width(), view->height());
    }
}

int OmGraphQt::draw_axis(const OmGraphSource& source, bool y_axis, bool x_axis, bool frame)
{
    const OmRect& e = source.get_extents();
    const QPen grey(QColor(50, 50, 50), 1);
    if (frame) {
        // normalized() is needed because the data's lower edge may map to the larger screen
        // coordinate, which would give a negative height.
        addRect(QRectF(QPointF(toX(e.get_xmin()), toY(e.get_ymin())),
                       QPointF(toX(e.get_xmax()), toY(e.get_ymax())))
                    .normalized(),
                grey, Qt::NoBrush);
        addLine(toX(e.get_xmin()), toY(e.get_ymin()), toX(e.get_xmax()), toY(e.get_ymin()), grey);
    }
    if (y_axis) {
        // One tick per 15 pixels of height is asked for: a height of 300 gives 20.
        const int n = static_cast<int>(get_screen().get_height() / 15);
        for (const auto& tick : source.get_y_axis(n, 2)) {
            const double y = toY(tick.first);
            const double left = toX(e.get_xmin());
            if (!tick.second.empty() &&
                add_label(tick.second, small_font(), [left, y](const QRectF& b) {
                    return QPointF(left - 2 - b.width(), y - b.height() / 2);
                }) != nullptr) {
                addLine(toX(e.get_xmin()), y, toX(e.get_xmax()), y, QPen(QColor(150, 150, 150), 1));
            } else {
                // A tick whose text is empty or was refused keeps its grid line, but in a paler
                // grey.
                addLine(toX(e.get_xmin()), y, toX(e.get_xmax()), y, QPen(QColor(200, 200, 200), 1));
            }
        }
    }
    if (x_axis) {
        // Labels start more than 50 pixels from the left edge, then need a gap of 20 after the
        // previous text: one at 60 that is 40 wide puts the next beyond 120. A refused label
        // leaves this limit alone, so the following point gets its chance.
        double next = toX(e.get_xmin()) + 50;
        const double base = toY(e.get_ymin());
        for (int i = 0; i < source.get_npoints(); ++i) {
            const OmGraphPoint* p = source.get_point(i);
            if (p == nullptr || p->get_xlabel().empty()) {
                continue;
            }
            const double x = toX(p->get_x());
            if (x > next) {
                auto* text = add_label(p->get_xlabel(), small_font(),
                                       [x, base](const QRectF&) { return QPointF(x, base); });
                if (text != nullptr) {
                    next = x + text->boundingRect().width() + 20;
                    addLine(x, base - 1, x, base + 1, QPen(Qt::black, 1));
                }
            }
        }
    }
    return OmErrC_ok;
}

int OmGraphQt::draw_line(const OmGraphSource& source)
{
    const QPen red(QColor(255, 0, 0), 1);
    const OmGraphPoint* prev = nullptr;
    for (int i = 0; i < source.get_npoints(); ++i) {
        const OmGraphPoint* p = source.get_point(i);
        if (p == nullptr) {
            // A null point breaks the curve: the next real point starts a new stretch with no line
            // back across the gap.
            prev = nullptr;
            continue;
        }
        // For the last point this asks one past the end and relies on a null answer there.
        const OmGraphPoint* next = source.get_point(i + 1);
        const double x = toX(p->get_x());
        const double y = toY(p->get_y());
        if (prev != nullptr) {
            addLine(toX(prev->get_x()), toY(prev->get_y()), x, y, red);
        }
        auto* marker = addRect(x - 1, y - 1, 3, 3, QPen(Qt::black, 1), Qt::NoBrush);
        if (!p->get_tooltip().empty()) {
            marker->setToolTip(om_qs(p->get_tooltip()));
        }
        if (!p->get_label().empty()) {
            // The label goes where the curve leaves room. For values 1, 3, 2 the middle point is a
            // peak and its text sits above and to the left; for 5, 3, 1 it sits above and to the
            // right; when the curve climbs onwards it hangs below and to the right. Equal
            // neighbours count as rising, and a missing one does too.
            const bool rising = prev == nullptr || !(p->get_y() < prev->get_y());
            const bool climbing = next == nullptr || !(next->get_y() < p->get_y());
            // Not checked against the other texts: a screen may spread the
            // point labels itself, and each names its point.
            auto* text = addSimpleText(om_qs(p->get_label()), small_font());
            const QRectF b = text->boundingRect();
            if (rising && !climbing) {
                text->setPos(x - b.width(), y - b.height());
            } else if (!rising && !climbing) {
                text->setPos(x, y - b.height());
            } else {
                text->setPos(x, y);
            }
        }
        prev = p;
    }
    return OmErrC_ok;
}

void OmGraphQt::draw_xaxis_point(const OmGraphSource& source, double x, const std::string& label)
{
    const double sx = toX(x);
    const double base = toY(source.get_extents().get_ymin());
    // An extra point's label is always written: it names a date of its own.
    auto* text = addSimpleText(om_qs(label), small_font());
    // The text's area is not entered in m_labels, so labels added later do not avoid it.
    text->setPos(sx, base);
    addLine(sx, base - 1, sx, base + 1, QPen(Qt::black, 1));
}

void OmGraphQt::complete()
{
    if (m_view == nullptr) {
        return;
    }
    m_view->setRenderHint(QPainter::Antialiasing, true);
    // The bounds are measured from the items present now, and 2 percent is added on each side: a
    // drawing 500 wide gains 10 left and 10 right.
    QRectF r = itemsBoundingRect();
    r.adjust(-r.width() * 0.02, -r.height() * 0.02, r.width() * 0.02, r.height() * 0.02);
    m_view->fitInView(r, Qt::KeepAspectRatio);
}

double OmGraphQt::cell_value(const std::string& text)
{
    if (text.empty()) {
        // A blank cell counts as zero, so the curve drops to 0 there instead of showing a gap.
        return 0.0;
    }
    if (text.find(':') != std::string::npos) {
        OmDuration d;
        d.from_string(text, 0);
        // Whole days count as 24 hours each: 25:00 is drawn at 25, not 1.
        return static_cast<double>(d.get_as_seconds()) / 3600.0;
    }
    return omlocale()->to_double(text);
}

// Works in two passes, because a shared scale can be known only after the rows have been read. The
// first builds a Graph per valid row with its range and extents; the second draws them. Curves use
// xstep and py, while the axes go through toX and toY.
int OmGraphQt::display_table(OmTable& table, const OmIdList& rows, bool from_zero,
                             E_ScaleType scale, OmGraphSource::E_ValueType value_type)
{
    clear_graph();
    const double W = m_view != nullptr ? m_view->width() : get_screen().get_width();
    const double H = m_view != nullptr ? m_view->height() : get_screen().get_height();
    const int c = table.get_columns();
    // A table without columns has nothing to draw (and no step to divide by).
    if (c == 0) {
        return OmErrC_ok;
    }
    // Columns are spread from edge to edge: 5 columns over 400 pixels stand 100 apart. A single
    // column takes the full width as its step, which puts the extra point added below at the right
    // edge.
    const double xstep = c > 1 ? W / (c - 1) : W / c;

    OmPtrArray<Graph> graphs(true);
    // Table row of each graph, by the same index; the two part from the rows list once an invalid
    // id is skipped.
    std::vector<int> rowOf;
    OmRect all;
    for (int i = 0; i < rows.size(); ++i) {
        const int r = rows[i].m_id;
        if (r < 0 || r >= table.get_rows()) {
            continue;
        }
        auto* g = new Graph();
        g->set_valuetype(value_type);
        if (auto* range = dynamic_cast<OmDataHandlerRange*>(table.get_row_data_handler(r))) {
            const double none = OmDataHandlerRange::C_NoRange;
            if (range->get_minimum() != none || range->get_maximum() != none) {
                // When one limit is missing, the recorded extreme stands in for it. That can turn
                // the range over: a minimum of 10 with a recorded maximum of 8 is raised to
                // 10..10.
                g->m_rangeMin =
                    range->get_minimum() != none ? range->get_minimum() : range->get_recordedmin();
                g->m_rangeMax =
                    range->get_maximum() != none ? range->get_maximum() : range->get_recordedmax();
                if (g->m_rangeMax < g->m_rangeMin) {
                    g->m_rangeMax = g->m_rangeMin;
                }
                // Taking the limits into the extents keeps the whole band inside the scale even
                // when the values lie far from it.
                g->extend(0, g->m_rangeMin);
                g->extend(0, g->m_rangeMax);
            }
        }
        for (int k = 0; k < c; ++k) {
            const OmTableEntry& cell = table.get_entry(k, r);
            g->add_point(k, cell_value(cell.get_text()), "", "",
                         table.get_column_header(k).get_text());
            // Overwritten by each column, so the unit of the last cell decides which rows share a
            // scale under E_ShareUnit.
            g->m_unit = cell.get_unit();
        }
        if (g->get_npoints() == 1) {
            // A lone value is repeated so that it shows as a flat line rather than a dot.
            g->add_point(1, g->get_point(0)->get_y(), "", "", "");
        }
        if (from_zero) {
            // Zero is added to the scale, not forced to be its bottom: values 40..60 give 0..60,
            // but -5..-2 give -5..0.
            g->extend(g->get_extents().get_xmin(), 0);
        }
        // Collected before the flat-row padding below, so that padding does not stretch the shared
        // scale.
        all.extend(g->get_extents());
        // A copy is needed, since the two calls below change the extents. A flat row at 7 becomes
        // 6..8; without this the scale H / height would divide by zero.
        const OmRect e = g->get_extents();
        if (e.get_height() <= 0.00001) {
            g->extend(e.get_xmin(), e.get_ymin() - 1);
            g->extend(e.get_xmin(), e.get_ymin() + 1);
        }
        graphs.push_back(g);
        rowOf.push_back(r);
    }
    if (scale == E_ShareAll) {
        for (Graph* g : graphs) {
            g->widen(all);
        }
    } else if (scale == E_ShareUnit) {
        // One sweep over the pairs is enough. With rows 0..5, 3..9 and -2..1, the first ends at
        // -2..9, the second at 0..9 and the third at -2..9; the second then meets the third and
        // gets -2..9 too.
        for (int a = 0; a < graphs.size(); ++a) {
            for (int b = a + 1; b < graphs.size(); ++b) {
                if (graphs[a]->m_unit == graphs[b]->m_unit) {
                    const OmRect ea = graphs[a]->get_extents();
                    graphs[a]->widen(graphs[b]->get_extents());
                    graphs[b]->widen(ea);
                }
            }
        }
    }

    const int n = graphs.size();
    double legendBottom = 0;
    for (int j = 0; j < n; ++j) {
        const Graph& g = *graphs[j];
        const OmRect& e = g.get_extents();
        const double s = H / e.get_height();
        // Flips the axis, as scene y grows downwards. With H = 200 and extents 0..50, s is 4, so
        // 50 maps to 0, 10 to 160 and 0 to 200.
        auto py = [&](double y) { return H - s * (y - e.get_ymin()); };
        // Has to come before draw_axis, which places its lines through the graph's own toX and
        // toY.
        extend(g);
        if (j == 0) {
            // The ends of the scale first: a tick label that would cover
            // one of them gives way.
            const QFont plain;
            add_label(OmGraphSource::value_to_string(e.get_ymax(), value_type), plain,
                      [](const QRectF& b) { return QPointF(-b.width(), -b.height()); });
            add_label(OmGraphSource::value_to_string(e.get_ymin(), value_type), plain,
                      [H](const QRectF& b) { return QPointF(-b.width(), H); });
            // Axes and frame describe the first row; with separate scales the other curves do not
            // follow its ticks.
            draw_axis(g, true, true, true);
        }
        // Hues are spread evenly round the colour wheel: three rows get 0, 120 and 240.
        const QColor colour = QColor::fromHsv((j * 360) / n % 360, 255, 255);
        const QPen pen(colour, 2);
        const std::string rowHeader =
            table.get_row_header(rowOf[static_cast<std::size_t>(j)]).get_text();
        double lastX = 0;
        double lastY = 0;
        for (int k = 0; k < g.get_npoints(); ++k) {
            const OmGraphPoint* p = g.get_point(k);
            const double x = k * xstep;
            const double y = py(p->get_y());
            if (k > 0) {
                addLine(lastX, lastY, x, y, pen);
            }
            auto* dot = addRect(x, y, 1, 1, pen, Qt::NoBrush);
            // A single-column row has one point more than the table has columns, and that point
            // gets an empty header.
            const std::string header = k < c ? table.get_column_header(k).get_text() : "";
            dot->setToolTip(om_qs(header + ", " +
                                  OmGraphSource::value_to_string(p->get_y(), value_type) + " " +
                                  rowHeader));
            lastX = x;
            lastY = y;
        }
        if (j == 0) {
            if (g.m_rangeMin != Graph::C_NoRange) {
                auto* band = addRect(
                    QRectF(QPointF(0, py(g.m_rangeMax)), QPointF(W, py(g.m_rangeMin))).normalized(),
                    QPen(Qt::black, 1), QColor(100, 255, 100, 30));
                // The band lies behind the curves and, being nearly transparent, leaves the grid
                // visible.
                band->setZValue(-1);
                const QFont plain;
                // A limit that equals an end of the scale is already written there, so it is not
                // labelled again.
                if (g.m_rangeMax != e.get_ymax()) {
                    const double y = py(g.m_rangeMax);
                    add_label(OmGraphSource::value_to_string(g.m_rangeMax, value_type), plain,
                              [W, y](const QRectF& b) { return QPointF(W - 10 - b.width(), y); });
                }
                if (g.m_rangeMin != e.get_ymin()) {
                    const double y = py(g.m_rangeMin);
                    add_label(OmGraphSource::value_to_string(g.m_rangeMin, value_type), plain,
                              [W, y](const QRectF& b) { return QPointF(W - 10 - b.width(), y); });
                }
            }
        }
        // Drawn per row, as zero may sit at a different height on each scale; a zero exactly on an
        // edge gets no line.
        if (e.get_ymin() < 0 && 0 < e.get_ymax()) {
            addLine(0, py(0), W, py(0), QPen(Qt::black, 1));
        }
        // A legend line every 20 pixels, or lower where a tall font would
        // put its text over the one above.
        const double ly = std::max(20.0 * j, legendBottom);
        addLine(W + 10, ly + 10, W + 30, ly + 10, pen);
        auto* legend = addSimpleText(om_qs(rowHeader));
        legend->setPos(W + 40, ly);
        // With a text 26 pixels tall the entries start at 0, 26 and 52; with one of 16 they keep
        // to 0, 20 and 40.
        legendBottom = legend->sceneBoundingRect().bottom();
        m_labels.push_back(legend->sceneBoundingRect());
    }
    // Last, so that the legend to the right of the plot is included in the fitted area.
    complete();
    return OmErrC_ok;
}
