// printf-style formatting into strings of any length, CSV fields and records,
// line wrapping and lower case.
#pragma once

#include <cstdarg>
#include <iosfwd>
#include <string>
#include <vector>

#define OM_PRINTF_FORMAT(fmt_index, args_index)                                                    \
    __attribute__((format(printf, fmt_index, args_index)))

std::string om_sprintf(const char* format, ...) OM_PRINTF_FORMAT(1, 2);
std::string om_vsprintf(const char* format, va_list args) OM_PRINTF_FORMAT(1, 0);

// The text as one quoted CSV field: quotes doubled, everything else as is.
std::string om_csv_out(const std::string& text);
// The same appended to out, for writing whole records without a string per
// field.
void om_csv_append(std::string& out, const std::string& text);
// A display-list joiner: appends ", " and the entry (unquoted), or only the
// entry when line is empty.
void om_add_csv_entry(std::string& line, const std::string& entry);
// Reads one CSV record, which continues over line ends inside quotes. An
// empty line and the end of input both give no fields; the stream's state
// tells them apart. Fields are not trimmed.
std::vector<std::string> om_read_csv(std::istream& in);

// Breaks lines longer than width at their last space, indenting the
// continuation lines by indent (plus the text's own leading spaces when
// add_leading is set). A line without a space is never broken.
void om_line_wrap(std::string& text, int width, int indent, bool add_leading);

// ASCII lower case; other bytes are kept.
std::string om_tolower(const std::string& text);
