// Reading the query language into the query's conditions, fields and prompts.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "omquery.h"
#include "omqueryconddate.h"
#include "omquerycondid.h"
#include "omquerycondnum.h"
#include "omquerycondregex.h"
#include "omquerycondspec.h"
#include "omquerycondtext.h"
#include "omqueryfield.h"
#include "omquerynumber.h"
#include "omqueryparser.h"
#include "omqueryprompt.h"

#include <cstdio>

namespace
{

std::string make_prefix(const std::string& name, int line)
{
    char number[32];
    std::snprintf(number, sizeof number, ":%d: error ", line);
    return name + number;
}

} // namespace

// Takes one statement after another and lets its first token choose the method that consumes the
// rest. It stops at the first failure, so conditions and fields added before it remain, and
// error_line holds the line where the failing statement starts. After a successful run error_line
// holds the line of the last statement, so success shows only in the return value.
int OmQuery::parse(bool keep_prompts, int* error_line)
{
    if (error_line != nullptr) {
        *error_line = -1;
    }
    m_condition.clear();
    m_field.clear();
    if (!keep_prompts) {
        m_prompt.clear();
    }
    // An m_expanded that already holds text takes precedence over m_text.
    if (m_expanded.empty()) {
        m_expanded = m_text;
    }
    OmQueryParser parser;
    parser.tokenise(m_expanded);
    const std::string comment(1, OmDBParser::C_Comment);
    while (parser.size() > 0) {
        // Has to come before the second size test, or blanks at the end of the text would be taken
        // for a statement.
        parser.pop_whitespace();
        if (parser.size() == 0) {
            break;
        }
        const int line = parser.get_line_no();
        const std::string prefix = m_fileName.empty() ? make_prefix(m_name, line)
                                                      : make_prefix(m_fileName, m_fileLine + line);
        if (error_line != nullptr) {
            *error_line = line;
        }
        const std::string token = parser.first_token();
        if (token == comment) {
            parser.pop_content();
            // The comment's text, whatever it holds (also one blank or nothing).
            parser.pop_content();
        } else if (token == OmQueryParser::C_FieldToken) {
            parser.pop_content();
            OM_PROPAGATE(parse_field(parser, prefix));
        } else if (token == OmQueryParser::C_CondToken) {
            parser.pop_content();
            OM_PROPAGATE(parse_condition(parser, prefix));
        } else if (token == OmQueryParser::C_PromptToken) {
            parser.pop_content();
            if (keep_prompts) {
                OmQueryPairs pairs;
                // The statement must still be consumed, or its content would be read as the next
                // token. Its pairs are dropped because m_prompt keeps its entries.
                OM_PROPAGATE(parser.extract_cond(pairs, prefix, OmQueryParser::C_PromptToken));
            } else {
                OM_PROPAGATE(parse_prompt(parser, prefix));
            }
        } else {
            parser.pop_content();
            omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unknown symbol \"%s\"", prefix.c_str(),
                       token.c_str());
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    return OmErrC_ok;
}

// Values are bound only after the statement has been split into pairs, so nothing in an inserted
// value can change how the statement was split. The tag names are left as they are.
int OmQuery::read_statement(OmQueryParser& parser, const std::string& prefix,
                            const std::string& kind, OmQueryPairs& pairs) const
{
    OM_PROPAGATE(parser.extract_cond(pairs, prefix, kind));
    if (m_isBound) {
        for (auto& pair : pairs) {
            pair.second = bind_value(pair.second);
        }
    }
    return OmErrC_ok;
}

// Replaces each marked prompt title by its value. Writing [ and ] for the two markers, with year
// bound to 2020, "in [year]" becomes "in 2020".
std::string OmQuery::bind_value(const std::string& value) const
{
    // One pass over the value: an inserted value is never scanned again, so
    // it cannot name another prompt or itself.
    const std::string& start = OmDBParser::C_VarStart;
    const std::string& end = OmDBParser::C_VarEnd;
    std::string result;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = value.find(start, pos);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = value.find(end, open + start.size());
        if (close == std::string::npos) {
            // A start marker without an end marker is no placeholder; the rest of the text is
            // copied unchanged after the loop.
            break;
        }
        const std::string title = value.substr(open + start.size(), close - open - start.size());
        const std::pair<std::string, std::string>* found = nullptr;
        for (const auto& bound : m_bound) {
            if (bound.first == title) {
                found = &bound;
                // If two prompts share a title, the first one in m_bound supplies the value.
                break;
            }
        }
        if (found == nullptr) {
            // For an unknown title only the start marker is copied, and the search goes on right
            // behind it, so a placeholder further inside is still found: "[a[year]" first looks up
            // "a[year", then year, and gives "[a2020".
            result.append(value, pos, open + start.size() - pos);
            pos = open + start.size();
            continue;
        }
        result.append(value, pos, open - pos);
        result += found->second;
        pos = close + end.size();
    }
    result.append(value, pos, std::string::npos);
    return result;
}

