#include "omdatesetsort.h"

#include <algorithm>

int omdateset_date_cmp(const OmDate& a, const OmDate& b)
{
    const bool ao = a.is_ok();
    const bool bo = b.is_ok();
    if (!ao || !bo) {
        return ao == bo ? 0 : (ao ? -1 : 1);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

namespace
{

bool entry_before(const OmDateSetEntry* a, const OmDateSetEntry* b)
{
    int c = omdateset_date_cmp(a->m_date.m_start, b->m_date.m_start);
    if (c != 0) {
        return c < 0;
    }
    c = omdateset_date_cmp(a->m_date.m_end, b->m_date.m_end);
    if (c != 0) {
        return c < 0;
    }
    return a->m_id < b->m_id;
}

bool start_before(const OmDateSetEntry* a, const OmDateSetEntry* b)
{
    return omdateset_date_cmp(a->m_date.m_start, b->m_date.m_start) < 0;
}

} // namespace

void omdateset_sort(std::vector<OmDateSetEntry*>& entries)
{
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(), entry_before);
}

void omdateset_reorder(std::vector<OmDateSetEntry*>& entries)
{
    if (!std::is_sorted(entries.begin(), entries.end(), entry_before)) {
        std::stable_sort(entries.begin(), entries.end(), entry_before);
    }
}

void omdateset_sort_by_start(std::vector<OmDateSetEntry*>& entries)
{
    if (!std::is_sorted(entries.begin(), entries.end(), start_before)) {
        std::stable_sort(entries.begin(), entries.end(), start_before);
    }
}
