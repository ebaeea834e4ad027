// The repeat rule of tasks, appointments, events, reminders and repeating
// transactions: its pattern, range, offset and exclusions, the compact stored
// text, English descriptions and the generation of occurrence slots.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdateset.h"
#include "LibObject/object/omobject.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class OmDateExp;
class OmIdString;
class OmRepeatCompiled;
class OmRepeatConfig;
class OmRepeatWalk;

class OmDateRepeat : public OmObject
{
public:
    enum E_RepeatType {
        Repeat_None = 0,
        Repeat_HMS = 1,
        Repeat_Days = 2,
        Repeat_Weeks = 3,
        Repeat_Months = 4,
        Repeat_Years = 5,
        Repeat_Expression = 6,
        Repeat_SetDates = 7,
        Repeat_Choice = 8
    };
    enum E_WorkdayType { Work_None = 0, Work_Next = 1, Work_Only = 2, Work_IfAvailable = 3 };
    enum E_RangeType { Range_None = 0, Range_Point = 1, Range_StartEnd = 2, Range_StartDue = 3 };
    enum E_LevelType { Level_Time = 0, Level_Day = 1 };
    enum E_Fixed {
        Fixed_Repeat = 0,
        Fixed_StartExp = 1,
        Fixed_OffsetExp = 2,
        Fixed_RangeStart = 3,
        Fixed_RangeEnd = 4,
        Fixed_Exclude = 5
    };

    static const std::int64_t C_OffsetLast = 0;
    static const std::int64_t C_OffsetExpression = 1;
    static const std::int64_t C_OffsetBlank = 2;
    static const std::int64_t C_OffsetDuration = 10;
    static const int C_DefaultWork = 0;
    static const int C_DefaultInterval = 0;

    static const OmDateRepeat C_Blank;
    static const OmDuration C_DefaultAt;
    static const std::string C_RelTime;
    static const std::string C_RelLast;

    // Keys and marks of the compact text.
    static const std::string C_RepeatType;
    static const std::string C_RepeatCaps;
    static const std::string C_RepeatInterval;
    static const std::string C_RepeatDays;
    static const std::string C_RepeatAt;
    static const std::string C_RepeatSet;
    static const std::string C_RepeatWorkTime;
    static const std::string C_RepeatOffset;
    static const std::string C_RepeatBegin;
    static const std::string C_RepeatEnd;
    static const std::string C_RepeatExclude;
    static const std::string C_RepeatStartExp;
    static const std::string C_RepeatDueExp;
    static const std::string C_RepeatAssign;
    static const std::string C_RepeatSeparator;
    static const std::string C_RepeatQuote;
    static const std::string C_V1RepeatDays;
    static const std::string C_V1RepeatWeekday;
    static const std::string C_V1RepeatMonthday;
    static const std::string C_V1RepeatYearDay;

    OmDateRepeat();
    OmDateRepeat(const OmDateRepeat& other);
    OmDateRepeat& operator=(const OmDateRepeat& other);
    ~OmDateRepeat() override;

    static int create_omobject(OmObject*& out, const OmObject* proto);
    void register_omobject() override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void set_defaults(bool full);

    void load_slots(const OmDateRepeat& other);
    // The same from a rule that is thrown away next: the slot lists are
    // swapped, so it frees this rule's old ones.
    void take_slots(OmDateRepeat& other);
    // True when assigning the other rule would change nothing: every field,
    // the generated slots, compiled expressions, state and the object part
    // are the same (operator== leaves most out for a rule that does not
    // repeat).
    bool same_state(const OmDateRepeat& other) const;
    // True when both rules generate the same occurrences from the same seed
    // and range: every field, compiled expressions and state alike, whatever
    // slots each generated last.
    bool same_rule(const OmDateRepeat& other) const;

    // Type and pattern.
    E_RepeatType get_type() const { return m_type; }
    bool is_repeating() const { return m_type != Repeat_None; }
    bool is_manual() const { return m_type == Repeat_Choice; }
    void set_type(E_RepeatType type);
    void set_type_int(int type);
    int get_interval() const { return m_interval; }
    void set_interval(int interval);
    void adjust_interval(int delta);
    const std::vector<int>& get_days() const { return pattern().m_days; }
    void set_days(const std::vector<int>& days);
    const std::vector<OmDuration>& get_at_times() const { return pattern().m_at; }
    void set_at_times(const std::vector<OmDuration>& times);
    const std::vector<OmDate>& get_dateset() const { return pattern().m_set; }
    void set_dateset(const std::vector<OmDate>& dates);
    const std::string& get_exp() const { return pattern().m_exp; }
    const std::string& get_offset_exp() const { return pattern().m_offsetExp; }
    // A double quote cannot be kept in the stored text: such a text is
    // refused with a warning and the rule stays as it was.
    int set_exp(const std::string& text, bool fixed);
    int set_offset_exp(const std::string& text, bool fixed);
    std::string expr_to_string() const;
    std::string offexpr_to_string() const;

