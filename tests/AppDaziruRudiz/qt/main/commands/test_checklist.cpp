// What a user does with the planner window once it is open, end to end:
// files in a second window, adding, selecting, a work session, completing,
// switching views, refreshing and recalculating, the last window ending the
// program, and Find, Preferences, About and the page help. Screenshots go
// to OM_SCREENSHOT_DIR.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/entry/propertiesqt.h"
#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibCore/param/omparamfile.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

class ChecklistTest : public CommandsFixture
{
protected:
    static QAction* action(RirizMainQt& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // The program started on a project with the planner's four settings as
    // given ("" for never set); the configuration file is read back after.
    std::string first_run(const char* name,
                          const std::vector<std::pair<const char*, const char*>>& before)
    {
        const std::string file = project_file(name);
        start_app({file});
        for (const auto& [tag, value] : before) {
            EXPECT_EQ(omparam()->set_system_value(tag, value), OmErrC_ok) << tag;
        }
        EXPECT_EQ(m_app->run(), OmErrC_ok) << error_text();
        RirizMainQt* w = m_app->get_main_window();
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            EXPECT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << error_text();
        }
        const OmParamFile* config = omparam()->get_user_config();
        EXPECT_NE(config, nullptr);
        std::ifstream in(config != nullptr ? config->get_name() : std::string());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The planner's settings hold their defaults in the configuration file from
// the first run on; values already set are left alone.
TEST_F(ChecklistTest, TheFirstRunWritesThePlannerSettings)
{
    struct Case {
        const char* tag;
        const char* before;
        const char* after;
    };
    const std::vector<std::vector<Case>> runs = {
        {{"ReminderTime", "", "15"},
         {"PlanDays", "", "7"},
         {"EditPasteAs", "", "1"},
         {"DisplayAllSlots", "", "0"}},
        {{"ReminderTime", "5", "5"},
         {"PlanDays", "30", "30"},
         {"EditPasteAs", "0", "0"},
         {"DisplayAllSlots", "1", "1"}},
    };
    const char* const files[] = {"First.omp", "Again.omp"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::vector<Case>& run = runs[i];
        std::vector<std::pair<const char*, const char*>> before;
        for (const Case& c : run) {
            before.emplace_back(c.tag, c.before);
        }
        const std::string config = first_run(files[i], before);
        for (const Case& c : run) {
            EXPECT_EQ(omparam()->get_system_value(c.tag), c.after) << c.tag;
            const std::string line = "\nSystem=" + std::string(c.tag) + "=" + c.after + "\n";
            EXPECT_NE(config.find(line), std::string::npos) << line << "\n" << config;
        }
        close_all();
    }
}

TEST_F(ChecklistTest, AUserWorksThroughTheWindow)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    QApplication::processEvents();
    shoot(*w, "checklist_open");

    // New: a second window on the new file; Close ends it.
    const std::string made = m_dir.filePath("Fresh.omp").toStdString();
    script(OmWidgetMgrQt::E_ModalFile, 0, made);
    script(OmWidgetMgrQt::E_ModalMessage, 2);
    // The new project greets its user.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok);
    EXPECT_EQ(action(*w, "actionNew")->shortcut(), QKeySequence(QKeySequence::New));
    action(*w, "actionNew")->trigger();
    ASSERT_TRUE(omtest::wait_until([] {
        return window_count() == 2 && window_no(1) != nullptr && window_no(1)->is_load_complete();
    })) << asked();
    RirizMainQt* second = window_no(1);
    second->findChild<QAction*>("actionClose")->trigger();
    ASSERT_TRUE(omtest::wait_until([] { return gone(1); })) << asked();

    // Add Task: the create dialog, through its one door; Cancel makes nothing.
    const int entries = project(*w).get_nentries();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    action(*w, "actionAddTask")->trigger();
    EXPECT_EQ(project(*w).get_nentries(), entries) << asked();

    // Selecting a task enables its commands.
    const int alpha = entry(*w, "Alpha")->get_id();
    OmIdList selected;
    selected.add(OmId(alpha, -1, -1));
    w->set_selected(selected);
    for (const char* name :
         {"actionEdit", "actionComplete", "actionStartSession", "actionPlanTime", "actionDelete"}) {
        EXPECT_TRUE(action(*w, name)->isEnabled())
            << name << " " << action(*w, name)->toolTip().toStdString();
    }

    // A work session, shown to the second, then stopped.
    action(*w, "actionStartSession")->trigger();
    set_now(OmDate(2027, 0, 3, 9, 0, 1, 0, 0));
    auto* session = w->findChild<QPushButton*>("sessionButton");
    ASSERT_TRUE(omtest::wait_until([&] {
        session = w->findChild<QPushButton*>("sessionButton");
        return session != nullptr && session->text() == " [00:00:01] Alpha ";
    })) << (session ? session->text().toStdString() : "no button");
    shoot(*w, "checklist_session");
    // Stopping offers the progress of the task; the user leaves it as it is.
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    action(*w, "actionStopSession")->trigger();
    EXPECT_EQ(project(*w).get_current_session(), nullptr);

    // Complete marks the task complete.
    w->set_selected(selected);
    action(*w, "actionComplete")->trigger();
    EXPECT_TRUE(entry(*w, "Alpha")->is_complete()) << asked();

    // Views, refresh and the full recalculation.
    auto* tabs = w->findChild<QTabWidget*>("mainTab");
    ASSERT_NE(tabs, nullptr);
    action(*w, "actionDayList")->trigger();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "dayListTab");
    shoot(*w, "checklist_daylist");
    action(*w, "actionTree")->trigger();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "treeTab");
    EXPECT_EQ(action(*w, "actionRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
    action(*w, "actionRefresh")->trigger();
    EXPECT_EQ(action(*w, "actionRecalculate")->shortcut(), QKeySequence(Qt::Key_F7));
    action(*w, "actionRecalculate")->trigger();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
    shoot(*w, "checklist_done");

    // Closing the last window ends the program's windows.
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    action(*w, "actionClose")->trigger();
    ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
}

// Find, the preferences, About and the page help, as a user meets them.
TEST_F(ChecklistTest, FindPreferencesAboutAndHelp)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    w->resize(1431, 743);
    QApplication::processEvents();

    // Find (Ctrl+F) opens the search bar; a hit becomes the selection, and
    // a results page opens a tab titled with the search text, which Close
    // Tab (Ctrl+Shift+W) removes.
    EXPECT_EQ(action(*w, "actionFind")->shortcut(), QKeySequence("Ctrl+F"));
    const int beta = entry(*w, "Beta")->get_id();
    // The keys and clicks a user makes, in the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, omtest::C_EventWaitMs));
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    OmSearchFieldQt* search = w->get_search_field();
    ASSERT_TRUE(search != nullptr && search->isVisible());
    search->searchField->setFocus();
    QTest::keyClicks(search->searchField, "Bet");
    QTest::keyClick(search->searchField, Qt::Key_Return);
    ASSERT_EQ(w->get_selected().size(), 1) << asked();
    EXPECT_EQ(w->get_selected()[0].m_id, beta);
    QTabWidget* tabs = w->get_main_tab();
    const int fixed = tabs->count();
    QTest::mouseClick(search->tabCheckBox, Qt::LeftButton);
    ASSERT_TRUE(search->tabCheckBox->isChecked());
    QTest::mouseClick(search->searchButton, Qt::LeftButton);
    ASSERT_EQ(tabs->count(), fixed + 1);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Bet");
    omtest::shoot(*w, "checklist_find");
    EXPECT_EQ(action(*w, "actionCloseTab")->shortcut(), QKeySequence("Ctrl+Shift+W"));
    focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(omtest::wait_until([&] { return tabs->count() == fixed; }));
    QTest::mouseClick(search->closeButton, Qt::LeftButton);

    // Preferences: eight fields, then the notification, properties, locale
    // and file pages; Cancel changes nothing.
    const std::string planDays = omparam()->get_system_value("PlanDays");
    int fields = 0;
    int pages = 0;
    QString hours;
    QString expectedHours;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
        auto& settings = dynamic_cast<OmSettingsQt&>(d);
        fields = static_cast<int>(settings.get_entries().size());
        pages = settings.tabWidget->count();
        if (auto* properties = settings.findChild<PropertiesQt*>()) {
            hours = properties->workHoursField->text();
            expectedHours = PropertiesQt::hours_text(project(*w).get_settings().get_workhours());
            properties->workHoursField->setText("7.25");
        }
        settings.resize(700, 520);
        omtest::shoot(settings, "checklist_preferences");
        settings.form_modified("PlanDays", "30");
    });
    action(*w, "actionPreferences")->trigger();
    EXPECT_EQ(fields, 8) << asked();
    EXPECT_GE(pages, 5);
    EXPECT_FALSE(hours.isEmpty());
    EXPECT_EQ(hours, expectedHours);
    EXPECT_EQ(omparam()->get_system_value("PlanDays"), planDays);
    EXPECT_EQ(PropertiesQt::hours_text(project(*w).get_settings().get_workhours()), expectedHours);

    // About opens the about box.
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok);
    action(*w, "actionAbout")->trigger();
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged + 1) << asked();

    // The help button gives the quick tour for the tab on show; F1 is the
    // User Manual's in this window.
    ASSERT_TRUE(w->show_tab("treeTab"));
    auto* help = w->get_button_box()->findChild<QPushButton*>("helpButton");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->shortcut().isEmpty());
    help->click();
    EXPECT_EQ(w->get_manual(), "ririz_treeview.html");
    auto* tour = w->findChild<OmPageIntroQt*>();
    ASSERT_NE(tour, nullptr);
    QApplication::processEvents();
    shoot(*w, "checklist_help");
    tour->close();
    delete tour;
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace
