// The reading of one free-text date: walks the tokens of a text and builds
// the date expression they describe (keywords, names, numbers in the
// locale's date order, times, zones, relative steps and groups). Used by
// OmDateParser::parse_date only.
#pragma once

#include "LibCore/omtokenset.h"
#include "omdateexp.h"

#include <string>

// One reading of a text: the tokens, the month waiting for its day, and the
// expression built so far.
class OmDateTextReader
{
public:
    explicit OmDateTextReader(const std::string& text);
    OmDateExp read();

private:
    // Go on with the next token, stop with what was read, or the text is
    // no date.
    enum E_Outcome { E_Go, E_Stop, E_Invalid };
    // A keyword, weekday or month name, "NEXT"/"LAST" or a zone name.
    E_Outcome read_word(const std::string& w);
    // The weekday, unit or name after "NEXT" (1) or "LAST" (-1).
    E_Outcome read_next_last(int sign);
    // A number: a time, a day with its month and year, an ordinal.
    E_Outcome read_number(const std::string& token);
    // The rest of a date of numbers after its first part a, in the
    // locale's day order.
    E_Outcome read_date_parts(int a, int digits_a);
    // "+n Unit" and "+n WorkDay" steps.
    E_Outcome read_relative_step();
    // An offset from GMT after "UTC" or "GMT".
    E_Outcome read_zone();
    // The whole text as no date: one Invalid term.
    OmDateExp refused();
    bool weekday_follows(int& weekday);
    bool number_follows();
    int pop_number(int& digits);
    void add(OmDateExpTerm::E_Type type, int value, const std::string& tag = std::string())
    {
        // A day or month that no calendar has cannot be written back as
        // typed: the text is refused instead.
        if ((type == OmDateExpTerm::SetDay && (value < 0 || value > 30)) ||
            (type == OmDateExpTerm::SetMonth && (value < 0 || value > 11))) {
            m_outOfRange = true;
        }
        // A second year or a second month in one alternative has no written
        // form that reads back (a month name on its own waits for the next
        // day, wherever it stands): refused as well.
        if (type == OmDateExpTerm::SetYear) {
            m_outOfRange = m_outOfRange || m_yearSet;
            m_yearSet = true;
        } else if (type == OmDateExpTerm::SetMonth) {
            m_outOfRange = m_outOfRange || m_monthSet;
            m_monthSet = true;
        } else if (type == OmDateExpTerm::GroupStart || type == OmDateExpTerm::GroupOr ||
                   type == OmDateExpTerm::GroupEnd) {
            m_yearSet = false;
            m_monthSet = false;
        }
        m_exp.add_term(type, value, tag);
    }
    void drop_point()
    {
        if (m_tokens.size() > 0 && m_tokens.first_token() == ".") {
            m_tokens.pop_token();
        }
    }

    OmTokenSet m_tokens;
    OmDateExp m_exp;
    int m_pending = -1;
    bool m_outOfRange = false;
    bool m_yearSet = false;
    bool m_monthSet = false;
};
