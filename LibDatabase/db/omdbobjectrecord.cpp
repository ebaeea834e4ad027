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

namespace
{
// Reads into a scratch value: the field is accepted and dropped.
class OmSrlIgnore : public OmSrl
{
public:
    int read_text(const std::string&) override { return OmErrC_ok; }
    int write_text(std::string&, int) const override { return OmErrC_ok; }
};
} // namespace

int OmDBObject::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    Impl& d = *impl;

    OmSrlValue<int> id(m_id, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "I", id, true));
    OmSrlValue<char> state(m_state, static_cast<char>(E_StateNormal), -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "S", state));
    if (in != nullptr) {
        OmSrlIgnore ignore;
        OM_PROPAGATE(serialise_value(in, nullptr, tag, "E", ignore));
    }
    OmSrlValue<int> parent(m_parentId, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "P", parent));
    OM_PROPAGATE(serialise_string(in, out, tag, "C", d.containerTag, true));
    OM_PROPAGATE(serialise_string(in, out, tag, "M", d.memberTag, true));
    OmSrlValueVector<OmDBObjectLink> links(d.links);
    OM_PROPAGATE(serialise_value(in, out, tag, "L", links));
    OmSrlValue<int> spec(d.specId, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "O", spec));

    std::vector<std::string> lines;
    if (out != nullptr) {
        lines.reserve(static_cast<std::size_t>(d.variables.size()));
        for (const OmVariable* v : d.variables) {
            if (v->isderived()) {
                continue;
            }
            if (v->issysvalue()) {
                if (sysval_is_calculated(v->get_tag()) || v->isinitialised()) {
                    continue;
                }
            } else if (v->get_value().empty() && v->isinitialised()) {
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
        if (m_parentId == m_id) {
            m_parentId = -1;
        }
        for (OmVariable* v : d.variables) {
            v->mark_initialised();
        }
        for (const std::string& line : lines) {
            OM_PROPAGATE(var_from_string(line));
        }
        d.objectSerialised = true;
        trigger_update_vars();
    }

    if (!d.modifyLoc.empty() && d.modifyTime.is_ok()) {
        const std::int64_t age = OmDateUtils::now().get_time_t() - d.modifyTime.get_time_t();
        if (age > OmDate::C_DaySecs) {
            d.modifyLoc.clear();
        }
    }
    if (!d.modifyTime.is_ok()) {
        d.modifyTime = d.createTime;
    }
    return OmErrC_ok;
}

std::string OmDBObject::var_to_string(const OmVariable& variable) const
{
    std::string line = variable.get_tag();
    line += variable.isinitialised() ? "#1 " : "#0 ";
    line += om_stream_out(variable.get_value());
    return line;
}

int OmDBObject::var_from_string(const std::string& line)
{
    // The separator is "#", or a blank in the older form; the digit after it
    // must be followed by a blank.
    auto valid_at = [&line](std::size_t sep) {
        return sep != std::string::npos && sep + 2 < line.size() &&
               std::isdigit(static_cast<unsigned char>(line[sep + 1])) && line[sep + 2] == ' ';
    };
    std::size_t sep = line.find('#');
    const std::size_t blank = line.find(' ');
    if (!valid_at(sep) && blank < sep && valid_at(blank)) {
        // An older line whose value holds a "#".
        sep = blank;
    } else if (sep == std::string::npos) {
        sep = blank;
    }
    if (!valid_at(sep)) {
        return omerror(OmErrC_FileLineInvalid, OMLOC, "Invalid embedded variable %s", line.c_str());
    }
    const std::string tag = line.substr(0, sep);
    const bool initialised = line[sep + 1] == '1';
    const std::string value = om_stream_in(line.substr(sep + 3));
    if (OmVariable* v = get_var_by_tag(tag, false)) {
        v->set_value(value, initialised);
    } else {
        add_var(new OmVariable(tag, value, initialised));
    }
    trigger_update_vars();
    return OmErrC_ok;
}

// --- Variables -----------------------------------------------------------------------

int OmDBObject::get_nvars(bool inherited) const
{
    int n = 0;
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < 100000; ++depth) {
        n += o->impl->variables.size();
        if (!inherited) {
            break;
        }
        o = o->m_parent;
    }
    return n;
}

