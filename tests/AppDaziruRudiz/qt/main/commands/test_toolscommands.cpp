// The Tools and Help commands of the planner window, the timesheet tab, Find
// and the quick note typed without a note.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/entry/propertiesqt.h"
#include "AppDaziruRudiz/qt/main/ririzdialogsqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibCore/help/omhelp.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omnoteentryqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDatabase/qt/schema/omsearchfieldqt.h"
#include "LibGui/qt/dialogs/omreleasenoteqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace
{

class ToolsCommandsTest : public CommandsFixture
{
protected:
    static QAction* action(RirizMainQt& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static int timesheet_tabs(RirizMainQt& w)
    {
        int n = 0;
        for (int i = 0; i < w.get_main_tab()->count(); ++i) {
            n += w.get_main_tab()->widget(i) == w.get_timesheet() ? 1 : 0;
        }
        return n;
    }
    static std::vector<std::string> notes(RirizMainQt& w)
    {
        std::vector<std::string> out;
        for (int i = 0; i < project(w).get_nnotes(); ++i) {
            out.push_back(project(w).get_note_no(i)->get_text());
        }
        return out;
    }
};

// Timesheet adds its page once, as the last tab; the page's close takes the
// tab away and keeps the page for the next time.
TEST_F(ToolsCommandsTest, TheTimesheetTabComesOnceAndGoesOnClose)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    QTabWidget* tabs = w->get_main_tab();
    const int before = tabs->count();
    ASSERT_NE(w->get_timesheet(), nullptr);
    EXPECT_EQ(timesheet_tabs(*w), 0);

    for (int i = 0; i < 2; ++i) {
        action(*w, "actionTimesheet")->trigger();
        EXPECT_EQ(timesheet_tabs(*w), 1);
        EXPECT_EQ(tabs->count(), before + 1);
        EXPECT_EQ(tabs->currentWidget(), w->get_timesheet());
        EXPECT_EQ(tabs->indexOf(w->get_timesheet()), tabs->count() - 1) << "the last tab";
        EXPECT_TRUE(tabs->tabText(tabs->count() - 1).isEmpty());
    }
    // The named action leads to the same tab.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActTimesheetView), OmErrC_ok);
    EXPECT_EQ(tabs->currentWidget(), w->get_timesheet());
    EXPECT_EQ(timesheet_tabs(*w), 1);
    EXPECT_EQ(w->run_timesheet(), OmErrC_ok);
    w->resize(1431, 743);
    QApplication::processEvents();
    shoot(*w, "tools_timesheet_tab");

    TimesheetQt* page = w->get_timesheet();
    emit page->closed();
    EXPECT_EQ(timesheet_tabs(*w), 0);
    EXPECT_EQ(tabs->count(), before);
    EXPECT_EQ(w->get_timesheet(), page) << "the page is kept";
    EXPECT_FALSE(page->isVisible());
    action(*w, "actionTimesheet")->trigger();
    EXPECT_EQ(tabs->indexOf(page), tabs->count() - 1);
    // Nothing typed: a close goes ahead without a question.
    EXPECT_EQ(RirizDialogsQt::check_timesheet(*w), OmErrC_ok);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// Find opens the search bar; the entry found becomes the selection, and a
// text that finds nothing leaves the selection alone.
TEST_F(ToolsCommandsTest, FindSelectsThePickedEntry)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int beta = entry(*w, "Beta")->get_id();
    OmIdList none;
    w->set_selected(none);
    action(*w, "actionFind")->trigger();
    OmSearchFieldQt* search = w->get_search_field();
    ASSERT_NE(search, nullptr);
    search->searchField->setText("Beta");
    QTest::mouseClick(search->searchButton, Qt::LeftButton);
    ASSERT_EQ(w->get_selected().size(), 1) << asked();
    EXPECT_EQ(w->get_selected()[0].m_id, beta);

    // A text that finds nothing leaves the selection alone.
    search->searchField->setText("Nothing like it");
    QTest::mouseClick(search->searchButton, Qt::LeftButton);
    EXPECT_EQ(w->dispatch(RirizActionMgr::C_ActFind), OmErrC_ok);
    ASSERT_EQ(w->get_selected().size(), 1);
    EXPECT_EQ(w->get_selected()[0].m_id, beta);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
    for (const std::string& m : om_messagebox_test_messages()) {
        EXPECT_EQ(m.find("is not available"), std::string::npos) << m;
    }
}

// A quick note without a note asks for its text, stores it and opens the
// quick-note window on it; an empty text stores nothing.
TEST_F(ToolsCommandsTest, AQuickNoteWithoutANoteAsksForItsText)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* typed;
        std::vector<std::string> stored;
        int dialogs;
    };
    const Case cases[] = {
        {"", {}, 1},
        {"Call the printer people", {"Call the printer people"}, 2},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = notes(*w);
        const std::size_t logged = OmWidgetMgrQt::test_log().size();
        const std::string typed = c.typed;
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [typed](OmDialogQt& d) {
            auto& entry = dynamic_cast<OmNoteEntryQt&>(d);
            entry.detailsField->setPlainText(QString::fromStdString(typed));
            entry.ok_pressed();
        });
        if (c.dialogs > 1) {
            // The quick-note window on the new note.
            script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
        }
        EXPECT_EQ(RirizDialogsQt::quick_note(*w, -1), OmErrC_ok) << c.typed;
        std::vector<std::string> now = notes(*w);
        now.erase(now.begin(), now.begin() + static_cast<long>(before.size()));
        EXPECT_EQ(now, c.stored) << c.typed;
        EXPECT_EQ(OmWidgetMgrQt::test_log().size() - logged, static_cast<std::size_t>(c.dialogs))
            << asked();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << c.typed;
    }
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

