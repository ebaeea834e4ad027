// Map from tag to text value with typed getters; carries the parameters of a
// link the application is asked to open.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

class OmTagValue
{
public:
    OmTagValue() = default;
    OmTagValue(const OmTagValue& other) = default;
    OmTagValue& operator=(const OmTagValue& other) = default;
    virtual ~OmTagValue() = default;

    void set_defaults(bool all = true) { m_values.clear(); }
    bool operator==(const OmTagValue& other) const { return m_values == other.m_values; }
    bool operator!=(const OmTagValue& other) const { return !(*this == other); }

    void set(const std::string& tag, const std::string& value);
    // The default only when the tag is absent; a stored value that is no
    // number reads as the number it begins with, 0 when none.
    std::string get_string(const std::string& tag, const std::string& def) const;
    int get_int(const std::string& tag, int def) const;
    double get_double(const std::string& tag, double def) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::map<std::string, std::string> m_values;
};

std::ostream& operator<<(std::ostream& os, const OmTagValue& map);

// A new array copy of source (an empty one for null), stored in *target when
// given; with release_old the old *target is released first (delete[]).
char* om_copy_string(const char* source, char** target, int release_old);
