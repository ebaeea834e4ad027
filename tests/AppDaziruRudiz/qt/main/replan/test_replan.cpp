// Every command that changes the project is planned again within seconds,
// each given as the user gives it (its key, its menu item or a click on the
// program's window, its dialog answered through its own fields and
// buttons), and the recalculate button says the plan is coming until the
// new plan is in the entries and the tree. The plan wanted is the one a
// full pass gives a copy read from the project as it then stands.
#include "AppDaziruRudiz/qt/entry/adjustcompleteqt.h"
#include "AppDaziruRudiz/qt/entry/omdpostponeqt.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/main/commands/commandsfixture.h"
#include "AppDaziruRudiz/qt/pages/importlistqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/resource/resourcesqt.h"
#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/ririzimport.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "common/omuserevents.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// How long a command's plan may take: well past the second a request may
// wait for the window to look and what a pass of the sample takes on a busy
// machine, well short of the periodic update that came after an Undo.
constexpr int C_PlannedWithinMs = 10000;

const std::string& C_First = ProjectSample::C_FirstTask;
const std::string& C_Second = ProjectSample::C_SecondTask;
const std::string& C_Due = ProjectSample::C_DueTask;

class ReplanTest;

// A command as the user gives it: `prepare` brings the project to where the
// command applies (itself planned again before the command), `act` gives
// the command and checks that it changed the project, `after` looks once
// the plan is in at what else the command's plan shows.
struct ReplanCase {
    const char* name;
    std::function<void(ReplanTest&)> act;
    std::function<void(ReplanTest&)> prepare = nullptr;
    std::function<void(ReplanTest&)> after = nullptr;
};

void PrintTo(const ReplanCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplanTest : public CommandsFixture, public ::testing::WithParamInterface<ReplanCase>
{
public:
    // The sample a new file starts with, as the program opens it: the tree
    // on show, its folders open, the plan in.
    void open_sample()
    {
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath("Sample.omp").toStdString();
        {
            Zizev sample;
            ASSERT_EQ(sample.create(file, false), OmErrC_ok) << error_text();
            ASSERT_EQ(ProjectSample::fill(sample), OmErrC_ok) << error_text();
            sample.edit_settings().set_issetup(true);
            ASSERT_EQ(sample.save(true, true, false), OmErrC_ok) << error_text();
            ASSERT_EQ(sample.unload(), OmErrC_ok);
        }
        m_w = open(file);
        ASSERT_NE(m_w, nullptr);
        design_size(*m_w);
        ASSERT_TRUE(m_w->show_tab("treeTab"));
        m_tree = m_w->findChild<RirizTreeQt*>("treeView");
        ASSERT_NE(m_tree, nullptr);
        for (auto* button : m_w->findChildren<OmButtonQt*>()) {
            if (button->get_action() != nullptr &&
                button->get_action()->objectName() == "actionRecalculate") {
                m_calc = button;
            }
        }
        ASSERT_NE(m_calc, nullptr);
        m_w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_w));
        open_folders();
        ASSERT_TRUE(omtest::wait_until([this] { return planned(); }, 30000))
            << plan_text(project()) << "wanted\n"
            << wanted_text();
    }

    Zizev& project() const { return CommandsFixture::project(*m_w); }
    static void clock_at(const OmDate& date) { set_now(date); }

    using CommandsFixture::write_file;

    // The button of a row whose tip starts so, or of that text.
    static QPushButton* button(OmButtonBoxQt& box, const QString& tip)
    {
        for (QPushButton* b : box.findChildren<QPushButton*>()) {
            if (b->toolTip().startsWith(tip) || b->text().remove('&') == tip) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << tip.toStdString();
        return nullptr;
    }

    RirizMainQt& window() { return *m_w; }

    RirizEntry* task(const std::string& title)
    {
        for (RirizEntry* e : program_entries(project())) {
            if (e->get_summary() == title && e->get_obj_state() != OmDBObject::E_StateDeleted) {
                return e;
            }
        }
        return nullptr;
    }

    QTreeWidgetItem* row(const std::string& title)
    {
        const auto rows =
            m_tree->findItems(QString::fromStdString(title), Qt::MatchExactly | Qt::MatchRecursive);
        return rows.isEmpty() ? nullptr : rows.first();
    }

    void open_folders()
    {
        for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
            (*it)->setExpanded(true);
        }
    }

    // A click on the row of the entry titled so; the tree then has the keys.
    void click(const std::string& title)
    {
        open_folders();
        ASSERT_TRUE(omtest::wait_until([&] { return row(title) != nullptr; })) << title;
        RirizEntry* e = task(title);
        ASSERT_NE(e, nullptr) << title;
        QTreeWidgetItem* r = row(title);
        // A click on the window makes it the active one, which the
        // offscreen platform does not do by itself.
        m_w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_w));
        m_tree->scrollToItem(r);
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_tree->visualItemRect(r).center());
        ASSERT_TRUE(omtest::wait_until([&] {
            const OmIdList& s = m_w->get_selected();
            return s.size() == 1 && s.first().m_id == e->get_id() && m_tree->hasFocus();
        })) << title;
    }

    // The keys pressed where the keys are, in the window.
    void press(const char* keys)
    {
        m_w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_w));
        QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : m_w;
        QTest::keySequence(at, QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
    }

    // The item of a menu of the menu bar, opened and chosen by the mouse; a
    // path of submenus leads to it.
    void choose(const std::vector<const char*>& menus, const char* action)
    {
        QMenuBar* bar = m_w->menuBar();
        auto* top = m_w->findChild<QMenu*>(menus.front());
        ASSERT_NE(top, nullptr) << menus.front();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(top->menuAction()).center());
        ASSERT_TRUE(omtest::wait_until([top] { return top->isVisible(); })) << menus.front();
        QMenu* open = top;
        for (std::size_t i = 1; i < menus.size(); ++i) {
            auto* sub = m_w->findChild<QMenu*>(menus[i]);
            ASSERT_NE(sub, nullptr) << menus[i];
            QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier,
                              open->actionGeometry(sub->menuAction()).center());
            ASSERT_TRUE(omtest::wait_until([sub] { return sub->isVisible(); })) << menus[i];
            open = sub;
        }
        auto* item = m_w->findChild<QAction*>(action);
        ASSERT_NE(item, nullptr) << action;
        ASSERT_TRUE(open->actions().contains(item)) << action;
        ASSERT_TRUE(item->isEnabled()) << action;
        QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier,
                          open->actionGeometry(item).center());
    }

    static void ok(OmButtonBoxQt* box)
    {
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->get_ok(), nullptr);
        QTest::mouseClick(box->get_ok(), Qt::LeftButton);
    }

    static void type(OmLineEditQt* field, const char* text)
    {
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
    }

    // Every slot of the project's plan, a line per entry: the manual plans
    // ("planned") and the predictions.
    static std::string plan_text(const Zizev& p)
    {
        std::string out;
        const auto slots_of = [](const OmDateSet& set) {
            std::string text;
            for (int i = 0; i < set.size(); ++i) {
                text += " " + set[i].m_date.m_start.to_string("%Y-%m-%d %H:%M") + "-" +
                        set[i].m_date.m_end.to_string("%H:%M");
            }
            return text;
        };
        for (const RirizEntry* e : program_entries(p)) {
            const EntryPlan& plan = e->get_plan();
            if (e->get_obj_state() == OmDBObject::E_StateDeleted ||
                plan.get_predicted().size() + plan.get_planned().size() == 0) {
                continue;
            }
            out += e->get_summary() + ":" + slots_of(plan.get_predicted());
            if (plan.get_planned().size() > 0) {
                out += " planned" + slots_of(plan.get_planned());
            }
            out += "\n";
        }
        return out;
    }

    std::string wanted_text() { return plan_text(*OmInPlaceDigest::recalculated_copy(project())); }

    // What the tree shows of each task against what a full pass gives it.
    std::string tree_differs(const Zizev& wanted)
    {
        std::string out;
        for (const RirizEntry* e : program_entries(wanted)) {
            QTreeWidgetItem* r = m_tree->get_item(OmId(e->get_id(), -1, -1));
            if (r == nullptr || e->get_entrytype() != 'T') {
                continue;
            }
            // The plan's columns: where the work starts and ends.
            for (int c : {1, 2}) {
                const std::string value = RirizDisplay::get_column_value(c, *e);
                if (r->text(c).toStdString() != value) {
                    out += e->get_summary() + " column " + std::to_string(c) + ": " +
                           r->text(c).toStdString() + " instead of " + value + "\n";
                }
            }
        }
        return out;
    }

    // The plan in the entries and the tree is the one a full pass gives.
    bool plan_in()
    {
        const std::unique_ptr<Zizev> copy = OmInPlaceDigest::recalculated_copy(project());
        return plan_text(project()) == plan_text(*copy) && tree_differs(*copy).empty();
    }

    bool button_done() const
    {
        return m_calc->icon().pixmap(24).toImage() ==
               QIcon(":/images/32/CalculateDone.png").pixmap(24).toImage();
    }

    // The plan in, and the button says so.
    bool planned() { return plan_in() && button_done(); }

    // Waits for the plan after a command, the button never saying the plan
    // is done while the entries or the tree show another.
    void expect_planned_again(const std::string& before)
    {
        const std::unique_ptr<Zizev> copy = OmInPlaceDigest::recalculated_copy(project());
        const std::string wanted = plan_text(*copy);
        EXPECT_NE(wanted, before) << "the command changes nothing the plan shows";
        int doneOverStale = 0;
        const bool in = omtest::wait_until(
            [&] {
                const bool current = plan_text(project()) == wanted && tree_differs(*copy).empty();
                if (!current && button_done()) {
                    ++doneOverStale;
                }
                return current && button_done();
            },
            C_PlannedWithinMs);
        EXPECT_TRUE(in) << "not planned again; the entries show\n"
                        << plan_text(project()) << "a full pass gives\n"
                        << wanted << tree_differs(*copy);
        EXPECT_EQ(doneOverStale, 0) << "the button said the plan was done over the old plan";
    }

    // The details pane's text for the entry titled so, clicked in the tree.
    std::string details_of(const std::string& title)
    {
        click(title);
        auto* pane = m_w->findChild<EntryDetailsQt*>();
        if (pane == nullptr || pane->get_browser() == nullptr) {
            ADD_FAILURE() << "no details pane";
            return std::string();
        }
        RirizEntry* e = task(title);
        EXPECT_TRUE(
            omtest::wait_until([&] { return e != nullptr && pane->get_entry() == e->get_id(); }));
        return pane->get_browser()->toPlainText().toStdString();
    }

    // The notification bar's lines.
    std::string bar_text()
    {
        std::string out;
        auto* bar = m_w->findChild<OmNotifyBarQt*>();
        if (bar == nullptr) {
            return out;
        }
        for (QTreeWidgetItemIterator it(bar->get_tree()); *it != nullptr; ++it) {
            out += (*it)->text(0).toStdString() + "\n";
        }
        return out;
    }