// With one user the Tools menu edits the owner; with several it lists the
// resources and changes the user.
TEST_F(ToolsCommandsTest, ResourceMenusFollowTheSeveralUsersFeature)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    for (const bool several : {false, true, false}) {
        project(*w).edit_settings().enable_feature(Zizev::C_FeatureMultiUser, several);
        EXPECT_EQ(w->update_display(), OmErrC_ok);
        EXPECT_EQ(action(*w, "actionOwnerDetails")->isVisible(), !several) << several;
        EXPECT_EQ(action(*w, "actionResources")->isVisible(), several) << several;
        EXPECT_EQ(action(*w, "actionChangeUser")->isVisible(), several) << several;
    }
    auto* tools = w->findChild<QMenu*>("menuTools");
    ASSERT_NE(tools, nullptr);
    std::vector<std::string> names;
    for (QAction* a : tools->actions()) {
        names.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
    }
    const std::vector<std::string> first = {"actionObjectSpecs",
                                            "actionGlobalScripts",
                                            "-",
                                            "actionResources",
                                            "actionOwnerDetails",
                                            "actionChangeUser",
                                            "-",
                                            "actionToolsWorkHours",
                                            "actionTimesheet",
                                            "-",
                                            "actionPreferences"};
    ASSERT_GE(names.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + first.size()), first);
}

// Change User takes the login's answer; the calendars fill again for the
// new user.
TEST_F(ToolsCommandsTest, SetLoginMakesTheUserCurrent)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    const int ann = project(*w).get_resource_by_name("ann")->get_id();
    const int bob = project(*w).get_resource_by_name("bob")->get_id();
    w->set_login(bob);
    EXPECT_EQ(RirizQtData::instance().get_user(), bob);
    w->set_login(ann);
    EXPECT_EQ(RirizQtData::instance().get_user(), ann);
}

// Preferences offers the eight settings in order, then the notification,
// properties, locale and file pages; Cancel writes nothing back.
TEST_F(ToolsCommandsTest, PreferencesOffersItsSettingsAndCancelKeepsThem)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    omparam()->set_system_value("PlanDays", "7");
    std::vector<std::string> tags;
    std::vector<std::string> labels;
    int pages = 0;
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
        auto& settings = dynamic_cast<OmSettingsQt&>(d);
        for (const OmSettingsQtEntry& e : settings.get_entries()) {
            tags.push_back(e.tag);
            labels.push_back(e.label);
        }
        pages = settings.tabWidget->count();
        settings.resize(700, 520);
        shoot(settings, "tools_preferences");
        settings.form_modified("PlanDays", "12");
    });
    action(*w, "actionPreferences")->trigger();
    const std::vector<std::string> expected = {
        "ReminderTime",    "PlanDays",       "EditPasteAs",    "DisplayAllSlots",
        "DisplayPlanTime", "FutureWarnings", "RecalcActivity", "RecalcIdle"};
    EXPECT_EQ(tags, expected) << asked();
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[0], "Appointment Reminder (mins)");
    EXPECT_EQ(labels[7], "Recalculate after N seconds idle");
    // Settings, notifications, properties, locale and the file pages.
    EXPECT_GE(pages, 5);
    EXPECT_EQ(omparam()->get_system_value("PlanDays"), "7");
}

