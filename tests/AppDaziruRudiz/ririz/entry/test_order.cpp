// Entry list orders: each comparison's keys, directions and ties, and the
// fast insertion sort proven equal to the plain binary insertion sort of the
// entry arrays on random lists full of ties.
#include "AppDaziruRudiz/ririz/entry/entryactivememo.h"
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/ominsertionsort.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibCore/ptrarray/omptrarray.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
// The array sort as the entry arrays define it, step by step: from the last
// element but one to the first, find by bisection the first placed element
// that does not compare as 0 and move the element in front of it.
template <class T, class Compare> void literal_sort(std::vector<T>& v, Compare compare)
{
    // Kept signed so that short lists fall through: an empty list gives last = -1 and one element
    // gives 0, and in both cases i starts below zero and the loop never runs.
    const int last = static_cast<int>(v.size()) - 1;
    for (int i = last - 1; i >= 0; --i) {
        // Everything behind i is already placed. With {3, 1, 2} and a comparison a > b, 1 stays in
        // front of 2; then 3 meets 2 at mid = 2, gets 0, and moves to the end, giving {1, 2, 3}.
        const T x = v[static_cast<std::size_t>(i)];
        int low = i + 1;
        int high = last + 1;
        int place = -1;
        for (;;) {
            const int mid = (low + high) / 2;
            // A nonzero answer means the placed element belongs behind x, so a tie answered with 1
            // leaves x in front and keeps the order, while a tie answered with 0 sends x behind
            // and reverses it.
            if (compare(v[static_cast<std::size_t>(mid)], x) != 0) {
                // Here mid has come down to the low end, so nothing in the sorted part belongs in
                // front of x; place stays -1 and x keeps its position.
                if (low >= mid) {
                    break;
                }
                high = mid;
            } else {
                // The element at mid belongs in front of x and nothing is left between mid and
                // high, so x takes the place of mid once the elements up to it have shifted down
                // by one.
                if (high - mid <= 1) {
                    place = mid;
                    break;
                }
                // low keeps pointing at an element that answered 0, not one past it. That element
                // may therefore be probed a second time, and the comparison has to give the same
                // answer for the same pair.
                low = mid;
            }
        }
        if (place < 0) {
            continue;
        }
        for (int k = i; k < place; ++k) {
            v[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k + 1)];
        }
        v[static_cast<std::size_t>(place)] = x;
    }
}

// Builds sort keys directly, with no project or entries behind them, so the comparisons can be run
// on combinations of values that a real entry might seldom have.
EntrySortKey random_key(std::mt19937& rng, int id)
{
    // Few distinct values, so that every key ties often.
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char types[] = {'A', 'T', 'T', 'T', 'D', 'P', 'L', 'J', 'O', 'Z'};
    static const char* const names[] = {"a", "B", "b", "ab", "", "Ab"};
    EntrySortKey k;
    k.type = types[pick(10)];
    // About a quarter of the keys get a derived type drawn on its own, so a comparison that mixes
    // up the letter and the derived type gives a different order for them.
    k.derived = pick(4) == 0 ? types[pick(10)] : k.type;
    k.summary = names[pick(6)];
    k.complete = pick(3) == 0;
    k.active = pick(2) == 0;
    // A quarter of the priorities are 350, high enough for compare_plan to treat the entry as
    // urgent; the others are 0, 10 or 20, which leaves them to the plan dates.
    k.priority = pick(4) == 0 ? 350.0 : pick(3) * 10.0;
    // The extra 1e-9 makes values that differ as doubles yet lie within the 1e-8 that the child
    // priority order counts as equal.
    k.maxChildPriority = pick(3) * 10.0 + (pick(2) == 0 ? 1e-9 : 0.0);
    k.displayOrder = pick(3);
    // A third of the keys keep their own index as id and the rest share the ids 0 to 3, so even
    // the last tie-break by id can end in a tie.
    k.id = pick(3) == 0 ? id : id % 4;
    // With n = 3 the draw d runs from 0 to 3: 0 to 2 give 1 to 3 March at nine, and 3 gives a
    // blank date, so blanks meet both real dates and other blanks.
    auto day = [&](int n) {
        const int d = pick(n + 1);
        return d == n ? OmDate(OmDate::E_InitBlank) : pdate(2027, 3, 1 + d, 9);
    };
    k.start = day(3);
    k.end = day(3);
    k.startAfter = day(3);
    k.due = day(3);
    k.planStart = day(3);
    return k;
}
} // namespace