protected:
    RirizMainQt* m_w = nullptr;
    RirizTreeQt* m_tree = nullptr;
    OmButtonQt* m_calc = nullptr;
};

TEST_P(ReplanTest, IsPlannedAgainUnderThePendingButton)
{
    const ReplanCase& c = GetParam();
    open_sample();
    if (HasFatalFailure()) {
        return;
    }
    if (c.prepare) {
        c.prepare(*this);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(omtest::wait_until([this] { return planned(); }, 30000))
            << "the step before the command is not planned:\n"
            << plan_text(project()) << "wanted\n"
            << wanted_text();
    }
    const std::string before = plan_text(project());
    c.act(*this);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << asked();
    expect_planned_again(before);
    if (c.after) {
        c.after(*this);
    }
    shoot(window(), (std::string("replan_") + c.name).c_str());
}

// The Yes button of the question box on show, clicked once it is up: the
// box runs its own loop, as for a user.
QTimer* yes_when_asked(int& asked)
{
    auto* look = new QTimer(qApp);
    QObject::connect(look, &QTimer::timeout, look, [look, &asked] {
        auto* box = qobject_cast<OmMessageBoxQt*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text().remove('&') == "Yes") {
                look->deleteLater();
                ++asked;
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
    });
    look->start(10);
    return look;
}

// A task deleted through its question box, then Ctrl+Z with no row selected:
// the keys go where the program left them, and the window's own question
// takes the deletion back.
TEST_F(ReplanTest, UndoNeedsNoSelectionAfterADelete)
{
    open_sample();
    if (HasFatalFailure()) {
        return;
    }
    click(C_First);
    OmWidgetMgrQt::set_test_mode(false);
    int asked = 0;
    yes_when_asked(asked);
    press("Del");
    EXPECT_TRUE(omtest::wait_until([&] { return task(C_First) == nullptr; }));
    EXPECT_EQ(window().get_selected().size(), 0);
    // Where the keys are now: no click on the window first.
    const QPointer<QTimer> look = yes_when_asked(asked);
    QWidget* keys =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window();
    QTest::keySequence(keys, QKeySequence(QKeySequence::Undo));
    const bool back = omtest::wait_until([&] { return task(C_First) != nullptr; }, 5000);
    OmWidgetMgrQt::set_test_mode(true);
    delete look.data();
    EXPECT_TRUE(back) << "Ctrl+Z asked nothing";
    EXPECT_EQ(asked, 2);
}

