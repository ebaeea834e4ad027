// Base of the module managers of a ririz (persons, journal, events, prayer
// lists, finance, calories): bound for life to its ririz, with a harmless
// default for every life-cycle hook the ririz forwards to it.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/omnotifyitem.h"

#include <iosfwd>

class ZaZorad;

class ZaZoradMgr
{
public:
    explicit ZaZoradMgr(ZaZorad& ririz) : m_ririz(ririz) {}
    ZaZoradMgr(const ZaZoradMgr& other) : m_ririz(other.m_ririz) {}
    // A manager stays bound to the ririz it was built for.
    ZaZoradMgr& operator=(const ZaZoradMgr&) { return *this; }
    virtual ~ZaZoradMgr() = default;

    bool operator==(const ZaZoradMgr&) const { return true; }
    void set_defaults(bool) {}

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int initialise() { return OmErrC_ok; }
    virtual int recalculate(OmDatabase::E_RecalcLevel) { return OmErrC_ok; }
    virtual int containers_resolved() { return OmErrC_ok; }
    virtual int upgrade_appfileversion() { return OmErrC_ok; }
    virtual int update_feature(int level) { return level; }
    virtual OmPtrArray<OmNotifyItem> generate_notify() const
    {
        return OmPtrArray<OmNotifyItem>(true);
    }
    virtual bool has_user_data() const { return false; }
    virtual void remap_id(int, int) {}
    virtual int pull_db_data(const ZaZorad&) { return OmErrC_ok; }
    // A pull is about to replace the loaded data by the copy.
    virtual int pull_replacing(const ZaZorad&) { return OmErrC_ok; }
    virtual int pull_complete() { return OmErrC_ok; }

    ZaZorad& get_ririz() const { return m_ririz; }

protected:
    ZaZorad& m_ririz;
};

std::ostream& operator<<(std::ostream& os, const ZaZoradMgr& mgr);
