// Quick notes as typed or sent to the finance window. Whatever the text, the
// reading keeps its rules (clean words, one amount at most and the first
// number-like word, dates only among the rest, each variable once) under a
// full-stop and a comma locale, and a note written back from what was read
// reads the same again.
#include "fuzzsupport.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/finance/omfinnoteparser.h"

#include <string>

namespace
{

using Parser = OmFinNoteParser;

const char* const C_Names[] = {"Details", "Organisation", "Time", "Amount"};

std::string describe(const Parser::Result& r)
{
    std::string out;
    for (const std::string& w : r.m_words) {
        out += "[" + w + "]";
    }
    out += " amount " + std::to_string(r.m_amountWord) + " dates";
    for (int d : r.m_dateWords) {
        out += " " + std::to_string(d);
    }
    for (const auto& v : r.m_values) {
        out += " " + std::to_string(v.second) + "=[" + v.first + "]";
    }
    return out;
}

void check(const std::string& input, const Parser::Result& r)
{
    const int count = static_cast<int>(r.m_words.size());
    bool amount_line = false;
    bool time_line = false;
    int last_part = -1;
    for (const auto& v : r.m_values) {
        if (v.first.empty() || v.first.find('\n') != std::string::npos) {
            omfuzz::fail("value text", input, describe(r));
        }
        // Time, amount, details, organisation; each once.
        const int rank = v.second == Parser::E_Date           ? 0
                         : v.second == Parser::E_Amount       ? 1
                         : v.second == Parser::E_Details      ? 2
                         : v.second == Parser::E_Organisation ? 3
                                                              : -1;
        if (rank <= last_part) {
            omfuzz::fail("value order", input, describe(r));
        }
        last_part = rank;
        amount_line = amount_line || v.second == Parser::E_Amount;
        time_line = time_line || v.second == Parser::E_Date;
    }
    for (const std::string& w : r.m_words) {
        if (w.empty() || w.find_first_of("\n\r\t") != std::string::npos || w.front() == ' ' ||
            w.back() == ' ') {
            omfuzz::fail("word", input, describe(r));
        }
    }
    // The amount is the first number-like word, and only without a line.
    int first_amount = -1;
    for (int i = 0; i < count && !amount_line; ++i) {
        OmMoney value;
        if (Parser::word_amount(r.m_words[static_cast<std::size_t>(i)], value)) {
            if (value.is_zero()) {
                omfuzz::fail("zero amount", input, describe(r));
            }
            first_amount = i;
            break;
        }
    }
    if (r.m_amountWord != first_amount) {
        omfuzz::fail("amount word", input, describe(r));
    }
    int previous = -1;
    for (int d : r.m_dateWords) {
        if (time_line || d <= previous || d >= count || d == r.m_amountWord ||
            !OmDateUtils::read_date(r.m_words[static_cast<std::size_t>(d)], nullptr, nullptr)
                 .is_ok()) {
            omfuzz::fail("date word", input, describe(r));
        }
        previous = d;
    }
    if (r.date_found() != (time_line || !r.m_dateWords.empty())) {
        omfuzz::fail("date found", input, describe(r));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 4096) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    const struct {
        const char* currency;
        const char* group;
        const char* decimal;
    } locales[] = {{"$", ",", "."}, {"\xe2\x82\xac", ".", ","}};
    for (const auto& l : locales) {
        omlocale()->set_currency(l.currency);
        omlocale()->set_groupsep(l.group);
        omlocale()->set_decimal(l.decimal);
        const Parser::Result r = Parser::parse(input);
        check(input, r);

        // Written back: the words on one line after a space (so it is no
        // variable line), then one line per value.
        std::string note = " ";
        bool spaced = false;
        for (const std::string& w : r.m_words) {
            note += w + " ";
            spaced = spaced || w.find(' ') != std::string::npos;
        }
        for (const auto& v : r.m_values) {
            note += std::string("\n$<") + C_Names[v.second] + ">=" + v.first;
        }
        const Parser::Result again = Parser::parse(note);
        check(note, again);
        // A word holding a space (from a tab) is two words once written back.
        if (!spaced) {
            omfuzz::same_or_abort("note", input, describe(r), describe(again));
        } else if (again.m_values != r.m_values) {
            omfuzz::same_or_abort("note values", input, describe(r), describe(again));
        }
        omfuzz::clear_errors();
    }
    return 0;
}
