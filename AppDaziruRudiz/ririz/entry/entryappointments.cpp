/*
 * Turns an appointment and its repeat rule into busy slots within a window, and cuts such slots
 * out of a set of time. The second step takes its slots from the first, with the set's own extent
 * as the window.
 */
#include "entryappointments.h"

#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/dateset/omdateset.h"
#include "entryproperties.h"
#include "entryrepeat.h"
#include "entrytime.h"
#include "ririzentry.h"

int appointment_slots(const RirizEntry& entry, const OmDateSlot& window,
                      std::vector<OmDateSlot>& out, const OmRepeatConfig* config)
{
    const OmDateSlot& date = entry.get_etime().get_calc_date();
    const std::size_t before = out.size();
    const OmDateRepeat& rule = entry.get_repeat();
    if (rule.is_repeating() && date.is_ok() && window.m_start.is_ok() && window.m_end.is_ok() &&
        window.m_start < window.m_end) {
        // Generated on a copy: the rule's own slots follow the global range.
        OmDateRepeat copy(rule);
        OM_PROPAGATE(copy.generate_slots(date, window, EntryRepeat::C_InstanceLimit,
                                         config != nullptr ? config : &entry, out));
    }
    // Measured against the size on entry, since out may already hold other slots. The fallback
    // date is added without a test against the window.
    if (out.size() == before && date.is_ok()) {
        out.push_back(date);
    }
    return OmErrC_ok;
}

int remove_blocking(const RirizEntry& entry, OmDateSet& set, int resource)
{
    // An empty set is turned away here, before its extent is needed as a window.
    if (entry.get_entrytype() != 'A' || entry.get_nchildren() > 0 ||
        entry.get_props().get_timetype_calc() != TimeType::C_BlockingTimeTypeId ||
        (resource >= 0 && entry.get_props().get_resource_calc() != resource) || set.size() == 0) {
        return OmErrC_ok;
    }
    std::vector<OmDateSlot> taken;
    OM_PROPAGATE(appointment_slots(entry, set.extent(), taken));
    for (const OmDateSlot& slot : taken) {
        set.subtract(slot, -1);
    }
    return OmErrC_ok;
}
