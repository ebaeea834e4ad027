/*
 * Turns the response a user asks for into one the scheme can give, and lists the choices to offer.
 * All schemes ask the same process-wide tray hook, so installing one affects them all. The fitting
 * happens when set_response runs; a hook installed later leaves a fitted response as it is until
 * set_response is called again.
 */
#include "omnotifyscheme.h"

#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/format.h"

#include <ostream>
#include <utility>

namespace
{
// A static inside the function is built at first use, so a hook can be set even while other static
// objects are being constructed.
OmNotifyScheme::TrayHook& tray_hook()
{
    static OmNotifyScheme::TrayHook hook;
    return hook;
}
} // namespace

OmNotifyScheme::OmNotifyScheme(int id, const std::string& name, int response,
                               const std::string& icon, bool has_list, const OmColour& colour)
{
    set_defaults(true);
    m_id = id;
    m_name = name;
    m_icon = icon;
    m_colour = colour;
    // Must come before set_response, which reads it through can_list.
    m_hasList = has_list;
    set_response(response);
}

void OmNotifyScheme::set_defaults(bool)
{
    m_id = -1;
    m_name.clear();
    m_response = C_Nothing;
    m_requested = C_Nothing;
    m_hasList = false;
    m_icon.clear();
    m_colour.set_defaults();
}

bool OmNotifyScheme::operator==(const OmNotifyScheme& other) const
{
    return m_id == other.m_id && m_name == other.m_name && m_response == other.m_response &&
           m_requested == other.m_requested && m_hasList == other.m_hasList &&
           m_icon == other.m_icon && m_colour == other.m_colour;
}

void OmNotifyScheme::set_tray_messages_hook(TrayHook hook)
{
    tray_hook() = std::move(hook);
}

bool OmNotifyScheme::has_tray_messages_hook()
{
    return static_cast<bool>(tray_hook());
}

bool OmNotifyScheme::tray_supports_messages()
{
    const TrayHook& hook = tray_hook();
    return hook ? hook() : false;
}

bool OmNotifyScheme::can_popup() const
{
    return tray_supports_messages();
}

void OmNotifyScheme::set_response(int level)
{
    // With 80 asked for, no hook and a list, m_requested is 80 and m_response falls past the
    // badge, which can_badge refuses, to 40; without a list it ends at 20.
    m_requested = level;
    switch (level) {
    case C_Prompt:
        if (can_prompt()) {
            m_response = C_Prompt;
            return;
        }
        [[fallthrough]];
    case C_Popup:
        if (can_popup()) {
            m_response = C_Popup;
            return;
        }
        [[fallthrough]];
    case C_Badge:
        if (can_badge()) {
            m_response = C_Badge;
            return;
        }
        [[fallthrough]];
    case C_List:
        m_response = can_list() ? C_List : C_Nothing;
        return;
    default:
        // Reached by 20 and by values between the steps: 55 is stored as 55, which get_list still
        // counts when the scheme has a list.
        m_response = level;
        return;
    }
}

OmIdString OmNotifyScheme::get_responses() const
{
    // Uses the same tests as set_response, so a level offered here is stored unchanged while the
    // tray's answer stays the same.
    OmIdString rows;
    if (can_prompt()) {
        rows.add(OmId(C_Prompt, -1, -1), "Show an alert dialog");
    }
    if (can_popup()) {
        rows.add(OmId(C_Popup, -1, -1), "Pop up a warning message");
    }
    if (can_badge()) {
        rows.add(OmId(C_Badge, -1, -1), "Set the badge icon number");
    }
    if (can_list()) {
        rows.add(OmId(C_List, -1, -1), "Show in the notification list");
    }
    rows.add(OmId(C_Nothing, -1, -1), "Don't show a warning");
    return rows;
}

std::string OmNotifyScheme::scheme_name() const
{
    return om_sprintf("NotifyScheme%d", m_id);
}

std::ostream& OmNotifyScheme::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifyScheme", os, indent);
    d.add("m_id", m_id);
    d.add("m_name", m_name);
    d.add("m_response", m_response);
    d.add("m_requested", m_requested);
    d.add("m_hasList", m_hasList);
    d.add("m_icon", m_icon);
    d.add("m_colour", m_colour.to_string());
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmNotifyScheme& scheme)
{
    return scheme.dump(os, 0);
}
