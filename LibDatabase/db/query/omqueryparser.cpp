/*
 * Turns the body of one query statement into a list of tag and value pairs, using the tokeniser
 * inherited from OmDBParser, and supplies the helpers that work on such a list. extract_cond
 * consumes the tokens and appends the pairs in the order read. get_val then takes one tag at a
 * time out of the list, so what is left is whatever the caller did not ask for, and
 * om_query_qualifiers turns that rest back into text. Known tags therefore have to be taken out
 * before the qualifier text is built, or they appear in it.
 */
#include "omqueryparser.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>

const std::string OmQueryParser::C_ExportQueryStart = "<";
const std::string OmQueryParser::C_ExportQueryEnd = ">";
const std::string OmQueryParser::C_FieldToken = "Field";
const std::string OmQueryParser::C_CondToken = "Condition";
const std::string OmQueryParser::C_PromptToken = "Prompt";
// get_val compares tags exactly, case included, so a tag spelled differently in the list is not
// found under these names.
const std::string OmQueryParser::C_TitleTag = "Title";
const std::string OmQueryParser::C_FromTag = "From";
const std::string OmQueryParser::C_ValueTag = "Value";
const std::string OmQueryParser::C_RangeTypeTag = "RangeType";
const std::string OmQueryParser::C_RangeStartTag = "RangeStart";
const std::string OmQueryParser::C_RangeEndTag = "RangeEnd";
const std::string OmQueryParser::C_RangeDivTag = "RangeDiv";
const std::string OmQueryParser::C_LessThanTag = "LessThan";
const std::string OmQueryParser::C_GreaterThanTag = "GreaterThan";
const std::string OmQueryParser::C_EqualTag = "Equal";
const std::string OmQueryParser::C_NotEqualTag = "NotEqual";
const std::string OmQueryParser::C_RegexTag = "Regex";
const std::string OmQueryParser::C_MinDate = "MinDate";
const std::string OmQueryParser::C_MaxDate = "MaxDate";
const std::string OmQueryParser::C_IDTag = "ID";
const std::string OmQueryParser::C_SpecTag = "Spec";
const std::string OmQueryParser::C_TextTag = "Text";

void OmQueryParser::set_defaults(bool all)
{
    if (all) {
        OmDBParser::set_defaults(true);
        remove_all();
    }
}

// At least one pair is required, and a comma must be followed by another tag, so ":;" and ":
// A=1,;" are both refused. A tag given twice is kept twice. Pairs are appended as they are read,
// so after a warning the list still holds those completed before the error.
int OmQueryParser::extract_cond(OmQueryPairs& pairs, const std::string& prefix,
                                const std::string& kind)
{
    const std::string usage = kind + " should be defined as " + kind + ": Tag=Value,Tag=\"Value\";";
    const std::string quote(1, C_Quotes);
    if (!match(':')) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Missing ':' - %s", prefix.c_str(),
                          usage.c_str());
    }
    for (;;) {
        pop_whitespace();
        if (size() == 0 || !is_alphabetic()) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "%s Unknown '%s' - Should be a new tag - %s", prefix.c_str(),
                              first_token().c_str(), usage.c_str());
        }
        std::string tag = pop_token();
        if (!match(C_Equals)) {
            pop_whitespace();
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "%s Unknown '%s' - Should be '=' sign - %s", prefix.c_str(),
                              first_token().c_str(), usage.c_str());
        }
        pop_whitespace();
        std::string value;
        // A quoted value is taken as one piece of content between two quote tokens, so a ',' or
        // ';' inside it does not reach the separator tests below.
        if (size() > 0 && first_token() == quote) {
            pop_content();
            value = pop_content();
            if (size() == 0 || first_token() != quote) {
                return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Missing quote after '%s' - %s",
                                  prefix.c_str(), value.c_str(), usage.c_str());
            }
            pop_content();
        } else {
            // An unquoted value is put together from tokens up to a lone ',' or ';', and each run
            // of whitespace after a token shrinks to one space: "From=1   Jan;" gives "1 Jan".
            // Running out of input also ends the loop and leaves the separator checks below to
            // decide.
            while (size() > 0) {
                const std::string& next = first_token();
                if (next.size() == 1 && (next[0] == ',' || next[0] == C_EndLine)) {
                    break;
                }
                value += pop_content();
                if (!pop_whitespace().empty()) {
                    value += ' ';
                }
            }
        }
        pairs.emplace_back(std::move(tag), std::move(value));
        if (match(C_EndLine)) {
            return OmErrC_ok;
        }
        if (!match(',')) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                              "%s Unknown '%s' - Should be ';' or ',' - %s", prefix.c_str(),
                              first_token().c_str(), usage.c_str());
        }
    }
}

std::ostream& OmQueryParser::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryParser", os, indent);
    d.write_heading("Base Class");
    return OmDBParser::dump(os, d.get_indent() + 1);
}

// With the pairs A=1, B=2, A=3, asking for "A" returns "1" and leaves B=2, A=3; asking again
// returns "3". An empty result can mean a missing tag or an empty value, though in the second case
// the pair is removed.
std::string get_val(const std::string& tag, OmQueryPairs& pairs)
{
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->first == tag) {
            // The text is moved out first because erase destroys the pair and invalidates the
            // iterator.
            std::string value = std::move(it->second);
            pairs.erase(it);
            return value;
        }
    }
    return std::string();
}

std::string om_query_qualifiers(const OmQueryPairs& pairs)
{
    std::string text;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += pairs[i].first;
        text += '=';
        text += pairs[i].second;
    }
    return text;
}

std::ostream& operator<<(std::ostream& os, const OmQueryParser& parser)
{
    return parser.dump(os, 0);
}
