// Two machines sharing one folder, the providers' names, and the handles.
#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omcloudfile.h"
#include "LibComms/cloud/omcloudinstance.h"
#include "LibComms/cloud/omgcloudservice.h"
#include "LibComms/cloud/omicloudservice.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/omfile.h"

#include "tests/common/omtestutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <fstream>
#include <thread>

namespace
{
// Moves the time on from the file's present one, so the result is later even when two writes fall
// within the same second. Call it after the write it is meant to mark.
void push_mtime(const std::string& path, int seconds_ahead)
{
    OmFile f(path);
    const OmDate later = OmDate::from_time_t(f.get_modified().get_time_t() + seconds_ahead, 0);
    f.set_times(later, later);
}

// A share service that counts the watcher's passes that failed, so a test
// can wait for the watcher to have met a damaged index.
class WatchedService : public OmLocalService
{
public:
    int check_thread() override
    {
        // The base class does the real pass and its result is returned unchanged, so counting does
        // not alter how the watcher goes on.
        const int r = OmLocalService::check_thread();
        if (isomwarn(r)) {
            ++m_failedPasses;
        }
        return r;
    }
    // Atomic because the watcher's thread adds to it while the test's thread polls it.
    std::atomic<int> m_failedPasses{0};
};

// Two services in one process stand for two machines: they share the folder and the index file and
// differ in host name.
class CloudShare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        om_register_cloud_classes();
        ASSERT_TRUE(m_dir.isValid());
        // The folder is static and must be set before the index names are asked for, since those
        // names lie inside it.
        OmLocalService::set_syncdir(m_dir.path().toStdString());
        m_a.override_host("alpha");
        m_b.override_host("beta");
        // Both calls give the same file, as the index name holds no host.
        m_a.set_index_file(m_a.index_file_name());
        m_b.set_index_file(m_b.index_file_name());
    }
    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Declared before the services, so it is destroyed after them and the folder outlasts both.
    QTemporaryDir m_dir;
    OmLocalService m_a;
    WatchedService m_b;
};
} // namespace

TEST_F(CloudShare, WriterNamesItsCopyAndRewritesTheIndex)
{
    ASSERT_EQ(m_a.send("/home/u/plan.omp", "v1\n"), OmErrC_ok);
    EXPECT_TRUE(om_file_exists(path("alpha@plan.omp")));
    const std::string index = omapplication().get_application() + "-Local-index.txt";
    EXPECT_EQ(m_a.index_file_name(), path(index));
    EXPECT_TRUE(om_file_exists(path(index)));
}

TEST_F(CloudShare, OtherHostSeesNewDataOnce)
{
    ASSERT_EQ(m_a.send("plan.omp", "v1\n"), OmErrC_ok);
    // The first question marks the file as wanted; the next check reads it.
    EXPECT_FALSE(m_b.has_data("plan.omp"));
    EXPECT_TRUE(m_b.has_data("plan.omp"));
    std::string text;
    ASSERT_EQ(m_b.fetch("plan.omp", text), OmErrC_ok);
    EXPECT_EQ(text, "v1\n");
    // Fetching takes the data away, so the same content is not announced twice; a further fetch
    // succeeds with an empty text.
    EXPECT_FALSE(m_b.has_data("plan.omp"));
    ASSERT_EQ(m_b.fetch("plan.omp", text), OmErrC_ok);
    EXPECT_EQ(text, "");

    // A writes again: B gets the new content once more.
    ASSERT_EQ(m_a.send("plan.omp", "v2\n"), OmErrC_ok);
    // Both writes may fall in one second, and a copy is read again only when its time is later
    // than that of the last read. Hence the push, which has to follow send.
    push_mtime(path("alpha@plan.omp"), 5);
    push_mtime(m_a.index_file_name(), 5);
    // True at the first question this time, because the record has been active since the earlier
    // one.
    EXPECT_TRUE(m_b.has_data("plan.omp"));
    ASSERT_EQ(m_b.fetch("plan.omp", text), OmErrC_ok);
    EXPECT_EQ(text, "v2\n");

    // A's own records never count as data for A.
    EXPECT_FALSE(m_a.has_data("plan.omp"));
    EXPECT_EQ(m_b.file_list(), std::vector<std::string>{"plan.omp"});
    // A search that may only match at position 0 tests the beginning; the time that follows varies
    // from run to run.
    EXPECT_EQ(m_b.debug_info().rfind("Reading plan.omp from alpha, last changed at ", 0), 0u);
}

