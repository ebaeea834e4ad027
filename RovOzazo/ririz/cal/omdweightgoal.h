// The user's weight plan: dated weight steps from the current weight to a
// final weight, with the planned and the largest daily change. Held by value
// in the calorie data block under "Goal". Weights are grams, rates grams per
// day. Queries never read beyond either step list, so a goal read from a
// file with lists of different lengths is answered safely and left as read
// until the first step edit repairs it.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class ZaZorad;

class OmDWeightGoal : public OmObject
{
public:
    OmDWeightGoal();
    OmDWeightGoal(const OmDWeightGoal& other);
    OmDWeightGoal& operator=(const OmDWeightGoal& other);
    ~OmDWeightGoal() override;

    bool operator==(const OmDWeightGoal& other) const;
    bool operator!=(const OmDWeightGoal& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    bool get_enabled() const { return m_enabled; }
    void set_enabled(bool on) { m_enabled = on; }
    // The number of whole steps (a date with its weight).
    int get_steps() const;
    OmDate get_date(int i) const;
    void set_date(int i, const OmDate& date);
    double get_weight(int i) const;
    void set_weight(int i, double weight);
    int get_unit() const { return m_unit; }
    void set_unit(int unit) { m_unit = unit; }
    double get_targetrate() const { return m_targetRate; }
    void set_targetrate(double rate) { m_targetRate = rate; }
    double get_maxrate() const { return m_maxRate; }
    void set_maxrate(double rate) { m_maxRate = rate; }
    double get_finalweight() const { return m_finalWeight; }
    void set_finalweight(double weight) { m_finalWeight = weight; }
    double get_reaction() const { return m_reaction; }
    void set_reaction(double weeks) { m_reaction = weeks; }

    bool is_gain() const;
    OmDateSlot get_time_range() const;
    std::pair<double, double> get_weight_range(const ZaZorad& ririz) const;
    double weight_rate(double current) const;
    double get_difference(int i) const;
    double get_diff_for_weight(int i, double weight) const;
    double get_weight_for_diff(int i, double diff) const;
    std::pair<double, double> get_required_energy(const ZaZorad& ririz, bool at_maximum) const;
    std::pair<double, OmDate> date_for_weight(double weight) const;

    void sanity(const ZaZorad& ririz);
    void refresh_date(const ZaZorad& ririz, int i);
    void refresh_weight(const ZaZorad& ririz, int i, bool gain);
    void add_step(const ZaZorad& ririz, int i, bool shift);
    void remove_step(const ZaZorad& ririz, int i, bool shift);
    int reset(const ZaZorad& ririz, bool reset_rates, int from);

    static const double C_DefaultTargetRate;
    static const double C_DefaultMaxRate;

private:
    bool m_enabled = false;
    std::vector<OmDate> m_date;
    std::vector<double> m_weight;
    int m_unit = -1;
    double m_targetRate = 0.0;
    double m_maxRate = 0.0;
    double m_finalWeight = 0.0;
    double m_reaction = 3.0;
};

std::ostream& operator<<(std::ostream& os, const OmDWeightGoal& goal);
