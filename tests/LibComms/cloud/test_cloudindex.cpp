// The shared-folder records, the index file and its merge, and copy reading.
#include "LibComms/cloud/omcfile.h"
#include "LibComms/cloud/omcloudservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/omfile.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdateutils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace
{
// 2026-03-01 10:00:00 UTC.
constexpr std::int64_t C_T0 = 1772359200LL * 1000000;

// Holds the clock at one instant for the length of a scope. The destructor removes the clock
// function and does not bring back an earlier one, so guards do not nest: the end of an inner
// guard would also end the outer one's time.
struct ClockAt {
    explicit ClockAt(std::int64_t micro)
    {
        OmDateUtils::set_clock([micro] { return micro; });
    }
    ~ClockAt() { OmDateUtils::set_clock(nullptr); }
};

// Binary mode keeps line ends as they are, which the exact comparison of the index needs. A file
// that cannot be opened reads as an empty string.
std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the text
// is on disk when the function returns.
void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Sets both file times to the same second. Call it after write_text, since writing moves the
// modification time to the present.
void set_mtime(const std::string& path, std::int64_t seconds)
{
    OmFile f(path);
    f.set_times(OmDate::from_time_t(seconds, 0), OmDate::from_time_t(seconds, 0));
}

// Gives each test a folder of its own. m_index is only a name at first: the file exists once a
// service or write_text creates it.
class CloudIndex : public ::testing::Test
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        // Done before any index is read, as a block whose class name is unknown makes the read
        // fail.
        om_register_cloud_classes();
        ASSERT_TRUE(m_dir.isValid());
        m_index = m_dir.filePath("index.txt").toStdString();
    }
    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QTemporaryDir m_dir;
    std::string m_index;
};
} // namespace

// Pins the index format byte for byte: a brace with the class name, one line for each field with
// its key between exclamation marks, and a closing brace on its own line. The clock is held so
// that the two stamps can be computed beforehand.
TEST_F(CloudIndex, RecordTextIsExact)
{
    ClockAt clock(C_T0);
    OmCloudService service;
    service.override_host("alpha");
    service.set_index_file(m_index);
    ASSERT_EQ(service.mark_written("Plan.omp"), OmErrC_ok);
    // Written now and expiring a week of time later, in the writer's zone.
    OmDate written;
    // The clock counts microseconds and this call takes seconds: C_T0 / 1000000 is 1772359200.
    written.set_time_t(C_T0 / 1000000, OmDate::C_DefaultTime);
    const std::string w = omdatetest::write(written);
    const std::string e = omdatetest::write(written + OmDuration(OmCFile::C_ExpireSeconds));
    // The two 15-character starts differ only where one has 00 and the other 07, the seven days
    // between writing and expiry. The rest of each stamp is left to the helper.
    EXPECT_EQ(w.substr(0, 15) + e.substr(0, 15), "000010000202026000010070202026");
    EXPECT_EQ(read_text(m_index), "{OmCFile\n"
                                  "!f!Plan.omp\n"
                                  "!h!alpha\n"
                                  "!w!" +
                                      w + "\n!e!" + e + "\n}\n");
}

// One service writes and another reads the same file. File name, host and both times travel in the
// text; the name of the host's copy has no field there and is rebuilt from host and file name. The
// active mark and the copy's modification time are the reader's own and start unset.
TEST_F(CloudIndex, RoundTripRecomputesNamesAndKeepsLocalState)
{
    OmCloudService a;
    a.override_host("alpha");
    a.set_index_file(m_index);
    {
        ClockAt clock(C_T0);
        ASSERT_EQ(a.mark_written("Plan.omp"), OmErrC_ok);
    }
    OmCloudService b;
    // A different host name shows that the record's host comes from the index and not from the
    // service that reads it.
    b.override_host("beta");
    b.set_index_file(m_index);
    ASSERT_EQ(b.read_index_file(), OmErrC_ok);
    std::vector<OmCFile> got = b.get_records();
    ASSERT_EQ(got.size(), 1u);
    const OmCFile mine = a.get_records()[0];
    EXPECT_EQ(got[0].get_filename(), mine.get_filename());
    EXPECT_EQ(got[0].get_host(), "alpha");
    EXPECT_EQ(got[0].get_hostfile(), "alpha@Plan.omp");
    EXPECT_EQ(got[0].get_lastwrite(), mine.get_lastwrite());
    EXPECT_EQ(got[0].get_expire(), mine.get_expire());
    EXPECT_FALSE(got[0].get_active());
    EXPECT_FALSE(got[0].get_lastmodified().is_ok());

    // B asks for the file: the record becomes active; a later index read
    // takes the new write time only.
    b.has_data("Plan.omp");
    {
        // The clock moves on by a minute so that the second write time differs from the first;
        // with equal times the last check would pass even if nothing had been taken over.
        ClockAt clock(C_T0 + 60LL * 1000000);
        ASSERT_EQ(a.mark_written("Plan.omp"), OmErrC_ok);
    }
    ASSERT_EQ(b.read_index_file(), OmErrC_ok);
    got = b.get_records();
    // Still one record: the same host and file name update the entry instead of adding another.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].get_active());
    EXPECT_EQ(got[0].get_lastwrite(), a.get_records()[0].get_lastwrite());
}

