// A new user's path through the program, on the real main window: the
// first run creates a file through the set-up and welcome dialogs, the
// sample it starts with turns planning on, tasks come in through the Add
// menu and the entry editor, a dependency through Link, and the background
// recalculation plans every task; save, quit and a restart bring it back.
// Also: File, New makes the file it is given, and a file named on the
// command line opens on a fresh profile without the set-up questions.
#include "AppRadaruDidizar/main/appproject.h"
#include "AppRadaruDidizar/main/appscripttrust.h"

#include "AppDaziruRudiz/qt/entry/createentryqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/main/welcomeqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/qt/omdbloadqt.h"
#include "LibDatabase/qt/setup/omdatasetupqt.h"
#include "LibDate/dateset/omdateset.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "tests/AppRadaruDidizar/main/programfixture.h"
#include "tests/common/omtestscreen.h"
#include "tests/common/omtestutil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

class NewUserTest : public ProgramFixture
{
protected:
    NewUserTest() : ProgramFixture("newuser") {}

    void TearDown() override
    {
        close_windows();
        OmDBLoadQt::set_setup_hook({});
        ProgramFixture::TearDown();
    }

    static std::vector<RirizMainQt*> windows()
    {
        std::vector<RirizMainQt*> out;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<RirizMainQt*>(top); w != nullptr && w->isVisible()) {
                out.push_back(w);
            }
        }
        return out;
    }

    void close_windows()
    {
        for (RirizMainQt* w : windows()) {
            EXPECT_TRUE(w->close()) << asked();
        }
        EXPECT_TRUE(omtest::wait_until([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return windows().empty();
        })) << asked();
    }

    // The program started again on the same profile, as a user starts it
    // from the desktop: no file named, the recent files as the last run
    // left them.
    RirizMainQt* restart()
    {
        m_app.reset();
        m_restartArgs = {"newuser"};
        m_restartArgv = {m_restartArgs[0].data(), nullptr};
        m_restartArgc = 1;
        m_app = std::make_unique<AppProject>(m_restartArgc, m_restartArgv.data(), app_qt());
        EXPECT_EQ(m_app->setup_parameters(), OmErrC_ok);
        m_app->load_recent();
        return open();
    }

    // Every task of the project by its title.
    static std::map<std::string, RirizEntry*> tasks(const Zizev& p)
    {
        std::map<std::string, RirizEntry*> out;
        for (RirizEntry* e : program_entries(p)) {
            if (e->get_entrytype() == 'T' && e->get_nchildren() == 0) {
                out[e->get_summary()] = e;
            }
        }
        return out;
    }

    static int planned(const Zizev& p)
    {
        int n = 0;
        for (const auto& [title, e] : tasks(p)) {
            n += e->get_plan().get_predicted().size() > 0 ? 1 : 0;
        }
        return n;
    }

    // Add, Task as a user does it: the sample's task folder is picked in the
    // create dialog, and the title, duration and (when given) the person
    // are typed into the entry editor that opens.
    static void add_task(RirizMainQt& w, const std::string& title, const std::string& duration,
                         const std::string& person = "")
    {
        auto* add = w.findChild<QAction*>("actionAddTask");
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(add->isEnabled()) << add->toolTip().toStdString();
        omtest::answer_dialog<CreateEntryQt>(OmErrC_okCancel, [&](CreateEntryQt& d) {
            omtest::answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& e) {
                OmDEntryEditDetailsQt* details = e.get_details();
                ASSERT_NE(details, nullptr);
                details->titleform_modified("Title", QString::fromStdString(title));
                details->titleform_modified("Duration", QString::fromStdString(duration));
                if (!person.empty()) {
                    details->titleform_modified("Resource", QString::fromStdString(person));
                }
            });
            auto* list = d.findChild<OmTreeWidgetQt*>("createList");
            ASSERT_NE(list, nullptr);
            const auto rows = list->findItems("Tasks", Qt::MatchExactly, 0);
            ASSERT_EQ(rows.size(), 1) << "the create dialog offers no task folder";
            list->clearSelection();
            rows.first()->setSelected(true);
            list->update_selection();
            if (OmWidgetMgrQt::pending_answers() > 0) {
                d.list_selected();
            }
        });
        const int before = static_cast<int>(tasks(w.get_ririz()).size());
        add->trigger();
        // The closed editor goes as the program's loop lets it go; while it
        // stays, the window's updates wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
        EXPECT_EQ(static_cast<int>(tasks(w.get_ririz()).size()), before + 1) << title << asked();
    }

    static bool same_icon(const QIcon& a, const char* path)
    {
        return a.pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
    }

    // Every task planned, the dependent task after the one it waits for,
    // each task's Start and End shown in the tree, the button idle.
    static void expect_planned(RirizMainQt& w, const std::string& first, const std::string& after)
    {
        Zizev& p = w.get_ririz();
        const int count = static_cast<int>(tasks(p).size());
        ASSERT_TRUE(omtest::wait_until([&] { return planned(p) == count; }, 60000))
            << planned(p) << " of " << count << " planned; recalculation state "
            << p.get_recalc_state() << ", passes " << p.get_recalc_count() << "\n"
            << asked();
        const auto all = tasks(p);
        const OmDateSlot a = all.at(first)->get_plan().get_predicted().extent();
        const OmDateSlot b = all.at(after)->get_plan().get_predicted().extent();
        EXPECT_GE(b.m_start, a.m_end) << after << " starts before " << first << " ends";

        auto* tree = w.findChild<RirizTreeQt*>("treeView");
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        for (const auto& [title, e] : all) {
            const QString name = QString::fromStdString(title);
            EXPECT_TRUE(omtest::wait_until([&] {
                const auto rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
                return !rows.isEmpty() && !rows.first()->text(1).isEmpty() &&
                       !rows.first()->text(2).isEmpty();
            })) << title
                << " shows no Start or End";
        }

        ASSERT_TRUE(omtest::wait_until([&] { return w.shown_calc_state() == 0; }))
            << "state " << p.get_recalc_state() << ", copy waiting "
            << p.get_recalcmgr().has_waiting_text() << ", result waiting "
            << p.get_recalcmgr().has_background() << ", paused " << w.is_update_paused() << "\n"
            << asked();
        w.show_calc_state();
        QAbstractButton* button = w.get_calc_button();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(same_icon(button->icon(), ":/images/32/CalculateDone.png"));
        EXPECT_NE(button->toolTip(), QString(RirizMainQt::C_PlanningOffTip));
    }

    // The first run on a fresh profile: it asks how to set up, "Create a
    // new file"; then the welcome dialog over the new project, answered by
    // `welcome` (by default Start without a name).
    RirizMainQt* open_first_run(const std::function<void(WelcomeQt&)>& welcome = {})
    {
        start_app();
        OmDataSetupQt::install();
        omtest::answer_dialog<OmDataSetupQt>(OmErrC_okCreate, [](OmDataSetupQt& d) {
            auto* create = d.findChild<QAbstractButton*>("initNewButton");
            ASSERT_NE(create, nullptr);
            create->click();
        });
        omtest::answer_dialog<WelcomeQt>(OmErrC_ok, [welcome](WelcomeQt& d) {
            if (welcome) {
                welcome(d);
            }
            QMetaObject::invokeMethod(&d, "start_pressed");
        });
        return open();
    }

    std::vector<std::string> m_restartArgs;
    std::vector<char*> m_restartArgv;
    int m_restartArgc = 0;
};

