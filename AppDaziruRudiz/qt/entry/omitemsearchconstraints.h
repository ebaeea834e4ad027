// What the entry picker may hand back: the entries that may not be picked
// and the entry the pick is made for (kept, not used by the picker).
#pragma once

#include <cstdint>
#include <vector>

struct OmItemSearchConstraints {
    std::vector<std::int32_t> m_excludeIds;
    std::int32_t m_entryId = -1;
};
