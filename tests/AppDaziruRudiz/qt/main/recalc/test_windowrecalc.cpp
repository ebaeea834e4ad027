// The planner window and the project's recalculation thread: the thread
// starts once the file has loaded and its plan reaches the live project and
// the tree without a pass here; the recalculate button follows the state;
// F7 runs the full pass on this thread; closing the window stops the thread
// even while a pass runs, and what the user did is in the file; every edit of
// what the plan is made from, made through its screen, is planned again
// without Recalculate.
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/qt/resource/resourcesqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/qt/viewsfixture.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "common/omtestutil.h"

#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Calls `look` before each paint of a widget.
class PaintLook : public QObject
{
public:
    PaintLook(QWidget& widget, std::function<void()> look) : m_look(std::move(look))
    {
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_look();
        }
        return false;
    }

private:
    std::function<void()> m_look;
};

// The project's state at the start of each event the loop delivers, so
// that what one event did is seen apart from the next.
class EventSteps : public QObject
{
public:
    struct Step {
        int count = 0;
        std::uint64_t writes = 0;
        std::uint64_t writesBefore = 0;
        bool parts = false;
    };
    explicit EventSteps(const Zizev& p) : m_p(p) { qApp->installEventFilter(this); }
    ~EventSteps() override { qApp->removeEventFilter(this); }
    std::size_t size() const { return m_steps.size(); }
    // What the first event after which the plan count was above `count`
    // left (as the next event found it), with the writes before it.
    const Step* first_after_count(int count)
    {
        look();
        for (std::size_t i = 1; i < m_steps.size(); ++i) {
            if (m_steps[i].count > count && m_steps[i - 1].count <= count) {
                m_steps[i].writesBefore = m_steps[i - 1].writes;
                return &m_steps[i];
            }
        }
        return nullptr;
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer || event->type() == QEvent::MetaCall) {
            look();
        }
        return false;
    }

private:
    void look()
    {
        Step s;
        s.count = m_p.get_recalc_count();
        s.writes = m_p.get_pass_writes();
        s.parts = m_p.pass_in_parts();
        m_steps.push_back(s);
    }
    const Zizev& m_p;
    std::vector<Step> m_steps;
};

class WindowRecalcTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        OmWidgetMgrQt::set_test_mode(true);
        omparam()->set_system_value(OmDBManager::C_AutoSave, "1");
    }
    void TearDown() override
    {
        if (!m_window.isNull()) {
            m_window->close();
            flush_deletes();
        }
        OmWidgetMgrQt::set_test_mode(false);
        ViewsFixture::TearDown();
    }

    static void flush_deletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A saved project with a look-ahead, so that the plan is worked out in
    // the background: one resource and `tasks` tasks of a few hours each,
    // every third one waiting for the one before (unless not chained).
    std::string project_file(int tasks, bool chained = true)
    {
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath("Plan.omp").toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << last_raised().text;
        const int who = add_resource(p, "ann")->get_id();
        p.edit_settings().set_lookahead("4 weeks");
        RirizEntry* previous = nullptr;
        for (int i = 0; i < tasks; ++i) {
            RirizEntry* e = add_entry(p, nullptr, 'T', "task " + std::to_string(i));
            e->edit_props().set_resource_orig(who);
            e->edit_due().set_duration_orig(hours(1 + i % 4));
            e->edit_due().recalculate_duration(true);
            if (chained && previous != nullptr && i % 3 == 0) {
                e->edit_depend().add_depend(previous->get_id());
            }
            previous = e;
        }
        p.edit_settings().set_issetup(true);
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }

    RirizMainQt* open(const std::string& file)
    {
        RirizMainQt* w = nullptr;
        EXPECT_EQ(RirizMainQt::start_ririz(file, false, "", Zizev::E_ModeProject, 0, w), OmErrC_ok)
            << last_raised().text;
        m_window = w;
        if (w == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); }))
            << last_raised().text;
        return w;
    }

    static RirizEntry* entry_titled(const Zizev& p, const std::string& title)
    {
        for (int i = 0; i < p.get_nentries(); ++i) {
            if (p.get_entry_index(i)->get_summary() == title) {
                return p.get_entry_index(i);
            }
        }
        return nullptr;
    }

    static int predicted_entries(const Zizev& p)
    {
        int n = 0;
        for (int i = 0; i < p.get_nentries(); ++i) {
            n += p.get_entry_index(i)->get_plan().get_predicted().size() > 0 ? 1 : 0;
        }
        return n;
    }

    // The same entries, whatever order the views sorted them into.
    static bool same_calendar(const OmCalendar& a, const OmCalendar& b)
    {
        OmCalendar x(a);
        OmCalendar y(b);
        if (x.sort() != OmErrC_ok || y.sort() != OmErrC_ok ||
            x.get_nentries() != y.get_nentries()) {
            return false;
        }
        for (int i = 0; i < x.get_nentries(); ++i) {
            if (!(*x.get_entry_no(i) == *y.get_entry_no(i))) {
                return false;
            }
        }
        return true;
    }

    // Runs events until the pass asked for has handed its copy over.
    static bool handed_over(const Zizev& p)
    {
        return omtest::wait_until(
            [&] { return !p.pass_in_parts() && !p.get_recalcmgr().hand_over_in_progress(); });
    }

    // Hands the project over and waits, without running events (so the
    // window's own poll cannot load the result first), until the result is
    // back.
    static bool hand_over_and_wait(RirizMainQt& w, const std::function<void()>& meanwhile)
    {
        Zizev& p = w.get_ririz();
        p.force_recalculate(true, true, false, true);
        EXPECT_EQ(w.on_db_changed(), OmErrC_ok) << last_raised().text;
        // The copy is written between events, after the phases where they
        // run in parts; it is out once it is whole.
        EXPECT_TRUE(handed_over(p));
        meanwhile();
        for (int waited = 0; !p.get_recalcmgr().has_background() && waited < omtest::C_EventWaitMs;
             waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return p.get_recalcmgr().has_background();
    }

    // As hand_over_and_wait with a change while the copy is out. A pass the
    // thread is already running when the change comes drops its result at
    // its end and asks for a new one; only a pass that took the copy before
    // the change keeps its result, so the change comes again until one does.
    static bool hand_over_with_change(RirizMainQt& w, const std::function<void()>& change)
    {
        Zizev& p = w.get_ririz();
        for (int tries = 0; tries < 20; ++tries) {
            p.force_recalculate(true, true, false, true);
            EXPECT_EQ(w.on_db_changed(), OmErrC_ok) << last_raised().text;
            EXPECT_TRUE(handed_over(p));
            change();
            const QDeadlineTimer deadline(omtest::C_EventWaitMs);
            while (!p.get_recalcmgr().has_background() && p.get_recalc_state() != 1 &&
                   !deadline.hasExpired()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (p.get_recalcmgr().has_background()) {
                return true;
            }
        }
        return false;
    }

    // After a change, the live plan becomes within seconds the one a full
    // pass on a copy gives, and the button never shows nothing to do
    // while it is stale.
    static void expect_planned_again(RirizMainQt& w, std::uint64_t was, const char* change)
    {
        Zizev& p = w.get_ririz();
        const std::uint64_t wanted = OmInPlaceDigest::of(p);
        EXPECT_NE(wanted, was) << change << " changes nothing the plan shows";
        int idleWhileStale = 0;
        EXPECT_TRUE(omtest::wait_until(
            [&] {
                if (TimeAllocator::digest(p) == wanted) {
                    return true;
                }
                idleWhileStale += w.shown_calc_state() == 0 ? 1 : 0;
                return false;
            },
            20000))
            << "not planned again: state " << p.get_recalc_state() << ", passes "
            << p.get_recalc_count();
        EXPECT_EQ(idleWhileStale, 0) << "the button showed nothing to do while the plan was stale";
    }

    // The editor's duration field as the user clicks into it, once the
    // editor's first turn has run; null without one.
    static QWidget* duration_field(RirizEntryQt& ed)
    {
        QCoreApplication::processEvents();
        OmFormItemQt* item = ed.get_details()->ui.variableForm->get_item_by_tag("Duration");
        QWidget* field = item != nullptr ? item->get_widget() : nullptr;
        if (field != nullptr) {
            QApplication::setActiveWindow(&ed);
            QTest::mouseClick(field, Qt::LeftButton);
        }
        return field;
    }

    static bool same_icon(const QIcon& a, const char* path)
    {
        return a.pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
    }

    QTemporaryDir m_dir;
    QPointer<RirizMainQt> m_window;
};

TEST_F(WindowRecalcTest, TheBackgroundPlanReachesTheProjectAndTheTree)
{
    RirizMainQt* w = open(project_file(12));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    EXPECT_TRUE(p.is_running());
    auto* button = new QToolButton(w);
    w->set_calc_button(button);

    // The frequent poll sees the finished copy and the next pass here loads
    // its plan into the live entries.
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 12; }))
        << predicted_entries(p) << " " << last_raised().text;
    EXPECT_GE(p.get_recalc_count(), 1);
    EXPECT_TRUE(p.is_running());

    // The tree shows the planned start of every task, and the button that
    // the plan is up to date.
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(omtest::wait_until([&] {
        const auto rows = tree->findItems("task 5", Qt::MatchExactly | Qt::MatchRecursive, 0);
        return !rows.isEmpty() && !rows.first()->text(1).isEmpty();
    }));
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_recalc_state() == 0; }));
    w->show_calc_state();
    EXPECT_TRUE(same_icon(button->icon(), ":/images/32/CalculateDone.png"));
    auto* action = w->findChild<QAction*>("actionRecalculate");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(same_icon(action->icon(), ":/images/32/CalculateDone.png"));
    shoot(*w, "recalc_done");
}

