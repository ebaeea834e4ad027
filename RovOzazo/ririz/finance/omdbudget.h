// A finance budget: a stored object of the ririz against which transactions
// are booked, with an optional repeating interval and a limit per interval,
// the state computed for its current interval and, as its second base, the
// transaction set of its transactions. The settings are stored; the state
// and the set are rebuilt on recalculation.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "omdtransactionset.h"
#include "ommoney.h"

#include <iosfwd>
#include <string>

class OmIdString;
class ZaZorad;

class OmDBudget : public OmDBObject, public OmDTransactionSet
{
public:
    enum E_Interval { E_None = 0, E_Days = 1, E_Weeks = 2, E_Months = 3, E_Years = 4 };

    OmDBudget();
    OmDBudget(const OmDBudget& other);
    OmDBudget& operator=(const OmDBudget& other);
    ~OmDBudget() override;

    bool operator==(const OmDBudget& other) const;
    bool operator!=(const OmDBudget& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_name() const { return m_name; }
    // The name and closed-flag setters mark the budget changed every time.
    void set_name(const std::string& name);
    bool get_isclosed() const { return m_isClosed; }
    void set_isclosed(bool closed);
    int get_interval() const { return m_interval; }
    void set_interval(int code);
    const OmDate& get_start() const { return m_start; }
    void set_start(const OmDate& start);
    OmMoney get_limit() const { return m_limit; }
    void set_limit(OmMoney limit);
    bool get_order() const { return m_order; }
    void set_order(bool order);
    const std::string& get_lockrange() const { return m_lockRange; }
    void set_lockrange(const std::string& range);
    const std::string& get_futurerange() const { return m_futureRange; }
    void set_futurerange(const std::string& range);

    int get_state() const { return m_state; }
    const OmDateSlot& get_current_interval() const { return m_thisInterval; }
    OmMoney get_current_balance() const { return m_thisBalance; }
    // Finds the interval that holds the present moment (moving the stored
    // start onto it), totals it through the ririz's finance manager and
    // grades it against the limit: -1 no interval (or no readable start),
    // 0 within, 30 to 70 heading over, 100 over.
    int calculate_state(const ZaZorad& ririz);

    // Interval codes: the kind plus 10 times the count; 0 for none.
    static int encode_interval(int kind, int count);
    static void decode_interval(int code, E_Interval& kind, int& count);
    static OmIdString interval_options();
    bool has_limit() const;

    // 1 when a's name sorts before b's (bytes, then the shorter first).
    static int compare_names(const OmDBudget& a, const OmDBudget& b);

private:
    std::string m_name;
    bool m_isClosed = false;
    int m_interval = 0;
    OmDate m_start = OmDate::C_Blank;
    OmMoney m_limit;
    int m_state = 0;
    OmDateSlot m_thisInterval{OmDate::E_InitBlank};
    OmMoney m_thisBalance;
    bool m_order = true;
    std::string m_lockRange;
    std::string m_futureRange;
};

std::ostream& operator<<(std::ostream& os, const OmDBudget& budget);