TEST_F(NewUserTest, TheFirstRunGetsAPlanThatSurvivesAQuitAndARestart)
{
    // The user's name on the welcome dialog.
    RirizMainQt* w = open_first_run([](WelcomeQt& d) {
        omtest::shoot(d, "newuser_welcome");
        auto* name = d.findChild<QLineEdit*>("nameField");
        ASSERT_NE(name, nullptr);
        name->setText("Ann");
    });
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    const std::string file = w->get_database()->get_filename();
    EXPECT_EQ(file, OmDBManager::get_default_filename(AppProject::C_Application));
    EXPECT_TRUE(p.get_settings().get_issetup());
    ASSERT_NE(p.get_resource_by_index(0), nullptr);
    EXPECT_EQ(p.get_resource_by_index(0)->get_username(), "Ann");
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();

    // A second person to give work to.
    auto* bob = new Resource;
    bob->set_username("Bob");
    ASSERT_EQ(p.add_object(bob, &p, ZaZorad::C_ResourceTag, "", -1, "Add Resource", -1), OmErrC_ok)
        << error_text();

    add_task(*w, "Write the brief", "3 Hours");
    add_task(*w, "Review the brief", "2 Hours");
    add_task(*w, "Order the parts", "1 Hours", "Bob");
    const auto added = tasks(p);
    ASSERT_EQ(added.count("Order the parts"), 1u);
    EXPECT_EQ(added.at("Order the parts")->get_props().get_resource_orig(), bob->get_id());

    // Link: the review waits for the brief.
    OmIdList brief;
    brief.add(OmId(added.at("Write the brief")->get_id(), -1, -1));
    w->set_selected(brief);
    ASSERT_EQ(w->dispatch(RirizActionMgr::C_ActLink), OmErrC_ok) << error_text();
    OmIdList review;
    review.add(OmId(added.at("Review the brief")->get_id(), -1, -1));
    w->selected_ids(review);
    EXPECT_EQ(added.at("Review the brief")->get_depend().get_depend_ids(),
              (std::vector<int>{added.at("Write the brief")->get_id()}));

    // The full recalculation the Recalculate button runs.
    w->recalculate();
    expect_planned(*w, "Write the brief", "Review the brief");
    w->resize(1431, 743);
    omtest::shoot(*w, "newuser_planned");

    // Save, then Quit as the menu does.
    ASSERT_EQ(w->user_save(), OmErrC_ok) << error_text();
    auto* quit = w->findChild<QAction*>("actionQuit");
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return windows().empty();
    })) << asked();

    RirizMainQt* again = restart();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_database()->get_filename(), file);
    Zizev& q = again->get_ririz();
    const auto back = tasks(q);
    for (const char* title : {"Write the brief", "Review the brief", "Order the parts"}) {
        EXPECT_EQ(back.count(title), 1u) << title;
    }
    ASSERT_EQ(back.count("Review the brief"), 1u);
    EXPECT_EQ(back.at("Review the brief")->get_depend().get_depend_ids(),
              (std::vector<int>{back.at("Write the brief")->get_id()}));
    const Resource* bobAgain = q.get_resource_by_name("Bob");
    ASSERT_NE(bobAgain, nullptr);
    EXPECT_EQ(back.at("Order the parts")->get_props().get_resource_orig(), bobAgain->get_id());
    EXPECT_EQ(q.get_settings().get_lookahead(), "3 months");
    expect_planned(*again, "Write the brief", "Review the brief");
}

// Nobody presses Recalculate: the background pass that starts with the
// window plans the sample on its own, soon after the file is made.
TEST_F(NewUserTest, TheSampleIsPlannedWithoutAskingOnTheFirstRun)
{
    RirizMainQt* w = open_first_run();
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_EQ(p.get_settings().get_lookahead(), ProjectSample::C_LookAhead);
    const auto sample = tasks(p);
    for (const std::string* title :
         {&ProjectSample::C_FirstTask, &ProjectSample::C_SecondTask, &ProjectSample::C_DueTask}) {
        EXPECT_EQ(sample.count(*title), 1u) << *title;
    }
    ASSERT_EQ(sample.size(), 3u);
    // Well inside the activity period: only the start-up hand-over can
    // have planned it.
    ASSERT_TRUE(omtest::wait_until([&] { return planned(p) == 3; }))
        << planned(p) << " of 3 planned; recalculation state " << p.get_recalc_state()
        << ", passes " << p.get_recalc_count() << "\n"
        << asked();
    expect_planned(*w, ProjectSample::C_FirstTask, ProjectSample::C_SecondTask);
}

TEST_F(NewUserTest, FileNewMakesTheNamedFileWithTheSampleAndAsksNothing)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    // The new project is not set up yet: its welcome dialog, closed.
    omtest::answer_dialog<WelcomeQt>(OmErrC_okCancel);
    const std::size_t logged = OmWidgetMgrQt::test_log().size();
    om_messagebox_test_messages().clear();
    const std::string name = m_dir.filePath("Fresh").toStdString();
    w->file_new_selected(name);

    RirizMainQt* fresh = nullptr;
    ASSERT_TRUE(omtest::wait_until([&] {
        for (RirizMainQt* other : windows()) {
            if (other != w && other->is_load_complete()) {
                fresh = other;
            }
        }
        return fresh != nullptr;
    })) << asked();
    const std::string made = name + omapplication().get_extension();
    EXPECT_EQ(fresh->get_database()->get_filename(), made);
    EXPECT_TRUE(om_file_exists(made)) << made;
    // No question about a file that could not be found.
    for (std::size_t i = logged; i < OmWidgetMgrQt::test_log().size(); ++i) {
        EXPECT_EQ(OmWidgetMgrQt::test_log()[i].find("Load File"), std::string::npos)
            << OmWidgetMgrQt::test_log()[i];
    }
    for (const std::string& m : om_messagebox_test_messages()) {
        EXPECT_EQ(m.find("Could not find"), std::string::npos) << m;
    }
    // The user made it here, so its scripts are trusted without a question.
    EXPECT_TRUE(AppScriptTrust::is_trusted(AppScriptTrust::full_path(made))) << made;
    // It holds the sample: planning on, a task folder to add to.
    EXPECT_EQ(fresh->get_ririz().get_settings().get_lookahead(), "3 months");
    auto* add = fresh->findChild<QAction*>("actionAddTask");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled()) << add->toolTip().toStdString();
}

