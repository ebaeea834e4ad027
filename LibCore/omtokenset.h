// Token list for the small languages (object specs, queries, date
// expressions, repeat rules): a producer pushes tokens with their line
// numbers, a parser consumes them from the front. A run of white space is one
// token " ", which the consuming operations skip.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class OmTokenSet
{
public:
    OmTokenSet() = default;
    OmTokenSet(const OmTokenSet& other);
    OmTokenSet& operator=(const OmTokenSet& other);
    virtual ~OmTokenSet() = default;

    void set_defaults(bool all = true) { remove_all(); }
    void remove_all();
    bool operator==(const OmTokenSet& other) const;
    bool operator!=(const OmTokenSet& other) const { return !(*this == other); }

    // Producing, at the back. The run operations return the index after the
    // run; a run that cannot start at start appends an empty token.
    void push_token(char c, int line);
    void push_token(const std::string& text, int line);
    int push_alphanum(const std::string& text, int start, bool upper, int line);
    int push_alpha(const std::string& text, int start, bool upper, int line);
    int push_numeric(const std::string& text, int start, int line);
    // Counts the run's line feeds into line; the token carries the line the run ends on.
    int push_whitespace(const std::string& text, int start, int& line);
    int push_whitespace(const std::string& text, int start);

    // Consuming from the front.
    std::string pop_whitespace();
    std::string pop_token();
    bool match(const std::string& text);
    bool match(char c);
    int get_line_no();

    // Consuming from the back.
    std::string pop_last_whitespace();
    std::string pop_last_token();

    // Inspecting; these do not skip white space.
    int size() const { return static_cast<int>(m_token.size() - m_front); }
    std::string first_token() const;
    std::string last_token() const;
    bool is_alphabetic() const;
    bool is_numeric() const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    static bool is_whitespace_token(const std::string& token) { return token == " "; }

protected:
    // Tokens before m_front have been consumed; popping from the front moves
    // the index instead of shifting the vectors, so a parse stays linear.
    std::vector<std::string> m_token;
    std::vector<int> m_lineNo;
    std::size_t m_front = 0;

private:
    void pop_front();
    void append(const std::string& token, int line);
};

std::ostream& operator<<(std::ostream& os, const OmTokenSet& set);
