// Timed web synchronisation: the timer's intervals and the scan decisions.
#include "LibComms/web/omwebfile.h"
#include "LibComms/web/omwebservice.h"
#include "LibCore/fileutils/omfile.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// File times and clock readings below are offsets from this instant, so a case can be read as a
// difference in seconds.
constexpr std::int64_t C_Base = 1772359200; // seconds

OmDate at(std::int64_t seconds)
{
    return OmDate::from_time_t(seconds, 0);
}

void write_file(const std::string& path, const std::string& text, std::int64_t mtime)
{
    // The unnamed stream closes at the end of this statement. The text is therefore on disk before
    // the times are set, and no later flush can replace them with the current time.
    std::ofstream(path, std::ios::binary) << text;
    OmFile f(path);
    f.set_times(at(mtime), at(mtime));
}

// Counts the uploads and downloads a derived service would start.
class CountingService : public OmWebService
{
public:
    int pushes = 0;
    int pulls = 0;
    // Puts a record in without a scan, so a test can give it a remote time while no file exists on
    // disk.
    void add(OmWebFile* file) { m_file.push_back(file); }

protected:
    int push(OmWebFile& file) override
    {
        ++pushes;
        file.start_push();
        return OmErrC_ok;
    }
    // Marks the file as downloading but transfers nothing, so it stays in that state and the next
    // call for work has to choose another file.
    int pull(OmWebFile& file) override
    {
        ++pulls;
        return file.start_pull();
    }
};

// Freezes the clock for one scope. The hook returns microseconds, hence the factor, and the
// destructor removes it so that later tests do not inherit the frozen time.
struct ClockAt {
    explicit ClockAt(std::int64_t seconds)
    {
        OmDateUtils::set_clock([seconds] { return seconds * 1000000; });
    }
    ~ClockAt() { OmDateUtils::set_clock(nullptr); }
};
} // namespace

TEST(WebSync, IntervalsGrowByHalfUpToTwoMinutes)
{
    ClockAt clock(C_Base);
    OmWebService s;
    ASSERT_EQ(s.start(), OmErrC_ok);
    // The first value is read before any tick. Each tick then multiplies by one and a half and
    // drops the fraction: 50625 gives 75937, then 113905, and the next product, 170857, is cut to
    // 120000.
    std::vector<int> seen{s.get_interval()};
    for (int i = 0; i < 8; ++i) {
        s.timer_triggred();
        seen.push_back(s.get_interval());
    }
    EXPECT_EQ(seen,
              (std::vector<int>{10000, 15000, 22500, 33750, 50625, 75937, 113905, 120000, 120000}));
    s.stop();
    EXPECT_FALSE(s.is_timer_running());
    // Waking a stopped service does nothing.
    s.wake_up();
}

TEST(WebSync, ScanDecidesWhatToUpload)
{
    ClockAt clock(C_Base + 1000);
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    write_file(d + "/old.omp", "old", C_Base - 100);
    write_file(d + "/new.omp", "new", C_Base + 100);
    CountingService s;
    // The second argument is the time up to which files count as in step: old.omp lies 100 seconds
    // before it and new.omp 100 seconds after, so just the latter needs an upload.
    s.initialise(d, at(C_Base));
    ASSERT_EQ(s.scan(), OmErrC_ok);
    ASSERT_EQ(s.get_nfiles(), 2);
    EXPECT_EQ(s.find_file("old.omp")->get_state(), OmWebFile::E_InStep);
    EXPECT_EQ(s.find_file("new.omp")->get_state(), OmWebFile::E_PushNeeded);
    // From here the file's own time, C_Base + 100, is the one known to be in step, so 101 is
    // within the tolerance and 102 is not.
    s.find_file("new.omp")->mark_pushed();

    // One second of tolerance against the time known to be in step.
    const struct {
        std::int64_t mtime;
        int state;
    } cases[] = {{C_Base + 101, OmWebFile::E_InStep}, {C_Base + 102, OmWebFile::E_PushNeeded}};
    for (const auto& c : cases) {
        write_file(d + "/new.omp", "x", c.mtime);
        ASSERT_EQ(s.scan(), OmErrC_ok);
        EXPECT_EQ(s.find_file("new.omp")->get_state(), c.state) << c.mtime;
    }

    // A deleted file loses its record unless a transfer is pending.
    std::remove((d + "/old.omp").c_str());
    std::remove((d + "/new.omp").c_str());
    ASSERT_EQ(s.scan(), OmErrC_ok);
    EXPECT_EQ(s.find_file("old.omp"), nullptr);
    // The last case above left this file waiting for an upload, which is why its record outlives
    // the file.
    EXPECT_NE(s.find_file("new.omp"), nullptr);

    // A missing folder changes nothing.
    CountingService none;
    none.initialise(d + "/missing", at(C_Base));
    EXPECT_EQ(none.scan(), OmErrC_ok);
    EXPECT_EQ(none.get_nfiles(), 0);
    EXPECT_FALSE(none.is_downloading(d + "/x"));
    EXPECT_EQ(none.find_id("x"), nullptr);
}

