// A database file with its session journal and undo index, as a crash, a
// damaged disk or a copy from elsewhere leaves them; the input holds the
// three texts, parted by bytes 0x01. Whatever loads (the file, what stopped
// saves left, the journal replayed over it) must write a text that reads
// again and writes the same, and a new object saved on top must give a file
// that opens and holds the same.
#include "fuzzdbfiles.h"
#include "fuzzsupport.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready =
        (omfuzz::setup(), omfuzz::db_setup(), om_database_register_classes(), true);
    (void)ready;
    if (size > 65536) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    const omfuzz::DbFiles files = omfuzz::db_files(input);
    omfuzz::db_check_load(input, files, [] { return new OmDatabase(""); });
    return 0;
}
