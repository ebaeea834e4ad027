/*
 * Keeps one movement of money together with the rules on what may still be changed in it. The type
 * picks two of the four sides as side 1 and side 2, and the clear and planned setters act on those
 * through set_state, which writes the states. The permission checks and the move methods read
 * these states back. Lookups by id compare the one number with accounts and budgets alike, so an
 * account and a budget must not have the same id. The field setters go through set_value, while
 * copying and resetting assign the members directly.
 */
#include "omdtransaction.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"

#include <ostream>

// These strings are built during static initialisation, so state_to_str should not be called from
// the static initialisers of another source file, where they may not exist yet.
const std::string OmDTransaction::C_DescStateNew = "New";
const std::string OmDTransaction::C_DescStatePlanned = "Planned";
const std::string OmDTransaction::C_DescStateCleared = "Cleared";
const std::string OmDTransaction::C_DescStateLocked = "Locked";

thread_local int OmDTransaction::g_clearSortID = -1;

namespace
{
// The limit lies between Planned (5) and Cleared (10), so Locked (20) counts as cleared too.
bool cleared(int state)
{
    return state > 9;
}
} // namespace

// The rule starts as the blank one of this kind (the capability is a
// constant), as an event's does.
OmDTransaction::OmDTransaction(int type)
    : m_repeat(OmSrlRepeatRule::blank(*this)), m_ruleAsMade(true)
{
    register_omobject();
    // Assigned directly, as set_transtype would mark a new transaction changed whenever the type
    // is not income.
    m_transType = type;
}

OmDTransaction::OmDTransaction(const OmDTransaction& other) : OmDEntry(other)
{
    // The base part has already been copied by its own constructor, so only this class's fields
    // are reset; passing true would wipe what was just copied.
    set_defaults(false);
    copy_fields(other);
}

OmDTransaction& OmDTransaction::operator=(const OmDTransaction& other)
{
    if (this != &other) {
        OmDEntry::operator=(other);
        copy_fields(other);
    }
    return *this;
}

OmDTransaction::~OmDTransaction() = default;

void OmDTransaction::copy_fields(const OmDTransaction& other)
{
    m_time = other.m_time;
    m_organisation = other.m_organisation;
    m_amount = other.m_amount;
    m_fromAccount = other.m_fromAccount;
    m_toAccount = other.m_toAccount;
    m_fromState = other.m_fromState;
    m_toState = other.m_toState;
    m_fromTime = other.m_fromTime;
    m_toTime = other.m_toTime;
    m_fromBudget = other.m_fromBudget;
    m_toBudget = other.m_toBudget;
    m_fromBState = other.m_fromBState;
    m_toBState = other.m_toBState;
    m_fromBTime = other.m_fromBTime;
    m_toBTime = other.m_toBTime;
    m_paid = other.m_paid;
    m_transType = other.m_transType;
    // The rule taken from other may have been edited, so it can't be held to be the blank one.
    m_ruleAsMade = false;
    m_repeat = other.m_repeat;
    // Has to follow the assignment above: the rule now holds other's values and is initialised
    // with this transaction, not with its source.
    m_repeat.initialise(this);
    m_linkedRepeat = other.m_linkedRepeat;
}

// The side times take part, so two transactions with the same states set at different moments are
// unequal. m_ruleAsMade does not: it tells how the rule came about, not what it says.
bool OmDTransaction::operator==(const OmDTransaction& other) const
{
    return OmDEntry::operator==(other) && m_time.orig == other.m_time.orig &&
           m_time.calc == other.m_time.calc && m_organisation == other.m_organisation &&
           m_amount == other.m_amount && m_fromAccount == other.m_fromAccount &&
           m_toAccount == other.m_toAccount && m_fromState == other.m_fromState &&
           m_toState == other.m_toState && m_fromTime == other.m_fromTime &&
           m_toTime == other.m_toTime && m_fromBudget == other.m_fromBudget &&
           m_toBudget == other.m_toBudget && m_fromBState == other.m_fromBState &&
           m_toBState == other.m_toBState && m_fromBTime == other.m_fromBTime &&
           m_toBTime == other.m_toBTime && m_paid == other.m_paid &&
           m_transType == other.m_transType && m_repeat == other.m_repeat &&
           m_linkedRepeat == other.m_linkedRepeat;
}

