// Links to shared copies: push and pull decisions, pull times and their
// ageing, the stored record, texts for the user and plain link names.
#include "LibComms/cloud/omlocalservice.h"
#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "tests/common/omerrorfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>

namespace
{

// 2027-01-04 09:00:00 UTC
constexpr std::int64_t C_Clock = 1799053200LL * 1000000LL;

// Holds the clock and the time zone fixed so that dates in records and messages can be compared as
// exact text. Tests build links in memory, turn them into text with record() and back into objects
// with read_back(). A test that needs time to pass installs a later clock itself, and TearDown()
// removes whichever clock is in force.
class ExternalLinks : public OmErrorFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        // read_back() creates objects from the class names in the text, so the classes are
        // registered before a test body runs.
        om_database_register_classes();
        OmDateUtils::set_clock([] { return C_Clock; });
    }
    void TearDown() override
    {
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }

    // Counted from the clock in force at the call, so the same argument gives a later date once a
    // test has moved the clock.
    static OmDate days_ago(int days) { return OmDateUtils::now() - OmDuration(days, 0, 0); }
    static std::string record(const OmExternalDB& link)
    {
        std::ostringstream out;
        link.write_class(out, 0);
        return out.str();
    }
    // The caller owns the returned link. It stays null if the read creates no object, so tests
    // check it or wrap it in a unique_ptr.
    static OmExternalDB* read_back(const std::string& text)
    {
        std::istringstream in(text);
        OmExternalDB* link = nullptr;
        EXPECT_EQ(OmObject::read_class_as(in, link, 0), OmErrC_ok) << last_raised().text;
        return link;
    }
};

TEST_F(ExternalLinks, NewLinksAndNames)
{
    OmExternalDB factory;
    EXPECT_EQ(factory.get_dbtype(), 0);
    EXPECT_EQ(factory.get_state(), 1);
    EXPECT_EQ(factory.get_details(), "???\n\nNo new data to merge.");
    EXPECT_EQ(factory.debug_info(),
              "No complete reload from ??? yet.\nNo write to ??? yet.\n???\n");

    OmExternalDB drive(103, "plan.omp");
    OmExternalDB folder(108, "plan.omp");
    drive.set_dbname("renamed.omp");
    folder.set_dbname("renamed.omp");
    // The new name is taken over by the link of type 103, while the one of type 108 keeps the file
    // name it was built with.
    EXPECT_EQ(drive.get_name(), "renamed.omp");
    EXPECT_EQ(folder.get_name(), "plan.omp");

    OmExternalDB empty(108, "");
    EXPECT_FALSE(empty.has_data());
    EXPECT_FALSE(empty.can_push());

    // Being bound is not enough to push: this link is bound, yet without a name it has no data and
    // cannot push.
    EXPECT_TRUE(empty.is_bound());
    OmExternalDB copy(folder);
    // A copy starts unbound and unavailable, and equality ignores that difference.
    EXPECT_FALSE(copy.is_bound());
    EXPECT_FALSE(copy.is_available());
    EXPECT_TRUE(copy == folder);

    // Empty details bring back the standard "No new data to merge." text, still below the line
    // that names the file.
    folder.set_details("");
    EXPECT_EQ(folder.get_details(), "File: plan.omp\n\nNo new data to merge.");
    folder.set_details("Merged 3 objects.");
    EXPECT_EQ(folder.get_details(), "File: plan.omp\n\nMerged 3 objects.");
}

TEST_F(ExternalLinks, ShouldPush)
{
    const OmDate now = OmDateUtils::now();
    OmExternalDB link(110, "x");
    EXPECT_FALSE(link.should_push(now));
    link.mark_push(days_ago(2));
    EXPECT_FALSE(link.should_push(now)) << "never replaced";
    link.mark_replace();
    link.mark_push(days_ago(2));
    // Ten seconds on, so that the new time lies after the replacement just marked at C_Clock.
    OmDateUtils::set_clock([] { return C_Clock + 10LL * 1000000LL; });
    const OmDate later = OmDateUtils::now();
    EXPECT_TRUE(link.should_push(later));
    // The replacement time itself is refused although it is two days newer than the last push; a
    // change must be later than the replacement.
    EXPECT_FALSE(link.should_push(link.get_lastreptime()));
    link.mark_push(later);
    // A time equal to the last push counts as already pushed.
    EXPECT_FALSE(link.should_push(later));
    EXPECT_FALSE(link.should_push(OmDate::C_Blank));
    EXPECT_FALSE(link.should_push(OmDate::C_Invalid));
}

