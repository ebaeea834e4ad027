// A finance account: a stored object of the ririz with its own settings
// (name, closed flag, lower limit, warning level, list order and the history
// and future ranges of its list) and, as its second base, the transaction
// set of its transactions with the figures the last recalculation left.
// Only the settings are stored; the set is rebuilt on recalculation.
#pragma once

#include "LibDatabase/db/objects/omdbobject.h"
#include "omdtransactionset.h"
#include "ommoney.h"

#include <iosfwd>
#include <string>

class OmDAccount : public OmDBObject, public OmDTransactionSet
{
public:
    OmDAccount();
    OmDAccount(const OmDAccount& other);
    // Copies the settings and the three figures, not the set's lists.
    OmDAccount& operator=(const OmDAccount& other);
    ~OmDAccount() override;

    bool operator==(const OmDAccount& other) const;
    bool operator!=(const OmDAccount& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_name() const { return m_name; }
    // The name and closed-flag setters mark the account changed every time.
    void set_name(const std::string& name);
    bool get_isclosed() const { return m_isClosed; }
    void set_isclosed(bool closed);
    OmMoney get_limit() const { return m_limit; }
    void set_limit(OmMoney limit);
    OmMoney get_warning() const { return m_warning; }
    void set_warning(OmMoney warning);
    bool get_order() const { return m_order; }
    void set_order(bool order);
    const std::string& get_lockrange() const { return m_lockRange; }
    void set_lockrange(const std::string& range);
    const std::string& get_futurerange() const { return m_futureRange; }
    void set_futurerange(const std::string& range);

    bool is_below_limit() const;
    bool is_below_warning() const;
    bool is_future_limit() const;
    // 1 when a's name sorts before b's (bytes, then the shorter first).
    static int compare_names(const OmDAccount& a, const OmDAccount& b);

private:
    std::string m_name;
    bool m_isClosed = false;
    OmMoney m_limit;
    OmMoney m_warning;
    bool m_order = true;
    std::string m_lockRange;
    std::string m_futureRange;
};

std::ostream& operator<<(std::ostream& os, const OmDAccount& account);
