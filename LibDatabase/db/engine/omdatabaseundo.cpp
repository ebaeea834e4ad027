// Undo and redo: the undo index names the operations that can be undone or
// redone; taking one changes its transaction's status, and the database is
// rebuilt from its base copy and the journal blocks in force.
#include "LibComms/thread/omthread.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

#include <chrono>
#include <future>

bool OmDatabase::can_undo() const
{
    return impl->m_dbIndex.can_undo();
}

bool OmDatabase::can_redo() const
{
    return impl->m_dbIndex.can_redo();
}

std::string OmDatabase::get_undo_operation() const
{
    return impl->m_dbIndex.get_undo_operation();
}

std::string OmDatabase::get_redo_operation() const
{
    return impl->m_dbIndex.get_redo_operation();
}

int OmDatabase::undo()
{
    OM_PROPAGATE(begin_undo(false));
    return finish_rebuild();
}

int OmDatabase::redo()
{
    OM_PROPAGATE(begin_undo(true));
    return finish_rebuild();
}

int OmDatabase::begin_undo(bool redo)
{
    Impl& d = *impl;
    if (d.m_rebuild != nullptr) {
        OM_PROPAGATE(finish_rebuild());
    }
    if (redo ? !can_redo() : !can_undo()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(redo ? d.m_dbIndex.redo() : d.m_dbIndex.undo());
    std::shared_ptr<Rebuild> job;
    const int prepared = prepare_rebuild(job);
    if (isomwarn(prepared)) {
        // Nothing was read, and the database stands as it was: the step
        // goes back to where it was too, so the index says what it holds.
        if (isomwarn(redo ? d.m_dbIndex.undo() : d.m_dbIndex.redo())) {
            get_omerror()->clear_last_error();
        }
        omsysinfo_append(OMLOC);
        return prepared;
    }
    d.m_rebuild = job;
    // The reading touches nothing of this database. Where the two share a
    // processor the window's turns go first. The worker holds the job by
    // address: the job holds the worker's state, which keeps its function,
    // so a share of the job there would keep both for good. The job waits
    // for the worker before anything else of it goes (its last member).
    Rebuild* const reading = job.get();
    job->worker = std::async(std::launch::async, [reading] {
        OmThread::give_way();
        read_rebuild(*reading);
    });
    return OmErrC_ok;
}

bool OmDatabase::rebuild_under_way() const
{
    return impl->m_rebuild != nullptr;
}

bool OmDatabase::rebuild_ready() const
{
    const std::shared_ptr<Rebuild>& job = impl->m_rebuild;
    return job == nullptr || !job->worker.valid() ||
           job->worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int OmDatabase::finish_rebuild()
{
    Impl& d = *impl;
    std::shared_ptr<Rebuild> job = std::move(d.m_rebuild);
    if (job == nullptr) {
        return OmErrC_ok;
    }
    if (job->worker.valid()) {
        job->worker.wait();
    }
    OM_PROPAGATE(apply_rebuild(*job));
    return rebuilt();
}

int OmDatabase::settle_rebuild()
{
    return impl->m_rebuild != nullptr ? finish_rebuild() : OmErrC_ok;
}

int OmDatabase::rebuilt()
{
    mark_changed(OMLOC, true);
    OM_PROPAGATE(push_all(true, true));
    // What the rebuild's own initialisation and passes changed follows from
    // the blocks in force: it is not a new change. Written as one, it would
    // land after those blocks and win over them at the next rebuild (a
    // redone deletion came back that way).
    impl->m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    return OmErrC_ok;
}
