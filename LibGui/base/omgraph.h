// Coordinate frame of one graph: the data range, the drawing area and the
// mapping of values and dates onto it (y grows downwards on the drawing
// area). The graphics scene of the widget layer derives from it.
#pragma once

#include "LibCore/omrect.h"

#include <iosfwd>

class OmDate;
class OmDateSlot;
class OmGraphSource;

class OmGraph
{
public:
    OmGraph() = default;
    OmGraph(const OmGraph& other) = default;
    OmGraph& operator=(const OmGraph& other) = default;
    virtual ~OmGraph() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmGraph& other) const;
    bool operator!=(const OmGraph& other) const { return !(*this == other); }

    void set_extents(const OmRect& range);
    // Adds a series' range; a range of no width or height is widened by
    // half a unit each way, so the mapping never divides by zero.
    int extend(const OmGraphSource& source);
    void set_dimensions(double width, double height);

    const OmRect& get_extents() const { return m_extents; }
    const OmRect& get_screen() const { return m_screen; }
    const OmRect& get_viewport() const { return m_viewport; }

    double toX(double x) const;
    // Larger values are drawn higher.
    double toY(double y) const;
    // The date's place within the period across the drawing area; not
    // bounded to it.
    double getDateX(const OmDate& date, const OmDateSlot& period) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // Forgets the data range; the drawing area stays.
    virtual void clear_graph();

protected:
    OmRect m_extents;
    OmRect m_screen;
    OmRect m_viewport;
};

std::ostream& operator<<(std::ostream& os, const OmGraph& graph);
