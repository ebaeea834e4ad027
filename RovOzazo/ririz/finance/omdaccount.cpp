/*
 * Keeps an account's settings and compares them with the figures held by its transaction set base.
 * Setters go through the change marking of the database object, so an edit is noted as it is made.
 * One serialise method handles both directions and covers the settings and the database base, but
 * not the figures. The limit tests at the end read the balance and upcoming amounts, so their
 * answers are only as current as the last recalculation.
 */
#include "omdaccount.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancefield.h"
#include "omsrlmoney.h"

#include <ostream>

OmDAccount::OmDAccount()
{
    set_defaults(false);
}

// The defaults are set first because the assignment fills only the settings, the database base and
// the figures.
OmDAccount::OmDAccount(const OmDAccount& other) : OmDBObject(other), OmDTransactionSet(other)
{
    set_defaults(false);
    *this = other;
}

OmDAccount& OmDAccount::operator=(const OmDAccount& other)
{
    if (this == &other) {
        return *this;
    }
    OmDBObject::operator=(other);
    m_name = other.m_name;
    m_isClosed = other.m_isClosed;
    m_limit = other.m_limit;
    m_warning = other.m_warning;
    m_order = other.m_order;
    m_lockRange = other.m_lockRange;
    m_futureRange = other.m_futureRange;
    // The figures go with the account; its lists stay those of the target.
    assign_figures(other, false);
    return *this;
}

OmDAccount::~OmDAccount() = default;

// The three figures take part, so two accounts with equal settings differ if their balances do.
// The transaction lists are not compared.
bool OmDAccount::operator==(const OmDAccount& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name &&
           m_isClosed == other.m_isClosed && m_limit == other.m_limit &&
           m_warning == other.m_warning && get_balance() == other.get_balance() &&
           get_cleared() == other.get_cleared() && get_upcoming() == other.get_upcoming() &&
           m_order == other.m_order && m_lockRange == other.m_lockRange &&
           m_futureRange == other.m_futureRange;
}

// With false the database base is left alone, while the settings and figures are reset in either
// case.
void OmDAccount::set_defaults(bool base)
{
    if (base) {
        OmDBObject::set_defaults(true);
    }
    m_name.clear();
    m_isClosed = false;
    m_limit = OmMoney();
    m_warning = OmMoney();
    m_order = true;
    m_lockRange.clear();
    m_futureRange.clear();
    clear_figures(false);
    register_omobject();
}

void OmDAccount::register_omobject()
{
    // The older name "Account" is registered with the library; the current
    // one is the name written.
    register_objectname<OmDAccount>("OmDAccount");
}

int OmDAccount::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDAccount>(out, from, "OmDAccount");
}

std::ostream& OmDAccount::dump(std::ostream& os, int indent) const
{
    OmDump d("Account", os, indent);
    d.add("m_name", m_name);
    d.add("m_limit", m_limit);
    d.add("m_warning", m_warning);
    // The figures belong to the transaction set, so they are fetched through its getters.
    d.add("m_balance", get_balance());
    d.add("m_cleared", get_cleared());
    d.add("m_upcoming", get_upcoming());
    d.add("m_order", m_order);
    d.add("m_lockRange", m_lockRange);
    d.add("m_futureRange", m_futureRange);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDAccount& account)
{
    return account.dump(os, 0);
}

// The tags are part of the stored format: changing one would leave the field unmatched in data
// already written.
int OmDAccount::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "Name", m_name));
    OmSrlValue<bool> closed(m_isClosed);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "isClosed", closed));
    OmSrlMoney limit(m_limit, OmSrlMoney::E_Shortest);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "limit", limit));
    OmSrlMoney warning(m_warning, OmSrlMoney::E_Shortest);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "warning", warning));
    OmSrlValue<bool> order(m_order);
    OM_FINANCE_FIELD(serialise_value(in, out, tag, "order", order));
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "lockRange", m_lockRange));
    OM_FINANCE_FIELD(serialise_string(in, out, tag, "futureRange", m_futureRange));
    OM_FINANCE_FIELD(OmDBObject::serialise(in, out, "D", version));
    // Up to version 9 the container was tagged A. The change to the present tag follows the base's
    // own fields.
    if (version <= 9) {
        OM_FINANCE_FIELD(remap_container("A", ZaZorad::C_AccountTag));
    }
    return OmErrC_ok;
}

void OmDAccount::set_name(const std::string& name)
{
    m_name = name;
    // Marks the change directly, even when the new name equals the old one.
    mark_changed(OM_CHANGELOC, true);
}

void OmDAccount::set_isclosed(bool closed)
{
    m_isClosed = closed;
    mark_changed(OM_CHANGELOC, true);
}

void OmDAccount::set_limit(OmMoney limit)
{
    set_value(m_limit, limit, OM_CHANGELOC, true);
}

void OmDAccount::set_warning(OmMoney warning)
{
    set_value(m_warning, warning, OM_CHANGELOC, true);
}

void OmDAccount::set_order(bool order)
{
    set_value(m_order, order, OM_CHANGELOC, true);
}

void OmDAccount::set_lockrange(const std::string& range)
{
    set_value(m_lockRange, range, OM_CHANGELOC, true);
}

void OmDAccount::set_futurerange(const std::string& range)
{
    set_value(m_futureRange, range, OM_CHANGELOC, true);
}

// The comparison is strict: with a limit of -500, a balance of -500 is not below it but -501 is. A
// closed account gives false whatever its balance.
bool OmDAccount::is_below_limit() const
{
    return !m_isClosed && m_limit > get_balance();
}

bool OmDAccount::is_below_warning() const
{
    return !m_isClosed && m_warning > get_balance();
}

bool OmDAccount::is_future_limit() const
{
    // Looks ahead by adding the upcoming amounts: a balance of 100 with -700 upcoming gives -600,
    // which is under a limit of -500 although is_below_limit() is still false.
    return !m_isClosed && m_limit > get_balance() + get_upcoming();
}

// This is a less-than test returned as an int, not a three-way comparison: equal names give 0 in
// both directions. By byte order, Zoo sorts before apple.
int OmDAccount::compare_names(const OmDAccount& a, const OmDAccount& b)
{
    // std::string compares bytes as unsigned, the shorter first on a tie.
    return a.m_name < b.m_name ? 1 : 0;
}
