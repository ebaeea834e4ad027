// Project entry records as a project file holds them. The first byte picks
// the file version the rest is read as (the current one or an old one);
// a record the reader accepts is written in the current form, read back,
// written again, and both writes must be the same text.
#include "fuzzsupport.h"

#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/ririzregister.h"
#include "LibCore/error/omerror.h"

#include <memory>
#include <sstream>
#include <string>

namespace
{

constexpr int C_Current = 15;

// Reads one record; null when the text is refused or is not an entry.
std::unique_ptr<RirizEntry> read_entry(const std::string& text, int version)
{
    OmObject* made = nullptr;
    const int r = OmObject::object_from_string(text, made, version);
    std::unique_ptr<OmObject> owned(made);
    if (r != OmErrC_ok || dynamic_cast<RirizEntry*>(made) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<RirizEntry>(static_cast<RirizEntry*>(owned.release()));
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

    std::unique_ptr<RirizEntry> first = read_entry(input, version);
    omfuzz::clear_errors();
    if (first == nullptr) {
        return 0;
    }
    // An old file is written again as the project writes an upgraded one:
    // the lines its old reader left alone are dropped, since the current
    // reader would take some of them for fields.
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
    std::unique_ptr<RirizEntry> second = read_entry(written, C_Current);
    omfuzz::clear_errors();
    if (second == nullptr) {
        omfuzz::fail("entry record: the written record does not read back", input, written);
    }
    std::string again;
    second->object_to_string(again, C_Current);
    omfuzz::clear_errors();
    omfuzz::same_or_abort("entry record", input, written, again);
    return 0;
}