class EntryOrderTest : public PlannerFixture
{
protected:
    // Entries get ids in a shuffled order, so that no list is already in
    // id order and the orders' ties by id show.
    static std::function<RirizEntry*(RirizEntry*, char, const std::string&)>
    adder(Zizev& project, std::mt19937& rng)
    {
        // The id list is held by a shared pointer because the returned function outlives this call
        // and may be copied; all copies then take from the same list and no id is handed out
        // twice.
        auto ids = std::make_shared<std::vector<int>>();
        // There are 400 ids, which is the most entries one adder can make. Taking the last id of
        // an empty list is undefined, so a test that needs more must raise this number.
        for (int i = 0; i < 400; ++i) {
            ids->push_back(5000 + i);
        }
        std::shuffle(ids->begin(), ids->end(), rng);
        // The project is captured by reference, so the returned function must not be used after
        // the project is gone.
        return [&project, ids](RirizEntry* parent, char type, const std::string& title) {
            auto* entry = new RirizEntry;
            entry->set_entrytype(type);
            entry->set_summary(title);
            // Both branches are cast to the shared base class because the conditional operator
            // needs one common type for an entry and a project.
            OmDBObject* owner = parent != nullptr ? static_cast<OmDBObject*>(parent)
                                                  : static_cast<OmDBObject*>(&project);
            EXPECT_EQ(project.add_object(entry, owner, ZaZorad::C_EntryTag, "", -1, std::string(),
                                         ids->back()),
                      OmErrC_ok);
            ids->pop_back();
            return entry;
        };
    }
};

TEST_F(EntryOrderTest, FastSortEqualsLiteralSortForEveryOrderOnRandomListsWithTies)
{
    // The seed is fixed, so a failing trial comes back with the same keys on the next run and can
    // be stepped through.
    std::mt19937 rng(20270104);
    const std::vector<std::pair<const char*, EntryOrder::KeyCompare>> orders = {
        {"application", EntryOrder::compare_of(0)},
        {"alphabetical", EntryOrder::compare_of(1)},
        {"start", EntryOrder::compare_of(2)},
        {"display", EntryOrder::compare_of(3)},
        {"due", EntryOrder::compare_of(4)},
        {"priority", EntryOrder::compare_of(5)},
        {"child priority", EntryOrder::compare_of(6)},
        {"type", &EntryOrder::compare_type},
        {"plan", &EntryOrder::compare_plan}};
    // Plain names, not a structured binding: the comparison's lambda
    // captures them, which C++17 allows only for variables.
    for (const auto& named : orders) {
        const char* const name = named.first;
        const EntryOrder::KeyCompare compare = named.second;
        ASSERT_NE(compare, nullptr) << name;
        for (int trial = 0; trial < 120; ++trial) {
            // The first twenty trials walk through the lengths 0 to 19, so the empty list and the
            // smallest ones are certain to be tried; later trials draw a length from 0 to 399.
            const int n = trial < 20 ? trial : static_cast<int>(rng() % 400);
            std::vector<EntrySortKey> keys;
            std::vector<int> fast;
            for (int i = 0; i < n; ++i) {
                keys.push_back(random_key(rng, i));
                // Indices are sorted instead of the keys themselves. Two keys with equal fields
                // could trade places unseen, but their indices show which one went first.
                fast.push_back(i);
            }
            std::vector<int> literal = fast;
            auto cmp = [&](int a, int b) {
                return compare(keys[static_cast<std::size_t>(a)],
                               keys[static_cast<std::size_t>(b)]);
            };
            literal_sort(literal, cmp);
            om_insertion_sort(fast, cmp);
            ASSERT_EQ(fast, literal) << name << " trial " << trial << " size " << n;
        }
    }
}

TEST_F(EntryOrderTest, FastSortEqualsLiteralSortForAnyComparison)
{
    // A comparison that answers at random per pair is no order at all; the
    // two sorts must still make the same probes and the same moves.
    std::mt19937 rng(7);
    // Lengths run from 1 to 1500, well past the 64 up to which lists are sorted in place, so both
    // ways of sorting are reached.
    for (int trial = 0; trial < 80; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 1500);
        // The answers are drawn once, before sorting, because both sorts must meet the same answer
        // for the same pair, also when a pair is probed twice.
        std::vector<unsigned char> table(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
        for (unsigned char& t : table) {
            t = static_cast<unsigned char>(rng() % 2);
        }
        auto cmp = [&](int a, int b) {
            // Row a, column b: with n = 10 the pair (2, 7) reads cell 27 and the pair (7, 2) reads
            // cell 72, so the two directions are answered independently and may contradict each
            // other.
            return static_cast<int>(
                table[static_cast<std::size_t>(a) * static_cast<std::size_t>(n) +
                      static_cast<std::size_t>(b)]);
        };
        std::vector<int> fast(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            fast[static_cast<std::size_t>(i)] = i;
        }
        std::vector<int> literal = fast;
        literal_sort(literal, cmp);
        om_insertion_sort(fast, cmp);
        ASSERT_EQ(fast, literal) << "trial " << trial;
    }
}

