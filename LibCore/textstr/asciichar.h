// Byte-wise ASCII character tests and case changes. Used instead of the C
// library's classification so that results never depend on the process locale
// (QCoreApplication sets it from the environment).
#pragma once

constexpr bool om_ascii_is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool om_ascii_is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool om_ascii_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool om_ascii_is_alpha(char c)
{
    return om_ascii_is_upper(c) || om_ascii_is_lower(c);
}

constexpr bool om_ascii_is_alnum(char c)
{
    return om_ascii_is_alpha(c) || om_ascii_is_digit(c);
}

constexpr bool om_ascii_is_xdigit(char c)
{
    return om_ascii_is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The white space that the C locale's isspace accepts: the one rule for
// "white space" wherever a text is read.

constexpr bool om_ascii_is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr char om_ascii_toupper(char c)
{
    return om_ascii_is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char om_ascii_tolower(char c)
{
    return om_ascii_is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
