// A damaged project file recovered as a user does it, on the real program:
// the "Corrupt File" question answered with Auto-Saved (from the last known
// good copy, or from an older backup when that is the only copy) or with
// Delete, then Start on the welcome dialog and an edit that is saved. The
// program must go on afterwards, and its projects and their background
// passes must end with it, even when an error ended its event loop.
#include "AppRadaruDidizar/main/appproject.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/main/welcomeqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibObject/object/omobject.h"
#include "LibObject/object/omobjectindex.h"
#include "tests/AppRadaruDidizar/main/programfixture.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::string read_text(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const std::string& file, const std::string& text)
{
    ASSERT_EQ(om_create_dir(om_dirname(file), true), OmErrC_ok);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

bool holds_task(const Zizev& p, const std::string& title)
{
    const std::vector<RirizEntry*> all = program_entries(p);
    return std::any_of(all.begin(), all.end(),
                       [&](const RirizEntry* e) { return e->get_summary() == title; });
}

class RecoveryTest : public ProgramFixture
{
protected:
    RecoveryTest() : ProgramFixture("recovery") {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        // An earlier test's Quit told the loops to end; the program's own
        // loop forgets that when it starts and ends, as at a new start.
        forget_quit();
    }

    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<RirizMainQt*>(top); w != nullptr && w->isVisible()) {
                EXPECT_TRUE(w->close()) << asked();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramFixture::TearDown();
    }

    // Whether the program goes on: an error that ends the program tells the
    // running event loops, and each loop started after it, to end at once.
    static bool program_goes_on()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
        const int code = loop.exec();
        if (code == 7) {
            return true;
        }
        // The tests that follow are not ended by the request.
        forget_quit();
        return false;
    }

    static void forget_quit()
    {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

struct RecoveryCase {
    const char* name;
    // The side copy made beside the damaged file (empty: none).
    const char* copy;
    std::vector<const char*> answers;
};

TEST_F(RecoveryTest, ARecoveredFileTakesStartAnEditAndASaveAndTheProgramGoesOn)
{
    const RecoveryCase cases[] = {
        {"Auto-Saved from the last known good copy", ".lkg", {"Auto-Saved"}},
        {"Auto-Saved after reading the details", ".lkg", {"Details", "Auto-Saved"}},
        {"Auto-Saved from the only backup, an older one", ".bk1", {"Auto-Saved"}},
        {"Delete, confirmed", "", {"Delete", "Ok"}},
    };
    int n = 0;
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Not set up yet, so the welcome dialog comes after the recovery.
        const std::string name = "Plan" + std::to_string(n++) + ".omp";
        const std::string file = project_file(name.c_str(), false);
        const std::string good = read_text(file);
        start_app({file});
        const std::string scratch = OmDatabase::get_scratch_name(file);
        for (const char* suffix : {".lkg", ".bk0", ".bk1"}) {
            om_delete_file(scratch + suffix, false);
        }
        if (*c.copy != '\0') {
            write_text(scratch + c.copy, good);
        }
        const std::string damaged = good.substr(0, good.size() / 2);
        write_text(file, damaged);

        const std::size_t logged = OmWidgetMgrQt::test_log().size();
        for (const char* answer : c.answers) {
            omtest::answer_message(answer);
        }
        omtest::answer_dialog<WelcomeQt>(
            OmErrC_ok, [](WelcomeQt& d) { QMetaObject::invokeMethod(&d, "start_pressed"); });
        RirizMainQt* w = open();
        ASSERT_NE(w, nullptr);
        bool corrupt = false;
        for (std::size_t i = logged; i < OmWidgetMgrQt::test_log().size(); ++i) {
            corrupt =
                corrupt || OmWidgetMgrQt::test_log()[i].find("Corrupt File") != std::string::npos;
        }
        EXPECT_TRUE(corrupt) << asked();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
        EXPECT_EQ(read_text(file + ".bak"), damaged) << "the damaged file is kept aside";
        Zizev& p = w->get_ririz();
        ASSERT_TRUE(p.is_loaded()) << asked();
        EXPECT_TRUE(p.get_settings().get_issetup());
        if (*c.copy != '\0') {
            EXPECT_TRUE(holds_task(p, "Alpha")) << "the copy's tasks are back";
        }
        EXPECT_TRUE(program_goes_on()) << "the recovery ended the program\n" << asked();

        // An edit, its background pass and a save.
        auto* task = new RirizEntry;
        task->set_entrytype('T');
        task->set_summary("After the recovery");
        const int passes = p.get_recalc_count();
        ASSERT_EQ(p.add_object(task, &p, ZaZorad::C_EntryTag, "", -1, "Add Task", -1), OmErrC_ok)
            << error_text();
        // Planning on, so the background pass has work.
        p.edit_settings().set_lookahead("4 weeks");
        ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
        w->recalculate();
        EXPECT_TRUE(omtest::wait_until([&] { return p.get_recalc_count() > passes; }, 60000))
            << "no pass after the edit; state " << p.get_recalc_state();
        ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
        EXPECT_NE(read_text(file).find("After the recovery"), std::string::npos);
        EXPECT_TRUE(program_goes_on()) << "the edit ended the program\n" << asked();

        EXPECT_TRUE(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        om_delete_file(file + ".bak", false);
    }
}

// The message of a damaged project names the planner entry at fault by
// its id, takes an id that is no whole number for what it is (not for
// another record's id), and names the copy the Auto-Saved answer opens.
TEST_F(RecoveryTest, TheDamagedFileMessageNamesTheEntryAndTheCopyToOpen)
{
    const std::string file = project_file("Plan.omp");
    const std::string good = read_text(file);
    start_app();
    // The entries' ids, in the file's order, and the line each record starts on.
    std::vector<std::pair<std::string, int>> entries;
    {
        int line = 1;
        int start = 0;
        bool inEntry = false;
        for (std::size_t at = 0; at < good.size(); ++line) {
            const std::size_t end = good.find('\n', at);
            const std::string l = good.substr(at, end - at);
            if (l == "{RirizEntry") {
                inEntry = true;
                start = line;
            } else if (inEntry && l.rfind("!d+I!", 0) == 0) {
                entries.emplace_back(l.substr(5), start);
                inEntry = false;
            }
            at = end == std::string::npos ? good.size() : end + 1;
        }
    }
    ASSERT_EQ(entries.size(), 2u) << good;
    const auto& [first, firstLine] = entries[0];
    const auto& [second, secondLine] = entries[1];
    const auto edited = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string scratch = OmDatabase::get_scratch_name(file);
    struct Case {
        const char* note;
        std::string text;
        std::string where;
        const char* copy;
    };
    const Case cases[] = {
        {"an entry's id that is no whole number, another entry's id in front",
         edited("!d+I!" + second + "\n", "!d+I!" + first + "abc\n"),
         "The damage is in a project entry with id " + first + "abc that starts on line " +
             std::to_string(secondLine) + ".",
         ".lkg"},
        {"an entry that lost its end",
         edited("!d+I!" + first + "\n", "!d+I!" + first + "\n{Stray\n"),
         "The damage is in a project entry with id " + first + " that starts on line " +
             std::to_string(firstLine) + ".",
         ".bk1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        for (const char* suffix : {".lkg", ".bk0", ".bk1"}) {
            om_delete_file(scratch + suffix, false);
        }
        write_text(scratch + c.copy, good);
        write_text(file, c.text);
        get_omerror()->clear_all();
        Zizev p;
        EXPECT_TRUE(isomwarn(p.load(file, false, "", false, false, false)));
        const std::string told = omuserinfo_get();
        EXPECT_EQ(told.substr(0, told.find('\n')), file + " contains invalid data.");
        EXPECT_NE(told.find("\n" + c.where + "\n"), std::string::npos) << told;
        EXPECT_EQ(told.find("Two records"), std::string::npos) << told;
        EXPECT_NE(told.find("\n" + scratch + c.copy +
                            "\nThe load's Auto-Saved choice opens the first of them."),
                  std::string::npos)
            << told;
        EXPECT_EQ(OmDatabase::auto_saved_copies(file), std::vector<std::string>{scratch + c.copy});
        EXPECT_FALSE(p.is_loaded());
        p.set_filename("");
        get_omerror()->clear_all();
    }
}

// Opened by the program, whose errors are thrown, every kind of damage the
// reader stops in names its record in the user's words, by kind, id and
// line, with no class names. Of two records with one id, the one whose id
// was changed (out of step with the ids around it) is named; records side
// by side, where nothing tells them apart, are both named.
TEST_F(RecoveryTest, TheOpenedDamagedFileNamesTheRecordItStopsIn)
{
    const std::string good = read_text(project_file("Plan.omp"));
    // The records as the file writes them: the line each starts on, its
    // kind and its id.
    struct Record {
        int line;
        std::string kind;
        std::string id;
    };
    std::vector<Record> records;
    {
        int line = 1;
        int depth = 0;
        for (std::size_t at = 0; at < good.size(); ++line) {
            const std::size_t end = std::min(good.find('\n', at), good.size());
            const std::string l = good.substr(at, end - at);
            if (!l.empty() && l[0] == '{') {
                if (depth++ == 0) {
                    records.push_back({line, l.substr(1), ""});
                }
            } else if (!l.empty() && l[0] == '}') {
                --depth;
            } else if (depth == 1 && records.back().id.empty() && l.size() > 3 && l[0] == '!') {
                const std::size_t bang = l.find('!', 1);
                const std::string tag = l.substr(1, bang - 1);
                if (tag == "I" || (tag.size() > 2 && tag.compare(tag.size() - 2, 2, "+I") == 0)) {
                    records.back().id = l.substr(bang + 1);
                }
            }
            at = end + 1;
        }
    }
    std::vector<const Record*> people;
    std::vector<const Record*> tasks;
    for (const Record& r : records) {
        if (r.kind == "Resource") {
            people.push_back(&r);
        } else if (r.kind == "RirizEntry") {
            tasks.push_back(&r);
        }
    }
    // The project's own resource, then ann and bob.
    ASSERT_GE(people.size(), 2u) << good;
    ASSERT_EQ(tasks.size(), 2u) << good;
    const Record& ann = *people[people.size() - 2];
    const Record& alpha = *tasks[0];
    const Record& beta = *tasks[1];
    ASSERT_LT(ann.line, alpha.line);
    const auto at_line = [](const Record& r) {
        return " that starts on line " + std::to_string(r.line);
    };
    const auto entry = [&](const Record& r) {
        return "a project entry with id " + r.id + at_line(r);
    };
    // The file with one line of the record changed.
    const auto edited = [&good](const Record& r, const std::string& from, const std::string& to) {
        std::size_t at = 0;
        for (int line = 1; line < r.line; ++line) {
            at = good.find('\n', at) + 1;
        }
        std::string text = good;
        at = text.find(from, at);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const auto id_line = [](const Record& r) { return "+I!" + r.id + "\n"; };
    const std::string alpha_title = "!D+s!Alpha\n";
    struct Case {
        const char* note;
        std::string text;
        std::string where;
    };
    const Case cases[] = {
        {"a repeat day beyond range",
         edited(alpha, alpha_title, alpha_title + "!Re!T=3@N=1@D=4294967297@\n"),
         "The damage is in " + entry(alpha) + "."},
        {"bytes that are no text",
         edited(alpha, alpha_title, alpha_title + std::string(1, '\0') + "\x01\xff\n"),
         "The damage is in " + entry(alpha) + "."},
        {"a record closed in its middle", edited(alpha, alpha_title, alpha_title + "}\n"),
         "The damage is in a project entry" + at_line(alpha) + "."},
        {"a person's id changed to a later entry's", edited(ann, id_line(ann), id_line(beta)),
         "The damage is in a person who does the work with id " + beta.id + at_line(ann) +
             "; its id is also that of a project entry" + at_line(beta) + "."},
        {"an entry's id changed to an earlier person's", edited(beta, id_line(beta), id_line(ann)),
         "The damage is in a project entry with id " + ann.id + at_line(beta) +
             "; its id is also that of a person who does the work" + at_line(ann) + "."},
        {"one of two entries side by side", edited(alpha, id_line(alpha), id_line(beta)),
         "The damage is in a project entry with id " + beta.id + at_line(alpha) +
             ", or in a project entry with the same id" + at_line(beta) + "."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = m_dir.filePath(QString("Damaged%1.omp").arg(n++)).toStdString();
        write_text(file, c.text);
        start_app({file});
        // As in the program: an error is thrown where it is raised.
        get_omerror()->set_action(OmErrAct_Throw, 3);
        om_messagebox_test_messages().clear();
        omtest::answer_message("Ok");
        EXPECT_EQ(m_app->run(), OmErrC_ok) << error_text();
        // Until the question is asked, or the file opened after all.
        ASSERT_TRUE(omtest::wait_until([this] {
            const RirizMainQt* w = m_app->get_main_window();
            return !om_messagebox_test_messages().empty() ||
                   (w != nullptr && w->is_load_complete());
        })) << asked();
        ASSERT_FALSE(om_messagebox_test_messages().empty()) << "the file opened\n" << asked();
        get_omerror()->set_action(OmErrAct_Return, 3);
        const std::string told = om_messagebox_test_messages().front();
        EXPECT_EQ(told.substr(0, told.find('\n')),
                  "There was a problem opening " + om_filename(file) + ". " + c.where)
            << told;
        EXPECT_EQ(told.find("Internal program error"), std::string::npos) << told;
        EXPECT_EQ(told.find("(Resource)"), std::string::npos) << told;
        EXPECT_EQ(told.find("(RirizEntry)"), std::string::npos) << told;
        EXPECT_EQ(read_text(file), c.text) << "the file is left as it was";
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<RirizMainQt*>(top); w != nullptr && w->isVisible()) {
                w->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        forget_quit();
    }
}

// A stopped save's leftover that the disk will not let go of is no damage:
// the program says what could not be done, to which file, in the system's
// words, never "Internal program error.", and the file stays as it was.
TEST_F(RecoveryTest, ALeftoverThatCannotBeRemovedIsToldInTheSystemsWords)
{
    const std::string file = project_file("Plan.omp");
    const std::string good = read_text(file);
    // An empty leftover goes as the file opens; one the system refuses to
    // remove (here a folder, as a failing disk would) stops the open.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(file + ".new")));
    start_app({file});
    get_omerror()->set_action(OmErrAct_Throw, 3);
    om_messagebox_test_messages().clear();
    omtest::answer_message("Ok");
    EXPECT_EQ(m_app->run(), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([] { return !om_messagebox_test_messages().empty(); }))
        << asked();
    get_omerror()->set_action(OmErrAct_Return, 3);
    const std::string told = om_messagebox_test_messages().front();
    EXPECT_EQ(told, "Could not open Plan.omp:\nCould not delete " + file + ".new (error " +
                        std::to_string(EISDIR) + " - " + std::strerror(EISDIR) +
                        ")\nThe file was not found damaged; check the disk and open it again.");
    EXPECT_EQ(read_text(file), good);
    QDir(QString::fromStdString(file + ".new")).removeRecursively();
}

// The event loop ended by an error leaves the window open: the window and
// its project, whose background pass still runs, go with the application,
// before the error object that pass reports to.
TEST_F(RecoveryTest, TheProjectsAndTheirPassesEndWithTheProgram)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->get_ririz().is_running()) << "the background pass runs";
    ASSERT_GE(RirizMainQt::count_projects(), 1);
    m_app.reset();
    EXPECT_EQ(RirizMainQt::count_projects(), 0);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<RirizMainQt*>(top), nullptr) << "a window outlived the program";
    }
}

// Whatever record of a new project's file is damaged, the message names it
// in the user's words: every kind of record the program writes at the top
// of a file has them.
TEST_F(RecoveryTest, EveryKindOfRecordOfAProjectFileHasTheUsersWords)
{
    start_app();
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    const std::string text = read_text(w->get_database()->get_filename());
    std::vector<std::string> kinds;
    int depth = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line[0] == '{') {
            if (depth++ == 0 &&
                std::find(kinds.begin(), kinds.end(), line.substr(1)) == kinds.end()) {
                kinds.push_back(line.substr(1));
            }
        } else if (!line.empty() && line[0] == '}') {
            --depth;
        }
        at = end + 1;
    }
    EXPECT_GE(kinds.size(), 5u) << text.substr(0, 2000);
    for (const std::string& kind : kinds) {
        EXPECT_FALSE(OmObject::class_index()->get_words(kind).empty()) << kind;
    }
    EXPECT_EQ(OmObject::class_index()->get_words("OmDInput"), "a calorie food or exercise item");
}

} // namespace
