// Token reader of the query language: the shared tokeniser plus the reader
// of one statement body (": Tag=Value, ... ;"), and the keywords and tags.
#pragma once

#include "LibDatabase/db/objects/omdbparser.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

using OmQueryPairs = std::vector<std::pair<std::string, std::string>>;

class OmQueryParser : public OmDBParser
{
public:
    OmQueryParser() = default;
    OmQueryParser(const OmQueryParser& other) = default;
    OmQueryParser& operator=(const OmQueryParser& other) = default;
    ~OmQueryParser() override = default;

    bool operator==(const OmQueryParser& other) const { return OmDBParser::operator==(other); }
    bool operator!=(const OmQueryParser& other) const { return !(*this == other); }
    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Reads one statement body from ":" to ";" and appends its pairs in order.
    int extract_cond(OmQueryPairs& pairs, const std::string& prefix, const std::string& kind);

    static const std::string C_ExportQueryStart;
    static const std::string C_ExportQueryEnd;
    static const std::string C_FieldToken;
    static const std::string C_CondToken;
    static const std::string C_PromptToken;
    static const std::string C_TitleTag;
    static const std::string C_FromTag;
    static const std::string C_ValueTag;
    static const std::string C_RangeTypeTag;
    static const std::string C_RangeStartTag;
    static const std::string C_RangeEndTag;
    static const std::string C_RangeDivTag;
    static const std::string C_LessThanTag;
    static const std::string C_GreaterThanTag;
    static const std::string C_EqualTag;
    static const std::string C_NotEqualTag;
    static const std::string C_RegexTag;
    static const std::string C_MinDate;
    static const std::string C_MaxDate;
    static const std::string C_IDTag;
    static const std::string C_SpecTag;
    static const std::string C_TextTag;
};

// The value of the first pair with the tag, which is removed; empty when
// there is none.
std::string get_val(const std::string& tag, OmQueryPairs& pairs);
// The remaining pairs as "Tag=Value" joined with ",".
std::string om_query_qualifiers(const OmQueryPairs& pairs);

std::ostream& operator<<(std::ostream& os, const OmQueryParser& parser);
