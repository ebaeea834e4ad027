// Date sets over many generated sets (fixed seeds) that hold what the plain
// tests avoid: zero-length and touching slots, overlapping ids, the id -1,
// entries edited in place, keep-duration merges and now and then a blank or
// invalid date. Every query is checked against the plain walk over the
// entries as they stand; the stored form reads back to the same bytes; and
// damaged stored lines neither crash nor hang.
#include "datesettestutil.h"

#include "LibDate/dateset/omdatesetregister.h"
#include "LibDate/dateset/omdatetable.h"

#include <chrono>
#include <memory>
#include <random>
#include <sstream>

using namespace omsettest;

namespace
{

// All random input comes from this one engine, so each draw depends on the draws before it: adding
// or dropping a single call shifts all that follows for that seed. The C++ standard fixes the
// numbers of mt19937 but not how uniform_int_distribution maps them, so another standard library
// may build other sets from the same seed.
struct Gen {
    std::mt19937 g;
    explicit Gen(unsigned seed) : g(seed) {}
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    // Compares a draw from 0 to 99, so coin(15) is true for 0 to 14, which is 15 times in 100.
    bool coin(int percent = 50) { return in(0, 99) < percent; }

    // Minutes after the base; now and then a date that is not ok.
    OmDate date(int span, bool odd)
    {
        // The chance is drawn only when odd is set; otherwise no number is used up here and the
        // date is one of those up to 30 minutes outside 0 to span.
        if (odd && coin(3)) {
            return coin() ? OmDate::C_Blank : OmDate::C_Invalid;
        }
        return at(in(-30, span + 30));
    }
    OmDateSlot slot(int span, bool odd)
    {
        const OmDate a = date(span, odd);
        if (coin(15)) {
            return OmDateSlot(a, a); // zero length
        }
        // The start lies in -3000 to span and the end in span to span + 3000, so the end cannot
        // fall before the start. With a span of 2000 such a slot can last 8000 minutes, against
        // 120 at most for an ordinary one.
        if (coin(5)) {
            // A long slot: the searches must still find it from far after
            // its start.
            return OmDateSlot(at(in(-3000, span)), at(span + in(0, 3000)));
        }
        // A start that is not ok gives no minutes to count from, so the end is then counted from
        // the base: the slot has a bad start and a good end.
        const OmDate b = at(minutes(a.is_ok() ? a : at(0)) + in(1, 120));
        return OmDateSlot(a, b, true);
    }
    // With so few ids, slots of the same id often touch or overlap, which is what brings on
    // merging.
    int id() { return coin(10) ? -1 : in(0, 3); }
};

// Builds the result expected of query_range(range, out): the part of each entry that lies in the
// range, added to out under the id of that entry.
bool plain_query_set(const OmDateSet& set, const OmDateSlot& range, OmDateSet& out)
{
    bool met = false;
    for (int i = 0; i < set.size(); ++i) {
        const OmDateSetEntry& e = set[i];
        if (!meets(range, e.m_date)) {
            continue;
        }
        // Set before the piece is added, so the return value tells whether an entry met the range,
        // whatever safe_add makes of the piece.
        met = true;
        OmDateSlot r;
        OmDateSlot::intersection(range, e.m_date, r);
        out.safe_add(r, e.m_id, i - 1, true);
    }
    return met;
}

bool plain_has_range(const OmDateSet& set, const OmDateSlot& range, int id)
{
    // A range that is not ok sets no limit in time, so the answer is whether an entry with that id
    // exists. A negative id matches any entry: the result is then true for a set with entries and
    // false for an empty one.
    if (!range.is_ok()) {
        for (int i = 0; i < set.size(); ++i) {
            if (id < 0 || set[i].m_id == id) {
                return true;
            }
        }
        return false;
    }
    // Every entry, in whatever order they lie.
    for (int i = 0; i < set.size(); ++i) {
        if ((id < 0 || set[i].m_id == id) && meets(range, set[i].m_date)) {
            return true;
        }
    }
    return false;
}

// The earliest start and the latest end, the first entry's where several
// are equal.
OmDateSlot plain_extent(const OmDateSet& set)
{
    // The first entry is read at once, so the set must not be empty; the caller tests size()
    // before it asks.
    OmDateSlot span = set[0].m_date;
    for (int i = 1; i < set.size(); ++i) {
        if (set[i].m_date.m_start < span.m_start) {
            span.m_start = set[i].m_date.m_start;
        }
        if (set[i].m_date.m_end > span.m_end) {
            span.m_end = set[i].m_date.m_end;
        }
    }
    return span;
}

// Adds up the lengths entry by entry, so time shared by two ids counts twice: 9:00-12:00 of id 1
// with 10:00-11:00 of id 2 makes four hours.
OmDuration plain_duration(const OmDateSet& set)
{
    OmDuration total;
    for (int i = 0; i < set.size(); ++i) {
        total += set[i].m_date.m_end - set[i].m_date.m_start;
    }
    return total;
}

// A set as its entries, for failure texts; dates that are not ok show as such.
std::string entries_text(const OmDateSet& set)
{
    std::ostringstream s;
    for (int i = 0; i < set.size(); ++i) {
        s << " " << set[i];
    }
    return s.str();
}

class DateSetProperties : public SetFixture
{
protected:
    // Runs before each test, so om_register_dateset_classes is called several times when the tests
    // share a process and has to stand that.
    void SetUp() override
    {
        SetFixture::SetUp();
        om_register_dateset_classes();
    }

