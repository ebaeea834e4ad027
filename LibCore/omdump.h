// Formatter behind every class's dump(ostream, indent): a heading line, then
// one aligned line per member, nested objects one level deeper.
#pragma once

#include <iosfwd>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The stream passed in must outlive the object, since the destructor may still write to it.
class OmDump
{
public:
    OmDump(const std::string& name, std::ostream& os, int indent);
    OmDump(const OmDump& other);
    OmDump& operator=(const OmDump& other);
    virtual ~OmDump();

    bool operator==(const OmDump& other) const;
    bool operator!=(const OmDump& other) const { return !(*this == other); }

    void set_defaults(bool all = true);

    // Stores the entry without printing it; a negative index means that no "[n]" is appended to
    // the name.
    void add_entry(const std::string& name, const std::string& value, int index = -1);

    // Any value with an operator<<, written with default formatting.
    template <class V> void add(const std::string& name, const V& value, int index = -1)
    {
        // A fresh stream keeps flags set on the target stream from affecting the value, so a bool
        // appears as 1 or 0.
        std::ostringstream s;
        s << value;
        add_entry(name, s.str(), index);
    }

    std::ostream& write_heading(const std::string& name, int index = -1);
    std::ostream& write();

    std::ostream& get_stream() const { return m_stream; }
    int get_indent() const { return m_indent; }
    std::string indent_string() const;

    static std::string format_name(const std::string& name, int index);
    static void add_leader(const std::string& text);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Spaces per indentation level.
    static const int m_spaces = 4;

private:
    std::string m_className;
    // Not owned, and fixed for the object's lifetime.
    std::ostream& m_stream;
    int m_indent = 0;
    // Shortened names with their values, in the order added, waiting for write().
    std::vector<std::pair<std::string, std::string>> m_entries;
};

std::ostream& operator<<(std::ostream& os, const OmDump& dump);
