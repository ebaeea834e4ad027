// Column layout of one list or table widget: per-column rules and widget
// sizing, turned into column widths, the widget's size bounds and whether
// scroll bars are needed. Plain pixels in and out; the widget applies them.
#pragma once

#include "LibGui/base/omcolumndetails.h"

#include <iosfwd>
#include <vector>

class OmColumnSpec
{
public:
    // 0: a column without details keeps its width; 1: it is sized to its contents.
    enum E_SizeMode { E_KeepWidth = 0, E_FitContents = 1 };

    OmColumnSpec(E_SizeMode mode, int fill_column);
    OmColumnSpec(const OmColumnSpec& other) = default;
    OmColumnSpec& operator=(const OmColumnSpec& other) = default;
    virtual ~OmColumnSpec() = default;

    // Drops the details and resets the widget fields; mode and fill column stay.
    void set_defaults(bool all = true);
    bool operator==(const OmColumnSpec& other) const;
    bool operator!=(const OmColumnSpec& other) const { return !(*this == other); }

    E_SizeMode get_fill_mode() const { return m_mode; }
    void set_fill_mode(E_SizeMode mode) { m_mode = mode; }
    int get_fill_column() const { return m_fillColumn; }
    int get_ndetails() const { return static_cast<int>(m_column.size()); }

    void add(bool resize, bool fill, int min, int max);
    // Null for a column without details of its own.
    OmColumnDetails* edit_column(int column);
    void clear() { m_column.clear(); }
    void set_widget(bool show_all, bool resize_width, bool force_width, int min_width,
                    int max_width, bool resize_height, bool force_height, int min_height,
                    int max_height);

    // Height bounds of the widget for contents of that height; min_height and
    // max_height come in as the caller's and go out as the bounds to apply.
    // When the height does not follow the contents, bounds handed in (above
    // 0) are kept as the spec's own. Returns whether the height follows the
    // contents.
    bool adjust_height(int available, int content, int extra, int& min_height, int& max_height,
                       bool& scroll);
    // One width per column (0: hidden), the widget's width bounds and the
    // horizontal scroll flag. Returns whether the width follows the columns.
    // Empty or mismatched width lists raise an assertion error and change no
    // output.
    bool calculate(int available, int extra, bool grow, const std::vector<int>& actual,
                   const std::vector<int>& contents, std::vector<int>& widths, int& min_width,
                   int& max_width, bool& scroll) const;
    // Whether calculate reads the column's contents width: not for a hidden
    // column, one that keeps its width, or one held to a single width.
    // Measuring the others' contents can be skipped.
    bool uses_contents(int column) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::vector<OmColumnDetails> m_column;
    E_SizeMode m_mode = E_KeepWidth;
    int m_fillColumn = -1;
    bool m_showAllColumns = false;
    bool m_resizeWidth = false;
    bool m_forceWidth = false;
    int m_minWidth = 0;
    int m_maxWidth = 10000;
    bool m_resizeHeight = false;
    bool m_forceHeight = false;
    int m_minHeight = 0;
    int m_maxHeight = 10000;
};

std::ostream& operator<<(std::ostream& os, const OmColumnSpec& spec);
