/*
 * Collects the transactions of one id, splits them by date, totals their amounts and answers
 * filtered lists. Added transactions wait in m_newTransaction until split_stable moves them into
 * m_transaction, with the locked run in front and the rest behind it; finalise and query both
 * begin with that split. Calling clear_cache(false) before a new round of add keeps the locked
 * run, so only the tail has to be rebuilt if the same run comes again. Sorting is put off until
 * ensure_sorted is asked for it, as query does. The static range functions at the end use no set
 * at all: they translate options between text, expressions and date slots.
 */
#include "omdtransactionset.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "omdtransaction.h"

#include <algorithm>
#include <ostream>

const std::vector<OmDTransactionSet::Option> OmDTransactionSet::C_Historical = {
    {"History: New Only", ""},
    {"History: 1 Month", "+-1 Month"},
    {"History: This Month", "1st"},
    {"History: 3 Months", "+-3 Month"},
    {"History: This Quarter", "+-3 Month (1-Apr|1-Jul|1-Oct|+1 Year 1-Jan)"},
    {"History: 1 Year", "+-1 Year"},
    {"History: This Year", "1-Jan"},
    {"History: All", "@All"},
};
const std::vector<OmDTransactionSet::Option> OmDTransactionSet::C_Future = {
    {"Future: Current Only", "@NoFuture"},
    {"Future: Next Repeat", ""},
};
const std::string OmDTransactionSet::C_NoLocked;
const std::string OmDTransactionSet::C_AllLocked = "@All";
const std::string OmDTransactionSet::C_NoFuture = "@NoFuture";
const std::string OmDTransactionSet::C_AllFirstRepeat;

OmDTransactionSet::OmDTransactionSet()
{
    set_defaults(false);
}

OmDTransactionSet::OmDTransactionSet(const OmDTransactionSet& other)
{
    set_defaults(false);
    *this = other;
}

OmDTransactionSet& OmDTransactionSet::operator=(const OmDTransactionSet& other)
{
    // Without this test a self-assignment would clear the lists below before reading them, and the
    // set would lose its transactions.
    if (this == &other) {
        return *this;
    }
    m_id = other.m_id;
    // The lists refer to the same transactions; neither owns them.
    m_newTransaction.clear();
    for (OmDTransaction* t : other.m_newTransaction) {
        m_newTransaction.push_back(t);
    }
    m_transaction.clear();
    for (OmDTransaction* t : other.m_transaction) {
        m_transaction.push_back(t);
    }
    assign_figures(other, true);
    m_stableDate = other.m_stableDate;
    m_stableCount = other.m_stableCount;
    m_stableSorted = other.m_stableSorted;
    m_unstableSorted = other.m_unstableSorted;
    // The keys travel with the list, so that the next split of the copy can still recognise the
    // stable part and keep it.
    m_stableKeys = other.m_stableKeys;
    return *this;
}

OmDTransactionSet::~OmDTransactionSet() = default;

bool OmDTransactionSet::operator==(const OmDTransactionSet& other) const
{
    return m_id == other.m_id && m_newTransaction == other.m_newTransaction &&
           m_transaction == other.m_transaction && same_figures(other) &&
           m_stableDate == other.m_stableDate && m_stableCount == other.m_stableCount &&
           m_stableSorted == other.m_stableSorted && m_unstableSorted == other.m_unstableSorted;
}

void OmDTransactionSet::set_defaults(bool)
{
    m_id = -1;
    clear_figures(true);
    m_stableDate = OmDate::C_Blank;
    m_stableCount = 0;
    m_stableSorted = false;
    m_unstableSorted = false;
    m_stableKeys.clear();
}

// With breakdown false the set's own m_breakdown stays as it was; the other three figures are
// overwritten either way.
void OmDTransactionSet::assign_figures(const OmDTransactionSet& other, bool breakdown)
{
    m_balance = other.m_balance;
    if (breakdown) {
        m_breakdown = other.m_breakdown;
    }
    m_cleared = other.m_cleared;
    m_upcoming = other.m_upcoming;
}

bool OmDTransactionSet::same_figures(const OmDTransactionSet& other) const
{
    return m_balance == other.m_balance && m_breakdown == other.m_breakdown &&
           m_cleared == other.m_cleared && m_upcoming == other.m_upcoming;
}

void OmDTransactionSet::clear_figures(bool breakdown)
{
    m_balance = m_cleared = m_upcoming = OmMoney();
    if (breakdown) {
        m_breakdown = OmMoney();
    }
}