TEST_F(CloudIndex, StrayLinesAreSkippedAndUnknownClassesFailWithoutMerging)
{
    const std::string record = "{OmCFile\n!f!x.omp\n!h!a\n!w!000010000202026000000\n"
                               "!e!000010070202026000000\n}\n";
    write_text(m_index, "\nsome text\n\n" + record);
    OmCloudService s;
    s.set_index_file(m_index);
    ASSERT_EQ(s.read_index_file(), OmErrC_ok);
    ASSERT_EQ(s.get_records().size(), 1u);

    // A good record stands on each side of the unknown class. Neither may appear afterwards, so
    // nothing is merged until the whole text has been read without error.
    write_text(m_index, record + "{NoSuchClass\n!f!y\n}\n" + "{OmCFile\n!f!z.omp\n!h!b\n}\n");
    // A fresh service, because s already holds x.omp and could not show that the list stayed
    // empty.
    OmCloudService t;
    t.set_index_file(m_index);
    EXPECT_TRUE(isomwarn(t.read_index_file()));
    EXPECT_TRUE(t.get_records().empty());
}

// The literal's length, 51, is passed explicitly: built from a plain C string, the text would end
// at the NUL, after 24 characters.
TEST_F(CloudIndex, AnIndexWithANulByteIsRefusedWhole)
{
    // The NUL hides a field name; a rewrite would drop it and turn the line
    // into a real write time.
    const std::string text =
        std::string("{OmCFile\n!f!a.omp\n!h!x\n!\0w!000010000202026000000\n}\n", 51);
    write_text(m_index, text);
    OmCloudService s;
    s.set_index_file(m_index);
    EXPECT_TRUE(isomwarn(s.read_index_file()));
    EXPECT_TRUE(s.get_records().empty());
}

// Covers a file name that climbs out of the folder, a host that does the same and a bare "..".
// Each costs only its own record: the read still succeeds and ok.omp is kept, whereas an unknown
// class or a NUL byte fails the whole index.
TEST_F(CloudIndex, HostileNamesFromTheIndexAreSkipped)
{
    write_text(m_index, "{OmCFile\n!f!../../etc/passwd\n!h!a\n}\n"
                        "{OmCFile\n!f!x.omp\n!h!../up\n}\n"
                        "{OmCFile\n!f!..\n!h!a\n}\n"
                        "{OmCFile\n!f!ok.omp\n!h!a\n}\n");
    OmCloudService s;
    s.set_index_file(m_index);
    ASSERT_EQ(s.read_index_file(), OmErrC_ok);
    const std::vector<OmCFile> got = s.get_records();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].get_filename(), "ok.omp");
}

