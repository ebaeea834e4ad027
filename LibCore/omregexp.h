// Whole-text matching against a file-name wildcard pattern or a regular
// expression (query conditions, script searches, food search).
#pragma once

#include <iosfwd>
#include <string>

class OmRegExp
{
public:
    OmRegExp() = default;
    virtual ~OmRegExp() = default;

    void set_defaults(bool all = true) {}
    bool operator==(const OmRegExp&) const { return true; }

    // Wildcards: ? one character, * any run, [set] one of the set; a
    // backslash is no escape. Case matters.
    static bool match_filespec(const std::string& pattern, const std::string& text);
    // An invalid expression matches nothing.
    static bool match_regex(const std::string& pattern, const std::string& text, bool wildcard,
                            bool case_sensitive);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
};

std::ostream& operator<<(std::ostream& os, const OmRegExp& regexp);
