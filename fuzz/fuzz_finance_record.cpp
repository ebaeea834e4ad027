// Finance records as a project file holds them: transactions, accounts and
// budgets, of the current file version or (first byte odd) of version 9,
// which is converted to the current version first. A record that reads is
// written, read back and written again; the two texts and the two objects
// must be the same.
#include "fuzzsupport.h"

#include "LibCore/error/omerror.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include <memory>
#include <string>

namespace
{

// Whether a is a finance record, and then whether b is the same record.
template <class T> bool check(const OmObject& a, const OmObject& b, bool& finance, bool& same)
{
    const T* x = dynamic_cast<const T*>(&a);
    if (x == nullptr) {
        return false;
    }
    const T* y = dynamic_cast<const T*>(&b);
    finance = true;
    same = y != nullptr && *x == *y;
    return true;
}

bool finance_record(const OmObject& a, const OmObject& b, bool& same)
{
    bool finance = false;
    same = false;
    (void)(check<OmDTransaction>(a, b, finance, same) || check<OmDAccount>(a, b, finance, same) ||
           check<OmDBudget>(a, b, finance, same));
    return finance;
}

std::unique_ptr<OmObject> read(const std::string& text, int version)
{
    OmObject* made = nullptr;
    if (isomwarn(OmObject::object_from_string(text, made, version))) {
        delete made;
        return nullptr;
    }
    return std::unique_ptr<OmObject>(made);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_ririz_register_classes(), true);
    (void)ready;
    if (size < 1 || size > 8192) {
        return 0;
    }
    const int version = (data[0] & 1) != 0 ? 9 : ZaZorad::C_AppFileVersion;
    const std::string input = omfuzz::text_of(data + 1, size - 1);

    std::unique_ptr<OmObject> first = read(input, version);
    if (!first) {
        omfuzz::clear_errors();
        return 0;
    }
    bool same = false;
    if (!finance_record(*first, *first, same)) {
        // Other classes have targets of their own.
        omfuzz::clear_errors();
        return 0;
    }
    std::string written;
    if (isomwarn(first->object_to_string(written, ZaZorad::C_AppFileVersion))) {
        omfuzz::fail("write", input, omuserinfo_get());
    }
    if (version != ZaZorad::C_AppFileVersion) {
        // An older record is converted once: lines it carried along unread
        // can be fields of the current version, which the next read takes.
        first = read(written, ZaZorad::C_AppFileVersion);
        if (!first) {
            omfuzz::fail("read converted", input, written + "\n" + omuserinfo_get());
        }
        written.clear();
        if (isomwarn(first->object_to_string(written, ZaZorad::C_AppFileVersion))) {
            omfuzz::fail("write converted", input, omuserinfo_get());
        }
    }
    std::unique_ptr<OmObject> second = read(written, ZaZorad::C_AppFileVersion);
    if (!second) {
        omfuzz::fail("read back", input, written + "\n" + omuserinfo_get());
    }
    std::string again;
    if (isomwarn(second->object_to_string(again, ZaZorad::C_AppFileVersion))) {
        omfuzz::fail("write again", input, omuserinfo_get());
    }
    omfuzz::same_or_abort("finance record", input, written, again);
    if (!finance_record(*first, *second, same) || !same) {
        omfuzz::fail("objects differ", input, written);
    }
    omfuzz::clear_errors();
    return 0;
}