TEST_F(WindowRecalcTest, ABackgroundPlanReachesTheCalendarInATurnOfItsOwn)
{
    RirizMainQt* w = open(project_file(12));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 12; }));
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_recalc_state() == 0; }));
    ASSERT_TRUE(w->show_tab("weekTab"));
    QCoreApplication::processEvents();
    const OmCalendar& shown = w->get_calendar_mgr().get_calendar();
    const auto fresh = [&] {
        OmCalendar calendar;
        EXPECT_EQ(w->get_display().populate_calendar(calendar, w->get_selected(),
                                                     RirizQtData::instance().get_user()),
                  OmErrC_ok);
        return calendar;
    };
    EXPECT_TRUE(same_calendar(shown, fresh()));

    // A longer first task: the edit fills the calendar in the pass that
    // hands the project over; the plan that moves the others comes later.
    RirizEntry* first = entry_titled(p, "task 0");
    ASSERT_NE(first, nullptr);
    first->edit_due().set_duration_orig(OmDuration(20 * 3600));
    first->edit_due().recalculate_duration(true);
    p.force_recalculate(true, true, false, true);
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(same_calendar(shown, fresh()));
    ASSERT_TRUE(omtest::wait_until([&] { return !p.get_recalcmgr().hand_over_in_progress(); }));
    // The result is ready; no event runs meanwhile, so the window's own
    // poll cannot load it first.
    for (int waited = 0; !p.get_recalcmgr().has_background() && waited < omtest::C_EventWaitMs;
         waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(p.get_recalcmgr().has_background());
    const OmCalendar before = shown;
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(p.get_recalcmgr().has_background());
    EXPECT_TRUE(same_calendar(shown, before)) << "the turn that loads the plan leaves the calendar";
    EXPECT_EQ(shown.get_updatecount(), before.get_updatecount()) << "not filled again yet";

    EXPECT_TRUE(
        omtest::wait_until([&] { return shown.get_updatecount() > before.get_updatecount(); }));
    EXPECT_TRUE(same_calendar(shown, fresh()));
    shoot(*w, "recalc_week_after_load");
}

// At the size the parts run from, the update that finds a finished plan
// works from the plan shown; the plan loads in the next turn, and the
// window's update after it in the turn after that.
TEST_F(WindowRecalcTest, AtThePartsSizeAFinishedPlanLoadsInATurnOfItsOwn)
{
    RirizMainQt* w = open(project_file(12));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    p.set_parts_driven(true, 0);
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 12; }));
    ASSERT_TRUE(omtest::wait_until(
        [&] { return p.get_recalc_state() == 0 && !p.get_recalcmgr().has_background(); }));
    RirizEntry* first = entry_titled(p, "task 0");
    ASSERT_NE(first, nullptr);
    first->edit_due().set_duration_orig(OmDuration(20 * 3600));
    first->edit_due().recalculate_duration(true);
    first->mark_changed(OM_CHANGELOC, true);
    const std::uint64_t wanted = OmInPlaceDigest::of(p);
    ASSERT_TRUE(hand_over_and_wait(*w, [] {}));
    const int plans = p.get_recalc_count();
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(p.get_recalc_count(), plans) << "the update's turn loaded the plan";
    EXPECT_TRUE(p.get_recalcmgr().has_background());
    EXPECT_EQ(w->shown_calc_state(), 1);
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::processEvents();
        return p.get_recalc_count() > plans;
    }));
    EXPECT_EQ(TimeAllocator::digest(p), wanted);

    // The clock two minutes on before the plan loads: what the copy's
    // phases worked out no longer stands, and the phases follow in parts.
    // From a thread at rest, so that the copy handed over is the one that
    // comes back.
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::processEvents();
        const RecalculateMgr& mgr = p.get_recalcmgr();
        return !p.pass_in_parts() && !mgr.has_background() && !mgr.hand_over_in_progress() &&
               !mgr.has_waiting_text() && p.get_recalc_state() == 0;
    }));
    first->edit_due().set_duration_orig(OmDuration(2 * 3600));
    first->edit_due().recalculate_duration(true);
    first->mark_changed(OM_CHANGELOC, true);
    ASSERT_TRUE(hand_over_and_wait(*w, [] {}));
    set_now(pdate(2027, 1, 4, 9, 2));
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    p.pause_background(true);
    const int later = p.get_recalc_count();
    const std::uint64_t writes = p.get_pass_writes();
    {
        // Event by event: the one that loads the plan runs no phases, and
        // leaves them to parts.
        EventSteps steps(p);
        ASSERT_TRUE(omtest::wait_until([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return p.get_recalc_count() > later && steps.size() > 0;
        }));
        const EventSteps::Step* loaded = steps.first_after_count(later);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->parts) << "the phases after the load ran in its turn";
        EXPECT_EQ(loaded->writes, loaded->writesBefore) << "the load's turn ran the phases";
    }
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !p.pass_in_parts() && p.get_pass_writes() > writes;
    }));
    const auto digest = [&p] {
        std::ostringstream text;
        EntryStateDigest::write(text, p, EntryStateDigest::E_WithoutStamps);
        return text.str();
    };
    const std::string parted = digest();
    p.set_parts_driven(false);
    ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(parted == digest()) << "the parts left other values than a whole pass";
    p.pause_background(false);
}

// The turn that loads a plan leaves the drawing to a turn of its own; an
// edit made while the copy is out keeps its entry's plan until the next
// run, after which the project holds the plan a full pass in place gives.
TEST_F(WindowRecalcTest, ALoadedPlanIsDrawnATurnLaterAndEditsMeanwhileEndInTheSamePlan)
{
    RirizMainQt* w = open(project_file(12));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 12; }));
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_recalc_state() == 0; }));
    const auto entry = [&p](const std::string& title) { return entry_titled(p, title); };
    RirizEntry* first = entry("task 0");
    RirizEntry* later = entry("task 4");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(later, nullptr);
    const OmDate laterStart = later->get_plan().get_predstart().calc;

    // A longer first task moves the others; "task 4" is renamed while the
    // copy is out, so it keeps the plan it had.
    first->edit_due().set_duration_orig(OmDuration(20 * 3600));
    first->edit_due().recalculate_duration(true);
    ASSERT_TRUE(hand_over_with_change(*w, [&] {
        later->set_summary("task 4 renamed");
        later->mark_changed("test", true);
    }));
    const int loaded = p.get_recalc_count();
    const long redraws = w->get_redraws();
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(p.get_recalc_count(), loaded + 1);
    EXPECT_EQ(w->get_redraws(), redraws) << "drawn in the turn that loaded the plan";
    EXPECT_EQ(later->get_plan().get_predstart().calc, laterStart);
    EXPECT_TRUE(omtest::wait_until([&] { return w->get_redraws() > redraws; }));
    EXPECT_EQ(w->get_redraws(), redraws + 1);
    // Nothing more to draw: no further redraw comes while the window rests.
    EXPECT_FALSE(omtest::wait_until([&] { return w->get_redraws() > redraws + 1; }, 100))
        << "drawn twice";

    // The next run takes the edit in: the plan of a full pass in place.
    ASSERT_TRUE(hand_over_and_wait(*w, [] {}));
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(TimeAllocator::digest(p), OmInPlaceDigest::of(p));
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    // Drawn in the display's turn.
    EXPECT_TRUE(omtest::wait_until([&] {
        const auto rows =
            tree->findItems("task 4 renamed", Qt::MatchExactly | Qt::MatchRecursive, 0);
        return !rows.isEmpty() && !rows.first()->text(1).isEmpty();
    }));
    shoot(*w, "recalc_loaded_turn_later");
}

