#include "omdbstorechildren.h"

#include "omdbobject.h"

#include <algorithm>

std::atomic<long> OmDBStoreChildren::s_changes{0};

namespace
{
constexpr std::size_t C_MaxNotes = 1 << 16;
} // namespace

void OmDBStoreChildren::count_unreported()
{
    s_changes.fetch_add(1);
}

void OmDBStoreChildren::note(const OmDBObject* object, int old_parent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted under the lock, so a walk never sees the count of a change
    // whose note comes after it.
    s_changes.fetch_add(1);
    if (!m_built.load()) {
        return;
    }
    if (m_notes.size() >= C_MaxNotes) {
        // Nobody asked for a long time: the next question walks the store.
        reset();
        return;
    }
    ++m_noted;
    m_notes.emplace_back(object, old_parent);
}

void OmDBStoreChildren::positions(const std::vector<OmDBObject*>& list, int parent,
                                  std::vector<int>& out)
{
    out.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_built.load() || s_changes.load() - m_base != m_noted) {
        build(list);
    } else {
        apply_notes(list);
    }
    const int* last = find_last(parent);
    for (int at = last != nullptr ? *last : -1; at >= 0;
         at = m_prev[static_cast<std::size_t>(at)]) {
        out.push_back(at);
    }
    std::reverse(out.begin(), out.end());
}

void OmDBStoreChildren::appended(const std::vector<OmDBObject*>& list)
{
    // A load appends every object before anybody asks for children.
    if (!m_built.load()) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (list.empty() || m_prev.size() + 1 != list.size()) {
        reset();
        return;
    }
    // The highest position: it heads its parent's chain.
    const int at = static_cast<int>(list.size()) - 1;
    int& last = last_of(list.back()->get_parent_id(), list.size());
    m_prev.push_back(last);
    last = at;
}

void OmDBStoreChildren::drop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    reset();
}

void OmDBStoreChildren::reset()
{
    m_built.store(false);
    m_notes.clear();
}

int& OmDBStoreChildren::last_of(int parent, std::size_t store_size)
{
    if (parent < 0) {
        return m_lastNone;
    }
    const auto at = static_cast<std::size_t>(parent);
    if (at >= m_last.size() && at < 4 * store_size + 4096) {
        m_last.resize(std::max(at + 1, m_last.size() * 2), -1);
    }
    if (at < m_last.size()) {
        return m_last[at];
    }
    return m_lastFar.emplace(parent, -1).first->second;
}

int* OmDBStoreChildren::find_last(int parent)
{
    if (parent < 0) {
        return &m_lastNone;
    }
    const auto at = static_cast<std::size_t>(parent);
    if (at < m_last.size()) {
        return &m_last[at];
    }
    const auto it = m_lastFar.find(parent);
    return it != m_lastFar.end() ? &it->second : nullptr;
}

void OmDBStoreChildren::build(const std::vector<OmDBObject*>& list)
{
    reset();
    // Read before the walk: a change counted later makes the next question
    // walk again rather than trust what this walk saw.
    m_base = s_changes.load();
    m_noted = 0;
    // The arrays keep their memory from one walk to the next.
    m_prev.assign(list.size(), -1);
    m_last.assign(m_last.size(), -1);
    m_lastFar.clear();
    m_lastNone = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        int& last = last_of(list[i]->get_parent_id(), list.size());
        m_prev[i] = last;
        last = static_cast<int>(i);
    }
    m_built.store(true);
}

void OmDBStoreChildren::apply_notes(const std::vector<OmDBObject*>& list)
{
    // Finding an object in its old parent's chain costs that parent's count
    // of children; past a quarter of the store, a new walk is cheaper.
    std::size_t budget = list.size() / 4 + 64;
    for (const Note& note : m_notes) {
        int* link = find_last(note.second);
        while (link != nullptr && *link >= 0 &&
               list[static_cast<std::size_t>(*link)] != note.first) {
            if (budget-- == 0) {
                build(list);
                return;
            }
            link = &m_prev[static_cast<std::size_t>(*link)];
        }
        // Not under its old parent: an object not in the store, or one filed
        // afresh since; either way, where it is filed is right.
        if (link == nullptr || *link < 0) {
            continue;
        }
        const int at = *link;
        *link = m_prev[static_cast<std::size_t>(at)];
        link = &last_of(list[static_cast<std::size_t>(at)]->get_parent_id(), list.size());
        while (*link > at) {
            if (budget-- == 0) {
                build(list);
                return;
            }
            link = &m_prev[static_cast<std::size_t>(*link)];
        }
        m_prev[static_cast<std::size_t>(at)] = *link;
        *link = at;
    }
    m_base += m_noted;
    m_noted = 0;
    m_notes.clear();
}
