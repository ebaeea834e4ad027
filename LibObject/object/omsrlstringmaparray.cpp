#include "omsrlstringmaparray.h"

#include "LibCore/omdump.h"
#include "omserialisationentry.h"
#include "omsrlvalue.h"

#include <ostream>

OmSrlStringMapArray::OmSrlStringMapArray(OmPtrArrayIndex<std::string, std::string>& member,
                                         bool force_unique)
    : m_member(&member), m_forceUnique(force_unique)
{
}

std::ostream& OmSrlStringMapArray::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSrlStringMapArray", os, indent);
    d.add("m_forceUnique", m_forceUnique);
    d.write_heading("Base Class");
    OmSrl::dump(os, indent + 1);
    return os;
}

int OmSrlStringMapArray::get_nentries() const
{
    return m_member->size();
}

int OmSrlStringMapArray::start_read()
{
    m_member->clear();
    return OmErrC_ok;
}

int OmSrlStringMapArray::read(std::istream& in)
{
    return read_text(omsrl::rest_of(in));
}

int OmSrlStringMapArray::write(std::ostream& out, int index) const
{
    std::string text;
    OM_PROPAGATE(write_text(text, index));
    out << text;
    return OmErrC_ok;
}

int OmSrlStringMapArray::read_text(const std::string& text)
{
    // The whole value: the writer escapes line feeds, so cutting at the
    // first one would lose the rest of a value on every save.
    const std::string& line = text;
    const std::size_t sep = line.find(OmSerialisationEntry::C_TagSeparator);
    std::string key;
    std::string value;
    if (sep == std::string::npos) {
        value = line;
    } else {
        key = line.substr(0, sep);
        value = line.substr(sep + 1);
    }
    if (m_forceUnique && m_member->contains(key)) {
        OM_PROPAGATE(m_member->remove_value(key));
    }
    return m_member->add(key, new std::string(value));
}

int OmSrlStringMapArray::write_text(std::string& text, int index) const
{
    if (index < 0 || index >= m_member->size()) {
        return omerror(OmErrC_ArrayBounds, OMLOC, "Array index %d out of bounds %d.", index,
                       m_member->size());
    }
    text += m_member->tag(index);
    text += OmSerialisationEntry::C_TagSeparator;
    const std::string* value = (*m_member)[index];
    if (value != nullptr) {
        text += *value;
    }
    return OmErrC_ok;
}
