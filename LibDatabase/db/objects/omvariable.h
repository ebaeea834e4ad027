// One named variable of a stored object: the variable's specification (which
// it may share with its object spec through link) plus the current value,
// whether that value is final, and the results of its embedded expressions.
#pragma once

#include "LibCore/omprefetch.h"
#include "omdbscriptcache.h"
#include "omvarspec.h"

#include <iosfwd>
#include <string>

class OmDBObject;

class OmVariable : public OmVarSpec
{
public:
    OmVariable();
    // A plain variable holding only the tag, given the value (so it is cached).
    OmVariable(std::string tag, std::string value, bool initialised);
    // The same, taking the class id of a plain variable made before instead
    // of asking the class registry: a record makes one variable per line.
    OmVariable(std::string tag, std::string value, bool initialised, const OmVariable& made);
    // Linked to the specification from the start, given the value.
    OmVariable(const OmVarSpec& spec, const std::string& value, bool initialised);
    // A fresh specification block: a copy is never linked and never cached.
    OmVariable(const OmVariable& other);
    // Copies the specification part into the block this variable points at.
    OmVariable& operator=(const OmVariable& other);
    ~OmVariable() override;

    // The cached flag is run state and takes no part.
    bool operator==(const OmVariable& other) const;
    bool operator!=(const OmVariable& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_value() const
    {
        if (m_owner != nullptr) {
            refresh();
        }
        return m_value;
    }
    void set_value(std::string value, bool initialised);
    // A system value that mirrors the object's field: the value is asked of
    // the object when it is next read, not each time the object's variables
    // are updated (most are never read).
    void set_from_sysvalue(const OmDBObject& owner, bool initialised);
    bool isinitialised() const { return m_isInitialised; }
    bool iscached() const { return m_isCached; }
    // Back to the spec text, unless the value is a final one of a variable
    // that is not derived.
    void clone_spec();
    // A prompt variable that is not derived becomes final; true when it did.
    bool mark_initialised();
    // Derived and system values forget their value, so the next read
    // computes it again.
    void clear_cache();

    OmDBScriptCache& get_script_cache() { return m_scriptCache; }
    const OmDBScriptCache& get_script_cache() const { return m_scriptCache; }

    // Asks for the lines a look-up by tag and a read of the value touch to
    // be brought into the cache, for walks over many objects.
    void prefetch() const
    {
        // Both fit in the first two lines, so the two ends bring in all of it.
        OM_ASSERT_LAYOUT(offsetof(OmVariable, m_owner) < offsetof(OmVariable, m_inside) &&
                             offsetof(OmVariable, m_inside) + offsetof(Data, m_tag) +
                                     sizeof(std::string) <=
                                 2 * C_CacheLine,
                         "a look-up in OmVariable outgrew its first two cache lines");
        om_prefetch_ends(&m_owner, &m_inside.m_tag + 1);
    }

private:
    void refresh() const;

    // What a look-up by tag and a read of the value touch comes first (see
    // prefetch): the block pointer (in the base), the owner, the value and
    // the block inside with the tag at its start (a short tag's text is kept
    // in its string).

    // Set while the value is to be asked of this object.
    mutable const OmDBObject* m_owner = nullptr;
    mutable std::string m_value;
    // The block of a variable not linked to a specification.
    Data m_inside{Data::E_InVariable};
    OmDBScriptCache m_scriptCache;
    bool m_isCached = false;
    bool m_isInitialised = false;
};

std::ostream& operator<<(std::ostream& os, const OmVariable& variable);
