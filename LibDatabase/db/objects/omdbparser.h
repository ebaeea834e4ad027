// Tokeniser of the database's line languages (object specs, queries) and the
// delimiters they share with value expansion and the exchange files.
#pragma once

#include "LibCore/omtokenset.h"

#include <iosfwd>
#include <string>

class OmDBParser : public OmTokenSet
{
public:
    OmDBParser() = default;
    OmDBParser(const OmDBParser& other) = default;
    OmDBParser& operator=(const OmDBParser& other) = default;
    ~OmDBParser() override = default;

    bool operator==(const OmDBParser& other) const { return OmTokenSet::operator==(other); }
    bool operator!=(const OmDBParser& other) const { return !(*this == other); }
    void set_defaults(bool) {}
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Replaces the token list by the tokens of text; never fails.
    int tokenise(const std::string& text);

    // Letters, digits and "_" only; the empty name passes.
    static bool is_valid_name(const std::string& name);
    // Whether the next significant token is a non-empty valid name; consumes
    // only white space.
    bool is_valid_name();

    // The content of a quoted string or raw block: the front token as it is,
    // even when it consists of blanks (a content " " is not white space).
    std::string pop_content();

    static const std::string C_VarStart;
    static const std::string C_VarAssoc;
    static const std::string C_VarEnd;
    static const std::string C_VarModifier;
    static const std::string C_VarParent;
    static const std::string C_ExprStart;
    static const std::string C_ExprEnd;
    static const std::string C_BlockStart;
    static const std::string C_BlockEnd;
    static const std::string C_ExportSpecSep;
    static const char C_EndLine = ';';
    static const char C_CloseBracket = ')';
    static const char C_OpenBracket = '(';
    static const char C_Equals = '=';
    static const char C_Comment = '#';
    static const char C_Newline = 'n';
    static const char C_Escape = '\\';
    static const char C_Quotes = '"';

private:
    std::size_t push_quoted(const std::string& text, std::size_t pos, int& line);
    std::size_t push_block(const std::string& text, std::size_t pos, int& line);
};

std::ostream& operator<<(std::ostream& os, const OmDBParser& parser);