// The question is repeated until it comes true: asking marks the file as wanted, and the copy is
// then read on the watcher's thread at a moment the test cannot know.
TEST_F(CloudShare, WatcherThreadKeepsTheAnswerCurrent)
{
    ASSERT_EQ(m_b.start(), OmErrC_ok);
    ASSERT_EQ(m_a.send("plan.omp", "v1\n"), OmErrC_ok);
    m_b.nudge();
    // The GUI-side question only reads what the thread prepared.
    ASSERT_TRUE(omtest::wait_until([&] { return m_b.has_data("plan.omp"); }));
    std::string text;
    ASSERT_EQ(m_b.fetch("plan.omp", text), OmErrC_ok);
    EXPECT_EQ(text, "v1\n");
    EXPECT_EQ(m_b.stop(), OmErrC_ok);
    EXPECT_FALSE(m_b.is_running());
}

TEST_F(CloudShare, LocalHandleIsIdleOnceAShareFolderIsSet)
{
    OmLocalService::set_syncdir(m_dir.path().toStdString());
    OmCloudInstance inst;
    inst.set_file(OmCloudInstance::E_FileLocal, "plan.omp");
    EXPECT_TRUE(inst.is_available());
    // An instance without a handle reports 1 instead, as the test of types and handles shows.
    EXPECT_EQ(inst.get_state(), 4);
}

// The reader here is the shared service behind the instance and not m_b, so that service needs the
// index file set too. The path /x/y/ plays no part in finding the copy: "shared.omp" alone matches
// what alpha sent.
TEST_F(CloudShare, InstanceHandsAnotherHostsCopyOverOnce)
{
    OmCloudInstance inst;
    inst.set_file(OmCloudInstance::E_FileLocal, "/x/y/shared.omp");
    OmLocalService::instance()->set_index_file(OmLocalService::instance()->index_file_name());
    ASSERT_EQ(m_a.send("shared.omp", "content\n"), OmErrC_ok);
    // As with a service, the first question only marks the file as wanted.
    EXPECT_FALSE(inst.has_new_data());
    EXPECT_TRUE(inst.has_new_data());
    EXPECT_EQ(inst.read(), "content\n");
    EXPECT_EQ(inst.read(), "");
    EXPECT_EQ(inst.get_name(), "File: shared.omp");
}

