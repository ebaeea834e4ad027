/*
 * Walks an entry's subtree depth first and folds its leaves into one report per resource id, in
 * the caller's vector, so several calls can accumulate; sorting by name is a separate step.
 */
#include "latereport.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"

int get_latereport(const Zizev& project, const RirizEntry& entry, std::vector<LateReport>& reports)
{
    if (entry.get_nchildren() == 0) {
        const int resource = entry.get_props().get_resource_calc();
        const OmDate& finish = entry.get_etime().get_calc_date().m_end;
        for (LateReport& report : reports) {
            if (report.resource == resource) {
                // An unset finish never displaces a set one: leaves ending on day 3, unset and day
                // 7 leave day 7.
                if (finish.is_ok() && (!report.finish.is_ok() || report.finish < finish)) {
                    report.finish = finish;
                }
                report.remaining = report.remaining + entry.get_due().get_remaining_calc();
                return OmErrC_ok;
            }
        }
        LateReport report;
        report.resource = resource;
        // An id with no resource keeps an empty name, which sorts first.
        if (const Resource* person = project.get_resource_by_id(resource)) {
            report.name = person->get_username();
        }
        report.finish = finish;
        report.remaining = entry.get_due().get_remaining_calc();
        reports.push_back(report);
        return OmErrC_ok;
    }
    for (int i = 0; i < entry.get_nchildren(); ++i) {
        const RirizEntry* child = entry.get_child_no(i);
        // Skipping a deleted or complete child drops its whole subtree; the entry first passed in
        // is not tested.
        if (child != nullptr && child->get_obj_state() != OmDBObject::E_StateDeleted &&
            !child->is_complete()) {
            OM_PROPAGATE(get_latereport(project, *child, reports));
        }
    }
    return OmErrC_ok;
}

bool compareLateReport(const LateReport& a, const LateReport& b)
{
    return a.name < b.name;
}