// Return in the entry editor: the window draws the edit, and the pass over
// the project follows in turns of its own, the button showing a pass to come
// meanwhile; then the window takes the results in and the plan follows.
// Escape on an editor left untouched draws nothing again.
TEST_F(WindowRecalcTest, ReturnDrawsTheEditBeforeThePassAndEscapeOnNothingDrawsNothing)
{
    RirizMainQt* w = open(project_file(40));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    // A project this small would have its pass in the commit.
    p.set_parts_driven(true, 0);
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 40; }, 30000));
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));
    RirizEntry* task = entry_titled(p, "task 6");
    ASSERT_NE(task, nullptr);
    OmIdList ids;
    ids.add(OmId(task->get_id(), -1, -1));
    w->set_selected(ids);
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    const std::uint64_t planBefore = OmInPlaceDigest::of(p);

    // The keys of a user in the editor's duration field.
    const auto keys_in_editor = [&](const std::function<void(QWidget&)>& type) {
        omtest::answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            QCoreApplication::processEvents();
            ASSERT_NE(ed.get_details(), nullptr);
            OmFormItemQt* item = ed.get_details()->ui.variableForm->get_item_by_tag("Duration");
            ASSERT_NE(item, nullptr);
            QWidget* field = item->get_widget();
            ASSERT_NE(field, nullptr);
            QApplication::setActiveWindow(&ed);
            QTest::mouseClick(field, Qt::LeftButton);
            type(*field);
            EXPECT_TRUE(ed.is_closing()) << "the key did not end the editor";
        });
        ASSERT_EQ(w->dispatch(RirizActionMgr::C_ActEdit), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    };

    // No plan comes back meanwhile: the values after the parts are compared
    // with a whole pass's over the same plan.
    p.pause_background(true);
    const std::uint64_t writes = p.get_pass_writes();
    const long redraws = w->get_redraws();
    keys_in_editor([](QWidget& field) {
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, "7:00");
        QTest::keyClick(&field, Qt::Key_Return);
    });
    EXPECT_EQ(task->get_due().get_duration_orig(), hours(7));
    ASSERT_TRUE(p.pass_in_parts()) << "the commit ran the pass";
    EXPECT_EQ(p.get_pass_writes(), writes);
    // Turn by turn: the first redraw comes while the pass is still to run,
    // and the button never says there is nothing to do before it ended.
    int turns = 0;
    bool drawnFirst = false;
    int doneWhileRunning = 0;
    long redrawsAtEnd = -1;
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++turns;
        if (w->get_redraws() != redraws && redrawsAtEnd < 0) {
            drawnFirst = drawnFirst || p.pass_in_parts();
        }
        if (p.pass_in_parts()) {
            doneWhileRunning += w->shown_calc_state() == 0 ? 1 : 0;
        } else if (redrawsAtEnd < 0) {
            redrawsAtEnd = w->get_redraws();
        }
        return !p.pass_in_parts() && p.get_pass_writes() > writes;
    }));
    EXPECT_TRUE(drawnFirst) << "the window drew the edit only after the pass";
    EXPECT_EQ(doneWhileRunning, 0);
    EXPECT_GE(turns, 2) << "the pass ran in the turn of the key";
    const auto rows = tree->findItems("task 6", Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_FALSE(rows.isEmpty());
    // What the parts left is what a whole pass works out again.
    std::ostringstream parted;
    EntryStateDigest::write(parted, p, EntryStateDigest::E_WithoutStamps);
    ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(p.finish_pass_parts(), OmErrC_ok) << last_raised().text;
    std::ostringstream whole;
    EntryStateDigest::write(whole, p, EntryStateDigest::E_WithoutStamps);
    EXPECT_EQ(parted.str(), whole.str());
    p.pause_background(false);
    // The plan follows the edit.
    expect_planned_again(*w, planBefore, "seven hours");
    shoot(*w, "recalc_edit_in_parts");

    // Escape on the editor, nothing changed: no redraw, nothing edited.
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::processEvents();
        return w->shown_calc_state() == 0 && !p.pass_in_parts();
    }));
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    // A plan loaded last is drawn in a turn of its own: drawn now.
    w->refresh();
    QCoreApplication::processEvents();
    const long update = p.get_last_db_update();
    keys_in_editor([&](QWidget& field) { QTest::keyClick(&field, Qt::Key_Escape); });
    // The editor's end reaches the window in a later turn.
    const long before = w->get_redraws();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(task->is_edited());
    EXPECT_EQ(p.get_last_db_update(), update);
    EXPECT_EQ(w->get_redraws(), before) << "the end of an editor that changed nothing drew again";
}

