// Handing the project to the recalculation thread and back: a stop while the
// copy is being read, copies handed back and freed by the thread across
// several passes, and the checker's per-entry answer that every entry asks
// for in every pass.
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibDatabase/db/engine/omdbchecker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace
{
class HandoverTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        live = open_project();
        live->edit_settings().set_lookahead("4 weeks");
        const int who = live->get_resource_by_index(0)->get_id();
        for (int i = 0; i < 8; ++i) {
            RirizEntry* e = add_entry(*live, nullptr, 'T', "task " + std::to_string(i));
            e->edit_props().set_resource_orig(who);
            e->edit_due().set_duration_orig(hours(2 + i));
            e->edit_due().set_due_orig(pdate(2027, 1, 8 + i, 17));
        }
    }
    void TearDown() override
    {
        if (live != nullptr) {
            EXPECT_EQ(live->stop_recalc_thread(), OmErrC_ok);
        }
        live.reset();
        PlannerFixture::TearDown();
    }
    std::uint64_t in_place_digest() const { return OmInPlaceDigest::of(*live); }
    // Waits for the thread's completion flag, as the window's timer does.
    bool wait_complete() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (live->recalc_complete()) {
                return true;
            }
            std::this_thread::yield();
        }
        return false;
    }
    std::unique_ptr<Zizev> live;
};

TEST_F(HandoverTest, AStopWhileTheCopyIsReadEndsThePassWithoutAFault)
{
    ASSERT_EQ(live->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
    live->pause_background(true);
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    // The owner stops before the text is read: the reader sees its text end
    // at once, and the cut-short text is neither a fault nor a result.
    Zizev stopping;
    stopping.mark_stop();
    get_omerror()->clear_all();
    ASSERT_EQ(live->get_recalcmgr().background_recalculate(stopping), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(get_omerror()->error_details(), nullptr);
    EXPECT_FALSE(live->get_recalcmgr().has_background());
    EXPECT_NE(live->get_recalc_state(), 2);
    // Nothing of the stopped pass lingers: the next hand-over goes ahead.
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(live->get_recalcmgr().has_background());
}

TEST_F(HandoverTest, AStopPartWayThroughTheTextIsNotReportedAsADamagedFile)
{
    // Entries enough for the text to be served in several pieces.
    const int who = live->get_resource_by_index(0)->get_id();
    for (int i = 0; i < 3000; ++i) {
        RirizEntry* e = add_entry(*live, nullptr, 'T', "filler " + std::to_string(i));
        e->edit_props().set_resource_orig(who);
        e->edit_due().set_duration_orig(hours(1));
    }
    std::ostringstream text;
    ASSERT_EQ(live->write(text, 0, true, "", -1), OmErrC_ok);
    ASSERT_GT(text.str().size(), 4u * 64 * 1024);
    // How long reading the text takes: the stops below fall before and
    // while the text is split into its records (the reading's first few
    // hundredths), where a stop cuts the text short, and after.
    // The quickest of three, as a busy machine can stretch any one of them.
    std::chrono::steady_clock::duration reading = std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) {
        Zizev copy;
        copy.set_background_copy(true);
        std::istringstream in(text.str());
        const auto begin = std::chrono::steady_clock::now();
        ASSERT_EQ(copy.read(in, false, true), OmErrC_ok) << last_raised().text;
        reading = std::min(reading, std::chrono::steady_clock::now() - begin);
    }
    ASSERT_EQ(live->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
    live->pause_background(true);
    std::ostringstream shown;
    get_omerror()->set_stream(&shown, 5);
    for (int part = 0; part < 30; ++part) {
        SCOPED_TRACE("stop after " + std::to_string(part) + " hundredths of the reading");
        live->force_recalculate(true, true, false, true);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        shown.str("");
        Zizev stopped;
        int r = -1;
        bool clean = false;
        std::atomic<bool> ended{false};
        std::thread pass([&] {
            get_omerror()->clear_all();
            r = live->get_recalcmgr().background_recalculate(stopped);
            clean = get_omerror()->error_details() == nullptr;
            ended = true;
        });
        std::this_thread::sleep_for(reading * part / 100);
        // On a busy machine the whole pass can end before the stop, and
        // then its result is kept.
        const bool late = ended;
        stopped.mark_stop();
        pass.join();
        EXPECT_EQ(r, OmErrC_ok);
        EXPECT_TRUE(clean);
        EXPECT_EQ(shown.str(), "");
        if (late) {
            ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        }
        EXPECT_FALSE(live->get_recalcmgr().has_background());
        EXPECT_NE(live->get_recalc_state(), 2);
    }
    get_omerror()->set_stream(nullptr, 5);
    // The next hand-over goes ahead as ever.
    live->force_recalculate(true, true, false, true);
    ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_EQ(live->background_recalculate(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(live->get_recalcmgr().has_background());
}

TEST_F(HandoverTest, CopiesComeBackAndAreFreedByTheThreadPassAfterPass)
{
    // The loaded copy goes back to the running thread to be freed while the
    // window hands over the next one; the plan stays the plan worked out in
    // place, and an edit between passes wins.
    ASSERT_EQ(live->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        RirizEntry* edited = live->get_entry_index(pass);
        edited->edit_due().set_duration_orig(hours(4 + pass));
        edited->mark_changed("test", true);
        const std::uint64_t expected = in_place_digest();
        const int before = live->get_recalc_count();
        live->force_recalculate(true, true, false, true);
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
        ASSERT_TRUE(wait_complete());
        ASSERT_EQ(live->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(live->get_recalc_count(), before + 1);
        EXPECT_EQ(TimeAllocator::digest(*live), expected);
    }
}

TEST_F(HandoverTest, TheCheckerKnowsEachEntrysFindings)
{
    OmDBChecker& checker = live->edit_checker();
    checker.clear_error(-1);
    const RirizEntry& a = *live->get_entry_index(0);
    const RirizEntry& b = *live->get_entry_index(1);
    const int other = live->get_entry_index(2)->get_id();
    checker.record_error(a, 11, "a", "a first");
    checker.record_error(a, 12, "a", "a second");
    checker.record_error(b, 12, "b", "b only");
    OmDBChecker copy(checker);
    OmDBChecker uploaded;
    ASSERT_EQ(uploaded.upload(checker), OmErrC_ok);

    struct Step {
        const char* what;
        int clear;
        bool a, b;
    };
    const Step steps[] = {
        {"as recorded", 0, true, true},
        {"one of two findings of a cleared", 11, true, true},
        {"the code both share cleared", 12, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.clear != 0) {
            checker.clear_error(step.clear);
        }
        EXPECT_EQ(checker.has_error(a.get_id()), step.a);
        EXPECT_EQ(checker.has_error(b.get_id()), step.b);
        EXPECT_FALSE(checker.has_error(other));
    }
    for (const OmDBChecker* kept : {&copy, &uploaded}) {
        EXPECT_TRUE(kept->has_error(a.get_id()));
        EXPECT_TRUE(kept->has_error(b.get_id()));
        EXPECT_FALSE(kept->has_error(other));
    }
    copy.clear_error(-1);
    EXPECT_FALSE(copy.has_error(a.get_id()));
    copy = uploaded;
    EXPECT_TRUE(copy.has_error(b.get_id()));
    copy.set_defaults(true);
    EXPECT_FALSE(copy.has_error(b.get_id()));
}
} // namespace
