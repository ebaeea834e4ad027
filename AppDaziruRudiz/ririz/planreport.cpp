// The plan and spent reports share one walk of the entry tree; they differ
// in the time they sum, the column title and the working-hours row.
#include "planreport.h"

#include "LibCore/omdump.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "resource.h"
#include "ririzdisplay.h"
#include "ririzentry.h"
#include "spentreport.h"
#include "zizev.h"

#include <memory>
#include <unordered_map>

namespace
{
// The part of a set's time that belongs to the resource and lies in range.
OmDuration time_in(const OmDateSet& set, int resource, const OmDateSlot& range)
{
    OmDuration total;
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSetEntry& s = set[i];
        OmDateSlot part;
        // A negative resource matches all sessions. Only the overlap counts: a slot from 8 to 10
        // against a range from 9 to 17 adds one hour.
        if ((resource < 0 || s.m_id == resource) &&
            OmDateSlot::intersection(s.m_date, range, part)) {
            total += part.m_end - part.m_start;
        }
    }
    return total;
}

// Works in two steps per top entry: total sums the subtree and stores each entry's figure, then
// line prints from those figures. The map is keyed by address, so the entries must stay in place
// between the two.
class ReportWalk
{
public:
    ReportWalk(bool plan, int resource, const OmDateSlot& range)
        : m_plan(plan), m_resource(resource), m_range(range)
    {
    }

    // The entry's time with its descendants', kept for each entry; the
    // live entries are not written to.
    OmDuration total(const RirizEntry& entry)
    {
        OmDuration sum = m_plan ? time_in(entry.get_plan().get_planned(), m_resource, m_range) +
                                      time_in(entry.get_plan().get_predicted(), m_resource, m_range)
                                : time_in(entry.get_spent().get_session(), m_resource, m_range);
        for (int i = 0; i < entry.get_nchildren(); ++i) {
            if (const RirizEntry* child = entry.get_child_no(i)) {
                // The recursion also stores the child's own sum, which line looks up later.
                sum += total(*child);
            }
        }
        m_time[&entry] = sum;
        return sum;
    }

    void line(const RirizEntry& entry, int depth, int level, OmMarkupTable& table) const
    {
        // An entry that total has not visited counts as zero and is not printed.
        const auto found = m_time.find(&entry);
        const OmDuration time = found == m_time.end() ? OmDuration() : found->second;
        if (!(time > OmDuration())) {
            // Stopping here skips the whole subtree. Nothing is lost, because the sum already
            // includes the descendants.
            return;
        }
        // Level 1 lists leaves only, by plain title. From level 2 parents are listed too, and
        // dashes show the depth: an entry two levels down reads "-- Title".
        if (level > 1 || entry.get_nchildren() == 0) {
            std::string text = entry.get_summary();
            if (level > 1) {
                text = std::string(static_cast<std::size_t>(depth), '-') + " " + text;
            }
            // Read once, before the first cell is set, so that title and time land in the same new
            // row.
            const int row = table.get_nrows();
            link_cell(table.set_cell(text, 0, row), "Id=" + entry.get_ids(-1).to_string());
            table.set_cell(time.to_string(true), 1, row);
        }
        // Runs for parents that got no row as well, since at level 1 their leaves still have to be
        // listed.
        for (int i = 0; i < entry.get_nchildren(); ++i) {
            if (const RirizEntry* child = entry.get_child_no(i)) {
                line(*child, depth + 1, level, table);
            }
        }
    }

private:
    bool m_plan;
    int m_resource;
    OmDateSlot m_range;
    std::unordered_map<const RirizEntry*, OmDuration> m_time;
};

// Returns a table the caller owns, or null when level is below 1 or there is no row to show.
OmMarkupTable* make_report(const Zizev& ririz, int resource, bool plan, const OmDateSlot& range,
                           int level)
{
    if (level < 1) {
        return nullptr;
    }
    auto table = std::make_unique<OmMarkupTable>();
    table->set_title("Entry", 0);
    table->set_title(plan ? "Planned" : "Spent", 1);
    if (plan) {
        OmDuration hours;
        if (const Resource* person = ririz.get_resource_by_id(resource)) {
            const OmDateSetGroup& avail = person->get_avail_time();
            for (int i = 0; i < avail.get_ndatesets(); ++i) {
                if (const OmDateSet* set = avail.get_dateset_by_index(i)) {
                    // The sets come from this person's own availability, so -1 is passed to take
                    // their slots whatever id they carry.
                    hours += time_in(*set, -1, range);
                }
            }
        }
        if (hours > OmDuration()) {
            // Has to be set before the walk: it takes row 0, and line appends after the rows
            // already there.
            table->set_cell("Work Hours", 0, 0);
            table->set_cell(hours.to_string(true), 1, 0);
        }
    }
    ReportWalk walk(plan, resource, range);
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        if (const RirizEntry* entry = ririz.get_entry_index(i)) {
            // total must come first, as line prints only what it has stored.
            walk.total(*entry);
            walk.line(*entry, 0, level, *table);
        }
    }
    return table->get_nrows() > 0 ? table.release() : nullptr;
}
} // namespace

PlanReport::PlanReport(Zizev& ririz, int resource, const std::string& title,
                       const std::string& image)
    : OmCalendarReporter(title, image), m_ririz(ririz), m_resource(resource)
{
}

PlanReport& PlanReport::operator=(const PlanReport& other)
{
    OmCalendarReporter::operator=(other);
    return *this;
}

std::ostream& PlanReport::dump(std::ostream& os, int indent) const
{
    OmDump d("PlanReport", os, indent);
    d.write_heading("Base Class");
    return OmCalendarReporter::dump(os, indent + 1);
}

OmMarkupTable* PlanReport::generate_report(const OmDateSlot& range, int level) const
{
    // Working hours alone are enough for a row, so a range with nothing planned can still give a
    // table.
    return make_report(m_ririz, m_resource, true, range, level);
}

SpentReport::SpentReport(Zizev& ririz, int resource, const std::string& title,
                         const std::string& image)
    : OmCalendarReporter(title, image), m_ririz(ririz), m_resource(resource)
{
}

SpentReport& SpentReport::operator=(const SpentReport& other)
{
    OmCalendarReporter::operator=(other);
    return *this;
}

std::ostream& SpentReport::dump(std::ostream& os, int indent) const
{
    OmDump d("SpentReport", os, indent);
    d.write_heading("Base Class");
    return OmCalendarReporter::dump(os, indent + 1);
}

OmMarkupTable* SpentReport::generate_report(const OmDateSlot& range, int level) const
{
    // Without the working-hours row the table depends on sessions alone, so a range with none
    // gives null.
    return make_report(m_ririz, m_resource, false, range, level);
}
