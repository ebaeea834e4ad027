#include "ririzactionparam.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <algorithm>
#include <limits>
#include <ostream>

RirizActionParam::RirizActionParam()
{
    set_defaults(true);
}

RirizActionParam::RirizActionParam(const RirizActionParam& other) : OmActionParam(other)
{
    set_defaults(true);
    *this = other;
}

RirizActionParam& RirizActionParam::operator=(const RirizActionParam& other)
{
    if (this == &other) {
        return *this;
    }
    OmActionParam::operator=(other);
    m_selectedId = other.m_selectedId;
    m_selectedCmd = other.m_selectedCmd;
    m_userId = other.m_userId;
    m_userName = other.m_userName;
    m_dayRange = other.m_dayRange;
    m_postponeStart = other.m_postponeStart;
    m_postponeEnd = other.m_postponeEnd;
    m_query = other.m_query;
    m_fileName = other.m_fileName;
    m_depth = other.m_depth;
    m_action = other.m_action;
    m_queryParam = other.m_queryParam;
    m_search = other.m_search;
    m_date = other.m_date;
    m_duration = other.m_duration;
    m_instance = other.m_instance;
    m_clear = other.m_clear;
    return *this;
}

void RirizActionParam::set_defaults(bool full)
{
    OmActionParam::set_defaults(full);
    m_selectedId.clear();
    m_selectedCmd.clear();
    m_userId = -1;
    m_userName.clear();
    m_dayRange.set_blank();
    m_postponeStart.clear();
    m_postponeEnd.clear();
    m_query.clear();
    m_fileName.clear();
    m_depth = -1;
    m_action = false;
    m_queryParam.clear();
    m_search.clear();
    m_date.set_blank();
    m_duration = OmDuration(0);
    m_instance = false;
    m_clear = false;
}

bool RirizActionParam::operator==(const RirizActionParam& other) const
{
    return m_selectedId == other.m_selectedId && m_selectedCmd == other.m_selectedCmd &&
           m_userId == other.m_userId && m_userName == other.m_userName &&
           m_dayRange == other.m_dayRange && m_postponeStart == other.m_postponeStart &&
           m_postponeEnd == other.m_postponeEnd && m_query == other.m_query &&
           m_fileName == other.m_fileName && m_depth == other.m_depth &&
           m_action == other.m_action && m_queryParam == other.m_queryParam &&
           m_search == other.m_search && m_date == other.m_date && m_duration == other.m_duration &&
           m_instance == other.m_instance && m_clear == other.m_clear;
}

std::ostream& RirizActionParam::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizActionParam", os, indent);
    d.write_heading("m_selectedId");
    m_selectedId.dump(os, indent + 1);
    d.write_heading("m_selectedCmd");
    m_selectedCmd.dump(os, indent + 1);
    d.add("m_userId", m_userId);
    d.add("m_userName", m_userName);
    d.write_heading("m_dayRange");
    m_dayRange.dump(os, indent + 1);
    d.add("m_postponeStart", m_postponeStart);
    d.add("m_postponeEnd", m_postponeEnd);
    d.add("m_query", m_query);
    d.add("m_fileName", m_fileName);
    d.add("m_depth", m_depth);
    d.add("m_action", m_action);
    for (std::size_t i = 0; i < m_queryParam.size(); ++i) {
        d.add("m_queryParam", m_queryParam[i], static_cast<int>(i));
    }
    d.add("m_search", m_search);
    d.add("m_date", m_date);
    d.add("m_duration", m_duration);
    d.add("m_instance", m_instance);
    d.add("m_clear", m_clear);
    d.write_heading("Base Class");
    return OmActionParam::dump(os, indent + 1);
}

void RirizActionParam::initialise(const OmIdList& selected, const OmIdList& selectedCmd, int userId,
                                  const OmDateSlot& dayRange)
{
    m_selectedId = selected;
    m_selectedCmd = selectedCmd;
    m_userId = userId;
    m_dayRange = dayRange;
}

namespace
{

// A date text that does not read stays blank rather than becoming the
// invalid date, so an action given it changes nothing.
OmDate read_value_date(const std::string& text)
{
    OmDate date = OmDateUtils::read_date(text, nullptr, nullptr);
    if (!date.is_ok()) {
        date.set_blank();
    }
    return date;
}

// The whole number at the start of the text, 0 when there is none; held to
// the range of an int.
int read_leading_int(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 31);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

void RirizActionParam::set_params(const std::string& action, const std::string& value1,
                                  const std::string& value2, const std::string& value3,
                                  const std::string& value4)
{
    if (action == "Postpone") {
        m_postponeStart = value1;
        m_postponeEnd = value2;
    } else if (action == "Note") {
        m_noteText = value1;
        if (!value2.empty()) {
            m_action = om_string_to_bool(value2, false);
        }
    } else if (action == "AddSession") {
        m_date = read_value_date(value1);
        OmDuration duration;
        m_duration = duration.from_string(value2, 0) ? duration : OmDuration(0);
        m_userName = value3;
    } else if (action == "ClearSession") {
        m_date = read_value_date(value1);
        m_userName = value2;
    } else if (action == "Find") {
        m_search = value1;
    } else if (action == "Query") {
        // The prompt values are given in order: the first empty one ends
        // them, so a later value never answers an earlier prompt.
        m_query = value1;
        m_queryParam.clear();
        for (const std::string* value : {&value2, &value3, &value4}) {
            if (value->empty()) {
                break;
            }
            m_queryParam.push_back(*value);
        }
    } else if (action == "Delete") {
        m_instance = om_string_to_bool(value1, false);
    } else if (action == "Plan") {
        m_clear = om_string_to_bool(value1, false);
    } else if (action == "GoID" || action == "CutID" || action == "CopyID" || action == "EditID") {
        // A whole number as the user's locale writes it ("1,234"); an empty
        // text is 0.
        m_selectedId.clear();
        m_selectedId.add(omlocale()->to_int(value1), -1, -1);
    } else if (action == "ExportQuery" || action == "ImportTasks") {
        m_fileName = value1;
    } else if (action == "ExportTree") {
        m_fileName = value1;
        m_depth = value2.empty() ? -1 : read_leading_int(value2);
    }
}
