// The line of a set's free working time and the free parts of a line.
#include "allocatorline.h"

#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetentry.h"
#include "LibDate/dateset/omdatesetkey.h"

#include <algorithm>

namespace allocator_steps
{

// Appends one stretch of free time and keeps the pieces ascending and without overlap: what lies
// before the last piece's end is cut off, and a stretch with nothing left is dropped. So the
// stretches have to come in order of their start. Each piece also carries the working time before
// and after it: 9:00-10:00 and then 9:30-12:00 give pieces of 0 to 1 hour and, from 10:00 on, 1 to
// 3 hours.
void WorkLine::add_piece(const OmDate& from, const OmDate& end, int id)
{
    OmDate start = from;
    if (!m_pieces.empty() && start < m_pieces.back().end) {
        start = m_pieces.back().end;
    }
    if (!(start < end)) {
        return;
    }
    const Micros before = m_length;
    m_length += micros_of(end - start);
    m_pieces.push_back({start, end, before, m_length, id});
}

// Has to run after the last add_piece, since the ranks must match the pieces index for index.
void WorkLine::finish()
{
    m_endRank.clear();
    m_endRank.reserve(m_pieces.size());
    for (const Piece& p : m_pieces) {
        std::uint64_t rank = 0;
        if (!omdateset_key(p.end, rank)) {
            // All or nothing: at() reads any non-empty list as complete, so one end without a rank
            // sends every lookup back to comparing dates.
            m_endRank.clear();
            break;
        }
        m_endRank.push_back(rank);
    }
}

void WorkLine::build(const OmDateSet& free)
{
    m_pieces.clear();
    m_pieces.reserve(static_cast<std::size_t>(free.size()));
    m_length = 0;
    for (int i = 0; i < free.size(); ++i) {
        add_piece(free[i].m_date.m_start, free[i].m_date.m_end, free[i].m_id);
    }
    finish();
}

void WorkLine::build(const std::vector<OmDateSetEntry>& parts)
{
    m_pieces.clear();
    m_pieces.reserve(parts.size());
    m_length = 0;
    for (const OmDateSetEntry& e : parts) {
        add_piece(e.m_date.m_start, e.m_date.m_end, e.m_id);
    }
    finish();
}

void WorkLine::insert(const OmDateSet& more)
{
    // The time comes in apart from the pieces held, mostly ahead of where
    // the walk stands: the pieces after it move up, their dates unchanged.
    if (more.size() == 0) {
        return;
    }
    // An empty rank list means "no ranks" only when pieces are held; with no pieces it is
    // complete, and the ranks can start here.
    const bool ranked = !m_endRank.empty() || m_pieces.empty();
    std::vector<std::size_t> places;
    std::vector<std::uint64_t> ranks;
    places.reserve(static_cast<std::size_t>(more.size()));
    std::size_t at = 0;
    for (int j = 0; j < more.size(); ++j) {
        const OmDateSlot& slot = more[j].m_date;
        // The first held piece that ends after the slot starts, which is where the slot goes. The
        // search resumes at the last place found, so the places never go down.
        at = static_cast<std::size_t>(
            std::partition_point(m_pieces.begin() + static_cast<std::ptrdiff_t>(at), m_pieces.end(),
                                 [&slot](const Piece& p) { return !(slot.m_start < p.end); }) -
            m_pieces.begin());
        // Apart means not empty and overlapping neither the held neighbours nor the slot before
        // it; touching is allowed. Anything else needs the cutting that add_piece does.
        const bool apart = slot.m_start < slot.m_end &&
                           (at == 0 || !(slot.m_start < m_pieces[at - 1].end)) &&
                           (at == m_pieces.size() || !(m_pieces[at].start < slot.m_end)) &&
                           (j == 0 || !(slot.m_start < more[j - 1].m_date.m_end));
        if (!apart) {
            // Up to here only local lists were filled, so the rebuild starts from untouched
            // pieces.
            rebuild_with(more);
            return;
        }
        places.push_back(at);
        std::uint64_t rank = 0;
        if (ranked && !omdateset_key(slot.m_end, rank)) {
            rebuild_with(more);
            return;
        }
        ranks.push_back(rank);
    }
    // One pass from the back: each held piece moves up once, past the new
    // pieces that go before it.
    const std::size_t held = m_pieces.size();
    const std::size_t count = places.size();
    m_pieces.resize(held + count);
    if (ranked) {
        m_endRank.resize(held + count);
    }
    std::size_t end = held; // the held pieces from here on have moved
    // With 3 held pieces and new ones at places 1 and 3, the last new piece goes to index 4 and
    // moves nothing; then held pieces 1 and 2 move up to 2 and 3, and the first new piece takes
    // index 1. Going from the back, no held piece is overwritten before it has moved.
    for (std::size_t k = count; k-- > 0;) {
        const std::size_t place = places[k];
        const auto first = static_cast<std::ptrdiff_t>(place);
        const auto last = static_cast<std::ptrdiff_t>(end);
        const auto to = static_cast<std::ptrdiff_t>(end + k + 1);
        std::move_backward(m_pieces.begin() + first, m_pieces.begin() + last,
                           m_pieces.begin() + to);
        const OmDateSetEntry& e = more[static_cast<int>(k)];
        // The zeros are filled in by the pass below, once all pieces stand in their final order.
        m_pieces[place + k] = Piece{e.m_date.m_start, e.m_date.m_end, 0, 0, e.m_id};
        if (ranked) {
            std::move_backward(m_endRank.begin() + first, m_endRank.begin() + last,
                               m_endRank.begin() + to);
            m_endRank[place + k] = ranks[k];
        }
        end = place;
    }
    // Places before the first new piece keep their totals; from there on every total grows by the
    // time put in ahead of it.
    const std::size_t from = places.front();
    Micros before = from > 0 ? m_pieces[from - 1].after : 0;
    for (std::size_t i = from; i < m_pieces.size(); ++i) {
        Piece& p = m_pieces[i];
        p.before = before;
        before += micros_of(p.end - p.start);
        p.after = before;
    }
    m_length = before;
}

// Merges both lists by start through add_piece, held pieces first on equal starts. Where two
// overlap, the one that comes first keeps the shared time under its id and the other keeps only
// what lies past it.
void WorkLine::rebuild_with(const OmDateSet& more)
{
    std::vector<Piece> had;
    // add_piece writes to m_pieces and looks at its last entry, so the old pieces have to be moved
    // out first.
    had.swap(m_pieces);
    m_pieces.reserve(had.size() + static_cast<std::size_t>(more.size()));
    m_length = 0;
    std::size_t i = 0;
    for (int j = 0; j < more.size(); ++j) {
        const OmDateSlot& slot = more[j].m_date;
        while (i < had.size() && !(slot.m_start < had[i].start)) {
            add_piece(had[i].start, had[i].end, had[i].id);
            ++i;
        }
        add_piece(slot.m_start, slot.m_end, more[j].m_id);
    }
    for (; i < had.size(); ++i) {
        add_piece(had[i].start, had[i].end, had[i].id);
    }
    finish();
}

// Turns spans of the line back into dates, appended to what the list already holds. The spans must
// ascend, because the search for the first piece never goes back. With pieces 9:00-10:00 and
// 13:00-15:00, the span from 0.5 to 2 hours gives 9:30-10:00 and 13:00-14:00, each with its
// piece's id.
void WorkLine::slots_of(const std::vector<LineSpan>& spans, std::vector<OmDateSetEntry>& out) const
{
    std::size_t i = 0;
    for (const LineSpan& span : spans) {
        while (i < m_pieces.size() && m_pieces[i].after <= span.from) {
            ++i;
        }
        // A separate index, as the next span may begin in a piece this one also meets.
        for (std::size_t j = i; j < m_pieces.size() && m_pieces[j].before < span.to; ++j) {
            const Piece& p = m_pieces[j];
            const OmDate start =
                span.from <= p.before ? p.start : p.start + duration_of(span.from - p.before);
            const OmDate end =
                span.to >= p.after ? p.end : p.start + duration_of(span.to - p.before);
            if (start < end) {
                out.emplace_back(OmDateSlot(start, end), p.id);
            }
        }
    }
}

// The working time that lies before a date. With pieces 9:00-10:00 and 13:00-15:00, 14:00 is at 2
// hours, any time in the gap is at 1 hour, and a date past the last piece gives the full length.
Micros WorkLine::at(const OmDate& date) const
{
    std::size_t i = 0;
    std::uint64_t rank = 0;
    if (!m_endRank.empty() && omdateset_key(date, rank)) {
        i = static_cast<std::size_t>(std::upper_bound(m_endRank.begin(), m_endRank.end(), rank) -
                                     m_endRank.begin());
    } else {
        i = static_cast<std::size_t>(
            std::partition_point(m_pieces.begin(), m_pieces.end(),
                                 [&date](const Piece& p) { return !(p.end > date); }) -
            m_pieces.begin());
    }
    if (i == m_pieces.size()) {
        return m_length;
    }
    const Piece& p = m_pieces[i];
    if (!(date > p.start)) {
        return p.before;
    }
    return p.before + micros_of(date - p.start);
}

// The date at which work starting at this place begins. A place on the border of two pieces
// belongs to the later one: with 9:00-10:00 and 13:00-15:00, 1 hour gives 13:00, where end_of
// gives 10:00.
OmDate WorkLine::start_of(Micros place) const
{
    if (m_pieces.empty()) {
        return OmDate();
    }
    const auto it = std::partition_point(m_pieces.begin(), m_pieces.end(),
                                         [place](const Piece& p) { return p.after <= place; });
    if (it == m_pieces.end()) {
        return m_pieces.back().end;
    }
    return place <= it->before ? it->start : it->start + duration_of(place - it->before);
}

OmDate WorkLine::end_of(Micros place) const
{
    if (m_pieces.empty()) {
        return OmDate();
    }
    // Strictly less, unlike start_of: work that fills a piece exactly ends with it, not at the
    // start of the next.
    const auto it = std::partition_point(m_pieces.begin(), m_pieces.end(),
                                         [place](const Piece& p) { return p.after < place; });
    if (it == m_pieces.end()) {
        return m_pieces.back().end;
    }
    if (place == it->after) {
        return it->end;
    }
    return place <= it->before ? it->start : it->start + duration_of(place - it->before);
}

LineFree::LineFree(Micros length)
{
    if (length > 0) {
        m_free.push_back({0, length});
    }
}

// Takes the earliest free time from a place on and returns how much it got. A short result is not
// undone: the caller has to give the spans back. With [0,10) and [20,30) free, taking 8 from 5
// takes [5,10) and [20,23) and leaves [0,5) and [23,30).
Micros LineFree::take_forward(Micros from, Micros amount, std::vector<LineSpan>& taken)
{
    Micros got = 0;
    auto it = std::partition_point(m_free.begin(), m_free.end(),
                                   [from](const LineSpan& s) { return s.to <= from; });
    while (it != m_free.end() && got < amount) {
        const Micros s = std::max(it->from, from);
        const Micros e = std::min(it->to, s + (amount - got));
        // Also joins to a span the caller already had in the list.
        if (!taken.empty() && taken.back().to == s) {
            taken.back().to = e;
        } else {
            taken.push_back({s, e});
        }
        got += e - s;
        if (s > it->from && e < it->to) {
            const LineSpan rest{e, it->to};
            it->to = s;
            it = m_free.insert(it + 1, rest);
        } else if (s > it->from) {
            it->to = s;
            ++it;
        } else if (e < it->to) {
            it->from = e;
        } else {
            it = m_free.erase(it);
        }
    }
    return got;
}

// Takes the latest free time within the range, all or nothing: on false neither the free spans nor
// the list has changed. With [0,10) and [20,30) free, 8 within [2,25) takes [20,25) and then
// [7,10).
bool LineFree::take_backward(Micros from, Micros to, Micros amount, std::vector<LineSpan>& taken)
{
    // The spans that meet [from, to), and whether they hold the amount.
    const auto first = static_cast<std::size_t>(
        std::partition_point(m_free.begin(), m_free.end(),
                             [from](const LineSpan& s) { return s.to <= from; }) -
        m_free.begin());
    std::size_t last = first;
    Micros room = 0;
    while (last < m_free.size() && m_free[last].from < to) {
        room += std::min(m_free[last].to, to) - std::max(m_free[last].from, from);
        ++last;
    }
    if (room < amount) {
        return false;
    }
    std::vector<LineSpan> mine;
    Micros got = 0;
    while (got < amount && last > first) {
        // From the back, so that an insert or erase at k leaves the lower indexes still to visit
        // in place.
        const std::size_t k = --last;
        const LineSpan span = m_free[k];
        const Micros e = std::min(span.to, to);
        const Micros s = std::max({span.from, from, e - (amount - got)});
        mine.push_back({s, e});
        got += e - s;
        if (s > span.from && e < span.to) {
            m_free[k].to = s;
            m_free.insert(m_free.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                          LineSpan{e, span.to});
        } else if (e < span.to) {
            m_free[k].from = e;
        } else if (s > span.from) {
            m_free[k].to = s;
        } else {
            m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    // Collected latest first, so reversed to hand the spans on in ascending order.
    taken.insert(taken.end(), mine.rbegin(), mine.rend());
    return true;
}

// The gaps the spans leave in [0, length). They may overlap and come in any order, but the
// caller's list is left sorted. [5,8) and [2,6) in a length of 10 leave [0,2) and [8,10).
std::vector<LineSpan> uncovered(std::vector<LineSpan>& spans, Micros length)
{
    std::sort(spans.begin(), spans.end(),
              [](const LineSpan& a, const LineSpan& b) { return a.from < b.from; });
    std::vector<LineSpan> left;
    Micros at = 0;
    for (const LineSpan& span : spans) {
        if (span.from > at) {
            left.push_back({at, span.from});
        }
        // The maximum keeps a span lying inside an earlier one from moving the covered end back.
        at = std::max(at, span.to);
    }
    if (length > at) {
        left.push_back({at, length});
    }
    return left;
}

Micros LineFree::free_within(Micros from, Micros to) const
{
    Micros room = 0;
    for (auto it = std::partition_point(m_free.begin(), m_free.end(),
                                        [from](const LineSpan& s) { return s.to <= from; });
         it != m_free.end() && it->from < to; ++it) {
        room += std::min(it->to, to) - std::max(it->from, from);
    }
    return room;
}

// Puts spans back and joins those that touch, so the free spans stay ascending and apart, as the
// searches here need. Giving [5,10) back to [0,5) and [10,15) leaves the single span [0,15).
void LineFree::give_back(const std::vector<LineSpan>& pieces)
{
    for (const LineSpan& p : pieces) {
        if (p.from >= p.to) {
            continue;
        }
        auto it = std::partition_point(m_free.begin(), m_free.end(),
                                       [&p](const LineSpan& s) { return s.to < p.from; });
        if (it != m_free.end() && it->from <= p.to) {
            // Touches or meets the span found: joined to it, and to the next
            // one when it reaches that too.
            it->from = std::min(it->from, p.from);
            it->to = std::max(it->to, p.to);
            auto next = it + 1;
            while (next != m_free.end() && next->from <= it->to) {
                it->to = std::max(it->to, next->to);
                next = m_free.erase(next);
                it = next - 1;
            }
        } else {
            m_free.insert(it, p);
        }
    }
}

} // namespace allocator_steps
