/*
 * Takes option keys apart into a label and its markers, and decides which key answers for a box
 * that is closed without a choice. escape_answer reads every key through parse_option, so both
 * follow the same rules for roles and hidden buttons.
 */
#include "ommessagebox.h"

#include "LibCore/omdump.h"

#include <ostream>

const char* const OmMessageBox::C_Ok = "Ok#Default";
const char* const OmMessageBox::C_Cancel = "Cancel#Escape";
const char* const OmMessageBox::C_Yes = "Yes#Default#Shortcut:y";
const char* const OmMessageBox::C_No = "No#Escape#Shortcut:n";
const char* const OmMessageBox::C_One = "One#Shortcut:o";
const char* const OmMessageBox::C_All = "All#Shortcut:a";
const char* const OmMessageBox::C_Delete = "Delete#Shortcut:d";
const char* const OmMessageBox::C_Save = "Save#Default#Shortcut:s";
const char* const OmMessageBox::C_Quit = "Quit#Shortcut:q";
const char* const OmMessageBox::C_Details = "Details";
// parse_option needs an exact match for the first two; the last two are prefixes whose colon
// belongs to them, as what follows is taken as the value.
const char* const OmMessageBox::C_KeyDefault = "Default";
const char* const OmMessageBox::C_KeyEscape = "Escape";
const char* const OmMessageBox::C_KeyTooltip = "Tooltip:";
const char* const OmMessageBox::C_KeyShortcut = "Shortcut:";

OmMessageBox::Option OmMessageBox::parse_option(const std::string& key)
{
    Option option;
    option.m_key = key;
    const std::size_t end = key.find(C_KeySeparator);
    option.m_label = key.substr(0, end);
    // A key without a label returns before its markers are read, so "#Escape" carries no role.
    if (option.m_label.empty()) {
        return option;
    }
    const std::string tooltip(C_KeyTooltip);
    const std::string shortcut(C_KeyShortcut);
    std::size_t start = end;
    // Each turn reads the part between two separators. In "No#Escape#Shortcut:n" start is 2 and
    // next is 9, giving "Escape"; the next turn runs to the end and gives the shortcut "n". A
    // tooltip can therefore not contain the separator.
    while (start != std::string::npos) {
        const std::size_t next = key.find(C_KeySeparator, start + 1);
        const std::string part =
            key.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
        if (part == C_KeyDefault) {
            option.m_default = true;
        } else if (part == C_KeyEscape) {
            option.m_escape = true;
        } else if (part.compare(0, tooltip.size(), tooltip) == 0) {
            option.m_tooltip = part.substr(tooltip.size());
        } else if (part.compare(0, shortcut.size(), shortcut) == 0) {
            option.m_shortcut = part.substr(shortcut.size());
        }
        start = next;
    }
    return option;
}

std::string OmMessageBox::escape_answer(const std::vector<std::string>& keys)
{
    std::string answer;
    bool found = false;
    // There is no early exit, which is what lets the last Escape option win.
    for (const std::string& key : keys) {
        const Option option = parse_option(key);
        if (option.is_shown() && option.m_escape) {
            answer = key;
            found = true;
        }
    }
    if (found) {
        return answer;
    }
    // The Default marker does not matter here: C_Save with C_Quit answers C_Save.
    if (!keys.empty() && parse_option(keys.front()).is_shown()) {
        return keys.front();
    }
    for (const std::string& key : keys) {
        const Option option = parse_option(key);
        if (option.is_shown() && !option.m_default) {
            return key;
        }
    }
    return std::string();
}

std::ostream& OmMessageBox::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMessageBox", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmMessageBox& box)
{
    return box.dump(os, 0);
}
