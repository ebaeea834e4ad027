#include "omdateparser.h"
#include "omdatetextreader.h"

#include "LibCore/omtokenset.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateutils.h"
#include "omlocale.h"

#include <algorithm>

namespace
{

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

OmDateExp OmDateParser::parse_date(const std::string& text)
{
    std::string s = text;
    const OmLocale* loc = omlocale();
    if (!loc->get_defaultlocale()) {
        s = loc->clean_date_string(s);
    }
    om_elim_whitespace(s, true, true, true, true);
    if (s.empty()) {
        OmDateExp exp;
        exp.add_term(OmDateExpTerm::Blank, 0);
        return exp;
    }
    return OmDateTextReader(s).read();
}

void OmDateParser::split_tokens(OmTokenSet& tokens, const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (om_ascii_is_digit(c)) {
            i = static_cast<std::size_t>(tokens.push_numeric(text, static_cast<int>(i), 0));
        } else if (om_ascii_is_alpha(c)) {
            i = static_cast<std::size_t>(tokens.push_alpha(text, static_cast<int>(i), true, 0));
        } else if (is_space(c)) {
            std::size_t j = i;
            while (j < text.size() && is_space(text[j])) {
                ++j;
            }
            tokens.push_token(" ", 0);
            i = j;
        } else {
            tokens.push_token(c, 0);
            ++i;
        }
    }
}

bool OmDateParser::handle_am_pm(OmTokenSet& tokens, int hour, int minute, int second, int micro,
                                bool force, bool hour_only, OmDateExp& exp)
{
    const bool am = tokens.match(std::string("AM"));
    const bool pm = !am && tokens.match(std::string("PM"));
    if (!am && !pm && !force) {
        return false;
    }
    exp.add_term(OmDateExpTerm::SetHour, hour);
    if (!hour_only) {
        exp.add_term(OmDateExpTerm::SetMinute, minute);
        exp.add_term(OmDateExpTerm::SetSecond, second);
        exp.add_term(OmDateExpTerm::SetMicro, micro);
    }
    if (am) {
        exp.add_term(OmDateExpTerm::AM, 1);
    } else if (pm) {
        exp.add_term(OmDateExpTerm::PM, 1);
    }
    return am || pm;
}

bool OmDateParser::date_separator(OmTokenSet& tokens)
{
    return tokens.match('-') || tokens.match('/') || tokens.match('.') || tokens.match(',');
}

bool OmDateParser::time_separator(OmTokenSet& tokens)
{
    return tokens.match(':') || tokens.match(';');
}

int OmDateParser::adjusted_year(int year, int digits)
{
    if (digits > 2) {
        return year;
    }
    const OmDateDetails now(OmDateUtils::now(), OmDate::C_OriginalTime);
    int result = year + now.m_year / 100 * 100;
    if (result > now.m_year + 10) {
        result -= 100;
    }
    return result;
}

void OmDateParser::split_duration_tokens(std::vector<std::string>& tokens, const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (om_ascii_is_digit(c) || c == '.') {
            std::size_t j = i;
            while (j < text.size() && (om_ascii_is_digit(text[j]) || text[j] == '.')) {
                ++j;
            }
            tokens.push_back(text.substr(i, j - i));
            i = j;
        } else if (om_ascii_is_alpha(c)) {
            std::string word;
            while (i < text.size() && om_ascii_is_alpha(text[i])) {
                word += om_ascii_toupper(text[i]);
                ++i;
            }
            tokens.push_back(word);
        } else {
            if (std::string("#()+-/:|").find(c) != std::string::npos) {
                tokens.emplace_back(1, c);
            }
            ++i;
        }
    }
}

bool OmDateParser::compare_token(const std::string& token, char low, char high)
{
    if (token.empty()) {
        return false;
    }
    const char c = token[0];
    return high == '\0' ? c == low : (c >= low && c <= high);
}

bool OmDateParser::compare_token(const std::string& token, const std::string& text)
{
    return token.compare(0, text.size(), text) == 0;
}

OmDate OmDateParser::read_date(const std::string& text, const OmRepeatConfig* config,
                               const OmDate* base)
{
    const OmDateExp exp = parse_date(text);
    return exp.apply(base != nullptr ? *base : OmDate::C_Blank, config);
}

void OmDateParser::install_text_reader()
{
    OmDate::set_text_reader(&OmDateParser::read_date);
}