// "Display spent/plan time in calendar" turned on in the Preferences shows
// at once: each day of the week view lists the time planned for it.
TEST_F(ToolsCommandsTest, ThePlanTimeSettingShowsInTheCalendarAtOnce)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    omparam()->set_system_value("DisplayPlanTime", "0");
    ASSERT_TRUE(w->show_tab("weekTab"));
    ASSERT_EQ(w->update_display(), OmErrC_ok) << error_text();
    const auto planned_days = [w] {
        QApplication::processEvents();
        int n = 0;
        for (QTextBrowser* day : w->findChild<QWidget*>("weekTab")->findChildren<QTextBrowser*>()) {
            n += day->toPlainText().contains("Time Planned") ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(planned_days(), 0);
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
        // The check box under its label, then Ok, as the user ticks them.
        QLabel* label = nullptr;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (l->text() == "Display spent/plan time in calendar") {
                label = l;
            }
        }
        ASSERT_NE(label, nullptr);
        QCheckBox* box = nullptr;
        for (QCheckBox* b : label->parentWidget()->findChildren<QCheckBox*>()) {
            if (b->y() > label->y() && (box == nullptr || b->y() < box->y())) {
                box = b;
            }
        }
        ASSERT_NE(box, nullptr);
        QStyleOptionButton option;
        option.initFrom(box);
        QTest::mouseClick(
            box, Qt::LeftButton, Qt::NoModifier,
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
        ASSERT_TRUE(box->isChecked());
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            if (b->text() == "Ok") {
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
    });
    action(*w, "actionPreferences")->trigger();
    EXPECT_EQ(omparam()->get_system_value("DisplayPlanTime"), "1") << asked();
    EXPECT_GE(planned_days(), 5) << "each working day of the week";
    shoot(*w, "tools_preferences_plan_time");
}

// A refused value on the Preferences is told in the user's words when Ok is
// clicked, as a warning whose Ok leaves the program running, and the dialog
// stays open for it to be mended; nothing is stored.
TEST_F(ToolsCommandsTest, RefusedPreferencesAreToldAndTheDialogStays)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* hours;
        const char* lookahead;
        const char* told;
    };
    const Case cases[] = {
        {"many", "", "The work hours \"many\" are not a number of hours above 0 and at most 24."},
        {"8", "-3 weeks",
         "The look-ahead \"-3 weeks\" is not a period ahead of at most ten years, such as "
         "\"3 months\" or \"1 year\". Leave it empty to plan only when asked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        const double hours = project(*w).get_settings().get_workhours();
        const std::string lookahead = project(*w).get_settings().get_lookahead();
        std::vector<std::string> shown;
        bool ends_program = false;
        bool stayed = false;
        const auto saved = om_error_hooks().error_dialog;
        const bool ui = get_omerror()->get_errorui();
        get_omerror()->set_errorui(true);
        om_error_hooks().error_dialog = [&](const OmErrDetails& record, int threshold) {
            shown.push_back(record.get_details(OmErrAsp_User));
            ends_program = ends_program || record.get_severity() >= threshold;
            return static_cast<int>(OmErrC_ok);
        };
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&](OmDialogQt& d) {
            auto& settings = dynamic_cast<OmSettingsQt&>(d);
            auto* page = settings.findChild<PropertiesQt*>();
            ASSERT_NE(page, nullptr);
            page->workHoursField->clear();
            QTest::keyClicks(page->workHoursField, c.hours);
            page->lookaheadField->clear();
            QTest::keyClicks(page->lookaheadField, c.lookahead);
            QPushButton* ok = nullptr;
            for (QPushButton* b : settings.findChildren<QPushButton*>()) {
                if (b->text() == "Ok") {
                    ok = b;
                }
            }
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            stayed = !settings.is_closing();
        });
        action(*w, "actionPreferences")->trigger();
        om_error_hooks().error_dialog = saved;
        get_omerror()->set_errorui(ui);
        EXPECT_EQ(shown, std::vector<std::string>{c.told}) << asked();
        EXPECT_FALSE(ends_program) << "Ok on the warning would end the program";
        EXPECT_TRUE(stayed) << "the refused value closed the dialog";
        EXPECT_DOUBLE_EQ(project(*w).get_settings().get_workhours(), hours);
        EXPECT_EQ(project(*w).get_settings().get_lookahead(), lookahead);
    }
}

