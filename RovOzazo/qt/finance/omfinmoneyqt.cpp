/*
 * Passes both directions straight to OmMoneyText, keeping no state or rules of its own.
 */
#include "omfinmoneyqt.h"

#include "RovOzazo/ririz/finance/ommoneytext.h"

std::string OmFinMoneyQt::to_text(OmMoney value)
{
    return OmMoneyText::to_text(value);
}

bool OmFinMoneyQt::read(const std::string& text, OmMoney& value)
{
    return OmMoneyText::read(text, value);
}