std::ostream& OmDTransactionSet::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDTransactionSet", os, indent);
    d.add("m_id", m_id);
    for (int i = 0; i < m_newTransaction.size(); ++i) {
        d.write_heading("m_newTransaction", i);
        m_newTransaction[i]->dump(os, indent + 1);
    }
    for (int i = 0; i < m_transaction.size(); ++i) {
        d.write_heading("m_transaction", i);
        m_transaction[i]->dump(os, indent + 1);
    }
    d.add("m_balance", m_balance);
    d.add("m_breakdown", m_breakdown);
    d.add("m_cleared", m_cleared);
    d.add("m_upcoming", m_upcoming);
    d.add("m_stableDate", m_stableDate);
    d.add("m_stableCount", m_stableCount);
    d.add("m_stableSorted", m_stableSorted);
    d.add("m_unstableSorted", m_unstableSorted);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDTransactionSet& set)
{
    return set.dump(os, 0);
}

// The transaction shows up in get_transactions and in the figures only after a later split and
// finalise. The order of the calls matters: it is what stable_part_holds compares from one round
// to the next.
int OmDTransactionSet::add(OmDTransaction* transaction)
{
    // A null transaction is reported by the array and left out.
    m_newTransaction.push_back(transaction);
    return OmErrC_ok;
}

// The stable part lies at the front of the list, so taking elements off the end until
// m_stableCount remain removes just the unstable tail.
void OmDTransactionSet::truncate_to_stable()
{
    while (m_transaction.size() > m_stableCount) {
        m_transaction.take(m_transaction.size() - 1);
    }
}

// Matches the new transactions before the boundary one by one against m_stableKeys, with k as the
// next key expected. Given keys A, B, the early transactions A, C, B fail at k = 1 because C is
// not B, and A alone fails at the end with k = 1 against two keys. A mere change of order is
// therefore enough to force a rebuild.
bool OmDTransactionSet::stable_part_holds(const OmDateSlot& boundary) const
{
    // Everything added before the boundary must be what the stable part was
    // made of, unchanged: a transaction that moved, changed its state, went
    // away or came new would otherwise be left out, counted twice or kept
    // where it no longer belongs.
    std::size_t k = 0;
    for (const OmDTransaction* t : m_newTransaction) {
        if (!(t->get_time() < boundary)) {
            continue;
        }
        if (k >= m_stableKeys.size() || m_stableKeys[k].transaction != t ||
            m_stableKeys[k].time != t->get_time() ||
            t->get_state(m_id) < OmDTransaction::E_Locked) {
            return false;
        }
        ++k;
    }
    // The list itself must still hold m_stableCount elements, because split_stable goes on to keep
    // that many from its front.
    return k == m_stableKeys.size() && static_cast<int>(k) == m_stableCount &&
           m_transaction.size() >= m_stableCount;
}

// Finds the boundary date, then either rebuilds the stable part or keeps it, and appends
// everything else behind it. States are read for m_id, so that has to be set first, as finalise
// does.
int OmDTransactionSet::split_stable()
{
    // With nothing newly added the present split and its sort flags stand, which lets several
    // queries follow one finalise without rebuilding anything.
    if (m_newTransaction.empty()) {
        return OmErrC_ok;
    }
    OmDate latestLocked;
    OmDate earliestOpen;
    bool anyLocked = false;
    bool anyOpen = false;
    for (const OmDTransaction* t : m_newTransaction) {
        const OmDate& date = t->get_date();
        if (t->get_state(m_id) >= OmDTransaction::E_Locked) {
            if (!anyLocked || latestLocked < date) {
                latestLocked = date;
                anyLocked = true;
            }
        } else if (!anyOpen || date < earliestOpen) {
            earliestOpen = date;
            anyOpen = true;
        }
    }
    // The earliest open date bounds the stable part, even if locked transactions come later. With
    // locked ones on 3 and 5 March and an open one on 4 March, the boundary is 4 March: only the
    // first is stable, and the one of 5 March goes to the tail. With nothing open, the step past
    // the latest locked date brings that date itself inside the boundary.
    const OmDate stable = anyOpen ? earliestOpen : latestLocked + OmDuration(1);
    const OmDateSlot boundary(stable);
    std::vector<OmDTransaction*> holding;
    holding.reserve(static_cast<std::size_t>(m_newTransaction.size()));
    // An equal date alone does not prove that the stable part is unchanged, so its members are
    // checked as well.
    if (stable != m_stableDate || !stable_part_holds(boundary)) {
        m_stableSorted = false;
        m_unstableSorted = false;
        m_transaction.clear();
        m_stableKeys.clear();
        m_stableDate = stable;
        for (OmDTransaction* t : m_newTransaction) {
            if (t->get_time() < boundary) {
                m_transaction.push_back(t);
                // The keys keep the order of adding. m_transaction cannot serve for that, since
                // ensure_sorted may rearrange it later.
                m_stableKeys.push_back({t, t->get_time()});
            } else {
                holding.push_back(t);
            }
        }
        // The count has to be taken here, before the held transactions are appended to the same
        // list.
        m_stableCount = m_transaction.size();
    } else {
        // The stable part keeps its order and m_stableSorted, so date, keys and count need no
        // update; only the tail is replaced.
        truncate_to_stable();
        m_unstableSorted = false;
        for (OmDTransaction* t : m_newTransaction) {
            if (!(t->get_time() < boundary)) {
                holding.push_back(t);
            }
        }
    }
    m_transaction.reserve(m_transaction.size() + static_cast<int>(holding.size()));
    for (OmDTransaction* t : holding) {
        m_transaction.push_back(t);
    }
    m_newTransaction.clear();
    return OmErrC_ok;
}

