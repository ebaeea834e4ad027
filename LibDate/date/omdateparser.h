// The free-text date language: turns what a user types into a date field
// ("tomorrow 9am", "Dec 25, 2025", "+2 WorkDays", "NEXT Friday") or a stored
// expression text into a date expression. It computes no date itself; the
// caller applies the expression to a base date.
#pragma once

#include "omdateexp.h"

#include <string>
#include <vector>

class OmDate;
class OmRepeatConfig;
class OmTokenSet;

class OmDateParser
{
public:
    static OmDateExp parse_date(const std::string& text);

    // Date tokens: digit runs, upper-cased words, one blank per run of white
    // space, and every other character on its own.
    static void split_tokens(OmTokenSet& tokens, const std::string& text);
    static bool handle_am_pm(OmTokenSet& tokens, int hour, int minute, int second, int micro,
                             bool force, bool hour_only, OmDateExp& exp);
    static bool date_separator(OmTokenSet& tokens);
    static bool time_separator(OmTokenSet& tokens);
    // Completes one- and two-digit years around the current year.
    static int adjusted_year(int year, int digits);

    // Tokens of typed durations: runs of digits and ".", upper-cased letter
    // runs, and the characters # ( ) + - / : | on their own.
    static void split_duration_tokens(std::vector<std::string>& tokens, const std::string& text);
    static bool compare_token(const std::string& token, char low, char high);
    static bool compare_token(const std::string& token, const std::string& text);

    // Free text to a date: the expression applied to the base, or to now
    // when there is no base.
    static OmDate read_date(const std::string& text, const OmRepeatConfig* config,
                            const OmDate* base);
    // Installs read_date as the reader behind OmDate::from_string.
    static void install_text_reader();
};
