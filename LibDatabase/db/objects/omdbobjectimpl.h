// Private data of OmDBObject, shared by the source files that implement it.
#pragma once

#include "LibDate/date/omdate.h"
#include "omdbobject.h"
#include "omdbobjectlink.h"
#include "omdbscript.h"
#include "omvariable.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct OmDBObject::Impl {
    OmDBObject* backup = nullptr;
    std::string memberTag;
    std::vector<OmDBObjectLink> links;
    int specId = -1;
    // The variables made so far. A loaded object leaves the leading system
    // variables of its spec (which only mirror its fields) to be made on the
    // first use of its list; lazySpecs holds their specs, linked to the
    // spec's own, and shared by every object of that spec.
    mutable OmPtrArray<OmVariable> variablesMade{true};
    mutable std::atomic<int> lazyCount{0};
    std::shared_ptr<const std::vector<OmVarSpec>> lazySpecs;
    const OmDBObject* owner = nullptr;
    OmPtrArray<OmVariable>& vars() const
    {
        if (lazyCount.load() > 0) {
            make_lazy();
        }
        return variablesMade;
    }
    void make_lazy() const;
    void drop_variables()
    {
        variablesMade.clear();
        lazyCount.store(0);
        lazySpecs.reset();
    }
    bool objectSerialised = false;
    bool triggerUpdateVars = false;
    bool created = false;
    OmDate createTime = OmDate::C_Blank;
    int createId = -1;
    OmDate modifyTime = OmDate::C_Blank;
    std::string modifyLoc;
    std::vector<OmNotifyItem*> notify;
    int alertState = 0;
    // Drawn when the notifications last changed (OmDBObject::get_notify_stamp).
    long notifyStamp = 0;
    OmPtrArray<OmDBObject> children{true};
    OmPtrArray<OmDBScript> scripts{true};
};

inline const void* OmDBObject::vars_place() const
{
    return &impl->variablesMade;
}

inline const OmPtrArray<OmVariable>* OmDBObject::made_vars() const
{
    return impl->lazyCount.load() > 0 ? nullptr : &impl->variablesMade;
}
