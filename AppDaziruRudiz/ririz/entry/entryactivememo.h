// Keeps each entry's active state once it is worked out, for as long as the
// memo lives on this thread. The orders of a pass ask every entry, and each
// parent for each of its ancestors, whether it is active; without the memo
// each question walks the subtree again. Only for stretches in which no
// completion, start, dependency flag or child changes.
#pragma once

#include <cstdint>

class EntryActiveMemo
{
public:
    EntryActiveMemo();
    ~EntryActiveMemo();
    EntryActiveMemo(const EntryActiveMemo&) = delete;
    EntryActiveMemo& operator=(const EntryActiveMemo&) = delete;

private:
    std::uint64_t m_previous;
};
