// A project file: the settings, the project calendar, resources with their
// calendars, time types and the tree of entries, as a damaged disk or a
// copy from elsewhere gives it. Whatever loads must write a text that reads
// again and writes the same, and a new object saved on top must give a file
// that opens and holds the same. Bytes 0x01 part off a session journal and
// an undo index, as for the plain database.
#include "fuzzdbfiles.h"
#include "fuzzsupport.h"

#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready =
        (omfuzz::setup(), omfuzz::db_setup(), om_planner_register_classes(), true);
    (void)ready;
    if (size > 65536) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    omfuzz::db_check_load(input, omfuzz::db_files(input), [] { return new Zizev(); });
    return 0;
}