// Every way into the editor ends alike: the user's gesture, the editor's
// Return and the window's part of that turn run no phases; the window
// draws the edit in a later turn, and the pass follows in parts over the
// turns after, leaving what a whole pass leaves.
TEST_F(WindowRecalcTest, EveryWayIntoTheEditorEndsReturnBeforeThePass)
{
    RirizMainQt* w = open(project_file(40));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    // A project this small would have its passes whole.
    p.set_parts_driven(true, 0);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    RirizEntry* task = entry_titled(p, "task 6");
    ASSERT_NE(task, nullptr);
    // Overdue, so that the notification bar lists it.
    task->edit_due().set_due_orig(pdate(2027, 1, 1, 17));
    task->edit_due().recalculate_due();
    task->mark_changed(OM_CHANGELOC, true);
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 40; }, 30000));
    const auto at_rest = [&] {
        QCoreApplication::processEvents();
        const RecalculateMgr& mgr = p.get_recalcmgr();
        return !p.pass_in_parts() && !mgr.has_background() && !mgr.hand_over_in_progress() &&
               !mgr.has_waiting_text() && p.get_recalc_state() == 0;
    };
    ASSERT_TRUE(omtest::wait_until(at_rest, 30000));
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    auto* bar = w->findChild<OmNotifyBarQt*>("notifyBar");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(omtest::wait_until([&] { return bar->isVisible(); }));
    const auto bar_row = [&]() -> QTreeWidgetItem* {
        OmTreeWidgetQt* list = bar->get_tree();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->get_item_id(list->topLevelItem(i)).m_id == task->get_id()) {
                return list->topLevelItem(i);
            }
        }
        return nullptr;
    };
    ASSERT_NE(bar_row(), nullptr) << "no notification of the overdue task";
    const auto tree_cell = [&] {
        QTreeWidgetItem* row = tree->get_item(OmId(task->get_id(), -1, -1));
        EXPECT_NE(row, nullptr);
        return row != nullptr ? tree->visualItemRect(row).center() : QPoint();
    };
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"Ctrl+E",
         [&] {
             OmIdList ids;
             ids.add(OmId(task->get_id(), -1, -1));
             w->set_selected(ids);
             QApplication::setActiveWindow(w);
             QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
         }},
        {"a double click on the row in the tree",
         [&] {
             const QPoint cell = tree_cell();
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell);
             QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell);
         }},
        {"a double click on the row in the notification bar",
         [&] {
             OmTreeWidgetQt* list = bar->get_tree();
             const QPoint cell = list->visualItemRect(bar_row()).center();
             // A double click's first press and release come as a click.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
         }},
        {"Return on the row in the notification bar",
         [&] {
             OmTreeWidgetQt* list = bar->get_tree();
             list->setCurrentItem(bar_row());
             list->setFocus();
             QTest::keyClick(list, Qt::Key_Return);
         }},
    };
    p.pause_background(true);
    int hoursNow = 4;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(omtest::wait_until([&] {
            QCoreApplication::processEvents();
            return !p.pass_in_parts() && !w->in_periodic_update();
        }));
        ++hoursNow;
        std::uint64_t writes = 0;
        long redraws = 0;
        bool typed = false;
        omtest::answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            QWidget* field = duration_field(ed);
            ASSERT_NE(field, nullptr);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::number(hoursNow) + ":00");
            typed = true;
            writes = p.get_pass_writes();
            redraws = w->get_redraws();
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(ed.is_closing()) << "Return did not end the editor";
        });
        way.open();
        // The gesture's whole turn is over: the editor's end, the window's
        // own steps after it.
        ASSERT_TRUE(typed) << "no editor opened";
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        EXPECT_EQ(task->get_due().get_duration_orig(), hours(hoursNow));
        EXPECT_EQ(p.get_pass_writes(), writes) << "the turn of Return ran the phases";
        EXPECT_TRUE(p.pass_in_parts());
        EXPECT_EQ(w->get_redraws(), redraws) << "drawn in the turn of Return";
        int turns = 0;
        long drawnWhileParts = 0;
        ASSERT_TRUE(omtest::wait_until([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ++turns;
            if (p.pass_in_parts() && w->get_redraws() != redraws) {
                drawnWhileParts = w->get_redraws() - redraws;
            }
            return !p.pass_in_parts() && p.get_pass_writes() > writes;
        }));
        EXPECT_GE(drawnWhileParts, 1) << "the edit was drawn only after the pass";
        EXPECT_EQ(p.get_pass_writes(), writes + 1) << "more than one pass after one edit";
        // What the parts left is what a whole pass works out again.
        std::ostringstream parted;
        EntryStateDigest::write(parted, p, EntryStateDigest::E_WithoutStamps);
        p.set_parts_driven(false);
        ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        p.set_parts_driven(true, 0);
        std::ostringstream whole;
        EntryStateDigest::write(whole, p, EntryStateDigest::E_WithoutStamps);
        EXPECT_TRUE(parted.str() == whole.str()) << "the parts left other values than a whole pass";
    }
    // Escape on an editor left untouched, by every way: nothing changes and
    // the window is not drawn again.
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string("Escape after ") + way.name);
        ASSERT_TRUE(omtest::wait_until([&] {
            QCoreApplication::processEvents();
            return !p.pass_in_parts() && !w->in_periodic_update();
        }));
        // The whole pass above is drawn first.
        ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
        w->refresh();
        QCoreApplication::processEvents();
        const long update = p.get_last_db_update();
        long redraws = -1;
        omtest::answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            QWidget* field = duration_field(ed);
            ASSERT_NE(field, nullptr);
            redraws = w->get_redraws();
            QTest::keyClick(field, Qt::Key_Escape);
            EXPECT_TRUE(ed.is_closing()) << "Escape did not end the editor";
        });
        way.open();
        ASSERT_GE(redraws, 0) << "no editor opened";
        // The editor's end reaches the window in the turns after.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(task->is_edited());
        EXPECT_EQ(p.get_last_db_update(), update);
        EXPECT_EQ(w->get_redraws(), redraws)
            << "the end of an editor that changed nothing drew again";
    }
    p.pause_background(false);
}

// At the parts size the passes that no editor asked for run in parts too:
// the update a new minute brings ends its turn with the values of the
// minute before and the phases follow in later turns, as a whole pass
// leaves them; F7 ends its key's turn with the pass to come and the full
// pass in place at its end; the dependency details of an open editor wait
// for the pass they were asked for, which the open edit does not hold back.
TEST_F(WindowRecalcTest, AtThePartsSizeNoKeyOrTimerTurnRunsThePhases)
{
    RirizMainQt* w = open(project_file(40));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    p.set_parts_driven(true, 0);
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    // A task due tomorrow, overdue once the clock has moved on.
    RirizEntry* dated = entry_titled(p, "task 5");
    ASSERT_NE(dated, nullptr);
    dated->edit_due().set_due_orig(pdate(2027, 1, 5, 12));
    dated->mark_changed(OM_CHANGELOC, true);
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 40; }, 30000));
    const auto at_rest = [&] {
        QCoreApplication::processEvents();
        const RecalculateMgr& mgr = p.get_recalcmgr();
        return !p.pass_in_parts() && !mgr.has_background() && !mgr.hand_over_in_progress() &&
               !mgr.has_waiting_text() && p.get_recalc_state() == 0 && !w->in_periodic_update();
    };
    ASSERT_TRUE(omtest::wait_until(at_rest, 30000));
    const auto digest = [&p] {
        std::ostringstream text;
        EntryStateDigest::write(text, p, EntryStateDigest::E_WithoutStamps);
        return text.str();
    };
    const auto whole_pass = [&] {
        p.set_parts_driven(false);
        EXPECT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
        p.set_parts_driven(true, 0);
        return digest();
    };
    p.pause_background(true);

    // A new minute, the user at work: the minute's update by its timers.
    {
        const std::string was = digest();
        const std::uint64_t writes = p.get_pass_writes();
        // Two days on: values that follow the clock change.
        set_now(pdate(2027, 1, 6, 15, 1));
        std::uint64_t writesAtEnd = 0;
        bool partsAtEnd = false;
        std::string valuesAtEnd;
        int updates = 0;
        const QMetaObject::Connection ended =
            QObject::connect(w, &OmDBManagerQt::push_state_changed, [&] {
                if (updates++ == 0) {
                    writesAtEnd = p.get_pass_writes();
                    partsAtEnd = p.pass_in_parts();
                    valuesAtEnd = digest();
                }
            });
        w->interact_timer().start(15000);
        w->periodic_timer().start(0);
        w->frequent_timer().start(1);
        ASSERT_TRUE(omtest::wait_until([&] {
            QCoreApplication::processEvents();
            return updates > 0 && !p.pass_in_parts() && p.get_pass_writes() > writes;
        }));
        QObject::disconnect(ended);
        EXPECT_EQ(writesAtEnd, writes) << "the minute's update ran the phases in its turn";
        EXPECT_TRUE(partsAtEnd);
        EXPECT_TRUE(valuesAtEnd == was) << "the update's turn changed the values";
        const std::string parted = digest();
        EXPECT_TRUE(parted != was) << "two days on changed nothing";
        EXPECT_TRUE(parted == whole_pass()) << "the parts left other values than a whole pass";
    }
    p.pause_background(false);

    // F7, the real shortcut: the pass to come when the key's turn ends.
    {
        ASSERT_TRUE(omtest::wait_until(at_rest));
        const int passes = p.get_recalc_count();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_F7);
        EXPECT_TRUE(p.pass_in_parts()) << "the key's turn ran the pass";
        EXPECT_EQ(p.get_recalc_count(), passes);
        EXPECT_FALSE(same_icon(button->icon(), ":/images/32/CalculateDone.png"));
        // The full pass runs here at the end of the parts.
        ASSERT_TRUE(omtest::wait_until([&] {
            QCoreApplication::processEvents();
            return p.get_recalc_count() > passes && !p.pass_in_parts();
        }));
        EXPECT_EQ(p.get_recalc_count(), passes + 1);
        EXPECT_TRUE(omtest::wait_until(
            [&] { return same_icon(button->icon(), ":/images/32/CalculateDone.png"); }));
        EXPECT_EQ(predicted_entries(p), 40);
    }

    // The dependency details from an open editor.
    {
        ASSERT_TRUE(omtest::wait_until(at_rest));
        RirizEntry* task = entry_titled(p, "task 9");
        ASSERT_NE(task, nullptr);
        OmIdList ids;
        ids.add(OmId(task->get_id(), -1, -1));
        w->set_selected(ids);
        std::string title;
        std::string text;
        bool shownInClick = true;
        bool partsAfterClick = false;
        omtest::answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
            omtest::answer_dialog<OmDetailsQt>(OmErrC_ok, [&](OmDetailsQt& box) {
                title = box.windowTitle().toStdString();
                text = task->get_depend().get_debug();
            });
            QTest::mouseClick(ed.dependencyDetailsButton, Qt::LeftButton);
            shownInClick = !title.empty();
            partsAfterClick = p.pass_in_parts();
            EXPECT_TRUE(omtest::wait_until([&] {
                QCoreApplication::processEvents();
                return !title.empty();
            }));
        });
        ASSERT_EQ(w->dispatch(RirizActionMgr::C_ActEdit), OmErrC_ok) << last_raised().text;
        EXPECT_FALSE(shownInClick) << "the click's turn ran the pass";
        EXPECT_TRUE(partsAfterClick);
        EXPECT_EQ(title, "Dependency Details");
        EXPECT_FALSE(text.empty()) << "no trace of the pass";
    }
}

