// Line graphs drawn as scene items: series by series from graph sources
// (axes, lines, labels), or chosen rows of a table at once with scales, a
// value range band, a zero line and a legend. The scene zooms and shows the
// tooltips of points like every graphics scene of the system.
#pragma once

#include "omgraphicssceneqt.h"

#include "LibGui/base/omgraph.h"
#include "LibGui/base/omgraphsource.h"

#include <QRectF>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class OmIdList;
class OmTable;
class QFont;
class QGraphicsSimpleTextItem;
class QGraphicsView;

class OmGraphQt : public OmGraphicsSceneQt, public OmGraph
{
    Q_OBJECT
public:
    // 0: one scale for all rows; 1: rows of the same unit share one; other
    // values: each row its own.
    enum E_ScaleType { E_ShareAll = 0, E_ShareUnit = 1, E_Own = 2 };

    OmGraphQt();

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    void clear_graph() override;

    void set_view(QGraphicsView* view);
    QGraphicsView* get_view() const { return m_view; }
    int draw_axis(const OmGraphSource& source, bool y_axis, bool x_axis, bool frame);
    int draw_line(const OmGraphSource& source);
    void draw_xaxis_point(const OmGraphSource& source, double x, const std::string& label);
    void complete();
    int display_table(OmTable& table, const OmIdList& rows, bool from_zero, E_ScaleType scale,
                      OmGraphSource::E_ValueType value_type);

    // The value a table cell is drawn at: 0 when empty, hours for a
    // duration (text with a colon), else a number read through the locale.
    static double cell_value(const std::string& text);

private:
    // Adds a text at a place that its top left corner takes from its size;
    // a text that would cover one placed before is left out (null).
    QGraphicsSimpleTextItem* add_label(const std::string& text, const QFont& font,
                                       const std::function<QPointF(const QRectF&)>& place);

    QGraphicsView* m_view = nullptr;
    // The texts placed since the graph was cleared.
    std::vector<QRectF> m_labels;
};