    // Workdays.
    std::pair<E_WorkdayType, int> get_workday() const;
    void set_workday(E_WorkdayType kind, int id);
    int get_work_code() const { return m_work; }

    // Offset.
    void set_offset_last() { m_offset = C_OffsetLast; }
    void set_offset_blank() { m_offset = C_OffsetBlank; }
    int set_offset_as_expression(const std::string& text);
    void set_offset_duration(const OmDuration& duration);
    void set_offset_time(const OmDuration& time_of_day, int days);
    int get_offset_details(OmDuration& duration, int& days) const;
    std::int64_t get_offset_code() const { return m_offset; }

    // Range.
    const OmDate& get_range_start() const { return pattern().m_begin; }
    const OmDate& get_range_end() const { return pattern().m_end; }
    void set_range_start(const OmDate& date, bool fixed);
    void set_range_end(const OmDate& date, bool fixed);

    // Exclusions.
    const OmDateSet& get_exclude() const { return pattern().m_exclude; }
    void set_exclude(const OmDateSet& set)
    {
        Pattern& p = edit_pattern();
        p.m_exclude = set;
        limit_exclude(p.m_exclude);
    }
    void set_exclude(const std::string& text, bool fixed);
    bool is_excluded(const OmDate& date) const;
    int exclude_day(const OmDate& date);
    int exclude_range(const OmDateSlot& slot);
    static int clean_exclude(OmDateSet& set);
    // Keeps runs within the years a stored exclusion item holds.
    static void limit_exclude(OmDateSet& set);

    // Capabilities, fixed flags and repair.
    static unsigned encode_capability(E_RangeType range, E_LevelType level)
    {
        return static_cast<unsigned>(range) + 8u * static_cast<unsigned>(level);
    }
    unsigned get_capabilities() const { return m_capabilities; }
    E_RangeType get_range_type() const;
    E_LevelType get_level_type() const;
    int initialise(const OmRepeatConfig* config);
    int sanity_check();
    void set_fixed(E_Fixed field, bool fixed);
    bool get_fixed(E_Fixed field) const;
    unsigned get_fixed_bits() const { return m_fixed; }
    void set_norepeat(bool fixed);

    // Resetting.
    void clear_repeat();
    void invalidate();
    int get_state() const { return m_state; }
    // Whether the rule holds day lists, a range, exclusions or expressions
    // of its own rather than reading the blank ones.
    bool holds_pattern() const { return m_pattern != nullptr; }

    bool uses_interval() const { return m_type >= Repeat_HMS && m_type <= Repeat_Years; }
    bool uses_days() const { return m_type >= Repeat_Weeks && m_type <= Repeat_Years; }
    bool uses_at() const { return m_type >= Repeat_Days && m_type <= Repeat_Years; }
    bool uses_set() const { return m_type == Repeat_SetDates; }
    bool uses_offset() const { return uses_interval() || m_type == Repeat_SetDates; }
    bool uses_work() const { return uses_offset(); }
    bool uses_range() const { return m_type >= Repeat_HMS && m_type <= Repeat_Expression; }
    bool uses_expression() const { return m_type == Repeat_Expression; }
    bool uses_offset_expression() const;

    // Day codes.
    static int to_weekday_of_month(int week, int weekday) { return weekday + 10 * week + 40; }
    static std::pair<int, int> from_weekday_of_month(int code)
    {
        return {(code - 40) / 10, (code - 40) % 10};
    }
    static int to_weekday_of_year(int week, int weekday) { return weekday + 10 * week + 5000; }
    static int to_yearday(int day_code, int month) { return day_code + 200 * month + 100; }
    // (weekday form, a, b): (true, weekday, week) or (false, month, month-day code).
    static void from_yearday(int code, bool& weekday_form, int& a, int& b);

    double days_between() const;

    // Compact text.
    bool operator==(const OmDateRepeat& other) const;
    bool operator!=(const OmDateRepeat& other) const { return !(*this == other); }
    std::string to_string() const;
    // The first fault as a warning. A value the rule cannot hold (an
    // interval, day code or workday code beyond 32 bits) is an error: the
    // rule is damaged, not just partly read.
    int from_string(const std::string& text);
    // A stored field's text, read as the stream reader reads it: up to and
    // including the first ";" outside quotes; from_string's result.
    int read_stored(std::string_view text);

