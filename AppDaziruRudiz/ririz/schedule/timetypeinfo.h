// One time type's share of a summary: the entries of each group of that
// type, and the free working time the type has for a resource.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omduration.h"

class OmDateSlot;
class RirizEntry;
class TimeType;
class Zizev;

class TimeTypeInfo
{
public:
    explicit TimeTypeInfo(TimeType* type) : m_timeType(type) {}

    // The resource's free time of this type within the slot, the fixed
    // planned slots of list 1 counted as free: they are that work's own.
    OmDuration available(const Zizev& ririz, const OmDateSlot& slot, int resource) const;

    TimeType* m_timeType = nullptr;
    OmPtrArray<RirizEntry> m_list1{false};
    OmPtrArray<RirizEntry> m_list2{false};
    OmPtrArray<RirizEntry> m_list3{false};
    OmPtrArray<RirizEntry> m_list4{false};
    OmPtrArray<RirizEntry> m_list5{false};
    bool m_used = false;
};
