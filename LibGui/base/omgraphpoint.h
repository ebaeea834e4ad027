// One point of a graph series, with the texts drawn beside it, shown as its
// tool tip and written on the x axis under it.
#pragma once

#include "LibCore/ompoint.h"

#include <iosfwd>
#include <string>

class OmGraphPoint : public OmPoint
{
public:
    OmGraphPoint() = default;
    // An empty tool tip becomes the label.
    OmGraphPoint(double x, double y, const std::string& label, const std::string& tool_tip,
                 const std::string& x_label);
    OmGraphPoint(const OmGraphPoint& other) = default;
    OmGraphPoint& operator=(const OmGraphPoint& other) = default;
    ~OmGraphPoint() override = default;

    // Empties the texts; with full also resets the point.
    void set_defaults(bool full = true);
    bool operator==(const OmGraphPoint& other) const;
    bool operator!=(const OmGraphPoint& other) const { return !(*this == other); }

    const std::string& get_label() const { return m_label; }
    const std::string& get_tooltip() const { return m_toolTip; }
    const std::string& get_xlabel() const { return m_xLabel; }

    std::ostream& dump(std::ostream& os, int indent) const override;

private:
    std::string m_label;
    std::string m_toolTip;
    std::string m_xLabel;
};

std::ostream& operator<<(std::ostream& os, const OmGraphPoint& point);
