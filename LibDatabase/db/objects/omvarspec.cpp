/*
 * Keeps the settings of a variable spec in a reference-counted block: linked specs share one
 * block, while a copied spec gets its own. Setters write straight into the block, so a change made
 * through one spec shows in each spec linked to it. A spec can also start on a block inside a
 * derived object, which share_block swaps for a heap copy once another spec wants to link to it.
 * Beside the blocks runs one edit counter for all specs, which leading_specs compares to decide
 * whether a list it kept must be checked again.
 */
#include "omvarspec.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omdbparser.h"

#include <atomic>
#include <ostream>
#include <utility>

void OmVarSpec::Data::reset()
{
    // Goes through assign, so the defaults replace the values but not the count; the other holders
    // of the block stay accounted for.
    assign(Data());
}

void OmVarSpec::Data::assign(const Data& other)
{
    // The count and the inside flag describe this block and its holders, not the values in it. The
    // plain assignment below overwrites both, so they are saved first and put back.
    const int count = m_referenceCount;
    const bool inside = m_inVariable;
    *this = other;
    m_referenceCount = count;
    m_inVariable = inside;
}

namespace
{

struct ConstraintWord {
    const char* word;
    int letter;
};

// The words must stay in lower case: str_to_constraint lowers only the text it is given, not the
// entry it compares with.
const ConstraintWord C_Words[] = {{"none", OmVarSpec::E_None},
                                  {"bool", OmVarSpec::E_Bool},
                                  {"int", OmVarSpec::E_Int},
                                  {"float", OmVarSpec::E_Float},
                                  {"date", OmVarSpec::E_Date},
                                  {"duration", OmVarSpec::E_Duration},
                                  {"location", OmVarSpec::E_Location},
                                  {"url", OmVarSpec::E_Url},
                                  {"path", OmVarSpec::E_Path},
                                  {"choice", OmVarSpec::E_Choice},
                                  {"reference", OmVarSpec::E_Reference}};

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int serialise_flag(OmObject& owner, std::istream* in, std::ostream* out, const std::string& outer,
                   const char* tag, bool& flag)
{
    // When reading, only the text "1" sets the flag; any other text clears it. When writing, the
    // flag is left untouched.
    std::string text = flag ? "1" : "0";
    OM_PROPAGATE(owner.serialise_string(in, out, outer, tag, text));
    if (in != nullptr) {
        flag = text == "1";
    }
    return OmErrC_ok;
}

// Shared by all specs and threads, hence atomic. Its value means nothing by itself; readers only
// test whether it has moved since they last looked.
std::atomic<std::uint64_t> g_editCount{0};
} // namespace

std::uint64_t OmVarSpec::edit_count()
{
    return g_editCount.load();
}

void OmVarSpec::note_edit()
{
    g_editCount.fetch_add(1);
}

// A fresh block already holds the defaults.
OmVarSpec::OmVarSpec() : m_data(new Data())
{
    register_omobject();
}

// Only the address is taken here: a block that is a member of the derived object is not
// constructed yet while this base is.
OmVarSpec::OmVarSpec(E_Derived, Data& inside) : m_data(&inside) {}

OmVarSpec::OmVarSpec(const std::string& tag, const std::string& spec, bool isderived, bool isprompt,
                     bool issysvalue, bool isauto, bool isprivate, int constraint,
                     const std::string& constraintparam)
    : m_data(new Data())
{
    register_omobject();
    set_tag(tag);
    set_spec(spec);
    // Derived and prompt exclude each other and the later setter wins: with both arguments true,
    // set_isprompt clears the derived flag again.
    set_isderived(isderived);
    set_isprompt(isprompt);
    set_issysvalue(issysvalue);
    set_isauto(isauto);
    set_private(isprivate);
    set_constraint(constraint);
    set_constraintparam(constraintparam);
}

// Shares the block instead of copying it, and share_block may first move the source off its inside
// block. The OmObject part of the source is not taken over.
OmVarSpec::OmVarSpec(const OmVarSpec& shared, E_Link) : m_data(shared.share_block())
{
    ++m_data->m_referenceCount;
    register_omobject();
}

OmVarSpec::OmVarSpec(const OmVarSpec& other) : OmObject(other), m_data(new Data())
{
    register_omobject();
    *this = other;
}

OmVarSpec& OmVarSpec::operator=(const OmVarSpec& other)
{
    // Two specs on the same block already have equal values, so nothing is copied then, not even
    // the OmObject part.
    if (this != &other && m_data != other.m_data) {
        note_block_edit();
        OmObject::operator=(other);
        // Writes into the block already held, so specs linked to this one see the new values too;
        // the links themselves stay as they are.
        m_data->assign(*other.m_data);
    }
    return *this;
}

