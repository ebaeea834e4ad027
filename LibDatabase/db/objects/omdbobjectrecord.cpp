// The base fields of every stored record and the stored form of variables.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlescape.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "omdbobject.h"
#include "omdbobjectimpl.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
// Reads into a scratch value: the field is accepted and dropped.
class OmSrlIgnore : public OmSrl
{
public:
    int read_text(const std::string&) override { return OmErrC_ok; }
    int write_text(std::string&, int) const override { return OmErrC_ok; }
};

// A record's id: a whole number and nothing after it. Read leniently, an id
// like "12abc" would become 12, and the record be taken for another one.
class OmSrlRecordId final : public OmSrlTextBinder
{
public:
    explicit OmSrlRecordId(int& member) : m_member(&member) {}
    bool is_default() const override { return *m_member == -1; }
    void set_to_default() override { *m_member = -1; }
    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        const std::string shown(text.substr(0, 40));
        if (error == std::errc::result_out_of_range && at == end) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The id \"%s\" of a record is a whole number outside the ids 1 to "
                           "%d; the file is damaged.",
                           shown.c_str(), OmDatabase::C_MaxObjectId);
        }
        if (error != std::errc() || at != end || text.empty()) {
            return omerror(OmErrC_FileInvalid, OMLOC,
                           "The id \"%s\" of a record is not a whole number; the file is "
                           "damaged.",
                           shown.c_str());
        }
        *m_member = value;
        return OmErrC_ok;
    }
    int write_text(std::string& text, int) const override
    {
        omsrl::append_value(text, *m_member, -1);
        return OmErrC_ok;
    }

private:
    int* m_member;
};

// The variable lines of a record as they are read, kept in one text: the
// lines are applied once every field is read, and a text of their own each
// cost an allocation per variable.
class OmSrlVarLines : public OmSrl
{
public:
    bool handle_multiple() const override { return true; }
    int start_read() override
    {
        m_text.clear();
        m_ends.clear();
        return OmErrC_ok;
    }
    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        if (m_ends.empty()) {
            m_text.reserve(C_Room);
            m_ends.reserve(C_Lines);
        }
        m_text.append(text);
        m_ends.push_back(m_text.size());
        return OmErrC_ok;
    }
    // Only read through: records are written from the variables.
    int write_text(std::string&, int) const override { return OmErrC_ok; }
    std::size_t size() const { return m_ends.size(); }
    std::string_view line(std::size_t index) const
    {
        const std::size_t start = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_text).substr(start, m_ends[index] - start);
    }

private:
    static constexpr std::size_t C_Room = 256;
    static constexpr std::size_t C_Lines = 16;
    std::string m_text;
    std::vector<std::size_t> m_ends;
};
// The base field tags combined with one outer tag. Every stored object of a
// file has the same outer tag: they are made once for the tag last used on
// the thread rather than once per field of every record. A record holds its
// own reference, since the children it reads may use another outer tag.
struct FieldTags {
    std::string outer;
    std::string s, e, p, c, m, l, o, v, ct, ci, mt, mc, sc;
};

std::shared_ptr<const FieldTags> field_tags(const std::string& outer)
{
    thread_local std::shared_ptr<const FieldTags> last;
    if (!last || last->outer != outer) {
        auto made = std::make_shared<FieldTags>();
        made->outer = outer;
        OmObject::make_ctag(outer, "S", made->s);
        OmObject::make_ctag(outer, "E", made->e);
        OmObject::make_ctag(outer, "P", made->p);
        OmObject::make_ctag(outer, "C", made->c);
        OmObject::make_ctag(outer, "M", made->m);
        OmObject::make_ctag(outer, "L", made->l);
        OmObject::make_ctag(outer, "O", made->o);
        OmObject::make_ctag(outer, "V", made->v);
        OmObject::make_ctag(outer, "CT", made->ct);
        OmObject::make_ctag(outer, "CI", made->ci);
        OmObject::make_ctag(outer, "MT", made->mt);
        OmObject::make_ctag(outer, "MC", made->mc);
        OmObject::make_ctag(outer, "SC", made->sc);
        last = std::move(made);
    }
    return last;
}

// Tags of one record mostly differ at their end: that byte is compared first.
bool same_record_tag(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && (b.empty() || (a.back() == b.back() && a.compare(b) == 0));
}
} // namespace

