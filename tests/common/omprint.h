// How the tests print the value types they compare, so that a failure shows
// ids and lists as the program writes them, not as bytes.
#pragma once

#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <ostream>

inline void PrintTo(const OmId& id, std::ostream* os)
{
    *os << "OmId(" << id.to_string() << ")";
}

inline void PrintTo(const OmIdList& list, std::ostream* os)
{
    *os << "OmIdList[";
    const char* separator = "";
    for (const OmId& id : list) {
        *os << separator << id.to_string();
        separator = ", ";
    }
    *os << "]";
}