// The help button gives the manual the page of the view on show and opens
// the quick tour; a view without a page keeps the one before. The manual
// opens at its home page through the checked path.
TEST_F(ToolsCommandsTest, HelpFollowsTheTabAndTheManualOpensThroughTheCheckedPath)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* tab;
        const char* page;
        const char* summary_start;
    };
    const Case cases[] = {
        {"summaryTab", "ririz_summaryview.html", "This view shows what tasks"},
        {"planningTab", "ririz_summaryview.html", "This view allows for planning"},
        {"treeTab", "ririz_treeview.html", "This view shows all ririz entries"},
        {"dayListTab", "ririz_dayview.html", "This view shows a detailed view of your day"},
        {"journalTab", "ririz_journalview.html", "This view gives you a view"},
        {"weekTab", "ririz_weekview.html", "This view shows you events and tasks for the week."},
        {"monthTab", "ririz_monthview.html", "This view shows you events and tasks for the month."},
        // The focus page has none: the month's stays.
        {"focusTab", "ririz_monthview.html", "This view shows you events and tasks for the month."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(w->show_tab(c.tab)) << c.tab;
        w->show_help();
        EXPECT_EQ(w->get_help_page(), c.page) << c.tab;
        EXPECT_EQ(w->get_help_summary().rfind(c.summary_start, 0), 0u) << c.tab;
        EXPECT_EQ(w->get_manual(), c.page) << c.tab;
        auto* tour = w->findChild<OmPageIntroQt*>();
        ASSERT_NE(tour, nullptr) << c.tab;
        if (std::string(c.tab) == "treeTab") {
            w->resize(1431, 743);
            QApplication::processEvents();
            shoot(*w, "tools_help_tour");
        }
        tour->close();
        delete tour;
    }
    std::vector<std::string> shown;
    auto saved = om_screen_hooks().show_help;
    om_screen_hooks().show_help = [&shown](const std::string& p) { shown.push_back(p); };
    action(*w, "actionManual")->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{""});
    om_screen_hooks().show_help = saved;
    // F1 is the User Manual's, as the Help menu shows it; the page help is
    // the button's click.
    std::vector<std::string> keyed;
    for (QAction* a : w->findChildren<QAction*>()) {
        if (a->shortcut() == QKeySequence("F1")) {
            keyed.push_back(a->objectName().toStdString());
        }
    }
    EXPECT_EQ(keyed, std::vector<std::string>{"actionUserManual"});
    auto* help = w->findChild<OmButtonQt*>("helpButton");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->shortcut().isEmpty());
    EXPECT_EQ(help->toolTip().toStdString(), "Show help for this page.");
}

// Help > New Features, picked from the menu bar as a user does, shows the
// program's release notes under its heading: the notes file of the manual's
// folder, each line a paragraph.
TEST_F(ToolsCommandsTest, NewFeaturesShowsTheReleaseNotes)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QFile file(QString::fromStdString(omapplication().get_doc_dir() + "LatestChanges.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the program's release notes";
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    ASSERT_GT(lines.size(), 2);
    QStringList shown;
    QString heading;
    OmWidgetMgrQt::Answer answer;
    answer.act = [&](OmDialogQt& d) {
        auto& notes = dynamic_cast<OmReleaseNoteQt&>(d);
        heading = notes.releaseLabel->text();
        for (const QString& line : notes.textBrowser->toPlainText().split('\n')) {
            if (!line.trimmed().isEmpty()) {
                shown << line.trimmed();
            }
        }
        shoot(notes, "tools_new_features");
    };
    OmWidgetMgrQt::script(answer);
    auto* bar = w->menuBar();
    auto* help = w->findChild<QMenu*>("menuHelp");
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QAction* features = action(*w, "actionNewFeatures");
    QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier,
                      help->actionGeometry(features).center());
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    EXPECT_TRUE(heading.startsWith("New Features in ")) << heading.toStdString();
    EXPECT_EQ(shown, lines);
}

