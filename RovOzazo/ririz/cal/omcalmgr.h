// The calorie module's manager. The module adds its default data for later
// feature levels in update_feature; until then every hook keeps its default.
#pragma once

#include "RovOzazo/ririz/zazoradmgr.h"

class OmCalData;

class OmCalMgr : public ZaZoradMgr
{
public:
    OmCalMgr(ZaZorad& ririz, OmCalData& data) : ZaZoradMgr(ririz), m_data(data) {}
    OmCalMgr(const OmCalMgr& other) = default;
    OmCalMgr& operator=(const OmCalMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    const OmCalData& get_data() const { return m_data; }

private:
    OmCalData& m_data;
};
