// Tagged text: any registered class read from the input, written, read and
// written again; both writes must be the same text.
#include "fuzzrecord.h"
#include "fuzzsupport.h"

#include <memory>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), fuzz_register_classes(), true);
    (void)ready;
    const std::string input = omfuzz::text_of(data, size);

    OmObject* first = nullptr;
    const int read = OmObject::object_from_string(input, first, 0);
    std::unique_ptr<OmObject> owner(first);
    omfuzz::clear_errors();
    // A refused text (truncated, too deep, unknown class) may leave a part
    // read; only what the reader accepted must round-trip.
    if (read != OmErrC_ok || first == nullptr) {
        return 0;
    }
    std::string written;
    if (first->object_to_string(written, 0) != OmErrC_ok) {
        omfuzz::clear_errors();
        return 0;
    }
    OmObject* second = nullptr;
    const int r = OmObject::object_from_string(written, second, 0);
    std::unique_ptr<OmObject> owner2(second);
    omfuzz::clear_errors();
    if (r != OmErrC_ok || second == nullptr) {
        omfuzz::fail("tagged text: the written text does not read back", input,
                     written + " (result " + std::to_string(r) + ")");
    }
    std::string again;
    second->object_to_string(again, 0);
    omfuzz::clear_errors();
    omfuzz::same_or_abort("tagged text", input, written, again);
    return 0;
}
