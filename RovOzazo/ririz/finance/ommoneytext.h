// Money as the user types and reads it: the program locale's currency
// symbol, group and decimal marks, two decimals. What is shown reads back
// to the same cents, whatever the process locale says. The finance screens
// and the transaction search read amounts through here.
#pragma once

#include "RovOzazo/ririz/finance/ommoney.h"

#include <string>

class OmMoneyText
{
public:
    // "$1,234.50" with the locale's marks.
    static std::string to_text(OmMoney value);
    // The amount the text stands for. Blank text is zero; text that is not
    // wholly a number gives false and leaves value alone.
    static bool read(const std::string& text, OmMoney& value);
    // The amount the text begins with ("12.50 lunch"), once the locale's
    // marks are out; false, and value left alone, when it begins with none.
    static bool read_start(const std::string& text, OmMoney& value);
};
