#include "ommodobject.h"

#include "omobject.h"

#include <algorithm>
#include <string>

OmModObject::OmModObject()
{
    set_defaults(false);
}

OmModObject::OmModObject(const OmModObject& other)
{
    set_defaults(false);
    *this = other;
}

OmModObject& OmModObject::operator=(const OmModObject& other)
{
    if (this == &other) {
        return *this;
    }
    delete m_baseline;
    m_baseline = other.m_baseline != nullptr ? other.m_baseline->clone_class() : nullptr;
    m_object = other.m_object;
    return *this;
}

OmModObject::~OmModObject()
{
    delete m_baseline;
}

bool OmModObject::operator==(const OmModObject& other) const
{
    if (m_baseline == nullptr || other.m_baseline == nullptr) {
        return m_baseline == other.m_baseline;
    }
    return m_baseline->derived_compare(*other.m_baseline, 0);
}

void OmModObject::set_defaults(bool)
{
    m_object = nullptr;
    m_baseline = nullptr;
}

int OmModObject::record_baseline(OmObject* object)
{
    if (object == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Null pointer supplied.");
    }
    delete m_baseline;
    m_baseline = nullptr;
    OmObject* copy = object->clone_class();
    if (copy == nullptr) {
        omsysinfo_append(OMLOC);
        return omerrorvalue() != 0
                   ? omerrorvalue()
                   : omerror(OmErrC_ObjectFuncNotRegistered, OMLOC, "Could not copy the object.");
    }
    const int r = copy->derived_assign(*object, 0);
    if (isomwarn(r)) {
        delete copy;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    m_baseline = copy;
    m_object = object;
    return OmErrC_ok;
}

bool OmModObject::is_modified() const
{
    if (m_object == nullptr || m_baseline == nullptr) {
        return true;
    }
    return !m_baseline->derived_compare(*m_object, 0);
}

void OmModObject::print(FILE* file, int indent) const
{
    if (file == nullptr) {
        return;
    }
    const int level = std::min(std::max(indent, 0), 100);
    const std::string pad(static_cast<std::size_t>(level) * 4, ' ');
    std::fprintf(file, "%sOmModObject Object:\n", pad.c_str());
}