// The records are written in reverse order, so the expected order cannot come from the file. Host
// "ab" shows that the host is compared on its own: sorted by host and file name run together,
// "abx" would come before "ax".
TEST_F(CloudIndex, RecordsSortByHostThenFileName)
{
    std::string text;
    for (const char* h : {"b", "ab", "a"}) {
        for (const char* f : {"y", "x"}) {
            text += std::string("{OmCFile\n!f!") + f + "\n!h!" + h + "\n}\n";
        }
    }
    write_text(m_index, text);
    OmCloudService s;
    s.set_index_file(m_index);
    ASSERT_EQ(s.read_index_file(), OmErrC_ok);
    std::string order;
    for (const OmCFile& f : s.get_records()) {
        order += f.get_host() + "/" + f.get_filename() + " ";
    }
    EXPECT_EQ(order, "a/x a/y ab/x ab/y b/x b/y ");
    // Six records from three hosts hold only two different file names, and each name is listed
    // once.
    EXPECT_EQ(s.file_list(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(CloudIndex, CheckReadFollowsTheCopysModificationTime)
{
    const std::string copy = path("alpha@p.omp");
    OmCFile rec("p.omp", "alpha");
    rec.reset();
    // Missing copy: no message, nothing read, tried again later.
    EXPECT_EQ(rec.check_read(copy), OmErrC_ok);
    EXPECT_FALSE(rec.has_data());

    write_text(copy, "one");
    set_mtime(copy, 1772359200);
    ASSERT_EQ(rec.check_read(copy), OmErrC_ok);
    // The text was stored without a line end and comes back with one. Taking the data also empties
    // it, so the cases below start with nothing waiting.
    EXPECT_EQ(rec.pop_data(), "one\n");

    struct Case {
        std::int64_t mtime;
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {1772359200, "same time", ""},    // equal time: not read again
        {1772359100, "older", ""},        // earlier time: not read
        {1772359201, "later", "later\n"}, // later time: read
        {1772359201, "again", ""},        // unchanged since: not read
    };
    // The order of the cases matters, as each is judged against the time of the last copy read.
    // The third moves that time from 1772359200 to 1772359201, which is why the fourth, bearing
    // the same time, yields nothing.
    for (const Case& c : cases) {
        write_text(copy, c.text);
        set_mtime(copy, c.mtime);
        ASSERT_EQ(rec.check_read(copy), OmErrC_ok);
        EXPECT_EQ(rec.pop_data(), c.expect) << c.text;
    }
    // Vanished after being read: waiting data is emptied.
    write_text(copy, "waiting");
    // Later than the last time read, so "waiting" is taken in; it is deliberately not popped
    // before the copy is removed.
    set_mtime(copy, 1772359300);
    ASSERT_EQ(rec.check_read(copy), OmErrC_ok);
    std::remove(copy.c_str());
    rec.reset();
    // A copy that has gone is no error, but the data read from it earlier must not be handed out
    // any more.
    ASSERT_EQ(rec.check_read(copy), OmErrC_ok);
    EXPECT_FALSE(rec.has_data());
    EXPECT_TRUE(rec.pop_data().empty());
    EXPECT_TRUE(rec.get_active());
}

// Another host's rewrite of the index within the second of the last read
// bears the same whole-second time (with a skewed clock, even an earlier
// one): the check reads it all the same. What the reader holds afterwards is
// what the writer wrote.
TEST_F(CloudIndex, ARewriteInTheSecondOfTheLastReadIsRead)
{
    const std::int64_t second = C_T0 / 1000000;
    OmCloudService alpha;
    alpha.override_host("alpha");
    alpha.set_index_file(m_index);
    OmCloudService beta;
    beta.override_host("beta");
    beta.set_index_file(m_index);
    // Renders a service's list as one string, so that a single comparison covers hosts, names,
    // write times and order.
    const auto records = [](OmCloudService& s) {
        std::string text;
        for (const OmCFile& f : s.get_records()) {
            text += f.get_host() + "/" + f.get_filename() + " " +
                    f.get_lastwrite().to_string("%Y-%m-%d %H:%M:%S") + "\n";
        }
        return text;
    };
    {
        ClockAt clock(C_T0);
        ASSERT_EQ(alpha.mark_written("Plan.omp"), OmErrC_ok);
    }
    // Gives the index a known time before beta's first check, so that the cases can repeat exactly
    // the time beta has already seen.
    set_mtime(m_index, second);
    ASSERT_EQ(beta.check_main(), OmErrC_ok);
    ASSERT_EQ(records(beta), records(alpha));

    struct Case {
        const char* note;
        const char* file;
        std::int64_t mtime;
    };
    const Case cases[] = {
        {"a file added", "Diary.omp", second},
        // The same length: only the write time's digits differ.
        {"a file written again", "Plan.omp", second},
        {"an earlier time", "Notes.omp", second - 60},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        {
            // The write times inside the index become 10:01, 10:02 and 10:03, while the file's own
            // time stays equal or goes back. Only the content tells beta that something changed.
            ClockAt clock(C_T0 + (++n) * 60LL * 1000000);
            ASSERT_EQ(alpha.mark_written(c.file), OmErrC_ok);
        }
        set_mtime(m_index, c.mtime);
        ASSERT_EQ(beta.check_main(), OmErrC_ok);
        EXPECT_EQ(records(beta), records(alpha));
    }
    // Plan, Diary and Notes: the second write of Plan.omp replaced its record.
    EXPECT_EQ(beta.get_records().size(), 3u);
}

TEST_F(CloudIndex, ReadFileEndsEveryLineWithANewline)
{
    write_text(path("three"), "a\nb\nc");
    std::string text;
    // The last argument decides how a missing file is reported: with true the test expects exactly
    // OmErrC_FileOpen, with false an error that counts as a warning.
    ASSERT_EQ(OmCloudService::read_file(path("three"), text, false), OmErrC_ok);
    EXPECT_EQ(text, "a\nb\nc\n");
    EXPECT_EQ(OmCloudService::read_file(path("none"), text, true), OmErrC_FileOpen);
    EXPECT_TRUE(isomwarn(OmCloudService::read_file(path("none"), text, false)));
    // Missing parent folders are not created for the write; it fails.
    EXPECT_TRUE(isomwarn(OmCloudService::write_file(path("no/such/dir/f"), "x")));
}

// The record keeps the full path as its file name, but the copy in the shared folder is named from
// the last part only. With an empty host the separator stays: "@x.omp".
TEST_F(CloudIndex, HostCopyNameUsesTheBaseName)
{
    OmCFile rec("/a/b/plan.omp", "h");
    EXPECT_EQ(rec.get_filename(), "/a/b/plan.omp");
    EXPECT_EQ(rec.get_hostfile(), "h@plan.omp");
    EXPECT_EQ(OmCFile::host_filename("x.omp", ""), "@x.omp");
}