// With full false the base fields, the time slot among them, stay as they are; the copy
// constructor relies on that. The type goes back to income whatever it was before.
void OmDTransaction::set_defaults(bool full)
{
    if (full) {
        OmDEntry::set_defaults(true);
    }
    m_organisation.clear();
    m_amount = OmMoney();
    m_fromAccount = m_toAccount = -1;
    m_fromState = m_toState = E_New;
    m_fromTime = m_toTime = OmDate::C_Blank;
    m_fromBudget = m_toBudget = -1;
    m_fromBState = m_toBState = E_New;
    m_fromBTime = m_toBTime = OmDate::C_Blank;
    m_paid = true;
    m_transType = C_Income;
    m_linkedRepeat = -1;
    register_omobject();
    // Cleared although the rule is made blank again on the next line; in the code here only the
    // constructor that takes a type sets the flag.
    m_ruleAsMade = false;
    OmSrlRepeatRule::reset(m_repeat, *this);
}

// Reached from the type constructor directly and from the copy constructor through set_defaults,
// so both ways of making a transaction register the name.
void OmDTransaction::register_omobject()
{
    // The older name "Transaction" is registered with the library; the
    // current one is the name written.
    register_objectname<OmDTransaction>("OmDTransaction");
}

// Makes an income transaction when from is null, else a copy of from. The object comes from new
// and passes to the caller as a raw pointer; when the cast fails, out is left untouched.
int OmDTransaction::create_omobject(OmObject*& out, const OmObject* from)
{
    if (from == nullptr) {
        out = new OmDTransaction(C_Income);
        return OmErrC_ok;
    }
    const auto* source = dynamic_cast<const OmDTransaction*>(from);
    if (source == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Dynamic cast to OmDTransaction failed.");
    }
    out = new OmDTransaction(*source);
    return OmErrC_ok;
}

// Reads no member, so it can be called while the constructor is still building m_repeat and the
// members declared after it have no value yet.
int OmDTransaction::get_capability() const
{
    return static_cast<int>(
        OmDateRepeat::encode_capability(OmDateRepeat::Range_Point, OmDateRepeat::Level_Time));
}

std::ostream& OmDTransaction::dump(std::ostream& os, int indent) const
{
    OmDump d("Transaction", os, indent);
    d.add("m_organisation", m_organisation);
    // Only the original slot is shown; the calculated one, which operator== also compares, is not.
    d.add("m_time", m_time.orig);
    d.add("m_amount", m_amount);
    d.add("m_fromAccount", m_fromAccount);
    d.add("m_toAccount", m_toAccount);
    d.add("m_fromState", m_fromState);
    d.add("m_toState", m_toState);
    d.add("m_fromTime", m_fromTime);
    d.add("m_toTime", m_toTime);
    d.add("m_fromBudget", m_fromBudget);
    d.add("m_toBudget", m_toBudget);
    d.add("m_fromBState", m_fromBState);
    d.add("m_toBState", m_toBState);
    d.add("m_fromBTime", m_fromBTime);
    d.add("m_toBTime", m_toBTime);
    d.add("m_paid", m_paid);
    d.add("m_transType", m_transType);
    d.add("m_repeat", m_repeat);
    d.add("m_linkedRepeat", m_linkedRepeat);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDTransaction& transaction)
{
    return transaction.dump(os, 0);
}

