// Readable test failures for object ids: their text "id/sequence/group/".
#pragma once

#include "LibObject/object/omid.h"

#include <ostream>

inline void PrintTo(const OmId& id, std::ostream* os)
{
    *os << id;
}