int OmDTransactionSet::sort_range(OmPtrArray<OmDTransaction>& array,
                                  bool (*less)(const OmDTransaction&, const OmDTransaction&),
                                  int first, int last)
{
    const int n = array.size();
    // Tested ahead of the bounds check, so an empty array is a success and not a range error.
    if (n < 2) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(array.check_bounds(first, 0));
    if (less == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Null function pointer");
    }
    // A last index past the end is treated like a negative one: with five elements, first 2 and
    // last -1 or 9 both sort the elements 2 to 4.
    if (last < 0 || last >= n) {
        last = n - 1;
    }
    if (last <= first) {
        return OmErrC_ok;
    }
    // The pointers are sorted in a copy and written back by index; last is inclusive, hence the +
    // 1 for the end iterator.
    std::vector<OmDTransaction*> range(array.elements().begin() + first,
                                       array.elements().begin() + last + 1);
    std::stable_sort(
        range.begin(), range.end(),
        [less](const OmDTransaction* a, const OmDTransaction* b) { return less(*a, *b); });
    for (std::size_t i = 0; i < range.size(); ++i) {
        array.set(first + static_cast<int>(i), range[i]);
    }
    return OmErrC_ok;
}

// Sorts no more than the given state calls for. Below E_Locked the stable part may stay unsorted
// and only the tail behind m_stableCount is ordered.
int OmDTransactionSet::ensure_sorted(int state)
{
    if (state >= OmDTransaction::E_Locked && !m_stableSorted) {
        // The whole list is sorted in one go, so the tail is in order too and both flags are set.
        OM_PROPAGATE(sort_range(m_transaction, &OmDTransaction::compare_date, 0, -1));
        m_stableSorted = true;
        m_unstableSorted = true;
        return OmErrC_ok;
    }
    if (m_unstableSorted) {
        return OmErrC_ok;
    }
    if (m_transaction.size() - m_stableCount > 1) {
        OM_PROPAGATE(sort_range(m_transaction, &OmDTransaction::compare_date, m_stableCount, -1));
    }
    m_unstableSorted = true;
    return OmErrC_ok;
}

// Sums the split list afresh on each call, so calling it again does not add to earlier figures.
int OmDTransactionSet::finalise(int id, const OmDate& cutoff, const OmDateSlot& breakdown)
{
    // Must come before the split, which asks each transaction for its state on the side of m_id.
    m_id = id;
    OM_PROPAGATE(split_stable());
    clear_figures(true);
    const bool withBreakdown = breakdown.is_ok();
    for (const OmDTransaction* t : m_transaction) {
        const OmMoney v = t->signed_amount(id);
        const OmDate& date = t->get_date();
        // The cutoff itself counts as upcoming. With a cutoff of 10 May, +50 on 9 May goes to the
        // balance and -20 on 10 May to upcoming. Breakdown and cleared are independent of the
        // cutoff, so one amount can enter several figures.
        if (date < cutoff) {
            m_balance += v;
        } else {
            m_upcoming += v;
        }
        if (withBreakdown && breakdown.within(date)) {
            m_breakdown += v;
        }
        if (t->get_state(id) >= OmDTransaction::E_Cleared) {
            m_cleared += v;
        }
    }
    return OmErrC_ok;
}

// A partial clear keeps the stable part with its date and keys for the next split to test; a full
// clear makes that split start from nothing. The figures are left as they are in both cases.
void OmDTransactionSet::clear_cache(bool full)
{
    m_newTransaction.clear();
    m_unstableSorted = false;
    if (full) {
        m_stableDate = OmDate::C_Blank;
        m_transaction.clear();
        m_stableKeys.clear();
        m_stableCount = 0;
        m_stableSorted = false;
    } else {
        truncate_to_stable();
    }
}

