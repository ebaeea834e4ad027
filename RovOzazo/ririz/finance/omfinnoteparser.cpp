/*
 * Sorts a note into value lines and words, then picks the words that stand for the amount and for
 * dates. parse sends each line through end_line, which either keeps the text after the equals sign
 * for one of four names or adds the line to the collected words. The words are searched only once
 * every line is in, since a value line anywhere in the note turns off the search for its part.
 * Amount and dates are kept as indexes into m_words, so that list must keep its order afterwards.
 */
#include "omfinnoteparser.h"

#include "ommoneytext.h"

#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <cctype>

bool OmFinNoteParser::Result::date_found() const
{
    if (!m_dateWords.empty()) {
        return true;
    }
    // A Time value counts by being there; its text is not checked as a date.
    for (const auto& value : m_values) {
        if (value.second == E_Date) {
            return true;
        }
    }
    return false;
}

bool OmFinNoteParser::word_amount(const std::string& word, OmMoney& value)
{
    if (word.empty()) {
        return false;
    }
    const OmLocale& locale = *omlocale();
    const unsigned char first = static_cast<unsigned char>(word[0]);
    const std::string& currency = locale.get_currency();
    const std::string& decimal = locale.get_decimal();
    // Tested on the raw word, because read_start works on the text that clean_number returns. An
    // empty mark would compare equal at the start of every word, so empty marks are ruled out
    // first.
    const bool starts = std::isdigit(first) != 0 || first == '+' || first == '-' ||
                        (!decimal.empty() && word.compare(0, decimal.size(), decimal) == 0) ||
                        (!currency.empty() && word.compare(0, currency.size(), currency) == 0);
    // Read into a local, so that value stays untouched when the word is refused, as a zero amount
    // is.
    OmMoney read;
    if (!starts || !OmMoneyText::read_start(word, read) || read.is_zero()) {
        return false;
    }
    value = read;
    return true;
}

OmFinNoteParser::Result OmFinNoteParser::parse(const std::string& text)
{
    Result result;
    std::string time_value;
    std::string amount_value;
    std::string details_value;
    std::string org_value;
    std::string collected;
    const std::string& var_start = OmDBParser::C_VarStart;
    const std::string& var_end = OmDBParser::C_VarEnd;

    const auto end_line = [&](const std::string& line) {
        if (line.compare(0, var_start.size(), var_start) == 0) {
            std::string name;
            // For "$<Amount>=12.50" the name is "Amount" and the value "12.50". A line with no end
            // mark, no equals sign, or an empty or unknown name falls through and is taken as
            // ordinary words.
            const int close = om_read_to(line, name, var_end, static_cast<int>(var_start.size()));
            const bool closed =
                close >= 0 && close < static_cast<int>(line.size()) &&
                line.compare(static_cast<std::size_t>(close), var_end.size(), var_end) == 0;
            const std::size_t equals =
                closed ? line.find('=', static_cast<std::size_t>(close)) : std::string::npos;
            if (!name.empty() && closed && equals != std::string::npos) {
                std::string* target = name == "Time"           ? &time_value
                                      : name == "Amount"       ? &amount_value
                                      : name == "Details"      ? &details_value
                                      : name == "Organisation" ? &org_value
                                                               : nullptr;
                // A repeated name replaces the earlier value. An empty value still uses up the
                // line, but leaves the amount or the date open to the word search below.
                if (target != nullptr) {
                    *target = line.substr(equals + 1);
                    return;
                }
            }
        }
        collected += line;
        // The blank keeps the last word of this line apart from the first word of the next.
        collected += ' ';
    };

    // A line ends at a line feed, or at the last character of the text.
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            end_line(line);
            line.clear();
            continue;
        }
        line += c;
        if (i + 1 == text.size()) {
            end_line(line);
            line.clear();
        }
    }

    for (const std::string& piece : om_tokenise(collected, ' ')) {
        std::string word = om_clean_string(piece, true, true, true, true);
        // Pieces that clean to nothing are dropped here, before any index is taken.
        if (!word.empty()) {
            result.m_words.push_back(std::move(word));
        }
    }
    const int count = static_cast<int>(result.m_words.size());

    // A value line stops the search among the words for its part; the
    // amount is sought first, so a word that is both is the amount.
    if (amount_value.empty()) {
        for (int i = 0; i < count; ++i) {
            OmMoney value;
            if (word_amount(result.m_words[static_cast<std::size_t>(i)], value)) {
                result.m_amountWord = i;
                break;
            }
        }
    }
    if (time_value.empty()) {
        for (int i = 0; i < count; ++i) {
            if (i != result.m_amountWord &&
                OmDateUtils::read_date(result.m_words[static_cast<std::size_t>(i)], nullptr,
                                       nullptr)
                    .is_ok()) {
                result.m_dateWords.push_back(i);
            }
        }
    }
    const std::pair<const std::string*, int> values[] = {{&time_value, E_Date},
                                                         {&amount_value, E_Amount},
                                                         {&details_value, E_Details},
                                                         {&org_value, E_Organisation}};
    // The texts are passed on as written; an Amount value is not put through word_amount.
    for (const auto& v : values) {
        if (!v.first->empty()) {
            result.m_values.emplace_back(*v.first, v.second);
        }
    }
    return result;
}
