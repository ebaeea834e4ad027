// Prayer records (prayers with their held updates and schedules, prayer types,
// shortcuts and schedules) read from the input as a file of the version the
// first byte picks (9 or the current one), written, read and written again;
// both writes must be the same text.
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayershortcut.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/zazorad.h"
#include "fuzzsupport.h"

#include <memory>
#include <sstream>

namespace
{
bool is_prayer_record(const OmObject* object)
{
    return dynamic_cast<const OmDPrayer*>(object) != nullptr ||
           dynamic_cast<const OmDPrayerType*>(object) != nullptr ||
           dynamic_cast<const OmDPrayerShortcut*>(object) != nullptr ||
           dynamic_cast<const OmDPrayerSchedule*>(object) != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_ririz_register_classes(), true);
    (void)ready;
    if (size < 1) {
        return 0;
    }
    const int version = (data[0] & 1) != 0 ? 9 : ZaZorad::C_AppFileVersion;
    const std::string input = omfuzz::text_of(data + 1, size - 1);

    OmObject* first = nullptr;
    const int read = OmObject::object_from_string(input, first, version);
    std::unique_ptr<OmObject> owner(first);
    omfuzz::clear_errors();
    if (read != OmErrC_ok || !is_prayer_record(first)) {
        return 0;
    }
    // An old record is written as the database writes an upgraded file: the
    // lines its old reader left alone are dropped, since the current reader
    // would take some of them for fields.
    std::ostringstream out;
    int w = OmErrC_ok;
    {
        OmPurgeUnhandled purge(out, version != ZaZorad::C_AppFileVersion);
        w = first->write_class(out, ZaZorad::C_AppFileVersion);
    }
    if (w != OmErrC_ok) {
        omfuzz::clear_errors();
        return 0;
    }
    const std::string written = out.str();
    OmObject* second = nullptr;
    const int r = OmObject::object_from_string(written, second, ZaZorad::C_AppFileVersion);
    std::unique_ptr<OmObject> owner2(second);
    omfuzz::clear_errors();
    if (r != OmErrC_ok || second == nullptr) {
        omfuzz::fail("prayer records: the written text does not read back", input,
                     written + " (result " + std::to_string(r) + ")");
    }
    std::string again;
    second->object_to_string(again, ZaZorad::C_AppFileVersion);
    omfuzz::clear_errors();
    omfuzz::same_or_abort("prayer records", input, written, again);
    return 0;
}
