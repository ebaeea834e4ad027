// Conversions between numbers, bools and text, and case-blind comparisons.
// Text is written and read in the "C" form whatever the process locale, so
// stored numbers read back the same everywhere. Reading never fails: text that
// does not begin with a number gives 0.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Texts for display. An empty format means "%d" / "%ld" / "%f". A format that
// does not hold exactly one conversion of the argument's type, or asks for a
// width or precision above 99, is not used; the default is used instead.
// Stored numbers use numbertext.h instead.
std::string om_int_to_string(int value, const std::string& format);
std::string om_long_to_string(long value, const std::string& format);
// Empty text when value equals blank (callers pass the largest finite double
// for "no value").
std::string om_double_to_string(double value, const std::string& format, double blank);

// Writes value as "%0*lld" with width would, without a formatted print: a
// minus sign first, then zeros up to the width, then the digits. Returns the
// end; at most 20 characters beyond the width are written.
char* om_put_padded(char* out, long long value, int width);
// Appends value as "%0*lld" with width (width at most 32).
void om_append_padded(std::string& text, long long value, int width);

// The default when the text is empty; otherwise the decimal number the text
// begins with (leading white space and a sign allowed), else 0.
int om_string_to_int(const std::string& text, int def);
long om_string_to_long(const std::string& text, long def);
double om_string_to_double(const std::string& text, double def);

std::string om_bool_to_string(bool value);
// True when the number the text begins with is not 0 ("yes" gives false).
bool om_string_to_bool(const std::string& text, bool def);

// ASCII case-blind equality; it does not order.
bool om_compare_nocase(const std::string& a, const std::string& b);
// Position of needle in haystack ignoring ASCII case; std::string::npos if absent.
std::size_t om_find_nocase(const std::string& needle, const std::string& haystack);
// Index of the one entry that equals (or, with prefix, begins with) value;
// -1 when none or several match.
int om_find_in_vector(const std::string& value, const std::vector<std::string>& list, bool prefix,
                      bool nocase);