TEST(WebSync, RemoteDecisions)
{
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    write_file(d + "/f.omp", "x", C_Base);
    OmWebFile f{OmFile(d + "/f.omp")};
    const struct {
        std::int64_t remote;
        int state;
    } cases[] = {
        {C_Base - 10, OmWebFile::E_InStep},     // older than the local file
        {C_Base - 10, OmWebFile::E_InStep},     // no change since the last listing
        {C_Base + 10, OmWebFile::E_PullNeeded}, // newer: pull
    };
    // One object goes through the rows in order, so the second row tests a repeat of the remote
    // time stored by the first.
    for (const auto& c : cases) {
        ASSERT_EQ(f.update_remote("id1", at(c.remote)), OmErrC_ok);
        EXPECT_EQ(f.get_state(), c.state) << c.remote;
    }
    EXPECT_EQ(f.get_id(), "id1");

    OmWebFile missing{OmFile(d + "/absent.omp")};
    // The remote copy is 1000 seconds older than the base, yet it is wanted because there is no
    // local file to compare it with.
    missing.update_remote("id2", at(C_Base - 1000));
    EXPECT_TRUE(missing.needs_pull());
}

TEST(WebSync, FinishedDownloadTakesTheRemoteTime)
{
    QTemporaryDir dir;
    OmWebFile f{OmFile(dir.path().toStdString() + "/got.omp")};
    f.update_remote("id", at(C_Base));
    ASSERT_EQ(f.complete_pull("body\n"), OmErrC_ok);
    EXPECT_EQ(f.get_state(), OmWebFile::E_InStep);
    // A new OmFile reads the time from disk, which shows that the file itself was stamped and not
    // just the record.
    EXPECT_EQ(OmFile(dir.path().toStdString() + "/got.omp").get_modified().get_time_t(), C_Base);
    EXPECT_EQ(f.get_synced(), f.get_modified());

    // A download that cannot be written is an error and is not marked done.
    OmWebFile bad{OmFile(dir.path().toStdString() + "/no/such/dir/got.omp")};
    bad.update_remote("id", at(C_Base));
    bad.start_pull();
    EXPECT_TRUE(isomwarn(bad.complete_pull("body\n")));
    EXPECT_EQ(bad.get_state(), OmWebFile::E_Downloading);
}

TEST(WebSync, ListingStartsDownloadsOneAtATime)
{
    ClockAt clock(C_Base);
    QTemporaryDir dir;
    CountingService s;
    s.initialise(dir.path().toStdString(), at(C_Base));
    ASSERT_EQ(s.start(), OmErrC_ok);
    // One tick lengthens the interval to 15000, so that the later return to 10000 can be seen.
    s.timer_triggred();
    ASSERT_EQ(s.get_interval(), 15000);
    EXPECT_EQ(s.remote_complete(), OmErrC_ok);
    EXPECT_EQ(s.pulls, 0);
    EXPECT_EQ(s.get_interval(), 15000);

    for (const char* name : {"a.omp", "b.omp"}) {
        auto* f = new OmWebFile(OmFile(dir.path().toStdString() + "/" + name));
        f->update_remote(name, at(C_Base));
        s.add(f);
    }
    // Each finished listing or download starts the next one, and pending
    // downloads bring the interval back to ten seconds.
    EXPECT_EQ(s.remote_complete(), OmErrC_ok);
    EXPECT_EQ(s.pulls, 1);
    EXPECT_EQ(s.get_interval(), 10000);
    EXPECT_TRUE(s.is_downloading(dir.path().toStdString() + "/a.omp"));
    EXPECT_EQ(s.remote_complete(), OmErrC_ok);
    EXPECT_EQ(s.pulls, 2);
    // Both files are already downloading, so a third call finds nothing left to start.
    EXPECT_EQ(s.remote_complete(), OmErrC_ok);
    EXPECT_EQ(s.pulls, 2);
}
