// Money as the finance screens show and read it: the locale's currency
// symbol, group and decimal marks, two decimals (see OmMoneyText, which the
// data layer's search reads through too).
#pragma once

#include "RovOzazo/ririz/finance/ommoney.h"

#include <string>

class OmFinMoneyQt
{
public:
    // "$1,234.50" with the locale's marks.
    static std::string to_text(OmMoney value);
    // The amount the text stands for. Blank text is zero; text that is not
    // wholly a number gives false and leaves value alone.
    static bool read(const std::string& text, OmMoney& value);
};