int OmDBObject::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    Impl& d = *impl;
    const std::shared_ptr<const FieldTags> tags = field_tags(tag);
    const FieldTags& t = *tags;
    const std::string& none = C_EmptyString;

    OmSrlRecordId id(m_id);
    // The id keeps the outer tag: when its combined tag is absent, it is
    // matched on its own part.
    OM_SRL_PROPAGATE(serialise_value(in, out, tag, "I", id, true));
    OmSrlValue<char> state(m_state, static_cast<char>(E_StateNormal), -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, t.s, state));
    if (in != nullptr) {
        OmSrlIgnore ignore;
        OM_SRL_PROPAGATE(serialise_value(in, nullptr, none, t.e, ignore));
    }
    const int old_parent = m_parentId;
    OmSrlValue<int> parent(m_parentId, -1, -1);
    const int read_parent = serialise_value(in, out, none, t.p, parent);
    parent_id_changed(old_parent);
    OM_SRL_PROPAGATE(read_parent);
    OM_SRL_PROPAGATE(serialise_string(in, out, none, t.c, m_containerTag, true));
    OM_SRL_PROPAGATE(serialise_string(in, out, none, t.m, d.memberTag, true));
    OmSrlValueVector<OmDBObjectLink> links(d.links);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, t.l, links));
    OmSrlValue<int> spec(d.specId, -1, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, t.o, spec));

    std::vector<std::string> lines;
    OmSrlVarLines read_lines;
    if (out != nullptr) {
        const int count = d.variablesMade.size();
        for (int i = 0; i < count; ++i) {
            const OmVariable* v = d.variablesMade[i];
            if (v->isderived()) {
                continue;
            }
            if (v->issysvalue()) {
                if (v->isinitialised() || sysval_is_calculated(v->get_tag())) {
                    continue;
                }
            } else if (v->get_value().empty() && v->isinitialised()) {
                continue;
            }
            // Most records write no variable: no room taken for them.
            if (lines.empty()) {
                lines.reserve(static_cast<std::size_t>(count - i));
            }
            lines.push_back(var_to_string(*v));
        }
    }
    if (out != nullptr) {
        OM_SRL_PROPAGATE(serialise_string_vector(in, out, none, t.v, lines));
        // Read and written in one call: the lines written are the ones read.
        if (in != nullptr) {
            for (const std::string& line : lines) {
                read_lines.read_view(line);
            }
        }
    } else if (in != nullptr) {
        OM_SRL_PROPAGATE(serialise_value(in, nullptr, none, t.v, read_lines));
    }

    OmSrlValue<OmDate> create(d.createTime, OmDate::C_Blank, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, t.ct, create));
    OmSrlValue<int> createId(d.createId, -1, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, t.ci, createId));
    // A modify time equal to the create time is not written.
    const OmDate modifyDefault =
        out != nullptr && d.modifyTime == d.createTime ? d.modifyTime : OmDate::C_Blank;
    OmSrlValue<OmDate> modify(d.modifyTime, modifyDefault, -1);
    OM_SRL_PROPAGATE(serialise_value(in, out, none, t.mt, modify));
    OmSrlObjectArray<OmDBObject> children(d.children, version);
    OM_SRL_PROPAGATE(serialise_object(in, out, none, t.mc, children));
    OmSrlObjectArray<OmDBScript> scripts(d.scripts, version);
    OM_SRL_PROPAGATE(serialise_object(in, out, none, t.sc, scripts));

    if (in != nullptr) {
        if (m_parentId == m_id) {
            m_parentId = -1;
            parent_id_changed(m_id);
        }
        for (OmVariable* v : d.variablesMade) {
            v->mark_initialised();
        }
        d.variablesMade.reserve(d.variablesMade.size() + static_cast<int>(read_lines.size()));
        for (std::size_t i = 0; i < read_lines.size(); ++i) {
            OM_SRL_PROPAGATE(var_from_string(read_lines.line(i)));
        }
        d.objectSerialised = true;
        trigger_update_vars();
    }

    if (!d.modifyLoc.empty() && d.modifyTime.is_ok()) {
        const std::int64_t age = OmDateUtils::now().get_time_t() - d.modifyTime.get_time_t();
        // An age of a day of time.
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
    const std::string& tag = variable.get_tag();
    const std::string& value = variable.get_value();
    std::string line;
    line.reserve(tag.size() + 3 + value.size());
    line += tag;
    line += variable.isinitialised() ? "#1 " : "#0 ";
    // Most values hold nothing to escape: the copy checks them on the way,
    // and only the rare one that does is escaped again.
    const std::size_t at = line.size();
    line.resize(at + value.size());
    if (!om_srl_copy_plain(&line[at], value)) {
        line.resize(at);
        om_srl_escape_append(line, value);
    }
    return line;
}

int OmDBObject::var_from_string(std::string_view line)
{
    // An empty line names no variable: nothing to keep, nothing to refuse.
    if (line.empty()) {
        return OmErrC_ok;
    }
    // The separator is "#", or a blank in the older form; the digit after it
    // must be followed by a blank.
    auto valid_at = [line](std::size_t sep) {
        return sep != std::string_view::npos && sep + 2 < line.size() &&
               std::isdigit(static_cast<unsigned char>(line[sep + 1])) && line[sep + 2] == ' ';
    };
    std::size_t sep = line.find('#');
    const std::size_t blank = line.find(' ');
    if (!valid_at(sep) && blank < sep && valid_at(blank)) {
        // An older line whose value holds a "#".
        sep = blank;
    } else if (sep == std::string_view::npos) {
        sep = blank;
    }
    if (!valid_at(sep)) {
        return omerror(OmErrC_FileLineInvalid, OMLOC, "Invalid embedded variable %s",
                       std::string(line).c_str());
    }
    const std::string_view tag = line.substr(0, sep);
    const bool initialised = line[sep + 1] == '1';
    const std::string_view text = line.substr(sep + 3);
    // Without a backslash there is nothing to unescape: take the text as is.
    std::string value;
    if (text.find('\\') == std::string_view::npos) {
        value.assign(text);
    } else {
        om_stream_in_append(value, text);
    }
    const OmPtrArray<OmVariable>& vars = impl->vars();
    OmVariable* found = nullptr;
    for (OmVariable* v : vars) {
        if (same_record_tag(v->get_tag(), tag)) {
            found = v;
            break;
        }
    }
    if (found != nullptr) {
        found->set_value(std::move(value), initialised);
    } else {
        add_var(vars.size() > 0 ? new OmVariable(std::string(tag), std::move(value), initialised,
                                                 *vars[vars.size() - 1])
                                : new OmVariable(std::string(tag), std::move(value), initialised));
    }
    trigger_update_vars();
    return OmErrC_ok;
}
