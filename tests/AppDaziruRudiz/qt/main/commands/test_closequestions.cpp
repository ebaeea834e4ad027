// Closing with a changed timesheet: the answer to its question decides the
// close there and then. Submit and Discard let the window go; Cancel keeps
// it, with the typed values.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/import/timesheet.h"

#include <QAction>
#include <QTableWidget>

namespace
{

class CloseQuestionsTest : public CommandsFixture
{
protected:
    // Alpha, worked on for an hour today by the window's user, on the
    // timesheet tab with "3:00" typed over that hour.
    TimesheetQt* typed_sheet(RirizMainQt& w)
    {
        RirizEntry* alpha = entry(w, "Alpha");
        const int user = RirizQtData::instance().get_user();
        alpha->edit_props().set_resource_orig(user);
        EXPECT_EQ(alpha->edit_spent().add_session(OmDateUtils::now() - OmDuration(7200),
                                                  OmDuration(3600), user),
                  OmErrC_ok);
        w.findChild<QAction*>("actionTimesheet")->trigger();
        TimesheetQt* sheet = w.get_timesheet();
        if (sheet == nullptr) {
            return nullptr;
        }
        EXPECT_EQ(sheet->update_display(), OmErrC_ok);
        QTableWidget& t = *sheet->table;
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                QTableWidgetItem* item = t.item(r, c);
                if (item != nullptr && item->text() == "01:00:00") {
                    t.setCurrentCell(r, c);
                    item->setText("3:00");
                    return sheet;
                }
            }
        }
        ADD_FAILURE() << "no cell shows the hour worked";
        return nullptr;
    }
    static OmDuration spent(RirizMainQt& w)
    {
        return entry(w, "Alpha")->get_spent().get_time_spent();
    }
};

TEST_F(CloseQuestionsTest, TheAnswerDecidesTheCloseAtOnce)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    TimesheetQt* sheet = typed_sheet(*w);
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char* answer;
        int result;
        bool kept; // the typed values still wait for an answer
    };
    const Case cases[] = {
        {"Cancel", OmErrC_okCancel, true},
        {TimesheetQt::C_Discard, OmErrC_ok, false},
        {TimesheetQt::C_Submit, OmErrC_ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (!sheet->get_timesheet().has_changed()) {
            ASSERT_NE(typed_sheet(*w), nullptr);
        }
        script(OmWidgetMgrQt::E_ModalMessage, 0, c.answer);
        EXPECT_EQ(RirizDialogsQt::check_timesheet(*w), c.result) << asked();
        EXPECT_EQ(sheet->get_timesheet().has_changed(), c.kept);
        EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
    }
    // Answered: nothing more is asked about the sheet.
    EXPECT_EQ(RirizDialogsQt::check_timesheet(*w), OmErrC_ok) << asked();
}

TEST_F(CloseQuestionsTest, QuitWithASubmittedSheetEndsTheProgram)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(typed_sheet(*w), nullptr);
    script(OmWidgetMgrQt::E_ModalMessage, 0, TimesheetQt::C_Submit);
    // The unload may ask to save: yes.
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    w->findChild<QAction*>("actionQuit")->trigger();
    EXPECT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
}

} // namespace
