// CSV task import: stored definitions and their list, a whole run against
// golden files, the row rules, and the run's refusals.
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibDatabase/db/objects/omobjectspec.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

// The round-trip test passes the same number to the writer and the reader, so a definition's text
// is read back in the form it was written in.
constexpr int C_Version = 15;

// A time of a day as a file's text names it: in the program's default zone,
// the computer's own.
OmDate local(int year, int month, int day, int hour = 0)
{
    // OmDate counts months and days from zero, while the year and the hour go in as they are:
    // local(2027, 1, 31, 17) passes month 0, day 30 and hour 17.
    return OmDate(year, month - 1, day - 1, hour, 0, 0, 0, OmDate::C_DefaultTime);
}

// A day as a file writes it ("4 Jan 2027"), and the second its local
// midnight falls on, worked out by the toolkit's own calendar.
std::string day_text(const QDate& day)
{
    // Fixed English names keep the text the same under any locale of the machine. QDate counts
    // months from 1, hence the index one lower: January reads months[0]. The day must be a valid
    // date, since an invalid QDate has month 0 and would index before the array.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(day.day()) + " " + months[day.month() - 1] + " " +
           std::to_string(day.year());
}

std::int64_t local_midnight(const QDate& day)
{
    // Qt works out this second and OmDate has no part in it, so a calendar error in OmDate cannot
    // cancel itself out of a comparison with get_time_t().
    return QDateTime(day, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
}

// Holds one empty project and one ready definition in a temporary folder. A test writes a CSV
// there, calls run(), and looks at the result through tree(), by_key(), log_text() and
// last_raised(). m_def is shared state: a test that spoils its spec, entry or file has to put it
// back before relying on it again.
class ImportTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // With a file, so operations reach the undo list.
        m_project = std::make_unique<Zizev>();
        // The folder is new, so plan.omp does not exist yet and the load still has to succeed. The
        // second argument is true here and false where a test reads a saved project back.
        ASSERT_EQ(m_project->load(path("plan.omp"), true, "", false, false, false), OmErrC_ok)
            << last_raised().text;
        // Code serves as the key column of most files here and Owner as an ordinary variable. Sub
        // is the child tag, and its children are Tasks too, so imported entries can nest to any
        // depth.
        ASSERT_EQ(m_project->set_spec_source(
                      "Task",
                      "inherits Default;\n$<Code> = init(\"\");\n$<Owner> = init(\"\");\n"
                      "$[Sub] = ${Task}[];\n",
                      true),
                  OmErrC_ok)
            << last_raised().text;
        m_spec = m_project->get_objectspec_id_for_name("Task");
        ASSERT_GE(m_spec, 0);
        m_def.set_name("Weekly");
        m_def.set_file(path("tasks.csv"));
        // The target is the project itself, so rows that name no parent become top-level entries.
        m_def.set_entry(m_project->get_id());
        m_def.set_spec(m_spec);
        m_def.set_preclose(false);
        // A definition from elsewhere makes the run ask first. Marking this one local lets plain
        // runs go ahead without a question, which the golden-file test checks through an empty
        // m_asked.
        m_def.mark_local();
        // Takes the place of the dialog: the question's text is kept for the test to look at and
        // m_answer is returned. The hook captures this, so TearDown has to take it out before the
        // fixture goes away.
        om_screen_hooks().question = [this](const std::string&, const std::string& text) {
            m_asked.push_back(text);
            return m_answer;
        };
    }
    void TearDown() override
    {
        om_reset_screen_hooks();
        // TearDown also runs when an assertion stopped SetUp early, for instance because the
        // temporary folder could not be made. There is no project then, hence the check.
        if (m_project) {
            m_project->set_filename("");
        }
        // The project goes before the base fixture is torn down, and while m_dir, destroyed later
        // with the members, still has its folder on disk.
        m_project.reset();
        PlannerFixture::TearDown();
    }
    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    void write_csv(const std::string& text, const std::string& name = "tasks.csv") const
    {
        // Binary mode writes CR, LF and the byte-order mark exactly as the test spells them.
        // Truncation lets a later call replace the file of an earlier run.
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string read_file(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string log_text() const
    {
        std::string text = read_file(m_def.get_file() + ".omlog");
        // The folder differs per run.
        const std::string folder = m_dir.path().toStdString();
        // Searching from the start again after each replacement comes to an end because the
        // absolute folder path cannot occur inside "DIR", and a valid temporary folder has a path
        // that is not empty.
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder)) {
            text.replace(at, folder.size(), "DIR");
        }
        return text;
    }
    // The project's entries, depth first: key, title, depth.
    std::string tree() const
    {
        std::string out;
        for (int i = 0; i < m_project->get_nentries(); ++i) {
            describe(m_project->get_entry_index(i), 0, out);
        }
        return out;
    }
    static void describe(RirizEntry* entry, int depth, std::string& out)
    {
        // Two spaces per level, then the key and the quoted title, so a child T3 of a top-level
        // entry reads as two spaces, T3 and "Deep". The golden tree file depends on this form down
        // to the spaces.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
               entry->get_var_value("Code", false, false) + " \"" + entry->get_summary() + "\"";
        const std::string owner = entry->get_var_value("Owner", false, false);
        // The owner is added only where it is set, so entries without one end right after the
        // title.
        if (!owner.empty()) {
            out += " owner=" + owner;
        }
        out += "\n";
        for (int i = 0; i < entry->get_nchildren(); ++i) {
            describe(entry->get_child_no(i), depth + 1, out);
        }
    }
    RirizEntry* by_key(const std::string& key)
    {
        // The lookup goes by the definition's key column, so the header is set to Code whatever
        // columns the last run's file had. This changes m_def itself; the next run takes its
        // header from its own file. Entries are found at any depth, and an unknown key gives null,
        // which several tests use as proof that a row left nothing behind.
        m_def.set_header({"Code"});
        return m_def.find_entry(*m_project, nullptr, key);
    }
    // Uses the default for import's second argument. The test of scripted runs passes true
    // instead, and is then asked even for a local definition.
    int run() { return m_def.import(*m_project); }

    QTemporaryDir m_dir;
    std::unique_ptr<Zizev> m_project;
    int m_spec = -1;
    ImportTasks m_def;
    std::vector<std::string> m_asked;
    bool m_answer = true;
};

} // namespace

