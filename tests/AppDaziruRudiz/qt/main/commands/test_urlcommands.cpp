// Links of the program's scheme: the one command Note adds a plain note;
// from another program or a file-open event it runs only when the user
// agrees; a link that arrives before the file has loaded waits for it.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "LibCore/omtagvalue.h"
#include "LibDatabase/db/engine/omdbnote.h"

#include <QFileOpenEvent>
#include <QUrl>

namespace
{

class UrlCommandsTest : public CommandsFixture
{
protected:
    static std::vector<std::string> notes(RirizMainQt& w)
    {
        std::vector<std::string> out;
        Zizev& p = project(w);
        for (int i = 0; i < p.get_nnotes(); ++i) {
            out.push_back(p.get_note_no(i)->get_text());
        }
        return out;
    }
};

TEST_F(UrlCommandsTest, TheProgramsOwnLinksAddNotes)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* after;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"note/Call%20the%20plumber", {"Call the plumber"}},
        {"NOTE/x", {"x"}},
        {"note?buy milk", {"buy milk"}},
        {"note/a?b=c", {"a?b=c"}},
        {"note", {}},
        {"other/thing", {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = notes(*w);
        // As the application hands a link of its scheme to the window.
        const std::string text =
            QUrl::fromPercentEncoding((QString("radarudidizar://") + c.after).toUtf8())
                .toUtf8()
                .toStdString();
        std::string command;
        std::string argument;
        if (OmApplicationQt::split_url(text, command, argument)) {
            EXPECT_EQ(w->url_called(command, argument, OmTagValue()), OmErrC_ok) << c.after;
        }
        std::vector<std::string> now = notes(*w);
        ASSERT_GE(now.size(), before.size()) << c.after;
        now.erase(now.begin(), now.begin() + static_cast<long>(before.size()));
        EXPECT_EQ(now, c.added) << c.after;
    }
}

TEST_F(UrlCommandsTest, AnEmptyNoteAsksForOne)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    // The note dialog, closed without a text.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    EXPECT_EQ(w->url_called("note", "", OmTagValue()), OmErrC_ok);
    EXPECT_TRUE(notes(*w).empty());
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged + 1) << asked();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// A note from outside is plain text of a sane length.
TEST_F(UrlCommandsTest, OutsideNotesAreCleanedAndCapped)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->url_called("note", "one\x01two\x1b[31m\nthree\ttab", OmTagValue()), OmErrC_ok);
    EXPECT_EQ(w->url_called("Note", std::string(20000, 'x'), OmTagValue()), OmErrC_ok);
    const std::vector<std::string> got = notes(*w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "onetwo[31m\nthree\ttab");
    EXPECT_EQ(got[1].size(), 10000u);
}

} // namespace
