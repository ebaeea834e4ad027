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

    // The result of the expression (with its "$=(" and ")") at the position;
    // the expression text itself when it fails or runs past the time limit.
    std::string evaluate(const std::string& expression, int position);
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
