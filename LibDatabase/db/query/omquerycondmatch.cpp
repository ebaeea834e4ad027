/*
 * Implements four conditions that each add one value to the shared base: an object id, a
 * specification name, an exact text and a regular expression. Their constructors let the base
 * store kinds, field and qualifiers, then reset and fill only their own value. Each evaluate gets
 * the object's value as text; the specification test also consults the database. The regular
 * expression is compiled on the first evaluate and kept until assignment, a reset or serialise
 * drops it, so many rows share one compilation.
 */
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibObject/object/omsrlvalue.h"
#include "omquerycondid.h"
#include "omquerycondregex.h"
#include "omquerycondspec.h"
#include "omquerycondtext.h"
#include "omquerynumber.h"

#include <QRegExp>
#include <QString>

#include <ostream>

// The id and specification constructors pass these strings to the base. Such conditions must not
// be built by static initialisers in other source files, which may run before the strings exist.
const std::string OmQueryCondId::C_QueryID = "ID";
const std::string OmQueryCondSpec::C_QuerySpec = "ObjectSpec";
const std::string OmQueryCondSpec::C_QualExact = "Exact";

// --- OmQueryCondId -------------------------------------------------------------

OmQueryCondId::OmQueryCondId()
{
    set_defaults(false);
}

OmQueryCondId::OmQueryCondId(const OmQueryCondId& other) : OmQueryCond(other)
{
    // Registers this class's name after the base constructor has registered its own; the
    // assignment then copies the id.
    set_defaults(false);
    *this = other;
}

OmQueryCondId& OmQueryCondId::operator=(const OmQueryCondId& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_id = other.m_id;
    }
    return *this;
}

OmQueryCondId::~OmQueryCondId() = default;

bool OmQueryCondId::operator==(const OmQueryCondId& other) const
{
    return OmQueryCond::operator==(other) && m_id == other.m_id;
}

void OmQueryCondId::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    // A default id condition therefore accepts every value, while the base class accepts none.
    m_id = -1;
    register_omobject();
}

void OmQueryCondId::register_omobject()
{
    register_objectname<OmQueryCondId>("OmQueryCondId");
}

int OmQueryCondId::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCondId>(out, from, "OmQueryCondId");
}

int OmQueryCondId::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                             int version)
{
    OmSrlValue<int> id(m_id);
    // The own value goes first, then the shared part under the base class name. The other
    // conditions here use the same layout.
    OM_PROPAGATE(serialise_value(in, out, tag, "id", id));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryCondId::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCondId", os, indent);
    d.add("m_id", m_id);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryCondId& cond)
{
    return cond.dump(os, 0);
}

// --- OmQueryCondSpec -----------------------------------------------------------

OmQueryCondSpec::OmQueryCondSpec()
{
    set_defaults(false);
}

OmQueryCondSpec::OmQueryCondSpec(const OmQueryCondSpec& other) : OmQueryCond(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryCondSpec& OmQueryCondSpec::operator=(const OmQueryCondSpec& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_spec = other.m_spec;
    }
    return *this;
}

OmQueryCondSpec::~OmQueryCondSpec() = default;

bool OmQueryCondSpec::operator==(const OmQueryCondSpec& other) const
{
    return OmQueryCond::operator==(other) && m_spec == other.m_spec;
}

void OmQueryCondSpec::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    m_spec.clear();
    register_omobject();
}

void OmQueryCondSpec::register_omobject()
{
    register_objectname<OmQueryCondSpec>("OmQueryCondSpec");
}

int OmQueryCondSpec::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCondSpec>(out, from, "OmQueryCondSpec");
}

int OmQueryCondSpec::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                               int version)
{
    // Only the name is stored. It is looked up on evaluation, in whichever database is passed
    // then.
    OM_PROPAGATE(serialise_string(in, out, tag, "spec", m_spec));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryCondSpec::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCondSpec", os, indent);
    d.add("m_spec", m_spec);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryCondSpec& cond)
{
    return cond.dump(os, 0);
}

