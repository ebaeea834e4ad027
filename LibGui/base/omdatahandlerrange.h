// Data handler that reads each cell as a number, tints it by whether the
// number lies below, within or above a target range, and records the smallest
// and largest number seen. Summary tables attach one per row; graphs read its
// bounds and records back.
#pragma once

#include "LibGui/base/omdatahandler.h"

class OmDataHandlerRange : public OmDataHandler
{
public:
    // A bound equal to this means there is no bound on that side.
    static constexpr double C_NoRange = -999999.0;

    OmDataHandlerRange() = default;
    OmDataHandlerRange(double minimum, double maximum);
    OmDataHandlerRange(const OmDataHandlerRange& other) = default;
    OmDataHandlerRange& operator=(const OmDataHandlerRange& other) = default;
    ~OmDataHandlerRange() override = default;

    bool operator==(const OmDataHandlerRange& other) const;
    bool operator!=(const OmDataHandlerRange& other) const { return !(*this == other); }

    // No bounds, nothing recorded.
    void set_defaults();

    double get_minimum() const { return m_minimum; }
    void set_minimum(double value) { m_minimum = value; }
    double get_maximum() const { return m_maximum; }
    void set_maximum(double value) { m_maximum = value; }
    double get_recordedmin() const { return m_recordedMin; }
    double get_recordedmax() const { return m_recordedMax; }

    std::ostream& dump(std::ostream& os, int indent) const override;
    // Cells whose text does not start with a digit or a minus sign are left
    // alone; numbers are read through the process locale.
    void process(OmTableEntry& entry) override;

private:
    double m_minimum = C_NoRange;
    double m_maximum = C_NoRange;
    double m_recordedMin = 1e11;
    double m_recordedMax = -1e11;
};

std::ostream& operator<<(std::ostream& os, const OmDataHandlerRange& handler);
