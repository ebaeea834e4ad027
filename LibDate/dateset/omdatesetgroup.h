// Date sets kept under names: a resource's available time per time type.
// Built in bulk, cut by busy time once, then read by the scheduler.
#pragma once

#include "LibCore/ptrarray/omptrarrayindex.h"
#include "omdateset.h"

#include <iosfwd>
#include <string>

class OmDateSetGroup
{
public:
    OmDateSetGroup() = default;
    OmDateSetGroup(const OmDateSetGroup& other);
    OmDateSetGroup& operator=(const OmDateSetGroup& other);
    virtual ~OmDateSetGroup() = default;

    // Compares the sets in order; the names are not compared.
    bool operator==(const OmDateSetGroup& other) const;
    bool operator!=(const OmDateSetGroup& other) const { return !(*this == other); }

    void set_defaults(bool full = true);

    int add(const OmDateSlot& slot, int id, const std::string& name, bool bulk);
    int finish_bulk_add();

    OmDateSet* get_dateset(const std::string& name);
    const OmDateSet* get_dateset(const std::string& name) const;
    OmDateSet* get_dateset_by_index(int index) const;
    std::string get_dateset_name_by_index(int index) const;
    int get_ndatesets() const { return m_sets.size(); }
    void get_combined(OmDateSet& out) const;

    int subtract(const OmDateSlot& slot);
    int subtract(const OmDateSet& set);

    // The latest of the sets' end() and start() values; blank without sets.
    OmDate get_end() const;
    OmDate get_start() const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    OmPtrArrayIndex<OmDateSet, std::string> m_sets;
};

std::ostream& operator<<(std::ostream& os, const OmDateSetGroup& group);
