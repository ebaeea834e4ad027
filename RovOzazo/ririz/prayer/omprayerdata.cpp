#include "omprayerdata.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmPrayerData::OmPrayerData()
    : m_prayers(ZaZorad::C_PrayerTag), m_types(ZaZorad::C_TypeTag),
      m_shortcuts(ZaZorad::C_ShortcutTag)
{
}

OmPrayerData::OmPrayerData(const OmPrayerData&) : OmPrayerData() {}

std::ostream& OmPrayerData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPrayerData", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmPrayerData& data)
{
    return data.dump(os, 0);
}