TEST_F(ExternalLinks, ShouldPullAndPullTimes)
{
    OmExternalDB link(110, "x");
    const OmDate push = days_ago(1);
    // The first two arguments are equal: the time of the shared copy is that of our last push, so
    // there is nothing foreign to fetch.
    EXPECT_FALSE(link.should_pull(push, push, "ann")) << "our own push";
    EXPECT_FALSE(link.should_pull(OmDate::C_Blank, push, "ann"));
    // Two days ago is older than our push of one day ago, but a host without a pull time is pulled
    // anyway.
    EXPECT_TRUE(link.should_pull(days_ago(2), push, "ann")) << "host never seen";

    EXPECT_EQ(link.get_pulltime("ann"), OmDate::C_Blank);
    link.set_pulltime(days_ago(3), "ann");
    link.set_pulltime(days_ago(2), "ann");
    link.set_pulltime(days_ago(4), "Ann");
    // Three calls leave two entries: the second "ann" replaces the first, and "Ann" counts as
    // another host because case matters.
    EXPECT_EQ(link.get_nmerge(), 2);
    EXPECT_EQ(link.get_pulltime("ann"), days_ago(2));
    EXPECT_EQ(link.get_pulltime("Ann"), days_ago(4));
    // Equal to the pull time stored for ann, so that state has been merged already. One day ago is
    // newer and is pulled, even with an invalid push time.
    EXPECT_FALSE(link.should_pull(days_ago(2), push, "ann"));
    EXPECT_TRUE(link.should_pull(days_ago(1), OmDate::C_Invalid, "ann"));
}

TEST_F(ExternalLinks, RecordWritesAndReadsBack)
{
    OmExternalDB link(108, "plan.omp");
    link.set_manual(true);
    link.mark_push(days_ago(1));
    link.set_pulltime(days_ago(1), "ann");
    const std::string text = record(link);
    // The day before the clock, in the user's zone.
    const std::string day = omdatetest::write(days_ago(1));
    // Pins the start of the date text as a literal, since the expected record below is built with
    // the same helper.
    EXPECT_EQ(day.substr(0, 15), "000009020002027");
    // The host's write time and lastSyncTime share one text because both were set to one day ago.
    // repTime is written even though no replacement was marked.
    EXPECT_EQ(text, "{OmExternalDB\n!dbType!108\n!manual!1\n!fileName!plan.omp\n@merge\n"
                    "{OmExternalDBMerge\n!host!ann\n!write!" +
                        day + "\n}\n!lastSyncTime!" + day +
                        "\n!repTime!000000000009998000000\n}\n");
    std::unique_ptr<OmExternalDB> back(read_back(text));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == link);
    // Reading a record binds the link, unlike copying one.
    EXPECT_TRUE(back->is_bound());

    OmExternalDB unnamed(110, "");
    // An empty name leaves the fileName line out, and a record without that line reads back as an
    // empty name.
    EXPECT_EQ(record(unnamed).find("fileName"), std::string::npos);
    std::unique_ptr<OmExternalDB> blank(read_back(record(unnamed)));
    EXPECT_EQ(blank->get_name(), "");
}

