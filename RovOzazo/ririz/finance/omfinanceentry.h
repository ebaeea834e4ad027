// One node of the account and budget tree of the finance main window: a
// header, a group of accounts or budgets sharing a name prefix, or an
// account or budget with its amount, the amount's text and a colour that
// shows how close it is to its limit. OmFinanceQuery::get_accounts builds
// the tree; the window makes one tree item of each node.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omcolour.h"
#include "LibObject/object/omid.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class OmFinanceEntry
{
public:
    OmFinanceEntry();
    OmFinanceEntry(const OmId& id, const std::string& name, double balance,
                   const std::string& balance_text, const OmColour& colour, std::int32_t score);
    OmFinanceEntry(const OmFinanceEntry& other);
    OmFinanceEntry& operator=(const OmFinanceEntry& other);
    virtual ~OmFinanceEntry();

    // A NaN balance is never equal; children are compared in order.
    bool operator==(const OmFinanceEntry& other) const;
    bool operator!=(const OmFinanceEntry& other) const { return !(*this == other); }

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // True when a's name sorts after b's in byte order (a name that begins
    // with the other sorts after it).
    static bool compare_name(const OmFinanceEntry& a, const OmFinanceEntry& b);

    OmId m_id;
    std::string m_name;
    double m_balance = 0.0;
    std::string m_balStr;
    std::int32_t m_score = 0;
    OmColour m_colour;
    OmPtrArray<OmFinanceEntry> m_child{true};
};

std::ostream& operator<<(std::ostream& os, const OmFinanceEntry& entry);