// The periodic update's detailed pass: its own turn ends with the last
// pass's values, its phases run in the turns after it, and they leave what
// a whole detailed pass leaves.
TEST_F(WindowRecalcTest, TheDetailedPeriodicPassRunsInLaterTurnsAndLeavesWhatAWholeOneLeaves)
{
    RirizMainQt* w = open(project_file(40));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    p.set_parts_driven(true, 0);
    // A task due tomorrow, overdue once the clock has moved on.
    RirizEntry* dated = entry_titled(p, "task 5");
    ASSERT_NE(dated, nullptr);
    dated->edit_due().set_due_orig(pdate(2027, 1, 5, 12));
    dated->mark_changed(OM_CHANGELOC, true);
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 40; }, 30000));
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0 && !p.pass_in_parts(); },
                                   30000));
    p.pause_background(true);
    const auto digest = [&p] {
        std::ostringstream text;
        EntryStateDigest::write(text, p, EntryStateDigest::E_WithoutStamps);
        return text.str();
    };
    const std::string was = digest();
    // Two days on: tasks planned meanwhile should have started.
    set_now(pdate(2027, 1, 6, 15));
    const std::uint64_t writes = p.get_pass_writes();
    w->trigger_detail_calculate();
    ASSERT_EQ(w->do_periodic_update(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(p.pass_in_parts()) << "the detailed pass ran in the update's own turn";
    EXPECT_EQ(p.get_pass_writes(), writes);
    EXPECT_TRUE(digest() == was) << "the update's turn changed the values";
    ASSERT_TRUE(omtest::wait_until([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !p.pass_in_parts() && p.get_pass_writes() > writes;
    }));
    const std::string parted = digest();
    EXPECT_TRUE(parted != was) << "two days on changed nothing";
    p.set_parts_driven(false);
    ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(parted == digest()) << "the parts left other values than a whole pass";
    p.pause_background(false);
}

// An edit by the user's keys on a project whose tree is far longer than the
// screen: once the plan it brings is loaded and every turn that draws it has
// run, the tree shows what one fill of a fresh tree shows, with the row the
// user clicked still selected and the place the user scrolled to kept; the
// rows on screen never show the values of before while the rest is to come.
TEST_F(WindowRecalcTest, AfterAnEditThePlanSettlesInTheTreeAsAFreshTreeShowsIt)
{
    // Without waits the edit moves the plans after it and keeps the order.
    RirizMainQt* w = open(project_file(400, false));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) > 30; }, 60000))
        << predicted_entries(p) << " plans " << p.get_recalc_count() << " state "
        << p.get_recalc_state();
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 60000));
    // Wide enough for the details pane beside the tree.
    w->resize(1400, 800);
    QCoreApplication::processEvents();
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    ASSERT_TRUE(omtest::wait_until([&] { return !tree->has_pending_rows(); }));
    // The user scrolls down a little and clicks a row.
    QWidget* port = tree->viewport();
    const QPoint middle(port->width() / 2, port->height() / 2);
    for (int i = 0; i < 6; ++i) {
        QWheelEvent turn(middle, port->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &turn);
    }
    QTreeWidgetItem* clicked = tree->itemAt(middle);
    ASSERT_NE(clicked, nullptr);
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, middle);
    QCoreApplication::processEvents();
    const OmId picked = tree->get_item_id(clicked);
    const int scrolled = tree->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    RirizEntry* task = p.get_entry_id(picked.m_id);
    ASSERT_NE(task, nullptr);
    EntryDetailsQt* details = w->get_entry_display();
    ASSERT_TRUE(omtest::wait_until([&] {
        return w->details_shown() && details->get_entry() == picked.m_id &&
               details->is_page_complete();
    }));
    const std::string pageBefore = details->get_browser()->toPlainText().toStdString();
    // A pane made once now on the same entry: what the settled pane shows.
    const auto fresh_page = [&] {
        EntryDetailsQt pane;
        EXPECT_EQ(pane.initialise(false), OmErrC_ok);
        pane.resize(details->size());
        pane.set_entry(p, w->get_display(), picked.m_id);
        EXPECT_EQ(pane.update_display(), OmErrC_ok);
        pane.complete_page();
        return pane.get_browser()->toPlainText().toStdString();
    };
    // Each row's texts and whether it is selected, the tree's order.
    const auto listing = [](RirizTreeQt& t) {
        std::ostringstream out;
        for (QTreeWidgetItemIterator it(&t); *it != nullptr; ++it) {
            out << t.get_item_id(*it).m_id << (*it)->isSelected();
            for (int c = 0; c < t.columnCount(); ++c) {
                out << " | " << (*it)->text(c).toStdString();
            }
            out << "\n";
        }
        return out.str();
    };
    // Every paint of the rows shows the values their entries give at that
    // moment, whatever rows are still to come.
    int stalePainted = 0;
    int paintsWhileLeft = 0;
    const auto look_at_screen = [&] {
        paintsWhileLeft += tree->has_pending_rows() ? 1 : 0;
        const int height = port->height();
        for (QTreeWidgetItem* row = tree->itemAt(0, 0);
             row != nullptr && tree->visualItemRect(row).top() <= height;
             row = tree->itemBelow(row)) {
            const RirizEntry* e = p.get_entry_id(tree->get_item_id(row).m_id);
            for (int c = 0; e != nullptr && c < tree->columnCount(); ++c) {
                const int shown = tree->get_columns()[static_cast<std::size_t>(c)];
                stalePainted +=
                    row->text(c).toStdString() != RirizDisplay::get_column_value(shown, *e) ? 1 : 0;
            }
        }
    };
    PaintLook paints(*port, look_at_screen);

    // The user opens the editor on the row, types a much longer duration
    // and presses Return: the plans of the tasks after it move.
    const std::uint64_t planBefore = OmInPlaceDigest::of(p);
    const long displays = w->get_display_turns();
    const int left = tree->get_left_fills();
    omtest::answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt& ed) {
        QWidget* field = duration_field(ed);
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "60:00");
        QTest::keyClick(field, Qt::Key_Return);
    });
    ASSERT_EQ(w->dispatch(RirizActionMgr::C_ActEdit), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(task->get_due().get_duration_orig(), hours(60));
    // Until the plan is in and drawn and no row is to come.
    bool shotWhileLeft = false;
    ASSERT_TRUE(omtest::wait_until(
        [&] {
            if (!shotWhileLeft && tree->has_pending_rows()) {
                shotWhileLeft = true;
                shoot(*w, "recalc_rows_to_come");
            }
            return TimeAllocator::digest(p) == OmInPlaceDigest::of(p) &&
                   OmInPlaceDigest::of(p) != planBefore && w->shown_calc_state() == 0 &&
                   !tree->has_pending_rows() && w->get_display_turns() > displays;
        },
        60000));
    EXPECT_GT(tree->get_left_fills(), left) << "every row was given its values in one turn";
    EXPECT_GT(paintsWhileLeft, 0);
    EXPECT_EQ(stalePainted, 0) << "rows on screen showed values of before";

    RirizTreeQt fresh;
    for (const int c : tree->get_columns()) {
        fresh.add_column(c, false);
    }
    fresh.resize(tree->size());
    fresh.m_expanded = tree->m_expanded;
    OmIdList selected;
    selected.add(picked);
    ASSERT_EQ(fresh.fill_tree(p, RirizQtData::instance(), &selected), OmErrC_ok);
    EXPECT_EQ(listing(*tree), listing(fresh));
    ASSERT_TRUE(omtest::wait_until([&] { return details->is_page_complete(); }));
    EXPECT_EQ(details->get_entry(), picked.m_id);
    EXPECT_NE(details->get_browser()->toPlainText().toStdString(), pageBefore)
        << "the pane kept the old plan";
    EXPECT_EQ(details->get_browser()->toPlainText().toStdString(), fresh_page());
    EXPECT_EQ(tree->get_item_id(tree->currentItem()), picked);
    EXPECT_EQ(tree->verticalScrollBar()->value(), scrolled);
    shoot(*w, "recalc_settled_large");
}

