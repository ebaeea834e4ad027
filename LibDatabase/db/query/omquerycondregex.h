// Query condition that keeps objects whose whole value matches a regular
// expression, ignoring case. The expression is compiled once per condition;
// an overlong expression or value never matches, so typed text cannot tie up
// the thread that runs the query.
#pragma once

#include "omquerycond.h"
#include <memory>

class QRegExp;

class OmQueryCondRegex : public OmQueryCond
{
public:
    OmQueryCondRegex();
    OmQueryCondRegex(const std::string& objects, const std::string& field,
                     const std::string& pattern, const std::string& qualifiers);
    OmQueryCondRegex(const OmQueryCondRegex& other);
    OmQueryCondRegex& operator=(const OmQueryCondRegex& other);
    ~OmQueryCondRegex() override;

    bool operator==(const OmQueryCondRegex& other) const;
    bool operator!=(const OmQueryCondRegex& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool evaluate(const std::string& value, const OmDatabase& db) const override;

    const std::string& get_text() const { return m_text; }
    // The text with every character that has a meaning in an expression
    // escaped: for conditions built from typed search text.
    static std::string escape(const std::string& text);

    static const std::size_t C_MaxPatternLength = 1024;
    static const std::size_t C_MaxValueLength = 65536;
    // A back-reference makes the matcher try the groups' splits of the value
    // against each other: a pattern holding one may have at most this many
    // groups, and longer values never match it.
    static const int C_MaxBackrefGroups = 9;
    static const std::size_t C_MaxBackrefValueLength = 256;

private:
    std::string m_text;
    // Built on first use from m_text; dropped whenever m_text may change.
    mutable std::shared_ptr<QRegExp> m_compiled;
    mutable bool m_compileTried = false;
    mutable bool m_backrefs = false;
};

std::ostream& operator<<(std::ostream& os, const OmQueryCondRegex& cond);