TEST_F(ExternalLinks, PullTimesAgeOutAfterAWeek)
{
    OmExternalDB link(110, "x");
    link.set_pulltime(days_ago(8), "old");
    link.set_pulltime(days_ago(1), "recent");
    link.set_pulltime(OmDate::C_Invalid, "undated");
    link.set_pulltime(days_ago(1), "");
    const std::string text = record(link);
    // Of the four entries one remains once the record is written: eight days is past the limit, an
    // invalid date cannot be aged, and an empty host names nobody.
    EXPECT_EQ(link.get_nmerge(), 1);
    EXPECT_EQ(link.get_pulltime("recent"), days_ago(1));

    // Read six days later: the record is then a week old and is dropped.
    OmDateUtils::set_clock([] { return C_Clock + 6LL * 86400LL * 1000000LL + 1000000LL; });
    std::unique_ptr<OmExternalDB> back(read_back(text));
    EXPECT_EQ(back->get_nmerge(), 0);
}

TEST_F(ExternalLinks, LinkNamesArePlainFileNames)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"plan.omp", true},
                 {"my plan.omp", true},
                 {"", false},
                 {".", false},
                 {"..", false},
                 {"../plan.omp", false},
                 {"sub/plan.omp", false},
                 {"/etc/passwd", false},
                 {"a\\b", false},
                 {"a\nb", false},
                 {"..plan", true}};
    for (const auto& c : cases) {
        // Just the exact names "." and ".." are refused for their dots, so "..plan" passes;
        // separators of either kind, a newline and an empty name are refused.
        EXPECT_EQ(OmExternalDB::is_plain_name(c.name), c.plain) << c.name;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The share is a subfolder, so a name starting with "../" would land in the temporary folder
    // above it, where the test can look for it.
    const QString share = dir.filePath("share");
    ASSERT_TRUE(QDir().mkpath(share));
    OmLocalService::set_syncdir(share.toStdString());

    OmExternalDB good(108, "plan.omp");
    EXPECT_TRUE(good.can_push());
    EXPECT_EQ(good.write("text"), OmErrC_ok) << last_raised().text;
    const QStringList written = QDir(share).entryList(QDir::Files);
    // The filter matches part of a name, so the check holds even if the stored file's name has
    // more around the link name.
    EXPECT_FALSE(written.filter("plan.omp").isEmpty()) << written.join(",").toStdString();

    // A record naming a file outside the share folder leaves the link unused.
    OmExternalDB source(108, "plan.omp");
    std::string text = record(source);
    const std::size_t at = text.find("plan.omp");
    ASSERT_NE(at, std::string::npos);
    // The 8 is the length of "plan.omp"; only the name changes and the rest of the record stays
    // well formed.
    text.replace(at, 8, "../escaped.omp");
    std::unique_ptr<OmExternalDB> bad(read_back(text));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->get_name(), "../escaped.omp");
    EXPECT_FALSE(bad->is_bound());
    EXPECT_FALSE(bad->can_push());
    // Writing through an unbound link returns ok and writes nothing, so the folders are checked as
    // well as the return code.
    EXPECT_EQ(bad->write("text"), OmErrC_ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(QDir(share).entryList(QDir::Files).filter("escaped").size(), 0);
    EXPECT_NE(bad->get_details().find("not a plain file name"), std::string::npos);
    // Its record still carries the name as it was.
    EXPECT_NE(record(*bad).find("../escaped.omp"), std::string::npos);
    // The share folder is a static setting that outlives this test, so it is cleared before the
    // temporary folder is deleted.
    OmLocalService::set_syncdir(std::string());
}

TEST_F(ExternalLinks, DebugInfo)
{
    OmExternalDB link(110, "x");
    link.set_pulltime(days_ago(1), "ann");
    link.mark_push(days_ago(2));
    link.mark_replace();
    const std::string reload = "Complete reload from ???: " + OmDateUtils::now().to_string("%C");
    const std::string merge = "Last merge from ann: " + days_ago(1).to_string("%C");
    const std::string write = "Last write to ???: " + days_ago(2).to_string("%C");
    // The report runs reload, merge, write, whatever the order of the calls above. mark_replace()
    // takes no date, so the reload line shows the clock's time.
    EXPECT_EQ(link.debug_info(), reload + ".\n" + merge + ".\n" + write + ".\n???\n");
}

} // namespace
