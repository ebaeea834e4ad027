// The scheduler's stored records as a project file holds them: resources,
// time types, calendars, day types, slices and calendar exceptions. The first
// byte picks the file version; a record the reader accepts is written in the
// current form, read back and written again, and both writes must agree.
#include "fuzzsupport.h"
#include "fuzzsupportrecord.h"

#include "AppDaziruRudiz/ririz/project/ririzregister.h"

#include <string>

namespace
{

constexpr int C_Current = 15;

// The input's first line picks the classes; any record read from it counts.
bool any_record(const OmObject*)
{
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_planner_register_classes(), true);
    (void)ready;
    if (size < 1 || size > 16384) {
        return 0;
    }
    static const int versions[] = {9, 10, C_Current};
    const int version = versions[data[0] % 3];
    const std::string input = omfuzz::text_of(data + 1, size - 1);
    // Only the scheduler's classes: the other records have targets of their own.
    static const char* const classes[] = {"{Resource",  "{TimeType",     "{ResourceCalendar",
                                          "{DayType\n", "{DayTypeEntry", "{ResourceCalEntry"};
    bool ours = false;
    for (const char* c : classes) {
        ours = ours || input.rfind(c, 0) == 0;
    }
    if (!ours) {
        return 0;
    }
    omfuzz::record_round_trip("scheduler record", input, version, C_Current, any_record);
    return 0;
}
