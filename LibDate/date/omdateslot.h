// A closed interval of time between two dates. Repeat rules produce their
// occurrences as slots, date sets keep sorted slots and allocate work into
// them, and every stored period is written in the slot text of operator<<.
#pragma once

#include "omdate.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class OmDateSlot
{
public:
    OmDateSlot() { set_defaults(); }
    explicit OmDateSlot(OmDate::E_DateInit init) : m_start(init), m_end(init) {}
    explicit OmDateSlot(const OmDate& date) : m_start(date), m_end(date) {}
    // With order set, a start later than the end swaps the two.
    OmDateSlot(const OmDate& start, const OmDate& end, bool order = false)
    {
        set_start_end(start, end, order);
    }
    OmDateSlot(const OmDateSlot& other) = default;
    OmDateSlot& operator=(const OmDateSlot& other) = default;
    ~OmDateSlot() = default;

    // Inline, as the date sets make and cut slots millions of times a pass.
    void set_start_end(const OmDate& start, const OmDate& end, bool order)
    {
        if (order && start > end) {
            m_start = end;
            m_end = start;
        } else {
            m_start = start;
            m_end = end;
        }
    }
    void set_defaults() { set_invalid(); }
    void set_invalid()
    {
        m_start.set_invalid();
        m_end.set_invalid();
    }
    void set_blank()
    {
        m_start.set_blank();
        m_end.set_blank();
    }
    void set_zero()
    {
        m_start.set_zero();
        m_end.set_zero();
    }
    void set_timezone(int zone);
    void ignore_zone();
    // Copies the one ok end into the other; false when neither end is ok.
    bool correct();
    // Grows the slot to include the date.
    void extend(const OmDate& date);

    bool is_ok() const { return m_start.is_ok() && m_end.is_ok(); }
    bool within(const OmDate& date) const { return date >= m_start && date <= m_end; }

    bool operator==(const OmDateSlot& other) const
    {
        return m_start == other.m_start && m_end == other.m_end;
    }
    bool operator!=(const OmDateSlot& other) const { return !(*this == other); }
    bool operator<(const OmDateSlot& other) const;
    bool operator>(const OmDateSlot& other) const;

    // Slots that only touch do not intersect.
    static bool intersects(const OmDateSlot& a, const OmDateSlot& b);
    static bool intersection(const OmDateSlot& a, const OmDateSlot& b, OmDateSlot& result);
    // Joins b into a when they touch or overlap; b becomes the empty slot at
    // a's new end. With sum, a keeps the summed lengths from the earlier start.
    static bool merge(OmDateSlot& a, OmDateSlot& b, bool sum);
    static OmDateSlot expand(const OmDateSlot& a, const OmDateSlot& b);
    // Removes b from a: x receives the removed part, a keeps one remaining
    // piece and y the second one when b split a in two.
    static bool subtract(OmDateSlot& a, const OmDateSlot& b, OmDateSlot& x, OmDateSlot& y);
    static double withinRange(const OmDate& date, const OmDateSlot& slot);
    // Consecutive whole days (step 0), weeks (1) or months (2).
    static std::vector<OmDateSlot> slot_series(const OmDate& first, const OmDate& last, int step);

    std::string to_string(const std::string& pattern) const;
    std::string to_compact_string() const;
    bool from_compact_string(const std::string& text);

    // Reads the stored text at the start of text as operator>> reads it from
    // a stream, without one; returns the count of bytes it took.
    std::size_t read_stored(std::string_view text);
    // Writes the stored text of operator<< at out, which has room for
    // C_StoredRoom bytes, without a stream; returns the end written.
    char* put_stored(char* out) const;
    static constexpr std::size_t C_StoredRoom = 2 * OmDate::C_StoredRoom + 1;

    std::ostream& dump(std::ostream& os, int indent) const;

    static const OmDateSlot C_Blank;

    OmDate m_start;
    OmDate m_end;
};

bool compare_omdateslots(const OmDateSlot& a, const OmDateSlot& b);

std::ostream& operator<<(std::ostream& os, const OmDateSlot& slot);
std::istream& operator>>(std::istream& is, OmDateSlot& slot);