TEST_F(WindowRecalcTest, TheCalcStateChoosesTheIconAndNoButtonLeavesTheActionAlone)
{
    RirizMainQt* w = open(project_file(3));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 3; }));
    auto* action = w->findChild<QAction*>("actionRecalculate");
    ASSERT_NE(action, nullptr);
    // The button row gives the window its button; without one the action
    // keeps its icon.
    w->set_calc_button(nullptr);
    const qint64 before = action->icon().cacheKey();
    p.get_recalcmgr().force(false, true, false, false, false);
    w->show_calc_state();
    EXPECT_EQ(action->icon().cacheKey(), before);

    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    EXPECT_TRUE(same_icon(button->icon(), ":/images/32/CalculatePending.png"));
    EXPECT_TRUE(same_icon(action->icon(), ":/images/32/CalculatePending.png"));
}

TEST_F(WindowRecalcTest, F7RunsTheFullPassHereAndEndsWithTheDoneIcon)
{
    RirizMainQt* w = open(project_file(6));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 6; }));
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    const int passes = p.get_recalc_count();

    auto* action = w->findChild<QAction*>("actionRecalculate");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence("F7"));
    action->trigger();
    // Done at once, on this thread: no waiting for the background.
    EXPECT_EQ(p.get_recalc_count(), passes + 1) << last_raised().text;
    EXPECT_FALSE(p.recalculation_due());
    EXPECT_TRUE(same_icon(button->icon(), ":/images/32/CalculateDone.png"));
    EXPECT_EQ(predicted_entries(p), 6);
    // The thread is still there for the next edit.
    EXPECT_TRUE(p.is_running());
}

TEST_F(WindowRecalcTest, ClosingDuringAPassStopsTheThreadAndKeepsTheEdit)
{
    const std::string file = project_file(300);
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();

    // An edit: a task completed through its menu command.
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    const auto rows = tree->findItems("task 7", Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_FALSE(rows.isEmpty());
    tree->setCurrentItem(rows.first());
    ASSERT_EQ(w->get_selected().size(), 1);
    const int done = w->get_selected().first().m_id;
    w->findChild<QAction*>("actionComplete")->trigger();
    ASSERT_EQ(w->get_last_result(), OmErrC_ok) << last_raised().text;

    // A pass handed to the thread, then the window closed while it runs
    // (or just after: either way the thread must be gone at once).
    p.force_recalculate(true, true, false, true);
    ASSERT_EQ(w->on_db_changed(), OmErrC_ok) << last_raised().text;
    omtest::wait_until([&] { return p.get_recalc_state() == 2; }, 2000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(w->close());
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(p.is_running());
    EXPECT_LT(took, 3000);
    flush_deletes();
    EXPECT_TRUE(m_window.isNull());

    Zizev reread;
    ASSERT_EQ(reread.load(file, false, "", false, false, false), OmErrC_ok) << last_raised().text;
    const RirizEntry* entry = reread.get_entry_id(done);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->is_complete());
    EXPECT_EQ(reread.unload(), OmErrC_ok);
}

// Each edit of what the plan is made from, made through the screen a user
// makes it in, reaches the plan within 20 s without Recalculate: the plan
// then equals what a full pass on a copy of the project gives, and the
// button never shows that nothing is to do while it does not.
TEST_F(WindowRecalcTest, EveryEditThePlanReadsIsPlannedAgain)
{
    const std::string file = m_dir.filePath("Edits.omp").toStdString();
    {
        Zizev::set_app_mode(Zizev::E_ModeProject);
        Zizev p;
        ASSERT_EQ(p.create(file, false), OmErrC_ok) << last_raised().text;
        const int ann = add_resource(p, "ann")->get_id();
        Resource* bobs = add_resource(p, "bob");
        const int bob = bobs->get_id();
        if (p.get_timetype_by_name("Support") == nullptr) {
            add_timetype(p, "Support");
        }
        // Bob's own week, so that his working hours have days to choose.
        const TimeType* work = p.get_timetype_by_name("Work");
        ASSERT_NE(work, nullptr);
        ASSERT_EQ(bobs->edit_calendar().setup_defaults(false, false, *work), OmErrC_ok);
        p.edit_settings().set_lookahead("3 months");
        struct Task {
            const char* title;
            double hours;
            double priority;
            int person;
        };
        for (const Task& t : {Task{"Subject", 4, 50, ann}, Task{"Other", 8, 60, ann},
                              Task{"Bob work", 16, 50, bob}, Task{"Before", 6, 70, bob}}) {
            RirizEntry* e = add_entry(p, nullptr, 'T', t.title);
            e->edit_props().set_resource_orig(t.person);
            e->edit_due().set_duration_orig(hours(t.hours));
            e->edit_due().recalculate_duration(true);
            e->edit_priority().set_priority(t.priority);
        }
        p.edit_settings().set_issetup(true);
        ASSERT_EQ(p.save(true, true, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(p.unload(), OmErrC_ok);
    }
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    const auto entry = [&p](const std::string& title) { return entry_titled(p, title); };
    RirizEntry* subject = entry("Subject");
    RirizEntry* before = entry("Before");
    ASSERT_TRUE(subject != nullptr && before != nullptr);
    const int bob = p.get_resource_by_name("bob")->get_id();
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 4; }, 30000));
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));

    const auto select = [&](RirizEntry* e) {
        OmIdList ids;
        ids.add(OmId(e->get_id(), -1, -1));
        w->set_selected(ids);
    };
    // The entry editor on the subject, as Edit opens it, answered by `edit`.
    const auto in_editor = [&](const std::function<void(RirizEntryQt&)>& edit) {
        omtest::answer_dialog<RirizEntryQt>(OmErrC_ok, edit);
        select(subject);
        ASSERT_EQ(w->dispatch(RirizActionMgr::C_ActEdit), OmErrC_ok) << last_raised().text;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    };
    const auto field = [&](const char* name, const char* value) {
        in_editor([name, value](RirizEntryQt& ed) {
            ASSERT_NE(ed.get_details(), nullptr);
            ed.get_details()->titleform_modified(name, value);
        });
    };
    // A working-hours window, for a person or (-1) the default calendar.
    const auto in_hours = [&](int person, const std::function<void(ResourceCalQt&)>& edit) {
        omtest::answer_dialog<ResourceCalQt>(OmErrC_ok, [&](ResourceCalQt& d) {
            edit(d);
            d.close_pressed();
        });
        RirizQtData::instance().set_user(person);
        w->work_hours_selected();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    };
    // A dated exception added on the events tab.
    const auto add_event = [&](ResourceCalQt& d, const char* from, const char* to,
                               const std::string& daytype) {
        omtest::answer_dialog<ResourceCalEntryQt>(OmErrC_ok, [&](ResourceCalEntryQt& e) {
            e.startField->set_text(from, false);
            e.endField->set_text(to, false);
            const int at = e.dayTypeCombo->findText(QString::fromStdString(daytype));
            ASSERT_GE(at, 0) << daytype;
            e.dayTypeCombo->setCurrentIndex(at);
            e.dayTypeCombo->item_selected(at);
            e.ok_pressed();
        });
        d.tabWidget->setCurrentWidget(d.eventTab);
        d.add_pressed();
    };
    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Edit> edits = {
        {"person",
         [&] {
             in_editor([&](RirizEntryQt& ed) {
                 auto* combo = ed.get_details()->findChild<OmComboBoxQt*>("resourceCombo");
                 ASSERT_NE(combo, nullptr);
                 const int at = combo->findText("bob");
                 ASSERT_GE(at, 0);
                 combo->setCurrentIndex(at);
                 combo->item_selected(at);
             });
             EXPECT_EQ(subject->get_props().get_resource_orig(), bob);
         }},
        {"duration", [&] { field("Duration", "10 Hours"); }},
        {"completion", [&] { field("Complete", "50"); }},
        {"priority", [&] { field("Priority", "95"); }},
        {"due date", [&] { field("Due_Date", "5 Jan 2027 12:00"); }},
        {"start-after", [&] { field("Start_After", "18 Jan 2027 09:00"); }},
        {"dependency added",
         [&] {
             select(before);
             ASSERT_EQ(w->dispatch(RirizActionMgr::C_ActLink), OmErrC_ok) << last_raised().text;
             OmIdList ids;
             ids.add(OmId(subject->get_id(), -1, -1));
             w->selected_ids(ids);
             EXPECT_EQ(subject->get_depend().get_depend_ids(), std::vector<int>{before->get_id()});
         }},
        {"dependency removed",
         [&] {
             in_editor([&](RirizEntryQt& ed) {
                 ed.tabWidget->setCurrentWidget(ed.dependTab);
                 const auto rows = ed.specificDependList->findItems(
                     "Before", Qt::MatchContains | Qt::MatchRecursive, 0);
                 ASSERT_FALSE(rows.isEmpty());
                 ed.specificDependList->clearSelection();
                 rows.first()->setSelected(true);
                 ed.specificDependList->update_selection();
                 ed.removeDependSpecButton->click();
             });
             EXPECT_TRUE(subject->get_depend().get_depend_ids().empty());
         }},
        {"time type", [&] { field("TimeType", "Support"); }},
        {"time type back", [&] { field("TimeType", "Work"); }},
        {"working week",
         [&] {
             in_hours(bob, [](ResourceCalQt& d) {
                 d.tabWidget->setCurrentWidget(d.weekTab);
                 const int at = d.mondayCombo->findText(QString::fromStdString(DayType::C_Weekend));
                 ASSERT_GE(at, 0);
                 d.mondayCombo->setCurrentIndex(at);
             });
         }},
        {"holiday",
         [&] {
             in_hours(-1, [&](ResourceCalQt& d) {
                 add_event(d, "6 Jan 2027", "6 Jan 2027", DayType::C_PublicHol);
             });
         }},
        {"leave",
         [&] {
             in_hours(bob, [&](ResourceCalQt& d) {
                 add_event(d, "7 Jan 2027", "8 Jan 2027", DayType::C_Leave);
             });
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        const std::uint64_t was = TimeAllocator::digest(p);
        ASSERT_EQ(was, OmInPlaceDigest::of(p)) << "the plan is not current before the edit";
        e.make();
        expect_planned_again(*w, was, "the edit");
        ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));
    }
    shoot(*w, "recalc_after_edits");
}