    // Descriptions.
    std::string to_natural(const OmRepeatConfig* config) const;
    std::string workday_to_natural(bool sentence, const OmRepeatConfig* config) const;
    std::string offset_to_natural() const;
    std::string range_to_string(bool with_exclusions) const;
    std::string get_days_str() const;
    std::string get_exclude_string() const;
    std::string monthday_to_string(int code) const;
    std::string yearday_to_string(int code) const;
    std::string get_interval_unit() const;

    // Option lists.
    static OmIdString get_types();
    OmIdString get_days_options(int type, bool flag) const;

    // Expansion and generation.
    int populate_expressions(const OmRepeatConfig* config);
    // Steps over excluded dates; the base when the step cannot leave them.
    OmDate apply_expression(const OmDate& base, const OmDateExp& exp,
                            const OmRepeatConfig* config) const;
    // Steps apply_expression takes over excluded dates at most.
    static constexpr long C_MaxExcludedSteps = 20000;
    const OmDateExp& get_expr() const;
    const OmDateExp& get_offset_expr() const;

    // The range and count limit of generate, shared by every rule; read and
    // written together under one lock.
    static void set_global_range(const OmDateSlot& range, int limit);
    static void get_global_range(OmDateSlot& range, int& limit);
    OmDate next_date(const OmDate& date, const OmRepeatConfig* config);
    // Day to year rules: the first date at or after from that the rule
    // describes, skipping exclusions; invalid when none is in reach.
    OmDate first_occurrence(const OmDate& from, const OmRepeatConfig* config);
    // Steps generation takes from a seed before the range to reach it.
    static constexpr int C_MaxSeedSteps = 10000;
    OmDateSlot generate_slot(const OmDate& prev, const OmDate& occ, const OmDate& next,
                             const OmRepeatConfig* config);
    int generate_slots(const OmDateSlot& seed, const OmDateSlot& range, int count,
                       const OmRepeatConfig* config, std::vector<OmDateSlot>& out);
    int generate(bool force, const OmDateSlot& seed, const OmRepeatConfig* config);
    bool apply_seed_slot(const OmDateSlot& seed, bool check_only);
    const std::vector<OmDateSlot>& get_slots() const { return m_slots; }
    const std::vector<OmDateSlot>& get_back_slots() const { return m_backSlots; }

private:
    // Every field but the type and the object part, slots and state included.
    bool same_members(const OmDateRepeat& other) const;
    // The same less the generated slots.
    bool same_fields(const OmDateRepeat& other) const;
    // next_date and first_occurrence on a walk built once for a whole
    // generation; null builds one for the call.
    OmDate next_date(const OmDate& date, const OmRepeatConfig* config, const OmRepeatWalk* walk);
    OmDate first_occurrence(const OmDate& from, const OmRepeatConfig* config,
                            const OmRepeatWalk* walk);
    friend class OmDateRepeatReader;

    // Only through set_global_range and get_global_range.
    static OmDateSlot g_range;
    static int g_limit;

    // The day lists, the range, the exclusions and the expressions: most
    // rules (every project entry has one) never repeat and leave all of it
    // blank, so it is made on its first change and until then read as one
    // blank set.
    struct Pattern {
        Pattern();
        Pattern(const Pattern& other);
        Pattern& operator=(const Pattern& other);
        ~Pattern();

        std::vector<int> m_days;
        std::vector<OmDuration> m_at;
        std::vector<OmDate> m_set;
        OmDate m_begin;
        OmDate m_end;
        OmDateSet m_exclude;
        std::string m_exp;
        std::string m_offsetExp;
        // m_expr and m_offsetExpr; made on first compilation.
        std::unique_ptr<OmRepeatCompiled> m_compiled;
    };
    const Pattern& pattern() const { return m_pattern ? *m_pattern : blank_pattern(); }
    Pattern& edit_pattern();
    static const Pattern& blank_pattern();

    E_RepeatType m_type = Repeat_None;
    int m_interval = 0;
    int m_work = 0;
    std::int64_t m_offset = 0;
    std::unique_ptr<Pattern> m_pattern;
    std::vector<OmDateSlot> m_slots;
    std::vector<OmDateSlot> m_backSlots;
    unsigned m_capabilities = 8;
    unsigned m_fixed = 0;
    int m_state = 0;
};

std::ostream& operator<<(std::ostream& os, const OmDateRepeat& rule);
// Reads up to and including the ";" that ends a rule outside double quotes.
std::istream& operator>>(std::istream& is, OmDateRepeat& rule);

// Appends the terms that set the time of day t.
void add_at(OmDateExp& exp, const OmDuration& t);
// "Every week", "Every 3 days".
std::string to_count(int count, const std::string& unit);
