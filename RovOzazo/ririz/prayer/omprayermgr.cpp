#include "omprayermgr.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmPrayerMgr::OmPrayerMgr(ZaZorad& ririz, OmPersonData& person, OmPrayerData& prayer)
    : ZaZoradMgr(ririz), m_persondata(person), m_data(prayer)
{
}

std::ostream& OmPrayerMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPrayerMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

int OmPrayerMgr::upgrade_appfileversion()
{
    // Files up to version 9 predate the default specs of the modules.
    if (m_ririz.get_appfileversion() <= 9) {
        OM_PROPAGATE(m_ririz.update_specs());
    }
    return OmErrC_ok;
}
