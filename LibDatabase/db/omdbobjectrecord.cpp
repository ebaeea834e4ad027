// The base fields of every stored record and the stored form of variables.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "omdatabase.h"
#include "omdbobject.h"
#include "omdbobjectimpl.h"

#include <cctype>
#include <utility>

namespace
{
// Reads into a scratch value: the field is accepted and dropped.
class OmSrlIgnore : public OmSrl
{
public:
    // Reports success whatever the text is, so an outdated field cannot fail the load.
    int read_text(const std::string&) override { return OmErrC_ok; }
    int write_text(std::string&, int) const override { return OmErrC_ok; }
};
} // namespace

// One pass serves both directions: fields are read when in is set and written when out is set,
// under the same tags and in the same order. The first step that fails ends the pass with its
// error. The version matters only to the nested children and scripts, which receive it unchanged.
int OmDBObject::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    Impl& d = *impl;

    OmSrlValue<int> id(m_id, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "I", id, true));
    OmSrlValue<char> state(m_state, static_cast<char>(E_StateNormal), -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "S", state));
    // The tag "E" is handled on reading only, so a record that still carries it loads, and the
    // field is gone after the next write.
    if (in != nullptr) {
        OmSrlIgnore ignore;
        OM_PROPAGATE(serialise_value(in, nullptr, tag, "E", ignore));
    }
    const int old_parent = m_parentId;
    OmSrlValue<int> parent(m_parentId, -1, -1);
    // The result is held back rather than propagated at once, so that parent_id_changed hears of
    // the previous parent even when this read fails part way.
    const int read_parent = serialise_value(in, out, tag, "P", parent);
    parent_id_changed(old_parent);
    OM_PROPAGATE(read_parent);
    OM_PROPAGATE(serialise_string(in, out, tag, "C", m_containerTag, true));
    OM_PROPAGATE(serialise_string(in, out, tag, "M", d.memberTag, true));
    OmSrlValueVector<OmDBObjectLink> links(d.links);
    OM_PROPAGATE(serialise_value(in, out, tag, "L", links));
    OmSrlValue<int> spec(d.specId, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "O", spec));

    std::vector<std::string> lines;
    if (out != nullptr) {
        lines.reserve(static_cast<std::size_t>(d.variablesMade.size()));
        for (const OmVariable* v : d.variablesMade) {
            // Derived variables are never stored, whatever their value or flag.
            if (v->isderived()) {
                continue;
            }
            // A system value gets a line only when it is not calculated and is still
            // uninitialised.
            if (v->issysvalue()) {
                if (sysval_is_calculated(v->get_tag()) || v->isinitialised()) {
                    continue;
                }
            } else if (v->get_value().empty() && v->isinitialised()) {
                // An empty, initialised value needs no line, because reading marks existing
                // variables as initialised before it applies the lines. An empty value that is not
                // initialised is still written, as "TAG#0 ", or its flag would be lost.
                continue;
            }
            lines.push_back(var_to_string(*v));
        }
    }
    OM_PROPAGATE(serialise_string_vector(in, out, tag, "V", lines));

    OmSrlValue<OmDate> create(d.createTime, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "CT", create));
    OmSrlValue<int> createId(d.createId, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "CI", createId));
    // A modify time equal to the create time is not written.
    const OmDate modifyDefault =
        out != nullptr && d.modifyTime == d.createTime ? d.modifyTime : OmDate::C_Blank;
    OmSrlValue<OmDate> modify(d.modifyTime, modifyDefault, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "MT", modify));
    OmSrlObjectArray<OmDBObject> children(d.children, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "MC", children));
    OmSrlObjectArray<OmDBScript> scripts(d.scripts, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "SC", scripts));

    if (in != nullptr) {
        // A record that names itself as parent would make any walk up the parents endless, so it
        // becomes parentless. The argument is the parent id it had until now, which equals its own
        // id.
        if (m_parentId == m_id) {
            m_parentId = -1;
            parent_id_changed(m_id);
        }
        // This must come before the lines are applied: each line then sets its own flag, and a
        // variable without a line stays initialised. In the other order a stored "#0" would be
        // overwritten.
        for (OmVariable* v : d.variablesMade) {
            v->mark_initialised();
        }
        d.variablesMade.reserve(d.variablesMade.size() + static_cast<int>(lines.size()));
        for (const std::string& line : lines) {
            OM_PROPAGATE(var_from_string(line));
        }
        d.objectSerialised = true;
        // Needed here as well as in var_from_string, since a record without variable lines never
        // gets there.
        trigger_update_vars();
    }

    // The location is kept for one day after the modification. An invalid modify time has no age
    // to measure, so the location then stays.
    if (!d.modifyLoc.empty() && d.modifyTime.is_ok()) {
        const std::int64_t age = OmDateUtils::now().get_time_t() - d.modifyTime.get_time_t();
        if (age > OmDate::C_DaySecs) {
            d.modifyLoc.clear();
        }
    }
    // This also restores a modify time that was left out on writing because it equalled the create
    // time.
    if (!d.modifyTime.is_ok()) {
        d.modifyTime = d.createTime;
    }
    return OmErrC_ok;
}

