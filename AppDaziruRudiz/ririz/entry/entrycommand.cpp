/*
 * Holds an entry's commands as one text joined by a separator, the tags already executed as a
 * second such text, and a list of command objects worked out from both. update_commands splits the
 * first text, puts in the owner's values through expand and rebuilds the list. The list is only as
 * current as that last call: set_command and set_exec_command leave the call to their caller,
 * while set_expanded_command and the methods that mark, clear or reset tags make it themselves.
 * Values that go into an address are encoded on the way, the others go in as they are.
 */
#include "entrycommand.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/numbertext.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "ririzentry.h"

#include <QByteArray>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <ostream>
#include <utility>
#include <vector>

EntryCommand& EntryCommand::operator=(const EntryCommand& other)
{
    // The base class is left alone, so what it holds stays the target's own. The list is copied
    // along with both texts, which keeps the three in step without a rebuild.
    if (this != &other) {
        m_commands = other.m_commands;
        m_executedCommands = other.m_executedCommands;
        m_list = other.m_list;
    }
    return *this;
}

void EntryCommand::set_defaults(bool)
{
    m_commands.clear();
    m_executedCommands.clear();
    m_list.clear();
}

int EntryCommand::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    OmDBObject* owner = m_ownerObject;
    if (owner == nullptr) {
        return OmErrC_ok;
    }
    // A command the entry's spec derives is worked out again, not stored.
    if (out == nullptr || m_owner == nullptr ||
        m_owner->needs_serialise(OmDEntry::C_SysCommand, out)) {
        // Reading asks for the command in any case; only writing may skip it. The list is not
        // rebuilt here, so update_commands has to follow a load.
        OM_SRL_PROPAGATE(owner->serialise_string(in, out, tag, "cd", m_commands, true));
    }
    OM_SRL_PROPAGATE(owner->serialise_string(in, out, tag, "ex", m_executedCommands, true));
    return OmErrC_ok;
}

std::ostream& EntryCommand::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryCommand", os, indent);
    d.add_entry("m_commands", m_commands);
    d.add_entry("m_executedCommands", m_executedCommands);
    d.write_heading("Command Status");
    for (const RirizCommand& c : m_list) {
        c.dump(os, indent + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntryCommand& command)
{
    return command.dump(os, 0);
}

void EntryCommand::changed()
{
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
}

std::string EntryCommand::get_expanded_command() const
{
    // Expanded here means one command to a line. References in the text stay as written; putting
    // values in is the work of expand.
    return om_replace_substr(m_commands, RirizCommand::C_CommandSeparator, "\n", false);
}

void EntryCommand::set_command(const std::string& text)
{
    if (text == m_commands) {
        return;
    }
    m_commands = text;
    // A value the spec works out is not a change of the user's.
    if (m_ownerObject == nullptr || !m_ownerObject->var_is_calculated(OmDEntry::C_SysCommand)) {
        changed();
    }
}

void EntryCommand::set_exec_command(const std::string& text)
{
    if (text == m_executedCommands) {
        return;
    }
    m_executedCommands = text;
    changed();
}

void EntryCommand::set_expanded_command(const std::string& text)
{
    // Joined before the comparison, so text that differs from the stored form only in its line
    // breaks counts as unchanged.
    const std::string joined =
        om_replace_substr(text, "\n", RirizCommand::C_CommandSeparator, false);
    if (joined == m_commands) {
        return;
    }
    m_commands = joined;
    update_commands();
    changed();
}

namespace
{
// A reference or an expression of a command text, or the text between them.
struct CommandPiece {
    explicit CommandPiece(std::string written, bool is_reference = false)
        : text(std::move(written)), reference(is_reference)
    {
    }
    std::string text;
    bool reference = false;
    // What the reference came to, or the same as the text when nothing was put in.
    std::string value;
    // Set by expand when the value must stay out of the path; the next attempt then writes the
    // reference itself.
    bool refused = false;
};

// The pieces come in text order, and their texts strung together give the input back exactly.
std::vector<CommandPiece> command_pieces(OmDBObject& owner, const std::string& text)
{
    const std::string& var = OmDBParser::C_VarStart;
    const std::string& exp = OmDBParser::C_ExprStart;
    std::vector<CommandPiece> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at_var = text.find(var, i);
        const std::size_t at_exp = text.find(exp, i);
        // The largest size value stands for not found, so the minimum picks the nearer marker and
        // means not found only when neither is there.
        const std::size_t at = std::min(at_var, at_exp);
        if (at == std::string::npos) {
            pieces.emplace_back(text.substr(i));
            break;
        }
        if (at > i) {
            pieces.emplace_back(text.substr(i, at - i));
        }
        // A reference that is not closed runs to the end of the text.
        std::size_t end = text.size() - 1;
        if (at == at_exp) {
            // Counting starts at one for the bracket the start marker has opened, so an expression
            // holding another pair goes 1, 2, 1, 0 and ends at its own bracket rather than the
            // inner one.
            int depth = 1;
            for (std::size_t k = at + exp.size(); k < text.size(); ++k) {
                if (text[k] == OmDBParser::C_OpenBracket) {
                    ++depth;
                } else if (text[k] == OmDBParser::C_CloseBracket && --depth == 0) {
                    end = k;
                    break;
                }
            }
        } else {
            const std::size_t close = text.find(OmDBParser::C_VarEnd, at + var.size());
            if (close != std::string::npos) {
                end = close;
            }
        }
        CommandPiece piece(text.substr(at, end - at + 1), true);
        piece.value = piece.text;
        owner.apply_vars(piece.value, false, nullptr);
        pieces.push_back(std::move(piece));
        i = end + 1;
    }
    return pieces;
}

// Where a value lands in the address written so far: in the path of an
// address with a host, which keeps the value's "/"; anywhere else (scheme,
// host, an address without a host, query and fragment) every reserved
// character is encoded, so a value cannot add a parameter or change the
// host.
bool lands_in_path(const std::string& before)
{
    if (before.find_first_of("?#") != std::string::npos) {
        return false;
    }
    // The three characters of "://" are stepped over, or their slashes would pass for the start of
    // the path.
    const std::size_t mark = before.find("://");
    return mark != std::string::npos && before.find('/', mark + 3) != std::string::npos;
}

// The span of the path of an address with a host; empty when there is none.
std::pair<std::size_t, std::size_t> path_span(const std::string& url)
{
    const std::size_t mark = url.find("://");
    if (mark == std::string::npos) {
        return {0, 0};
    }
    // Whichever of the three comes first decides: a "?" or "#" straight after the host means there
    // is no path. The pair of zeros then makes the segment loop in expand run no turns.
    const std::size_t from = url.find_first_of("/?#", mark + 3);
    if (from == std::string::npos || url[from] != '/') {
        return {0, 0};
    }
    const std::size_t to = url.find_first_of("?#", from);
    return {from, to == std::string::npos ? url.size() : to};
}

// A "." or ".." segment, written out or encoded as browsers read it.
bool is_dot_segment(const std::string& segment)
{
    std::string plain;
    // An encoded dot takes three characters, two skipped here and one by the loop, so ".%2E" is
    // read as "..".
    for (std::size_t k = 0; k < segment.size(); ++k) {
        if (segment[k] == '%' && k + 2 < segment.size() && segment[k + 1] == '2' &&
            (segment[k + 2] == 'e' || segment[k + 2] == 'E')) {
            plain += '.';
            k += 2;
        } else {
            plain += segment[k];
        }
    }
    return plain == "." || plain == "..";
}
} // namespace

