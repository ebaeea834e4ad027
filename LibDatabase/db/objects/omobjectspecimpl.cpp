#include "omobjectspecimpl.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/extract.h"
#include "LibObject/object/omsrlobject.h"
#include "omdbobject.h"
#include "omdbparser.h"
#include "omdbscript.h"
#include "omobjectspecchild.h"
#include "omspecparser.h"
#include "omvarspec.h"

#include <algorithm>
#include <ostream>

OmObjectSpecImpl::OmObjectSpecImpl(OmDBObject* owner, const std::string& name) : m_owner(owner)
{
    set_defaults();
    m_name = name;
}

OmObjectSpecImpl& OmObjectSpecImpl::operator=(const OmObjectSpecImpl& other)
{
    if (this == &other) {
        return *this;
    }
    m_name = other.m_name;
    OmVarSpec::note_edit();
    m_varSpec.clear();
    for (const OmVarSpec* v : other.m_varSpec) {
        m_varSpec.push_back(new OmVarSpec(*v));
    }
    m_child.clear();
    for (const OmObjectSpecChild* c : other.m_child) {
        m_child.push_back(new OmObjectSpecChild(*c));
    }
    m_inherit = other.m_inherit;
    m_baseOnly = other.m_baseOnly;
    m_defunct = other.m_defunct;
    m_text = other.m_text;
    m_fileName = other.m_fileName;
    m_fileLine = other.m_fileLine;
    return *this;
}

OmObjectSpecImpl::~OmObjectSpecImpl()
{
    OmVarSpec::note_edit();
}

bool OmObjectSpecImpl::operator==(const OmObjectSpecImpl& other) const
{
    if (m_name != other.m_name || m_varSpec.size() != other.m_varSpec.size() ||
        m_child.size() != other.m_child.size() || m_inherit != other.m_inherit ||
        m_baseOnly != other.m_baseOnly || m_defunct != other.m_defunct || m_text != other.m_text ||
        m_fileName != other.m_fileName || m_fileLine != other.m_fileLine) {
        return false;
    }
    for (int i = 0; i < m_varSpec.size(); ++i) {
        if (*m_varSpec[i] != *other.m_varSpec[i]) {
            return false;
        }
    }
    for (int i = 0; i < m_child.size(); ++i) {
        if (*m_child[i] != *other.m_child[i]) {
            return false;
        }
    }
    return true;
}

void OmObjectSpecImpl::set_defaults()
{
    m_name.clear();
    OmVarSpec::note_edit();
    m_varSpec.clear();
    m_child.clear();
    m_inherit.clear();
    m_baseOnly = false;
    m_defunct = false;
    m_text.clear();
    m_fileName.clear();
    m_fileLine = 0;
}

std::ostream& OmObjectSpecImpl::dump(std::ostream& os, int indent) const
{
    OmDump d("OmObjectSpecImpl", os, indent);
    d.add("m_name", m_name);
    for (int i = 0; i < m_varSpec.size(); ++i) {
        d.write_heading("m_varSpec", i);
        m_varSpec[i]->dump(os, d.get_indent() + 1);
    }
    for (int i = 0; i < m_child.size(); ++i) {
        d.write_heading("m_child", i);
        m_child[i]->dump(os, d.get_indent() + 1);
    }
    for (std::size_t i = 0; i < m_inherit.size(); ++i) {
        d.add("m_inherit", m_inherit[i], static_cast<int>(i));
    }
    d.add("m_baseOnly", m_baseOnly);
    d.add("m_defunct", m_defunct);
    d.add("m_text", m_text);
    d.add("m_fileName", m_fileName);
    d.add("m_fileLine", m_fileLine);
    return d.write();
}

