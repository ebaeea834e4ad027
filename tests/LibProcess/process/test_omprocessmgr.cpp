// The process manager deletes every runner exactly once: after it finished
// (at the next add), when its owner deleted it first, and when the manager
// itself goes.
#include "processfixture.h"

#include "LibProcess/process/omprocessmgr.h"

#include <set>

namespace
{

// Counts destructions; a second destruction of the same runner fails the test.
class CountedProcess : public OmProcess
{
public:
    explicit CountedProcess(std::set<const void*>& alive, int& deleted)
        : m_alive(alive), m_deleted(deleted)
    {
        m_alive.insert(this);
    }
    ~CountedProcess() override
    {
        // The address is in the set from construction until the first destruction, so a second
        // erase would return 0 and fail here.
        EXPECT_EQ(m_alive.erase(this), 1u) << "runner deleted twice";
        ++m_deleted;
    }

protected:
    void on_progress_changed(double, const OmDuration&, const std::string&) override {}

private:
    std::set<const void*>& m_alive;
    int& m_deleted;
};

class ProcessMgrTest : public ProcessFixture
{
protected:
    // Owned by nobody until add_process hands it to a manager.
    CountedProcess* make() { return new CountedProcess(m_alive, m_deleted); }
    // A runner that finishes at once (a detached start announces its end
    // before run returns).
    static void finish(OmProcess* p)
    {
        ASSERT_EQ(p->run("/bin/true", {}, OmProcess::E_Detached), OmErrC_ok);
    }

    std::set<const void*> m_alive;
    int m_deleted = 0;
};

// The end is announced while the runner's own run is still executing, so deleting it at that
// moment would destroy an object in use. It moves from active to waiting instead and is deleted by
// the next add, which leaves the caller time to read its results.
TEST_F(ProcessMgrTest, FinishedRunnerLivesUntilTheNextAdd)
{
    OmProcessMgr mgr;
    CountedProcess* a = make();
    ASSERT_EQ(mgr.add_process(a), OmErrC_ok);
    finish(a);
    EXPECT_EQ(m_deleted, 0);
    EXPECT_EQ(mgr.get_nwaiting(), 1);
    EXPECT_EQ(a->get_status(), OmProcess::E_Finished) << "still valid";
    ASSERT_EQ(mgr.add_process(make()), OmErrC_ok);
    EXPECT_EQ(m_deleted, 1);
    EXPECT_EQ(mgr.get_nactive(), 1);
    EXPECT_EQ(mgr.get_nwaiting(), 0);
}

TEST_F(ProcessMgrTest, ThreeWaitingRunnersAreDeletedOnceEach)
{
    OmProcessMgr mgr;
    for (int i = 0; i < 3; ++i) {
        CountedProcess* p = make();
        ASSERT_EQ(mgr.add_process(p), OmErrC_ok);
        finish(p);
    }
    // The first add finds nothing to delete, the second deletes the first runner and the third the
    // second; the last one goes at the add below.
    EXPECT_EQ(m_deleted, 2) << "each add deleted the ones waiting before it";
    CountedProcess* last = make();
    ASSERT_EQ(mgr.add_process(last), OmErrC_ok);
    EXPECT_EQ(m_deleted, 3);

    // Finishing twice (closed through cancel after the end) keeps one entry.
    finish(last);
    ASSERT_EQ(last->cancel(), OmErrC_ok);
    EXPECT_EQ(mgr.get_nwaiting(), 1);
}

TEST_F(ProcessMgrTest, RunnerDeletedByItsOwnerIsDropped)
{
    OmProcessMgr mgr;
    CountedProcess* a = make();
    CountedProcess* b = make();
    ASSERT_EQ(mgr.add_process(a), OmErrC_ok);
    ASSERT_EQ(mgr.add_process(b), OmErrC_ok);
    // The manager must forget a runner deleted elsewhere, whether active like a or waiting like b,
    // or it would delete it again later.
    delete a;
    EXPECT_EQ(mgr.get_nactive(), 1);
    finish(b);
    delete b;
    EXPECT_EQ(mgr.get_nwaiting(), 0);
    EXPECT_EQ(m_deleted, 2);
}

TEST_F(ProcessMgrTest, DestroyingTheManagerDeletesEveryRunnerOnce)
{
    {
        OmProcessMgr mgr;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(mgr.add_process(make()), OmErrC_ok);
        }
        CountedProcess* done = make();
        ASSERT_EQ(mgr.add_process(done), OmErrC_ok);
        finish(done);
        CountedProcess* running = make();
        ASSERT_EQ(mgr.add_process(running), OmErrC_ok);
        ASSERT_EQ(running->run("/bin/sleep", {"30"}, OmProcess::E_NonBlocking), OmErrC_ok);
        EXPECT_EQ(mgr.get_nactive(), 5);
        // Adding the last runner deleted the finished one. The four idle runners and the running
        // one are left, and the end of the scope brings the count from 1 to 6.
        EXPECT_EQ(m_deleted, 1);
    }
    EXPECT_EQ(m_deleted, 6);
    EXPECT_TRUE(m_alive.empty());
}

TEST_F(ProcessMgrTest, Errors)
{
    OmProcessMgr mgr;
    OmObject stranger;
    EXPECT_TRUE(isomwarn(mgr.process_complete(&stranger)));
    EXPECT_EQ(get_omerror()->get_code(), OmErrC_DynamicCast);
    EXPECT_TRUE(isomwarn(mgr.process_deleted(nullptr)));
    get_omerror()->clear_all();
    // A real runner that was not added gives a different code from an object of another type, and
    // since it lives on the stack the manager must not take it over.
    OmProcess unknown;
    EXPECT_TRUE(isomwarn(mgr.process_complete(&unknown)));
    EXPECT_EQ(get_omerror()->get_code(), OmErrC_ArrayWrongLength);
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(mgr.add_process(nullptr)));
    EXPECT_EQ(mgr.get_nactive(), 0);
}

} // namespace
