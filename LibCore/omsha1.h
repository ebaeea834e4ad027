// SHA-1 digest of a text as 40 lower-case hexadecimal digits, the same as
// QCryptographicHash gives. Whole project files are digested on every load
// and save, so the processor's own SHA instructions are used when it has them.
#pragma once

#include <string>
#include <string_view>

class OmSha1
{
public:
    static std::string hex(std::string_view text);
    // The same digest without the processor's SHA instructions.
    static std::string hex_portable(std::string_view text);
    // Whether hex() uses the processor's SHA instructions here.
    static bool accelerated();
};