int OmObjectSpecImpl::serialise(OmObject& host, std::istream* in, std::ostream* out,
                                const std::string& tag, int version)
{
    OM_PROPAGATE(host.serialise_string(in, out, tag, "name", m_name));
    // The variable specs and child rules follow from the text: read when a
    // record holds them, never written.
    if (in != nullptr) {
        OmVarSpec::note_edit();
    }
    OmSrlObjectArray<OmVarSpec> vars(m_varSpec, version);
    OM_PROPAGATE(host.serialise_object(in, nullptr, tag, "varSpec", vars));
    OmSrlObjectArray<OmObjectSpecChild> children(m_child, version);
    OM_PROPAGATE(host.serialise_object(in, nullptr, tag, "child", children));
    std::string base_only = m_baseOnly ? "1" : "";
    OM_PROPAGATE(host.serialise_string(in, out, tag, "baseOnly", base_only, true));
    std::string defunct = m_defunct ? "1" : "";
    OM_PROPAGATE(host.serialise_string(in, out, tag, "defunct", defunct, true));
    OM_PROPAGATE(host.serialise_string_vector(in, out, tag, "inherit", m_inherit));
    OM_PROPAGATE(host.serialise_string(in, out, tag, "text", m_text));
    if (in != nullptr) {
        m_baseOnly = base_only == "1";
        m_defunct = defunct == "1";
        m_fileName.clear();
        m_fileLine = 0;
    }
    return OmErrC_ok;
}

void OmObjectSpecImpl::set_file_info(const std::string& file, int line)
{
    m_fileName = file;
    m_fileLine = line;
}

OmVarSpec* OmObjectSpecImpl::get_varspec_by_name(const std::string& tag) const
{
    for (OmVarSpec* v : m_varSpec) {
        if (v->get_tag() == tag) {
            return v;
        }
    }
    return nullptr;
}

int OmObjectSpecImpl::get_nassoc(const std::string& name) const
{
    int n = 0;
    for (const OmVarSpec* v : m_varSpec) {
        n += v->match_assoc(name) ? 1 : 0;
    }
    return n;
}

OmVarSpec* OmObjectSpecImpl::get_assoc_by_index(const std::string& name, int index) const
{
    int n = 0;
    for (OmVarSpec* v : m_varSpec) {
        if (v->match_assoc(name) && n++ == index) {
            return v;
        }
    }
    return nullptr;
}

int OmObjectSpecImpl::add_varspec(OmVarSpec* varspec)
{
    if (varspec != nullptr && get_varspec_by_name(varspec->get_tag()) != nullptr) {
        delete varspec;
        return OmErrC_ok;
    }
    OmVarSpec::note_edit();
    return m_varSpec.push_back(varspec);
}

OmObjectSpecChild* OmObjectSpecImpl::get_child_by_index(int index) const
{
    return index >= 0 && index < m_child.size() ? m_child[index] : nullptr;
}

OmObjectSpecChild* OmObjectSpecImpl::get_child_by_name(const std::string& member_tag) const
{
    for (OmObjectSpecChild* c : m_child) {
        if (c->get_member_tag() == member_tag) {
            return c;
        }
    }
    return nullptr;
}

int OmObjectSpecImpl::add_child(OmObjectSpecChild* child)
{
    return m_child.push_back(child);
}

std::string OmObjectSpecImpl::get_inherited_by_index(int index) const
{
    return index >= 0 && index < get_ninherited() ? m_inherit[static_cast<std::size_t>(index)]
                                                  : std::string();
}

