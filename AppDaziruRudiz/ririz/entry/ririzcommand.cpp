/*
 * Turns one item of a command list into its tag, title and command text, and works out from the
 * executed list whether it has run. Text that is still joined goes through the constructor, while
 * fields already split go through from_fields; both end in the same tag lookup. The two auto flags
 * are taken from the caller as given, not read from the text.
 */
#include "ririzcommand.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"

#include <ostream>
#include <vector>

// Splitting passes just the first character of this and of the tag separator, so a longer string
// here would not act as a whole.
const std::string RirizCommand::C_CommandSeparator = ";";
const std::string RirizCommand::C_TagSeparator = ",";
const std::string RirizCommand::C_EnvironmentMarker = "@";
const std::string RirizCommand::C_AutoStartTag = "AUTOSTART";
const std::string RirizCommand::C_AutoEndTag = "AUTOEND";
const std::string RirizCommand::C_MacroTag = "macro:";
const std::string RirizCommand::C_ReminderTag = "reminder:";

namespace
{
// Whether the tag is one of the ';'-separated elements of the list.
bool tag_listed(const std::string& tag, const std::string& list)
{
    std::vector<std::string> tags;
    // Whole elements are compared, so tag "1" is not found in "11;12;" as a substring search would
    // find it.
    om_tokenise(list, RirizCommand::C_CommandSeparator[0], tags);
    for (const std::string& t : tags) {
        if (t == tag) {
            return true;
        }
    }
    return false;
}
} // namespace

RirizCommand::RirizCommand(const std::string& text, const std::string& default_tag,
                           const std::string& executed, bool auto_start, bool auto_end)
{
    std::vector<std::string> fields;
    om_tokenise(text, C_TagSeparator[0], fields);
    switch (fields.size()) {
    // The default tag is not applied here: tag, title and command all stay empty.
    case 0:
        break;
    case 1:
        m_tag = default_tag;
        m_title = fields[0];
        m_command = fields[0];
        break;
    case 2:
        m_tag = default_tag;
        m_title = fields[0];
        m_command = fields[1];
        break;
    default:
        // A comma inside the command cuts it: "1,Copy,cp a,b" leaves "cp a".
        m_tag = fields[0];
        m_title = fields[1];
        m_command = fields[2];
        break;
    }
    // Must follow the switch, which settles the tag looked up here.
    m_executed = tag_listed(m_tag, executed);
    m_autoStart = auto_start;
    m_autoEnd = auto_end;
}

RirizCommand RirizCommand::from_fields(const std::string& tag, const std::string& title,
                                       const std::string& command, const std::string& executed,
                                       bool auto_start, bool auto_end)
{
    RirizCommand c;
    c.m_tag = tag;
    c.m_title = title;
    // Stored unsplit, so commas in the command survive.
    c.m_command = command;
    c.m_executed = tag_listed(tag, executed);
    c.m_autoStart = auto_start;
    c.m_autoEnd = auto_end;
    return c;
}

bool RirizCommand::operator==(const RirizCommand& other) const
{
    return m_command == other.m_command && m_title == other.m_title && m_tag == other.m_tag &&
           m_executed == other.m_executed && m_autoStart == other.m_autoStart &&
           m_autoEnd == other.m_autoEnd;
}

void RirizCommand::set_defaults(bool)
{
    m_command.clear();
    m_title.clear();
    m_tag.clear();
    m_executed = m_autoStart = m_autoEnd = false;
}

std::ostream& RirizCommand::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizCommand", os, indent);
    d.add_entry("m_command", m_command);
    d.add_entry("m_title", m_title);
    d.add_entry("m_tag", m_tag);
    d.add("m_executed", m_executed);
    d.add("m_autoStart", m_autoStart);
    d.add("m_autoEnd", m_autoEnd);
    return os;
}

std::ostream& operator<<(std::ostream& os, const RirizCommand& command)
{
    // dump is virtual, so a derived command prints its own form.
    return command.dump(os, 0);
}
