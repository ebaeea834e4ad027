// One run of the six phases over the project's entries laid out flat.
#include "entrypass.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omprefetch.h"
#include "ririzentry.h"
#include "ririzentryimpl.h"
#include "zizev.h"

#include <algorithm>

namespace
{
// The phases whose own steps come before the children's.
bool own_steps_first(int phase)
{
    return phase == 1 || phase == 4;
}
} // namespace

EntryPass::EntryPass(const Zizev& ririz)
{
    lay_out(ririz);
}

void EntryPass::lay_out(const Zizev& ririz)
{
    m_structure = ririz.get_last_structure_change();
    m_parentsFirst.clear();
    m_childrenFirst.clear();
    m_tops.clear();
    // Children-first is the reverse of a parents-first walk that takes the
    // children from the last: both come from one work list each, without
    // recursion however deep the tree.
    std::vector<RirizEntry*> work;
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        RirizEntry* top = ririz.get_entry_index(i);
        if (top == nullptr) {
            continue;
        }
        m_tops.push_back(static_cast<int>(m_parentsFirst.size()));
        work.push_back(top);
        while (!work.empty()) {
            RirizEntry* e = work.back();
            work.pop_back();
            m_parentsFirst.push_back(e);
            for (int c = e->get_nchildren() - 1; c >= 0; --c) {
                if (RirizEntry* child = e->get_child_no(c)) {
                    work.push_back(child);
                }
            }
        }
        const std::size_t begin = m_childrenFirst.size();
        work.push_back(top);
        while (!work.empty()) {
            RirizEntry* e = work.back();
            work.pop_back();
            m_childrenFirst.push_back(e);
            for (int c = 0; c < e->get_nchildren(); ++c) {
                if (RirizEntry* child = e->get_child_no(c)) {
                    work.push_back(child);
                }
            }
        }
        std::reverse(m_childrenFirst.begin() + static_cast<std::ptrdiff_t>(begin),
                     m_childrenFirst.end());
    }
    m_tops.push_back(static_cast<int>(m_parentsFirst.size()));
}

void EntryPass::run(int phase, Zizev& ririz, int cycle)
{
    // The steps add and remove no entries; should one ever do, the lists
    // follow before the next phase.
    if (ririz.get_last_structure_change() != m_structure) {
        lay_out(ririz);
    }
    const std::vector<RirizEntry*>& order =
        own_steps_first(phase) ? m_parentsFirst : m_childrenFirst;
    const int n = static_cast<int>(order.size());
    // Two steps of read-ahead: first the entry with its pointer to its
    // parts, then, once that is in, the parts' lines this phase uses.
    const auto ask_entry = [&](int k) {
        if (k < n) {
            const RirizEntry* e = order[static_cast<std::size_t>(k)];
            om_prefetch(e);
            om_prefetch(&e->impl);
        }
    };
    const auto ask_parts = [&](int k) {
        if (k < n) {
            const RirizEntry* e = order[static_cast<std::size_t>(k)];
            const RirizEntry::Impl* d = e->impl.get();
            // Every phase reads the flags, the type, the child list and the
            // completion; then the parts its own steps use.
            om_prefetch(&d->needRecalculate);
            om_prefetch(&d->entryType);
            om_prefetch(&d->children);
            om_prefetch(&e->m_duration);
            switch (phase) {
            case 1:
                om_prefetch_lines(&d->due, 2);
                om_prefetch(&d->oldRepeat);
                om_prefetch(&d->command);
                om_prefetch(&d->priority);
                om_prefetch(&d->depend);
                break;
            case 2:
                om_prefetch_lines(&d->due, 2);
                om_prefetch(&d->depend);
                break;
            case 3:
                om_prefetch_lines(&d->due, 2);
                om_prefetch_lines(&d->repeat, 2);
                om_prefetch(&d->spent);
                om_prefetch(&d->time);
                om_prefetch_lines(&d->plan, 2);
                break;
            case 4:
                om_prefetch_lines(&d->depend, 2);
                om_prefetch(&d->time);
                om_prefetch(&d->priority);
                om_prefetch_lines(&d->due, 2);
                break;
            case 5:
                om_prefetch_lines(&d->plan, 2);
                om_prefetch(&d->priority);
                om_prefetch(&d->props);
                om_prefetch_lines(&d->baseline, 2);
                om_prefetch(&d->planStart);
                om_prefetch(&e->m_tags);
                break;
            default:
                break;
            }
        }
    };
    for (int k = 0; k < C_ReadAhead * 2 && k < n; ++k) {
        ask_entry(k);
    }
    for (int k = 0; k < C_ReadAhead && k < n; ++k) {
        ask_parts(k);
    }
    std::size_t top = 0;
    int i = 0;
    while (i < n) {
        ask_entry(i + C_ReadAhead * 2);
        ask_parts(i + C_ReadAhead);
        RirizEntry* e = order[static_cast<std::size_t>(i)];
        while (m_tops[top + 1] <= i) {
            ++top;
        }
        if (isomwarn(e->recalculate_own(phase, ririz, cycle))) {
            // The recursion returns through every level up to the top-level
            // entry: what is left of that subtree in this phase, ancestors
            // included, does not run.
            omsysinfo_append(OMLOC);
            i = m_tops[top + 1];
            continue;
        }
        ++i;
    }
}