TEST_F(NewUserTest, AFileNamedOnAFreshProfileOpensWithoutTheSetUpQuestions)
{
    const std::string file = project_file();
    start_app({file});
    int setups = 0;
    OmDBLoadQt::set_setup_hook([&setups](OmDBManagerQt&, int, QWidget*, const OmSlotQt& finished) {
        ++setups;
        return finished.call(OmErrC_ok);
    });
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->get_database()->get_filename(), file);
    EXPECT_EQ(setups, 0);
}

// Without a look-ahead the manager keeps a full pass due that never starts:
// the button shows nothing to do and says why, instead of "pending".
TEST_F(NewUserTest, WithoutALookAheadTheButtonSaysPlanningIsOffNotPending)
{
    start_app({project_file()});
    RirizMainQt* w = open();
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(p.get_settings().get_lookahead().empty());
    w->recalculate();
    EXPECT_EQ(p.get_recalc_state(), 1);
    EXPECT_EQ(w->shown_calc_state(), 0);
    QAbstractButton* button = w->get_calc_button();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(same_icon(button->icon(), ":/images/32/CalculateDone.png"));
    EXPECT_EQ(button->toolTip(), QString(RirizMainQt::C_PlanningOffTip));
    const int passes = p.get_recalc_count();

    // A look-ahead entered: the due pass runs, and the button ends idle
    // with its own tip.
    p.edit_settings().set_lookahead("4 weeks");
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << error_text();
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_recalc_count() > passes; }, 60000))
        << asked();
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_recalc_state() == 0; })) << asked();
    EXPECT_EQ(w->shown_calc_state(), 0);
    w->show_calc_state();
    EXPECT_NE(button->toolTip(), QString(RirizMainQt::C_PlanningOffTip));
}

// A task added while the window runs is planned by the background pass on
// its own: the editor's changes come after the copy that pass was handed,
// so that copy's plan leaves the new task out and another pass must follow,
// soon, not after the idle period. Until the task is planned the button
// never says there is nothing to do, and once it is the passes stop.
TEST_F(NewUserTest, ATaskAddedLaterIsPlannedWithoutAsking)
{
    RirizMainQt* w = open_first_run();
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(omtest::wait_until([&] { return planned(p) == 3; })) << asked();
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; })) << asked();

    add_task(*w, "Write the brief", "3 Hours");
    int idleUnplanned = 0;
    ASSERT_TRUE(omtest::wait_until([&] {
        if (planned(p) == 4) {
            return true;
        }
        idleUnplanned += w->shown_calc_state() == 0 ? 1 : 0;
        return false;
    })) << planned(p)
        << " of 4 planned; recalculation state " << p.get_recalc_state() << ", passes "
        << p.get_recalc_count() << "\n"
        << asked();
    EXPECT_EQ(idleUnplanned, 0) << "the button showed nothing to do while a task had no plan";
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; })) << asked();
    const int passes = p.get_recalc_count();
    omtest::wait_until([] { return false; }, 3000);
    EXPECT_EQ(p.get_recalc_count(), passes) << "passes go on with nothing changed";
}
} // namespace
