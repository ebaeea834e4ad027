#include "fuzzsupportrecord.h"

#include "LibCore/error/omerror.h"
#include "LibObject/object/omobject.h"
#include "fuzzsupport.h"

#include <memory>
#include <sstream>

namespace omfuzz
{

namespace
{

// Null when the text is refused or is not one of ours.
std::unique_ptr<OmObject> read_record(const std::string& text, int version,
                                      bool (*ours)(const OmObject*))
{
    OmObject* made = nullptr;
    const int r = OmObject::object_from_string(text, made, version);
    std::unique_ptr<OmObject> owned(made);
    if (r != OmErrC_ok || !ours(made)) {
        return nullptr;
    }
    return owned;
}

} // namespace

void record_round_trip(const char* what, const std::string& input, int version, int current,
                       bool (*ours)(const OmObject* record))
{
    std::unique_ptr<OmObject> first = read_record(input, version, ours);
    clear_errors();
    if (first == nullptr) {
        return;
    }
    // An old file is written again as the project writes an upgraded one:
    // the lines its old reader left alone are dropped, since the current
    // reader would take some of them for fields.
    std::ostringstream out;
    int r = OmErrC_ok;
    {
        OmPurgeUnhandled purge(out, version != current);
        r = first->write_class(out, current);
    }
    if (r != OmErrC_ok) {
        clear_errors();
        return;
    }
    const std::string written = out.str();
    std::unique_ptr<OmObject> second = read_record(written, current, ours);
    clear_errors();
    if (second == nullptr) {
        fail((std::string(what) + ": the written record does not read back").c_str(), input,
             written);
    }
    std::string again;
    second->object_to_string(again, current);
    clear_errors();
    same_or_abort(what, input, written, again);
}

} // namespace omfuzz
