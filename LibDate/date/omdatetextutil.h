// Number reading and printf formatting for the date layer that ignore the
// process locale, so stored texts read the same whatever LC_NUMERIC says.
#pragma once

#include "LibCore/textstr/format.h"

#include <cstdint>
#include <string>
#include <string_view>

// The base-10 value of the digits and minus signs of the text, in order, read
// as strtoll reads them (a sign, then digits); 0 when there is none.
std::int64_t om_digits_to_int64(std::string_view text);

// printf-style formatting in the C locale ("." as decimal point).
std::string om_c_sprintf(const char* format, ...) OM_PRINTF_FORMAT(1, 2);
