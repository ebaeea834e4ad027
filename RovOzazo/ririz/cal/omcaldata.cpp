#include "omcaldata.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmCalData::OmCalData()
    : m_targets(ZaZorad::C_TargetTag), m_meals(ZaZorad::C_MealTag), m_inputs(ZaZorad::C_InputTag),
      m_records(ZaZorad::C_RecordTag), m_measurements(ZaZorad::C_MeasurementTag)
{
}

OmCalData::OmCalData(const OmCalData&) : OmCalData() {}

std::ostream& OmCalData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalData", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmCalData& data)
{
    return data.dump(os, 0);
}
