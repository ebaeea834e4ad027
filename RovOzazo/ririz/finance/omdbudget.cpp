/*
 * Keeps a budget's settings together with the state, interval and balance of its current period,
 * on top of a database object and a transaction set. The repeat interval is held as one integer
 * that encode_interval builds and decode_interval takes apart; the setter and the stored data use
 * that packed form. Only the settings and the database base are serialised. The period members are
 * copied, compared and dumped, but not written.
 */
#include "omdbudget.h"

#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancefield.h"
#include "omsrlmoney.h"

#include <ostream>

OmDBudget::OmDBudget()
{
    set_defaults(false);
}

OmDBudget::OmDBudget(const OmDBudget& other) : OmDBObject(other), OmDTransactionSet(other)
{
    set_defaults(false);
    *this = other;
}

// Here the whole transaction set is assigned along with the settings, whereas an account takes
// over only the figures.
OmDBudget& OmDBudget::operator=(const OmDBudget& other)
{
    if (this == &other) {
        return *this;
    }
    OmDBObject::operator=(other);
    OmDTransactionSet::operator=(other);
    m_name = other.m_name;
    m_isClosed = other.m_isClosed;
    m_interval = other.m_interval;
    m_start = other.m_start;
    m_limit = other.m_limit;
    m_state = other.m_state;
    m_thisInterval = other.m_thisInterval;
    m_thisBalance = other.m_thisBalance;
    m_order = other.m_order;
    m_lockRange = other.m_lockRange;
    m_futureRange = other.m_futureRange;
    return *this;
}

OmDBudget::~OmDBudget() = default;

// Equality covers both bases and the current period's values, so two budgets with the same
// settings can still differ after a recalculation.
bool OmDBudget::operator==(const OmDBudget& other) const
{
    return OmDBObject::operator==(other) && OmDTransactionSet::operator==(other) &&
           m_name == other.m_name && m_isClosed == other.m_isClosed &&
           m_interval == other.m_interval && m_start == other.m_start && m_limit == other.m_limit &&
           m_state == other.m_state && m_thisInterval == other.m_thisInterval &&
           m_thisBalance == other.m_thisBalance && m_order == other.m_order &&
           m_lockRange == other.m_lockRange && m_futureRange == other.m_futureRange;
}

void OmDBudget::set_defaults(bool base)
{
    // The flag governs both bases; the budget's own members are reset whatever its value.
    if (base) {
        OmDBObject::set_defaults(true);
        OmDTransactionSet::set_defaults(true);
    }
    m_name.clear();
    m_isClosed = false;
    m_interval = 0;
    m_start = OmDate::C_Blank;
    m_limit = OmMoney();
    m_state = 0;
    m_thisInterval.set_blank();
    m_thisBalance = OmMoney();
    m_order = true;
    m_lockRange.clear();
    m_futureRange.clear();
    register_omobject();
}

void OmDBudget::register_omobject()
{
    // The older name "Budget" is registered with the library; the current
    // one is the name written.
    register_objectname<OmDBudget>("OmDBudget");
}

int OmDBudget::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDBudget>(out, from, "OmDBudget");
}

std::ostream& OmDBudget::dump(std::ostream& os, int indent) const
{
    OmDump d("Budget", os, indent);
    d.add("m_name", m_name);
    d.add("m_isClosed", m_isClosed);
    d.add("m_interval", m_interval);
    d.add("m_start", m_start);
    d.add("m_limit", m_limit);
    d.add("m_state", m_state);
    d.add("m_thisInterval", m_thisInterval);
    d.add("m_thisBalance", m_thisBalance);
    d.add("m_order", m_order);
    d.add("m_lockRange", m_lockRange);
    d.add("m_futureRange", m_futureRange);
    d.write_heading("Base Class");
    OmDBObject::dump(os, indent + 1);
    d.write_heading("Base Class");
    return OmDTransactionSet::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDBudget& budget)
{
    return budget.dump(os, 0);
}