// Builds one output column from a statement. Title, source and value must not be empty; the first
// one missing, in that order, is named in the warning and no column is added.
int OmQuery::parse_field(OmQueryParser& parser, const std::string& prefix)
{
    OmQueryPairs pairs;
    OM_PROPAGATE(read_statement(parser, prefix, OmQueryParser::C_FieldToken, pairs));
    const std::string title = get_val(OmQueryParser::C_TitleTag, pairs);
    const std::string from = get_val(OmQueryParser::C_FromTag, pairs);
    const std::string value = get_val(OmQueryParser::C_ValueTag, pairs);
    const std::string range_type = get_val(OmQueryParser::C_RangeTypeTag, pairs);
    const std::string range_start = get_val(OmQueryParser::C_RangeStartTag, pairs);
    const std::string range_end = get_val(OmQueryParser::C_RangeEndTag, pairs);
    const std::string range_div = get_val(OmQueryParser::C_RangeDivTag, pairs);
    const std::pair<const std::string*, const std::string*> required[] = {
        {&OmQueryParser::C_TitleTag, &title},
        {&OmQueryParser::C_FromTag, &from},
        {&OmQueryParser::C_ValueTag, &value}};
    for (const auto& r : required) {
        if (r.second->empty()) {
            return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Missing %s for Field",
                              prefix.c_str(), r.first->c_str());
        }
    }
    const std::string qualifiers = om_query_qualifiers(pairs);
    OmQueryField* field = nullptr;
    if (!range_type.empty()) {
        const int type = range_type == "Date" || range_type == "Number" ? OmQueryField::E_DateRange
                                                                        : OmQueryField::E_Plain;
        field = new OmQueryField(title, from, value, qualifiers, type, range_start, range_end,
                                 range_div);
    } else {
        // Without a range type, any start, end and division in the statement are left out of the
        // column.
        field = new OmQueryField(title, from, value, qualifiers);
    }
    return add_field(field);
}