    // A set built by a random run of the operations that change a set.
    static OmDateSet random_set(Gen& gen, int span, bool odd)
    {
        OmDateSet set;
        // Chosen for about one set in ten while the set is still empty, so the bulk entries and
        // the later steps run under the same setting.
        set.set_keepduration(gen.coin(10));
        const int n = gen.in(0, 25);
        for (int i = 0; i < n; ++i) {
            set.bulk_add(gen.slot(span, odd), gen.id());
        }
        // Ends the bulk load before the steps below look at the set. As n may be 0, this also runs
        // with nothing added.
        set.finish_bulk_add();
        const int steps = gen.in(0, 12);
        for (int k = 0; k < steps; ++k) {
            // Draws 0 to 8, and 8 goes to the default branch, so the nine changes are equally
            // likely. A further case needs a wider range here or it is not reached.
            switch (gen.in(0, 8)) {
            case 0:
                set.add(gen.slot(span, odd), gen.id());
                break;
            case 1: {
                OmDateSet other;
                for (int i = gen.in(0, 6); i > 0; --i) {
                    other.bulk_add(gen.slot(span, odd), gen.id());
                }
                other.finish_bulk_add();
                if (gen.coin()) {
                    set.add(other);
                } else {
                    set.add_return(other);
                }
                break;
            }
            case 2:
                set.subtract(gen.slot(span, odd), gen.id());
                break;
            case 3: {
                OmDateSet busy;
                for (int i = gen.in(1, 5); i > 0; --i) {
                    busy.bulk_add(gen.slot(span, odd), gen.id());
                }
                busy.finish_bulk_add();
                set.subtract(busy);
                break;
            }
            case 4: {
                OmDateSet used;
                // The mode picks the limits: 0 gives none, 1 from alone, 2 to alone, 3 both. In
                // mode 3 the two dates are drawn separately, so to may lie before from.
                const int mode = gen.in(0, 3);
                const OmDate from = mode % 2 == 0 ? OmDate::C_Blank : gen.date(span, odd);
                const OmDate to = mode < 2 ? OmDate::C_Blank : gen.date(span, odd);
                set.allocate(used, OmDuration(gen.in(0, 300) * 60LL), from, to, gen.coin());
                break;
            }
            case 5:
                // Both ends of this draw, -1 and size(), lie just outside the valid indexes, so
                // erase is also called with nothing to erase.
                set.erase(gen.in(-1, set.size()));
                break;
            case 6:
                // On an empty set the draw would run from 0 to -1, which uniform_int_distribution
                // does not allow. After the edit the entries may be out of start order, so a plain
                // walk cannot stop at the first late start.
                if (set.size() > 0) {
                    // An owner edits an entry in place.
                    set[gen.in(0, set.size() - 1)].m_date = gen.slot(span, odd);
                }
                break;
            case 7:
                set.cleanup(gen.coin());
                break;
            default: {
                OmDateSlot range = gen.slot(span, odd);
                // Starting out as a copy makes the query write into a set that already holds
                // entries; the direct checks of this query pass an empty one.
                OmDateSet out = set;
                set.query_range(range, out);
                set = out;
                break;
            }
            }
            // Asked after every change, as the scheduler asks a request's set.
            EXPECT_EQ(set.duration(), plain_duration(set));
        }
        if (gen.coin(20)) {
            // Sets exchange their entries with what is known of them.
            OmDateSet other;
            other.add(gen.slot(span, odd), gen.id());
            // Both totals are asked for before the swap. If a set remembers its total, one left
            // behind by the swap would disagree with the plain sum below.
            other.duration();
            set.duration();
            set.swap_slots(other);
            EXPECT_EQ(set.duration(), plain_duration(set));
            EXPECT_EQ(other.duration(), plain_duration(other));
            // Swapping back gives the caller the set that the steps built, not the single slot of
            // the other.
            set.swap_slots(other);
        }
        return set;
    }
};

TEST_F(DateSetProperties, QueriesAgreeWithPlainWalks)
{
    Gen gen(20240304);
    const int span = 2000;
    for (int round = 0; round < 400; ++round) {
        // Rounds 3, 7, 11 and so on, a quarter of the 400, may hold entries with dates that are
        // not ok. The queries can ask with such dates in any round.
        const bool odd = round % 4 == 3;
        const OmDateSet set = random_set(gen, span, odd);
        const std::string what = entries_text(set);
        if (set.size() > 0) {
            ASSERT_EQ(set.extent(), plain_extent(set)) << round << what;
        }
        for (int q = 0; q < 12; ++q) {
            // In a tenth of the queries the two ends are drawn separately, so the range may run
            // backwards or have a bad date at either end.
            const OmDateSlot range = gen.coin(10)
                                         ? OmDateSlot(gen.date(span, true), gen.date(span, true))
                                         : gen.slot(span, true);
            const int id = gen.id();
            const OmDate d = gen.date(span, true);
            // Zero is a possible length, and 400 minutes is more than three ordinary slots can
            // hold, so a search may have to gather several entries or fail.
            const OmDuration len(gen.in(0, 400) * 60LL);
            ASSERT_EQ(set.query_range(range, id), plain_query(set, range, id)) << round << what;
            ASSERT_EQ(set.has_range(range, id), plain_has_range(set, range, id)) << round << what;
            ASSERT_EQ(set.match(d), plain_match(set, d)) << round << what;
            ASSERT_EQ(set.time_after(len), plain_after(set, len)) << round << what;
            ASSERT_EQ(set.time_after(d, len), plain_after(set, d, len)) << round << what;
            ASSERT_EQ(set.time_before(d, len), plain_before(set, d, len)) << round << what;
            OmDateSet out;
            OmDateSet expected;
            const bool met = set.query_range(range, out);
            ASSERT_EQ(met, plain_query_set(set, range, expected)) << round << what;
            ASSERT_EQ(out, expected) << round << what;
        }
    }
}

TEST_F(DateSetProperties, StoredFormReadsBackToTheSameBytes)
{
    Gen gen(11);
    static const int zones[] = {0, 3600, 7201, 19800, -18000, -36000, -36001};
    for (int round = 0; round < 200; ++round) {
        OmDateSet set;
        for (int i = gen.in(0, 20); i > 0; --i) {
            // The day is drawn from 28 values, as many as the shortest month has, so no month is
            // given a day past its end.
            const OmDate a(gen.in(1970, 2100), gen.in(0, 11), gen.in(0, 27), gen.in(0, 23),
                           gen.in(0, 59), gen.in(0, 59), gen.coin(30) ? gen.in(1, 999999) : 0,
                           zones[gen.in(0, 6)]);
            OmDate b = a + OmDuration(0, gen.in(0, 200000), gen.coin(30) ? gen.in(0, 999999) : 0);
            // The zone of the end is drawn apart from that of the start, so the stored form has to
            // cope with two zones in one slot.
            b.set_timezone(zones[gen.in(0, 6)]);
            const int id = gen.coin(20) ? gen.in(-3, -1) : gen.in(0, 2000000000);
            // Half the ids are cut down so that they recur and slots can merge. The remainder
            // keeps its sign in C++: -2 stays -2, -3 becomes 0, and 1999999999 becomes 1.
            set.bulk_add(OmDateSlot(a, b), gen.coin(50) ? id % 3 : id);
        }
        set.finish_bulk_add();
        std::string stored;
        ASSERT_EQ(set.object_to_string(stored, 0), OmErrC_ok);
        std::istringstream in(stored);
        OmDateSet* back = nullptr;
        ASSERT_EQ(OmObject::read_class_as<OmDateSet>(in, back, 0), OmErrC_ok) << stored;
        // Takes over the object that was read, so it is freed each round, also when an assertion
        // below leaves the test.
        std::unique_ptr<OmDateSet> owner(back);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(*back, set) << stored;
        std::string again;
        ASSERT_EQ(back->object_to_string(again, 0), OmErrC_ok);
        // The text is compared besides the sets, since operator== alone would miss a difference it
        // does not look at.
        EXPECT_EQ(again, stored);
    }
}

TEST_F(DateSetProperties, DamagedStoredLinesNeitherCrashNorHang)
{
    OmError* e = get_omerror();
    e->set_stream(nullptr, 5);
    // With this action in force a damaged line is reported by return code and the loop goes on.
    // The settings are made through a pointer to the error object, so they outlast this block
    // until the end of the test sets others.
    e->set_action(OmErrAct_Return, 3);
    Gen gen(99);
    const OmDateSet good =
        make({{hs(9, 10), 1}, {hs(12, 12), 2}, {hs(13, 14), 1}, {hs(13.5, 20), 3}});
    std::string stored;
    ASSERT_EQ(good.object_to_string(stored, 0), OmErrC_ok);
    std::vector<std::string> damaged;
    // Takes each proper beginning of the text, from the empty string to the text less its last
    // byte.
    for (std::size_t cut = 0; cut < stored.size(); ++cut) {
        damaged.push_back(stored.substr(0, cut));
    }
    // Digits, separators and markers get past the first checks of a reader more often than random
    // bytes would. The last two bytes are above 127, so they are negative where char is signed.
    static const std::string alphabet = "0123456789-=&+!s\n{}\" \x80\xff";
    for (int k = 0; k < 300; ++k) {
        std::string t = stored;
        // Overwrites one to four places and keeps the length. A place may be hit twice or get the
        // character it had, so a text can also come out unchanged.
        for (int c = gen.in(1, 4); c > 0; --c) {
            t[static_cast<std::size_t>(gen.in(0, static_cast<int>(t.size()) - 1))] =
                alphabet[static_cast<std::size_t>(
                    gen.in(0, static_cast<int>(alphabet.size()) - 1))];
        }
        damaged.push_back(t);
    }
    const std::string head = "{OmDateSet\n!s!";
    damaged.push_back(head + std::string(100000, '9') + "\n}\n");
    damaged.push_back(head + std::string(40, '9') + "=" + std::string(40, '9') + "=" +
                      std::string(40, '9') + "\n}\n");
    damaged.push_back(head + "-99999999999=99999999999=-99999999999\n}\n");
    // The number after the plus sign is too large for 64 bits here; in the next text it is one
    // above the lowest signed 64-bit value.
    damaged.push_back(head + "20240304000000000000+99999999999999999999=1\n}\n");
    damaged.push_back(head + "20240304000000000000+-9223372036854775807=1\n}\n");
    damaged.push_back(head + "9999999999999999999999999999999999&=2147483647\n}\n");
    damaged.push_back(head + "\"\"=\"\"=1\n!s!\"\n}\n");
    damaged.push_back(head + "--------------------------=-------=--\n}\n");
    std::string many = "{OmDateSet\n";
    // Three thousand lines in no order, with starts close together and five ids, make the reader
    // sort and merge a large set; work that grows too fast with the size shows in the time.
    for (int i = 0; i < 3000; ++i) {
        many += "!s!" + std::to_string(1000000000 + gen.in(0, 100000)) + "+" +
                std::to_string(gen.in(0, 5000)) + "=" + std::to_string(gen.in(-1, 3)) + "\n";
    }
    damaged.push_back(many + "}\n");

    const auto started = std::chrono::steady_clock::now();
    for (const std::string& text : damaged) {
        std::istringstream in(text);
        OmDateSet* back = nullptr;
        // The return code is ignored on purpose: a text may be refused or accepted, and what
        // counts is that the call ends.
        OmObject::read_class_as<OmDateSet>(in, back, 0);
        std::unique_ptr<OmDateSet> owner(back);
        if (back == nullptr) {
            continue;
        }
        // The set read is usable: it writes, and the queries and the
        // scheduler's operations end on it.
        std::string w;
        back->object_to_string(w, 0);
        back->query_range(hs(8, 15), -1);
        back->has_range(hs(8, 15), 1);
        back->match(h(13));
        back->time_after(hours(3));
        back->time_after(h(9), hours(3));
        back->time_before(h(15), hours(3));
        OmDateSet copy = *back;
        copy.subtract(hs(9.5, 13.5), -1);
        OmDateSet used;
        OmDateSet free = *back;
        free.allocate(used, hours(4), h(9), OmDate::C_Blank, false);
        // allocate changes the set it is called on, so each call gets a fresh copy, while used
        // carries over from one call to the next.
        free = *back;
        free.allocate(used, hours(4), OmDate::C_Blank, h(20), true);
        free = *back;
        free.allocate(used, hours(4), OmDate::C_Blank, OmDate::C_Blank, false);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The limit covers all the texts together, not each one. It catches slow reading; an endless
    // loop would not get this far.
    EXPECT_LT(seconds, 10.0);
    e->clear_all();
    e->set_stream(&std::cerr, 5);
    e->set_stream(nullptr, 0);
    e->set_action(OmErrAct_Throw, 3);
}

TEST_F(DateSetProperties, DateTableColumnHoldsTheDate)
{
    // Columns in ascending order that touch, leave gaps (of at most a second
    // or more) or have no length; dates anywhere, to the microsecond.
    Gen gen(8);
    for (int round = 0; round < 300; ++round) {
        std::vector<OmDateSlot> columns;
        OmDate next = at(gen.in(0, 100));
        for (int c = gen.in(0, 40); c > 0; --c) {
            // About one column in ten has no length; the others last from 1 to 5000 seconds.
            const OmDate end = next + OmDuration(0, gen.coin(10) ? 0 : gen.in(1, 5000), 0);
            columns.emplace_back(next, end);
            const int gap = gen.in(0, 3);
            // The microseconds may come on top of any gap: 0 seconds and 500000 microseconds leave
            // half a second, while 1 second and 1 microsecond is already more than the second that
            // date_index may bridge.
            next = end + OmDuration(0,
                                    gap == 0   ? 0
                                    : gap == 1 ? 1
                                               : gen.in(2, 3000),
                                    gen.coin(10) ? gen.in(1, 999999) : 0);
        }
        OmDateTable table;
        table.initialise(columns, {1});
        for (int q = 0; q < 40; ++q) {
            // The draw adds 30 minutes at both ends, so dates fall before the first column and up
            // to 40 minutes past the last one. Without columns a span of 10 is used.
            OmDate d = gen.date(columns.empty() ? 10 : minutes(next) + 10, true);
            if (d.is_ok() && gen.coin()) {
                d = d + OmDuration(0, gen.in(0, 59), gen.in(0, 999999));
            }
            const int got = table.date_index(d);
            // Stays -1 when no column holds the date; a date that is not ok is expected to end up
            // there too.
            int holder = -1;
            for (std::size_t c = 0; c < columns.size() && holder < 0; ++c) {
                if (columns[c].within(d)) {
                    holder = static_cast<int>(c);
                }
            }
            if (holder < 0) {
                // Only a date in a gap of at most a second has a column.
                if (got >= 0) {
                    // An index for a date in a gap names the column before the gap, so there must
                    // be a next one; this is checked first because the lines below read it.
                    ASSERT_LT(got + 1, static_cast<int>(columns.size())) << round;
                    ASSERT_TRUE(d > columns[got].m_end && d < columns[got + 1].m_start) << round;
                    ASSERT_FALSE(columns[got + 1].m_start - columns[got].m_end > OmDuration(1))
                        << round;
                }
                continue;
            }
            ASSERT_GE(got, 0) << round << " " << q;
            // Asks that the column found holds the date, not that it equals holder: both ends
            // belong to a column, so where two touch, either is a right answer.
            ASSERT_TRUE(columns[static_cast<std::size_t>(got)].within(d)) << round << " " << q;
        }
    }
}

} // namespace
