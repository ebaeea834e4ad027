// One measured value of one calorie target at one moment (a weight, a step
// count, hours of sleep...): a ririz entry of the measurement container "v"
// whose moment is the entry's time slot.
#pragma once

#include "RovOzazo/ririz/omdentry.h"

#include <iosfwd>
#include <string>

class OmDMeasurement : public OmDEntry
{
public:
    OmDMeasurement();
    OmDMeasurement(const OmDMeasurement& other);
    // Copies the target, the value and the time; the rest of the entry stays.
    OmDMeasurement& operator=(const OmDMeasurement& other);
    ~OmDMeasurement() override;

    bool operator==(const OmDMeasurement& other) const;
    bool operator!=(const OmDMeasurement& other) const { return !(*this == other); }

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool uses_spec() const override { return false; }
    char get_entrytype() const override { return 'M'; }

    int get_targetid() const { return m_targetId; }
    // Marks the entry changed also when the id is the same.
    void set_targetid(int id);
    double get_value() const { return m_value; }
    void set_value(double value);

    // True (1) when a's time slot is later than b's.
    static int compare_time(const OmDMeasurement& a, const OmDMeasurement& b);

private:
    int m_targetId = -1;
    double m_value = 0.0;
};

std::ostream& operator<<(std::ostream& os, const OmDMeasurement& measurement);