void delete_first(ReplanTest& t)
{
    t.click(C_First);
    RirizEntry* first = t.task(C_First);
    omtest::answer_message(OmMessageBox::C_Yes);
    t.press("Del");
    ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_First) == nullptr; }));
    EXPECT_EQ(first->get_obj_state(), OmDBObject::E_StateDeleted);
}

std::string start_after(ReplanTest& t)
{
    return t.task(C_First)->get_due().get_startafter_orig().to_string("%Y-%m-%d %H:%M");
}

// The Postpone dialog on the first task, its start typed.
void postpone_first(ReplanTest& t, const char* start)
{
    t.click(C_First);
    omtest::answer_dialog<OmDPostponeQt>(OmErrC_ok, [start](OmDPostponeQt& d) {
        ReplanTest::type(d.startField, start);
        ReplanTest::ok(d.buttonBox);
    });
    t.press("Shift+P");
}

// A copy of the entry titled `from` pasted under the one titled `into`:
// Ctrl+V, or Ctrl+Shift+V with the copy's editor closed by Ok.
void copy_into(ReplanTest& t, const std::string& from, const std::string& into, bool as = false)
{
    t.click(from);
    t.press("Ctrl+C");
    t.click(into);
    const int before = t.task(into)->get_nchildren();
    const int plans = t.project().get_recalc_count();
    if (as) {
        omtest::answer_dialog<RirizEntryQt>(OmErrC_ok,
                                            [](RirizEntryQt& ed) { ReplanTest::ok(ed.buttonBox); });
    }
    t.press(as ? "Ctrl+Shift+V" : "Ctrl+V");
    ASSERT_TRUE(omtest::wait_until([&] { return t.task(into)->get_nchildren() == before + 1; }))
        << omtest::asked();
    // Until the next plan the copy holds none: its source's would book the
    // same person twice.
    const RirizEntry* copy = t.task(into)->get_child_no(before);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_summary(), from);
    if (t.project().get_recalc_count() == plans) {
        EXPECT_EQ(copy->get_plan().get_predicted().size(), 0) << "the copy holds its source's plan";
    }
}

// The first task linked to wait for the sample's last one.
void link_due_first(ReplanTest& t)
{
    t.click(C_Due);
    t.press("L");
    t.click(C_First);
    ASSERT_TRUE(omtest::wait_until([&] {
        return t.task(C_First)->get_depend().get_depend_ids() ==
               std::vector<int>{t.task(C_Due)->get_id()};
    }));
}

// The clock moved on to a working hour, and the plan asked for (F7).
void clock_on(ReplanTest& t, int hour, int minute)
{
    ReplanTest::clock_at(OmDate(2027, 0, 4, hour, minute, 0, 0, 0));
    t.press("F7");
    ASSERT_TRUE(omtest::wait_until([&] { return t.planned(); }, 30000)) << t.wanted_text();
}

// Plan Time on the second task: two hours typed in from Monday 15:00.
void plan_second(ReplanTest& t)
{
    t.click(C_Second);
    omtest::answer_dialog<PlanQt>(OmErrC_ok, [](PlanQt& d) {
        ReplanTest::type(d.startField, "4 Jan 2027 15:00");
        ReplanTest::ok(d.buttonBox);
    });
    t.press("F6");
    ASSERT_TRUE(omtest::wait_until([&] {
        return t.task(C_Second)->get_plan().get_planned().size() == 1;
    })) << omtest::asked();
}

// A session started on the sample's last task.
void start_due(ReplanTest& t)
{
    t.click(C_Due);
    t.press("Shift+S");
    ASSERT_TRUE(omtest::wait_until([&] {
        return t.project().get_current_session() == t.task(C_Due);
    })) << omtest::asked();
}

// The person the sample's tasks are for, and the number of days of leave
// in their own calendar.
const Resource* tasks_person(ReplanTest& t)
{
    return t.project().get_resource_by_id(t.task(C_First)->get_props().get_resource_calc());
}