// F1 as the user presses it in the planner window: the manual's home page
// from the views, the tool bar and the notes, the details pane's own help
// from inside the pane; a dialog opened over the window keeps its own F1.
TEST_F(ToolsCommandsTest, F1OpensThePanesHelpElseTheManual)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    design_size(*w);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    std::vector<std::string> manuals;
    OmHelp::set_viewer([&manuals](const std::string& page, const std::string&, QWidget*) {
        manuals.push_back(page);
        return OmErrC_ok;
    });
    const auto tours = [w] { return w->findChildren<OmPageIntroQt*>().size(); };
    ASSERT_TRUE(w->show_tab("treeTab"));
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(tree->topLevelItem(0)).center());
    ASSERT_EQ(QApplication::focusWidget(), tree);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(manuals, std::vector<std::string>{omhelp()->get_home()});
    EXPECT_EQ(tours(), 0u);

    // In the details pane: its quick tour, not the manual.
    EntryDetailsQt* pane = w->get_entry_display();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    auto* page = pane->findChild<QWidget*>("detailsField");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(page->width() / 2, 5));
    ASSERT_TRUE(pane->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(manuals.size(), 1u);
    ASSERT_EQ(tours(), 1u);
    EXPECT_EQ(pane->get_manual(), "ririz_itemview.html");
    delete w->findChild<OmPageIntroQt*>();

    // A dialog over the window: its help button, not the window's manual.
    auto* dialog = new ResourceQt(project(*w), *project(*w).get_resource_by_index(0), w);
    ASSERT_EQ(dialog->show_dialog(), OmErrC_ok);
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QSignalSpy pressed(dialog->buttonBox->get_help(), &QAbstractButton::pressed);
    QTest::keyClick(dialog->nameField, Qt::Key_F1);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(manuals.size(), 1u);
    delete dialog;
    OmHelp::set_viewer(OmHelp::Viewer());
}

// The quick-notes strip sits over the tabs and shows only while the project
// has notes; its tick opens the quick-note window, and Add Note asks for the
// text through the strip and shows the new note there.
TEST_F(ToolsCommandsTest, TheNotesStripShowsTheProjectsNotes)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    OmNotesToolbarQt* bar = w->get_notes_bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w->findChild<OmNotesToolbarQt*>("notesBar"), bar);
    EXPECT_EQ(w->get_notes_toolbar(), bar);
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    EXPECT_FALSE(bar->isVisible());
    // Over the tabs, in their pane.
    EXPECT_EQ(bar->parentWidget(), w->get_main_tab()->parentWidget());
    ASSERT_EQ(project(*w).add_note("Ring the printer people"), OmErrC_ok);
    ASSERT_EQ(w->update_display(), OmErrC_ok);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LT(bar->geometry().bottom(), w->get_main_tab()->geometry().top() + 1);
    EXPECT_EQ(bar->noteField->text().toStdString(), "Ring the printer people");
    shoot(*w, "main_notes_strip");

    // The tick: the quick-note window on that note.
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel);
    bar->doneButton->click();
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), logged + 1) << asked();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();

    script(OmWidgetMgrQt::E_ModalDialog, OmErrC_ok, "", [](OmDialogQt& d) {
        auto& entry = dynamic_cast<OmNoteEntryQt&>(d);
        entry.detailsField->setPlainText("Order paper");
        entry.ok_pressed();
    });
    action(*w, "actionAddNote")->trigger();
    EXPECT_EQ(notes(*w), (std::vector<std::string>{"Ring the printer people", "Order paper"}));
    EXPECT_EQ(bar->noteField->text().toStdString(), "Order paper");
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0) << asked();
}

} // namespace
