// Reading a quick note: variable lines, the words of the other lines, and
// the words taken as the amount and the dates; then notes made from known
// parts, under a full-stop and a comma locale, read back to those parts.
#include "RovOzazo/ririz/finance/omfinnoteparser.h"
#include "tests/RovOzazo/ririz/ririztest.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Parser = OmFinNoteParser;
using Values = std::vector<std::pair<std::string, int>>;

// The parser reads amounts by the separators and currency in omlocale(), which is shared by the
// whole process. The fixture therefore puts a known "$", ",", "." setting in place before each
// test and the former one back afterwards, which leaves a test free to call set_locale midway.
class NoteParser : public RirizFixture
{
protected:
    void SetUp() override
    {
        RirizFixture::SetUp();
        OmLocale& l = *omlocale();
        // The order is currency, group, decimal, and TearDown reads the entries back by index, so
        // the two must change together. They are saved before set_locale overwrites them.
        m_saved = {l.get_currency(), l.get_groupsep(), l.get_decimal()};
        set_locale("$", ",", ".");
    }
    void TearDown() override
    {
        // Restored before the base class tears down, mirroring SetUp, where the base class comes
        // first.
        set_locale(m_saved[0], m_saved[1], m_saved[2]);
        RirizFixture::TearDown();
    }
    static void set_locale(const std::string& currency, const std::string& group,
                           const std::string& decimal)
    {
        omlocale()->set_currency(currency);
        omlocale()->set_groupsep(group);
        omlocale()->set_decimal(decimal);
    }
    std::vector<std::string> m_saved;
};

TEST_F(NoteParser, LinesWordsAmountAndDates)
{
    struct Case {
        const char* note;
        // Words split at spaces and line breaks, and a run of spaces makes no empty word. A tab
        // does not split: "hot\tcup" comes back as the one word "hot cup".
        std::vector<std::string> words;
        // Index into words, or -1 when no word is the amount. In "Coffee 0.00 -3.20 more" the zero
        // is passed over and index 2 is taken.
        int amount;
        // Indexes into words. The word taken as the amount is left out even if it reads as a date:
        // with two dates at 1 and 3, the first is the amount and only 3 is listed.
        std::vector<int> dates;
        // Pairs of text and part, ordered by part and not by line: an Organisation line followed
        // by a Time line gives the date first. A repeated name keeps its last value.
        Values values;
    };
    const Case cases[] = {
        {"", {}, -1, {}, {}},
        {"\n\n", {}, -1, {}, {}},
        {"$<Amount>=12.50\n$<Details>=Lunch",
         {},
         -1,
         {},
         {{"12.50", Parser::E_Amount}, {"Lunch", Parser::E_Details}}},
        // The value is kept as typed, its spaces included.
        {"$<Details>= Lunch", {}, -1, {}, {{" Lunch", Parser::E_Details}}},
        {"Coffee 0.00 -3.20 more", {"Coffee", "0.00", "-3.20", "more"}, 2, {}, {}},
        // Not variable lines: a space before the marker, no ">", an empty or
        // unknown name.
        {" $<Amount>=5\n$<Amount=6\n$<>=7\n$<Cost>=8",
         {"$<Amount>=5", "$<Amount=6", "$<>=7", "$<Cost>=8"},
         -1,
         {},
         {}},
        {"$<Amount>=1\n$<Amount>=2", {}, -1, {}, {{"2", Parser::E_Amount}}},
        // An empty value leaves the part to the words.
        {"$<Amount>=\nbus 4", {"bus", "4"}, 1, {}, {}},
        {"tea  hot\tcup\r\nmilk", {"tea", "hot cup", "milk"}, -1, {}, {}},
        {"$<Organisation>=Bakery\n$<Time>=2027-03-03",
         {},
         -1,
         {},
         {{"2027-03-03", Parser::E_Date}, {"Bakery", Parser::E_Organisation}}},
        // Every date word counts; one that is also a number is the amount
        // when it comes first.
        {"paid 2027-03-03 and 2027-03-05", {"paid", "2027-03-03", "and", "2027-03-05"}, 1, {3}, {}},
        {"$<Amount>=9\npaid 2027-03-03",
         {"paid", "2027-03-03"},
         -1,
         {1},
         {{"9", Parser::E_Amount}}},
        // A Time line stops the search for dates among the words.
        {"2027-03-03 x\n$<Time>=today", {"2027-03-03", "x"}, 0, {}, {{"today", Parser::E_Date}}},
        // Words are never numbers by their letters.
        {"Nancy paid information 12.50", {"Nancy", "paid", "information", "12.50"}, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const Parser::Result r = Parser::parse(c.note);
        EXPECT_EQ(r.m_words, c.words);
        EXPECT_EQ(r.m_amountWord, c.amount);
        EXPECT_EQ(r.m_dateWords, c.dates);
        EXPECT_EQ(r.m_values, c.values);
    }
}

// A word counts as an amount when it begins like a number, after an optional currency sign, and
// the number is not zero. What follows the number is ignored, so "12kg" is 12.00, while "x12" is
// refused.
TEST_F(NoteParser, AmountWordsBeginLikeNumbersUnderEitherLocale)
{
    struct Case {
        const char* word;
        long long cents; // -1: not an amount
    };
    const Case full_stop[] = {
        {"information", -1},   {"infant", -1}, {"Nancy", -1}, {"nan", -1},     {"inf", -1},
        {"0x1A", 0},           {"0", -1},      {"0.00", -1},  {"12.50", 1250}, {"$12.50", 1250},
        {"$1,234.56", 123456}, {"-3", -300},   {".5", 50},    {"1e3", 100000}, {"12kg", 1200},
        {"x12", -1},
    };
    // With "." as the group separator, "12.50" is the whole number 1250, so 125000 cents; the same
    // word was 1250 cents in the table above.
    const Case comma[] = {
        {"12,50", 1250},       {"1.234,56", 123456}, {",5", 50},   {"€3", 300},
        {"€1.234,56", 123456}, {"12.50", 125000},    {"Euro", -1},
    };
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.word);
        // Starts at 7 cents so that the last check can tell that a refused word leaves the
        // caller's value as it was.
        OmMoney value = OmMoney::from_cents(7);
        const bool taken = Parser::word_amount(c.word, value);
        // "0x1A" reads as 0 and is not taken.
        EXPECT_EQ(taken, c.cents > 0 || c.cents < -1);
        // The tables use both 0 and -1 for a refused word, so an amount of minus one cent cannot
        // be listed in them.
        EXPECT_EQ(value, OmMoney::from_cents(taken ? c.cents : 7));
    };
    for (const Case& c : full_stop) {
        check(c);
    }
    set_locale("€", ".", ",");
    for (const Case& c : comma) {
        check(c);
    }
}