int OmDBudget::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "Name", m_name));
    OmSrlValue<bool> closed(m_isClosed);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "isClosed", closed));
    // The interval is stored in its packed form, so the encoding is part of the file format and
    // cannot change without converting older data.
    OmSrlValue<int> interval(m_interval);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "interval", interval));
    OmSrlValue<OmDate> start(m_start);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "start", start));
    OmSrlMoney limit(m_limit, OmSrlMoney::E_Shortest);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "limit", limit));
    OmSrlValue<bool> order(m_order);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "order", order));
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "lockRange", m_lockRange));
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "futureRange", m_futureRange));
    OM_FINANCE_FIELD(OmDBObject::serialise(in, out, "D", version));
    // Data up to version 9 used the container tag B, which is replaced once the base's fields have
    // been handled.
    if (version <= 9) {
        OM_FINANCE_FIELD(remap_container("B", ZaZorad::C_BudgetTag));
    }
    return OmErrC_ok;
}

void OmDBudget::set_name(const std::string& name)
{
    m_name = name;
    mark_changed(OM_CHANGELOC, true);
}

void OmDBudget::set_isclosed(bool closed)
{
    m_isClosed = closed;
    mark_changed(OM_CHANGELOC, true);
}

void OmDBudget::set_interval(int code)
{
    // The code is taken as given, without a check; a value that names no interval is dealt with
    // when it is decoded.
    set_value(m_interval, code, OM_CHANGELOC, true);
}

void OmDBudget::set_start(const OmDate& start)
{
    set_value(m_start, start, OM_CHANGELOC, true);
}

void OmDBudget::set_limit(OmMoney limit)
{
    set_value(m_limit, limit, OM_CHANGELOC, true);
}

void OmDBudget::set_order(bool order)
{
    set_value(m_order, order, OM_CHANGELOC, true);
}

void OmDBudget::set_lockrange(const std::string& range)
{
    set_value(m_lockRange, range, OM_CHANGELOC, true);
}

void OmDBudget::set_futurerange(const std::string& range)
{
    set_value(m_futureRange, range, OM_CHANGELOC, true);
}

// Packs the kind into the last decimal digit and the count into the digits above it: kind 2 with
// count 3 gives 32. The kind must therefore stay within 0 to 9. A count below 1 gives 0, whatever
// the kind.
int OmDBudget::encode_interval(int kind, int count)
{
    return count < 1 ? 0 : kind + count * 10;
}

// Reverses encode_interval: 32 gives count 3 and kind 2. Both outputs are set on every path, so
// callers need not initialise them.
void OmDBudget::decode_interval(int code, E_Interval& kind, int& count)
{
    kind = E_None;
    count = code / 10;
    // A code of -10 or lower gives a negative count here and is treated as no interval.
    if (count < 0) {
        count = 0;
        return;
    }
    switch (code % 10) {
    case E_Days:
    case E_Weeks:
    case E_Months:
    case E_Years:
        kind = static_cast<E_Interval>(code % 10);
        break;
    // A last digit outside the four kinds leaves E_None, although the count has already been set.
    // Callers have to test the kind as well as the count.
    default:
        break;
    }
}

OmIdString OmDBudget::interval_options()
{
    OmIdString options;
    const char* const names[] = {"None", "Days", "Weeks", "Months", "Years"};
    // The position in names becomes the option's id, so reordering the names would change what a
    // chosen id means. The bound of 5 must match the length of the list.
    for (int i = 0; i < 5; ++i) {
        options.add(OmId(i, -1, -1), names[i]);
    }
    return options;
}

// Judges by the interval alone and does not look at m_limit, so a limit of zero makes no
// difference. The count is tested too, because a code such as 2 decodes to a kind with count 0.
bool OmDBudget::has_limit() const
{
    E_Interval kind = E_None;
    int count = 0;
    decode_interval(m_interval, kind, count);
    return kind != E_None && count >= 1;
}

// Gives 1 only when a sorts strictly before b; equal names give 0 either way round, as a sort's
// less-than test requires.
int OmDBudget::compare_names(const OmDBudget& a, const OmDBudget& b)
{
    // std::string compares bytes as unsigned, the shorter first on a tie.
    return a.m_name < b.m_name ? 1 : 0;
}
