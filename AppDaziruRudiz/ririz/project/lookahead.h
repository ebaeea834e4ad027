// Whether a look-ahead text can be planned with: empty (planning by itself
// off) or a period ahead of now, such as "3 months" or "1 year". A negative
// period would give a window with no end, and a text the date reader cannot
// read no window at all.
#pragma once

#include <string>

class RirizSettings;

// The longest look-ahead accepted, in days (about ten years).
constexpr int C_LongestLookaheadDays = 3660;

bool lookahead_is_valid(const std::string& text);
// Planning by itself is on: the look-ahead is set and valid.
bool plans_ahead(const RirizSettings& settings);
