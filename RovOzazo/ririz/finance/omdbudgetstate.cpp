// The state of a budget's current interval, computed on every finance
// recalculation after the budget's set has been finalised.
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdbudget.h"
#include "omfinancemgr.h"

#include <algorithm>

namespace
{

// One interval step on the calendar fields, in the zone the date was
// entered in; months and years step from the day reached last, so a start
// on the 31st drifts as the months normalise it (stored starts depend on
// that).
OmDate step(const OmDate& date, OmDBudget::E_Interval kind, int count, int sign)
{
    OmDateDetails d(date, OmDate::C_OriginalTime);
    switch (kind) {
    case OmDBudget::E_Days:
        d.m_dayMonth += sign * count;
        break;
    case OmDBudget::E_Weeks:
        d.m_dayMonth += sign * 7 * count;
        break;
    case OmDBudget::E_Months:
        d.m_month += sign * count;
        break;
    case OmDBudget::E_Years:
        d.m_year += sign * count;
        break;
    default:
        break;
    }
    d.recalculate();
    return d.get_date(OmDate::C_OriginalTime);
}

// More steps than this mean a start from another age (a typed year 0201
// with a daily interval); the walk gives up rather than stall every
// recalculation.
constexpr int C_MaxSteps = 1000000;

} // namespace

int OmDBudget::calculate_state(const ZaZorad& ririz)
{
    m_state = -1;
    E_Interval kind = E_None;
    int count = 0;
    decode_interval(m_interval, kind, count);
    if (kind == E_None || count < 1) {
        return OmErrC_ok;
    }
    // A blank or unreadable start has no interval to walk from.
    if (!m_start.is_ok()) {
        return OmErrC_ok;
    }
    const OmDate now = OmDateUtils::now();
    OmDate s = m_start;
    int steps = 0;
    while (s > now) {
        const OmDate back = step(s, kind, count, -1);
        if (!(back < s) || ++steps > C_MaxSteps) {
            return OmErrC_ok;
        }
        s = back;
    }
    OmDate e = step(s, kind, count, 1);
    while (e < now) {
        const OmDate next = step(e, kind, count, 1);
        if (!(e < next) || ++steps > C_MaxSteps) {
            return OmErrC_ok;
        }
        s = e;
        e = next;
    }
    if (s != m_start) {
        set_start(s);
    }
    const double span = static_cast<double>((e - s).get_as_seconds());
    double elapsed = span > 0 ? static_cast<double>((now - s).get_as_seconds()) / span : 1.0;
    elapsed = std::max(elapsed, 0.2);
    m_thisInterval = OmDateSlot(s, e, true);

    const OmFinanceMgr& fin = ririz.finC();
    OmMoney spentMoney = fin.query_total(-1, get_id(), 0, 0, OmDateSlot(s, now, true));
    OmMoney totalMoney = fin.query_total(-1, get_id(), 0, 0, m_thisInterval);
    m_thisBalance = totalMoney;
    OmMoney limitMoney = m_limit;
    if (limitMoney < OmMoney()) {
        limitMoney = -limitMoney;
        spentMoney = -spentMoney;
        totalMoney = -totalMoney;
    } else if (limitMoney.is_zero()) {
        limitMoney = OmMoney::from_cents(100);
    }
    // Whole cents as doubles: exact, and only the projection divides.
    const double limit = static_cast<double>(limitMoney.cents());
    const double spent = static_cast<double>(spentMoney.cents());
    const double total = static_cast<double>(totalMoney.cents());
    const double projected = spent / elapsed;
    const double most = std::max(total, projected);
    if (spentMoney > limitMoney) {
        m_state = 100;
    } else if (most > limit) {
        m_state = static_cast<int>(30.0 + 40.0 * std::min(limit, most - limit) / limit);
    } else {
        m_state = 0;
    }
    return OmErrC_ok;
}