TEST_F(EntryOrderTest, ShortListsSortAsTheLiteralSortForAnyComparison)
{
    // Lists up to 64 long are sorted in place: every length up to past that
    // bound, with comparisons that answer at random per pair.
    std::mt19937 rng(11);
    // Starts at 0, where the table is empty and must never be read, and ends at 70, so that 64 and
    // 65, on either side of the bound, are both tried.
    for (int n = 0; n <= 70; ++n) {
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<unsigned char> table(static_cast<std::size_t>(n * n));
            for (unsigned char& t : table) {
                t = static_cast<unsigned char>(rng() % 2);
            }
            auto cmp = [&](int a, int b) {
                return static_cast<int>(table[static_cast<std::size_t>(a * n + b)]);
            };
            std::vector<int> fast;
            for (int i = 0; i < n; ++i) {
                fast.push_back(i);
            }
            std::vector<int> literal = fast;
            literal_sort(literal, cmp);
            om_insertion_sort(fast, cmp);
            ASSERT_EQ(fast, literal) << "size " << n << " trial " << trial;
        }
    }
}

TEST_F(EntryOrderTest, SortEntriesMatchesTheArraySortOnProjectEntries)
{
    auto project = open_project();
    std::mt19937 rng(11);
    OmPtrArray<RirizEntry> list(false);
    static const char types[] = {'A', 'T', 'J', 'P', 'O'};
    for (int i = 0; i < 120; ++i) {
        RirizEntry* e = add_entry(*project, nullptr, types[rng() % 5],
                                  std::string(1, static_cast<char>('a' + rng() % 3)));
        // The calculated values are written straight into the entries and no recalculation
        // follows, so the sorts work on these few values, with many ties among 120 entries.
        e->priority_pair().calc = static_cast<double>(rng() % 3);
        e->due_pair().calc = pdate(2027, 5, 1 + static_cast<int>(rng() % 3));
        e->start_pair().calc = rng() % 2 == 0 ? pdate(2027, 1, 1) : pdate(2027, 6, 1);
        e->time_pair().calc =
            OmDateSlot(pdate(2027, 2, 1 + static_cast<int>(rng() % 3), 9), pdate(2027, 2, 4, 9));
        if (rng() % 4 == 0) {
            e->edit_due().set_completion_orig(100.0);
        }
        list.push_back(e);
    }
    using EntryCompare = int (*)(const RirizEntry&, const RirizEntry&);
    const std::vector<std::pair<int, EntryCompare>> orders = {
        {0, &EntryOrder::compare_application},   {1, &EntryOrder::compare_alphabetical},
        {2, &EntryOrder::compare_start_date},    {3, &EntryOrder::compare_display_order},
        {4, &EntryOrder::compare_due_date},      {5, &EntryOrder::compare_priority},
        {6, &EntryOrder::compare_child_priority}};
    for (const auto& [order, compare] : orders) {
        OmPtrArray<RirizEntry> expected(list, false);
        // The lambda given to sort captures nothing, so the comparison reaches it through a static
        // variable. A static is initialised just once, which is why it is assigned separately for
        // each order.
        static EntryCompare current;
        current = compare;
        ASSERT_EQ(expected.sort([](RirizEntry& a, RirizEntry& b) { return current(a, b); }),
                  OmErrC_ok);
        // Each sort starts from its own copy of the unsorted list; sorting the result of the
        // previous order would hide how ties are settled from the original positions.
        OmPtrArray<RirizEntry> got(list, false);
        RirizEntry::sort_entries(got, order);
        EXPECT_EQ(got.elements(), expected.elements()) << "order " << order;
    }
    OmPtrArray<RirizEntry> unsorted(list, false);
    // 9 is outside the orders 0 to 6, and a number without an order must leave the list as it was.
    RirizEntry::sort_entries(unsorted, 9);
    EXPECT_EQ(unsorted.elements(), list.elements());
}

namespace
{
EntrySortKey key(char type, const std::string& summary, int id)
{
    EntrySortKey k;
    // Both letters are set together because the type order weighs the derived type; a test that
    // wants them to differ changes derived afterwards.
    k.type = k.derived = type;
    k.summary = summary;
    k.id = id;
    return k;
}

// Sorts positions and then turns them into ids, so an expected result reads as the list of ids
// from first to last.
std::vector<int> sorted_ids(std::vector<EntrySortKey> keys, EntryOrder::KeyCompare compare)
{
    std::vector<int> order;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order.push_back(static_cast<int>(i));
    }
    om_insertion_sort(order, [&](int a, int b) {
        return compare(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    });
    std::vector<int> ids;
    for (int i : order) {
        ids.push_back(keys[static_cast<std::size_t>(i)].id);
    }
    return ids;
}
} // namespace

