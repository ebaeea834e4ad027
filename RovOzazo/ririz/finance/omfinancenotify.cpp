// The finance module's notifications, read from the figures the last
// recalculation left: planned and unpaid transactions, accounts at or
// heading below their limits, budgets over or heading over theirs.
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omnotifyitem.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"

namespace
{

// The detour through double is for display text alone; the comparisons below work on the objects'
// own figures.
std::string notify_currency(OmMoney value)
{
    return omlocale()->to_currency(value.to_double(), std::string(), std::string());
}

} // namespace

// Builds a fresh list on each call and changes nothing in the book. The planned and unpaid tests
// are independent, so one transaction can give two items, whereas an account or a budget gives at
// most one.
OmPtrArray<OmNotifyItem> OmFinanceMgr::generate_notify() const
{
    OmPtrArray<OmNotifyItem> items(true);
    // The end of the day rather than the present moment, so that something starting later today
    // already counts as due.
    const OmDate todayEnd = OmDateUtils::end_day(OmDateUtils::now());
    for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
        // Deleted objects can still sit in the data arrays, so each of the three loops has to pass
        // over them itself.
        if (t->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        const OmId id(t->get_id(), -1, -1);
        const OmDateSlot& time = t->get_time();
        // A transaction without a valid time slot is never reported as planned, but it can still
        // be reported as unpaid below.
        if (time.is_ok() && time.m_start <= todayEnd &&
            t->get_state(-1) == OmDTransaction::E_Planned) {
            items.push_back(
                new OmNotifyItem("Planned transaction " + t->get_summary() + " scheduled today.",
                                 id, ZaZorad::C_NotifyEstimate, 50.0, OmDate::C_Blank));
        }
        // The item is made at once even for a later payment; only its date differs. Due today at
        // 15:00, or without a valid slot, it gets the blank date; due on the 14th of next month at
        // 15:00, it gets the start of that 14th.
        if (!t->get_paid()) {
            // A payment due later waits for its day.
            const OmDate when = !time.is_ok() || time.m_start < todayEnd
                                    ? OmDate::C_Blank
                                    : OmDateUtils::start_day(time.m_start);
            items.push_back(new OmNotifyItem("Pay " + t->get_summary() + " today.", id,
                                             ZaZorad::C_NotifyUnpaid, 200.0, when));
        }
    }
    for (const OmDAccount* a : m_data.m_accounts.get_objects()) {
        if (a->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        const OmId id(a->get_id(), -1, -1);
        const std::string start = "Account " + a->get_name();
        // The order of the tests matters: the gravest condition that holds wins and hides the
        // milder ones, so an account below its limit isn't also reported for its warning level.
        if (a->is_below_limit()) {
            items.push_back(new OmNotifyItem(start + " is below " + notify_currency(a->get_limit()),
                                             id, ZaZorad::C_NotifyAccountLimit, 100.0,
                                             OmDate::C_Blank));
        } else if (a->is_below_warning()) {
            items.push_back(
                new OmNotifyItem(start + " is below " + notify_currency(a->get_warning()), id,
                                 ZaZorad::C_NotifyAccountWarning, 40.0, OmDate::C_Blank));
        } else if (a->is_future_limit()) {
            items.push_back(
                new OmNotifyItem(start + " will be below " + notify_currency(a->get_limit()), id,
                                 ZaZorad::C_NotifyAccountWarning, 10.0, OmDate::C_Blank));
        }
    }
    for (const OmDBudget* b : m_data.m_budgets.get_objects()) {
        if (b->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        const OmId id(b->get_id(), -1, -1);
        // A limit can carry a sign, which the text drops: -200 is shown as 200.
        const std::string limit = notify_currency(b->get_limit().abs());
        // A state of 100 or more reads as over the limit and 1 to 99 as heading there; 0 or less
        // gives no item.
        if (b->get_state() >= 100) {
            items.push_back(new OmNotifyItem("Budget " + b->get_name() + " is above " + limit, id,
                                             ZaZorad::C_NotifyBudgetLimit, 40.0, OmDate::C_Blank));
        } else if (b->get_state() >= 1) {
            items.push_back(new OmNotifyItem("Budget " + b->get_name() + " may go above " + limit,
                                             id, ZaZorad::C_NotifyBudgetWarning, 5.0,
                                             OmDate::C_Blank));
        }
    }
    return items;
}