// Notes made of known words, an amount written as the locale shows money, a
// date and variable lines (repeated, in any order, with any text but a line
// break) read back to exactly those parts.
TEST_F(NoteParser, NotesMadeFromPartsReadBackToThem)
{
    // Twelve entries, matching pick(12) below; change both together. "$<Cost>=1" looks like a
    // variable line but has an unknown name, so it must come back as a plain word.
    const char* const vocabulary[] = {"coffee", "lunch",     "bus",  "with", "Sam",       "cafe",
                                      "taxi",   "groceries", "paid", "Roma", "$<Cost>=1", "x-ray"};
    // Runs parallel to parts, and the order is also the one in which the parser lists its values.
    // Index 0 is Time and 1 is Amount, which the checks below use directly.
    const char* const names[] = {"Time", "Amount", "Details", "Organisation"};
    const int parts[] = {Parser::E_Date, Parser::E_Amount, Parser::E_Details,
                         Parser::E_Organisation};
    // A vocabulary word that read as a date would appear in m_dateWords without being expected
    // there, so the test stops here if one does.
    for (const char* word : vocabulary) {
        ASSERT_FALSE(OmDateUtils::read_date(word, nullptr, nullptr).is_ok()) << word;
    }
    const struct {
        const char* currency;
        const char* group;
        const char* decimal;
    } locales[] = {{"$", ",", "."}, {"€", ".", ","}, {"", " ", ","}};
    std::mt19937 random(107);
    // Gives 0 to n - 1. The argument must be above zero, which is why calls based on words.size()
    // make sure of at least 1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const auto& l : locales) {
        set_locale(l.currency, l.group, l.decimal);
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE(round);
            std::vector<std::string> words;
            for (int i = pick(6); i > 0; --i) {
                words.emplace_back(vocabulary[pick(12)]);
            }
            // The amount comes before the date, whose year reads as a number.
            long long cents = 0;
            int amount = -1;
            if (pick(4) != 0) {
                // From 0.01 to 1000000.00 and never zero, because a zero word would not be taken
                // as the amount.
                cents = 1 + static_cast<long long>(random() % 100000000);
                if (pick(2) == 0) {
                    cents = -cents;
                }
                amount = pick(static_cast<int>(words.size()) + 1);
                std::string text;
                if (pick(2) == 0) {
                    // As the locale shows money; its spaces would split the word.
                    for (const char c : omlocale()->to_currency(static_cast<double>(cents) / 100.0,
                                                                std::string(), std::string())) {
                        if (c != ' ') {
                            text += c;
                        }
                    }
                } else {
                    text = OmMoney::from_cents(cents).to_fixed();
                    // to_fixed writes a full stop whatever the locale is, so find succeeds and the
                    // stop can be swapped for the locale's decimal mark.
                    text.replace(text.find('.'), 1, l.decimal);
                }
                words.insert(words.begin() + amount, text);
            }
            int date = -1;
            OmDate day;
            if (pick(2) == 0) {
                // Days stop at 28 so that each month has the day drawn.
                day = ririz_date(2020 + pick(10), 1 + pick(12), 1 + pick(28));
                // Picks a place after the amount. With the amount at 2 among 4 words the date goes
                // to 3 or 4; with no amount (-1) it can go anywhere from 0 to the end.
                date = amount + 1 + pick(static_cast<int>(words.size()) - amount);
                words.insert(words.begin() + date, day.to_string("%Y-%m-%d"));
            }
            std::vector<std::string> given(4);
            std::vector<std::string> lines;
            for (int i = pick(5); i > 0; --i) {
                const int n = pick(4);
                std::string value;
                for (int k = pick(8); k > 0; --k) {
                    // The literal has twelve characters, and index 12 is its terminating NUL, so a
                    // value may hold a NUL as well as tabs, "$<" and carriage returns. All must
                    // come back as typed.
                    value += " =$<>\t\rab1,."[pick(13)];
                }
                // A later line overwrites an earlier one, even with an empty value: "$<Amount>=1"
                // followed by "$<Amount>=" leaves the amount to the words.
                given[static_cast<std::size_t>(n)] = value;
                // One time in three an "x" stands between ">" and "=", as in "$<Amount>x=5"; the
                // line must still count as an Amount line.
                lines.push_back(std::string("$<") + names[n] + ">" + (pick(3) == 0 ? "x" : "") +
                                "=" + value);
            }
            std::string note;
            std::size_t next_line = 0;
            for (const std::string& word : words) {
                // At least one space precedes each word, even at the start of a line. This keeps
                // "$<Cost>=1" and the other words apart from real variable lines, which start
                // right after a break.
                note += std::string(static_cast<std::size_t>(1 + pick(3)), ' ') + word;
                if (pick(4) == 0) {
                    note += '\n';
                    if (next_line < lines.size()) {
                        // Lines go in by the order of their creation, so the last one for a name
                        // is the one kept in given. The closing break keeps the next word out of
                        // the value.
                        note += lines[next_line++] + "\n";
                    }
                }
            }
            for (; next_line < lines.size(); ++next_line) {
                note += "\n" + lines[next_line];
            }
            SCOPED_TRACE(note);

            const Parser::Result r = Parser::parse(note);
            EXPECT_EQ(r.m_words, words);
            Values values;
            for (int n = 0; n < 4; ++n) {
                if (!given[static_cast<std::size_t>(n)].empty()) {
                    values.emplace_back(given[static_cast<std::size_t>(n)], parts[n]);
                }
            }
            EXPECT_EQ(r.m_values, values);
            const bool amount_line = !given[1].empty();
            const bool time_line = !given[0].empty();
            // Without an amount word the date's year is the amount.
            const int amount_word = amount_line ? -1 : (amount >= 0 ? amount : date);
            EXPECT_EQ(r.m_amountWord, amount_word);
            if (amount >= 0 && amount_word == amount) {
                OmMoney value;
                ASSERT_TRUE(Parser::word_amount(words[static_cast<std::size_t>(amount)], value));
                EXPECT_EQ(value.cents(), cents);
            }
            std::vector<int> dates;
            if (!time_line) {
                // The amount stands before the date, so going through them in this order gives
                // rising indexes. When an Amount line takes over, the amount word is an ordinary
                // word again and may itself read as a date, so read_date is asked.
                for (const int i : {amount, date}) {
                    if (i >= 0 && i != amount_word &&
                        (i == date || OmDateUtils::read_date(words[static_cast<std::size_t>(i)],
                                                             nullptr, nullptr)
                                          .is_ok())) {
                        dates.push_back(i);
                    }
                }
            }
            EXPECT_EQ(r.m_dateWords, dates);
            if (date >= 0 && date != amount_word && !time_line) {
                const OmDate read =
                    OmDateUtils::read_date(words[static_cast<std::size_t>(date)], nullptr, nullptr);
                EXPECT_EQ(read.to_string("%Y-%m-%d"), day.to_string("%Y-%m-%d"));
            }
            // A Time line with a value counts as a date found without its text being checked: here
            // it is random characters.
            EXPECT_EQ(r.date_found(), time_line || !r.m_dateWords.empty());
        }
    }
}

} // namespace
