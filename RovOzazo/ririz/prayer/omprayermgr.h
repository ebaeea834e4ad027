// The prayer module's manager. What this layer needs of it: converting the
// files of older versions, which ends by installing the default specs.
#pragma once

#include "RovOzazo/ririz/zazoradmgr.h"

class OmPersonData;
class OmPrayerData;

class OmPrayerMgr : public ZaZoradMgr
{
public:
    OmPrayerMgr(ZaZorad& ririz, OmPersonData& person, OmPrayerData& prayer);
    OmPrayerMgr(const OmPrayerMgr& other) = default;
    OmPrayerMgr& operator=(const OmPrayerMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    int upgrade_appfileversion() override;

private:
    OmPersonData& m_persondata;
    OmPrayerData& m_data;
};
