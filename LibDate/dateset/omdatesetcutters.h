// The slots a date set subtracts, merged per id into sorted, disjoint runs,
// and the cutting of entries by them.
#pragma once

#include "omdatesetentry.h"

#include <cstddef>
#include <map>
#include <vector>

// The slots to cut, merged per id into sorted, disjoint runs. Cutters with a
// negative id cut the entries of every id.
class OmDateSetCutters
{
public:
    explicit OmDateSetCutters(const std::vector<OmDateSetEntry>& cutters);
    // Not copied: it points into its own runs.
    OmDateSetCutters(const OmDateSetCutters&) = delete;
    OmDateSetCutters& operator=(const OmDateSetCutters&) = delete;
    // Cuts the runs that apply out of the entry and appends what remains to
    // out: the entry itself (changed in place) and any further pieces. An
    // entry covered whole stays as the empty slot where its time ended.
    void cut(OmDateSetEntry* entry, std::vector<OmDateSetEntry*>& out);

private:
    const std::vector<OmDateSlot>& runs_for(int id);

    std::vector<OmDateSlot> m_all;
    std::map<int, std::vector<OmDateSlot>> m_byId;
    std::map<int, std::vector<OmDateSlot>> m_merged;
    // The runs last asked for: a set's entries come mostly in runs of one id.
    int m_lastId = 0;
    const std::vector<OmDateSlot>* m_lastRuns = nullptr;
    // Where the last entry cut met its first run: the entries of a set come
    // in order of start mostly, and a later start meets no earlier run.
    const std::vector<OmDateSlot>* m_cursorRuns = nullptr;
    std::size_t m_cursorFirst = 0;
    OmDate m_cursorStart;
};
