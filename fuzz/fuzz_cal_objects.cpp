// The calorie stored forms: the first byte picks a file version (the short
// tags of 1 and 13 up, the long ones between, the renamed containers up to
// 9), the rest is read as any registered class (the calorie classes among
// them), written, read and written again; both writes must be the same.
#include "RovOzazo/ririz/omririzregister.h"
#include "fuzzsupport.h"

#include "LibObject/object/omobject.h"

#include <memory>

namespace
{

const int C_Versions[] = {0, 1, 9, 10, 12, 13, 15};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_ririz_register_classes(), true);
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const int version = C_Versions[data[0] % (sizeof(C_Versions) / sizeof(C_Versions[0]))];
    const std::string input = omfuzz::text_of(data + 1, size - 1);

    OmObject* first = nullptr;
    const int read = OmObject::object_from_string(input, first, version);
    std::unique_ptr<OmObject> owner(first);
    omfuzz::clear_errors();
    if (read != OmErrC_ok || first == nullptr) {
        return 0;
    }
    std::string written;
    if (first->object_to_string(written, version) != OmErrC_ok) {
        omfuzz::clear_errors();
        return 0;
    }
    OmObject* second = nullptr;
    const int r = OmObject::object_from_string(written, second, version);
    std::unique_ptr<OmObject> owner2(second);
    omfuzz::clear_errors();
    if (r != OmErrC_ok || second == nullptr) {
        omfuzz::fail("calorie objects: the written text does not read back", input,
                     written + " (result " + std::to_string(r) + ")");
    }
    std::string again;
    second->object_to_string(again, version);
    omfuzz::clear_errors();
    omfuzz::same_or_abort("calorie objects", input, written, again);
    return 0;
}