TEST_F(EntryOrderTest, OrdersPlaceEntriesAsDescribed)
{
    using namespace EntryOrder;
    // Alphabetical: bytes, upper case first; equal summaries keep their order.
    EXPECT_EQ(sorted_ids({key('T', "b", 1), key('T', "a", 2), key('T', "A", 3), key('T', "a", 4)},
                         compare_alphabetical),
              (std::vector<int>{3, 2, 4, 1}));

    // Application order: a complete appointment after every open one.
    EntrySortKey early = key('A', "x", 1);
    // The complete appointment starts in January and the open one in September, so by date alone
    // it would lead; the expected {2, 1} shows that completion counts before the date.
    early.complete = true;
    early.start = pdate(2027, 1, 1);
    EntrySortKey late = key('A', "y", 2);
    late.start = pdate(2027, 9, 1);
    EXPECT_EQ(sorted_ids({early, late}, compare_application), (std::vector<int>{2, 1}));

    // Types in the application order: appointments, tasks, addresses, people, places, notes.
    EXPECT_EQ(sorted_ids({key('J', "", 1), key('L', "", 2), key('P', "", 3), key('D', "", 4),
                          key('T', "", 5), key('A', "", 6)},
                         compare_application),
              (std::vector<int>{6, 5, 4, 3, 2, 1}));

    // Two active tasks of equal priority: the earlier due first; same due: smaller id.
    EntrySortKey t1 = key('T', "", 7);
    t1.active = true;
    t1.due = pdate(2027, 5, 3);
    EntrySortKey t2 = key('T', "", 8);
    t2.active = true;
    t2.due = pdate(2027, 5, 1);
    EXPECT_EQ(sorted_ids({t1, t2}, compare_application), (std::vector<int>{8, 7}));
    // With the due dates equal the ids decide, and the list is now given as 8, 7 so that the
    // smaller id has to move forward.
    t2.due = t1.due;
    EXPECT_EQ(sorted_ids({t2, t1}, compare_application), (std::vector<int>{7, 8}));

    // Journal notes newest first; people by summary.
    EntrySortKey j1 = key('J', "", 1);
    j1.start = pdate(2027, 1, 1);
    EntrySortKey j2 = key('J', "", 2);
    j2.start = pdate(2027, 2, 1);
    EXPECT_EQ(sorted_ids({j1, j2}, compare_application), (std::vector<int>{2, 1}));
    EXPECT_EQ(sorted_ids({key('P', "Zed", 1), key('P', "Ann", 2)}, compare_application),
              (std::vector<int>{2, 1}));

    // Priority: higher first; equal priorities by display order.
    EntrySortKey p1 = key('T', "", 1);
    p1.priority = 200;
    EntrySortKey p2 = key('T', "", 2);
    p2.priority = 500;
    EXPECT_EQ(sorted_ids({p1, p2}, compare_priority), (std::vector<int>{2, 1}));
    p2.priority = 200;
    // Both priorities are now 200, so display order 3 goes before 5 and the second key still comes
    // first, this time for another reason.
    p1.displayOrder = 5;
    p2.displayOrder = 3;
    EXPECT_EQ(sorted_ids({p1, p2}, compare_priority), (std::vector<int>{2, 1}));

    // Child priorities within 1e-8 are equal: the smaller id first.
    EntrySortKey c1 = key('T', "", 9);
    // The two values differ by 1e-9. Compared exactly, id 9 would lead with the higher value;
    // counted as equal, id 4 goes first.
    c1.maxChildPriority = 10.000000001;
    EntrySortKey c2 = key('T', "", 4);
    c2.maxChildPriority = 10.0;
    EXPECT_EQ(sorted_ids({c1, c2}, compare_child_priority), (std::vector<int>{4, 9}));

    // By first plan: an urgent entry, or one without a plan, goes by priority.
    EntrySortKey u = key('T', "", 1);
    // At priority 301 the entry goes first although its plan starts in September and the other's
    // in January. Once it drops to 5, both are ordinary and the January plan leads.
    u.priority = 301;
    u.planStart = pdate(2027, 9, 1);
    EntrySortKey v = key('T', "", 2);
    v.priority = 10;
    v.planStart = pdate(2027, 1, 1);
    EXPECT_EQ(sorted_ids({v, u}, compare_plan), (std::vector<int>{1, 2}));
    u.priority = 5;
    EXPECT_EQ(sorted_ids({u, v}, compare_plan), (std::vector<int>{2, 1}));
}

