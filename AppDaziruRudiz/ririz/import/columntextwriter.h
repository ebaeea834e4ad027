// The list column texts of many entries written as CSV lines, for the
// export: the locale's day format and names are read once per run, and the
// texts go straight into the line, with the same bytes as the column texts
// of RirizDisplay.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class OmDate;
class RirizEntry;

class ColumnTextWriter
{
public:
    // The kinds of work an entry's subtree holds (the entry included), as
    // bits: the columns a line fills depend on them.
    static constexpr unsigned C_KindTask = 1;
    static constexpr unsigned C_KindAppointment = 2;
    static constexpr unsigned C_KindNote = 4;

    ColumnTextWriter();

    // Appends the entry's nine column texts, quoted and separated by commas,
    // and a line end; kinds are those of the entry's subtree. The title is
    // led by dots dots, one for each level below a listed entry.
    void append_line(std::string& out, const RirizEntry& entry, unsigned kinds, int dots = 0);

private:
    // One piece of the locale's day format: text as it stands, or a code.
    struct Piece {
        char code;
        std::string text;
    };
    void append_day(std::string& out, const OmDate& date);
    void append_completion(std::string& out, const RirizEntry& entry, bool work);
    void append_priority(std::string& out, const RirizEntry& entry, bool task, bool appointment);
    // Ends a field whose text was appended from start after an opening
    // quote: any quote in it doubled, then the closing quote.
    void close_field(std::string& out, std::size_t start) const;

    // Empty when the day format has a code this writer does not write; the
    // date's own formatting is used then.
    std::vector<Piece> m_dayPieces;
    bool m_dayFast = false;
    // Day texts of recent dates, by a hash of the date: the dates of a
    // project repeat (same days, same hours), and the text of a date is
    // fixed for the run.
    // The fields that make a date equal to another.
    struct DateKey {
        int year = 0;
        int day = 0;
        int second = 0;
        int micro = 0;
        int zone = 0;
        bool operator==(const DateKey& o) const
        {
            return year == o.year && day == o.day && second == o.second && micro == o.micro &&
                   zone == o.zone;
        }
    };
    struct DayText {
        bool used = false;
        DateKey date;
        std::string text;
    };
    static constexpr int C_DayTextBits = 10;
    std::vector<DayText> m_dayTexts;
    std::string m_monthShort[12];
    std::string m_monthLong[12];
    // Numbers as the locale writes them, by the bits of the value: a
    // project holds few distinct completions and priorities.
    std::unordered_map<std::uint64_t, std::string> m_completion;
    std::unordered_map<std::uint64_t, std::string> m_priority;
    std::unordered_map<std::uint64_t, std::string> m_priorityLocale;
};
