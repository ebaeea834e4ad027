// The scheduler's stored records as a project file holds them: resources,
// time types, calendars, day types, slices and calendar exceptions. The first
// byte picks the file version; a record the reader accepts is written in the
// current form, read back and written again, and both writes must agree.
#include "fuzzsupport.h"

#include "AppDaziruRudiz/ririz/ririzregister.h"
#include "LibCore/error/omerror.h"
#include "LibObject/object/omobject.h"

#include <memory>
#include <sstream>
#include <string>

namespace
{

constexpr int C_Current = 15;

std::unique_ptr<OmObject> read_record(const std::string& text, int version)
{
    OmObject* made = nullptr;
    const int r = OmObject::object_from_string(text, made, version);
    std::unique_ptr<OmObject> owned(made);
    if (r != OmErrC_ok) {
        return nullptr;
    }
    return owned;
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
    std::unique_ptr<OmObject> first = read_record(input, version);
    omfuzz::clear_errors();
    if (first == nullptr) {
        return 0;
    }
    std::ostringstream out;
    int r = OmErrC_ok;
    {
        OmPurgeUnhandled purge(out, version != C_Current);
        r = first->write_class(out, C_Current);
    }
    if (r != OmErrC_ok) {
        omfuzz::clear_errors();
        return 0;
    }
    const std::string written = out.str();
    std::unique_ptr<OmObject> second = read_record(written, C_Current);
    omfuzz::clear_errors();
    if (second == nullptr) {
        omfuzz::fail("scheduler record: the written record does not read back", input, written);
    }
    std::string again;
    second->object_to_string(again, C_Current);
    omfuzz::clear_errors();
    omfuzz::same_or_abort("scheduler record", input, written, again);
    return 0;
}