TEST_F(EntryOrderTest, TypeWeights)
{
    // The position in this string plus one is the expected weight: P gives 1, T gives 5 and M
    // gives 11, so the order of the letters matters.
    const std::string letters = "PDLOTAYNJRM";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(EntryOrder::type_priority(letters[i]), static_cast<int>(i) + 1) << letters[i];
    }
    // Letters outside the list, lower case, digits and blanks share the weight 12, which places
    // them behind all listed types.
    for (char c : std::string("ZBCa9 ")) {
        EXPECT_EQ(EntryOrder::type_priority(c), 12) << c;
    }
}

namespace
{
// A random tree of entries whose active states vary: open or complete,
// held by a dependency or not, started or starting later, nested up to four
// deep. Returns every entry, parents before children.
using AddEntry = std::function<RirizEntry*(RirizEntry* parent, char type, const std::string&)>;

std::vector<RirizEntry*> random_tree(const AddEntry& add, std::mt19937& rng, int n)
{
    auto pick = [&rng](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    static const char types[] = {'T', 'T', 'T', 'A', 'O', 'P'};
    std::vector<RirizEntry*> all;
    std::vector<int> depth;
    for (int i = 0; i < n; ++i) {
        // A parent is picked from the entries made so far, which is what guarantees parents before
        // children in the result; about a third of the draws ask for a top entry.
        int parent = all.empty() || pick(3) == 0 ? -1 : pick(static_cast<int>(all.size()));
        // A parent at depth 3 would put the child on a fifth level, so the entry becomes a top
        // entry instead.
        if (parent >= 0 && depth[static_cast<std::size_t>(parent)] >= 3) {
            parent = -1;
        }
        RirizEntry* e = add(parent < 0 ? nullptr : all[static_cast<std::size_t>(parent)],
                            types[pick(6)], std::string(1, static_cast<char>('a' + pick(3))));
        if (pick(5) == 0) {
            e->edit_due().set_completion_orig(100.0);
        }
        // A fifth of the entries get 1 and are held; the rest get -1 or 0, so both values that do
        // not hold an entry occur.
        e->edit_depend().set_activedepends(pick(5) == 0 ? 1 : pick(2) - 1);
        const int start = pick(4);
        e->start_pair().calc = start == 0   ? OmDate(OmDate::E_InitBlank)
                               : start == 1 ? pdate(2027, 3, 1)
                                            : pdate(2026, 12, 1 + pick(20));
        // The original and the calculated priority are drawn separately, so a pass that reads the
        // wrong one of the two gives a visibly different result.
        e->priority_pair().orig = static_cast<double>(pick(3) * 100);
        e->priority_pair().calc = static_cast<double>(pick(3) * 100);
        all.push_back(e);
        depth.push_back(parent < 0 ? 0 : depth[static_cast<std::size_t>(parent)] + 1);
    }
    return all;
}

using EntryCompare = int (*)(const RirizEntry&, const RirizEntry&);

// The array sort with the comparison of whole entries, each pair's keys
// taken afresh.
std::vector<RirizEntry*> plain_sorted(std::vector<RirizEntry*> list, EntryCompare compare)
{
    OmPtrArray<RirizEntry> array(false);
    for (RirizEntry* e : list) {
        array.push_back(e);
    }
    static EntryCompare current;
    current = compare;
    // EXPECT is used because an ASSERT returns without a value and so cannot stand in a function
    // that returns a list.
    EXPECT_EQ(array.sort([](RirizEntry& a, RirizEntry& b) { return current(a, b); }), OmErrC_ok);
    return std::vector<RirizEntry*>(array.begin(), array.end());
}

std::vector<RirizEntry*> children_of(const RirizEntry& e)
{
    std::vector<RirizEntry*> out;
    for (int c = 0; c < e.get_nchildren(); ++c) {
        out.push_back(e.get_child_no(c));
    }
    return out;
}

std::vector<RirizEntry*> top_of(const Zizev& project)
{
    std::vector<RirizEntry*> out;
    for (int i = 0; i < project.get_nentries(); ++i) {
        out.push_back(project.get_entry_index(i));
    }
    return out;
}

// The priority and display orders as the plain rules give them: every
// active question walks its subtree, every sort takes every key.
struct PlainOrders {
    std::map<const RirizEntry*, double> maxChild;
    std::map<const RirizEntry*, double> priorityOrder;
    std::map<const RirizEntry*, int> displayOrder;

    // Gives an active entry the highest of its own original priority and the values of its active
    // children, and an inactive one 0. An active entry at 100 with active children at 0 and 200
    // gets 200.
    double max_child(const RirizEntry& e)
    {
        double m = 0.0;
        std::vector<double> below;
        // The children are worked out before asking whether the entry is active, so that entries
        // below an inactive one get their values recorded too.
        for (const RirizEntry* c : children_of(e)) {
            below.push_back(max_child(*c));
        }
        if (e.is_active()) {
            m = e.priority_pair().orig;
            int i = 0;
            for (const RirizEntry* c : children_of(e)) {
                if (c->is_active() && below[static_cast<std::size_t>(i)] > m) {
                    m = below[static_cast<std::size_t>(i)];
                }
                // The index moves on for skipped children as well, since below holds one value for
                // each child in the same order.
                ++i;
            }
        }
        maxChild[&e] = m;
        return m;
    }
    // Numbers a subtree from the bottom up and returns the next free value. From 0 with step
    // 0.001, an active parent with two active leaves gives the last leaf 0, the first 0.001,
    // itself 0.002, and returns 0.003.
    double push_priority(const RirizEntry& e, double next, double step)
    {
        const std::vector<RirizEntry*> kids =
            plain_sorted(children_of(e), &EntryOrder::compare_child_priority);
        // The children are sorted with the highest first and walked backwards, so the highest
        // child gets the largest value among its siblings.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            next = push_priority(**it, next, step);
        }
        // An inactive entry uses up no value and gets no record, but its children have been
        // numbered above all the same.
        if (e.is_active()) {
            priorityOrder[&e] = next;
            next += step;
        }
        return next;
    }
    // Numbers an entry before its children, active or not, and returns the first free number. An
    // entry at 4 with two leaves takes 4, they take 5 and 6, and 7 is returned.
    int push_display(const RirizEntry& e, EntryCompare compare, int next)
    {
        displayOrder[&e] = next;
        int free = next + 1;
        for (RirizEntry* c : plain_sorted(children_of(e), compare)) {
            free = push_display(*c, compare, free);
        }
        return free;
    }
};
} // namespace

