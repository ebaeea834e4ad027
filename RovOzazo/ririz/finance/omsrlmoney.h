// The field binder of an amount of money: written either with two decimals
// (transaction amounts) or with the fewest digits that keep it (limits and
// warning levels), and read exactly, a lone comma taken as the decimal mark
// of files written under a decimal-comma locale. Always written; an absent
// field leaves the amount as it was.
#pragma once

#include "LibObject/object/omsrlvalue.h"
#include "ommoney.h"

#include <string>
#include <string_view>

class OmSrlMoney final : public OmSrlTextBinder
{
public:
    enum E_Form { E_Fixed, E_Shortest };

    OmSrlMoney(OmMoney& member, E_Form form) : m_member(&member), m_form(form) {}

    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        OmMoney::parse(text, *m_member);
        return OmErrC_ok;
    }
    int write_text(std::string& text, int) const override
    {
        text += m_form == E_Fixed ? m_member->to_fixed() : m_member->to_shortest();
        return OmErrC_ok;
    }

private:
    OmMoney* m_member;
    E_Form m_form;
};
