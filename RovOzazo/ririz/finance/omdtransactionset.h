// The transactions of one account, one budget or the whole book, with the
// figures every finance recalculation caches for them (balance, breakdown,
// cleared and upcoming) and the lists the screens ask for. The oldest run of
// locked transactions (the stable part) is kept sorted from one
// recalculation to the next while it is still exactly the same; the rest is
// rebuilt and sorted each time. Accounts and budgets carry one as their
// second base, the finance manager one for the whole book. Also the history
// and future range options of the account and budget lists.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "ommoney.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmDTransaction;

class OmDTransactionSet
{
public:
    enum E_SortOrder { E_SortDate = 0, E_SortCleared = 1 };
    using Option = std::pair<std::string, std::string>;

    OmDTransactionSet();
    OmDTransactionSet(const OmDTransactionSet& other);
    OmDTransactionSet& operator=(const OmDTransactionSet& other);
    virtual ~OmDTransactionSet();

    bool operator==(const OmDTransactionSet& other) const;
    bool operator!=(const OmDTransactionSet& other) const { return !(*this == other); }

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // The account or budget id whose sides the set follows (-1: the book).
    int get_set_id() const { return m_id; }
    OmMoney get_balance() const { return m_balance; }
    OmMoney get_breakdown() const { return m_breakdown; }
    OmMoney get_cleared() const { return m_cleared; }
    OmMoney get_upcoming() const { return m_upcoming; }

    int add(OmDTransaction* transaction);
    int split_stable();
    int finalise(int id, const OmDate& cutoff, const OmDateSlot& breakdown);
    void clear_cache(bool full);
    int ensure_sorted(int state);
    // The transactions whose state lies in [any_low, any_high], and, when
    // the slot is ok, those whose state lies in [dated_low, dated_high] and
    // whose date lies in the slot; out must not own its elements.
    int query(int any_low, int any_high, int dated_low, int dated_high, const OmDateSlot& slot,
              OmPtrArray<OmDTransaction>& out, E_SortOrder order);

    // The split list (stable part first) and the count of its stable part.
    const OmPtrArray<OmDTransaction>& get_transactions() const { return m_transaction; }
    int get_stable_count() const { return m_stableCount; }
    const OmDate& get_stable_date() const { return m_stableDate; }

    // --- Range options of the account and budget lists ------------------------
    static std::string history_to_desc(const std::string& expression);
    static std::string history_to_exp(const std::string& description);
    static std::string future_to_desc(const std::string& expression);
    static std::string future_to_exp(const std::string& description);
    static std::vector<std::string> history_options(const std::string& current);
    static std::vector<std::string> future_options(const std::string& current);
    static void history_to_range(const std::string& history, const std::string& future,
                                 OmDateSlot& range, int& state, OmDateSlot& carried);

    // Sorts the range [first, last] (last < 0: to the end) of the array in
    // ascending order of less, elements that compare equal keeping their
    // order: the order the binary insertion sort of the pointer arrays
    // followed by a reverse of the range gives, in O(n log n) moves.
    static int sort_range(OmPtrArray<OmDTransaction>& array,
                          bool (*less)(const OmDTransaction&, const OmDTransaction&), int first,
                          int last);

    static const std::vector<Option> C_Historical;
    static const std::vector<Option> C_Future;
    static const std::string C_NoLocked;
    static const std::string C_AllLocked;
    static const std::string C_NoFuture;
    static const std::string C_AllFirstRepeat;

protected:
    // The figures, as an account or a budget copies and resets them; an
    // account leaves its breakdown out.
    void assign_figures(const OmDTransactionSet& other, bool breakdown);
    bool same_figures(const OmDTransactionSet& other) const;
    void clear_figures(bool breakdown);

private:
    // What the stable part was made of, in the order the transactions were
    // added then: the next split keeps it only when the same transactions
    // come again in the same order with the same time slots.
    struct StableKey {
        const OmDTransaction* transaction;
        OmDateSlot time;
    };
    bool stable_part_holds(const OmDateSlot& boundary) const;
    void truncate_to_stable();

    int m_id = -1;
    OmPtrArray<OmDTransaction> m_newTransaction{false};
    OmPtrArray<OmDTransaction> m_transaction{false};
    OmMoney m_balance;
    OmMoney m_breakdown;
    OmMoney m_cleared;
    OmMoney m_upcoming;
    OmDate m_stableDate = OmDate::C_Blank;
    int m_stableCount = 0;
    bool m_stableSorted = false;
    bool m_unstableSorted = false;
    std::vector<StableKey> m_stableKeys;
};

std::ostream& operator<<(std::ostream& os, const OmDTransactionSet& set);
