// Query condition that compares a numeric value with a lower bound, an upper
// bound, a range or one number (equal or not), within a small tolerance.
#pragma once

#include "omquerycond.h"

// Keeps the kind of comparison as an int code beside two bounds, of which evaluate reads just
// those the code calls for: m_minimum for E_Minimum, E_Equal and E_NotEqual, m_maximum for
// E_Maximum, both for E_Range. The setters for bounds change code and bound in one call, while the
// tolerance has a getter but no setter.
class OmQueryCondNum : public OmQueryCond
{
public:
    OmQueryCondNum();
    OmQueryCondNum(const std::string& objects, const std::string& field,
                   const std::string& qualifiers, int type, double minimum, double maximum);
    OmQueryCondNum(const OmQueryCondNum& other);
    OmQueryCondNum& operator=(const OmQueryCondNum& other);
    ~OmQueryCondNum() override;

    bool operator==(const OmQueryCondNum& other) const;
    bool operator!=(const OmQueryCondNum& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool evaluate(const std::string& value, const OmDatabase& db) const override;

    // serialise passes these on as plain numbers, so renumbering them would change the meaning of
    // data written earlier.
    enum E_Type : int {
        E_None = 0,
        E_Minimum = 1,
        E_Maximum = 2,
        E_Range = 3,
        E_Equal = 4,
        E_NotEqual = 5
    };
    void set_minimum(double value);
    void set_maximum(double value);
    void set_range(double low, double high);
    void set_equal(double value);
    void set_notequal(double value);
    int get_type() const { return m_conditionType; }
    double get_minimum() const { return m_minimum; }
    double get_maximum() const { return m_maximum; }
    double get_epsilon() const { return m_epsilon; }

private:
    int m_conditionType = 0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    // An absolute tolerance: near 1e9 neighbouring doubles lie about 1.2e-7 apart, so there it no
    // longer widens a bound.
    double m_epsilon = 1e-10;
};

std::ostream& operator<<(std::ostream& os, const OmQueryCondNum& cond);
