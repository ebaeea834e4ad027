// The stored record of a project entry: its type, the fields old files kept
// in the entry itself, the repeat rule, the parts' fields and the base
// entry under "D".
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"
#include "ririzentry.h"
#include "ririzentryimpl.h"

namespace
{
// Made once: every record read or written names the base entry's tag.
const std::string C_BaseEntryTag = "D";
} // namespace

int RirizEntry::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    Impl& d = *impl;
    const bool as_made = d.ruleAsMade;
    if (in != nullptr) {
        d.ruleAsMade = false;
    }
    OmSrlValue<char> type(d.entryType.orig, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, tag, "et", type));
    if (version <= 9) {
        OM_SRL_PROPAGATE(serialise_string(in, out, tag, "t", m_summary, true));
        OM_SRL_PROPAGATE(serialise_string(in, out, tag, "e", m_text, true));
        OmSrlValue<bool> bookmark(m_bookmark, false, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, tag, "bm", bookmark));
        OmSrlValue<bool> preserve(m_preserve, false, -1);
        OM_SRL_PROPAGATE(serialise_value(in, out, tag, "ps", preserve));
    }
    OmSrlRepeatRule rule(d.repeat, *this);
    OM_SRL_PROPAGATE(serialise_value(in, out, tag, "Re", rule));
    OM_SRL_PROPAGATE(d.props.serialise(in, out, tag, version));
    OM_SRL_PROPAGATE(d.due.serialise(in, out, tag, version));
    // A part read blank stays unmade; one not made writes nothing, as a
    // blank part writes none of its fields.
    const auto part_record = [&](auto& lazy) {
        if (in == nullptr && !lazy.is_made()) {
            return static_cast<int>(OmErrC_ok);
        }
        return lazy.work(this, [&](auto& part) { return part.serialise(in, out, tag, version); });
    };
    OM_SRL_PROPAGATE(part_record(d.baseline));
    OM_SRL_PROPAGATE(d.oldRepeat.serialise(in, out, tag, version));
    OM_SRL_PROPAGATE(d.priority.serialise(in, out, tag, version));
    OM_SRL_PROPAGATE(part_record(d.spent));
    OM_SRL_PROPAGATE(d.time.serialise(in, out, tag, version));
    OM_SRL_PROPAGATE(d.plan.serialise(in, out, tag, version));
    OM_SRL_PROPAGATE(d.depend.serialise(in, out, tag, version));
    OM_SRL_PROPAGATE(part_record(d.command));
    OM_SRL_PROPAGATE(OmDEntry::serialise(in, out, C_BaseEntryTag, version));
    if (in != nullptr) {
        d.entryType.calc = d.entryType.orig;
        if (d.command.is_made()) {
            OM_SRL_PROPAGATE(d.command.edit(this).update_commands());
        }
        // The rule of an old file's repeat fields was set up from them; one
        // read from "Re" is set up for the entry; without either the rule is
        // the blank one of the entry's kind.
        // A rule that does not repeat in a record of this version is the
        // blank one of an object entry or one read from "Re" (there are no
        // other repeat fields): set up for the entry's kind, it is what the
        // reset would leave, without a copy of a blank rule.
        if (d.repeat.is_repeating() || (as_made && version >= 15 && get_capability() != 0)) {
            OM_SRL_PROPAGATE(d.repeat.initialise(this));
        } else {
            OM_SRL_PROPAGATE(rule.finish_read(as_made && get_capability() == 0));
        }
        if (version <= 9) {
            OM_SRL_PROPAGATE(remap_container("E", ZaZorad::C_EntryTag));
        }
    }
    return OmErrC_ok;
}
