/*
 * Maps the values and dates of a graph onto its drawing area. Each series handed to extend widens
 * the data range, set_dimensions gives the drawing area, and the to… functions then scale between
 * the two. The viewport is reset to the full data range whenever that range changes.
 */
#include "omgraph.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/base/omgraphsource.h"

#include <ostream>

void OmGraph::set_defaults(bool)
{
    m_extents.set_defaults();
    m_screen.set_defaults();
    m_viewport.set_defaults();
}

bool OmGraph::operator==(const OmGraph& other) const
{
    return m_extents == other.m_extents && m_screen == other.m_screen &&
           m_viewport == other.m_viewport;
}

void OmGraph::set_extents(const OmRect& range)
{
    // Taken as given: unlike extend, nothing here widens a flat range, so it needs a width and a
    // height before toX and toY divide by them.
    m_extents = range;
    m_viewport = m_extents;
}

int OmGraph::extend(const OmGraphSource& source)
{
    OmRect range = source.get_extents();
    if (range.get_width() == 0.0) {
        // The lower side goes first because it leaves xmax alone: a range at x = 3 becomes 2.5..3,
        // then 2.5..3.5.
        range.extend(range.get_xmax() - 0.5, range.get_ymax());
        range.extend(range.get_xmax() + 0.5, range.get_ymax());
    }
    if (range.get_height() == 0.0) {
        range.extend(range.get_xmax(), range.get_ymax() - 0.5);
        range.extend(range.get_xmax(), range.get_ymax() + 0.5);
    }
    m_extents.extend(range);
    m_viewport = m_extents;
    return OmErrC_ok;
}

void OmGraph::set_dimensions(double width, double height)
{
    m_screen = OmRect();
    m_screen.extend(0.0, 0.0);
    m_screen.extend(width, height);
}

double OmGraph::toX(double x) const
{
    // With a viewport of 10..20 and a screen of 0..200, x = 15 lands at 100.
    return m_screen.get_xmin() +
           (x - m_viewport.get_xmin()) / m_viewport.get_width() * m_screen.get_width();
}

double OmGraph::toY(double y) const
{
    // Subtracting from the bottom edge turns the axis over: a viewport of 0..10 on a height of 100
    // puts y = 2 at 80.
    return m_screen.get_ymax() -
           (m_screen.get_ymin() +
            (y - m_viewport.get_ymin()) / m_viewport.get_height() * m_screen.get_height());
}

double OmGraph::getDateX(const OmDate& date, const OmDateSlot& period) const
{
    return m_screen.get_xmin() + m_screen.get_width() * OmDateSlot::withinRange(date, period);
}

void OmGraph::clear_graph()
{
    m_extents = OmRect();
    m_viewport = OmRect();
}

std::ostream& OmGraph::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGraph", os, indent);
    d.write_heading("m_extents");
    m_extents.dump(os, indent + 1);
    d.write_heading("m_screen");
    m_screen.dump(os, indent + 1);
    d.write_heading("m_viewport");
    m_viewport.dump(os, indent + 1);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmGraph& graph)
{
    return graph.dump(os, 0);
}
