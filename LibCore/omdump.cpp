/*
 * Collects name and value pairs and prints them as an indented, aligned block. The constructor
 * prints the heading at once; entries wait until write(), a nested heading or the destructor puts
 * them out, because the column width depends on the longest name. Names lose known prefixes taken
 * from a list that all objects share under a mutex.
 */
#include "omdump.h"

#include <mutex>
#include <ostream>

namespace
{

std::vector<std::string>& leaders()
{
    static std::vector<std::string> list;
    return list;
}

std::mutex& leader_mutex()
{
    static std::mutex m;
    return m;
}

// Splits at line feeds: an empty line between two feeds is kept, a trailing
// feed adds no empty line.
std::vector<std::string> split_lines(const std::string& text)
{
    // The text "a", feed, feed, "b", feed gives "a", an empty line and "b"; an empty text gives no
    // lines at all.
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

} // namespace

OmDump::OmDump(const std::string& name, std::ostream& os, int indent) : m_stream(os)
{
    set_defaults();
    m_className = name;
    m_indent = indent;
    m_stream << indent_string() << m_className << '\n' << std::flush;
}

// The stream reference can only be bound here; the assignment copies the rest. The heading is not
// printed again.
OmDump::OmDump(const OmDump& other) : m_stream(other.m_stream)
{
    *this = other;
}

// A reference cannot be rebound, so the target goes on writing to its own stream.
OmDump& OmDump::operator=(const OmDump& other)
{
    if (this != &other) {
        m_className = other.m_className;
        m_indent = other.m_indent;
        m_entries = other.m_entries;
    }
    return *this;
}

// Puts out entries that no explicit write() has flushed; after one, the list is empty and this
// prints nothing.
OmDump::~OmDump()
{
    write();
}

bool OmDump::operator==(const OmDump& other) const
{
    return m_className == other.m_className && m_indent == other.m_indent &&
           m_entries == other.m_entries;
}

void OmDump::set_defaults(bool)
{
    m_className.clear();
    m_indent = 0;
    m_entries.clear();
}

void OmDump::add_entry(const std::string& name, const std::string& value, int index)
{
    m_entries.emplace_back(format_name(name, index), value);
}

std::ostream& OmDump::write_heading(const std::string& name, int index)
{
    // Pending fields come out first, so the nested object that the caller dumps next appears below
    // its own heading.
    write();
    m_stream << indent_string() << ' ' << format_name(name, index) << '\n' << std::flush;
    return m_stream;
}

std::ostream& OmDump::write()
{
    if (m_entries.empty()) {
        return m_stream;
    }
    std::string::size_type width = 0;
    for (const auto& e : m_entries) {
        width = std::max(width, e.first.size());
    }
    const std::string indent = indent_string();
    for (const auto& e : m_entries) {
        std::vector<std::string> lines = split_lines(e.second);
        // An empty value still needs one line, since lines[0] is read below.
        if (lines.empty()) {
            lines.emplace_back();
        }
        // Names are padded to the longest: with widths 4 and 9, the shorter gets 5 extra spaces.
        // An unnamed entry has two spaces in place of the colon and space.
        m_stream << indent << ' ' << e.first << (e.first.empty() ? "  " : ": ")
                 << std::string(width - e.first.size(), ' ') << lines[0] << '\n'
                 << std::flush;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // One leading space, the name column and the two separator characters make width + 3,
            // so further lines start right under the first.
            m_stream << indent << std::string(width + 3, ' ') << lines[i] << '\n' << std::flush;
        }
    }
    // Clearing keeps a later write() or the destructor from printing the entries twice.
    m_entries.clear();
    return m_stream;
}

std::string OmDump::indent_string() const
{
    const int n = m_indent * m_spaces;
    return n < 1 ? std::string() : std::string(static_cast<std::size_t>(n), ' ');
}

void OmDump::add_leader(const std::string& text)
{
    std::lock_guard<std::mutex> lock(leader_mutex());
    leaders().push_back(text);
}

std::string OmDump::format_name(const std::string& name, int index)
{
    std::vector<std::string> list;
    {
        std::lock_guard<std::mutex> lock(leader_mutex());
        // The default prefixes are filled in on first use, when the list is still empty.
        if (leaders().empty()) {
            leaders().push_back("impl->");
            leaders().push_back("m_");
        }
        list = leaders();
    }
    std::string result = name;
    // Each prefix is removed at most once, in list order, so "impl->m_stack" with index 2 becomes
    // "stack[2]". "impl->" has to precede "m_", which only then stands at the front.
    for (const auto& leader : list) {
        if (result.compare(0, leader.size(), leader) == 0) {
            result.erase(0, leader.size());
        }
    }
    if (index >= 0) {
        result += "[" + std::to_string(index) + "]";
    }
    return result;
}

// Shows the formatter's own state, pending entries included, without flushing them.
std::ostream& OmDump::dump(std::ostream& os, int indent) const
{
    const std::string prefix =
        indent > 0 ? std::string(static_cast<std::size_t>(indent) * 4, ' ') : std::string();
    os << prefix << "OmDump\n";
    os << prefix << " name:   " << m_className << '\n';
    os << prefix << " indent: " << m_indent << '\n';
    for (const auto& e : m_entries) {
        os << prefix << " entry: " << e.first << ':' << e.second << '\n';
    }
    return os << std::flush;
}

std::ostream& operator<<(std::ostream& os, const OmDump& dump)
{
    return dump.dump(os, 0);
}