TEST_F(EntryOrderTest, ActiveMemoAnswersAsTheSubtreeWalk)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        auto project = open_project();
        std::mt19937 rng(seed);
        std::vector<RirizEntry*> all = random_tree(adder(*project, rng), rng, 60);
        std::vector<bool> expected;
        for (const RirizEntry* e : all) {
            // Collected while no memo exists, so these answers come from the plain walk and can
            // serve as the measure for the ones given under a memo.
            expected.push_back(e->is_active());
        }
        std::vector<std::size_t> asks;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Each entry is asked twice, and the shuffle mixes parents and children, so an answer
            // may be wanted before or after those of its relatives are known.
            asks.push_back(i);
            asks.push_back(i);
        }
        std::shuffle(asks.begin(), asks.end(), rng);
        {
            // The braces end this memo before the states are changed below; answers it had kept
            // would no longer fit the entries after that.
            const EntryActiveMemo memo;
            for (std::size_t i : asks) {
                ASSERT_EQ(all[i]->is_active(), expected[i]) << "seed " << seed << " entry " << i;
            }
        }
        // A state changed after a memo ended is seen by the next one.
        for (RirizEntry* e : all) {
            // Turns each entry's hold around: a held one gets -1 and one with -1 or 0 gets 1, so
            // stale answers from the first memo would show up.
            e->edit_depend().set_activedepends(e->get_depend().get_activedepends() > 0 ? -1 : 1);
        }
        std::vector<bool> changed;
        for (const RirizEntry* e : all) {
            changed.push_back(e->is_active());
        }
        const EntryActiveMemo memo;
        for (std::size_t i : asks) {
            ASSERT_EQ(all[i]->is_active(), changed[i]) << "seed " << seed << " entry " << i;
        }
    }
}

