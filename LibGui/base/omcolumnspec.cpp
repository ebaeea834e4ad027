#include "omcolumnspec.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>

OmColumnSpec::OmColumnSpec(E_SizeMode mode, int fill_column)
    : m_mode(mode), m_fillColumn(fill_column)
{
    set_defaults(true);
}

void OmColumnSpec::set_defaults(bool)
{
    m_column.clear();
    m_showAllColumns = false;
    m_resizeWidth = false;
    m_forceWidth = false;
    m_minWidth = 0;
    m_maxWidth = 10000;
    m_resizeHeight = false;
    m_forceHeight = false;
    m_minHeight = 0;
    m_maxHeight = 10000;
}

bool OmColumnSpec::operator==(const OmColumnSpec& other) const
{
    return m_column == other.m_column && m_mode == other.m_mode &&
           m_fillColumn == other.m_fillColumn && m_showAllColumns == other.m_showAllColumns &&
           m_resizeWidth == other.m_resizeWidth && m_forceWidth == other.m_forceWidth &&
           m_minWidth == other.m_minWidth && m_maxWidth == other.m_maxWidth &&
           m_resizeHeight == other.m_resizeHeight && m_forceHeight == other.m_forceHeight &&
           m_minHeight == other.m_minHeight && m_maxHeight == other.m_maxHeight;
}

void OmColumnSpec::add(bool resize, bool fill, int min, int max)
{
    m_column.emplace_back(resize, fill, min, max);
}

OmColumnDetails* OmColumnSpec::edit_column(int column)
{
    if (column < 0 || column >= static_cast<int>(m_column.size())) {
        return nullptr;
    }
    return &m_column[static_cast<std::size_t>(column)];
}

void OmColumnSpec::set_widget(bool show_all, bool resize_width, bool force_width, int min_width,
                              int max_width, bool resize_height, bool force_height, int min_height,
                              int max_height)
{
    m_showAllColumns = show_all;
    m_resizeWidth = resize_width;
    m_forceWidth = force_width;
    m_minWidth = min_width;
    m_maxWidth = max_width;
    m_resizeHeight = resize_height;
    m_forceHeight = force_height;
    m_minHeight = min_height;
    m_maxHeight = max_height;
}

bool OmColumnSpec::adjust_height(int available, int content, int extra, int& min_height,
                                 int& max_height, bool& scroll)
{
    const int needed = content + extra;
    if (!m_resizeHeight) {
        scroll = needed > available;
        if (min_height >= 1) {
            m_minHeight = min_height;
        } else {
            min_height = m_minHeight;
        }
        if (max_height > 0) {
            m_maxHeight = max_height;
        } else {
            max_height = m_maxHeight;
        }
        return false;
    }
    int height = needed;
    scroll = false;
    if (needed > m_maxHeight) {
        height = m_maxHeight;
        scroll = true;
    }
    if (height < m_minHeight) {
        height = m_minHeight;
    }
    max_height = height;
    if (m_forceHeight) {
        min_height = height;
    } else {
        min_height = m_minHeight;
        if (height > m_minHeight) {
            scroll = true;
        }
    }
    return true;
}

bool OmColumnSpec::uses_contents(int column) const
{
    if (column < 0) {
        return false;
    }
    if (column >= static_cast<int>(m_column.size())) {
        return m_mode == E_FitContents;
    }
    const OmColumnDetails& d = m_column[static_cast<std::size_t>(column)];
    return !d.m_hidden && d.m_resize && d.m_min < d.m_max;
}

bool OmColumnSpec::calculate(int available, int extra, bool grow, const std::vector<int>& actual,
                             const std::vector<int>& contents, std::vector<int>& widths,
                             int& min_width, int& max_width, bool& scroll) const
{
    if (actual.empty()) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: actual.size() > 0");
        return true;
    }
    if (contents.size() != actual.size()) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: actual.size() == contents.size()");
        return true;
    }
    const std::size_t count = actual.size();
    std::vector<OmColumnDetails> details(m_column);
    if (details.size() > count) {
        details.resize(count);
    }
    while (details.size() < count) {
        OmColumnDetails d;
        d.m_resize = m_mode == E_FitContents;
        details.push_back(d);
    }

    std::size_t fill = count - 1;
    for (std::size_t c = 0; c < count; ++c) {
        if (details[c].m_fill) {
            fill = c;
            break;
        }
    }

    widths.clear();
    int total = extra + 2;
    for (std::size_t c = 0; c < count; ++c) {
        const OmColumnDetails& d = details[c];
        int width = 0;
        if (d.m_hidden) {
            width = 0;
        } else if (d.m_resize) {
            width = contents[c];
            if (width < d.m_min) {
                width = d.m_min;
            }
            if (width > d.m_max) {
                width = d.m_max;
            }
        } else {
            width = actual[c];
        }
        widths.push_back(width);
        total += width;
    }

    int target = available;
    if (m_resizeWidth) {
        if (m_maxWidth > 0 && m_maxWidth < total) {
            target = m_maxWidth;
        } else {
            target = m_minWidth > total ? m_minWidth : total;
        }
    }

    // A hidden fill column stays hidden: it takes no share of the width.
    if ((m_showAllColumns || (target > total && grow)) && !details[fill].m_hidden) {
        int width = target - (total - widths[fill]);
        if (width < details[fill].m_min) {
            width = details[fill].m_min;
        }
        if (width > details[fill].m_max) {
            width = details[fill].m_max;
        }
        widths[fill] = width;
    }

    if (m_resizeWidth) {
        max_width = target;
        min_width = m_forceWidth ? target : m_minWidth;
    } else {
        min_width = m_minWidth;
        max_width = m_maxWidth;
    }
    scroll = target < total || (m_resizeWidth && !m_forceWidth);
    return m_resizeWidth;
}

std::ostream& OmColumnSpec::dump(std::ostream& os, int indent) const
{
    OmDump d("OmColumnSpec", os, indent);
    d.add("m_mode", static_cast<int>(m_mode));
    d.add("m_fillColumn", m_fillColumn);
    d.add("m_showAllColumns", m_showAllColumns);
    d.add("m_resizeWidth", m_resizeWidth);
    d.add("m_forceWidth", m_forceWidth);
    d.add("m_minWidth", m_minWidth);
    d.add("m_maxWidth", m_maxWidth);
    d.add("m_resizeHeight", m_resizeHeight);
    d.add("m_forceHeight", m_forceHeight);
    d.add("m_minHeight", m_minHeight);
    d.add("m_maxHeight", m_maxHeight);
    for (std::size_t c = 0; c < m_column.size(); ++c) {
        d.write_heading("m_column", static_cast<int>(c));
        m_column[c].dump(os, indent + 1);
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmColumnSpec& spec)
{
    return spec.dump(os, 0);
}
