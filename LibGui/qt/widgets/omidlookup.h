// A hashed view of an id list for lists and trees that ask, row by row,
// whether a row's id is in a long list (ticks, selection): matching follows
// OmId::compare, so a negative sequence or group matches any.
#pragma once

#include "LibObject/object/omid.h"

#include <unordered_map>
#include <vector>

class OmIdList;

class OmIdLookup
{
public:
    void build(const OmIdList& list);
    // Takes in ids appended to the list since the last build or update;
    // a list that shrank is indexed again.
    void update(const OmIdList& list);
    // One id more, outside any list.
    void add(const OmId& id) { m_byId[id.m_id].push_back(id); }
    bool contains(const OmId& id) const;
    void clear();

private:
    std::unordered_map<int, std::vector<OmId>> m_byId;
    int m_count = 0;
};