// Changes a reference whatever the state of its side, unlike move_account and move_budget. old_id
// has to be a real id, as -1 would match each unset field.
int OmDTransaction::remap_id(int old_id, int new_id)
{
    const int r = OmDEntry::remap_id(old_id, new_id);
    bool changed = false;
    // No early exit, since several fields can hold the same id, as in a transfer from an account
    // to itself.
    for (int* id : {&m_fromAccount, &m_toAccount, &m_fromBudget, &m_toBudget, &m_linkedRepeat}) {
        if (*id == old_id) {
            *id = new_id;
            changed = true;
        }
    }
    // A stored reference that changes must reach the journal and the save.
    if (changed) {
        mark_changed(OM_CHANGELOC, true);
    }
    return r;
}

// --- Fields ---------------------------------------------------------------------

void OmDTransaction::set_organisation(const std::string& text)
{
    set_value(m_organisation, text, OM_CHANGELOC, true);
}

void OmDTransaction::set_amount(OmMoney amount)
{
    // The double and text overloads end here too, so the amount is compared and marked in one
    // place, already as OmMoney.
    set_value(m_amount, amount, OM_CHANGELOC, true);
}

void OmDTransaction::set_amount(double amount)
{
    set_amount(OmMoney::from_double(amount));
}

void OmDTransaction::set_amount(const std::string& text)
{
    // The locale's marks are taken out first, so the number left is read
    // exactly, whatever the process locale says.
    set_amount(OmMoney::from_string(omlocale()->clean_number(text)));
}

void OmDTransaction::set_fromaccount(int id)
{
    set_value(m_fromAccount, id, OM_CHANGELOC, true);
}

void OmDTransaction::set_toaccount(int id)
{
    set_value(m_toAccount, id, OM_CHANGELOC, true);
}

void OmDTransaction::set_frombudget(int id)
{
    set_value(m_fromBudget, id, OM_CHANGELOC, true);
}

void OmDTransaction::set_tobudget(int id)
{
    set_value(m_toBudget, id, OM_CHANGELOC, true);
}

void OmDTransaction::set_transtype(int type)
{
    set_value(m_transType, type, OM_CHANGELOC, true);
}

void OmDTransaction::set_paid(bool paid)
{
    set_value(m_paid, paid, OM_CHANGELOC, true);
    set_time(OmDateSlot(OmDateUtils::now()));
}

// --- Side states ----------------------------------------------------------------

int OmDTransaction::get_side1() const
{
    // With from-account 3 and from-budget 7, an expense has side 1 = 3 and side 2 = 7. For an
    // income both sides are receiving ones, the to-account and the to-budget.
    switch (m_transType) {
    case C_Expense:
    case C_AccountTransfer:
        return m_fromAccount;
    case C_BudgetTransfer:
        return m_fromBudget;
    default:
        return m_toAccount;
    }
}

int OmDTransaction::get_side2() const
{
    switch (m_transType) {
    case C_Expense:
        return m_fromBudget;
    case C_AccountTransfer:
        return m_toAccount;
    // Covers income and budget transfers, as well as a type that is none of the four.
    default:
        return m_toBudget;
    }
}

