/*
 * Keeps a query as text along with its conditions, fields and prompts. m_text is the source as
 * written, while m_expanded, m_bound and m_isBound belong to its current preparation and are reset
 * when the text is set or the query is serialised. The three lists own their entries, and the
 * accessors hand out pointers into them. Before a save the text is parsed again, ahead of writing
 * the lists. Prompt values can be read out and supplied again by position.
 */
#include "omquery.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlobject.h"
#include "omquerycond.h"
#include "omqueryfield.h"
#include "omqueryparser.h"
#include "omqueryprompt.h"

#include <ostream>

// Built on the first call, so a code that holds this function's address does not depend on the
// order in which statics are initialised.
const OmErrCodeTable& om_query_error_codes()
{
    static const OmErrCodeTable table(std::vector<OmErrCodeTable::Entry>{
        {"OmErrC_MissingObjectType", "Object type missing from the query."}});
    return table;
}

// 0 is the entry's position in the table above; a new code goes after the existing entries, or
// this number has to move with its entry.
const OmErrCodeVar OmQuery::OmErrC_MissingObjectType(&om_query_error_codes, 0);

OmQuery::OmQuery()
{
    set_defaults(false);
}

OmQuery::OmQuery(const OmQuery& other) : OmDBObject(other)
{
    set_defaults(false);
    *this = other;
}

OmQuery& OmQuery::operator=(const OmQuery& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_dateRange = other.m_dateRange;
        m_format = other.m_format;
        m_name = other.m_name;
        m_text = other.m_text;
        m_expanded = other.m_expanded;
        copy_lists(other);
        m_fileName = other.m_fileName;
        m_fileLine = other.m_fileLine;
        m_bound = other.m_bound;
        m_isBound = other.m_isBound;
    }
    return *this;
}

void OmQuery::copy_lists(const OmQuery& other)
{
    // The owning arrays copy each condition as its own class.
    m_condition = other.m_condition;
    m_field = other.m_field;
    m_prompt = other.m_prompt;
}

OmQuery::~OmQuery() = default;

bool OmQuery::operator==(const OmQuery& other) const
{
    // The binding state is left out, so a bound and an unbound copy of a query are equal. List
    // sizes are compared here because the loops below index both lists by the size of this one.
    if (!OmDBObject::operator==(other) || m_dateRange != other.m_dateRange ||
        m_format != other.m_format || m_name != other.m_name || m_text != other.m_text ||
        m_expanded != other.m_expanded || m_condition.size() != other.m_condition.size() ||
        m_field.size() != other.m_field.size() || m_prompt.size() != other.m_prompt.size() ||
        m_fileName != other.m_fileName || m_fileLine != other.m_fileLine) {
        return false;
    }
    for (int i = 0; i < m_condition.size(); ++i) {
        if (!(*m_condition[i] == *other.m_condition[i])) {
            return false;
        }
    }
    for (int i = 0; i < m_field.size(); ++i) {
        if (!(*m_field[i] == *other.m_field[i])) {
            return false;
        }
    }
    for (int i = 0; i < m_prompt.size(); ++i) {
        if (!(*m_prompt[i] == *other.m_prompt[i])) {
            return false;
        }
    }
    return true;
}

void OmQuery::set_defaults(bool full)
{
    if (full) {
        OmDBObject::set_defaults(true);
    }
    m_dateRange.set_blank();
    m_format.clear();
    m_name.clear();
    m_text.clear();
    m_expanded.clear();
    m_condition.clear();
    m_field.clear();
    m_prompt.clear();
    m_fileName.clear();
    // No line is known until set_file_info is called.
    m_fileLine = -1;
    m_bound.clear();
    m_isBound = false;
    register_omobject();
}

void OmQuery::register_omobject()
{
    register_objectname<OmQuery>("OmQuery");
}

int OmQuery::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQuery>(out, from, "OmQuery");
}

// One body both reads and writes, so the order of these steps is the order in the record; moving
// or inserting one changes the layout for both directions.
int OmQuery::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // When reading, m_text is still the old text here, so it is copied again after the new one has
    // been read.
    m_expanded = m_text;
    m_bound.clear();
    m_isBound = false;
    if (out != nullptr) {
        const int r = parse(false, nullptr);
        if (isomwarn(r)) {
            // The text is the user's work: it is written as it stands and the
            // parse's warning reports the fault, instead of failing the save.
            omsysinfo_append(OMLOC, "The query %s was saved as written.", m_name.c_str());
        }
    }
    OM_PROPAGATE(serialise_string(in, out, tag, "name", m_name));
    OM_PROPAGATE(serialise_string(in, out, tag, "text", m_text));
    OmSrlObjectArray<OmQueryCond> conds(m_condition, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "cond", conds));
    OmSrlObjectArray<OmQueryField> fields(m_field, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "field", fields));
    OmSrlObjectArray<OmQueryPrompt> prompts(m_prompt, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "prompt", prompts));
    OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
    if (in != nullptr) {
        m_expanded = m_text;
    }
    return OmErrC_ok;
}

