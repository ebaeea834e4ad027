// printf-style formatting into strings of any length.
#pragma once

#include <cstdarg>
#include <string>

#define OM_PRINTF_FORMAT(fmt_index, args_index) \
    __attribute__((format(printf, fmt_index, args_index)))

std::string om_sprintf(const char* format, ...) OM_PRINTF_FORMAT(1, 2);
std::string om_vsprintf(const char* format, va_list args) OM_PRINTF_FORMAT(1, 0);
