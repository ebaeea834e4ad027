// The children of the object store's objects, by parent id, in store order:
// a copy or a move finds the children of a few objects without a walk over
// every object. Used by the object store only.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class OmDBObject;

class OmDBStoreChildren
{
public:
    // A parent id changed on an object of no database.
    static void count_unreported();
    // A parent id changed on an object of this store's database (which need
    // not be in the store yet). Any thread.
    void note(const OmDBObject* object, int old_parent);

    // The store positions of the objects whose parent id is the id, lowest
    // first. The list is the store's own, as it is now.
    void positions(const std::vector<OmDBObject*>& list, int parent, std::vector<int>& out);
    // The list's last object was just appended.
    void appended(const std::vector<OmDBObject*>& list);
    // The store was reordered, emptied or had an object taken out: the
    // positions no longer hold, and the next question walks the store again.
    void drop();

private:
    using Note = std::pair<const OmDBObject*, int>;

    void build(const std::vector<OmDBObject*>& list);
    void apply_notes(const std::vector<OmDBObject*>& list);
    void reset();
    // The highest position filed under the parent id (-1: none), made room
    // for when absent.
    int& last_of(int parent, std::size_t store_size);
    // The same, or null when nothing was ever filed under it.
    int* find_last(int parent);

    // Every change of a parent id in the process, reported or not. When the
    // changes noted here since the walk account for all of them, no object
    // of the store took a parent unseen, and the index is whole.
    static std::atomic<long> s_changes;

    // Objects of a copy running on another thread may note here too.
    std::mutex m_mutex;
    // Set and cleared on the store's thread only.
    std::atomic<bool> m_built{false};
    long m_base = 0;
    long m_noted = 0;
    std::vector<Note> m_notes;
    // Each parent's objects form a chain through the store positions, from
    // the highest down: flat arrays, so the walk that builds them allocates
    // nothing per parent. Parent ids below 0 share one chain.
    std::vector<int> m_prev;
    std::vector<int> m_last;
    int m_lastNone = -1;
    // Ids far beyond the store's size should not occur; they are kept apart
    // so a stray large one cannot size the table.
    std::unordered_map<int, int> m_lastFar;
};
