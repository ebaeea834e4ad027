// Private data of OmDBObject, shared by the source files that implement it.
#pragma once

#include "LibDate/date/omdate.h"
#include "omdbobject.h"
#include "omdbobjectlink.h"
#include "omdbscript.h"
#include "omvariable.h"

#include <string>
#include <vector>

struct OmDBObject::Impl {
    OmDBObject* backup = nullptr;
    std::string memberTag;
    std::vector<OmDBObjectLink> links;
    int specId = -1;
    OmPtrArray<OmVariable> variables{true};
    // Set only after serialise has read all fields and variable lines, so a read that fails
    // earlier leaves it unchanged.
    bool objectSerialised = false;
    bool triggerUpdateVars = false;
    bool created = false;
    OmDate createTime = OmDate::C_Blank;
    int createId = -1;
    OmDate modifyTime = OmDate::C_Blank;
    // Short-lived: serialise clears it once a valid modify time is more than a day old.
    std::string modifyLoc;
    // The item class is only declared here, so the items are held as plain pointers.
    std::vector<OmNotifyItem*> notify;
    int alertState = 0;
    OmPtrArray<OmDBObject> children{true};
    OmPtrArray<OmDBScript> scripts{true};
};
