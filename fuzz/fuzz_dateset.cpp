// The stored form of date sets: one "s" line per entry. A set read from the
// input is written, read and written again; both writes must agree, and the
// set read back equals the one written.
#include "fuzzsupport.h"

#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetregister.h"

#include <memory>
#include <sstream>

namespace
{

int read_set(const std::string& text, std::unique_ptr<OmDateSet>& out)
{
    std::istringstream in(text);
    OmDateSet* set = nullptr;
    const int r = OmObject::read_class_as<OmDateSet>(in, set, 0);
    out.reset(set);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_register_dateset_classes(), true);
    (void)ready;
    const std::string input = omfuzz::text_of(data, size);
    std::unique_ptr<OmDateSet> set;
    const int r = read_set(input, set);
    omfuzz::clear_errors();
    if ((r != OmErrC_ok && r != OmErrC_okEndOfFile) || set == nullptr) {
        return 0;
    }
    std::string first;
    if (set->object_to_string(first, 0) != OmErrC_ok) {
        omfuzz::clear_errors();
        return 0;
    }
    std::unique_ptr<OmDateSet> back;
    const int r2 = read_set(first, back);
    if ((r2 != OmErrC_ok && r2 != OmErrC_okEndOfFile) || back == nullptr) {
        omfuzz::fail("date set: the written text does not read back", input, first);
    }
    std::string second;
    back->object_to_string(second, 0);
    omfuzz::clear_errors();
    omfuzz::same_or_abort("date set", input, first, second);
    if (!(*back == *set)) {
        omfuzz::fail("date set: the set read back differs from the one written", input, first);
    }
    return 0;
}
