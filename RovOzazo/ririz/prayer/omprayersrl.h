// Field helpers shared by the stored prayer classes: fields that are left out
// at their default when written but keep their value when absent on reading,
// and the test for a field line still waiting in the record being read.
#pragma once

#include "LibObject/object/omobject.h"
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omsrlvalue.h"

#include <string>

namespace omprayer
{
// Written unless equal to def; on reading an absent field keeps the member.
template <class T> OmSrlValue<T> kept_field(T& member, const T& def, bool reading)
{
    return reading ? OmSrlValue<T>(member) : OmSrlValue<T>(member, def, -1);
}

// True when the record being read still holds a field line of the tag
// (combined with the outer tag) that no field has taken.
inline bool has_field(const OmObject& object, const std::string& outer, const char* tag)
{
    std::string ctag;
    OmObject::make_ctag(outer, tag, ctag);
    const int n = object.get_nserentries();
    for (int i = 0; i < n; ++i) {
        const OmSerialisationEntry* entry = object.get_serentry(i);
        if (entry != nullptr && entry->get_entrytype() == OmSerialisationEntry::E_TagValue &&
            entry->tag_view() == ctag) {
            return true;
        }
    }
    return false;
}
} // namespace omprayer
