// MD5 digest of a text as 32 lower-case hexadecimal digits; gives fixed-length
// setting keys made of letters and digits (recent-file bookmarks).
#pragma once

#include <string>

class OmCrytpo
{
public:
    // The text up to its first NUL, encoded as Latin-1 (other characters
    // become '?') before digesting.
    static std::string md5hash(const std::string& text);
};
