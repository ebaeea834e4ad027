// The command part of a project entry: the command list as the user wrote
// it (items separated by ';'), the tags of the commands already executed,
// and the commands parsed from them. Values of the entry's variables are
// put into each command as data: a value that lands inside a web address is
// percent-encoded there, and no value can add or change a command's fields.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "ririzcommand.h"

#include <iosfwd>
#include <string>
#include <vector>

class RirizEntry;

class EntryCommand : public OmDBObjectChild<RirizEntry>
{
public:
    EntryCommand() = default;
    EntryCommand(const EntryCommand& other) : OmDBObjectChild<RirizEntry>(other) { *this = other; }
    EntryCommand& operator=(const EntryCommand& other);
    ~EntryCommand() override = default;

    // The parsed list is not compared.
    bool operator==(const EntryCommand& other) const
    {
        return m_commands == other.m_commands && m_executedCommands == other.m_executedCommands;
    }
    bool operator!=(const EntryCommand& other) const { return !(*this == other); }

    void set_defaults(bool);
    // Every field, the parsed list too, as set_defaults leaves it.
    bool is_blank() const
    {
        return m_commands.empty() && m_executedCommands.empty() && m_list.empty();
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    const std::string& get_command() const { return m_commands; }
    const std::string& get_exec_command() const { return m_executedCommands; }
    const std::vector<RirizCommand>& get_commands() const { return m_list; }
    // One command per line.
    std::string get_expanded_command() const;

    void set_command(const std::string& text);
    void set_exec_command(const std::string& text);
    void set_expanded_command(const std::string& text);

    int update_commands();
    // autoend comes back true when every command is executed and the last
    // one completes the task.
    int mark_command(const std::string& tag, bool& autoend);
    int clear_command(const std::string& tag);
    int reset_executed();
    // The share of executed commands, 0 to 1; 1 without commands.
    double get_completed() const;
    int remap_id(int, int) { return OmErrC_ok; }

    // The text with the owner's variables put in. With encode, each value
    // is percent-encoded for the part of the address it lands in, unless it
    // begins the text (a value that is a whole address stays one): in the
    // path of an address with a host it keeps its "/", elsewhere nothing of
    // it can add a parameter or change the host, and nowhere can it make a
    // "." or ".." segment.
    static std::string expand(OmDBObject& owner, const std::string& text, bool encode);

private:
    void changed();
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;

    std::string m_commands;
    std::string m_executedCommands;
    std::vector<RirizCommand> m_list;
};

std::ostream& operator<<(std::ostream& os, const EntryCommand& command);
