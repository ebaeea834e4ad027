// A project opened with the journal of a run that was killed, replayed, and
// then closed every way a user closes it: the File menu's Close and Quit and
// the window's title bar (which the desktop's logout closes too). The
// recovered changes are saved, or stay in the journal for the next opening,
// or the question names them: they are never dropped without a word.
#include "commandsfixture.h"

#include "LibDatabase/db/manager/omdbmanager.h"
#include "common/omuserevents.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace
{

const char* const C_Recovered = "bought the tickets";
const char* const C_Named = "Some were recovered from a session that ended without saving; "
                            "Discard drops those too.";

class RecoveredCloseTest : public CommandsFixture
{
protected:
    // The program started on a project whose last run added a note and was
    // killed before it saved: the note is only in the session journal.
    RirizMainQt* open_recovered(const std::string& file, bool autosave)
    {
        start_app({file});
        {
            Zizev killed;
            EXPECT_EQ(killed.load(file, false, "", true, true, false), OmErrC_ok) << error_text();
            EXPECT_EQ(killed.add_note(C_Recovered), OmErrC_ok);
        }
        omparam()->set_system_value(OmDBManager::C_AutoSave, autosave ? "1" : "0");
        om_messagebox_test_messages().clear();
        RirizMainQt* w = ProgramFixture::open();
        if (w == nullptr) {
            return nullptr;
        }
        EXPECT_EQ(project(*w).get_nnotes(), 1) << "the journal was replayed";
        return w;
    }
    static bool journal_kept(const std::string& file) { return Zizev().has_partial(file); }
    // The File menu's item, clicked as a user clicks it.
    static void pick(RirizMainQt& w, const char* action)
    {
        auto* menu = w.findChild<QMenu*>("menuFile");
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(omtest::menu_pick(w.menuBar(), menu, w.findChild<QAction*>(action))) << action;
    }
    static bool asked_recovered()
    {
        for (const std::string& m : om_messagebox_test_messages()) {
            if (m.find(C_Named) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Each way out, as the user takes it.
    struct Way {
        const char* name;
        std::function<void(RirizMainQt&)> take;
    };
    static std::vector<Way> ways()
    {
        return {{"File Close", [](RirizMainQt& w) { pick(w, "actionClose"); }},
                {"File Quit", [](RirizMainQt& w) { pick(w, "actionQuit"); }},
                {"title bar", [](RirizMainQt& w) { w.close(); }}};
    }
};

// Autosave on: every way out saves the recovered note, without a question.
TEST_F(RecoveredCloseTest, WithAutosaveEveryWayOutSavesThem)
{
    // The session's end closes the windows as their title bars do.
    ASSERT_TRUE(QGuiApplication::isFallbackSessionManagementEnabled());
    int n = 0;
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        const std::string file = project_file(("Auto" + std::to_string(n++) + ".omp").c_str());
        RirizMainQt* w = open_recovered(file, true);
        ASSERT_NE(w, nullptr);
        way.take(*w);
        ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
        EXPECT_FALSE(asked_recovered());
        EXPECT_EQ(saved_notes(file), 1);
        close_all();
        m_app.reset();
    }
}

// Autosave off: the question names the recovered changes. Its box closed
// by the title bar keeps the project open with them, and the next close
// asks again; Save puts them in the file; Discard, asked, drops them.
TEST_F(RecoveredCloseTest, WithoutAutosaveTheQuestionNamesThem)
{
    struct Answer {
        const char* first;  // the first question's answer: "" closes its box unanswered
        const char* second; // the next close's, after an unanswered first
        int notes;          // in the file afterwards
    };
    const Answer answers[] = {{"Save", "", 1}, {"Discard", "", 0}, {"", "Save", 1}};
    int n = 0;
    for (const Way& way : ways()) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(way.name) + ", \"" + a.first + "\"");
            const std::string file = project_file(("Ask" + std::to_string(n++) + ".omp").c_str());
            RirizMainQt* w = open_recovered(file, false);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(project(*w).has_recovered_changes());
            script(OmWidgetMgrQt::E_ModalMessage, 0, a.first);
            way.take(*w);
            EXPECT_TRUE(asked_recovered()) << asked();
            if (*a.first == '\0') {
                // Nothing was chosen: the project stays, with the note.
                ASSERT_TRUE(omtest::wait_until(
                    [w] { return w->findChild<QObject*>("OmDBUnloadQt") == nullptr; }));
                EXPECT_EQ(window_count(), 1);
                EXPECT_TRUE(w->is_db_loaded());
                EXPECT_EQ(project(*w).get_nnotes(), 1);
                EXPECT_TRUE(journal_kept(file));
                om_messagebox_test_messages().clear();
                script(OmWidgetMgrQt::E_ModalMessage, 0, a.second);
                way.take(*w);
                EXPECT_TRUE(asked_recovered()) << "asked again";
            }
            ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
            EXPECT_EQ(saved_notes(file), a.notes);
            EXPECT_FALSE(journal_kept(file));
            close_all();
            m_app.reset();
        }
    }
}

// A save since the opening holds the recovered changes: a later question
// is the plain one.
TEST_F(RecoveredCloseTest, OnceSavedTheyAreNoLongerNamed)
{
    const std::string file = project_file();
    RirizMainQt* w = open_recovered(file, false);
    ASSERT_NE(w, nullptr);
    pick(*w, "actionSave");
    EXPECT_FALSE(project(*w).has_recovered_changes());
    ASSERT_EQ(project(*w).add_note("call the bank"), OmErrC_ok);
    script(OmWidgetMgrQt::E_ModalMessage, 0, "Save");
    w->close();
    ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
    EXPECT_FALSE(asked_recovered());
    EXPECT_EQ(om_messagebox_test_messages().size(), 1u);
    EXPECT_EQ(saved_notes(file), 2);
}

} // namespace
