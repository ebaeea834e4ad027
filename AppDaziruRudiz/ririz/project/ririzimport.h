// The import definitions a project keeps, in the order they were first
// saved; the screens know a definition by its position in the list.
#pragma once

#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "LibCore/omidstring.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class RirizImport : public OmObject
{
public:
    RirizImport();
    RirizImport(const RirizImport& other);
    RirizImport& operator=(const RirizImport& other);
    ~RirizImport() override;

    bool operator==(const RirizImport& other) const;
    bool operator!=(const RirizImport& other) const { return !(*this == other); }
    void set_defaults(bool full);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int size() const { return m_importTasks.size(); }
    // Null outside 0 to size() - 1.
    ImportTasks* get_taskimport_index(int position) const;
    // The first with exactly that name, else null.
    ImportTasks* get_taskimport_name(const std::string& name) const;
    OmIdString get_tasktimports() const;
    // Replaces the definition at the position, else appends a copy. A saved
    // definition counts as made on this machine.
    int save(const ImportTasks& definition, int position);
    void delete_import(int position);
    void remap_id(int old_id, int new_id);
    void clear() { m_importTasks.clear(); }

private:
    OmPtrArray<ImportTasks> m_importTasks;
};

std::ostream& operator<<(std::ostream& os, const RirizImport& list);