// Sets the state of each side that holds the id and stamps it with the time. It returns OmErrC_ok
// in every case, so a caller finds out about a side left alone only by asking get_state.
int OmDTransaction::set_state(int id, int state, bool force)
{
    if (id < 0) {
        // A negative id stands for the whole transaction, and only Planned has a meaning there:
        // New sides become Planned, cleared or locked ones stay, and the side times are not
        // touched. Any other state does nothing.
        if (state == E_Planned) {
            for (int* s : {&m_fromState, &m_toState, &m_fromBState, &m_toBState}) {
                if (*s == E_New) {
                    *s = E_Planned;
                }
            }
            mark_changed(OM_CHANGELOC, true);
        }
        return OmErrC_ok;
    }
    struct Side {
        int id;
        int* state;
        OmDate* time;
    };
    const Side sides[] = {{m_fromAccount, &m_fromState, &m_fromTime},
                          {m_toAccount, &m_toState, &m_toTime},
                          {m_fromBudget, &m_fromBState, &m_fromBTime},
                          {m_toBudget, &m_toBState, &m_toBTime}};
    // Read once, so that both sides of a self transfer get the same time.
    const OmDate now = OmDateUtils::now();
    for (const Side& side : sides) {
        // A locked side changes only with force; a Cleared one can be overwritten without it.
        if (side.id == id && (force || *side.state != E_Locked)) {
            *side.time = now;
            *side.state = state;
        }
    }
    // Clearing one side ends the planning of the others. An expense with account 3 and budget 7
    // both Planned, cleared for 3, ends with the account at 10 and the budget at 0; the budget's
    // time stays as it was.
    if (cleared(state)) {
        for (int* s : {&m_fromState, &m_toState, &m_fromBState, &m_toBState}) {
            if (*s == E_Planned) {
                *s = E_New;
            }
        }
    }
    mark_changed(OM_CHANGELOC, true);
    return OmErrC_ok;
}

int OmDTransaction::get_state(int id) const
{
    // The first matching side answers, so a self transfer reports its from side. An id that is on
    // no side gives New, the same answer as a side that is really New.
    if (id >= 0) {
        if (m_fromAccount == id) {
            return m_fromState;
        }
        if (m_toAccount == id) {
            return m_toState;
        }
        if (m_fromBudget == id) {
            return m_fromBState;
        }
        if (m_toBudget == id) {
            return m_toBState;
        }
        return E_New;
    }
    // The from-account side always takes part, set or not.
    int highest = m_fromState;
    // An unset side is passed over because set_state with a negative id can leave Planned on it. A
    // to-account at Cleared (10) and a to-budget at Planned (5) give 10.
    if (m_toAccount >= 0 && m_toState > highest) {
        highest = m_toState;
    }
    if (m_fromBudget >= 0 && m_fromBState > highest) {
        highest = m_fromBState;
    }
    if (m_toBudget >= 0 && m_toBState > highest) {
        highest = m_toBState;
    }
    return highest;
}

// Expects a real id: -1 does not mean the whole transaction here, as it does in get_state, but
// would match the first unset side.
OmDate OmDTransaction::get_state_time(int id) const
{
    if (m_fromAccount == id) {
        return m_fromTime;
    }
    if (m_toAccount == id) {
        return m_toTime;
    }
    if (m_fromBudget == id) {
        return m_fromBTime;
    }
    if (m_toBudget == id) {
        return m_toBTime;
    }
    return OmDate::C_Blank;
}

// Knows the four exact values only. A state such as 12 counts as cleared elsewhere but has an
// empty name here.
std::string OmDTransaction::state_to_str(int state)
{
    switch (state) {
    case E_New:
        return C_DescStateNew;
    case E_Planned:
        return C_DescStatePlanned;
    case E_Cleared:
        return C_DescStateCleared;
    case E_Locked:
        return C_DescStateLocked;
    default:
        return std::string();
    }
}

// Taking the clearing back gives New, even if the side was Planned before. Without force a locked
// side stays locked, and an unset side passes -1, for which set_state ignores both Cleared and
// New.
void OmDTransaction::set_clear1(bool clear)
{
    set_state(get_side1(), clear ? E_Cleared : E_New, false);
}

void OmDTransaction::set_clear2(bool clear)
{
    set_state(get_side2(), clear ? E_Cleared : E_New, false);
}

void OmDTransaction::set_planned(bool planned)
{
    // Needed because set_state protects only locked sides: without this check a Cleared side would
    // be turned into Planned or New.
    if (!can_modify_amount()) {
        return;
    }
    set_state(get_side1(), planned ? E_Planned : E_New, false);
    set_state(get_side2(), planned ? E_Planned : E_New, false);
}

