// One command of a task's command list, parsed from its item: the tag that
// names it in the task's executed list, the title it is listed under, the
// command text itself, and whether it has run, starts by itself and can
// complete the task. Also the separators and keywords of the list's text.
#pragma once

#include <iosfwd>
#include <string>

class RirizCommand
{
public:
    RirizCommand() = default;
    // text: "command", "title,command" or "tag,title,command" (further
    // fields are dropped); executed: the tags of executed commands, each
    // followed by ';'.
    RirizCommand(const std::string& text, const std::string& default_tag,
                 const std::string& executed, bool auto_start, bool auto_end);
    // A command whose fields were split already.
    static RirizCommand from_fields(const std::string& tag, const std::string& title,
                                    const std::string& command, const std::string& executed,
                                    bool auto_start, bool auto_end);
    RirizCommand(const RirizCommand&) = default;
    RirizCommand& operator=(const RirizCommand&) = default;
    virtual ~RirizCommand() = default;

    bool operator==(const RirizCommand& other) const;
    bool operator!=(const RirizCommand& other) const { return !(*this == other); }

    void set_defaults(bool);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    const std::string& get_command() const { return m_command; }
    const std::string& get_title() const { return m_title; }
    const std::string& get_tag() const { return m_tag; }
    bool is_executed() const { return m_executed; }
    bool get_autostart() const { return m_autoStart; }
    bool get_autoend() const { return m_autoEnd; }

    static const std::string C_CommandSeparator;
    static const std::string C_TagSeparator;
    static const std::string C_EnvironmentMarker;
    static const std::string C_AutoStartTag;
    static const std::string C_AutoEndTag;
    static const std::string C_MacroTag;
    static const std::string C_ReminderTag;

private:
    std::string m_command;
    std::string m_title;
    std::string m_tag;
    bool m_executed = false;
    bool m_autoStart = false;
    bool m_autoEnd = false;
};

std::ostream& operator<<(std::ostream& os, const RirizCommand& command);
