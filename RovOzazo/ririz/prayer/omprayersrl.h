// Field helpers shared by the stored prayer classes: fields that are left out
// at their default when written but keep their value when absent on reading,
// the test for a field line still waiting in the record being read, and the
// test for a record written before the field tags were settled.
#pragma once

#include "LibObject/object/omobject.h"
#include "LibObject/object/omserialisationentry.h"
#include "LibObject/object/omsrlvalue.h"

#include <string>
#include <string_view>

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

// True when the record being read still holds a line of the stored-object
// part, a field or a nested block, under the outer tag part. These are the
// tags the stored-object base reads.
inline bool has_base_part(const OmObject& object, const std::string& part)
{
    static const char* const base_tags[] = {"I", "S", "E",  "P",  "C",  "M",  "L",
                                            "O", "V", "CT", "CI", "MT", "MC", "SC"};
    const int n = object.get_nserentries();
    for (int i = 0; i < n; ++i) {
        const OmSerialisationEntry* entry = object.get_serentry(i);
        if (entry == nullptr || entry->get_entrytype() == OmSerialisationEntry::E_RawData) {
            continue;
        }
        const std::string_view tag = entry->tag_view();
        if (tag.size() <= part.size() || tag.compare(0, part.size(), part) != 0 ||
            tag[part.size()] != OmObject::C_PrefixSep) {
            continue;
        }
        const std::string_view own = tag.substr(part.size() + 1);
        for (const char* base : base_tags) {
            if (own == base) {
                return true;
            }
        }
    }
    return false;
}

// Records written before the field tags were settled hold the stored-object
// part under the outer tag and none of it under the part's own tag. A record
// with the part under both is a current one: read as an early one, its lines
// under the part's tag would be written back after the part and taken for
// it on the next reading.
inline bool is_early(const OmObject& object, const std::string& outer, const std::string& part)
{
    return has_field(object, outer, "C") && !has_base_part(object, part);
}
} // namespace omprayer