// A holiday added through Tools, Resources, a person and the work-hours
// button is planned within seconds, the user taking so long over the event
// that a pass begins while its editor is open. The window opens the default
// calendar there, and its title says so.
TEST_F(WindowRecalcTest, AHolidayFromTheResourcesListIsPlannedWithinSeconds)
{
    RirizMainQt* w = open(project_file(12));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 12; }, 30000));
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));
    const std::uint64_t was = TimeAllocator::digest(p);
    ASSERT_EQ(was, OmInPlaceDigest::of(p)) << "the plan is not current before the edit";

    const auto button_in = [](const OmButtonBoxQt& box, const QString& tip) {
        for (QPushButton* b : box.findChildren<QPushButton*>()) {
            if (b->toolTip().startsWith(tip) || b->text() == tip) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << tip.toStdString();
        return static_cast<QPushButton*>(nullptr);
    };
    const auto click = [](QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    };
    std::string title;
    bool shownDefault = false;
    omtest::answer_dialog<ResourcesQt>(OmErrC_ok, [&](ResourcesQt& list) {
        list.show();
        const auto rows =
            list.resourceList->findItems("ann", Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_FALSE(rows.isEmpty());
        QTest::mouseClick(list.resourceList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.resourceList->visualItemRect(rows.first()).center());
        omtest::answer_dialog<ResourceCalQt>(OmErrC_ok, [&](ResourceCalQt& hours) {
            hours.show();
            title = hours.windowTitle().toStdString();
            shownDefault = &hours.current_calendar() == &p.get_calendar();
            omtest::answer_dialog<ResourceCalEntryQt>(OmErrC_ok, [&](ResourceCalEntryQt& e) {
                e.show();
                QTest::keyClicks(e.commentField, "Day off");
                QTest::keyClicks(e.startField, "5 Jan 2027");
                QTest::keyClicks(e.endField, "5 Jan 2027");
                ASSERT_EQ(e.dayTypeCombo->currentText().toStdString(), DayType::C_PublicHol);
                // The window's own pass, asked for when the window took the
                // calendar to change, runs while the user types.
                const int passes = p.get_recalc_count();
                EXPECT_TRUE(
                    omtest::wait_until([&] { return p.get_recalc_count() > passes; }, 20000));
                click(e.buttonBox->get_ok());
            });
            click(button_in(*hours.buttonBox, "Add a new event"));
            EXPECT_EQ(hours.eventList->topLevelItemCount(), 1);
            shoot(hours, "resources_work_hours_holiday");
            click(button_in(*hours.buttonBox, "Close"));
        });
        click(button_in(*list.buttonBox, "Open the work hours"));
        click(button_in(*list.buttonBox, "Close"));
    });
    auto* resources = w->findChild<QAction*>("actionResources");
    ASSERT_NE(resources, nullptr);
    resources->trigger();
    flush_deletes();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    EXPECT_TRUE(shownDefault);
    EXPECT_EQ(title, "Resource Calendar - Default Calendar (everyone)");
    ASSERT_EQ(p.get_calendar().get_nentries(), 1);

    expect_planned_again(*w, was, "the holiday");
}

// An edit discarded while the plan of the edit before it is still coming:
// the second editor opened at once (the copy for the thread still being
// written), once the thread's result is back but not yet loaded, and once
// the plan is in; opened by Ctrl+E in the tree or by the details pane's
// Edit. Escape, then Yes: the title stays as it was, the first edit is
// planned, the button says nothing is to do only once it is, and the keys
// are in the tree again: Down moves on and Ctrl+E opens the editor.
TEST_F(WindowRecalcTest, AnEditDiscardedWhileThePlanIsComingLeavesItComingAndTheKeysInTheTree)
{
    // The sample a new file starts with, as the user meets it.
    const std::string file = m_dir.filePath("Sample.omp").toStdString();
    {
        Zizev::set_app_mode(Zizev::E_ModeProject);
        Zizev sample;
        ASSERT_EQ(sample.create(file, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(ProjectSample::fill(sample), OmErrC_ok) << last_raised().text;
        add_resource(sample, "ann");
        sample.edit_settings().set_issetup(true);
        ASSERT_EQ(sample.save(true, true, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(sample.unload(), OmErrC_ok);
    }
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* tree = w->findChild<RirizTreeQt*>("treeView");
    ASSERT_NE(tree, nullptr);
    const auto folders = tree->findItems(QString::fromStdString(ProjectSample::C_TaskFolder),
                                         Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_FALSE(folders.isEmpty());
    folders.first()->setExpanded(true);
    const auto row_of = [&](const std::string& title) {
        const auto rows = tree->findItems(QString::fromStdString(title),
                                          Qt::MatchExactly | Qt::MatchRecursive, 0);
        return rows.isEmpty() ? static_cast<QTreeWidgetItem*>(nullptr) : rows.first();
    };
    const auto entry = [&](const std::string& title) {
        std::vector<RirizEntry*> todo;
        for (int i = 0; i < p.get_nentries(); ++i) {
            todo.push_back(p.get_entry_index(i));
        }
        while (!todo.empty()) {
            RirizEntry* e = todo.back();
            todo.pop_back();
            if (e->get_summary() == title) {
                return e;
            }
            for (int c = 0; c < e->get_nchildren(); ++c) {
                todo.push_back(e->get_child_no(c));
            }
        }
        return static_cast<RirizEntry*>(nullptr);
    };
    const auto pane_edit = [&] {
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->text().remove('&') == "Edit" && b->isVisible()) {
                return b;
            }
        }
        return static_cast<QPushButton*>(nullptr);
    };
    const auto field = [](RirizEntryQt& ed, const char* tag) {
        OmFormItemQt* item = ed.get_details()->ui.variableForm->get_item_by_tag(tag);
        return item != nullptr ? qobject_cast<QLineEdit*>(item->get_widget()) : nullptr;
    };
    // The details pane, with its Edit button, shows beside the views from
    // the window's design size; the test screen is smaller.
    w->resize(1431, 743);
    ASSERT_TRUE(omtest::wait_until([&] {
        QApplication::processEvents();
        return w->details_shown();
    }));
    RirizEntry* planned = entry(ProjectSample::C_FirstTask);
    ASSERT_NE(planned, nullptr);
    ASSERT_TRUE(
        omtest::wait_until([&] { return planned->get_plan().get_predicted().size() > 0; }, 30000));
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));
    // The editor that Edit opens, run in its own modal loop as the program
    // runs it; `steps` act once its title has the keys.
    bool opened = false;
    const auto in_editor = [&](int result,
                               const std::function<void(RirizEntryQt&, QLineEdit&)>& steps) {
        opened = false;
        omtest::answer_dialog<RirizEntryQt>(result, [&opened, steps, field](RirizEntryQt& ed) {
            opened = true;
            QTimer::singleShot(0, &ed, [&ed, steps, field] {
                QLineEdit* title = field(ed, "Title");
                ASSERT_NE(title, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
                ASSERT_TRUE(omtest::wait_until([&] { return title->hasFocus(); }));
                steps(ed, *title);
            });
            QTimer::singleShot(omtest::C_EventWaitMs, &ed, [&ed] {
                ADD_FAILURE() << "the editor was left open";
                ed.done(0);
            });
            // Shown again, modal this time, as the program shows it.
            ed.hide();
            ed.exec();
        });
    };
    enum When { E_AtOnce, E_ResultBack, E_PlanIn };
    struct Case {
        const char* note;
        When when;
        bool fromPane;
    };
    const Case cases[] = {
        {"at once, Ctrl+E", E_AtOnce, false},
        {"at once, the pane's Edit", E_AtOnce, true},
        {"the result back, not loaded", E_ResultBack, false},
        {"the plan in", E_PlanIn, false},
    };
    int hours = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::string title = ProjectSample::C_FirstTask;
        RirizEntry* task = entry(title);
        ASSERT_TRUE(omtest::wait_until([&] { return row_of(title) != nullptr; }));
        QTreeWidgetItem* row = row_of(title);
        ASSERT_TRUE(task != nullptr && row != nullptr);
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(row).center());
        ASSERT_TRUE(omtest::wait_until([&] { return tree->hasFocus(); }));
        ASSERT_TRUE(w->get_selected().size() == 1 &&
                    w->get_selected().first().m_id == task->get_id());
        // The offscreen platform, like a window manager that leaves the
        // keys with no window once an editor has gone, activates nothing by
        // itself: the window must take them back.
        const auto open_editor = [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            if (c.fromPane) {
                QPushButton* edit = pane_edit();
                ASSERT_NE(edit, nullptr);
                QTest::mouseClick(edit, Qt::LeftButton);
            } else {
                QTest::keyClick(tree, Qt::Key_E, Qt::ControlModifier);
            }
            flush_deletes();
        };
        const std::uint64_t was = TimeAllocator::digest(p);
        const std::string duration = std::to_string(++hours) + " Hours";
        in_editor(OmErrC_ok, [&](RirizEntryQt& ed, QLineEdit&) {
            QLineEdit* typed = field(ed, "Duration");
            ASSERT_NE(typed, nullptr);
            QTest::mouseClick(typed, Qt::LeftButton);
            typed->selectAll();
            QTest::keyClicks(typed, QString::fromStdString(duration));
            QTest::mouseClick(ed.buttonBox->get_ok(), Qt::LeftButton);
        });
        open_editor();
        ASSERT_TRUE(opened);
        ASSERT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        EXPECT_EQ(task->get_due().get_duration_orig().get_as_seconds(), hours * 3600);
        const RecalculateMgr& mgr = p.get_recalcmgr();
        if (c.when == E_ResultBack) {
            ASSERT_TRUE(omtest::wait_until(
                [&] { return !mgr.hand_over_in_progress() && !mgr.has_waiting_text(); }));
            for (int waited = 0; !mgr.has_background() && waited < omtest::C_EventWaitMs;
                 waited += 5) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } else if (c.when == E_PlanIn) {
            expect_planned_again(*w, was, "the first edit");
        }
        const std::uint64_t first = TimeAllocator::digest(p);
        in_editor(OmErrC_okCancel, [&](RirizEntryQt&, QLineEdit& titleField) {
            QTest::keyClick(&titleField, Qt::Key_End);
            QTest::keyClicks(&titleField, " W");
            omtest::answer_message(OmMessageBox::C_Yes);
            QTest::keyClick(&titleField, Qt::Key_Escape);
        });
        open_editor();
        ASSERT_TRUE(opened);
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        EXPECT_EQ(task->get_summary(), title);
        EXPECT_FALSE(task->is_edited());
        if (c.when == E_PlanIn) {
            // Nothing left to plan: the plan stays the one of the first edit.
            EXPECT_EQ(TimeAllocator::digest(p), first);
            EXPECT_EQ(first, OmInPlaceDigest::of(p));
        } else {
            expect_planned_again(*w, was, "the first edit");
        }
        ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));

        // The keys are in the tree again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(omtest::wait_until([&] { return tree->hasFocus(); }, 5000))
            << "the keys are in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(omtest::wait_until([&] {
            return w->get_selected().size() == 1 &&
                   w->get_selected().first().m_id != task->get_id();
        }));
        opened = false;
        omtest::answer_dialog<RirizEntryQt>(OmErrC_okCancel, [&](RirizEntryQt&) { opened = true; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        flush_deletes();
        EXPECT_TRUE(opened) << "Ctrl+E in the tree opened no editor";
        if (!opened) {
            OmWidgetMgrQt::set_test_mode(true);
        }
    }
}