namespace
{
// True when the text holds a byte that the one-line form escapes or drops.
bool needs_escape(const std::string& text)
{
    for (const char c : text) {
        if (c == '\n' || c == '\\' || c == '\r' || c == '\0') {
            return true;
        }
    }
    return false;
}
} // namespace

// Builds the line that var_from_string takes apart: tag, "#", the initialised digit, a blank and
// the value. Tag "A" with the initialised value "x" gives "A#1 x".
std::string OmDBObject::var_to_string(const OmVariable& variable) const
{
    const std::string& tag = variable.get_tag();
    const std::string& value = variable.get_value();
    std::string line;
    // The 3 covers "#", the digit and the blank. Escaping can still make the line longer than
    // this.
    line.reserve(tag.size() + 3 + value.size());
    line += tag;
    line += variable.isinitialised() ? "#1 " : "#0 ";
    // Most values hold nothing to escape: no escaped copy to make and drop.
    if (needs_escape(value)) {
        line += om_stream_out(value);
    } else {
        line += value;
    }
    return line;
}

// Applies one stored line to the object: a variable that already has the tag is overwritten,
// otherwise a new one is added. A malformed line changes nothing and returns
// OmErrC_FileLineInvalid.
int OmDBObject::var_from_string(const std::string& line)
{
    // The separator is "#", or a blank in the older form; the digit after it
    // must be followed by a blank.
    auto valid_at = [&line](std::size_t sep) {
        // The size test comes first, so the two characters after the separator can be read. "A#0 "
        // just passes with sep 1, as 3 < 4, and yields an empty value; without its final blank it
        // is refused.
        return sep != std::string::npos && sep + 2 < line.size() &&
               std::isdigit(static_cast<unsigned char>(line[sep + 1])) && line[sep + 2] == ' ';
    };
    std::size_t sep = line.find('#');
    const std::size_t blank = line.find(' ');
    // In "A 1 x#2" the "#" at 5 has no digit and blank after it, while the blank at 1 does. The
    // separator moves to 1 and the value is "x#2".
    if (!valid_at(sep) && blank < sep && valid_at(blank)) {
        // An older line whose value holds a "#".
        sep = blank;
    } else if (sep == std::string::npos) {
        sep = blank;
    }
    if (!valid_at(sep)) {
        return omerror(OmErrC_FileLineInvalid, OMLOC, "Invalid embedded variable %s", line.c_str());
    }
    std::string tag = line.substr(0, sep);
    // Only the digit 1 means initialised; any other digit passes the check and counts as not
    // initialised.
    const bool initialised = line[sep + 1] == '1';
    const std::size_t start = sep + 3;
    // Without a backslash there is nothing to unescape: take the text as is.
    std::string value = line.find('\\', start) == std::string::npos
                            ? line.substr(start)
                            : om_stream_in(line.substr(start));
    if (OmVariable* v = get_var_by_tag(tag, false)) {
        v->set_value(std::move(value), initialised);
    } else {
        add_var(new OmVariable(std::move(tag), std::move(value), initialised));
    }
    trigger_update_vars();
    return OmErrC_ok;
}
