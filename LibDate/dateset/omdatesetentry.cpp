/*
 * Gives date set entries their storage, their order and their text form. Objects of exactly the
 * entry's size come from a chunk pool, others from the global heap. The stream operators write and
 * read a slot, an equals sign and the id.
 */
#include "omdatesetentry.h"

#include "LibCore/omchunkpool.h"
#include "LibCore/omdump.h"

#include <istream>
#include <ostream>

using EntryPool = OmChunkPool<sizeof(OmDateSetEntry)>;
static_assert(alignof(OmDateSetEntry) <= 8, "pieces are 8-byte aligned");

void* OmDateSetEntry::operator new(std::size_t size)
{
    return size == sizeof(OmDateSetEntry) ? EntryPool::take() : ::operator new(size);
}

void OmDateSetEntry::operator delete(void* p, std::size_t size) noexcept
{
    if (!p) {
        return;
    }
    // Must test the same size as operator new, so that memory goes back to the store it came from.
    if (size == sizeof(OmDateSetEntry)) {
        EntryPool::give(p);
    } else {
        ::operator delete(p);
    }
}

void OmDateSetEntry::set_defaults(bool)
{
    m_date.set_defaults();
    m_id = -1;
}

std::ostream& OmDateSetEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateSetEntry", os, indent);
    d.write_heading("m_date");
    m_date.dump(d.get_stream(), d.get_indent() + 1);
    d.add("m_id", m_id);
    return os;
}

bool compare_omdatesetentry(const OmDateSetEntry& a, const OmDateSetEntry& b)
{
    if (a.m_date.m_start > b.m_date.m_start) {
        return true;
    }
    if (a.m_date.m_start == b.m_date.m_start) {
        if (a.m_date.m_end > b.m_date.m_end) {
            return true;
        }
        if (a.m_date.m_end == b.m_date.m_end) {
            return a.m_id > b.m_id;
        }
    }
    return false;
}

std::ostream& operator<<(std::ostream& os, const OmDateSetEntry& entry)
{
    return os << entry.m_date << '=' << entry.m_id;
}

std::istream& operator>>(std::istream& is, OmDateSetEntry& entry)
{
    is >> entry.m_date;
    const int c = is.get();
    if (c == '=') {
        is >> entry.m_id;
    } else {
        // Without the equals sign the read fails and the id keeps its value, but the slot has
        // already been read into the entry.
        is.setstate(std::ios::failbit);
    }
    return is;
}
