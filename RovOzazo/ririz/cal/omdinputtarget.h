// One amount of a food or exercise item: the amount per serving of the value
// a target tracks, keyed by the target's id, with the working total (the
// amount plus what linked items contribute) and the working rating against
// the target's limits. Lives only inside its item's list.
#pragma once

#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmDInputTarget : public OmObject
{
public:
    // The class factory makes one for target 0 until its fields are read.
    explicit OmDInputTarget(int target = 0);
    OmDInputTarget(const OmDInputTarget& other);
    OmDInputTarget& operator=(const OmDInputTarget& other);
    ~OmDInputTarget() override;

    // The working total and rating take part.
    bool operator==(const OmDInputTarget& other) const;
    bool operator!=(const OmDInputTarget& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_target() const { return m_target; }
    void set_target(int target) { m_target = target; }
    double get_amount() const { return m_amount; }
    void set_amount(double amount) { m_amount = amount; }
    double get_total() const { return m_total; }
    // The total restarts at the amount, or 0 when it is missing.
    void reset_total() { m_total = m_amount > 0.0 ? m_amount : 0.0; }
    // A negative (or NaN) contribution is ignored.
    void add_total(double x)
    {
        if (x >= 0.0) {
            m_total += x;
        }
    }
    void compute_rating(double minimum, double small, double maximum, double large, double sofar);
    int get_rating() const { return m_rating; }
    void remap_id(int old_id, int new_id)
    {
        if (m_target == old_id) {
            m_target = new_id;
        }
    }

private:
    int m_target = -1;
    double m_amount = -1.0;
    double m_total = 0.0;
    int m_rating = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDInputTarget& record);