TEST_F(EntryOrderTest, ThePassOrdersEqualThePlainRulesOnRandomTrees)
{
    const std::vector<std::pair<int, EntryCompare>> orders = {
        {0, &EntryOrder::compare_application},   {1, &EntryOrder::compare_alphabetical},
        {2, &EntryOrder::compare_start_date},    {3, &EntryOrder::compare_display_order},
        {4, &EntryOrder::compare_due_date},      {5, &EntryOrder::compare_priority},
        {6, &EntryOrder::compare_child_priority}};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        auto project = open_project();
        std::mt19937 rng(seed * 7919);
        const std::vector<RirizEntry*> all = random_tree(adder(*project, rng), rng, 80);
        ASSERT_EQ(project->calc_priority_order(), OmErrC_ok);

        PlainOrders plain;
        double step = 0.1;
        // The step shrinks by ten for each power of ten in the object count. For 80 objects it
        // goes from 0.1 to 0.01 and 0.001, so all the values together span less than 0.1.
        for (double n = project->get_nobjects(); n > 1.0; n /= 10.0) {
            step /= 10.0;
        }
        for (const RirizEntry* e : top_of(*project)) {
            plain.max_child(*e);
        }
        const std::vector<RirizEntry*> top =
            plain_sorted(top_of(*project), &EntryOrder::compare_child_priority);
        double value = 0.0;
        // The values are compared exactly, so the steps must be added one by one in the same
        // sequence as the pass adds them; multiplying a step by a count could round differently.
        for (auto it = top.rbegin(); it != top.rend(); ++it) {
            value = plain.push_priority(**it, value, step);
        }
        for (const RirizEntry* e : all) {
            ASSERT_EQ(e->get_priority().get_maxchildpriority(), plain.maxChild[e])
                << "seed " << seed << " " << e->get_id();
            // Inactive entries have no plain value to compare with. Looking them up with brackets
            // would insert a zero and test them against that.
            if (plain.priorityOrder.count(e) != 0) {
                ASSERT_EQ(e->get_priority().get_priorityorder(), plain.priorityOrder[e])
                    << "seed " << seed << " " << e->get_id();
            }
        }

        for (const auto& [order, compare] : orders) {
            // The display numbers are read back after this call without a further recalculation,
            // so they have to be up to date when it returns.
            project->set_sortorder(order);
            plain.displayOrder.clear();
            int counter = 0;
            for (const RirizEntry* e : plain_sorted(top_of(*project), compare)) {
                counter = plain.push_display(*e, compare, counter);
            }
            for (const RirizEntry* e : all) {
                ASSERT_EQ(e->get_priority().get_displayorder(), plain.displayOrder[e])
                    << "seed " << seed << " order " << order << " " << e->get_id();
            }
        }
    }
}

