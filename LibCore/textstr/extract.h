// Scanning and splitting of byte strings: find a character or a substring,
// copy up to a delimiter, split tag=value pairs and separated lists. Positions
// are zero-based byte indices; a result equal to the text's length means "not
// found". Bad arguments are reported through the error model and give 0.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int om_move_to(const char* source, char c, int start);
// Here start must be below the length: an empty string is always out of bounds.
int om_move_to(const std::string& source, char c, int start);
// An empty match is never found.
int om_move_to(const char* source, const char* match, int start);
// An empty match is found at start.
int om_move_to(const std::string& source, const std::string& match, int start);

// The buffer forms copy at most size - 1 bytes and always terminate the
// buffer; the result is still the delimiter's index.
int om_read_to(const char* source, char* target, int size, char delimiter, int start);
int om_read_to(const std::string& source, std::string& target, char delimiter, int start);
int om_read_to(const char* source, char* target, int size, const char* match, int start);
int om_read_to(const std::string& source, std::string& target, const std::string& match, int start);

// Splits at the first separator; without one the tag is empty and the value
// holds the whole text. Nothing is trimmed. Always OmErrC_ok.
int om_tag_value(const std::string& text, char separator, std::string& tag, std::string& value);

// Inserted text is never searched again.
std::string om_replace_substr(const std::string& text, const std::string& from,
                              const std::string& to, bool first_only);

// No quoting, no trimming; a trailing separator gives no empty last field.
std::vector<std::string> om_tokenise(const std::string& text, char separator);
void om_tokenise(const std::string& text, char separator, std::vector<std::string>& fields);

// Reads the stored form "a<sep>b<sep>c<sep>" of a small value into count
// fields: reading stops at the last separator, a line feed or the end of the
// input (a form that simply ends the input still counts as read). True when
// every field is empty.
bool om_read_fields(std::istream& is, char separator, std::string* fields, int count);
