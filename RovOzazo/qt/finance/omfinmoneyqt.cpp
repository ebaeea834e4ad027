#include "omfinmoneyqt.h"

#include "LibDate/date/omlocale.h"

std::string OmFinMoneyQt::to_text(OmMoney value)
{
    return omlocale()->to_currency(value.to_double(), std::string(), std::string());
}

bool OmFinMoneyQt::read(const std::string& text, OmMoney& value)
{
    // The locale's marks come out first, so the digits left are read
    // exactly instead of through a double.
    const std::string clean = omlocale()->clean_number(text);
    if (clean.empty()) {
        value = OmMoney();
        return true;
    }
    OmMoney read;
    if (OmMoney::parse(clean, read, false) != clean.size()) {
        return false;
    }
    value = read;
    return true;
}