// Without encode the values go straight into the text. With it, the address is put together piece
// by piece, its path is checked, and it is put together again whenever a value had to be refused.
std::string EntryCommand::expand(OmDBObject& owner, const std::string& text, bool encode)
{
    if (text.find('$') == std::string::npos) {
        return text;
    }
    if (!encode) {
        std::string plain = text;
        owner.apply_vars(plain, false, nullptr);
        return plain;
    }
    std::vector<CommandPiece> pieces = command_pieces(owner, text);
    // A value that would make a "." or ".." segment of the path, and so lead
    // out of it, is not put in: its reference stays as written (a "$<"
    // reference is no valid address, so running the command is refused).
    for (std::size_t attempt = 0; attempt <= pieces.size(); ++attempt) {
        std::string out;
        // A refused piece keeps the empty span of zeros, which overlaps no segment, so it can't be
        // refused twice. Each further attempt therefore has at least one more refused piece, and
        // one attempt more than there are pieces is enough.
        std::vector<std::pair<std::size_t, std::size_t>> spans(pieces.size(), {0, 0});
        for (std::size_t n = 0; n < pieces.size(); ++n) {
            const CommandPiece& piece = pieces[n];
            const std::size_t from = out.size();
            if (!piece.reference || piece.refused || piece.value == piece.text) {
                out += piece.text;
            } else if (n == 0) {
                // A value that begins the text is the whole address.
                out += piece.value;
            } else {
                // The choice looks at the address written so far, so the pieces must go in from
                // left to right. A value "a/b&c" becomes "a/b%26c" in the path and "a%2Fb%26c" in
                // the query.
                const QByteArray bytes = QUrl::toPercentEncoding(
                    QString::fromUtf8(piece.value.data(), static_cast<int>(piece.value.size())),
                    lands_in_path(out) ? QByteArray("/") : QByteArray());
                out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                spans[n] = {from, out.size()};
            }
        }
        bool refused = false;
        const auto [begin, end] = path_span(out);
        for (std::size_t at = begin; at < end;) {
            // The last segment has no slash after it; the minimum then stops it at the end of the
            // path.
            const std::size_t next = std::min(out.find('/', at + 1), end);
            const std::size_t first = at + 1;
            if (is_dot_segment(out.substr(first, next - first))) {
                for (std::size_t n = 0; n < pieces.size(); ++n) {
                    // Any value that shares characters with the segment is refused, even if it
                    // supplies only part of it: a written "." followed by a value "." makes "..".
                    // Dots that come from the written text alone overlap no span and stay.
                    if (spans[n].first < next && spans[n].second > first) {
                        pieces[n].refused = true;
                        refused = true;
                    }
                }
            }
            at = next;
        }
        if (!refused) {
            return out;
        }
    }
    return text;
}