OmVariable* OmDBObject::get_var_by_index(int index, bool inherited) const
{
    if (index < 0) {
        return nullptr;
    }
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < 100000; ++depth) {
        const int n = o->impl->variables.size();
        if (index < n) {
            return o->impl->variables[index];
        }
        if (!inherited) {
            break;
        }
        index -= n;
        o = o->m_parent;
    }
    return nullptr;
}

OmVariable* OmDBObject::get_var_by_tag(const std::string& tag, bool inherited) const
{
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < 100000; ++depth) {
        for (OmVariable* v : o->impl->variables) {
            if (v->get_tag() == tag) {
                return v;
            }
        }
        if (!inherited) {
            break;
        }
        o = o->m_parent;
    }
    return nullptr;
}

bool OmDBObject::var_is_calculated(const std::string& tag) const
{
    const OmVariable* v = get_var_by_tag(tag, false);
    return v != nullptr && v->isderived();
}

OmVariable* OmDBObject::add_var(OmVariable* variable)
{
    if (variable == nullptr) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        return nullptr;
    }
    impl->variables.push_back(variable);
    trigger_update_vars();
    return variable;
}

int OmDBObject::remove_var_by_index(int index)
{
    if (index < 0 || index >= impl->variables.size()) {
        return OmErrC_ok;
    }
    impl->variables.remove(index);
    trigger_update_vars();
    mark_changed(OM_CHANGELOC, true);
    return OmErrC_ok;
}

void OmDBObject::clear_vars()
{
    for (int i = impl->variables.size() - 1; i >= 0; --i) {
        if (!impl->variables[i]->issysvalue()) {
            impl->variables.remove(i);
        }
    }
}

std::string OmDBObject::get_var_value(const std::string& tag, bool inherited) const
{
    const OmVariable* v = get_var_by_tag(tag, inherited);
    return v != nullptr ? v->get_value() : std::string();
}

void OmDBObject::set_var_value(const std::string& tag, const std::string& value, bool inherited)
{
    OmDBObject* owner = this;
    OmVariable* found = nullptr;
    for (int depth = 0; owner != nullptr && depth < 100000; ++depth) {
        for (OmVariable* v : owner->impl->variables) {
            if (v->get_tag() == tag) {
                found = v;
                break;
            }
        }
        if (found != nullptr || !inherited) {
            break;
        }
        owner = owner->m_parent;
    }
    if (found == nullptr) {
        owner = this;
        found = add_var(new OmVariable(tag, std::string(), false));
    }
    if (found->get_value() == value && found->isinitialised()) {
        return;
    }
    found->set_value(value, true);
    // The object that holds the variable is the one whose record changed.
    owner->trigger_update_vars();
    owner->mark_changed(OM_CHANGELOC, true);
}

int OmDBObject::update_vars()
{
    // No variable is derived before object specs are applied, so nothing needs
    // expanding yet.
    impl->triggerUpdateVars = false;
    return OmErrC_ok;
}

int OmDBObject::append_values(const OmDBObject& source, bool source_inherited,
                              bool target_inherited, bool overwrite)
{
    const int n = source.get_nvars(source_inherited);
    for (int i = 0; i < n; ++i) {
        const OmVariable* from = source.get_var_by_index(i, source_inherited);
        if (from == nullptr) {
            continue;
        }
        const OmVariable* own = get_var_by_tag(from->get_tag(), target_inherited);
        if (own != nullptr && !overwrite && own->isinitialised() && !own->get_value().empty()) {
            continue;
        }
        // Copied first: the source may be this object or one of its parents.
        const std::string tag = from->get_tag();
        const std::string value = from->get_value();
        set_var_value(tag, value, target_inherited);
    }
    trigger_update_vars();
    return OmErrC_ok;
}
