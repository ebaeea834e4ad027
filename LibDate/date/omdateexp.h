// A date expression: terms applied in order to a base date ("Now +6Hours
// 23:59", "the second Tuesday of the month", "the first of these that lies
// later"). The free-text parser builds them from what users type, the repeat
// rules from their settings; both evaluate them with apply.
#pragma once

#include "omdateexpterm.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDate;

class OmDateExp
{
public:
    OmDateExp() = default;
    OmDateExp(const OmDateExp& other) = default;
    OmDateExp& operator=(const OmDateExp& other) = default;
    virtual ~OmDateExp() = default;

    bool operator==(const OmDateExp& other) const
    {
        return m_term == other.m_term && m_relative == other.m_relative;
    }
    bool operator!=(const OmDateExp& other) const { return !(*this == other); }

    void set_defaults(bool full = true);
    int size() const { return static_cast<int>(m_term.size()); }
    const OmDateExpTerm& operator[](int index) const
    {
        return m_term[static_cast<std::size_t>(index)];
    }
    const std::string& get_relative() const { return m_relative; }

    void add_term(OmDateExpTerm::E_Type type, int value, const std::string& tag = std::string());
    void add_term(const OmDateExpTerm& term);
    void add_exp(const OmDateExp& other);

    // From a real base in its own zone, or from now in the default zone.
    // gave_up, when given, tells whether a limit below ended the evaluation
    // before it found its date (no working day in reach, say).
    OmDate apply(const OmDate& base, const OmRepeatConfig* config, bool* gave_up = nullptr) const;
    // Terms first .. last-1 on a copy of the fields.
    OmDate evaluate(const OmDateDetails& fields, const OmRepeatConfig* config, int first,
                    int last) const;

    std::string to_string() const;
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Limits of one evaluation, so that a stored or pasted expression cannot
    // hang the program: term applications and working days examined, and the
    // nesting of groups. Past them the date reached so far is the result.
    // The budget keeps one evaluation within a few milliseconds.
    static constexpr long C_WorkBudget = 40000;
    static constexpr int C_MaxGroupDepth = 16;
    static constexpr int C_MaxPasses = 1000;

private:
    struct Work;
    OmDate evaluate(const OmDateDetails& fields, const OmRepeatConfig* config, int first, int last,
                    Work& work, int depth) const;
    int group(OmDateDetails& fields, const OmRepeatConfig* config, int index, int last, Work& work,
              int depth) const;

    std::vector<OmDateExpTerm> m_term;
    std::string m_relative;
};

std::ostream& operator<<(std::ostream& os, const OmDateExp& exp);
