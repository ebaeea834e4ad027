// Results of the expressions embedded in a stored value, kept by their
// position in the text, so an unchanged expression is not evaluated again.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class OmDBScriptCache
{
public:
    OmDBScriptCache() = default;
    OmDBScriptCache(const OmDBScriptCache& other) = default;
    OmDBScriptCache& operator=(const OmDBScriptCache& other) = default;
    virtual ~OmDBScriptCache() = default;

    bool operator==(const OmDBScriptCache& other) const { return m_cache == other.m_cache; }
    bool operator!=(const OmDBScriptCache& other) const { return !(*this == other); }
    void set_defaults(bool) { m_cache.clear(); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Values handed to a program as data: the program reads the i-th as
    // C_BoundName[i], a number or boolean when the text is one, else a string.
    using Bound = std::vector<std::string>;
    static const char* const C_BoundName;

    // The result of the expression (with its "$=(" and ")") at the position;
    // the expression text itself when it fails or runs past the time limit.
    std::string evaluate(const std::string& expression, int position);
    // As above, but what runs is program with the values bound; expression
    // (the text as it reads with the values in place) is what the position
    // remembers and what a failure gives back.
    std::string evaluate(const std::string& expression, int position, const std::string& program,
                         const Bound& values);
    int size() const { return static_cast<int>(m_cache.size()); }
    // How many evaluations reached the script engine (in this process).
    static long get_evaluation_count();

    // Wall-clock limit of one evaluation.
    static void set_time_limit(int milliseconds);
    static int get_time_limit();

private:
    std::vector<std::pair<std::string, std::string>> m_cache;
};

std::ostream& operator<<(std::ostream& os, const OmDBScriptCache& cache);
