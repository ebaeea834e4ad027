// A graph series of dated values, added in any order: complete sorts them by
// date, optionally merges values of one date and accumulates them, and turns
// them into points with x in seconds from the earliest date.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibGui/base/omgraphsource.h"
#include "LibGui/base/omtimegraphpoint.h"

class OmTimeGraphSource : public OmGraphSource
{
public:
    OmTimeGraphSource() = default;
    OmTimeGraphSource(const OmTimeGraphSource& other) = default;
    OmTimeGraphSource& operator=(const OmTimeGraphSource& other) = default;
    ~OmTimeGraphSource() override = default;

    // Blanks the dates and drops the values; full also resets the series.
    void set_defaults(bool full = true);
    bool operator==(const OmTimeGraphSource& other) const;
    bool operator!=(const OmTimeGraphSource& other) const { return !(*this == other); }

    void add(const OmDate& date, double value, const std::string& label,
             const std::string& tool_tip, const std::string& x_label);
    // Widens the date range (also beyond the data).
    void extend_date(const OmDate& date);
    // Seconds from the earliest date; negative before it.
    double date_to_x(const OmDate& date) const;

    // Builds the points. Values of one date end in the reverse of the order
    // they were added; a merged run keeps the first added, with the run's sum
    // and its labels one per line in the order added. Merging changes the
    // stored values, so only the first call builds points; later calls keep
    // them.
    int complete(bool merge, bool cumulative);

    const OmDate& get_mindate() const { return m_minDate; }
    const OmDate& get_maxdate() const { return m_maxDate; }
    int get_ndata() const { return m_data.size(); }
    const OmTimeGraphPoint* get_data(int index) const;

    std::ostream& dump(std::ostream& os, int indent) const override;

private:
    OmDate m_minDate;
    OmDate m_maxDate;
    OmPtrArray<OmTimeGraphPoint> m_data{true};
    bool m_completed = false;
};

std::ostream& operator<<(std::ostream& os, const OmTimeGraphSource& source);
