/*
 * Fills a table with one row per target and one column per calendar slot between the first record
 * and now. The manager supplies two grids of the same shape, one of totals and one of the number
 * of relevant days, and each cell combines the two. Both grids are laid out from the same columns
 * and target ids before the manager fills them, so a column and row index means the same in the
 * grids and in the table. Nothing is kept between calls.
 */
#include "omcalsummarypage.h"

#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibDate/dateset/omdatetable.h"
#include "LibGui/base/omdatahandlerrange.h"
#include "LibGui/base/omtable.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcalmgr.h"
#include "omdcaltarget.h"

#include <vector>

namespace
{

const OmColour C_PageWhite(100, 100, 100, 100);

// Converts a target's limit to the scale of the displayed values. A negative limit means there is
// none; for units 404 a converted 7200 becomes 2.
double bound(double limit, int units)
{
    if (limit < 0.0) {
        return OmDataHandlerRange::C_NoRange;
    }
    const double x = OmUnits::to_unit(limit, units);
    return units == 404 ? x / 3600.0 : x;
}

} // namespace

// The ids are the range numbers that create_summary expects, where 2 also selects the month
// pattern for the headings.
OmIdString OmCalSummaryPage::get_range_types()
{
    OmIdString list;
    list.add(OmId(0, -1, -1), "Daily");
    list.add(OmId(1, -1, -1), "Weekly Average");
    list.add(OmId(2, -1, -1), "Monthly Average");
    return list;
}

int OmCalSummaryPage::create_summary(const ZaZorad& ririz, OmTable& table, int range, int days)
{
    const OmCalMgr& cal = ririz.calC();
    table.set_defaults(true);
    const OmDate now = OmDateUtils::now();
    OmDate first = cal.first_record(-1);
    // With no records the table still gets a span, starting and ending now.
    if (!first.is_ok()) {
        first = now;
    }
    if (days > 0) {
        // Calendar days back, so the first column is the day it names.
        const OmDate limit = OmWallClock::add_days(now, -days);
        // The limit can only shorten the span: with a first record 10 days back, 7 days cuts it
        // and 30 leaves it alone.
        if (limit > first) {
            first = limit;
        }
    }
    const std::string pattern = range == 2 ? "%b-%y" : "%d-%b-%y";
    std::vector<OmDateSlot> columns = OmDateSlot::slot_series(first, now, range);
    for (OmDateSlot& slot : columns) {
        slot.m_start = OmDateUtils::ignore_zone(slot.m_start);
        slot.m_end = OmDateUtils::ignore_zone(slot.m_end);
    }
    const OmPtrArray<OmDCalTarget> targets = cal.get_sorted_targets();
    std::vector<int> ids;
    for (int r = 0; r < targets.size(); ++r) {
        const OmDCalTarget& target = *targets[r];
        ids.push_back(target.get_id());
        table.set_row_header(
            OmTableEntry(target.get_name(), OmId(target.get_id(), -1, -1), C_PageWhite, -1), r);
        table.set_row_data_handler(
            new OmDataHandlerRange(bound(target.get_minimum(), target.get_units()),
                                   bound(target.get_maximum(), target.get_units())),
            r);
    }
    OmDateTable totals;
    totals.initialise(columns, ids);
    OmDateTable counts;
    counts.initialise(columns, ids);
    // On failure the row headers are already set but no cells are, so the caller should not show
    // the table.
    if (isomwarn(cal.populate_table(totals, range)) || isomwarn(cal.relevant_days(counts))) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        table.set_column_header(
            OmTableEntry(columns[static_cast<std::size_t>(c)].m_start.to_string(pattern),
                         OmId(-1, -1, -1), C_PageWhite, -1),
            c);
        for (int r = 0; r < targets.size(); ++r) {
            const OmDCalTarget& target = *targets[r];
            double v = totals.get_value(c, r);
            // The count is stored as a double; adding 0.5 rounds it to the nearest whole day.
            const int n = static_cast<int>(counts.get_value(c, r) + 0.5);
            // A target that concerns neither food nor exercise is treated as measured: its value
            // is not divided by days and is shown even for a count of 0.
            const bool measured = target.is_relevant(false, false, std::string());
            // A weekly total of 14000 over 7 relevant days shows as 2000. Targets with an extended
            // period keep their total.
            if (!measured && !target.is_extended_period() && n > 0) {
                v /= n;
            }
            // An empty cell sets a slot without relevant days apart from a true zero.
            const std::string text = n != 0 || measured
                                         ? OmUnits::to_text(v, target.get_units(), 4, false, false)
                                         : std::string();
            table.set_entry(
                OmTableEntry(text, OmId(target.get_id(), -1, -1), C_PageWhite, target.get_units()),
                c, r);
        }
    }
    return OmErrC_ok;
}