// A cleared side keeps its old account and the result is still OmErrC_ok, so the old id can remain
// in use after the call.
int OmDTransaction::move_account(int old_id, int new_id)
{
    if (m_fromAccount == old_id) {
        if (!cleared(m_fromState)) {
            set_fromaccount(new_id);
        }
    } else if (m_toAccount == old_id && !cleared(m_toState)) {
        set_toaccount(new_id);
    }
    return OmErrC_ok;
}

int OmDTransaction::move_budget(int old_id, int new_id)
{
    if (m_fromBudget == old_id) {
        // The budget's own state decides; a cleared account side does not hold the budget back.
        if (!cleared(m_fromBState)) {
            set_frombudget(new_id);
        }
    } else if (m_toBudget == old_id && !cleared(m_toBState)) {
        set_tobudget(new_id);
    }
    return OmErrC_ok;
}

// --- Permission rules -----------------------------------------------------------

bool OmDTransaction::can_modify_date() const
{
    // Looks at all four sides, since date and amount are common to them: one cleared side fixes
    // both. Planned (5) still allows changes.
    return m_fromState < 10 && m_toState < 10 && m_fromBState < 10 && m_toBState < 10;
}

bool OmDTransaction::can_modify_amount() const
{
    return can_modify_date();
}

bool OmDTransaction::can_clear_account(int id) const
{
    return id >= 0 && ((id == m_fromAccount && !cleared(m_fromState)) ||
                       (id == m_toAccount && !cleared(m_toState)));
}

bool OmDTransaction::can_unclear_account(int id) const
{
    // Tests for exactly Cleared, so a Locked side can be neither cleared nor uncleared, in line
    // with set_state without force.
    return id >= 0 && ((id == m_fromAccount && m_fromState == E_Cleared) ||
                       (id == m_toAccount && m_toState == E_Cleared));
}

bool OmDTransaction::can_clear_budget(int id) const
{
    return id >= 0 && ((id == m_fromBudget && !cleared(m_fromBState)) ||
                       (id == m_toBudget && !cleared(m_toBState)));
}

bool OmDTransaction::can_unclear_budget(int id) const
{
    return id >= 0 && ((id == m_fromBudget && m_fromBState == E_Cleared) ||
                       (id == m_toBudget && m_toBState == E_Cleared));
}

bool OmDTransaction::can_delete(std::string& reason) const
{
    reason.clear();
    // Only the account sides count; a cleared budget side does not prevent deletion.
    if (!cleared(m_fromState) && !cleared(m_toState)) {
        return true;
    }
    reason = "You cannot delete a transaction that is cleared.";
    return false;
}

// --- Queries --------------------------------------------------------------------

bool OmDTransaction::is_relevant(int id, int any_low, int any_high, int dated_low, int dated_high,
                                 const OmDateSlot& slot) const
{
    if (id >= 0 && m_fromAccount != id && m_toAccount != id && m_fromBudget != id &&
        m_toBudget != id) {
        return true;
    }
    // Two inclusive bands of states follow: the first counts at any date, the second only inside
    // the slot. With 0 to 9 and 10 to 20, a Planned transaction passes whatever its date, a
    // Cleared one only when dated within the slot. An unusable slot switches the second band off.
    const int state = get_state(id);
    if (state >= any_low && state <= any_high) {
        return true;
    }
    if (!slot.is_ok() || state < dated_low || state > dated_high) {
        return false;
    }
    return slot.within(get_date());
}

bool OmDTransaction::is_alert() const
{
    // Goes on when the highest state is exactly Planned or the transaction is unpaid. One cleared
    // side lifts the state above Planned, and then only being unpaid can raise the alert.
    if (get_state(-1) != E_Planned && m_paid) {
        return false;
    }
    // Compared with the end of today, so something due later today counts already, as does
    // everything overdue.
    return get_date() < OmDateUtils::end_day(OmDateUtils::now());
}