OmVarSpec::~OmVarSpec()
{
    release();
}

// Gives up this spec's hold on its block. With two holders the count is 2: the first release
// lowers it to 1, the second finds it below 2 and deletes the block. The pointer ends up null, so
// a further call does nothing, but any other use needs a new block first.
void OmVarSpec::release()
{
    if (m_data == nullptr) {
        return;
    }
    note_block_edit();
    if (holds_inside_block()) {
        // Never shared: it goes with the object.
    } else if (m_data->m_referenceCount < 2) {
        delete m_data;
    } else {
        --m_data->m_referenceCount;
    }
    m_data = nullptr;
}

void OmVarSpec::link(const OmVarSpec& other)
{
    // Linking to the block already held would free it before taking it again.
    if (m_data == other.m_data) {
        return;
    }
    note_edit();
    // The returned pointer must be used, not one read from the other spec earlier, because this
    // call may replace that spec's block.
    Data* shared = other.share_block();
    if (holds_inside_block()) {
        // Unused from now on: its texts are freed.
        m_data->reset();
    }
    release();
    m_data = shared;
    // Counted only after release, which must lower the count of the old block and not of this one.
    ++m_data->m_referenceCount;
}

// Returns a block that others may hold. One inside an object would vanish with that object while
// linked specs still pointed at it, so it is replaced by a heap copy. This happens even on a const
// spec: its values stay the same, only their place changes. The caller has to raise the count for
// its own hold.
OmVarSpec::Data* OmVarSpec::share_block() const
{
    if (holds_inside_block()) {
        note_edit();
        // A copy: the block inside stays as it was for a reader that took
        // its address a moment before.
        Data* copy = new Data();
        copy->assign(*m_data);
        m_data = copy;
    }
    return m_data;
}

int OmVarSpec::get_reference_count() const
{
    return m_data->m_referenceCount;
}

// Compares values, not identity: a linked spec and a separate copy can both be equal to their
// source, and the reference count plays no part.
bool OmVarSpec::operator==(const OmVarSpec& other) const
{
    const Data& a = *m_data;
    const Data& b = *other.m_data;
    return OmObject::operator==(other) && a.m_tag == b.m_tag && a.m_spec == b.m_spec &&
           a.m_isDerived == b.m_isDerived && a.m_isPrompt == b.m_isPrompt &&
           a.m_isAuto == b.m_isAuto && a.m_isSysValue == b.m_isSysValue &&
           a.m_isPrivate == b.m_isPrivate && a.m_constraint == b.m_constraint &&
           a.m_constraintParam == b.m_constraintParam;
}

// The block is reset whether or not full is given; full only adds the OmObject part. Specs linked
// to this block fall back to the defaults as well.
void OmVarSpec::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    note_block_edit();
    m_data->reset();
    register_omobject();
}

std::ostream& OmVarSpec::dump(std::ostream& os, int indent) const
{
    OmDump d("OmVarSpec", os, indent);
    d.add("m_tag", m_data->m_tag);
    d.add("m_spec", m_data->m_spec);
    d.add("m_isDerived", m_data->m_isDerived);
    d.add("m_isPrompt", m_data->m_isPrompt);
    d.add("m_isAuto", m_data->m_isAuto);
    d.add("m_isSysValue", m_data->m_isSysValue);
    d.add("m_isPrivate", m_data->m_isPrivate);
    d.add("m_referenceCount", m_data->m_referenceCount);
    d.add("m_constraint", m_data->m_constraint);
    d.add("m_constraintParam", m_data->m_constraintParam);
    return d.write();
}

// Reading and writing take the same path, so the order and the short tags of the fields are the
// record format; changing either affects records already written. Reading fills the block in
// place, so a failure part way leaves the earlier fields already replaced.
int OmVarSpec::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (in != nullptr) {
        note_block_edit();
    }
    Data& d = *m_data;
    OM_PROPAGATE(serialise_string(in, out, tag, "t", d.m_tag));
    OM_PROPAGATE(serialise_string(in, out, tag, "s", d.m_spec));
    OM_PROPAGATE(serialise_flag(*this, in, out, tag, "d", d.m_isDerived));
    OM_PROPAGATE(serialise_flag(*this, in, out, tag, "p", d.m_isPrompt));
    OM_PROPAGATE(serialise_flag(*this, in, out, tag, "a", d.m_isAuto));
    OM_PROPAGATE(serialise_flag(*this, in, out, tag, "y", d.m_isSysValue));
    OM_PROPAGATE(serialise_flag(*this, in, out, tag, "i", d.m_isPrivate));
    std::string constraint = std::to_string(d.m_constraint);
    OM_PROPAGATE(serialise_string(in, out, tag, "c", constraint));
    if (in != nullptr) {
        try {
            // std::stoi throws when the text does not start with a number or the number does not
            // fit an int; both end as an invalid-line error.
            d.m_constraint = std::stoi(constraint);
        } catch (const std::exception&) {
            return omerror(OmErrC_FileLineInvalid, OMLOC, "Invalid constraint \"%s\".",
                           constraint.c_str());
        }
    }
    OM_PROPAGATE(serialise_string(in, out, tag, "r", d.m_constraintParam));
    OM_PROPAGATE(OmObject::serialise(in, out, "O", version));
    return OmErrC_ok;
}

