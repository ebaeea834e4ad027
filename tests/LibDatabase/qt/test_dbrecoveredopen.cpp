// Opening another file in a window whose project came back from the journal
// of a run that ended without saving: the unload question names the
// recovered changes; its box closed without an answer keeps the project
// with them, and Save puts them in its file before the other opens.
#include "dbwindowfixture.h"

#include "LibGui/qt/dialogs/ommessageboxtestlog.h"

using namespace dbwindowtest;

TEST_F(DbWindowFixture, OpeningAnotherFileOverRecoveredChangesAsksAboutThem)
{
    const std::string first = project("first.gt");
    const std::string second = project("second.gt");
    {
        // Killed after a change: the note is only in the session journal.
        OmDatabase killed("Zizev");
        ASSERT_EQ(killed.load(first, false, "", true, true, false), OmErrC_ok) << last_error();
        ASSERT_EQ(killed.add_note("bought the tickets"), OmErrC_ok);
    }
    ASSERT_EQ(omparam()->set_system_value(OmDBManager::C_AutoSave, "0"), OmErrC_ok);
    TestWindow& w = started(first);
    ASSERT_EQ(w.get_db().get_nnotes(), 1) << "the journal was replayed";
    w.get_db().set_autosave(false);
    const std::string named = "Some were recovered from a session that ended without saving";
    for (const char* answer : {"", "Save"}) {
        SCOPED_TRACE(*answer == '\0' ? "box closed" : answer);
        om_messagebox_test_messages().clear();
        OmWidgetMgrQt::set_test_mode(true);
        script_file(second);
        script_message(answer);
        EXPECT_EQ(w.user_open("Open File", "*.gt", true), OmErrC_ok);
        ASSERT_TRUE(settled(w));
        ASSERT_FALSE(om_messagebox_test_messages().empty());
        EXPECT_NE(om_messagebox_test_messages().front().find(named), std::string::npos)
            << om_messagebox_test_messages().front();
        if (*answer == '\0') {
            EXPECT_EQ(w.get_dbname(), first);
            EXPECT_EQ(w.get_db().get_nnotes(), 1);
            EXPECT_TRUE(make_db().has_partial(first));
        }
    }
    EXPECT_EQ(w.get_dbname(), second);
    OmDatabase saved("Zizev");
    ASSERT_EQ(saved.read(first, true, false), OmErrC_ok) << last_error();
    EXPECT_EQ(saved.get_nnotes(), 1);
}
