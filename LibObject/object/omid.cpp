#include "omid.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"

#include <QLine>

#include <istream>
#include <ostream>

// Constant-initialised, so static initialisers elsewhere may already use it.
const OmId OmId::C_Empty;

void OmId::set_defaults(bool)
{
    m_id = -1;
    m_seq = -1;
    m_group = -1;
}

bool OmId::compare(const OmId& other) const
{
    if (m_id != other.m_id) {
        return false;
    }
    if (m_seq >= 0 && other.m_seq >= 0 && m_seq != other.m_seq) {
        return false;
    }
    if (m_group >= 0 && other.m_group >= 0 && m_group != other.m_group) {
        return false;
    }
    return true;
}

std::string OmId::to_string() const
{
    std::string text = om_int_to_string(m_id, "");
    text += C_Sep;
    text += om_int_to_string(m_seq, "");
    text += C_Sep;
    text += om_int_to_string(m_group, "");
    text += C_Sep;
    return text;
}

OmId OmId::from_string(const std::string& text)
{
    OmId id;
    const std::vector<std::string> parts = om_tokenise(text, C_Sep);
    int* fields[3] = {&id.m_id, &id.m_seq, &id.m_group};
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
        *fields[i] = om_string_to_int(parts[i], 0);
    }
    return id;
}

QLine OmId::to_qline() const
{
    return QLine(m_id, m_seq, m_group, 0);
}

OmId OmId::from_qline(const QLine& line)
{
    return OmId(line.x1(), line.y1(), line.x2());
}

std::ostream& OmId::dump(std::ostream& os, int indent) const
{
    OmDump d("OmId", os, indent);
    d.add("m_id", m_id);
    d.add("m_seq", m_seq);
    d.add("m_group", m_group);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmId& id)
{
    return os << id.m_id << OmId::C_Sep << id.m_seq << OmId::C_Sep << id.m_group << OmId::C_Sep;
}

std::istream& operator>>(std::istream& is, OmId& id)
{
    std::string parts[3];
    if (om_read_fields(is, OmId::C_Sep, parts, 3)) {
        id.set_defaults();
    } else {
        id.m_id = om_string_to_int(parts[0], 0);
        id.m_seq = om_string_to_int(parts[1], 0);
        id.m_group = om_string_to_int(parts[2], 0);
    }
    return is;
}