// Drops the binding made for the old text. The lists of conditions, fields and prompts are left
// alone here.
void OmQuery::set_text(const std::string& text)
{
    m_text = text;
    m_expanded = text;
    m_bound.clear();
    m_isBound = false;
}

void OmQuery::set_file_info(const std::string& file_name, int line)
{
    m_fileName = file_name;
    m_fileLine = line;
}

// The entry stays the query's own, and the pointer is good until the list is cleared or assigned.
// An index out of range gives null.
OmQueryCond* OmQuery::get_condition(int index) const
{
    return index >= 0 && index < m_condition.size() ? m_condition[index] : nullptr;
}

OmQueryField* OmQuery::get_field_no(int index) const
{
    return index >= 0 && index < m_field.size() ? m_field[index] : nullptr;
}

OmQueryPrompt* OmQuery::get_prompt_no(int index) const
{
    return index >= 0 && index < m_prompt.size() ? m_prompt[index] : nullptr;
}

// The list takes the pointer over, so the caller must not delete it afterwards.
int OmQuery::add_condition(OmQueryCond* cond)
{
    return m_condition.push_back(cond);
}

int OmQuery::add_field(OmQueryField* field)
{
    return m_field.push_back(field);
}

int OmQuery::add_prompt(OmQueryPrompt* prompt)
{
    return m_prompt.push_back(prompt);
}

int OmQuery::clear_fields()
{
    m_field.clear();
    return OmErrC_ok;
}

int OmQuery::clear_prompts()
{
    m_prompt.clear();
    return OmErrC_ok;
}

// Compares titles exactly; of two prompts with the same title the first is returned.
OmQueryPrompt* OmQuery::get_prompt_by_name(const std::string& title) const
{
    for (OmQueryPrompt* prompt : m_prompt) {
        if (prompt->get_title() == title) {
            return prompt;
        }
    }
    return nullptr;
}

// The values come in list order, which is how supply_prompts matches them up again.
std::vector<std::string> OmQuery::get_prompts() const
{
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(m_prompt.size()));
    for (const OmQueryPrompt* prompt : m_prompt) {
        values.push_back(prompt->get_value());
    }
    return values;
}

void OmQuery::supply_prompts(const std::vector<std::string>& values)
{
    // Pairs run up to the shorter side: with 3 values and 2 prompts the third value is ignored,
    // with 1 value the second prompt keeps its own.
    const std::size_t n = std::min(values.size(), static_cast<std::size_t>(m_prompt.size()));
    for (std::size_t i = 0; i < n; ++i) {
        m_prompt[static_cast<int>(i)]->supply_value(values[i]);
    }
}

int OmQuery::export_query(std::ostream& out) const
{
    out << OmDBParser::C_ExportSpecSep << '\n';
    out << OmQueryParser::C_ExportQueryStart << m_name << '\n';
    out << m_text;
    // The end mark has to start on a line of its own, so a missing final newline is added and an
    // existing one is not doubled. The empty test comes first because back() on an empty string is
    // undefined.
    if (m_text.empty() || m_text.back() != '\n') {
        out << '\n';
    }
    out << OmQueryParser::C_ExportQueryEnd << '\n';
    return OmErrC_ok;
}

// List entries are dumped one level deeper than the query itself; the binding state is not shown.
std::ostream& OmQuery::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQuery", os, indent);
    d.add("m_dateRange", m_dateRange);
    d.add_entry("m_format", m_format);
    d.add_entry("m_name", m_name);
    d.add_entry("m_text", m_text);
    d.add_entry("m_expanded", m_expanded);
    for (int i = 0; i < m_condition.size(); ++i) {
        d.write_heading("m_condition", i);
        m_condition[i]->dump(os, d.get_indent() + 1);
    }
    for (int i = 0; i < m_field.size(); ++i) {
        d.write_heading("m_field", i);
        m_field[i]->dump(os, d.get_indent() + 1);
    }
    for (int i = 0; i < m_prompt.size(); ++i) {
        d.write_heading("m_prompt", i);
        m_prompt[i]->dump(os, d.get_indent() + 1);
    }
    d.add_entry("m_fileName", m_fileName);
    d.add("m_fileLine", m_fileLine);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQuery& query)
{
    return query.dump(os, 0);
}
