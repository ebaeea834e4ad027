// Project entry records as a project file holds them. The first byte picks
// the file version the rest is read as (the current one or an old one);
// a record the reader accepts is written in the current form, read back,
// written again, and both writes must be the same text.
#include "fuzzsupport.h"
#include "fuzzsupportrecord.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"

#include <string>

namespace
{

constexpr int C_Current = 15;

bool is_entry(const OmObject* record)
{
    return dynamic_cast<const RirizEntry*>(record) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_planner_register_classes(), true);
    (void)ready;
    if (size < 1 || size > 16384) {
        return 0;
    }
    static const int versions[] = {9, 10, 11, 14, C_Current};
    const int version = versions[data[0] % 5];
    const std::string input = omfuzz::text_of(data + 1, size - 1);
    omfuzz::record_round_trip("entry record", input, version, C_Current, is_entry);
    return 0;
}