int leave_days(ReplanTest& t)
{
    const Resource* who = tasks_person(t);
    return who != nullptr ? who->get_calendar().get_nentries() : -1;
}

// A day of leave on Monday for the tasks' person, as the user gives it:
// Tools, Resources, the person's row, the work-hours button, the person
// picked in the calendar's list, Add, the day typed and its type picked, Ok.
void add_leave_day(ReplanTest& t)
{
    const Resource* who = tasks_person(t);
    ASSERT_NE(who, nullptr);
    const QString name = QString::fromStdString(who->get_username());
    const int id = who->get_id();
    omtest::answer_dialog<ResourcesQt>(OmErrC_ok, [&](ResourcesQt& list) {
        list.show();
        const auto rows =
            list.resourceList->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        ASSERT_FALSE(rows.isEmpty());
        QTest::mouseClick(list.resourceList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.resourceList->visualItemRect(rows.first()).center());
        omtest::answer_dialog<ResourceCalQt>(OmErrC_ok, [&](ResourceCalQt& hours) {
            hours.show();
            ASSERT_TRUE(omtest::choose(hours.resourceCombo, hours.resourceCombo->findText(name)));
            ASSERT_EQ(hours.get_resource_id(), id);
            omtest::answer_dialog<ResourceCalEntryQt>(OmErrC_ok, [](ResourceCalEntryQt& e) {
                e.show();
                ReplanTest::type(e.commentField, "Leave");
                ReplanTest::type(e.startField, "4 Jan 2027");
                ReplanTest::type(e.endField, "4 Jan 2027");
                const int leave =
                    e.dayTypeCombo->findText(QString::fromStdString(DayType::C_Leave));
                ASSERT_GE(leave, 0);
                ASSERT_TRUE(omtest::choose(e.dayTypeCombo, leave));
                ReplanTest::ok(e.buttonBox);
            });
            QTest::mouseClick(ReplanTest::button(*hours.buttonBox, "Add a new event"),
                              Qt::LeftButton);
            QTest::mouseClick(ReplanTest::button(*hours.buttonBox, "Close"), Qt::LeftButton);
        });
        QTest::mouseClick(ReplanTest::button(*list.buttonBox, "Open the work hours"),
                          Qt::LeftButton);
        QTest::mouseClick(ReplanTest::button(*list.buttonBox, "Close"), Qt::LeftButton);
    });
    t.choose({"menuTools"}, "actionResources");
    ASSERT_TRUE(omtest::wait_until([&] { return leave_days(t) == 1; })) << omtest::asked();
    // The three windows the script showed go at a later turn: on an X
    // display the window manager keeps the keys in one of them until then.
    ASSERT_TRUE(omtest::wait_until([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && (qobject_cast<ResourcesQt*>(top) != nullptr ||
                                     qobject_cast<ResourceCalQt*>(top) != nullptr ||
                                     qobject_cast<ResourceCalEntryQt*>(top) != nullptr)) {
                return false;
            }
        }
        return true;
    }));
}

// Ctrl+Z or Ctrl+Y answered Yes, and the question named the leave day.
void take_leave_back(ReplanTest& t, bool redo)
{
    om_messagebox_test_messages().clear();
    omtest::answer_message(OmMessageBox::C_Yes);
    t.press(redo ? "Ctrl+Y" : "Ctrl+Z");
    ASSERT_TRUE(omtest::wait_until([&] { return leave_days(t) == (redo ? 1 : 0); }))
        << omtest::asked();
    ASSERT_EQ(om_messagebox_test_messages().size(), 1U);
    EXPECT_EQ(om_messagebox_test_messages().front(),
              std::string(redo ? "Redo" : "Undo") + " Add Calendar Event?");
}

