// The moments the cloud drive's service keeps in the user's settings (the
// last sync, the sign-in's expiry), read back from any text: no text may
// throw or name a moment a date cannot hold, and whatever is read is
// written and read again to the same second.
#include "fuzzsupport.h"

#include "LibComms/web/omgoogleservice.h"
#include "LibDate/date/omdate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 256) {
        return 0; // a setting's value is one short line
    }
    const std::string input = omfuzz::text_of(data, size);
    const OmDate first = OmGoogleService::read_instant(input);
    if (first.is_ok()) {
        const std::string text = OmGoogleService::instant_text(first);
        const OmDate second = OmGoogleService::read_instant(text);
        if (!second.is_ok()) {
            omfuzz::fail("instant", input, "written as \"" + text + "\", which reads as no moment");
        }
        omfuzz::same_or_abort("instant", input, text, OmGoogleService::instant_text(second));
    }
    omfuzz::clear_errors();
    return 0;
}