std::vector<std::string> OmObjectSpecImpl::get_inherited(bool with_own_name) const
{
    std::vector<std::string> names = m_inherit;
    if (with_own_name) {
        names.push_back(m_name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool OmObjectSpecImpl::referenced(const std::string& name) const
{
    if (std::find(m_inherit.begin(), m_inherit.end(), name) != m_inherit.end()) {
        return true;
    }
    for (const OmObjectSpecChild* c : m_child) {
        if (c->get_spec_name() == name) {
            return true;
        }
    }
    return false;
}

int OmObjectSpecImpl::clear_variables()
{
    OmVarSpec::note_edit();
    m_varSpec.clear();
    m_child.clear();
    m_inherit.clear();
    if (m_owner != nullptr) {
        OM_PROPAGATE(m_owner->clear_scripts());
    }
    m_baseOnly = false;
    m_defunct = false;
    return OmErrC_ok;
}

int OmObjectSpecImpl::parse(int* line)
{
    int local = 0;
    int& out = line != nullptr ? *line : local;
    out = -1;
    if (!OmDBParser::is_valid_name(m_name)) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "The \"%s\" spec name is invalid - It should only contain letters, "
                          "numbers or the \"_\" character",
                          m_name.c_str());
    }
    OmSpecParser parser;
    const int r = parser.tokenise(m_text);
    if (isomerr(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    local = 0;
    const int p = parser.parse(out, m_fileName, m_fileLine, *this);
    if (isomwarn(p)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return p;
}

int OmObjectSpecImpl::apply_inheritance(const OmObjectSpecImpl& base)
{
    if (&base == this) {
        return OmErrC_ok;
    }
    OmVarSpec::note_edit();
    for (const OmVarSpec* v : base.m_varSpec) {
        OmVarSpec* mine = get_varspec_by_name(v->get_tag());
        if (mine == nullptr) {
            m_varSpec.push_back(new OmVarSpec(*v));
        } else if (!mine->defined_in_spec()) {
            *mine = *v;
        }
    }
    for (const OmObjectSpecChild* c : base.m_child) {
        if (get_child_by_name(c->get_member_tag()) == nullptr) {
            m_child.push_back(new OmObjectSpecChild(*c));
        }
    }
    if (m_owner != nullptr && base.m_owner != nullptr) {
        for (int i = 0; i < base.m_owner->get_nscripts(); ++i) {
            const OmDBScript* s = base.m_owner->get_script_no(i);
            if (s != nullptr && m_owner->get_script(s->get_name()) == nullptr) {
                OM_PROPAGATE(m_owner->add_script(new OmDBScript(*s)));
            }
        }
    }
    for (const std::string& name : base.m_inherit) {
        if (std::find(m_inherit.begin(), m_inherit.end(), name) == m_inherit.end()) {
            m_inherit.push_back(name);
        }
    }
    return OmErrC_ok;
}

int OmObjectSpecImpl::handle_rename(const std::string& old_name, const std::string& new_name)
{
    const std::string keyword = OmSpecParser::C_Inherits + " ";
    const std::string end(1, OmDBParser::C_EndLine);
    m_text = om_replace_substr(m_text, keyword + old_name + end, keyword + new_name + end, false);
    m_text = om_replace_substr(
        m_text, OmSpecParser::C_SpecNameStart + old_name + OmSpecParser::C_SpecNameEnd,
        OmSpecParser::C_SpecNameStart + new_name + OmSpecParser::C_SpecNameEnd, false);
    return OmErrC_ok;
}

namespace
{

// A line the exchange file misreads: after blanks it begins with "}" (the
// reader ends the block there) or with ">" (the reader refuses it).
bool bad_line_at(const std::string& text, std::size_t start)
{
    const std::size_t first = text.find_first_not_of(" \t\r", start);
    return first < text.size() && (text[first] == '}' || text[first] == '>');
}

// The content as a quoted string with escapes, on one line; false when a
// backslash stands where the string form cannot say it.
bool quote_content(const std::string& content, std::string& out)
{
    out = "\"";
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            const char next = i + 1 < content.size() ? content[i + 1] : '\0';
            if (next == '\0' || next == '\\' || next == 'n' || next == '"' || next == '\n') {
                return false;
            }
            out += "\\\\";
        } else {
            out += c;
        }
    }
    out += "\"";
    return true;
}

// The text in a form the exchange file reads back to the same tokens with
// the same lines. A raw block that opens a line is written as a quoted
// string; one with a misread line inside ends before that line and goes on
// as a quoted string, which the tokeniser joins to it. Returns the 1-based
// line that has no such form, or 0.
int exchange_text(const std::string& text, std::string& out)
{
    out.clear();
    const std::size_t n = text.size();
    int line = 1;
    std::size_t i = 0;
    bool blank_so_far = true; // only blanks since the start of the line
    while (i < n) {
        const char c = text[i];
        const bool opener = c == '>' && i + 1 < n && text[i + 1] == '"';
        if (blank_so_far && (c == '}' || (c == '>' && !opener))) {
            return line;
        }
        if (c == '\r') {
            // The reader drops every carriage return.
            return line;
        }
        if (c == '#') {
            const std::size_t end = text.find('\n', i);
            const std::size_t stop = end == std::string::npos ? n : end + 1;
            // A carriage return in a comment changes nothing when dropped.
            for (std::size_t k = i; k < stop; ++k) {
                if (text[k] != '\r') {
                    out += text[k];
                }
            }
            line += end == std::string::npos ? 0 : 1;
            blank_so_far = true;
            i = stop;
            continue;
        }
        if (c == '"') {
            std::size_t j = i + 1;
            char previous = '"';
            for (; j < n; ++j) {
                if (text[j] == '"' && previous != '\\') {
                    break;
                }
                if (text[j] == '\n' && bad_line_at(text, j + 1)) {
                    return line + 1;
                }
                if (text[j] == '\r') {
                    return line;
                }
                line += text[j] == '\n' ? 1 : 0;
                previous = text[j];
            }
            const std::size_t stop = j < n ? j + 1 : n;
            out.append(text, i, stop - i);
            blank_so_far = false;
            i = stop;
            continue;
        }
        if (opener) {
            const bool skip_lf = i + 2 < n && text[i + 2] == '\n';
            const std::size_t start = i + 2 + (skip_lf ? 1 : 0);
            std::size_t j = start;
            std::size_t split = std::string::npos;
            int content_lines = 0;
            int split_line = 0;
            for (; j < n; ++j) {
                if (text[j] == '"' && j + 1 < n && text[j + 1] == '<' && text[j - 1] != '\\') {
                    break;
                }
                if (text[j] == '\r') {
                    return line + (skip_lf ? 1 : 0) + content_lines;
                }
                const bool at_line_start = j == start ? skip_lf : text[j - 1] == '\n';
                if (split == std::string::npos && at_line_start && bad_line_at(text, j)) {
                    split = j;
                    split_line = line + (skip_lf ? 1 : 0) + content_lines;
                }
                content_lines += text[j] == '\n' ? 1 : 0;
            }
            const std::size_t closer = j;
            std::string quoted;
            if (blank_so_far) {
                if (!quote_content(text.substr(start, closer - start), quoted)) {
                    return line;
                }
                out += quoted;
            } else if (split == std::string::npos) {
                out.append(text, i, (closer < n ? closer + 2 : n) - i);
            } else {
                if (!quote_content(text.substr(split, closer - split), quoted)) {
                    return split_line;
                }
                out.append(text, i, split - i);
                out += "\"< " + quoted;
            }
            line += (skip_lf ? 1 : 0) + content_lines;
            blank_so_far = false;
            i = closer < n ? closer + 2 : n;
            continue;
        }
        if (c == '\n') {
            ++line;
            blank_so_far = true;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            blank_so_far = false;
        }
        out += c;
        ++i;
    }
    return 0;
}

} // namespace

int OmObjectSpecImpl::export_spec(std::ostream& out) const
{
    // The exchange file ends a spec's block at a line that begins with "}"
    // (after blanks), refuses one that begins with ">" and drops carriage
    // returns. The text is
    // written in a form that reads back the same; what has no such form is
    // refused before anything is written.
    std::string text;
    int bad = exchange_text(m_text, text);
    for (std::size_t start = 0, line_no = 1; bad == 0 && start <= text.size(); ++line_no) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (bad_line_at(text, start) && text.find_first_not_of(" \t\r", start) < end) {
            bad = static_cast<int>(line_no);
        }
        start = end + 1;
    }
    if (bad != 0) {
        return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                          "The spec %s cannot be exported: its line %d cannot be written to the "
                          "spec file as it is.",
                          m_name.c_str(), bad);
    }
    out << OmDBParser::C_ExportSpecSep << '\n' << std::flush;
    out << OmSpecParser::C_ExportSpecStart << m_name << '\n' << std::flush;
    out << text;
    if (text.empty() || text.back() != '\n') {
        out << '\n';
    }
    out << std::flush;
    out << OmSpecParser::C_ExportSpecEnd << '\n' << std::flush;
    if (!out) {
        return omerror(OmErrC_FileWrite, OMLOC, "Could not write the spec %s.", m_name.c_str());
    }
    return OmErrC_ok;
}

int OmObjectSpecImpl::add_script(const std::string& name, const std::string& script,
                                 const std::string& shortcut)
{
    if (m_owner == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "The spec %s cannot hold scripts.",
                       m_name.c_str());
    }
    return m_owner->add_script(new OmDBScript(name, script, shortcut));
}
