// One kind of notification ("Item overdue") with the user's chosen response:
// an alert dialog (100), a pop-up message (80), a badge number (60), a row in
// the notification list (40) or nothing (20). A requested response the
// desktop cannot give falls down that ladder.
//
// Whether the system tray can show messages is asked through a hook, so this
// model needs no widget toolkit: the toolkit application installs the real
// question at start-up; until then the answer is "no".
#pragma once

#include "LibGui/base/omcolour.h"

#include <functional>
#include <iosfwd>
#include <string>

class OmIdString;

class OmNotifyScheme
{
public:
    static constexpr int C_Prompt = 100;
    static constexpr int C_Popup = 80;
    static constexpr int C_Badge = 60;
    static constexpr int C_List = 40;
    static constexpr int C_Nothing = 20;

    // The response is fitted through set_response after the other fields.
    OmNotifyScheme(int id, const std::string& name, int response, const std::string& icon,
                   bool has_list, const OmColour& colour);
    OmNotifyScheme(const OmNotifyScheme& other) = default;
    OmNotifyScheme& operator=(const OmNotifyScheme& other) = default;
    virtual ~OmNotifyScheme() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmNotifyScheme& other) const;
    bool operator!=(const OmNotifyScheme& other) const { return !(*this == other); }

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    const std::string& get_icon() const { return m_icon; }
    void set_icon(const std::string& icon) { m_icon = icon; }
    const OmColour& get_colour() const { return m_colour; }
    void set_colour(const OmColour& colour) { m_colour = colour; }
    bool has_list() const { return m_hasList; }

    int get_response() const { return m_response; }
    // The level last asked for, before a desktop that cannot give it chose
    // the next one down; the stored setting keeps the level in effect.
    int get_requested() const { return m_requested; }
    // Stores the level, or the next one down that the scheme can give;
    // levels off the ladder are stored as they are.
    void set_response(int level);

    bool can_prompt() const { return true; }
    bool can_popup() const;
    bool can_badge() const { return false; }
    bool can_list() const { return m_hasList; }

    bool get_prompt() const { return m_response == C_Prompt && can_prompt(); }
    bool get_popup() const { return m_response == C_Popup && can_popup(); }
    bool get_badge() const { return m_response >= C_Badge && can_badge(); }
    bool get_list() const { return m_response >= C_List && can_list(); }

    // The responses to offer, level first ("Don't show a warning" last).
    OmIdString get_responses() const;
    // The stored setting of the choice: "NotifyScheme" and the id.
    std::string scheme_name() const;

    // The tray question; an empty hook restores the default answer "no".
    using TrayHook = std::function<bool()>;
    static void set_tray_messages_hook(TrayHook hook);
    static bool has_tray_messages_hook();
    static bool tray_supports_messages();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    int m_id = -1;
    std::string m_name;
    int m_response = C_Nothing;
    int m_requested = C_Nothing;
    bool m_hasList = false;
    std::string m_icon;
    OmColour m_colour;
};

std::ostream& operator<<(std::ostream& os, const OmNotifyScheme& scheme);
