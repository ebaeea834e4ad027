// The plan and spent reports share one walk of the entry tree; they differ
// in the time they sum, the column title and the working-hours row.
#include "planreport.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "ririzdisplay.h"
#include "spentreport.h"

#include <memory>

namespace
{
// One row per entry with time in the period, from the time the entry's
// query cached; a parent's time holds its children's, so an entry without
// time hides its subtree.
void entry_line(const RirizEntry& entry, int depth, int level, OmMarkupTable& table)
{
    const OmDuration time = entry.time_query_result();
    if (!(time > OmDuration())) {
        return;
    }
    if (level > 1 || entry.get_nchildren() == 0) {
        std::string text = entry.get_summary();
        if (level > 1) {
            text = std::string(static_cast<std::size_t>(depth), '-') + " " + text;
        }
        const int row = table.get_nrows();
        link_cell(table.set_cell(text, 0, row), "Id=" + entry.get_ids(-1).to_string());
        table.set_cell(time.to_string(true), 1, row);
    }
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        if (const RirizEntry* child = entry.get_child_no(i)) {
            entry_line(*child, depth + 1, level, table);
        }
    }
}

OmMarkupTable* make_report(Zizev& ririz, int resource, bool plan, const OmDateSlot& range,
                           int level)
{
    if (level < 1) {
        return nullptr;
    }
    auto table = std::make_unique<OmMarkupTable>();
    table->set_title("Entry", 0);
    table->set_title(plan ? "Planned" : "Spent", 1);
    if (plan) {
        const OmDuration hours = ririz.get_avail_time(range, resource);
        if (hours > OmDuration()) {
            table->set_cell("Work Hours", 0, 0);
            table->set_cell(hours.to_string(true), 1, 0);
        }
    }
    const int kind = plan ? RirizEntry::E_TimePlanned : RirizEntry::E_TimeSpent;
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        if (RirizEntry* entry = ririz.get_entry_index(i)) {
            // The query only caches its sums; a failed one shows what it summed.
            static_cast<void>(entry->time_query_run(kind, range, resource));
            entry_line(*entry, 0, level, *table);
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
    return make_report(m_ririz, m_resource, false, range, level);
}