// Walks the date-ordered list and collects what is_relevant accepts, so out starts in that order.
// An array that owns its elements is refused, because the transactions belong elsewhere.
int OmDTransactionSet::query(int any_low, int any_high, int dated_low, int dated_high,
                             const OmDateSlot& slot, OmPtrArray<OmDTransaction>& out,
                             E_SortOrder order)
{
    if (out.is_managed()) {
        return omerror(OmErrC_ArrayEmpty, OMLOC, "Array is managed, should not be managed...");
    }
    out.clear();
    OM_PROPAGATE(split_stable());
    const bool dated = slot.is_ok();
    // The upper state decides whether the stable part needs sorting as well; with a usable slot
    // that is dated_high, otherwise any_high.
    OM_PROPAGATE(ensure_sorted(dated ? dated_high : any_high));
    for (OmDTransaction* t : m_transaction) {
        if (t == nullptr) {
            omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
            continue;
        }
        if (t->is_relevant(m_id, any_low, any_high, dated_low, dated_high, slot)) {
            out.push_back(t);
        }
    }
    if (order == E_SortCleared) {
        // The sort is stable, so transactions that compare_cleared treats as equal stay in date
        // order.
        OM_PROPAGATE(sort_range(out, &OmDTransaction::compare_cleared, 0, -1));
    }
    return OmErrC_ok;
}

// --- Range options --------------------------------------------------------------

namespace
{
// Looks text up in one half of the pairs and returns the other half. Text that matches no option
// comes back unchanged, so a custom expression passes through in both directions.
std::string find_option(const std::vector<OmDTransactionSet::Option>& options,
                        const std::string& text, bool by_expression)
{
    for (const auto& option : options) {
        if ((by_expression ? option.second : option.first) == text) {
            return by_expression ? option.first : option.second;
        }
    }
    return text;
}

// The list holds descriptions, while current is an expression and is compared with the second half
// of each pair.
std::vector<std::string> list_options(const std::vector<OmDTransactionSet::Option>& options,
                                      const std::string& current)
{
    std::vector<std::string> list;
    bool known = false;
    for (const auto& option : options) {
        list.push_back(option.first);
        known = known || option.second == current;
    }
    // A custom expression stays selectable.
    if (!known) {
        list.push_back(current);
    }
    return list;
}
} // namespace

std::string OmDTransactionSet::history_to_desc(const std::string& expression)
{
    return find_option(C_Historical, expression, true);
}

std::string OmDTransactionSet::history_to_exp(const std::string& description)
{
    return find_option(C_Historical, description, false);
}

std::string OmDTransactionSet::future_to_desc(const std::string& expression)
{
    return find_option(C_Future, expression, true);
}

std::string OmDTransactionSet::future_to_exp(const std::string& description)
{
    return find_option(C_Future, description, false);
}

std::vector<std::string> OmDTransactionSet::history_options(const std::string& current)
{
    return list_options(C_Historical, current);
}

std::vector<std::string> OmDTransactionSet::future_options(const std::string& current)
{
    return list_options(C_Future, current);
}

// Turns the two option expressions into the slot to list, the state that goes with it and a slot
// for what lies before. All three outputs are set on every path, with blank slots and E_Cleared as
// the starting point.
void OmDTransactionSet::history_to_range(const std::string& history, const std::string& future,
                                         OmDateSlot& range, int& state, OmDateSlot& carried)
{
    const OmDate now = OmDateUtils::now();
    const OmDate todayEnd = OmDateUtils::end_day(now);
    const OmDate zero = OmDateUtils::zero_date();
    range.set_blank();
    carried.set_blank();
    state = OmDTransaction::E_Cleared;
    // Ten years of time bound the future; an hour of a change is moot.
    OmDate futureEnd = OmDateUtils::end_year(now) + OmDuration(3650, 0, 0);
    // This range is the result when the history is empty or asks for all; a dated history replaces
    // it below but keeps the shortened futureEnd.
    if (future == C_NoFuture) {
        range = OmDateSlot(zero, todayEnd, true);
        futureEnd = todayEnd;
    }
    if (history.empty()) {
        return;
    }
    if (history == C_AllLocked) {
        state = OmDTransaction::E_Locked;
        carried = OmDateSlot(zero, zero + OmDuration(1), true);
        return;
    }
    const OmDate h = OmDateUtils::read_date(history, nullptr, nullptr);
    range = OmDateSlot(OmDateUtils::start_day(h), futureEnd, true);
    // Runs from the zero date up to the day that precedes the listed range, or at the latest to
    // its start, so the two slots do not share a day's transactions.
    carried = OmDateSlot(zero, OmDateUtils::start_day(h - OmDuration(1)), true);
}