// Without a file the instance answers harmlessly: an empty read, a write that reports success and
// a placeholder name. With one, the instance keeps the full path while its handle holds the base
// name.
TEST(CloudInstance, TypesAndHandles)
{
    OmCloudInstance inst;
    EXPECT_EQ(inst.get_file_type(), OmCloudInstance::E_FileNone);
    EXPECT_EQ(inst.get_state(), 1);
    EXPECT_EQ(inst.read(), "");
    EXPECT_EQ(inst.get_name(), "???");
    EXPECT_EQ(inst.write("x"), OmErrC_ok);

    inst.set_file(OmCloudInstance::E_FileLocal, "/a/b/plan.omp");
    ASSERT_NE(inst.get_cloud_file(), nullptr);
    // Kept to show that a second file of the same type renames the existing handle instead of
    // making a new one.
    const OmCloudFile* handle = inst.get_cloud_file();
    EXPECT_EQ(inst.get_filename(), "/a/b/plan.omp");
    EXPECT_EQ(handle->get_filename(), "plan.omp");
    inst.set_file(OmCloudInstance::E_FileLocal, "other.omp");
    EXPECT_EQ(inst.get_cloud_file(), handle);
    EXPECT_EQ(handle->get_filename(), "other.omp");

    inst.set_file(OmCloudInstance::E_FileGoogle, "other.omp");
    ASSERT_NE(inst.get_cloud_file(), nullptr);
    EXPECT_EQ(inst.get_name(), "Google Drive");
    inst.set_file(OmCloudInstance::E_FileiCloud, "other.omp");
    // This type gets no handle here, so the instance falls back to the state of one without a
    // file.
    EXPECT_EQ(inst.get_cloud_file(), nullptr);
    EXPECT_EQ(inst.get_state(), 1);

    // Codes 0 and 120 both become 110, while the others map to themselves. Of these codes only 103
    // and 105 count as based on a file name.
    const struct {
        int code;
        int type;
        bool named;
    } cases[] = {{0, 110, false},  {110, 110, false}, {120, 110, false},
                 {103, 103, true}, {105, 105, true},  {108, 108, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(OmCloudInstance::to_file_type(c.code), c.type) << c.code;
        EXPECT_EQ(OmCloudInstance::filename_based(c.code), c.named) << c.code;
    }
}

TEST(CloudProviders, NamesOfTheMirrorAndICloud)
{
    OmGCloudService g;
    const std::string app = omapplication().get_application();
    EXPECT_EQ(g.index_file_name(), OmGCloudService::google_dir() + "/" + app + "-Google-index.txt");
    EXPECT_EQ(g.cloud_name("/a/b.omp"), OmGCloudService::google_dir() + "/b.omp");
    g.override_host("h");
    // This writes a real file into the mirror folder and not into a temporary one.
    ASSERT_EQ(g.send("b.omp", "x"), OmErrC_ok);
    EXPECT_TRUE(om_file_exists(OmGCloudService::google_dir() + "/h@b.omp"));

    // Expects a machine without iCloud: names and lists are empty, and only sending is reported as
    // an error.
    OmiCloudService i;
    EXPECT_FALSE(OmiCloudService::has_icloud());
    EXPECT_FALSE(i.icloud_available());
    EXPECT_EQ(i.index_file_name(), "");
    EXPECT_EQ(i.cloud_name("x"), "");
    EXPECT_TRUE(i.file_list().empty());
    EXPECT_TRUE(isomwarn(i.send("x", "y")));
}

TEST_F(CloudShare, AFailedCheckIsNoNews)
{
    ASSERT_EQ(m_a.send("plan.omp", "v1\n"), OmErrC_ok);
    // A damaged index makes the check fail: that is no new data, and the
    // error does not stay behind for the next caller.
    std::ofstream(m_b.index_file_name(), std::ios::trunc) << "{NoSuchClass\n!f!y\n}\n";
    EXPECT_FALSE(m_b.has_data("plan.omp"));
    // Asked twice on purpose. The first answer is false even with a good index; the second would
    // be true if the check had succeeded.
    EXPECT_FALSE(m_b.has_data("plan.omp"));
    EXPECT_FALSE(isomwarn(omerrorvalue()));
}

TEST_F(CloudShare, WatcherOutlivesADamagedIndex)
{
    // Damaged before the thread starts, so that its first passes meet the bad text.
    std::ofstream(m_b.index_file_name(), std::ios::trunc) << "{NoSuchClass\n!f!y\n}\n";
    ASSERT_EQ(m_b.start(), OmErrC_ok);
    m_b.nudge();
    // Waits for a counted failure; otherwise the good index could arrive before the watcher had
    // met the damaged one.
    ASSERT_TRUE(omtest::wait_until([&] { return m_b.m_failedPasses > 0; }));
    // Still watching: the next good index is taken up by the thread.
    EXPECT_TRUE(m_b.is_running());
    ASSERT_EQ(m_a.send("plan.omp", "v1\n"), OmErrC_ok);
    // Makes the repaired index clearly later than the damaged one, even if both were written in
    // the same second.
    push_mtime(m_a.index_file_name(), 2);
    m_b.nudge();
    EXPECT_TRUE(omtest::wait_until([&] { return m_b.has_data("plan.omp"); }));
    EXPECT_EQ(m_b.stop(), OmErrC_ok);
}

// The watcher threads read the share folder's path while the user may change
// it: every name a reader makes is under one of the folders, whole.
TEST_F(CloudShare, TheShareFolderChangesSafelyUnderItsReaders)
{
    // Names this long are kept on the heap by the usual std::string implementations, so a read
    // that overlapped a change could show up as a mixed or broken path.
    const std::string first = path("the-first-share-folder-with-a-long-name");
    const std::string second = path("the-second-share-folder-with-a-long-name");
    QDir().mkpath(QString::fromStdString(first));
    QDir().mkpath(QString::fromStdString(second));
    std::atomic<bool> done{false};
    // The reader thread only counts, and the test's own thread does the checking after the join.
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done) {
            const std::string name = m_b.local_name("copy.omp");
            // The third name allowed is the folder from SetUp, which holds until the loop makes
            // its first change.
            if (name != first + "/copy.omp" && name != second + "/copy.omp" &&
                name != m_dir.path().toStdString() + "/copy.omp") {
                ++wrong;
            }
        }
    });
    for (int i = 0; i < 400; ++i) {
        OmLocalService::set_syncdir(i % 2 == 0 ? first : second);
    }
    // Must come before join, as the reader loops until it sees this.
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    OmLocalService::set_syncdir(m_dir.path().toStdString());
}