bool OmDTransaction::missing_info() const
{
    if (m_summary.empty() || !get_time().is_ok() || m_amount.is_zero()) {
        return true;
    }
    switch (m_transType) {
    case C_Income:
        return m_toAccount < 0 || m_toBudget < 0;
    case C_Expense:
        return m_fromAccount < 0 || m_fromBudget < 0;
    case C_AccountTransfer:
        return m_fromAccount < 0 || m_toAccount < 0;
    case C_BudgetTransfer:
        return m_fromBudget < 0 || m_toBudget < 0;
    // An unknown type asks for no sides, though get_side1 and get_side2 treat it as income.
    default:
        return false;
    }
}

bool OmDTransaction::match(const std::string& word) const
{
    if (om_find_nocase(word, m_summary) != std::string::npos ||
        om_find_nocase(word, m_organisation) != std::string::npos) {
        return true;
    }
    // The number the word begins with, read exactly: 12.5 finds 12.50, and
    // 12.50001 finds no amount. Only digits make a number, never a word.
    OmMoney number;
    bool exact = false;
    // Zero is left out, so typing 0 does not find every transaction that has no amount yet.
    if (OmMoney::parse(word, number, false, &exact) > 0 && exact && !number.is_zero() &&
        number == m_amount) {
        return true;
    }
    return om_find_nocase(word, get_date().to_string("")) != std::string::npos;
}

std::string OmDTransaction::get_comb_details() const
{
    if (m_organisation.empty()) {
        return m_summary;
    }
    return m_summary + " - " + m_organisation;
}

bool OmDTransaction::is_self_transfer(int id) const
{
    // Without the lower bound, two unset sides, both -1, would look like a transfer to itself.
    return id >= 0 &&
           ((m_fromAccount == id && m_toAccount == id) || (m_fromBudget == id && m_toBudget == id));
}

OmMoney OmDTransaction::signed_amount(int id) const
{
    // Has to come first, or the to-account test below would count a self transfer as money
    // received.
    if (is_self_transfer(id)) {
        return OmMoney();
    }
    if (m_toAccount == id) {
        return m_amount;
    }
    // An expense of 12.50 from account 3 under budget 7 gives -12.50 for 3 here and -12.50 for 7
    // in the last test.
    if (m_fromAccount == id) {
        return -m_amount;
    }
    if (m_toBudget == id) {
        return m_amount;
    }
    if (m_fromBudget == id) {
        return -m_amount;
    }
    return OmMoney();
}

bool OmDTransaction::compare_date(const OmDTransaction& a, const OmDTransaction& b)
{
    // A strict comparison, as the standard sorts require: equal dates have no order between them,
    // so only a stable sort keeps their sequence.
    return a.get_date() < b.get_date();
}

bool OmDTransaction::compare_amount(const OmDTransaction& a, const OmDTransaction& b)
{
    // Compares the stored amounts without the direction, so an expense of 50 sorts after an income
    // of 20.
    return a.m_amount < b.m_amount;
}

bool OmDTransaction::compare_cleared(const OmDTransaction& a, const OmDTransaction& b)
{
    // A transaction without a side of the id sorts with the invalid date,
    // after every real one.
    const auto time = [](const OmDTransaction& t) {
        // Read again at each comparison, so the value must not change while a sort runs. The sides
        // are tried in the order get_state_time uses, which places a self transfer by its from
        // time.
        const int id = g_clearSortID;
        if (t.m_fromAccount == id) {
            return t.m_fromTime;
        }
        if (t.m_toAccount == id) {
            return t.m_toTime;
        }
        if (t.m_fromBudget == id) {
            return t.m_fromBTime;
        }
        if (t.m_toBudget == id) {
            return t.m_toBTime;
        }
        // Not the C_Blank that get_state_time falls back on, so that method can't simply be called
        // here instead.
        return OmDate();
    };
    return time(a) < time(b);
}