// --- OmQueryCondText -----------------------------------------------------------

OmQueryCondText::OmQueryCondText()
{
    set_defaults(false);
}

OmQueryCondText::OmQueryCondText(const OmQueryCondText& other) : OmQueryCond(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryCondText& OmQueryCondText::operator=(const OmQueryCondText& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_text = other.m_text;
    }
    return *this;
}

OmQueryCondText::~OmQueryCondText() = default;

bool OmQueryCondText::operator==(const OmQueryCondText& other) const
{
    return OmQueryCond::operator==(other) && m_text == other.m_text;
}

void OmQueryCondText::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    // An empty text is a real test, not a wildcard: it matches only empty values.
    m_text.clear();
    register_omobject();
}

void OmQueryCondText::register_omobject()
{
    register_objectname<OmQueryCondText>("OmQueryCondText");
}

int OmQueryCondText::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCondText>(out, from, "OmQueryCondText");
}

int OmQueryCondText::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                               int version)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "text", m_text));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryCondText::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCondText", os, indent);
    d.add("m_text", m_text);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryCondText& cond)
{
    return cond.dump(os, 0);
}

// --- OmQueryCondRegex ----------------------------------------------------------

OmQueryCondRegex::OmQueryCondRegex()
{
    set_defaults(false);
}

OmQueryCondRegex::OmQueryCondRegex(const OmQueryCondRegex& other) : OmQueryCond(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryCondRegex& OmQueryCondRegex::operator=(const OmQueryCondRegex& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_text = other.m_text;
        // The compiled form belongs to the old expression. Both members must be cleared together:
        // with m_compileTried left true, evaluate would never compile the new text and would
        // reject everything. m_backrefs can stay, since evaluate sets it again before any new
        // compiled form is stored.
        m_compiled.reset();
        m_compileTried = false;
    }
    return *this;
}

OmQueryCondRegex::~OmQueryCondRegex() = default;

bool OmQueryCondRegex::operator==(const OmQueryCondRegex& other) const
{
    // The compiled state is left out because it follows from the text, so a condition that has
    // already run still equals a fresh one.
    return OmQueryCond::operator==(other) && m_text == other.m_text;
}

void OmQueryCondRegex::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    m_text.clear();
    m_compiled.reset();
    m_compileTried = false;
    register_omobject();
}

void OmQueryCondRegex::register_omobject()
{
    register_objectname<OmQueryCondRegex>("OmQueryCondRegex");
}

int OmQueryCondRegex::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCondRegex>(out, from, "OmQueryCondRegex");
}

int OmQueryCondRegex::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                int version)
{
    // A read may change the expression.
    m_compiled.reset();
    // This happens on writing too, which costs only a new compilation at the next evaluate.
    m_compileTried = false;
    OM_PROPAGATE(serialise_string(in, out, tag, "text", m_text));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryCondRegex::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCondRegex", os, indent);
    d.add("m_text", m_text);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryCondRegex& cond)
{
    return cond.dump(os, 0);
}

// --- Constructors and tests -----------------------------------------------------

OmQueryCondId::OmQueryCondId(const std::string& objects, int id, const std::string& qualifiers)
    : OmQueryCond(objects, C_QueryID, qualifiers)
{
    // The base constructor has already stored the kinds, field and qualifiers; a full reset here
    // would clear them.
    set_defaults(false);
    m_id = id;
}

bool OmQueryCondId::evaluate(const std::string& value, const OmDatabase&) const
{
    // With -1 the value is not even read as a number.
    return m_id == -1 || m_id == om_query_leading_int(value);
}

OmQueryCondSpec::OmQueryCondSpec(const std::string& objects, const std::string& spec,
                                 const std::string& qualifiers)
    : OmQueryCond(objects, C_QuerySpec, qualifiers)
{
    set_defaults(false);
    m_spec = spec;
}

