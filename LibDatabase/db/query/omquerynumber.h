// Reading the leading number of a query value: decimal digits only (no
// "nan", "inf" or hexadecimal forms) and without regard to the process
// locale, so a name such as "Nancy" reads as 0 rather than not-a-number.
#pragma once

#include <string>

// The longest leading decimal floating-point number (blanks skipped, sign,
// point and exponent allowed); 0 when the text does not begin with one.
double om_query_leading_double(const std::string& text);
// The leading decimal integer (blanks and a sign allowed), clamped to the
// int range; 0 when the text does not begin with one.
int om_query_leading_int(const std::string& text);
