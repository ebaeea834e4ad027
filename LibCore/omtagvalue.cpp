/*
 * Stores text values by tag, converting them to numbers only when read, and copies C strings into
 * new arrays.
 */
#include "omtagvalue.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"

#include <cstring>
#include <ostream>

void OmTagValue::set(const std::string& tag, const std::string& value)
{
    // Setting a tag again replaces its value.
    m_values[tag] = value;
}

std::string OmTagValue::get_string(const std::string& tag, const std::string& def) const
{
    auto it = m_values.find(tag);
    return it == m_values.end() ? def : it->second;
}

int OmTagValue::get_int(const std::string& tag, int def) const
{
    auto it = m_values.find(tag);
    return it == m_values.end() ? def : om_string_to_int(it->second, 0);
}

double OmTagValue::get_double(const std::string& tag, double def) const
{
    auto it = m_values.find(tag);
    return it == m_values.end() ? def : om_string_to_double(it->second, 0.0);
}

std::ostream& OmTagValue::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTagValue", os, indent);
    for (const auto& pair : m_values) {
        d.add_entry(pair.first, pair.second);
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTagValue& map)
{
    return map.dump(os, 0);
}

// The caller owns the array and frees it with delete[]. With a target, the result and *target are
// the same array, to be freed once.
char* om_copy_string(const char* source, char** target, int release_old)
{
    // The old array goes before source is read, so source must not point into it. *target must
    // then be null or come from new[].
    if (target != nullptr && release_old != 0) {
        delete[] * target;
        *target = nullptr;
    }
    const std::size_t length = source == nullptr ? 0 : std::strlen(source);
    // The extra char holds the terminator, so a null source still yields a valid one-char array.
    char* copy = new char[length + 1];
    if (length > 0) {
        std::memcpy(copy, source, length);
    }
    copy[length] = '\0';
    if (target != nullptr) {
        *target = copy;
    }
    return copy;
}
