/*
 * Keeps an ordered list of import definitions as heap objects held through a pointer array. A
 * definition goes in as a copy, whether through save or operator=, so two lists share no
 * definition. Position is the key that lookup, saving and deleting have in common, and
 * get_tasktimports hands the same positions out as row ids. The pointers returned by the lookups
 * point into the list, so they must not be used after that definition is deleted or the list is
 * cleared.
 */
#include "ririzimport.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omsrlobject.h"

#include <ostream>

// Nothing in this class deletes an element itself; freeing them is left to the array, which both
// constructors build with true.
RirizImport::RirizImport() : m_importTasks(true)
{
    set_defaults(false);
}

RirizImport::RirizImport(const RirizImport& other) : OmObject(other), m_importTasks(true)
{
    set_defaults(false);
    *this = other;
}

RirizImport& RirizImport::operator=(const RirizImport& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        // Emptied first, or the copies would be added behind the old definitions. The
        // self-assignment test above matters here: without it the source would be emptied too.
        m_importTasks.clear();
        for (const ImportTasks* definition : other.m_importTasks) {
            m_importTasks.push_back(new ImportTasks(*definition));
        }
    }
    return *this;
}

RirizImport::~RirizImport() = default;

bool RirizImport::operator==(const RirizImport& other) const
{
    // The sizes are compared before the loop, so an index good for one list is good for both.
    // Order counts: the same definitions in another order are not equal.
    if (!OmObject::operator==(other) || size() != other.size()) {
        return false;
    }
    for (int i = 0; i < size(); ++i) {
        if (*m_importTasks[i] != *other.m_importTasks[i]) {
            return false;
        }
    }
    return true;
}

// Leaves the list itself alone, also with full; clear() is what empties it.
void RirizImport::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
}

void RirizImport::register_omobject()
{
    register_objectname<RirizImport>("RirizImport");
}

int RirizImport::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<RirizImport>(out, from, "RirizImport");
}

ImportTasks* RirizImport::get_taskimport_index(int position) const
{
    return position >= 0 && position < size() ? m_importTasks[position] : nullptr;
}

ImportTasks* RirizImport::get_taskimport_name(const std::string& name) const
{
    for (ImportTasks* definition : m_importTasks) {
        if (definition->get_name() == name) {
            return definition;
        }
    }
    return nullptr;
}

OmIdString RirizImport::get_tasktimports() const
{
    OmIdString rows;
    for (int i = 0; i < size(); ++i) {
        rows.add(OmId(i, -1, -1), m_importTasks[i]->get_name());
    }
    return rows;
}

int RirizImport::save(const ImportTasks& definition, int position)
{
    // A position outside the list, such as -1 or size(), finds no slot and so means append.
    ImportTasks* slot = get_taskimport_index(position);
    if (slot != nullptr) {
        *slot = definition;
    } else {
        slot = new ImportTasks(definition);
        m_importTasks.push_back(slot);
    }
    // Marks the stored copy; the caller's definition stays unmarked.
    slot->mark_local();
    return OmErrC_ok;
}

void RirizImport::delete_import(int position)
{
    if (position >= 0 && position < size()) {
        m_importTasks.remove(position);
    }
}

void RirizImport::remap_id(int old_id, int new_id)
{
    for (ImportTasks* definition : m_importTasks) {
        definition->remap_id(old_id, new_id);
    }
}

std::ostream& RirizImport::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizImport", os, indent);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

int RirizImport::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlObjectArray<ImportTasks> list(m_importTasks, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "importTasks", list));
    return OmObject::serialise(in, out, "OmObject", version);
}

std::ostream& operator<<(std::ostream& os, const RirizImport& list)
{
    return list.dump(os, 0);
}