// Ok on a calendar entry turns the button to pending at once, even where a
// pass that began while the entry was typed has already said the plan is
// done, and it stays so until the plan with the entry is in.
TEST_F(WindowRecalcTest, OkOnACalendarEntryShowsThePlanPendingAtOnce)
{
    RirizMainQt* w = open(project_file(12));
    ASSERT_NE(w, nullptr);
    Zizev& p = w->get_ririz();
    auto* button = new QToolButton(w);
    w->set_calc_button(button);
    ASSERT_TRUE(omtest::wait_until([&] { return predicted_entries(p) == 12; }, 30000));
    ASSERT_TRUE(omtest::wait_until([&] { return w->shown_calc_state() == 0; }, 30000));
    const std::uint64_t was = TimeAllocator::digest(p);
    const auto done = [&] { return same_icon(button->icon(), ":/images/32/CalculateDone.png"); };
    const auto pending = [&] {
        return same_icon(button->icon(), ":/images/32/CalculatePending.png");
    };
    const auto click_button = [](const OmButtonBoxQt& box, const QString& tip) {
        for (QPushButton* b : box.findChildren<QPushButton*>()) {
            if (b->toolTip().startsWith(tip) || b->text() == tip) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << tip.toStdString();
    };
    bool doneBefore = false;
    bool pendingAtOnce = false;
    // Tools, Resources, a person, the work-hours button, a new event.
    omtest::answer_dialog<ResourcesQt>(OmErrC_ok, [&](ResourcesQt& list) {
        list.show();
        const auto rows =
            list.resourceList->findItems("ann", Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_FALSE(rows.isEmpty());
        QTest::mouseClick(list.resourceList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.resourceList->visualItemRect(rows.first()).center());
        omtest::answer_dialog<ResourceCalQt>(OmErrC_ok, [&](ResourceCalQt& hours) {
            hours.show();
            omtest::answer_dialog<ResourceCalEntryQt>(OmErrC_ok, [&](ResourceCalEntryQt& e) {
                e.show();
                // A fortnight off, over the days the tasks are planned on.
                QTest::keyClicks(e.startField, "28 Dec 2026");
                QTest::keyClicks(e.endField, "15 Jan 2027");
                // The pass asked for when the window took the calendar to
                // change runs while the user types, and the button says
                // that the plan is done.
                doneBefore = omtest::wait_until(done, 20000);
                QTest::mouseClick(e.buttonBox->get_ok(), Qt::LeftButton);
            });
            click_button(*hours.buttonBox, "Add a new event");
            pendingAtOnce = pending();
            click_button(*hours.buttonBox, "Close");
        });
        click_button(*list.buttonBox, "Open the work hours");
        click_button(*list.buttonBox, "Close");
    });
    auto* resources = w->findChild<QAction*>("actionResources");
    ASSERT_NE(resources, nullptr);
    resources->trigger();
    flush_deletes();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    ASSERT_TRUE(doneBefore);
    EXPECT_TRUE(pendingAtOnce) << "the button showed the plan done over the old plan";
    expect_planned_again(*w, was, "the holiday");
}

} // namespace
