/*
 * Writes a link as one line of text and reads it back, from a stream or from text in memory. Both
 * readers split at the first two colons and stop at a line break.
 */
#include "omdbobjectlink.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"

#include <climits>
#include <istream>
#include <ostream>

std::ostream& OmDBObjectLink::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBObjectLink", os, indent);
    d.add("m_id", m_id);
    d.add("m_tag", m_tag);
    return d.write();
}

void OmDBObjectLink::set_defaults()
{
    m_id = -1;
    m_tag.clear();
}

void OmDBObjectLink::read_stored(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find('\n'));
    const std::size_t first = line.find(':');
    std::string_view id;
    if (first != std::string_view::npos) {
        id = line.substr(first + 1);
        // A missing second colon leaves the rest of the line as the id, so "AB:12" reads like
        // "AB:12:".
        id = id.substr(0, id.find(':'));
    }
    // Without a colon, first is npos: the whole line becomes the tag and the id falls back to -1.
    m_tag.assign(line.substr(0, first));
    m_id = id.empty() ? -1 : static_cast<int>(om_read_integer(id, INT_MIN, INT_MAX));
}

std::ostream& operator<<(std::ostream& os, const OmDBObjectLink& link)
{
    return os << link.get_tag() << ':' << link.get_id() << ':';
}

std::istream& operator>>(std::istream& is, OmDBObjectLink& link)
{
    std::string tag;
    std::string id;
    int colons = 0;
    for (;;) {
        const int c = is.get();
        if (c == std::char_traits<char>::eof() || c == '\n') {
            break;
        }
        if (c == ':') {
            if (++colons == 2) {
                break;
            }
            continue;
        }
        (colons == 0 ? tag : id).push_back(static_cast<char>(c));
    }
    // A text that stopped at its end is no stream failure for the caller.
    if (is.eof()) {
        // At the end of input get() sets failbit along with eofbit; only eofbit is kept.
        is.clear(std::ios::eofbit);
    }
    link = OmDBObjectLink(om_string_to_int(id, -1), tag);
    return is;
}