// Each rule's answer for one pair, worked out from the rule: 1 when the
// first belongs after the second, 0 when before, and the stated value for
// a tie (which decides whether tied entries keep or reverse their order).
TEST_F(EntryOrderTest, EachRuleAnswersEachPairAsWorkedOut)
{
    using namespace EntryOrder;
    // All tasks start at priority 100, neither complete nor active, so each case below differs
    // from the others just in the fields it sets.
    const auto task = [](int id) {
        EntrySortKey k = key('T', "", id);
        k.priority = 100;
        return k;
    };
    const OmDate may1 = pdate(2027, 5, 1);
    const OmDate may3 = pdate(2027, 5, 3);
    struct Case {
        const char* what;
        KeyCompare compare;
        EntrySortKey a, b;
        int expected;
    };
    // The keys are copied into the list when a case is added, which lets the same key be altered
    // and used again for a later case.
    std::vector<Case> cases;
    const auto add = [&cases](const char* what, KeyCompare c, EntrySortKey a, EntrySortKey b,
                              int expected) {
        cases.push_back({what, c, a, b, expected});
    };

    add("alphabetical: shorter first", compare_alphabetical, key('T', "ab", 1), key('T', "abc", 2),
        0);
    add("alphabetical: longer after", compare_alphabetical, key('T', "abc", 1), key('T', "ab", 2),
        1);
    add("alphabetical: a tie keeps order", compare_alphabetical, key('T', "ab", 1),
        key('T', "ab", 2), 1);
    add("type: same letter goes alphabetical", compare_type, key('P', "b", 1), key('P', "a", 2), 1);
    EntrySortKey derivedTask = key('O', "", 1);
    // The letter O alone weighs 4, but the derived type T weighs 5. Against a person's 1 the
    // answer is 1, and with the sides swapped it is 0.
    derivedTask.derived = 'T';
    add("type: weight of the derived type", compare_type, derivedTask, key('P', "", 2), 1);
    add("type: lower weight first", compare_type, key('P', "", 1), derivedTask, 0);
    add("type: equal weights give 1", compare_type, derivedTask, key('T', "", 2), 1);
    add("application: both outside the list", compare_application, key('O', "", 1), key('Z', "", 2),
        0);
    add("application: a listed type before others", compare_application, key('O', "", 1),
        key('J', "", 2), 1);

    EntrySortKey higher = task(1);
    higher.priority = 200;
    add("tasks: higher priority first", compare_application, higher, task(2), 0);
    add("tasks: lower priority after", compare_application, task(2), higher, 1);
    EntrySortKey done = task(2);
    // The state of the second key picks the rule: the first is not complete in these cases, yet
    // the two are still compared by their end dates.
    done.complete = true;
    done.end = may3;
    EntrySortKey earlier = task(1);
    earlier.end = may1;
    add("tasks, b complete: earlier end after", compare_application, earlier, done, 1);
    EntrySortKey later = task(1);
    later.end = pdate(2027, 5, 9);
    add("tasks, b complete: later end first", compare_application, later, done, 0);
    EntrySortKey sameEnd = task(1);
    sameEnd.end = may3;
    add("tasks, b complete: a tie gives 0", compare_application, sameEnd, done, 0);
    EntrySortKey waiting = task(2);
    waiting.startAfter = may3;
    EntrySortKey startsLater = task(1);
    startsLater.startAfter = pdate(2027, 5, 9);
    add("tasks, b waiting: later start after", compare_application, startsLater, waiting, 1);
    EntrySortKey startsSame = task(1);
    startsSame.startAfter = may3;
    add("tasks, b waiting: a tie gives 0", compare_application, startsSame, waiting, 0);
    EntrySortKey active = task(2);
    active.active = true;
    active.due = may3;
    // The id 9 is greater than 2, so on equal due dates this one goes after. The next key has the
    // smaller id 1 but a later due date, and still goes after.
    EntrySortKey dueSame = task(9);
    dueSame.due = may3;
    add("tasks, b active: same due, greater id after", compare_application, dueSame, active, 1);
    EntrySortKey dueLater = task(1);
    dueLater.due = pdate(2027, 5, 9);
    add("tasks, b active: later due after", compare_application, dueLater, active, 1);

    EntrySortKey meetingA = key('A', "", 1);
    meetingA.start = may1;
    EntrySortKey meetingB = key('A', "", 2);
    meetingB.start = may1;
    // Appointments and notes settle ties in opposite ways: under the insertion sort the 1 here
    // keeps tied appointments in order, while the 0 below turns tied notes around.
    add("appointments: a tie gives 1", compare_application, meetingA, meetingB, 1);
    EntrySortKey noteA = key('J', "", 1);
    noteA.start = may1;
    EntrySortKey noteB = key('J', "", 2);
    noteB.start = may1;
    add("notes: a tie gives 0", compare_application, noteA, noteB, 0);
    add("people: a tie gives 0", compare_application, key('P', "Ann", 1), key('P', "Ann", 2), 0);

    EntrySortKey startA = task(1);
    startA.start = may3;
    EntrySortKey startB = task(2);
    startB.start = may1;
    add("start date: later after", compare_start_date, startA, startB, 1);
    add("start date: earlier first", compare_start_date, startB, startA, 0);
    startB.start = may3;
    // With the start dates equal, the application order decides by priority: 50 against 100 puts
    // the first key after, hence 1.
    startA.priority = 50;
    add("start date: a tie hands over to the application order", compare_start_date, startA, startB,
        1);
    EntrySortKey dueA = task(1);
    dueA.due = may1;
    EntrySortKey dueB = task(2);
    dueB.due = may3;
    add("due date: earlier first", compare_due_date, dueA, dueB, 0);
    dueB.due = may1;
    // Here the second key has the lower priority, 50 against 100, so the tie on the due date is
    // settled in favour of the first and the answer is 0.
    dueB.priority = 50;
    add("due date: a tie hands over", compare_due_date, dueA, dueB, 0);
    EntrySortKey shownA = task(1);
    shownA.displayOrder = 4;
    EntrySortKey shownB = task(2);
    shownB.displayOrder = 2;
    add("display order: greater after", compare_display_order, shownA, shownB, 1);
    shownB.displayOrder = 4;
    // Priority 300 against 100 makes the second key go first once the display orders are both 4,
    // so the answer stays 1.
    shownB.priority = 300;
    add("display order: a tie hands over", compare_display_order, shownA, shownB, 1);
    EntrySortKey childA = key('T', "", 1);
    childA.maxChildPriority = 10;
    EntrySortKey childB = key('T', "", 2);
    childB.maxChildPriority = 20;
    add("child priority: lower after", compare_child_priority, childA, childB, 1);
    add("child priority: higher first", compare_child_priority, childB, childA, 0);
    // At priority 100 neither key is urgent and both have a plan, so the plan dates decide and not
    // the priorities.
    EntrySortKey planA = task(1);
    planA.planStart = may1;
    EntrySortKey planB = task(2);
    planB.planStart = may1;
    add("first plan: a tie gives 1", compare_plan, planA, planB, 1);
    planB.planStart = may3;
    add("first plan: earlier first", compare_plan, planA, planB, 0);

    for (const Case& c : cases) {
        // EXPECT lets the remaining cases run after a failure, and the description tells which
        // rule gave the wrong answer.
        EXPECT_EQ(c.compare(c.a, c.b), c.expected) << c.what;
    }
}
