// One keyword a caller asked the command runner to collect: the values of the
// child's lines that begin with the keyword and a colon, in order of arrival.
#pragma once

#include <string>
#include <vector>

class OmKeywordMatch
{
public:
    OmKeywordMatch() = default;
    explicit OmKeywordMatch(const std::string& keyword) : m_keyword(keyword) {}

    bool operator==(const OmKeywordMatch& other) const
    {
        return m_keyword == other.m_keyword && m_values == other.m_values;
    }

    std::string m_keyword;
    std::vector<std::string> m_values;
};
