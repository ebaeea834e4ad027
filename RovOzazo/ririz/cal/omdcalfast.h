// The fasting plan: the weekdays on which the user eats little, the energy
// cap of such a day and a weekly review reminder. The target update works
// out how much more the other days of a balanced period may hold, and the
// daily limits of balanced targets are scaled or capped by it.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmCalMgr;
class OmDCalTarget;

class OmDCalFast : public OmObject
{
public:
    OmDCalFast();
    OmDCalFast(const OmDCalFast& other);
    OmDCalFast& operator=(const OmDCalFast& other);
    ~OmDCalFast() override;

    bool operator==(const OmDCalFast& other) const;
    bool operator!=(const OmDCalFast& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    // Days of the week, 0 Sunday to 6 Saturday, in the order the user gave.
    const std::vector<int>& get_days() const { return m_days; }
    std::vector<int>& edit_days() { return m_days; }
    double get_energy() const { return m_energy; }
    void set_energy(double energy) { m_energy = energy; }
    bool get_doreview() const { return m_doReview; }
    void set_doreview(bool on) { m_doReview = on; }
    const OmDate& get_review() const { return m_review; }
    double get_fastratio() const { return m_fastRatio; }
    double get_fullratio() const { return m_fullRatio; }

    // On with an empty plan: Monday and Thursday at 600 kcal (500 for a
    // woman); otherwise the plan is emptied.
    void set_fast(bool on, bool male);
    bool needs_review() const;
    void mark_review();
    bool is_fast_day(const OmDate& date) const;

    // Works out the two ratios for the period of the date; always OmErrC_ok.
    int setup(const OmCalMgr& manager, const OmDate& date);
    void adjust(const OmDCalTarget& target, double& minimum, double& maximum,
                const OmDate& date) const;

private:
    std::vector<int> m_days;
    double m_energy = 0.0;
    double m_fastRatio = 1.0;
    double m_fullRatio = 1.0;
    bool m_doReview = false;
    OmDate m_review;
};

std::ostream& operator<<(std::ostream& os, const OmDCalFast& fast);