// Makes exactly one condition per statement. If tags of several kinds are present, the order of
// the tests below decides and the other kinds are ignored without a warning: a statement with both
// a text and a less-than bound becomes a text condition.
int OmQuery::parse_condition(OmQueryParser& parser, const std::string& prefix)
{
    OmQueryPairs pairs;
    OM_PROPAGATE(read_statement(parser, prefix, OmQueryParser::C_CondToken, pairs));
    const std::string from = get_val(OmQueryParser::C_FromTag, pairs);
    const std::string value = get_val(OmQueryParser::C_ValueTag, pairs);
    const std::string less = get_val(OmQueryParser::C_LessThanTag, pairs);
    const std::string greater = get_val(OmQueryParser::C_GreaterThanTag, pairs);
    const std::string equal = get_val(OmQueryParser::C_EqualTag, pairs);
    const std::string not_equal = get_val(OmQueryParser::C_NotEqualTag, pairs);
    const std::string regex = get_val(OmQueryParser::C_RegexTag, pairs);
    const std::string min_date = get_val(OmQueryParser::C_MinDate, pairs);
    const std::string max_date = get_val(OmQueryParser::C_MaxDate, pairs);
    const std::string text = get_val(OmQueryParser::C_TextTag, pairs);
    const std::string id = get_val(OmQueryParser::C_IDTag, pairs);
    const std::string spec = get_val(OmQueryParser::C_SpecTag, pairs);
    if (from.empty()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Missing %s for Field", prefix.c_str(),
                          OmQueryParser::C_FromTag.c_str());
    }
    // A spec or an id can do without a value, since the conditions built from them take no field.
    if (value.empty() && spec.empty() && id.empty()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Missing %s for Field", prefix.c_str(),
                          OmQueryParser::C_ValueTag.c_str());
    }
    const std::string qualifiers = om_query_qualifiers(pairs);
    OmQueryCond* cond = nullptr;
    if (!spec.empty()) {
        cond = new OmQueryCondSpec(from, spec, qualifiers);
    } else if (!id.empty()) {
        // Only the leading integer counts: "12abc" gives id 12, and "abc" gives id 0.
        cond = new OmQueryCondId(from, om_query_leading_int(id), qualifiers);
    } else if (!text.empty()) {
        cond = new OmQueryCondText(from, value, text, qualifiers);
    } else if (!regex.empty()) {
        cond = new OmQueryCondRegex(from, value, regex, qualifiers);
    } else if (!min_date.empty()) {
        cond = new OmQueryCondDate(from, value, min_date, true, qualifiers);
    } else if (!max_date.empty()) {
        cond = new OmQueryCondDate(from, value, max_date, false, qualifiers);
    } else if (!less.empty() && !greater.empty()) {
        // Both bounds have to be tested before the single ones, or a range would end up one-sided.
        // The greater-than value is the lower bound: greater 5 and less 10 give the range 5 to 10,
        // and evaluate counts both ends as inside.
        cond = new OmQueryCondNum(from, value, qualifiers, OmQueryCondNum::E_Range,
                                  om_query_leading_double(greater), om_query_leading_double(less));
    } else if (!less.empty()) {
        // The 0.0 only fills the place of the lower bound, which evaluate does not read for
        // E_Maximum.
        cond = new OmQueryCondNum(from, value, qualifiers, OmQueryCondNum::E_Maximum, 0.0,
                                  om_query_leading_double(less));
    } else if (!greater.empty()) {
        cond = new OmQueryCondNum(from, value, qualifiers, OmQueryCondNum::E_Minimum,
                                  om_query_leading_double(greater), 0.0);
    } else if (!equal.empty()) {
        // evaluate compares with the minimum alone for E_Equal and E_NotEqual, so the number goes
        // there and the maximum has no influence on the result.
        cond = new OmQueryCondNum(from, value, qualifiers, OmQueryCondNum::E_Equal,
                                  om_query_leading_double(equal), 0.0);
    } else if (!not_equal.empty()) {
        cond = new OmQueryCondNum(from, value, qualifiers, OmQueryCondNum::E_NotEqual,
                                  om_query_leading_double(not_equal), 0.0);
    } else {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Unknown condition type",
                          prefix.c_str());
    }
    return add_condition(cond);
}

// Only the title is required; a prompt may start with an empty value.
int OmQuery::parse_prompt(OmQueryParser& parser, const std::string& prefix)
{
    OmQueryPairs pairs;
    OM_PROPAGATE(read_statement(parser, prefix, OmQueryParser::C_PromptToken, pairs));
    const std::string title = get_val(OmQueryParser::C_TitleTag, pairs);
    const std::string value = get_val(OmQueryParser::C_ValueTag, pairs);
    if (title.empty()) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC, "%s Missing %s for Prompt", prefix.c_str(),
                          OmQueryParser::C_TitleTag.c_str());
    }
    return add_prompt(new OmQueryPrompt(title, value));
}

// Parses the query again with the current prompt values in place. An earlier parse must have
// filled m_prompt; without prompts the existing conditions and fields are left as they are. The
// text itself is not edited, since read_statement inserts the values statement by statement.
int OmQuery::expand_prompts()
{
    if (m_prompt.size() == 0) {
        return OmErrC_ok;
    }
    m_expanded = m_text;
    m_bound.clear();
    // Stores the values as they are now, so a prompt changed later takes effect only after another
    // call.
    for (const OmQueryPrompt* prompt : m_prompt) {
        m_bound.emplace_back(prompt->get_title(), prompt->get_value());
    }
    // Must be set before the parse, because read_statement leaves the placeholders alone while it
    // is false. It is not reset afterwards.
    m_isBound = true;
    // The argument true keeps m_prompt with its current values; otherwise the prompts would be
    // built anew with the values written in the text.
    OM_PROPAGATE(parse(true, nullptr));
    return OmErrC_ok;
}
