// Keeps the command runners an application starts without waiting for them
// and deletes each one once after it has finished: a finished runner waits in
// a list until the next runner is added or the manager goes, since it must
// not be deleted from inside its own signal.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>

class OmProcess;

class OmProcessMgr : public OmObject
{
public:
    OmProcessMgr();
    // A copy starts with no runners.
    OmProcessMgr(const OmProcessMgr& other);
    OmProcessMgr& operator=(const OmProcessMgr& other);
    ~OmProcessMgr() override;

    bool operator==(const OmProcessMgr& other) const { return OmObject::operator==(other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Takes ownership of the runner (add it before running it) and deletes
    // the finished runners waiting so far.
    int add_process(OmProcess* process);
    // Receivers of the runner's C_ProcessFinished and C_ProcessDeleted.
    int process_complete(OmObject* sender);
    int process_deleted(OmObject* sender);

    int get_nactive() const { return m_active.size(); }
    int get_nwaiting() const { return m_toDelete.size(); }

private:
    // Deletes every runner of the list once; each deletion reaches
    // process_deleted, which then finds it in no list.
    static void delete_all(OmPtrArray<OmProcess>& list);

    OmPtrArray<OmProcess> m_active;
    OmPtrArray<OmProcess> m_toDelete;
};

std::ostream& operator<<(std::ostream& os, const OmProcessMgr& manager);
