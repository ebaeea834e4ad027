// Object binders: one nested object held by value (OmSrlObject) and an
// owning list of nested objects of T or classes derived from it
// (OmSrlObjectArray), each written as a nested-object line and a block.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "omobject.h"
#include "omsrl.h"

#include <ostream>

template <class T> class OmSrlObject : public OmSrl
{
public:
    OmSrlObject(T& member, int version) : m_member(&member), m_version(version) {}

    std::ostream& dump(std::ostream& os, int indent) const override
    {
        OmDump d("OmSrlObject", os, indent);
        d.write_heading("Base Class");
        OmSrl::dump(os, indent + 1);
        return os;
    }
    int read(std::istream& in) override
    {
        // The block is read into the existing member; a warning is not a
        // failure of the field.
        const int r = m_member->read_class(in, m_version);
        if (isomerr(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        return OmErrC_ok;
    }
    int write(std::ostream& out, int) const override
    {
        const int r = m_member->write_class(out, m_version);
        if (isomerr(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        return OmErrC_ok;
    }

private:
    T* m_member;
    int m_version;
};

template <class T> class OmSrlObjectArray : public OmSrl
{
public:
    OmSrlObjectArray(OmPtrArray<T>& member, int version) : m_member(&member), m_version(version) {}

    std::ostream& dump(std::ostream& os, int indent) const override
    {
        OmDump d("OmSrlObjectArray", os, indent);
        d.write_heading("Base Class");
        OmSrl::dump(os, indent + 1);
        return os;
    }
    bool handle_multiple() const override { return true; }
    int get_nentries() const override { return m_member->size(); }
    int start_read() override
    {
        m_member->clear();
        return OmErrC_ok;
    }
    int read(std::istream& in) override
    {
        T* object = nullptr;
        // A block naming a class that is not a T is refused before anything
        // is created.
        const int r = OmObject::read_class_as<T>(in, object, m_version);
        if (isomerr(r)) {
            delete object;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        if (object == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "Object read failed.");
        }
        return m_member->push_back(object);
    }
    int write(std::ostream& out, int index) const override
    {
        if (index < 0 || index >= m_member->size()) {
            return omerror(OmErrC_ArrayBounds, OMLOC, "Array index %d out of bounds %d", index,
                           m_member->size());
        }
        const T* object = (*m_member)[index];
        if (object == nullptr) {
            return omerror(OmErrC_NullPointer, OMLOC, "Array index %d holds no object", index);
        }
        const int r = object->write_class(out, m_version);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        return OmErrC_ok;
    }

private:
    OmPtrArray<T>* m_member;
    int m_version;
};