int EntryCommand::update_commands()
{
    m_list.clear();
    // Every open entry comes here on every pass; most have no commands.
    if (m_commands.empty()) {
        return OmErrC_ok;
    }
    std::vector<std::string> tokens;
    om_tokenise(m_commands, RirizCommand::C_CommandSeparator[0], tokens);
    bool auto_start = false;
    bool auto_end = false;
    for (std::size_t n = 0; n < tokens.size(); ++n) {
        std::string token = tokens[n];
        om_elim_whitespace(token, true, true, true, true);
        if (token.empty()) {
            continue;
        }
        // A marker makes no command of its own; it sets a flag for the commands after it, until
        // another marker changes it. A name followed by "=0" turns the flag off, a name without
        // "=" turns it on, and unknown names are passed over.
        if (token.compare(0, RirizCommand::C_EnvironmentMarker.size(),
                          RirizCommand::C_EnvironmentMarker) == 0) {
            const std::string rest = token.substr(RirizCommand::C_EnvironmentMarker.size());
            const std::size_t eq = rest.find('=');
            std::string name = rest.substr(0, eq);
            bool value = true;
            if (eq != std::string::npos) {
                value = om_read_integer(rest.substr(eq + 1), INT_MIN, INT_MAX) != 0;
            } else {
                name = rest.substr(0, rest.find(' '));
            }
            if (name == RirizCommand::C_AutoStartTag) {
                auto_start = value;
            } else if (name == RirizCommand::C_AutoEndTag) {
                auto_end = value;
            }
            continue;
        }
        // Split first, then put the values in: a value cannot add fields.
        const RirizCommand raw(token, std::to_string(n), std::string(), false, false);
        std::string tag = raw.get_tag();
        std::string title = raw.get_title();
        std::string command = raw.get_command();
        if (m_ownerObject != nullptr) {
            tag = expand(*m_ownerObject, tag, false);
            title = expand(*m_ownerObject, title, false);
            // Macro and reminder commands are not addresses, so their values go in without
            // encoding.
            const bool is_address = command.compare(0, RirizCommand::C_MacroTag.size(),
                                                    RirizCommand::C_MacroTag) != 0 &&
                                    command.compare(0, RirizCommand::C_ReminderTag.size(),
                                                    RirizCommand::C_ReminderTag) != 0;
            command = expand(*m_ownerObject, command, is_address);
        }
        m_list.push_back(RirizCommand::from_fields(tag, title, command, m_executedCommands,
                                                   auto_start, auto_end));
    }
    return OmErrC_ok;
}

int EntryCommand::mark_command(const std::string& tag, bool& autoend)
{
    autoend = false;
    std::vector<std::string> tags;
    om_tokenise(m_executedCommands, RirizCommand::C_CommandSeparator[0], tags);
    bool listed = false;
    for (const std::string& t : tags) {
        listed = listed || t == tag;
    }
    // A tag is added once, however often its command is marked.
    if (!listed) {
        m_executedCommands += tag + RirizCommand::C_CommandSeparator;
    }
    OM_PROPAGATE(update_commands());
    // The flag is cleared on each turn, so it ends up true only when every command is executed and
    // the last one carries autoend. With the first of two executed and the second still open, it
    // is false.
    for (const RirizCommand& c : m_list) {
        autoend = false;
        if (!c.is_executed()) {
            break;
        }
        if (c.get_autoend()) {
            autoend = true;
        }
    }
    changed();
    return OmErrC_ok;
}

int EntryCommand::clear_command(const std::string& tag)
{
    std::vector<std::string> tags;
    om_tokenise(m_executedCommands, RirizCommand::C_CommandSeparator[0], tags);
    // Built anew in the form mark_command writes, each tag followed by a separator. Every copy of
    // the tag goes, and so do empty tokens.
    std::string kept;
    for (const std::string& t : tags) {
        if (!t.empty() && t != tag) {
            kept += t + RirizCommand::C_CommandSeparator;
        }
    }
    m_executedCommands = kept;
    OM_PROPAGATE(update_commands());
    changed();
    return OmErrC_ok;
}

int EntryCommand::reset_executed()
{
    m_executedCommands.clear();
    OM_PROPAGATE(update_commands());
    changed();
    return OmErrC_ok;
}

double EntryCommand::get_completed() const
{
    // No commands count as fully done, which also keeps the division below from a zero count. With
    // one of four commands executed the result is 0.25.
    if (m_list.empty()) {
        return 1.0;
    }
    int done = 0;
    for (const RirizCommand& c : m_list) {
        done += c.is_executed() ? 1 : 0;
    }
    return static_cast<double>(done) / static_cast<double>(m_list.size());
}
