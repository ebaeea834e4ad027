/*
 * Decides whether a look-ahead text gives a usable end date, by having the date reader add it to
 * the present moment.
 */
#include "lookahead.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "ririzsettings.h"

#include <cstdint>

bool lookahead_is_valid(const std::string& text)
{
    if (text.empty()) {
        return true;
    }
    const OmDate now = OmDateUtils::now();
    // "3 months" is read as "now +3 months". The end must lie after now, which turns away negative
    // periods.
    const OmDate end = OmDateUtils::read_date("now +" + text, nullptr, nullptr);
    // A bound on the look-ahead's length, not a calendar step.
    return end.is_ok() && end > now &&
           end <= now + OmDuration(static_cast<std::int64_t>(C_LongestLookaheadDays) * 86400);
}

bool plans_ahead(const RirizSettings& settings)
{
    const std::string& text = settings.get_lookahead();
    // Empty text is valid but means off, so it is ruled out first.
    return !text.empty() && lookahead_is_valid(text);
}
