// The load, create and import wizards of the database window: the session
// journal of a killed run, missing, locked and damaged files, creating and
// overwriting, loading over a loaded file, and the three ways of importing.
#include "dbwindowfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omdbimportqt.h"
#include "LibDatabase/qt/omdbloadqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/modaldriver.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace dbwindowtest;

namespace
{
// Reads byte for byte, without translating line ends. A file that cannot be opened gives an empty
// string and no error, so a comparison with known text fails for a missing file.
std::string read_all(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream closes on return, so the text is on hand for the next
// reader as soon as the call is over.
void write_all(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

TEST_F(DbWindowFixture, JournalOfAKilledRunIsReplayedAtTheNextLoad)
{
    const std::string file = project();
    {
        // A run that changed the file and ended without saving or unloading,
        // as a killed program leaves it: the session journal stays.
        OmDatabase killed("Zizev");
        ASSERT_EQ(killed.load(file, false, "", true, true, false), OmErrC_ok) << last_error();
        ASSERT_EQ(killed.add_note("bought the tickets"), OmErrC_ok);
        ASSERT_TRUE(killed.has_partial(file)) << "the change is in the journal";
    }
    // A fresh object that has loaded nothing still finds the journal, so the end of the first one
    // did not tidy it away. Without this the test could not tell a lost journal from a failed
    // replay.
    ASSERT_TRUE(make_db().has_partial(file));
    TestWindow& w = started(file);
    ASSERT_TRUE(w.is_db_loaded()) << last_error();
    ASSERT_EQ(w.get_db().get_nnotes(), 1) << "the journal was replayed";
    EXPECT_EQ(w.get_db().get_note_no(0)->get_text(), "bought the tickets");
    EXPECT_EQ(w.m_shows, 1);
}

TEST_F(DbWindowFixture, LoadWizardLiesOverTheWindowUntilItEnds)
{
    TestWindow& w = make_window();
    w.show();
    const std::string file = project();
    // do_load() only starts the load and returns. Everything up to settled() therefore sees the
    // window while the wizard is still on top.
    ASSERT_EQ(w.do_load(file, "", false, true), OmErrC_ok);
    auto* page = w.findChild<OmDBLoadQt*>("OmDBLoadQt");
    ASSERT_NE(page, nullptr);
    // A child's geometry is given in its parent's coordinates, so equality with rect() means that
    // the page covers the window's whole area.
    EXPECT_EQ(page->geometry(), w.rect());
    EXPECT_FALSE(w.is_db_loaded()) << "the first step waits 200 ms";
    grab(w, "dbload_overlay");
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(w.is_db_loaded());
    EXPECT_TRUE(w.get_lockfile().get_filename() == file);
}

TEST_F(DbWindowFixture, OpeningTheLoadedFileAgainReadsNothing)
{
    const std::string file = project();
    // Both the setting and the database's own flag are turned off. An automatic save would clear
    // the unsaved change, which is the only evidence that the file was not read again.
    ASSERT_EQ(omparam()->set_system_value(OmDBManager::C_AutoSave, "0"), OmErrC_ok);
    TestWindow& w = started(file);
    ASSERT_TRUE(w.is_db_loaded());
    w.get_db().set_autosave(false);
    change(w.get_db());
    // The second argument names the file that is loaded now. With the same name in both places
    // there is nothing to unload and nothing to read.
    ASSERT_EQ(w.do_load(file, file, false, true), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(w.get_db().needs_save()) << "nothing was unloaded or read again";
    // The window is told twice, once by the first load and once by the repeated opening, even
    // though the second one read nothing.
    EXPECT_EQ(w.m_shows, 2);
}

TEST_F(DbWindowFixture, MissingFileAnswers)
{
    struct Case {
        const char* answer;
        bool loaded;
        bool created;
    };
    // Each answer gets a file name of its own, such as "missing-Quit.gt", so a file created in one
    // round cannot pass for an existing one in the next.
    for (const Case& c : {Case{"Quit", false, false}, Case{"Create New", true, true}}) {
        SCOPED_TRACE(c.answer);
        const std::string file = temp_dir().toStdString() + "/missing-" + c.answer + ".gt";
        TestWindow& w = make_window();
        script_message(c.answer);
        ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
        ASSERT_TRUE(settled(w));
        EXPECT_TRUE(asked("Load File"));
        EXPECT_EQ(w.is_db_loaded(), c.loaded) << last_error();
        EXPECT_EQ(om_file_exists(file), c.created);
        // Unloading gives up the created file before the next round makes its window.
        w.do_unload();
    }
}

TEST_F(DbWindowFixture, MissingFileFoundThroughTheChooser)
{
    const std::string other = project("found.gt");
    const std::string file = temp_dir().toStdString() + "/gone.gt";
    TestWindow& w = make_window();
    // Two different queues are filled: the message box takes "Find It", and the chooser which that
    // answer opens takes the path.
    script_message("Find It");
    script_file(other);
    ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(w.is_db_loaded()) << last_error();
    EXPECT_EQ(w.get_dbname(), other);
}

TEST_F(DbWindowFixture, MissingFileWithAPreviousFileOpensThatOne)
{
    const std::string previous = project("previous.gt");
    const std::string file = temp_dir().toStdString() + "/gone.gt";
    // The order of the two calls matters: the missing file is added last and so is the latest
    // entry. "Previous" then has to reach past it to the file added before.
    ASSERT_EQ(omapplication().add_recent(previous, 0), OmErrC_ok);
    ASSERT_EQ(omapplication().add_recent(file, 0), OmErrC_ok);
    TestWindow& w = make_window();
    script_message("Previous");
    ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(w.get_dbname(), previous) << last_error();
}

// The "Corrupt File" question names the damage and the copy Auto-Saved
// opens, and keeps what the load found behind Details: reading it leaves the
// choice open, so Auto-Saved still recovers; Ok leaves the file unopened and
// asks nothing more.
TEST_F(DbWindowFixture, DamagedFileRecoversFromTheAutoSavedCopy)
{
    struct Case {
        const char* note;
        // The answers are used up in this order, one for each time the wizard waits for a button.
        // Reading the details does not close the matter, so another answer must follow it.
        std::vector<const char*> answers;
        bool recovers;
    };
    const Case cases[] = {
        {"Auto-Saved", {"Auto-Saved"}, true},
        {"the details read, then Auto-Saved", {"Details", "Auto-Saved"}, true},
        {"the details read twice, then Ok, then Quit", {"Details", "Details", "Ok", "Quit"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = project("damaged" + std::to_string(n++) + ".gt");
        const std::string good = read_all(file);
        // The copy lies under the scratch name of the file plus the last-known-good ending. It is
        // written from the good content before the file itself is damaged.
        const std::string lkg = OmDatabase::get_scratch_name(file) + OmDatabase::C_LastKnownGood;
        write_all(lkg, good);
        write_all(file, "{Zizev\n!broken");
        // The message log is shared by all cases, and the counts and front() below hold only if it
        // starts empty.
        om_messagebox_test_messages().clear();
        TestWindow& w = make_window();
        for (const char* answer : c.answers) {
            script_message(answer);
        }
        ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
        ASSERT_TRUE(settled(w));
        // Zero means that each scripted answer was asked for. A question that was skipped would
        // leave its answer over and could upset the next case.
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        // Reading the details adds no entry to the log. "Details", "Auto-Saved" leaves one
        // message, and "Details", "Details", "Ok", "Quit" leaves two, the question and the file's
        // choice.
        ASSERT_EQ(om_messagebox_test_messages().size(), c.recovers ? 1u : 2u)
            << "the question, and after Ok the file's choice";
        const std::string& asked_text = om_messagebox_test_messages().front();
        EXPECT_NE(asked_text.find("There was a problem opening " + om_filename(file) +
                                  ". The damage is in "),
                  std::string::npos)
            << asked_text;
        EXPECT_NE(asked_text.find("a record of a kind this program does not know that starts "
                                  "on line 1."),
                  std::string::npos)
            << asked_text;
        EXPECT_EQ(asked_text.find("(Zizev)"), std::string::npos) << "no word of the code";
        EXPECT_NE(asked_text.find("open the Auto-Saved file, saved "), std::string::npos)
            << asked_text;
        EXPECT_EQ(w.is_db_loaded(), c.recovers) << last_error();
        if (c.recovers) {
            // Recovery moves the damaged file to ".bak" before the copy takes its place, so its
            // content can still be looked at. With Ok nothing is moved and no ".bak" may appear.
            EXPECT_EQ(read_all(file + ".bak"), "{Zizev\n!broken") << "the damaged file is aside";
            EXPECT_TRUE(w.get_lockfile().get_filename() == file) << "the lock is taken again";
        } else {
            EXPECT_EQ(read_all(file), "{Zizev\n!broken") << "the file is left as it was";
            EXPECT_FALSE(om_file_exists(file + ".bak"));
        }
    }
}

// The "Corrupt File" question, answered with real keys and clicks: Escape
// answers as Ok does, and Ok leaves the file unopened with the program open
// at the file's choice (Find It, Create New, Auto-Saved when there is a copy,
// Quit), whose Escape is Quit. A copy that does not exist is not offered.
TEST_F(DbWindowFixture, CorruptFileAnswersLeadToTheFileChoice)
{
    struct Case {
        const char* note;
        bool copy;          // a last known good copy beside the file
        bool escape;        // else Return, the default button
        const char* choice; // the button clicked at the file's choice
        bool loaded;
    };
    const Case cases[] = {
        {"Escape, no copy, then Quit", false, true, "Quit", false},
        {"Return, no copy, then Quit", false, false, "Quit", false},
        {"Escape, a copy, then Auto-Saved", true, true, "Auto-Saved", true},
        {"Return, a copy, then Auto-Saved", true, false, "Auto-Saved", true},
        {"Escape twice", false, true, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // No recent file of an earlier case for Previous to offer.
        for (const std::string& name : {OmApplication::C_LastDBFile, OmApplication::C_NumLastFiles,
                                        OmApplication::C_LastSession}) {
            omparam()->set_system_value(name, "");
        }
        omapplication().load_recent();
        // A Quit (of an earlier case or test) told the loops to end, as it
        // ends the program: the boxes run in a loop that has forgotten it,
        // as at a new start.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // With test mode on, scripted answers would take the place of the boxes. It is turned off
        // so that real boxes open and receive real keys, and it has to be on again before the
        // other tests go on.
        OmWidgetMgrQt::set_test_mode(false);
        const std::string file = project("corrupt" + std::to_string(n++) + ".gt");
        const std::string good = read_all(file);
        if (c.copy) {
            write_all(OmDatabase::get_scratch_name(file) + OmDatabase::C_LastKnownGood, good);
        }
        write_all(file, "{Zizev\n!broken");
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> buttons;
        // Notes the title and the visible buttons, from slot one to four. A box without a copy to
        // offer hides one button, so three texts are kept instead of four. The cast is unchecked
        // and needs the modal widget to be an OmMessageBoxQt.
        auto note = [&](QWidget* box) {
            titles.push_back(box->windowTitle().toStdString());
            std::vector<std::string> shown;
            for (int i = 1; i <= 4; ++i) {
                QPushButton* b = static_cast<OmMessageBoxQt*>(box)->get_button(i);
                if (b->isVisibleTo(box)) {
                    shown.push_back(b->text().toStdString());
                }
            }
            buttons.push_back(shown);
        };
        // The text is copied, and the handlers capture that copy by value. The other captures are
        // references to this round's variables, which is enough because the boxes open before
        // settled() returns.
        const std::string choice = c.choice;
        guitest::on_next_modal([&, choice](QWidget* box) {
            note(box);
            QTest::keyClick(box, c.escape ? Qt::Key_Escape : Qt::Key_Return);
            // The second handler is set from inside the first, once the first box has had its key.
            // It then waits for the box that this key leads to.
            guitest::on_next_modal([&, choice](QWidget* next) {
                note(next);
                guitest::save_screenshot(*next, "dbload_unopened_choice");
                // An empty choice stands for the Escape key, which has to act like Quit here.
                if (choice.empty()) {
                    QTest::keyClick(next, Qt::Key_Escape);
                    return;
                }
                // The button is looked up by its text, since the slot of "Quit" may differ between
                // a box with a copy and one without.
                for (int i = 1; i <= 4; ++i) {
                    QPushButton* b = static_cast<OmMessageBoxQt*>(next)->get_button(i);
                    if (b->text().toStdString() == choice) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                }
                ADD_FAILURE() << "no button " << choice;
                // The box is closed even when the button is not found. Left open, it would keep
                // its modal loop running and the test would hang instead of failing.
                QTest::keyClick(next, Qt::Key_Escape);
            });
        });
        TestWindow& w = make_window();
        w.show();
        ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
        const bool ended = settled(w);
        // Restored before the ASSERT below, which may leave the test early and would otherwise
        // leave test mode off for whatever runs next.
        OmWidgetMgrQt::set_test_mode(true);
        std::string seen;
        for (const std::string& t : titles) {
            seen += t + "; ";
        }
        ASSERT_TRUE(ended) << "the window never waits behind \"Loading...\"; asked: " << seen;
        // Exactly two boxes must have opened. The indexes 0 and 1 used on both lists from here on
        // depend on it.
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_EQ(titles[0], "Corrupt File");
        const std::vector<std::string> corrupt =
            c.copy ? std::vector<std::string>{"Ok", "Delete", "Auto-Saved", "Details"}
                   : std::vector<std::string>{"Ok", "Delete", "Details"};
        EXPECT_EQ(buttons[0], corrupt);
        EXPECT_EQ(titles[1], "Load File");
        const std::vector<std::string> choices =
            c.copy ? std::vector<std::string>{"Find It", "Create New", "Auto-Saved", "Quit"}
                   : std::vector<std::string>{"Find It", "Create New", "Quit"};
        EXPECT_EQ(buttons[1], choices);
        EXPECT_EQ(w.is_db_loaded(), c.loaded) << last_error();
        if (!c.loaded) {
            EXPECT_EQ(read_all(file), "{Zizev\n!broken") << "the file is left as it was";
            TestWindow& other = make_window();
            // A lock that another window can take is proof that the first one let go of it. It is
            // released again at once, so that it stands in nobody's way.
            EXPECT_EQ(other.lock(file, false), OmErrC_ok) << "the lock was given back";
            other.unlock();
        }
        w.do_unload();
        w.hide();
    }
}

// A session file whose first line is damaged is kept aside, and the file
// opens: the user is told where the kept copy is, and asked nothing.
TEST_F(DbWindowFixture, AKeptSessionFileIsNamed)
{
    const std::string file = project();
    {
        OmDatabase killed("Zizev");
        ASSERT_EQ(killed.load(file, false, "", true, true, false), OmErrC_ok) << last_error();
        // The note is added but not saved, so it exists only in the session journal, which is the
        // file damaged below.
        ASSERT_EQ(killed.add_note("bought the tickets"), OmErrC_ok);
        ASSERT_TRUE(killed.has_partial(file));
    }
    const std::string journal = OmDatabase::partial_name(file);
    std::string text = read_all(journal);
    ASSERT_EQ(text.rfind("OmDatabase:", 0), 0u);
    // The first ten characters, "OmDatabase", are replaced by ten others, and substr(10) carries
    // on from the colon. Only the opening word is wrong; the rest of the journal, with the unsaved
    // note, stays the same.
    text = "OmDatabXse" + text.substr(10);
    write_all(journal, text);
    om_messagebox_test_messages().clear();
    // The one answer is for the notice itself. With no second answer queued and one message
    // expected, any further question would show up.
    script_message("Ok");
    TestWindow& w = make_window();
    ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    EXPECT_TRUE(w.is_db_loaded()) << last_error();
    ASSERT_EQ(om_messagebox_test_messages().size(), 1u);
    const std::string& told = om_messagebox_test_messages().front();
    EXPECT_NE(told.find("could not be replayed; it was kept as " + journal + ".failed."),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("delete"), std::string::npos) << told;
    EXPECT_EQ(read_all(journal + ".failed"), text) << "the unsaved edit is still there";
    EXPECT_TRUE(asked("Partial Save"));
}

// A save stopped part-way leaves its ".new" beside a file that reads well;
// on a disk that fails while the load puts that leftover aside, nothing is
// damaged: the user reads what failed on which file, in the system's words,
// and is never offered to delete the file. Both files stay.
TEST_F(DbWindowFixture, ALeftoverOnAFailingDiskIsNotTakenForDamage)
{
    const std::string file = project();
    const std::string good = read_all(file);
    // The added line end makes the leftover differ from the good file by one character, so the
    // checks at the end can tell whether the two were swapped.
    const std::string leftover = good + "\n";
    write_all(file + ".new", leftover);
    TestWindow& w = make_window();
    om_messagebox_test_messages().clear();
    script_message("Ok");
    // The rename that puts the leftover aside is the load's first counted step.
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    OmDBFileIO::clear_fault();
    EXPECT_FALSE(w.is_db_loaded());
    EXPECT_FALSE(asked("Corrupt File"));
    EXPECT_TRUE(asked("Load File"));
    // Every message is searched for forbidden words, while one message is enough for the expected
    // text. File, operation and system error must stand together in the same message for this to
    // become true.
    bool told = false;
    for (const std::string& m : om_messagebox_test_messages()) {
        EXPECT_EQ(m.find("delete"), std::string::npos) << m;
        EXPECT_EQ(m.find("Internal program error"), std::string::npos) << m;
        told = told || (m.find("Could not rename " + file + ".new") != std::string::npos &&
                        m.find(std::strerror(ENOSPC)) != std::string::npos);
    }
    EXPECT_TRUE(told) << "the message names the file, the operation and the system's words";
    EXPECT_EQ(read_all(file), good);
    EXPECT_EQ(read_all(file + ".new"), leftover);
}

TEST_F(DbWindowFixture, DamagedFileDeletedIsCreatedAgain)
{
    const std::string file = project();
    write_all(file, "{Zizev\n!broken");
    TestWindow& w = make_window();
    // The first answer chooses the deletion and the second confirms it. Without the second, the
    // confirmation would be left unanswered and the file kept.
    script_message("Delete");
    script_message("Ok");
    ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(w.is_db_loaded()) << "a new file, not the same question again: " << last_error();
    // Deleting here still leaves the damaged content under ".bak", while a new file takes the old
    // name.
    EXPECT_TRUE(om_file_exists(file + ".bak"));
}

// Deleting the damaged file, asked from the question or from the file's
// choice after Ok, is confirmed first; Cancel deletes nothing and leaves the
// file unopened at its choice, never ending the program.
TEST_F(DbWindowFixture, DeletingADamagedFileIsConfirmedAndCancelGoesBackToTheChoice)
{
    struct Case {
        const char* note;
        std::vector<const char*> answers;
        bool created;
    };
    const Case cases[] = {
        {"Delete, Cancel, then Quit", {"Delete", "Cancel", "Quit"}, false},
        {"Ok, Create New, Cancel, then Quit", {"Ok", "Create New", "Cancel", "Quit"}, false},
        {"Ok, Create New, confirmed", {"Ok", "Create New", "Ok"}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string file = project("deleted" + std::to_string(n++) + ".gt");
        write_all(file, "{Zizev\n!broken");
        for (const char* answer : c.answers) {
            script_message(answer);
        }
        TestWindow& w = make_window();
        ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
        ASSERT_TRUE(settled(w));
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        EXPECT_EQ(w.is_db_loaded(), c.created) << last_error();
        // The ".bak" file appears exactly when the deletion was confirmed, so its absence shows
        // that Cancel came in time.
        EXPECT_EQ(om_file_exists(file + ".bak"), c.created);
        if (!c.created) {
            EXPECT_EQ(read_all(file), "{Zizev\n!broken") << "nothing deleted";
        }
        w.do_unload();
    }
}

TEST_F(DbWindowFixture, AFileOfTheSiblingProgramIsNamedAndNeverOfferedForDeletion)
{
    const std::string file = project();
    std::string text = read_all(file);
    // Each mark of the program's kind is rewritten, not just the first. The search text is 14
    // characters long, and the new text does not contain it, so every turn leaves one fewer and
    // the loop ends.
    for (std::size_t at = text.find("!AppType!Zizev"); at != std::string::npos;
         at = text.find("!AppType!Zizev")) {
        text.replace(at, 14, "!AppType!DaziruRudiz");
    }
    write_all(file, text);
    TestWindow& w = make_window();
    om_messagebox_test_messages().clear();
    script_message("Ok");
    ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(w.is_db_loaded());
    EXPECT_FALSE(asked("Corrupt File"));
    EXPECT_TRUE(asked("Other Kind of File"));
    bool named = false;
    for (const std::string& m : om_messagebox_test_messages()) {
        EXPECT_EQ(m.find("delete"), std::string::npos) << m;
        // All parts have to be in one message: which program the file belongs to, and what to open
        // it with. The flag keeps its value once a message has matched.
        named = named ||
                (m.find("is a DaziruRudiz data file, not a Zizev data file") != std::string::npos &&
                 m.find("Open it with the DaziruRudiz program") != std::string::npos);
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(read_all(file), text) << "the file is left as it was";
    EXPECT_FALSE(om_file_exists(file + ".bak"));
}

TEST_F(DbWindowFixture, CreateMakesANewFile)
{
    TestWindow& w = make_window();
    const std::string file = temp_dir().toStdString() + "/new.gt";
    ASSERT_EQ(w.do_create(file), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(w.is_db_loaded()) << last_error();
    EXPECT_TRUE(om_file_exists(file));
    // One new file means one notice to the window, although creating and loading are separate
    // steps.
    EXPECT_EQ(w.m_shows, 1);
}

TEST_F(DbWindowFixture, CreateOverAnExistingFileAsks)
{
    struct Case {
        const char* answer;
        bool loaded;
        bool replaced;
    };
    for (const Case& c :
         {Case{"No", false, false}, Case{"Quit", false, false}, Case{"Yes", true, true}}) {
        SCOPED_TRACE(c.answer);
        const std::string file = project(std::string("over-") + c.answer + ".gt");
        // The content is kept because the file exists in all three cases. Whether it was replaced
        // can be seen only by comparing what is in it.
        const std::string before = read_all(file);
        TestWindow& w = make_window();
        script_message(c.answer);
        ASSERT_EQ(w.do_create(file), OmErrC_ok);
        ASSERT_TRUE(settled(w));
        EXPECT_TRUE(asked("Overrwrite File"));
        EXPECT_EQ(w.is_db_loaded(), c.loaded) << last_error();
        // "No" creates and loads nothing, and the window hears of no file.
        EXPECT_EQ(w.m_shows, c.loaded ? 1 : 0);
        EXPECT_EQ(read_all(file) != before, c.replaced);
        if (!c.loaded) {
            TestWindow& other = make_window();
            // After "No" or "Quit" the file must be free again. A lock taken for the question and
            // then forgotten would keep the user from opening the file elsewhere.
            EXPECT_EQ(other.lock(file, false), OmErrC_ok) << "the lock was given back";
            other.unlock();
        }
        w.do_unload();
    }
}

TEST_F(DbWindowFixture, CreateNeverDeletesAFileAnotherWindowHolds)
{
    const std::string file = project();
    // The first window stays loaded throughout and so holds the lock. The second must give up
    // before it asks about overwriting, which is why no answer is queued.
    TestWindow& holder = started(file);
    ASSERT_TRUE(holder.is_db_loaded());
    TestWindow& w = make_window();
    ASSERT_EQ(w.do_create(file), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(asked("Overrwrite File"));
    EXPECT_FALSE(w.is_db_loaded());
    EXPECT_TRUE(om_file_exists(file));
    EXPECT_TRUE(holder.is_db_loaded());
}

TEST_F(DbWindowFixture, LoadingAnotherFileCancelledReloadsThePreviousOne)
{
    const std::string first = project("first.gt");
    const std::string second = project("second.gt");
    TestWindow& w = started(first);
    ASSERT_EQ(omparam()->set_system_value(OmDBManager::C_AutoSave, "0"), OmErrC_ok);
    // The setting is changed after the load this time, so the loaded database is told directly as
    // well. The change has to stay unsaved, or there would be no question to cancel.
    w.get_db().set_autosave(false);
    change(w.get_db());
    script_message("Cancel");
    // The second argument is the file to go back to when the switch is called off.
    ASSERT_EQ(w.do_load(second, first, false, true), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(asked("Save"));
    EXPECT_EQ(w.get_dbname(), first);
    EXPECT_TRUE(w.is_db_loaded());
    EXPECT_TRUE(w.get_db().needs_save()) << "the changes are still there";
}

TEST_F(DbWindowFixture, LoadingAnotherFileUnloadsTheFirst)
{
    const std::string first = project("first.gt");
    const std::string second = project("second.gt");
    TestWindow& w = started(first);
    // Nothing was changed in the first file, so no question about saving comes up and no answer is
    // scripted.
    ASSERT_EQ(w.do_load(second, first, false, true), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(w.get_dbname(), second) << last_error();
    TestWindow& other = make_window();
    EXPECT_EQ(other.lock(first, false), OmErrC_ok) << "the first file's lock was released";
    other.unlock();
}

TEST_F(DbWindowFixture, FirstRunRunsTheSetUpScreens)
{
    struct Case {
        int result;
        bool loaded;
    };
    for (const Case& c : {Case{OmErrC_ok, true}, Case{OmErrC_okCancel, false}}) {
        int mode = -1;
        // The hook takes the place of the set-up screens: it notes the mode and reports a result
        // through the slot, which is how the waiting load learns that it may go on. Ok goes on to
        // load the default file, okCancel loads nothing.
        OmDBLoadQt::set_setup_hook([&](OmDBManagerQt&, int m, QWidget*, const OmSlotQt& finished) {
            mode = m;
            return finished.call(c.result);
        });
        TestWindow& w = make_window();
        ASSERT_EQ(w.start("", false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
        const bool ended = settled(w);
        // The hook holds references to this round's variables, so it is removed before they go and
        // before the ASSERT that could leave the test.
        OmDBLoadQt::set_setup_hook(nullptr);
        ASSERT_TRUE(ended) << c.result << " " << reports_text() << last_error();
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(w.is_db_loaded(), c.loaded) << last_error();
        w.do_unload();
        // The next case is a first run again.
        om_delete_file(OmDBManager::get_default_filename("GuiTest"), false);
        for (const std::string& name :
             {OmApplication::C_LastDBFile, OmApplication::C_NumLastFiles}) {
            omparam()->set_system_value(name, "");
        }
        omapplication().load_recent();
    }
}

// --- Import --------------------------------------------------------------------------

TEST_F(DbWindowFixture, ImportOpenCopiesIntoTheDataFolder)
{
    const std::string source = project("outside.gt");
    TestWindow& w = make_window();
    script_file(source);
    // With these last two arguments no question about the kind of import is scripted or needed.
    // The calls that pass true and then false expect one, answered by "Open", "Replace" or
    // "Cancel".
    ASSERT_EQ(w.user_import("Select the file to import", "*.gt", false, true), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    const std::string def = OmDBManager::get_default_filename("GuiTest");
    EXPECT_EQ(read_all(def), read_all(source)) << "copied to the default name";
    EXPECT_TRUE(w.is_db_loaded()) << "and opened: " << last_error();
    EXPECT_EQ(w.get_dbname(), def);
    // Unloading leaves the default file on disk. That is what the second import needs: the default
    // name is taken, so the copy keeps the name "outside.gt".
    w.do_unload();

    // With the default file present the copy takes a free name of its own.
    TestWindow& second = make_window();
    script_file(source);
    script_message("Open");
    ASSERT_EQ(second.user_import("Import", "*.gt", true, false), OmErrC_ok);
    ASSERT_TRUE(settled(second));
    const std::string copy = omapplication().get_data_dir() + "/outside.gt";
    EXPECT_TRUE(om_file_exists(copy));
    EXPECT_EQ(second.get_dbname(), copy) << last_error();
}

TEST_F(DbWindowFixture, ImportCancelledOrUnreadableLeavesTheWindowAsItWas)
{
    const std::string file = project();
    TestWindow& w = started(file);
    // The number of notes before the three attempts is the measure at the end: none of them may
    // add or remove content.
    const int notes = w.get_db().get_nnotes();

    script_file(project("other.gt"));
    script_message("Cancel");
    ASSERT_EQ(w.user_import("Import", "*.gt", true, false), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(asked("Import Type"));

    // An empty path stands for a chooser closed without a choice.
    script_file("");
    ASSERT_EQ(w.user_import("Import", "*.gt", true, false), OmErrC_ok);
    EXPECT_TRUE(settled(w)) << "a closed chooser never leaves the page over the window";

    // The path is chosen and "Replace" confirmed before the file turns out to be missing. The
    // error must come before anything in the loaded file is touched.
    script_file(temp_dir().toStdString() + "/nothing-here.gt");
    script_message("Replace");
    ASSERT_EQ(w.user_import("Import", "*.gt", true, false), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    EXPECT_NE(reports_text().find("Could not open the file"), std::string::npos) << reports_text();
    EXPECT_EQ(w.get_dbname(), file);
    EXPECT_EQ(w.get_db().get_nnotes(), notes);
}

TEST_F(DbWindowFixture, ImportReplaceTakesTheFileContent)
{
    const std::string other = project("other.gt");
    {
        OmDatabase db("Zizev");
        ASSERT_EQ(db.load(other, false, "", true, true, false), OmErrC_ok);
        ASSERT_EQ(db.add_note("from the other file"), OmErrC_ok);
        // The note is saved and the file unloaded, so the note is in the file itself and not just
        // in a session journal when the import reads it.
        ASSERT_EQ(db.save(true, false, true), OmErrC_ok) << last_error();
        ASSERT_EQ(db.unload(), OmErrC_ok);
    }
    const std::string file = project();
    TestWindow& w = started(file);
    script_file(other);
    script_message("Replace");
    ASSERT_EQ(w.user_import("Import", "*.gt", true, false), OmErrC_ok);
    ASSERT_TRUE(settled(w));
    // Replace takes over the content and not the name: the window still works on its own file.
    EXPECT_EQ(w.get_dbname(), file);
    ASSERT_EQ(w.get_db().get_nnotes(), 1) << last_error();
    EXPECT_EQ(w.get_db().get_note_no(0)->get_text(), "from the other file");
}
