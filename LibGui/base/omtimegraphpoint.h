// One dated value of a time graph series, with its texts; complete marks a
// value merged into another of the same date as ignored.
#pragma once

#include "LibDate/date/omdate.h"

#include <iosfwd>
#include <string>

class OmTimeGraphPoint
{
public:
    OmTimeGraphPoint() = default;
    // An empty tool tip becomes the label.
    OmTimeGraphPoint(const OmDate& date, double value, const std::string& label,
                     const std::string& tool_tip, const std::string& x_label);
    OmTimeGraphPoint(const OmTimeGraphPoint& other) = default;
    OmTimeGraphPoint& operator=(const OmTimeGraphPoint& other) = default;
    virtual ~OmTimeGraphPoint() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmTimeGraphPoint& other) const;
    bool operator!=(const OmTimeGraphPoint& other) const { return !(*this == other); }

    // 1 when a's date is later than b's, else 0.
    static int compare_time(const OmTimeGraphPoint& a, const OmTimeGraphPoint& b);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    OmDate m_date;
    double m_value = 0.0;
    std::string m_label;
    std::string m_toolTip;
    std::string m_xLabel;
    bool m_ignore = false;
};

std::ostream& operator<<(std::ostream& os, const OmTimeGraphPoint& point);