void OmVarSpec::register_omobject()
{
    // Every object made registers: the name is not made anew each time.
    static const std::string name = "OmVarSpec";
    register_objectname<OmVarSpec>(name);
}

int OmVarSpec::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmVarSpec>(out, from, "OmVarSpec");
}

void OmVarSpec::set_tag(std::string tag)
{
    // Not counted as an edit: leading_specs depends on the links and on the system-value and
    // derived flags, not on the tag. The same holds for the other setters here that note nothing.
    m_data->m_tag = std::move(tag);
}
void OmVarSpec::set_spec(const std::string& spec)
{
    m_data->m_spec = spec;
}
// Joins the pieces with a line break: "a" and then "b" give "a", a line break and "b". The first
// piece gets no break in front of it.
void OmVarSpec::append_spec(const std::string& spec)
{
    if (m_data->m_spec.empty()) {
        m_data->m_spec = spec;
    } else {
        m_data->m_spec += "\n" + spec;
    }
}
void OmVarSpec::set_isderived(bool value)
{
    note_block_edit();
    m_data->m_isDerived = value;
    if (value) {
        m_data->m_isPrompt = false;
    }
}
void OmVarSpec::set_isprompt(bool value)
{
    // Noted as an edit because turning prompt on clears the derived flag, which helps decide
    // whether a spec mirrors a field.
    note_block_edit();
    m_data->m_isPrompt = value;
    if (value) {
        m_data->m_isDerived = false;
    }
}
void OmVarSpec::set_isauto(bool value)
{
    m_data->m_isAuto = value;
}
void OmVarSpec::set_issysvalue(bool value)
{
    note_block_edit();
    m_data->m_isSysValue = value;
}
void OmVarSpec::set_private(bool value)
{
    m_data->m_isPrivate = value;
}
void OmVarSpec::set_constraint(int constraint)
{
    m_data->m_constraint = constraint;
}
void OmVarSpec::set_constraintparam(const std::string& param)
{
    m_data->m_constraintParam = param;
}

// Splits at the first separator, so any later one stays in assoc. Without a separator both outputs
// are left untouched and the caller must fill them, as split_tag does. The name output must not be
// the tag string itself, which is read again after name is written.
bool OmVarSpec::split_assoc(const std::string& tag, std::string& name, std::string& assoc)
{
    const std::size_t at = tag.find(OmDBParser::C_VarAssoc);
    if (at == std::string::npos) {
        return false;
    }
    name = tag.substr(0, at);
    assoc = tag.substr(at + OmDBParser::C_VarAssoc.size());
    return true;
}

bool OmVarSpec::match_assoc(const std::string& key) const
{
    const std::string& tag = m_data->m_tag;
    const std::size_t at = tag.find(OmDBParser::C_VarAssoc);
    // The key must be the whole part before the first separator: "ab" does not match a tag whose
    // part there is "abc". Case counts, and a tag without a separator never matches.
    return at != std::string::npos && at == key.size() && tag.compare(0, key.size(), key) == 0;
}

// False only for a system value that is neither derived nor prompted and has no spec text; a
// single line of spec text is enough to make it true.
bool OmVarSpec::defined_in_spec() const
{
    return !(m_data->m_isSysValue && !m_data->m_isDerived && !m_data->m_isPrompt &&
             m_data->m_spec.empty());
}

int OmVarSpec::str_to_constraint(const std::string& word)
{
    for (const ConstraintWord& w : C_Words) {
        const std::string candidate = w.word;
        // Equal lengths keep the index below within both words, and rule out prefixes: "in" is not
        // taken for "int", while "INT" is accepted.
        if (candidate.size() != word.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            same = lower(word[i]) == candidate[i];
        }
        if (same) {
            return w.letter;
        }
    }
    // No word matched, which includes empty text; the caller has to test for -1 before storing the
    // result.
    return -1;
}

std::ostream& operator<<(std::ostream& os, const OmVarSpec& spec)
{
    return spec.dump(os, 0);
}
