// The questions and messages of the database window as the user sees them:
// built as the window builds them, shown offscreen and grabbed for a look
// by eye (OM_SCREENSHOT_DIR).
#include "dbwindowfixture.h"

#include "LibCore/error/omerrdetails.h"
#include "LibDatabase/qt/omdbunloadqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <QLabel>
#include <QPushButton>

using namespace dbwindowtest;

// Each table row becomes a box parented to the loaded window. Its text, label geometry and buttons
// are checked before the grab, and the row's shot name labels most failures, since all rows share
// one loop.
TEST_F(DbWindowFixture, QuestionsAndMessagesShowWhole)
{
    // The long name goes into the save and sync messages, so those rows test the fit with a long
    // unspaced word.
    const std::string file = project("quarterly-plan-for-the-engineering-department.gt");
    TestWindow& w = started(file);
    ASSERT_TRUE(w.is_db_loaded());
    const struct {
        const char* shot;
        std::string title;
        std::string message;
        std::string o1;
        std::string o2;
        std::string o3;
    } boxes[] = {
        {"dbwindow_question_save", "Save", file + " has changes and needs to be saved.",
         OmDBUnloadQt::C_Save, OmDBUnloadQt::C_Discard, OmMessageBox::C_Cancel},
        {"dbwindow_question_sync", "Sync In Progess",
         file + " is being synced. Do you still want to quit?", OmMessageBox::C_Yes,
         OmMessageBox::C_No, ""},
        {"dbwindow_question_undo", "Undo", "Undo Add note?", OmMessageBox::C_Yes,
         OmMessageBox::C_No, ""},
        {"dbwindow_question_spec", "Spec Edit",
         "Do you want to save a copy of your data before you modify the specs?",
         OmMessageBox::C_Yes, OmMessageBox::C_No, ""},
        {"dbwindow_info_loaded", "File Already Loaded", "There is already a file loaded.",
         OmMessageBox::C_Ok, "", ""},
        {"dbwindow_info_nosave", "Save", "There is no database file loaded.", OmMessageBox::C_Ok,
         "", ""},
    };
    for (const auto& b : boxes) {
        OmMessageBoxQt box(OmIdList(), "", b.title, b.message, "", b.o1, b.o2, b.o3, "",
                           OmMessageBoxQt::question_icon(), &w);
        // Geometry is read only after the box is shown and pending events have run; before that,
        // the layout need not have given the label and buttons their final sizes.
        box.show();
        QApplication::processEvents();
        QLabel* text = box.get_message_field();
        ASSERT_NE(text, nullptr);
        // Break chances in a long file name are all it adds.
        EXPECT_EQ(text->text().remove(QChar(0x200b)).toStdString(), b.message);
        // The whole text fits: no line is cut off at the box's edge.
        EXPECT_GE(text->height(), text->wordWrap() ? text->heightForWidth(text->width())
                                                   : text->sizeHint().height())
            << b.shot;
        // In Qt, right() is left plus width minus one, so a label at x 10 that is 200 wide ends at
        // 209.
        EXPECT_LE(text->geometry().right(), box.width()) << b.shot;
        // Buttons count from 1, matching o1 to o3. An empty option is skipped:
        // "dbwindow_info_loaded" has only its first button checked.
        for (int i = 1; i <= 3; ++i) {
            QPushButton* button = box.get_button(i);
            const std::string& option = i == 1 ? b.o1 : i == 2 ? b.o2 : b.o3;
            if (button != nullptr && !option.empty()) {
                EXPECT_TRUE(button->isVisible()) << b.shot << " " << option;
                EXPECT_GE(button->width(), button->sizeHint().width()) << b.shot << " " << option;
            }
        }
        grab(box, b.shot);
    }
}

TEST_F(DbWindowFixture, AFailedCloseAsksAgainInWordsThatFit)
{
    TestWindow& w = started(project());
    change(w.get_db(), "kept");
    // Emptied here so that the count of one below covers this close alone.
    om_messagebox_test_messages().clear();
    // Armed only after the load and the change, so neither of them meets the fault, and cleared
    // before the wait.
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    w.close();
    OmDBFileIO::clear_fault();
    // The window's visibility and the recorded messages are read only once the child object named
    // "OmDBUnloadQt" is gone.
    ASSERT_TRUE(
        omtest::wait_until([&w] { return w.findChild<QObject*>("OmDBUnloadQt") == nullptr; }));
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(om_messagebox_test_messages().size(), 1u);
    // The question as the user got it.
    const std::string text = om_messagebox_test_messages()[0];
    EXPECT_NE(text.find("leaves the changes in its session file"), std::string::npos) << text;
    // This box is rebuilt from the recorded text, with button captions supplied here. It therefore
    // checks that the words fit, not which buttons the close offered.
    OmMessageBoxQt box(OmIdList(), "", "Save", text, "", OmDBUnloadQt::C_SaveAgain,
                       OmDBUnloadQt::C_CloseWithoutSaving, OmMessageBox::C_Cancel, "",
                       OmMessageBoxQt::question_icon(), &w);
    box.show();
    QApplication::processEvents();
    QLabel* field = box.get_message_field();
    ASSERT_NE(field, nullptr);
    // A wrapped label's needed height depends on its width, so it is asked for at the width the
    // layout gave it.
    EXPECT_GE(field->height(), field->wordWrap() ? field->heightForWidth(field->width())
                                                 : field->sizeHint().height());
    EXPECT_LE(field->geometry().right(), box.width());
    // All three captions are set, so a missing button fails here instead of being skipped.
    for (int i = 1; i <= 3; ++i) {
        QPushButton* button = box.get_button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_GE(button->width(), button->sizeHint().width()) << i;
    }
    grab(box, "dbwindow_question_failed_close");
}
