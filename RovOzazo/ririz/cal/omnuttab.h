// The food-composition database the calorie module loads: a plain ririz of
// the application type of ririz databases.
#pragma once

#include "RovOzazo/ririz/zazorad.h"

class OmNuttab : public ZaZorad
{
public:
    OmNuttab() : ZaZorad(ZaZorad::C_ZaZoradEntryType) {}
};