bool OmQueryCondSpec::evaluate(const std::string& value, const OmDatabase& db) const
{
    // Any non-empty value switches exact matching on, so "Exact=0" does so as well. The names are
    // then compared as text, without the database, which also works for names it does not know.
    if (!get_qualifier(C_QualExact).empty()) {
        return value == m_spec;
    }
    const OmObjectSpec* base = db.get_objectspec_by_name(m_spec);
    const OmObjectSpec* spec = db.get_objectspec_by_name(value);
    // An unknown name on either side means no match, not an error.
    if (base == nullptr || spec == nullptr) {
        return false;
    }
    // The order of arguments matters: the specification asked for comes first, the object's own
    // second.
    return db.is_spec_derived_from(base->get_id(), spec->get_id());
}

OmQueryCondText::OmQueryCondText(const std::string& objects, const std::string& field,
                                 const std::string& text, const std::string& qualifiers)
    : OmQueryCond(objects, field, qualifiers)
{
    set_defaults(false);
    m_text = text;
}

bool OmQueryCondText::evaluate(const std::string& value, const OmDatabase&) const
{
    // Case and spaces count: "Bolt" matches neither "bolt" nor "Bolt " with a trailing space. The
    // regular expression condition, by contrast, ignores case.
    return value == m_text;
}

OmQueryCondRegex::OmQueryCondRegex(const std::string& objects, const std::string& field,
                                   const std::string& pattern, const std::string& qualifiers)
    : OmQueryCond(objects, field, qualifiers)
{
    set_defaults(false);
    // The pattern is not checked here; one that cannot be used shows up later as a condition that
    // matches nothing.
    m_text = pattern;
}

namespace
{
// True when the pattern holds a back-reference ("\\1" to "\\9"); an escaped
// backslash is passed over.
bool has_backrefs(const std::string& pattern)
{
    // Writing the test as i + 1 keeps an empty pattern from wrapping below zero and guarantees a
    // next character to look at. A lone backslash at the end is ignored.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '\\') {
            continue;
        }
        if (pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            return true;
        }
        // Steps over the escaped character. In a pattern of two backslashes and a 1, the second
        // backslash is consumed with the first, so the 1 is an ordinary digit and the result is
        // false.
        ++i;
    }
    return false;
}
} // namespace

bool OmQueryCondRegex::evaluate(const std::string& value, const OmDatabase&) const
{
    if (!m_compileTried) {
        // Set before the attempt, so a pattern that is too long or invalid is tried once and not
        // again for every row. These writes happen in a const method without a lock, so one
        // condition must not be evaluated by two threads at once.
        m_compileTried = true;
        // The limit counts the bytes of the string, not its characters, and a pattern of exactly
        // this length is still accepted.
        if (m_text.size() <= C_MaxPatternLength) {
            auto rx = std::make_shared<QRegExp>(QString::fromStdString(m_text), Qt::CaseInsensitive,
                                                QRegExp::RegExp);
            m_backrefs = has_backrefs(m_text);
            // The number of groups is known only after compiling. It is limited just for patterns
            // with back-references, whose matching can become far more expensive; other patterns
            // may have more groups.
            if (rx->isValid() && (!m_backrefs || rx->captureCount() <= C_MaxBackrefGroups)) {
                m_compiled = std::move(rx);
            }
        }
    }
    // An overlong value is rejected, not cut short and tested. m_backrefs is meaningful here
    // because it is read only once a compiled pattern exists.
    if (m_compiled == nullptr || value.size() > C_MaxValueLength ||
        (m_backrefs && value.size() > C_MaxBackrefValueLength)) {
        return false;
    }
    // The whole value must match, not a part of it: the pattern "bolt" accepts "Bolt" but not
    // "bolt M8", while "bolt.*" accepts both.
    return m_compiled->exactMatch(QString::fromStdString(value));
}

std::string OmQueryCondRegex::escape(const std::string& text)
{
    // Puts a backslash before special characters so that they match literally: the dot in "a.b" no
    // longer stands for any character. The added backslashes count towards C_MaxPatternLength when
    // the result is used as a pattern, and matching still ignores case.
    return QRegExp::escape(QString::fromStdString(text)).toStdString();
}