// The first task deleted with its link: the task that waited for it no
// longer names it, nor does the bar, nor the file saved then.
void first_gone(ReplanTest& t)
{
    const std::string details = t.details_of(C_Second);
    EXPECT_EQ(details.find(C_First), std::string::npos) << details;
    EXPECT_EQ(details.find("Depends On"), std::string::npos) << details;
    EXPECT_EQ(t.bar_text().find(C_First), std::string::npos) << t.bar_text();
    t.press("Ctrl+S");
    ASSERT_TRUE(omtest::wait_until([&] { return !t.project().needs_save(); })) << omtest::asked();
    Zizev saved;
    ASSERT_EQ(saved.read(t.project().get_filename(), true, false), OmErrC_ok)
        << omtest::error_text();
    const RirizEntry* second = nullptr;
    std::vector<int> first;
    // Every record, the deleted task's among them.
    for (int i = 0; i < saved.get_nobjects(); ++i) {
        const auto* e = dynamic_cast<const RirizEntry*>(saved.get_object_by_index(i));
        if (e == nullptr) {
            continue;
        }
        if (e->get_summary() == C_Second) {
            second = e;
        } else if (e->get_summary() == C_First) {
            first.push_back(e->get_id());
        }
    }
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(first.empty());
    for (const int id : second->get_depend().get_depend_ids()) {
        EXPECT_EQ(std::find(first.begin(), first.end(), id), first.end())
            << "the file keeps the link to the deleted task";
    }
    saved.unload();
}