TEST_F(ImportTest, GoodFileBuildsTheTreeAndTheLogOfGoldenFiles)
{
    // Ann exists before the run, so the file's row has to find her by name: had the import made a
    // second Ann, the hours asked for below under this id would be missing.
    Resource* ann = add_resource(*m_project, "Ann");
    omtest::copy_data("planner/import/good.csv", m_dir.path(), "tasks.csv");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(tree(), omtest::read_data("planner/import/good.tree"));
    EXPECT_EQ(log_text(), omtest::read_data("planner/import/good.omlog"));
    RirizEntry* t1 = by_key("T1");
    ASSERT_NE(t1, nullptr);
    // The structural column is not applied.
    EXPECT_NE(t1->get_entrytype(), 'A');
    // The slot is the one day from 4 to 5 January, so the hour and a half must lie on that day and
    // belong to Ann, not just exist somewhere in the entry.
    EXPECT_EQ(t1->get_spent().get_session().query_range(
                  OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 5)), ann->get_id()),
              hours(1.5));
    EXPECT_EQ(m_project->get_undo_operation(), ImportTasks::C_Operation);
}

TEST_F(ImportTest, DefinitionsAreStoredWithTheProject)
{
    // Differs from m_def in its name and in one flag, so the comparison after reloading can tell
    // the two definitions and their order apart.
    ImportTasks other = m_def;
    other.set_name("Other");
    other.set_cleartime(true);
    m_project->get_importmgr().save(m_def, -1);
    m_project->get_importmgr().save(other, -1);
    ASSERT_EQ(m_project->save(true, true, true), OmErrC_ok) << last_raised().text;
    // A second project reads the saved file, so what is compared has been through the disk and is
    // not the first project's memory.
    Zizev again;
    ASSERT_EQ(again.load(path("plan.omp"), false, "", true, false, false), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(again.get_importmgr(), m_project->get_importmgr());
    ASSERT_EQ(again.get_importmgr().size(), 2);
    EXPECT_TRUE(again.get_importmgr().get_taskimport_index(1)->get_cleartime());
    // A changed id follows into the definitions.
    ASSERT_EQ(again.remap_id(m_spec, 4242), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(again.get_importmgr().get_taskimport_index(0)->get_spec(), 4242);
    // TearDown clears the file name of m_project alone, so this local project needs the same done
    // by hand before it is destroyed.
    again.set_filename("");
}

TEST_F(ImportTest, UpdateByKeyChangesTheFoundEntriesAndMovesThem)
{
    omtest::copy_data("planner/import/good.csv", m_dir.path(), "tasks.csv");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    // Both keys exist already. T3 must move under P1 and T2 must stay where it is, although its
    // row names the same parent. T1 is not in the file and has to keep its parent and its two-line
    // owner.
    write_csv("Code,ObjectParent,Details,Owner\n"
              "T2,P1,Test again,y\n"
              "T3,P1,Deep,\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(tree(), "P1 \"Phase one\"\n"
                      "  T1 \"Write, review\" owner=line one\nline two\n"
                      "  T3 \"Deep\"\n"
                      "T2 \"Test again\" owner=y\n");
    // T2 is at the top level, which is never moved; T3 was.
    const std::string log = log_text();
    EXPECT_NE(log.find("- Found child tag Sub for P1 which has spec Task\n"), std::string::npos)
        << log;

    // With updates off a known key changes nothing.
    m_def.set_update(false);
    write_csv("Code,Details\nT2,Other\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(by_key("T2")->get_summary(), "Test again");
    // The whole log is compared: the entry is found and no change is logged after that. Lines of
    // the two earlier runs would show here, so this also checks that a run starts its log afresh.
    EXPECT_EQ(log_text(), "Opening DIR/tasks.csv\n" + std::string(52, '-') +
                              "\nCode = \"T2\"\nDetails = \"Other\"\n- Found entry to update.\n");
}

TEST_F(ImportTest, FailuresTable)
{
    struct Case {
        const char* note;
        std::string csv;
        // A marker is needed because m_spec is known only at run time. The value 99999 stands for
        // an id that no spec of this project has.
        int spec; // -2: the fixture's
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty file", "", -2, "Row 1: There are no columns in the CSV file."},
        {"no such spec", "Code\nA\n", 99999, "Could not locate that object spec."},
        {"key is no variable", "Name\nA\n", -2,
         "Row 1: Cannot find the Name variable in that spec."},
        {"short row", "Code,Details\nA,a\nB\n", -2,
         "Row 3: Number of columns does not match Row 1."},
        {"a column named twice", "Code,Spent,Details,Spent\nA,1:00,a,2:00\n", -2,
         "Row 1, column Spent: the column is named twice (columns 2 and 4)."},
        {"the key named again", "Code,Details, Code\nA,a,B\n", -2,
         "Row 1, column Code: the column is named twice (columns 1 and 3)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        write_csv(c.csv);
        // Set again in every round, so the unknown spec of one case does not carry over into the
        // next.
        m_def.set_spec(c.spec == -2 ? m_spec : c.spec);
        const int r = run();
        EXPECT_TRUE(isomwarn(r));
        // The reason first; a stopped run goes on to say what it applied.
        const std::string text = last_raised().text;
        // When the text has no line break, find gives npos and substr returns the whole text, so
        // one-line and longer messages are compared alike. Row numbers count the header as row 1:
        // the short row "B" is the second row of data and is reported as row 3.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.message);
    }
    // The good spec goes back first, so that the entry is the one thing wrong in the next run, and
    // after it the file.
    m_def.set_spec(m_spec);
    m_def.set_entry(-1);
    EXPECT_TRUE(isomwarn(run()));
    EXPECT_EQ(last_raised().text, "Could not locate the entry to import to.");
    m_def.set_entry(m_project->get_id());
    m_def.set_file(path("missing.csv"));
    EXPECT_TRUE(isomwarn(run()));
    EXPECT_EQ(last_raised().text, "Could not open the file " + path("missing.csv"));
}

TEST_F(ImportTest, BadHeaderClearsNothingAndAFailedRunIsUndoneInOneStep)
{
    RirizEntry* kept = add_entry(*m_project, nullptr, 'T', "Kept");
    // The undo below reloads every object: the entry is then found by its id.
    const int kept_id = kept->get_id();
    kept->edit_spent().add_session(pdate(2027, 1, 3, 8), hours(2), -1);
    const OmDuration before = kept->get_spent().get_session().duration();
    // Guards the comparisons below: with no time booked they would hold even if the sessions had
    // been cleared.
    ASSERT_GT(before.get_seconds(), 0);
    m_def.set_cleartime(true);
    // No variable of the spec is called Nothing, so the run stops at the header. Clearing time is
    // switched on, yet the booked session must still be there: the header is checked before
    // anything is cleared.
    write_csv("Nothing\nA\n");
    EXPECT_TRUE(isomwarn(run()));
    EXPECT_EQ(kept->get_spent().get_session().duration(), before);

    // Rows before the bad one were applied, the sessions were cleared: one
    // undo step takes it all back.
    ASSERT_EQ(m_project->complete_operation("Setup"), OmErrC_ok);
    // A and B are complete rows and C lacks its second cell, so the run fails with two rows
    // applied. Finding B afterwards proves there is something to undo.
    write_csv("Code,Details\nA,a\nB,b\nC\n");
    EXPECT_TRUE(isomwarn(run()));
    EXPECT_NE(by_key("B"), nullptr);
    EXPECT_EQ(m_project->get_undo_operation(), ImportTasks::C_Operation);
    ASSERT_EQ(m_project->undo(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(by_key("A"), nullptr);
    EXPECT_EQ(by_key("B"), nullptr);
    RirizEntry* again = m_project->get_entry_id(kept_id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_spent().get_session().duration(), before);
}

TEST_F(ImportTest, ForeignOrScriptedRunsAskFirstAndTheLogFollowsNoLink)
{
    write_csv("Code\nA\n");
    // The answer no must stop the run before it touches anything: no entry is made and no log file
    // appears. The question has to name the log file that the run would write.
    m_def.set_origin("another machine");
    m_answer = false;
    EXPECT_TRUE(isomwarn(run()));
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_NE(m_asked[0].find(m_def.get_file() + ".omlog"), std::string::npos);
    EXPECT_EQ(m_project->get_nentries(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_def.get_file() + ".omlog")));

    m_def.mark_local();
    m_answer = true;
    // The definition is local again, so this question comes from the second argument alone.
    // m_asked keeps growing through the test, hence a count of two.
    ASSERT_EQ(m_def.import(*m_project, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_asked.size(), 2u);
    EXPECT_NE(by_key("A"), nullptr);

    const std::string victim = path("victim.txt");
    write_csv("precious", "victim.txt");
    // The run before left a real log under this name, and a link cannot be made where a file
    // already exists.
    QFile::remove(QString::fromStdString(m_def.get_file() + ".omlog"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(victim),
                            QString::fromStdString(m_def.get_file() + ".omlog")));
    // The run must refuse to open its log through the link. Reading the target afterwards shows
    // that it was neither truncated nor written to.
    EXPECT_TRUE(isomwarn(run()));
    EXPECT_EQ(last_raised().text, "Could not open the log file " + m_def.get_file() + ".omlog");
    EXPECT_EQ(read_file(victim), "precious");
}

TEST_F(ImportTest, ALongRunWritesItsLogAsItGoes)
{
    // The file is a pipe the test feeds, so the log can be looked at while
    // the run still waits for the last rows.
    const std::string feed = path("feed.csv");
    ASSERT_EQ(::mkfifo(feed.c_str(), 0600), 0) << errno;
    m_def.set_file(feed);
    // Open for both, so neither the run's open nor this one waits.
    const int pipe = ::open(feed.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(pipe, 0) << errno;
    // A small pipe, so the writer is at most a few rows ahead of the run.
    ASSERT_GE(::fcntl(pipe, F_SETPIPE_SZ, 4096), 0) << errno;
    // The upper bound is left out, so rows(0, 2990) and rows(2990, 3000) together give each key
    // from K0 to K2999 once.
    const auto rows = [](int from, int to) {
        std::string text;
        for (int i = from; i < to; ++i) {
            text += "K" + std::to_string(i) + ",Task number " + std::to_string(i) + "\n";
        }
        return text;
    };
    // A write to a pipe can be cut short or interrupted, so the loop goes on from the bytes
    // already taken. It also waits while the pipe is full, which is what holds the writer close
    // behind the reader. On another error it gives up, and the row count at the end then fails.
    const auto send = [pipe](const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(pipe, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    };
    const std::string logName = feed + ImportTasks::C_LogSuffix;
    constexpr int C_Rows = 3000;
    // Stays -1 if the log does not exist when the writer looks, which fails the size check at the
    // end. The writer thread sets it and this thread reads it only after the join, so no lock is
    // needed.
    off_t during = -1;
    // Writing needs its own thread because run() reads on this one and a full pipe blocks the
    // writer until rows are taken out. Closing the descriptor at the end matters as well: the run
    // sees the end of the file only when no writing end is left open.
    std::thread writer([&] {
        send("Code,Details\n" + rows(0, C_Rows - 10));
        // The pipe and the run's read buffer hold a few hundred rows at most:
        // the rows before them are done and their lines must be on disk.
        struct stat st {
        };
        if (::stat(logName.c_str(), &st) == 0) {
            during = st.st_size;
        }
        send(rows(C_Rows - 10, C_Rows));
        ::close(pipe);
    });
    const int r = run();
    {
        // Should the run have stopped reading early, the writer still ends.
        const int drain = ::open(feed.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The writer's descriptor is open for reading too, so a run that stopped early would leave
        // it waiting on a full pipe and the join would hang. This open does not wait for a
        // partner. Blocking mode is then restored, so the loop reads until the writer closes; if
        // it has closed already, the first read returns 0.
        if (drain >= 0) {
            ::fcntl(drain, F_SETFL, 0);
            char buffer[4096];
            while (::read(drain, buffer, sizeof buffer) > 0) {
            }
            ::close(drain);
        }
    }
    // Comes before any assertion that could return, because destroying a thread that was not
    // joined ends the whole program.
    writer.join();
    ASSERT_EQ(r, OmErrC_ok) << last_raised().text;
    const std::string log = log_text();
    std::size_t echoes = 0;
    // A separator is exactly 52 dashes, so a search from one place further on finds just 51 of
    // them and moves on to the next row. Each separator is therefore counted once.
    for (std::size_t at = log.find(std::string(52, '-')); at != std::string::npos;
         at = log.find(std::string(52, '-'), at + 1)) {
        ++echoes;
    }
    EXPECT_EQ(echoes, static_cast<std::size_t>(C_Rows));
    EXPECT_EQ(log.rfind("Opening DIR/feed.csv\n", 0), 0u);
    // Each row logs over 200 bytes: most of the run was on disk before the
    // last rows were even sent.
    EXPECT_GT(during, static_cast<off_t>(log.size() / 2)) << log.size();
    EXPECT_NE(by_key("K" + std::to_string(C_Rows - 1)), nullptr);
}

TEST_F(ImportTest, ACellAcrossTheFilesReadPiecesArrivesWhole)
{
    // The file is read in pieces of 8 KB; a quoted cell over two lines that
    // straddles a piece's end is still one cell of one row.
    std::string csv = "Code,Details\n";
    // Stops at the first size of 8100 or more. The 13-byte header, 10 rows of 10 bytes, 90 of 11
    // and 584 of 12 make 8111 bytes. With X, the comma and the quote the title starts at byte
    // 8114, so the boundary at 8192 cuts it after 78 of its 100 a's.
    for (int i = 0; csv.size() < 8100; ++i) {
        csv += "F" + std::to_string(i) + ",Filler\n";
    }
    const std::string title = std::string(100, 'a') + "\n" + std::string(100, 'b');
    csv += "X,\"" + title + "\"\nY,After\n";
    // Checks that the row of X ends beyond the first piece. A change to the filler or the title
    // that let it fit would leave the test with nothing to prove.
    ASSERT_GT(csv.find("\nY,"), 8192u);
    write_csv(csv);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    ASSERT_NE(by_key("X"), nullptr);
    EXPECT_EQ(by_key("X")->get_summary(), title);
    ASSERT_NE(by_key("Y"), nullptr);
    EXPECT_EQ(by_key("Y")->get_summary(), "After");
}

TEST_F(ImportTest, RowRulesForRemainingResourcesAndSessions)
{
    write_csv("Code\nA\nB\nC\nD\nE\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    struct Case {
        const char* key;
        const char* remaining;
        double completion;
    };
    // Completion is the share of the planned 8 hours no longer remaining: 2 left gives (8 - 2) / 8
    // = 75, and 1.5 left gives 81.25. More remaining than planned stops at 0 instead of going
    // negative, and an empty cell counts as nothing remaining, so D is complete.
    const std::vector<Case> cases = {{"A", "2", 75.0},
                                     {"B", "0", 100.0},
                                     {"C", "10", 0.0},
                                     {"D", "", 100.0},
                                     {"E", "1.5", 81.25}};
    std::string csv = "Code,Remaining,Resource\n";
    for (const Case& c : cases) {
        // The entries come from the first run because their planned length has to be in place
        // before the import works out a percentage from it.
        by_key(c.key)->edit_due().set_duration_orig(hours(8));
        csv += std::string(c.key) + "," + c.remaining + ",Bob\n";
    }
    write_csv(csv);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_DOUBLE_EQ(by_key(c.key)->get_due().get_completion_orig(), c.completion);
    }
    // One resource made for the name however many rows give it; an empty
    // name makes none.
    int bobs = 0;
    for (int i = 0; i < m_project->get_nresources(); ++i) {
        bobs += m_project->get_resource_by_index(i)->get_username() == "Bob" ? 1 : 0;
    }
    EXPECT_EQ(bobs, 1);
    const int resources = m_project->get_nresources();
    // The empty Resource cells must not add a resource. A dash under Spent is accepted as no time
    // at all, unlike the unreadable values that refuse a row.
    write_csv("Code,Resource,Spent\nA,,2:00\nB,,-\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_project->get_nresources(), resources);
    EXPECT_EQ(by_key("A")->get_spent().get_session().duration(), hours(2));
    EXPECT_EQ(by_key("B")->get_spent().get_session().size(), 0);
}

TEST_F(ImportTest, MalformedQuotingStopsTheRunAtItsRowAndColumn)
{
    struct Case {
        const char* note;
        std::string csv;
        const char* message; // first line of the run's answer
    };
    const std::vector<Case> cases = {
        {"unclosed in the last column", "Code,Details\nA,\"open\nB,b\nC,c\n",
         "Row 2, column Details: the quote opened on line 2 is not closed before the end of "
         "the file."},
        {"unclosed in a middle column", "Code,Details,Owner\nA,a,x\nB,\"open,y\nC,c,z\n",
         "Row 3, column Details: the quote opened on line 3 is not closed before the end of "
         "the file."},
        {"unclosed on a CR-only line", "Code,Details\rA,a\rB,\"open\rC,c\r",
         "Row 3, column Details: the quote opened on line 3 is not closed before the end of "
         "the file."},
        {"text after the closing quote", "Code,Details\nA,\"ab\"c\nB,b\n",
         "Row 2, column Details: text follows the closing quote."},
        {"unclosed in the header", "Code,\"Details\nA,a\n",
         "Row 1, column 2: the quote opened on line 1 is not closed before the end of the "
         "file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        write_csv(c.csv);
        const int r = run();
        ASSERT_TRUE(isomwarn(r));
        const std::string text = last_raised().text;
        EXPECT_EQ(text.substr(0, text.find('\n')), c.message);
        // Nothing after the bad quote became a task or a title.
        EXPECT_EQ(by_key("C"), nullptr);
        // A quote left open would take in the following lines, so a title with a line break is the
        // sign that the rest of the file ended up in a cell.
        for (int i = 0; i < m_project->get_nentries(); ++i) {
            EXPECT_EQ(m_project->get_entry_index(i)->get_summary().find('\n'), std::string::npos);
        }
        // The cases use the same keys again, so entries left from one would hide what the next one
        // did. Deleting the first entry until none is left works because the list closes up each
        // time.
        while (m_project->get_nentries() > 0) {
            m_project->delete_object(m_project->get_entry_index(0)->get_id(), "");
        }
    }
}

TEST_F(ImportTest, QuotesMarksSpacesAndLineEndsReadAsWritten)
{
    struct Case {
        const char* note;
        std::string csv;
        const char* key;
        std::string title;
    };
    // A quote opens a quoted cell only at its start, padding aside: H reads as one cell with a
    // comma in it, while the inch mark after the 5 is plain text. The byte-order mark must be
    // dropped, or the first column would not be called Code. The cases share one project and
    // therefore use different keys.
    const std::vector<Case> cases = {
        {"stray quote in an unquoted cell", "Code,Details\nA,5\" screen\n", "A", "5\" screen"},
        {"quotes inside quotes", "Code,Details\nB,\"say \"\"hi\"\"\"\n", "B", "say \"hi\""},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Code,Details\nC,marked\n",
         "C", "marked"},
        {"spaces around header names", "Code, Details \nD,spaced\n", "D", "spaced"},
        {"CR-only line ends", "Code,Details\rE,first\rF,second\r", "F", "second"},
        {"CR LF inside quotes", "Code,Details\r\nG,\"one\r\ntwo\"\r\n", "G", "one\ntwo"},
        {"quote after padding", "Code,Details\nH, \"a,b\"\n", "H", "a,b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        write_csv(c.csv);
        ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
        RirizEntry* entry = by_key(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_summary(), c.title);
    }
    EXPECT_NE(by_key("E"), nullptr) << "every row of a CR-only file";
}

TEST_F(ImportTest, UnreadableValuesRefuseTheirRowAndTheRestIsApplied)
{
    // The entries are made beforehand, so a refused row has a title, a completion and sessions
    // that it could wrongly change.
    write_csv("Code\nA\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL\nM\nN\nO\nP\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    for (const char* key :
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P"}) {
        by_key(key)->edit_due().set_duration_orig(hours(8));
        by_key(key)->set_summary("kept");
    }
    struct Case {
        const char* key;
        // Pasted into the row as it stands, so a cell that contains a comma brings its own quotes
        // along.
        const char* cells;   // Details,Remaining,Spent,SpentDate
        const char* refusal; // empty when the row applies
    };
    // Some refusals give just the start of the message, since they are looked for inside the text.
    // G comes last to show that rows after the refused ones are still applied.
    const std::vector<Case> cases = {
        {"A", "typo,abc,,", "column Remaining: \"abc\" is not a number of hours (such as 2.5)."},
        {"B", "comma,\"2,5\",,", "column Remaining: \"2,5\" is not a number of hours"},
        {"C", "words,,1:00,not a date", "column SpentDate: \"not a date\" is not a date."},
        {"D", "no day,,1:00,31/02/2027", "column SpentDate: \"31/02/2027\" is not a date."},
        {"E", "negative,-1,,", "column Remaining: \"-1\" is not a number of hours"},
        {"F", "no time,,soon,", "column Spent: \"soon\" is not a length of time"},
        {"H", "minus,,-1:00,", "column Spent: \"-1:00\" is not a length of time"},
        {"I", "huge,,99999999999:00,", "column Spent: \"99999999999:00\" is longer than a work"},
        {"J", "fruit,,2 bananas,", "column Spent: \"2 bananas\" is not a length of time"},
        {"K", "mangos,,2 mangos,", "column Spent: \"2 mangos\" is not a length of time"},
        {"L", "comma,,\"1,5\",", "column Spent: \"1,5\" is not a length of time"},
        {"M", "year,,8761:00,", "column Spent: \"8761:00\" is longer than a work session"},
        {"N", "named day,,1:00,\"Feb 31, 2027\"", "column SpentDate: \"Feb 31, 2027\" is not a"},
        {"O", "day first,,1:00,31 Feb 2027", "column SpentDate: \"31 Feb 2027\" is not a date."},
        {"G", "good,2,1:00,", ""},
    };
    std::string csv = "Code,Details,Remaining,Spent,SpentDate\n";
    for (const Case& c : cases) {
        csv += std::string(c.key) + "," + c.cells + "\n";
    }
    write_csv(csv);
    // One row is applied, and the run still answers with a warning because others were refused.
    ASSERT_TRUE(isomwarn(run()));
    const std::string text = last_raised().text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "1 row applied, 14 rows refused.");
    const std::string log = log_text();
    // Data starts at row 2, below the header, and the loop follows the order in which the rows
    // were written.
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RirizEntry* entry = by_key(c.key);
        ASSERT_NE(entry, nullptr);
        // The number moves on while the text is built, so afterwards row is one ahead. The tenth
        // refused row is row 11 and leaves it at 12, which is the limit used for the report below.
        const std::string where = "Row " + std::to_string(row++) + ", ";
        if (*c.refusal == '\0') {
            EXPECT_EQ(entry->get_summary(), "good");
            // G has 2 of its 8 hours remaining, so (8 - 2) / 8 makes 75 percent.
            EXPECT_DOUBLE_EQ(entry->get_due().get_completion_orig(), 75.0);
            EXPECT_EQ(entry->get_spent().get_session().duration(), hours(1));
            continue;
        }
        // The report names the first ten; the log all of them.
        if (row <= 12) {
            EXPECT_NE(text.find(where + c.refusal), std::string::npos) << text;
        }
        EXPECT_NE(log.find("- " + where + c.refusal), std::string::npos) << log;
        // Nothing of a refused row: no title, no completion, no session.
        EXPECT_EQ(entry->get_summary(), "kept");
        EXPECT_DOUBLE_EQ(entry->get_due().get_completion_orig(), 0.0);
        EXPECT_FALSE(entry->is_complete());
        EXPECT_EQ(entry->get_spent().get_session().size(), 0);
    }
}

// What a "Spent" cell books: the forms the duration reader takes, each
// booked whole on the row's day.
TEST_F(ImportTest, SpentFormsBookTheirWholeLength)
{
    // A day means 24 hours here, not a working day: "1 day 2:00" is 26 hours. The longest length
    // accepted is 8760 hours, or 365 days; 8761 is refused in the test above. That row comes last,
    // since its booking runs for a year and would cover the weeks of rows placed after it.
    const struct {
        const char* key;
        const char* spent;
        double hours;
    } cases[] = {
        {"A", "1:30", 1.5},    {"B", "1.5", 1.5},         {"C", "90 min", 1.5},
        {"D", "2 hours", 2.0}, {"E", "1h 30m", 1.5},      {"F", " 3:00 ", 3.0},
        {"G", "2 days", 48.0}, {"H", "1 day 2:00", 26.0}, {"I", "0:45:00", 0.75},
        {"K", "", 0.0},        {"J", "8760:00", 8760.0},
    };
    // A week apart, so no booking meets another's time.
    std::string csv = "Code,Spent,SpentDate\n";
    const QDate first(2027, 1, 4);
    int week = 0;
    for (const auto& c : cases) {
        csv += std::string(c.key) + ",\"" + c.spent + "\"," + day_text(first.addDays(7 * week++)) +
               "\n";
    }
    write_csv(csv);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    week = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spent);
        RirizEntry* entry = by_key(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_spent().get_session().duration(), hours(c.hours));
        // The empty cell of K books no session, so there is no start to compare.
        if (c.hours > 0.0) {
            EXPECT_EQ(entry->get_spent().get_session().start().get_time_t(),
                      local_midnight(first.addDays(7 * week)));
        }
        // Counts K's row too, as the loop that wrote the file did; otherwise J would be checked
        // against the wrong week.
        ++week;
    }
}

// A column of a date variable takes the dates the date reader reads; a
// day the month does not have, or no date at all, refuses the row rather
// than store no date or a day of the next month.
TEST_F(ImportTest, DateColumnsTakeOnlyDatesTheReaderReads)
{
    // A and E apply, and the other three name days that do not exist or no day at all. E shows
    // that empty date cells are no error.
    write_csv("Code,Due_Date,Start_After\n"
              "A,31 Jan 2027 5PM,\n"
              "B,\"Feb 31, 2027\",\n"
              "C,,31-Apr-2027\n"
              "D,,someday\n"
              "E,,\n");
    EXPECT_TRUE(isomwarn(run()));
    const std::string text = last_raised().text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "2 rows applied, 3 rows refused.") << text;
    for (const char* refusal : {"Row 3, column Due_Date: \"Feb 31, 2027\" is not a date.",
                                "Row 4, column Start_After: \"31-Apr-2027\" is not a date.",
                                "Row 5, column Start_After: \"someday\" is not a date."}) {
        EXPECT_NE(text.find(refusal), std::string::npos) << refusal << " in\n" << text;
    }
    RirizEntry* a = by_key("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->get_due().get_due_orig().get_time_t(), local(2027, 1, 31, 17).get_time_t());
    // These keys did not exist before the run, so finding them would mean that a refused row had
    // still made an entry.
    EXPECT_EQ(by_key("B"), nullptr) << "nothing of a refused row";
    EXPECT_EQ(by_key("C"), nullptr);
    EXPECT_NE(by_key("E"), nullptr);
}

// What the program writes for a length of time and a day, imported as
// "Spent" and "SpentDate", books exactly that length from that day.
TEST_F(ImportTest, WrittenLengthsAndDaysBookWhatTheySay)
{
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    std::mt19937 draw(4242);
    struct Row {
        std::string key;
        OmDuration length;
        QDate day;
    };
    std::vector<Row> rows;
    std::string csv = "Code,Spent,SpentDate\n";
    for (int i = 0; i < 150; ++i) {
        // Days 41 to 100 apart, in years whose clock changes the toolkit's
        // calendar knows; a tenth of the lengths run over many days.
        const std::int64_t minutes = i % 10 == 0
                                         ? static_cast<std::int64_t>(draw() % (960 * 60)) + 1
                                         : static_cast<std::int64_t>(draw() % (24 * 60)) + 1;
        // Two neighbouring days are closest when an offset of 59 is followed by 0, which leaves
        // 100 - 59 = 41 days. The longest length is 960 hours, or 40 days, so no session reaches
        // the next one's day.
        const QDate day = QDate(1990, 1, 1).addDays(i * 100 + static_cast<qint64>(draw() % 60));
        Row row{"K" + std::to_string(i), OmDuration(minutes * 60), day};
        // The form of the length goes by steps of two and four, that of the date by steps of
        // three, so within twelve rows each length form is paired with both date forms.
        const std::string spent =
            i % 2 == 0 ? row.length.to_string(false) : row.length.to_string_day(i % 4 == 1);
        const OmDate written = local(day.year(), day.month(), day.day());
        csv += row.key + ",\"" + spent + "\",\"" + written.to_string(i % 3 == 0 ? "%E" : "%D") +
               "\"\n";
        rows.push_back(row);
    }
    write_csv(csv);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key + " " + row.length.to_string(true) + " " +
                     row.day.toString(Qt::ISODate).toStdString());
        RirizEntry* entry = by_key(row.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_spent().get_session().duration(), row.length);
        EXPECT_EQ(entry->get_spent().get_session().start().get_time_t(), local_midnight(row.day));
    }
}

// A parent or spec directive given twice is no mistake: the later one
// counts, as for the rows' own order.
TEST_F(ImportTest, ADirectiveColumnMayBeGivenTwice)
{
    // An ordinary column named twice stops the run, but this one is allowed. C names Q first and P
    // second, and must end up under P. Both parents stand above C in the file.
    write_csv("Code,ObjectParent,Details,ObjectParent\nP,,parent,\nQ,,other,\nC,Q,child,P\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    RirizEntry* child = by_key("C");
    ASSERT_NE(child, nullptr);
    RirizEntry* parent = child->edit_parent_entry();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->get_var_value("Code", false, false), "P");
}

TEST_F(ImportTest, ADateInTheFileBooksThatDay)
{
    // The date contains a comma, so it needs quotes to stay one cell.
    write_csv("Code,Spent,SpentDate\nA,2:00,\"Jan 4, 2027\"\n");
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    RirizEntry* entry = by_key("A");
    ASSERT_NE(entry, nullptr);
    // The bounds are built with local() because a day in a file is a day in the computer's own
    // zone. The row names no resource, so the query passes -1 where the golden-file test passes
    // Ann's id.
    EXPECT_EQ(entry->get_spent().get_session().query_range(
                  OmDateSlot(local(2027, 1, 4), local(2027, 1, 5)), -1),
              hours(2));
}

TEST_F(ImportTest, AnEmptyLineBeforeMoreRowsIsReported)
{
    // The empty line counts as a row: A is row 2, the gap row 3. A has been applied by then, and B
    // behind the gap must be missing from the project and mentioned in the warning.
    write_csv("Code,Details\nA,a\n\nB,b\n");
    ASSERT_TRUE(isomwarn(run()));
    const std::string text = last_raised().text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "Row 3 is empty: the rows after it were not read.");
    EXPECT_NE(by_key("A"), nullptr);
    EXPECT_EQ(by_key("B"), nullptr);
    // An empty line at the end is no loss.
    write_csv("Code,Details\nC,c\n\n\n");
    EXPECT_EQ(run(), OmErrC_ok) << last_raised().text;
}

TEST(ImportTasksRecord, DefinitionsRoundTripThroughTheirText)
{
    // These tests run without the planner fixture, so they register the classes themselves;
    // reading an object back from text has to know the class to make.
    om_planner_register_classes();
    std::mt19937 random(42);
    // Mixes letters with separators, quotes, a backslash, line breaks and braces, the characters
    // most likely to upset a text form that does not escape them. Names can also be empty.
    const std::string alphabet = "ab ,;\"\\\n\t{}=%-_.0";
    for (int round = 0; round < 200; ++round) {
        RirizImport list;
        const int n = static_cast<int>(random() % 4);
        for (int i = 0; i < n; ++i) {
            ImportTasks def;
            std::string name;
            for (int k = static_cast<int>(random() % 12); k > 0; --k) {
                name += alphabet[random() % alphabet.size()];
            }
            def.set_name(name);
            def.set_file("/tmp/" + name + ".csv");
            // Runs from -1 to 998, so the value for no entry is part of the test; the same goes
            // for the spec.
            def.set_entry(static_cast<int>(random() % 1000) - 1);
            def.set_spec(static_cast<int>(random() % 1000) - 1);
            def.set_update(random() % 2 == 0);
            def.set_details(random() % 2 == 0);
            def.set_updateremaining(random() % 2 == 0);
            def.set_preclose(random() % 2 == 0);
            def.set_cleartime(random() % 2 == 0);
            ASSERT_EQ(list.save(def, -1), OmErrC_ok);
            if (random() % 2 == 0) {
                // Cleared on the stored definition after the save, so nothing that save does to
                // the origin can undo it. Lists with an empty origin then go through the text as
                // well.
                list.get_taskimport_index(i)->set_origin("");
            }
        }
        std::string text;
        ASSERT_EQ(list.object_to_string(text, C_Version), OmErrC_ok);
        OmObject* made = nullptr;
        ASSERT_EQ(OmObject::object_from_string(text, made, C_Version), OmErrC_ok) << text;
        // The reader hands back a raw pointer, which this test has to free. It is owned from here
        // on, so the assertions below can return without a leak.
        std::unique_ptr<OmObject> owned(made);
        auto* back = dynamic_cast<RirizImport*>(made);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(*back, list) << text;
    }
}

TEST(ImportTasksRecord, ListOperations)
{
    om_planner_register_classes();
    RirizImport list;
    const auto named = [](const char* name, int entry, int spec) {
        ImportTasks def;
        def.set_name(name);
        def.set_entry(entry);
        def.set_spec(spec);
        return def;
    };
    list.save(named("a", 7, 3), -1);
    list.save(named("b", 5, 7), -1);
    list.save(named("c", 1, 1), -1);
    EXPECT_EQ(list.size(), 3);
    // An index inside the list replaces that definition, so the size stays at 3; -1 appends.
    list.save(named("B", 5, 7), 1);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.get_taskimport_index(1)->get_name(), "B");
    // Index 3 equals the size, one past the end, and appends too. The new definition repeats the
    // name "a", so the lookup by name must return the first of the two.
    list.save(named("a", 0, 0), 3);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.get_taskimport_name("a"), list.get_taskimport_index(0));
    EXPECT_EQ(list.get_taskimport_index(-1), nullptr);
    EXPECT_EQ(list.get_taskimport_index(4), nullptr);
    // The id 7 is the entry of one definition and the spec of another, and both must change. The
    // entry 5 of the second is a different id and stays.
    list.remap_id(7, 12);
    EXPECT_EQ(list.get_taskimport_index(0)->get_entry(), 12);
    EXPECT_EQ(list.get_taskimport_index(1)->get_spec(), 12);
    EXPECT_EQ(list.get_taskimport_index(1)->get_entry(), 5);
    // An index outside the list is ignored. Removing index 0 afterwards moves the rest up, which
    // leaves B, c and the second a.
    list.delete_import(5);
    EXPECT_EQ(list.size(), 4);
    list.delete_import(0);
    ASSERT_EQ(list.size(), 3);
    const OmIdString rows = list.get_tasktimports();
    ASSERT_EQ(rows.size(), 3);
    // The first part of a row's id is its place in the list after the removal, so a row picked
    // from this list can be used directly as an index.
    EXPECT_EQ(rows.get_row_id(0), OmId(0, -1, -1));
    EXPECT_EQ(rows.get_row_name(0), "B");
    EXPECT_EQ(rows.get_row_id(2), OmId(2, -1, -1));
    // A list saved on this machine runs without asking.
    EXPECT_TRUE(list.get_taskimport_index(0)->is_local());
}
