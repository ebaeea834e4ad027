// Option keys of the system's question and information boxes: a button label
// followed by "#"-separated markers for the default and escape roles, a
// tooltip and a shortcut. Callers offer keys and compare the answer, the
// whole key of the chosen option, with the same constant. The message box
// dialog derives from this class and reads keys with parse_option.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class OmMessageBox
{
public:
    // One option key taken apart.
    struct Option {
        std::string m_key;
        std::string m_label;
        std::string m_tooltip;
        std::string m_shortcut;
        bool m_default = false;
        bool m_escape = false;
        // False for an empty key or label: the box hides that button.
        bool is_shown() const { return !m_label.empty(); }
    };

    static const char* const C_Ok;
    static const char* const C_Cancel;
    static const char* const C_Yes;
    static const char* const C_No;
    static const char* const C_One;
    static const char* const C_All;
    static const char* const C_Delete;
    static const char* const C_Save;
    static const char* const C_Quit;
    static const char* const C_Details;
    static const char* const C_KeyDefault;
    static const char* const C_KeyEscape;
    static const char* const C_KeyTooltip;
    static const char* const C_KeyShortcut;
    static constexpr char C_KeySeparator = '#';

    OmMessageBox() = default;
    OmMessageBox(const OmMessageBox& other) = default;
    OmMessageBox& operator=(const OmMessageBox& other) = default;
    virtual ~OmMessageBox() = default;

    void set_defaults(bool) {}
    bool operator==(const OmMessageBox&) const { return true; }
    bool operator!=(const OmMessageBox& other) const { return !(*this == other); }

    // Markers match case-sensitively; unknown ones are ignored, and of two
    // tooltips or shortcuts the later wins.
    static Option parse_option(const std::string& key);
    // The answer of a box closed without a button press: the last option
    // marked Escape; else the first option; when that is absent, the first
    // shown option not marked Default. Empty when nothing qualifies.
    static std::string escape_answer(const std::vector<std::string>& keys);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
};

std::ostream& operator<<(std::ostream& os, const OmMessageBox& box);