const ReplanCase C_Cases[] = {
    {"Delete", delete_first, nullptr, first_gone},
    {"CutAndPaste",
     [](ReplanTest& t) {
         t.click(C_First);
         t.press("Ctrl+X");
         t.click(C_Due);
         t.press("Ctrl+V");
         ASSERT_TRUE(omtest::wait_until([&] {
             const RirizEntry* moved = t.task(C_First);
             return moved != nullptr && moved->get_parent_entry() == t.task(C_Due);
         })) << omtest::asked();
     }},
    {"CopyAndPaste", [](ReplanTest& t) { copy_into(t, C_Second, C_Due); }, nullptr,
     [](ReplanTest& t) {
         // The task that got its first child by the paste breaks its work
         // down by person: a table of its titles alone says nothing.
         const std::string details = t.details_of(C_Due);
         const Resource* who = t.project().get_resource_by_id(
             t.task(C_Due)->get_child_no(0)->get_props().get_resource_calc());
         ASSERT_NE(who, nullptr);
         const std::string titles = "Breakdown\nSelf\nDepend\nPredicted\n";
         const std::size_t table = details.find(titles);
         ASSERT_NE(table, std::string::npos) << details;
         // Its own two hours and the hour of the task its child waits for.
         EXPECT_EQ(details.substr(table + titles.size(), who->get_username().size() + 13),
                   who->get_username() + "\n02:00\n01:00\n")
             << details;
     }},
    {"CopyAndPasteIntoFolder",
     [](ReplanTest& t) { copy_into(t, C_First, ProjectSample::C_TaskFolder); }},
    {"PasteAsIntoFolder",
     [](ReplanTest& t) { copy_into(t, C_First, ProjectSample::C_TaskFolder, true); }},
    {"CopyAndPasteUnderParent", [](ReplanTest& t) { copy_into(t, C_First, C_Due); },
     [](ReplanTest& t) { copy_into(t, C_Second, C_Due); }},
    {"Link", link_due_first},
    {"Complete",
     [](ReplanTest& t) {
         t.click(C_First);
         t.press("Shift+C");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_First)->is_complete(); }))
             << omtest::asked();
     }},
    {"PercentComplete",
     [](ReplanTest& t) {
         t.click(C_Second);
         omtest::answer_dialog<AdjustCompleteQt>(OmErrC_ok, [](AdjustCompleteQt& d) {
             ReplanTest::type(d.percentageField, "50");
             ReplanTest::ok(d.buttonBox);
         });
         t.press("Shift+A");
         ASSERT_TRUE(omtest::wait_until([&] {
             return t.task(C_Second)->get_due().get_completion_orig() > 49;
         })) << omtest::asked();
     }},
    {"Postpone",
     [](ReplanTest& t) {
         postpone_first(t, "Wed 6 Jan 2027 09:00");
         ASSERT_TRUE(omtest::wait_until([&] { return start_after(t) == "2027-01-06 09:00"; }))
             << start_after(t) << "\n"
             << omtest::asked();
     }},
    {"PostponeDay",
     [](ReplanTest& t) {
         t.click(C_First);
         t.press("Shift+D");
         ASSERT_TRUE(omtest::wait_until([&] { return start_after(t) == "2027-01-07 09:00"; }))
             << omtest::asked();
     },
     [](ReplanTest& t) { postpone_first(t, "Wed 6 Jan 2027 09:00"); }},
    {"PasteAs",
     [](ReplanTest& t) {
         t.click(C_Second);
         t.press("Ctrl+C");
         t.click(C_Due);
         // The copy opens in the editor, as a new entry does.
         omtest::answer_dialog<RirizEntryQt>(
             OmErrC_ok, [](RirizEntryQt& ed) { ReplanTest::ok(ed.buttonBox); });
         t.press("Ctrl+Shift+V");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_Due)->get_nchildren() == 1; }))
             << omtest::asked();
     }},
    {"Unlink",
     [](ReplanTest& t) {
         t.click(C_First);
         omtest::answer_dialog<RirizEntryQt>(OmErrC_ok, [](RirizEntryQt& ed) {
             ed.tabWidget->setCurrentWidget(ed.dependTab);
             const auto rows = ed.specificDependList->findItems(
                 QString::fromStdString(C_Due), Qt::MatchContains | Qt::MatchRecursive, 0);
             ASSERT_FALSE(rows.isEmpty());
             QTest::mouseClick(ed.specificDependList->viewport(), Qt::LeftButton, Qt::NoModifier,
                               ed.specificDependList->visualItemRect(rows.first()).center());
             QTest::mouseClick(ed.removeDependSpecButton, Qt::LeftButton);
             ReplanTest::ok(ed.buttonBox);
         });
         t.press("Ctrl+E");
         ASSERT_TRUE(omtest::wait_until([&] {
             return t.task(C_First)->get_depend().get_depend_ids().empty();
         })) << omtest::asked();
     },
     link_due_first},
    {"PlanTime", plan_second},
    {"ClearPlans",
     [](ReplanTest& t) {
         t.click(C_Second);
         t.press("Shift+W, Shift+A");
         ASSERT_TRUE(omtest::wait_until([&] {
             return t.task(C_Second)->get_plan().get_planned().size() == 0;
         })) << omtest::asked();
     },
     plan_second},
    {"LockTask",
     [](ReplanTest& t) {
         t.click(C_Second);
         t.press("Shift+W, A");
         ASSERT_TRUE(omtest::wait_until([&] {
             return t.task(C_Second)->get_plan().get_planned().size() > 0;
         })) << omtest::asked();
     }},
    {"StartSession",
     [](ReplanTest& t) {
         start_due(t);
         // Half an hour's work on it later.
         ReplanTest::clock_at(OmDate(2027, 0, 4, 10, 0, 0, 0, 0));
     },
     [](ReplanTest& t) { clock_on(t, 9, 30); }},
    {"StopSession",
     [](ReplanTest& t) {
         omtest::answer_dialog<AdjustCompleteQt>(
             OmErrC_ok, [](AdjustCompleteQt& d) { ReplanTest::ok(d.buttonBox); });
         t.press("Shift+T");
         ASSERT_TRUE(omtest::wait_until([&] {
             return t.project().get_current_session() == nullptr;
         })) << omtest::asked();
     },
     [](ReplanTest& t) {
         clock_on(t, 9, 30);
         start_due(t);
         // Stopped an hour later, with the plan of the work so far in.
         ReplanTest::clock_at(OmDate(2027, 0, 4, 10, 30, 0, 0, 0));
     }},
    {"CompleteSession",
     [](ReplanTest& t) {
         t.press("Ctrl+Shift+C");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_Due)->is_complete(); }))
             << omtest::asked();
     },
     [](ReplanTest& t) {
         clock_on(t, 9, 30);
         start_due(t);
     }},
    {"ResourceDates",
     [](ReplanTest& t) {
         // The person the tasks are for.
         const Resource* who =
             t.project().get_resource_by_id(t.task(C_First)->get_props().get_resource_calc());
         ASSERT_NE(who, nullptr);
         const QString name = QString::fromStdString(who->get_username());
         omtest::answer_dialog<ResourcesQt>(OmErrC_ok, [name](ResourcesQt& list) {
             list.show();
             const auto rows =
                 list.resourceList->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
             ASSERT_FALSE(rows.isEmpty());
             QTest::mouseClick(list.resourceList->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list.resourceList->visualItemRect(rows.first()).center());
             omtest::answer_dialog<ResourceQt>(OmErrC_ok, [](ResourceQt& person) {
                 ReplanTest::type(person.startField, "6 Jan 2027");
                 ReplanTest::ok(person.buttonBox);
             });
             QTest::mouseDClick(list.resourceList->viewport(), Qt::LeftButton, Qt::NoModifier,
                                list.resourceList->visualItemRect(rows.first()).center());
             QPushButton* close = ReplanTest::button(*list.buttonBox, "Close");
             ASSERT_NE(close, nullptr);
             QTest::mouseClick(close, Qt::LeftButton);
         });
         t.choose({"menuTools"}, "actionResources");
         ASSERT_TRUE(omtest::wait_until([&] { return who->get_startdate().is_ok(); }))
             << omtest::asked();
     }},
    {"MovePlanDown",
     [](ReplanTest& t) {
         // The plan's block today, chosen in the day view.
         t.press("Shift+V, D");
         auto* days = t.window().findChild<DayViewQt*>();
         ASSERT_NE(days, nullptr);
         const int second = t.task(C_Second)->get_id();
         const OmId block(second, RirizEntry::get_sequence(0, 'p'), -1);
         ASSERT_TRUE(omtest::wait_until([&] { return days->get_item(block) != nullptr; }));
         QTreeWidgetItem* row = days->get_item(block);
         days->scrollToItem(row);
         QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier,
                           days->visualItemRect(row).center());
         ASSERT_TRUE(omtest::wait_until([&] {
             return t.window().get_selected().size() == 1 &&
                    t.window().get_selected().first().m_seq == block.m_seq;
         }));
         const OmDateSlot was = t.task(C_Second)->get_plan().get_planned()[0].m_date;
         t.press("Shift+W, D");
         ASSERT_TRUE(omtest::wait_until([&] {
             const OmDateSet& planned = t.task(C_Second)->get_plan().get_planned();
             return planned.size() > 0 && !(planned[0].m_date == was);
         })) << omtest::asked();
     },
     plan_second},
    {"Import",
     [](ReplanTest& t) {
         // A stored definition that reads a task of three hours into the
         // tasks' folder.
         Zizev& p = t.project();
         ImportTasks definition;
         definition.set_name("Weekly");
         definition.set_file(t.write_file("tasks.csv", "Title,Duration\nImported work,3 Hours\n"));
         definition.set_entry(t.task(C_First)->get_parent_entry()->get_id());
         definition.set_spec(t.task(C_First)->get_specid());
         ASSERT_EQ(p.get_importmgr().save(definition, -1), OmErrC_ok);
         omtest::answer_dialog<ImportListQt>(OmErrC_ok, [](ImportListQt& list) {
             list.show();
             QTreeWidgetItem* row = list.importList->topLevelItem(0);
             ASSERT_NE(row, nullptr);
             QTest::mouseClick(list.importList->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list.importList->visualItemRect(row).center());
             // The report of the rows read.
             omtest::answer_message(OmMessageBox::C_Ok);
             QPushButton* run = ReplanTest::button(*list.buttonBox, "Import the selected");
             ASSERT_NE(run, nullptr);
             QTest::mouseClick(run, Qt::LeftButton);
         });
         t.choose({"menuFile", "menuImport"}, "actionImportTasks");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task("Imported work") != nullptr; }))
             << omtest::asked();
     }},
    {"Undo",
     [](ReplanTest& t) {
         omtest::answer_message(OmMessageBox::C_Yes);
         t.press("Ctrl+Z");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_First) != nullptr; }))
             << omtest::asked();
     },
     delete_first},
    {"Redo",
     [](ReplanTest& t) {
         omtest::answer_message(OmMessageBox::C_Yes);
         t.press("Ctrl+Y");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_First) == nullptr; }))
             << omtest::asked();
     },
     [](ReplanTest& t) {
         delete_first(t);
         ASSERT_TRUE(omtest::wait_until([&] { return t.planned(); }, 30000));
         omtest::answer_message(OmMessageBox::C_Yes);
         t.press("Ctrl+Z");
         ASSERT_TRUE(omtest::wait_until([&] { return t.task(C_First) != nullptr; }));
     },
     first_gone},
    {"LeaveDay", add_leave_day},
    {"UndoLeaveDay", [](ReplanTest& t) { take_leave_back(t, false); }, add_leave_day},
    {"RedoLeaveDay", [](ReplanTest& t) { take_leave_back(t, true); },
     [](ReplanTest& t) {
         add_leave_day(t);
         ASSERT_TRUE(omtest::wait_until([&] { return t.planned(); }, 30000));
         take_leave_back(t, false);
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, ReplanTest, ::testing::ValuesIn(C_Cases),
                         [](const ::testing::TestParamInfo<ReplanCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
