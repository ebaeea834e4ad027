// The resource calendar window and its editors of events, day types and
// time slices: what they write into the calendar, what they refuse, one
// recalculation per edit, and a task's plan moving off a new holiday.
#include "resdlgfixture.h"

#include "AppDaziruRudiz/qt/resource/daytypeentryqt.h"
#include "AppDaziruRudiz/qt/resource/daytypeqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/daytypeentry.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdateset.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QCheckBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace
{

// As the planner window does after a calendar change: the available time
// and the plans, in the foreground.
int recalculate(Zizev& project)
{
    // The forcing comes first and marks the work; recalculate() then does it, and its code goes
    // back to the caller to be checked.
    project.force_recalculate(true, true, true, true);
    return project.recalculate(OmDatabase::E_RecalcChanges);
}

// Takes the planner window's part: each signal is counted and answered with a recalculation, so a
// test can check both how often a dialog asks and what the new plan is. The project is held by
// reference and has to outlive the counter. Q_OBJECT in a .cpp file is why the moc output is
// included at the end.
class RecalcCounter : public QObject
{
    Q_OBJECT
public:
    explicit RecalcCounter(Zizev& project) : m_project(project) {}
    int count = 0;
public Q_SLOTS:
    // Connected by pointer in some tests and by the string "1recalc()" in another. The compiler
    // does not check the string, so a new name has to be entered there by hand.
    void recalc()
    {
        ++count;
        EXPECT_EQ(recalculate(m_project), OmErrC_ok);
    }

private:
    Zizev& m_project;
};

// Gives the tests a project with the default calendar, its first resource and the Work time type.
// Both pointers come from m_project and are not to be used once TearDown() has reset it.
class CalendarDialogTest : public ResDlgFixture
{
protected:
    void SetUp() override
    {
        ResDlgFixture::SetUp();
        ASSERT_EQ(m_project->setup_default_calendar(), OmErrC_ok);
        m_who = m_project->get_resource_by_index(0);
        ASSERT_NE(m_who, nullptr);
        m_work = m_project->get_timetype_by_name(TimeType::C_Work);
        ASSERT_NE(m_work, nullptr);
    }
    // The resource's own calendar, to be kept apart from the project's default one, which
    // m_project->get_calendar() gives.
    ResourceCalendar& calendar() { return m_who->edit_calendar(); }
    // Gives the position in the calendar, not the id: the day type list and the editor name a day
    // type by position, while links and events store its id. An unknown name gives -1.
    int index_of(const ResourceCalendar& c, const std::string& name) const
    {
        for (int i = 0; i < c.get_ndaytypes(); ++i) {
            if (c.get_daytype_by_index(i)->get_name() == name) {
                return i;
            }
        }
        return -1;
    }
    // A missing item fails the test and ends choose(), but the caller carries on, since ASSERT
    // returns from the current function alone. Picking the item already shown sends no change
    // signal, because Qt sends one just when the index changes.
    static void choose(OmComboBoxQt& combo, const std::string& text)
    {
        const int i = combo.findText(QString::fromStdString(text));
        ASSERT_GE(i, 0) << text;
        combo.setCurrentIndex(i);
    }
    Resource* m_who = nullptr;
    TimeType* m_work = nullptr;
};

TEST_F(CalendarDialogTest, SliceEditorReadsTimesAndRefusesEmptyRanges)
{
    add_timetype(*m_project, "admin");
    add_timetype(*m_project, "Break");
    // Declared before the editors that write into it, so it is destroyed after them.
    DayType day;
    // Index -1 stands for a new slice. own() keeps the dialog from deleting itself when it closes,
    // so the test can hold it in a unique_ptr.
    auto editor = own(new DayTypeEntryQt(*m_project, day, -1, nullptr));
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    // A new slice opens with equal times, which is an empty range, so pressing OK right away has
    // to be refused.
    EXPECT_EQ(editor->startField->text(), editor->endField->text());
    std::vector<std::string> types;
    for (int i = 0; i < editor->timeTypeCombo->count(); ++i) {
        types.push_back(editor->timeTypeCombo->itemText(i).toStdString());
    }
    // Capitals sort before small letters: B is 66, W is 87 and a is 97 in ASCII. A comparison that
    // ignores case would put "admin" first.
    EXPECT_EQ(types, (std::vector<std::string>{"Break", "Work", "admin"})) << "byte order";
    EXPECT_EQ(editor->timeTypeCombo->currentIndex(), 0);
    // Start not before end: refused, nothing written.
    answer_message(OmMessageBox::C_Ok);
    // The answer is queued before the press, because the message opens inside ok_pressed().
    editor->ok_pressed();
    EXPECT_EQ(last_message(), "The start time is equal to or after the end time.");
    EXPECT_EQ(day.get_nentries(), 0);
    EXPECT_FALSE(editor->is_closing());

    editor->startField->setText("9:00");
    editor->endField->setText("17:00");
    choose(*editor->timeTypeCombo, "Work");
    editor->commentField->setText("Day");
    editor->resize(334, 271);
    shoot(*editor, "slice_editor");
    editor->ok_pressed();
    ASSERT_EQ(day.get_nentries(), 1);
    // Times are stored as seconds since midnight: 9 * 3600 = 32400 and 17 * 3600 = 61200.
    EXPECT_EQ(day.get_entry_by_index(0)->get_start(), 32400);
    EXPECT_EQ(day.get_entry_by_index(0)->get_end(), 61200);
    EXPECT_EQ(day.get_entry_by_index(0)->get_timetype(), m_work->get_id());
    EXPECT_EQ(day.get_entry_by_index(0)->get_comment(), "Day");

    // A new slice that starts earlier goes first; an index past the end adds.
    auto early = own(new DayTypeEntryQt(*m_project, day, 7, nullptr));
    // The day has one slice, so index 7 names none and is treated like -1.
    ASSERT_EQ(early->update_display(), OmErrC_ok);
    early->startField->setText("6:00");
    early->endField->setText("7:00");
    early->ok_pressed();
    ASSERT_EQ(day.get_nentries(), 2);
    // The slice added second is now at index 0, since 21600 s is before the 32400 s of the first.
    EXPECT_EQ(day.get_entry_by_index(0)->get_start(), 6 * 3600);
}

// Two time types of one name are listed by id; a slice whose time type was
// deleted opens on the first type of the list, and OK stores that one.
TEST_F(CalendarDialogTest, SliceEditorOrdersEqualNamesByIdAndReplacesADeletedType)
{
    TimeType* first = add_timetype(*m_project, "Same");
    TimeType* gone = add_timetype(*m_project, "Gone");
    TimeType* second = add_timetype(*m_project, "Same");
    // The list is expected in order of id, so the test first makes sure that the type made first
    // has the lower one.
    ASSERT_LT(first->get_id(), second->get_id());
    DayType day;
    auto* slice = new DayTypeEntry;
    slice->set_start(9 * 3600);
    slice->set_end(17 * 3600);
    slice->set_timetype(gone->get_id());
    ASSERT_EQ(day.add_entry(slice), OmErrC_ok);
    // Copied out before the deletion, after which gone must not be used.
    const int goneId = gone->get_id();
    ASSERT_EQ(m_project->delete_timetype(goneId), OmErrC_ok) << last_raised().text;
    auto editor = own(new DayTypeEntryQt(*m_project, day, 0, nullptr));
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    std::vector<std::pair<std::string, int>> types;
    for (int i = 0; i < editor->timeTypeCombo->count(); ++i) {
        // get_current_id() speaks for the current item, so each item is made current to read its
        // id. This moves the editor's choice away from what it opened with.
        editor->timeTypeCombo->setCurrentIndex(i);
        types.emplace_back(editor->timeTypeCombo->itemText(i).toStdString(),
                           editor->timeTypeCombo->get_current_id().m_id);
    }
    // Loads the slice again and undoes the moves of the loop, so the index checked below is the
    // editor's own choice.
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Same", first->get_id()}, {"Same", second->get_id()}, {"Work", m_work->get_id()}};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(editor->timeTypeCombo->currentIndex(), 0) << "the deleted type is not listed";
    editor->ok_pressed();
    ASSERT_EQ(day.get_nentries(), 1);
    EXPECT_EQ(day.get_entry_by_index(0)->get_timetype(), first->get_id());
    EXPECT_EQ(day.get_entry_by_index(0)->get_start(), 9 * 3600);
}

TEST_F(CalendarDialogTest, DayTypeEditorValidatesAndAdds)
{
    ResourceCalendar& c = calendar();
    const int before = c.get_ndaytypes();
    int top = -1;
    for (int i = 0; i < before; ++i) {
        // Finds the highest id in use, as the new day type is expected to get the next one. With
        // ids 1, 2 and 5 that would be 6, whatever the count is.
        top = std::max(top, c.get_daytype_by_index(i)->get_id());
    }
    // A new day type with two slices that overlap: refused with their positions.
    answer_dialog<DayTypeQt>(OmErrC_ok, [this](DayTypeQt& d) {
        // This script runs later, when window.add_pressed() opens the editor. Inside it, the
        // answer for each slice editor is queued before the button that opens it, because that
        // dialog runs to its end within the call.
        EXPECT_TRUE(d.nameField->text().isEmpty());
        EXPECT_FALSE(d.linkCheckbox->isChecked());
        EXPECT_EQ(d.stack->currentWidget(), d.timePage);
        d.nameField->setText("Half Day");
        answer_dialog<DayTypeEntryQt>(OmErrC_ok, [](DayTypeEntryQt& s) {
            s.startField->setText("12:00");
            s.endField->setText("17:00");
        });
        d.add_pressed();
        answer_dialog<DayTypeEntryQt>(OmErrC_ok, [](DayTypeEntryQt& s) {
            s.startField->setText("9:00");
            s.endField->setText("12:30");
        });
        d.add_pressed();
        ASSERT_EQ(d.timeList->topLevelItemCount(), 2);
        // Column 2 shows the slice's length and the day's total. The 9:00 slice was added second
        // but is listed first: it has 3.5 h, and with the 5 h from 12:00 to 17:00 the total is 8.5
        // h.
        EXPECT_EQ(d.timeList->topLevelItem(0)->text(2).toStdString(),
                  OmDuration(3 * 3600 + 1800).to_string(false) + "/" +
                      OmDuration(8 * 3600 + 1800).to_string(false));
        answer_message(OmMessageBox::C_Ok);
        d.ok_pressed();
        // Positions count from 1 in the order shown: 9:00 to 12:30 and 12:00 to 17:00 share half
        // an hour.
        EXPECT_EQ(last_message(), "Time slot 1 overlaps time slot 2.");
        EXPECT_FALSE(d.is_closing());
        // Touching slices pass.
        select(*d.timeList, OmId(0, -1, -1));
        // Row 0 is the 9:00 slice. Ending it at 12:00, where the next one starts, leaves no shared
        // time.
        answer_dialog<DayTypeEntryQt>(OmErrC_ok,
                                      [](DayTypeEntryQt& s) { s.endField->setText("12:00"); });
        d.edit_pressed();
        // A third slice, then deleted again after the question.
        answer_dialog<DayTypeEntryQt>(OmErrC_ok, [](DayTypeEntryQt& s) {
            s.startField->setText("18:00");
            s.endField->setText("19:00");
        });
        d.add_pressed();
        ASSERT_EQ(d.timeList->topLevelItemCount(), 3);
        select(*d.timeList, OmId(2, -1, -1));
        answer_message(OmMessageBox::C_Yes);
        d.delete_pressed();
        // Gives the event loop the turns it needs to deliver the answer; until then the slice may
        // still be in the list.
        settle();
        EXPECT_EQ(last_message(), "Are you sure you want to delete?");
        EXPECT_EQ(d.timeList->topLevelItemCount(), 2);
        shoot(d, "daytype_slices");
    });
    ResourceCalQt window(*m_project, m_who->get_id(), nullptr);
    // The window lives on the stack here, so it must not delete itself when it closes.
    window.set_delete_close(false);
    window.tabWidget->setCurrentWidget(window.daysTab);
    RecalcCounter counter(*m_project);
    // Connected before the button is pressed, or the request would go uncounted.
    QObject::connect(&window, &ResourceCalQt::trigger_recalc, &counter, &RecalcCounter::recalc);
    window.add_pressed();
    // The slices added, changed and deleted inside the editor must ask for nothing by themselves;
    // the one request is for the finished day type.
    EXPECT_EQ(counter.count, 1);
    ASSERT_EQ(c.get_ndaytypes(), before + 1);
    const DayType* half = c.get_daytype_by_name("Half Day");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->get_id(), top + 1);
    EXPECT_EQ(half->get_nentries(), 2);
}

TEST_F(CalendarDialogTest, DayTypeLinksAndImport)
{
    ResourceCalendar& c = calendar();
    const int work = index_of(c, DayType::C_WorkDay);
    ASSERT_GE(work, 0);
    auto editor =
        own(new DayTypeQt(*m_project, c, OmId(index_of(c, DayType::C_Leave), -1, -1), nullptr));
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    // Import the work day's slices; the name stays.
    editor->import_selected(DayType::C_WorkDay);
    // The leave day has no slices of its own, so the one found here came from the work day.
    EXPECT_EQ(editor->get_working_copy().get_nentries(), 1);
    EXPECT_EQ(editor->get_working_copy().get_name(), DayType::C_Leave);
    // Links on: each weekday's combo shows that weekday's standard day.
    editor->linkCheckbox->setChecked(true);
    EXPECT_EQ(editor->stack->currentWidget(), editor->refPage);
    EXPECT_TRUE(editor->get_working_copy().has_references());
    // Weekday 0 is Sunday, so 1 is Monday, while the combos start on Monday: combo i belongs to
    // weekday (i + 1) % 7. Combo 0 is weekday 1 and combo 6 is weekday 0.
    const DayType* monday = c.get_standard_day(1);
    ASSERT_NE(monday, nullptr);
    EXPECT_EQ(editor->dayCombo[0]->get_current_id().m_id, monday->get_id());
    EXPECT_EQ(editor->dayCombo[0]->itemText(0).left(7), QString("Default"))
        << "a resource's calendar offers the default calendar's day";
    shoot(*editor, "daytype_links");
    // Choosing Sunday's combo sets weekday 0.
    choose(*editor->dayCombo[6], DayType::C_WorkDay);
    // A link stores the day type's id, so the position in work has to be turned into an id first.
    EXPECT_EQ(editor->get_working_copy().get_reference(0), c.get_daytype_by_index(work)->get_id());
    editor->linkCheckbox->setChecked(false);
    // Switching the links off also drops the Sunday link set just before.
    EXPECT_FALSE(editor->get_working_copy().has_references());
    EXPECT_EQ(editor->stack->currentWidget(), editor->timePage);
    // Nothing reached the calendar before OK.
    EXPECT_EQ(c.get_daytype_by_name(DayType::C_Leave)->get_nentries(), 0);
    // Position 99 lies beyond the calendar's day types, so start_edit() has to return an error.
    EXPECT_NE(DayTypeQt::start_edit(*m_project, c, OmId(99, -1, -1), nullptr), OmErrC_ok);
}

TEST_F(CalendarDialogTest, EventEditorReadsDates)
{
    ResourceCalendar& c = calendar();
    const DayType* holiday = c.get_daytype_by_name(DayType::C_PublicHol);
    ASSERT_NE(holiday, nullptr);
    struct Case {
        OmDate start;
        OmDate end; // blank: the field left empty
        OmDateSlot stored;
    };
    // Without an end the event lasts one day, 6 January to 6 January. Dates in the wrong order are
    // swapped: 9 to 7 January is stored as 7 to 9.
    const Case cases[] = {
        {pdate(2027, 1, 6), OmDate::C_Blank, OmDateSlot(pdate(2027, 1, 6), pdate(2027, 1, 6))},
        {pdate(2027, 1, 9), pdate(2027, 1, 7), OmDateSlot(pdate(2027, 1, 7), pdate(2027, 1, 9))},
    };
    for (const Case& k : cases) {
        auto editor = own(new ResourceCalEntryQt(*m_project, c, -1, nullptr));
        ASSERT_EQ(editor->update_display(), OmErrC_ok);
        EXPECT_TRUE(editor->startField->text().isEmpty());
        // A new event starts with all seven weekdays ticked, and row 0 is weekday 0.
        EXPECT_EQ(editor->applicableList->m_ticked.size(), 7);
        EXPECT_EQ(editor->applicableList->topLevelItem(0)->text(1).toStdString(),
                  omlocale()->weekday_name(0, false));
        editor->startField->setText(QString::fromStdString(k.start.to_string("%E")));
        // A blank end is not typed in, so the editor itself has to supply one.
        if (k.end.is_ok()) {
            editor->endField->setText(QString::fromStdString(k.end.to_string("%E")));
        }
        choose(*editor->dayTypeCombo, DayType::C_PublicHol);
        const int n = c.get_nentries();
        editor->ok_pressed();
        ASSERT_EQ(c.get_nentries(), n + 1);
        bool found = false;
        // The whole list is searched, so the test does not depend on where a new event is placed.
        for (int i = 0; i < c.get_nentries(); ++i) {
            const ResourceCalEntry* e = c.get_entry_by_index(i);
            // By the calendar date shown, in whatever zone the test runs.
            found = found ||
                    (e->get_date().m_start.to_string("%E") == k.stored.m_start.to_string("%E") &&
                     e->get_date().m_end.to_string("%E") == k.stored.m_end.to_string("%E") &&
                     e->get_daytype() == holiday->get_id());
        }
        EXPECT_TRUE(found) << k.start.to_string("%E");
    }
    // Moving the start keeps the length: 10th-12th moved to the 20th ends on the 22nd.
    auto editor = own(new ResourceCalEntryQt(*m_project, c, -1, nullptr));
    ASSERT_EQ(editor->update_display(), OmErrC_ok);
    editor->startField->setText(QString::fromStdString(pdate(2027, 1, 10).to_string("%E")));
    editor->endField->setText(QString::fromStdString(pdate(2027, 1, 12).to_string("%E")));
    // Takes the typed dates into the editor, so that start_browsed() has a length to keep: from
    // the 10th to the 12th is two days.
    ASSERT_EQ(editor->read_display(false), OmErrC_ok);
    editor->start_browsed(pdate(2027, 1, 20));
    EXPECT_EQ(editor->endField->text().toStdString(), pdate(2027, 1, 22).to_string("%E"));
    // A browsed start is written as "%D %T", unlike the "%E" form in which the dates were typed.
    EXPECT_EQ(editor->startField->text().toStdString(), pdate(2027, 1, 20).to_string("%D %T"));
    shoot(*editor, "event_editor");
    // The length is kept by the calendar also across the autumn clock change
    // (31 October 2027 in Berlin has 25 hours): 10th-12th moved to the 30th
    // ends on the 1st of November.
    {
        auto autumn = own(new ResourceCalEntryQt(*m_project, c, -1, nullptr));
        ASSERT_EQ(autumn->update_display(), OmErrC_ok);
        // Midnights on the wall clock, as the fields and the chooser give them.
        const auto day = [](int month, int d) {
            // This OmDate constructor counts months and days from 0, so day(10, 30) passes 9 and
            // 29.
            return OmDate(2027, month - 1, d - 1, 0, 0, 0, 0, OmDate::C_DefaultTime);
        };
        autumn->startField->setText(QString::fromStdString(day(10, 10).to_string("%E")));
        autumn->endField->setText(QString::fromStdString(day(10, 12).to_string("%E")));
        ASSERT_EQ(autumn->read_display(false), OmErrC_ok);
        autumn->start_browsed(day(10, 30));
        // Adding 48 hours would fall short here: 30 and 31 October last 24 + 25 = 49 hours, so the
        // end would be 23:00 on the 31st and show the wrong day.
        EXPECT_EQ(autumn->endField->text().toStdString(), day(11, 1).to_string("%E"));
        autumn->cancel_pressed();
    }
    // Cancel writes nothing.
    const int n = c.get_nentries();
    editor->cancel_pressed();
    EXPECT_EQ(c.get_nentries(), n);
}

// A typed day its month does not have is refused with the date reader's
// message: never stored as no date, nor as a day of the next month.
TEST_F(CalendarDialogTest, AnEventOnADayTheMonthDoesNotHaveIsRefused)
{
    ResourceCalendar& c = calendar();
    for (const char* typed : {"31 Feb 2027", "Apr 31, 2027", "someday"}) {
        SCOPED_TRACE(typed);
        auto editor = own(new ResourceCalEntryQt(*m_project, c, -1, nullptr));
        ASSERT_EQ(editor->update_display(), OmErrC_ok);
        editor->startField->setText(typed);
        // The day type is a valid choice, so the date is the one thing left to refuse.
        choose(*editor->dayTypeCombo, DayType::C_PublicHol);
        const int n = c.get_nentries();
        EXPECT_TRUE(isomwarn(editor->read_display(true)));
        EXPECT_EQ(last_raised().text, std::string("\"") + typed + "\" is not a date.");
        // The warning has been checked; clearing it lets ok_pressed() start without an old one.
        get_omerror()->clear_all();
        editor->ok_pressed();
        // No event is added and the editor stays open, so the user can correct the text.
        EXPECT_EQ(c.get_nentries(), n);
        EXPECT_FALSE(editor->is_closing());
    }
}

TEST_F(CalendarDialogTest, TaskPlanMovesOffANewHoliday)
{
    RirizEntry* const task = add_entry(*m_project, nullptr, 'T', "Report");
    // Four hours of work for m_who give the planner something to place; the lookahead set below
    // has to cover 4 and 5 January.
    task->edit_due().set_duration_orig(hours(4));
    task->edit_due().recalculate_duration(true);
    task->edit_props().set_resource_orig(m_who->get_id());
    m_project->edit_settings().set_lookahead("4 weeks");
    ASSERT_EQ(recalculate(*m_project), OmErrC_ok) << last_raised().text;
    // Read before the dialog runs, because a recalculation changes the plan; the later checks
    // fetch it anew for the same reason.
    const OmDateSet& before = task->get_plan().get_predicted();
    ASSERT_GT(before.size(), 0);
    EXPECT_EQ(OmDateUtils::start_day(before[0].m_date.m_start), plocal(2027, 1, 4));

    RecalcCounter counter(*m_project);
    // The leading 1 is the code that Qt's SLOT() macro puts in front of a slot's name.
    const OmSlotQt callback(&counter, "1recalc()");
    // The checks in this script run inside ResourceCalQt::start() below, while counter is still in
    // scope.
    answer_dialog<ResourceCalQt>(OmErrC_ok, [this, &counter, task](ResourceCalQt& w) {
        EXPECT_EQ(w.get_resource_id(), m_who->get_id());
        EXPECT_FALSE(w.resourceCombo->isVisibleTo(&w)) << "one user: no resource choice";
        w.tabWidget->setCurrentWidget(w.eventTab);
        answer_dialog<ResourceCalEntryQt>(OmErrC_ok, [this](ResourceCalEntryQt& e) {
            e.commentField->setText("New Year holiday");
            e.startField->setText(QString::fromStdString(plocal(2027, 1, 4).to_string("%E")));
            e.endField->setText(QString::fromStdString(plocal(2027, 1, 4).to_string("%E")));
            choose(*e.dayTypeCombo, DayType::C_PublicHol);
        });
        w.add_pressed();
        EXPECT_EQ(counter.count, 1) << "one recalculation per edit";
        ASSERT_EQ(w.eventList->topLevelItemCount(), 1);
        EXPECT_EQ(w.eventList->topLevelItem(0)->text(2).toStdString(), DayType::C_PublicHol);
        EXPECT_EQ(w.eventList->topLevelItem(0)->text(3).toStdString(), "New Year holiday");
        shoot(w, "calendar_events");
        w.tabWidget->setCurrentWidget(w.weekTab);
        shoot(w, "calendar_week");
        w.tabWidget->setCurrentWidget(w.daysTab);
        shoot(w, "calendar_days");
        // The recalculation has already run inside add_pressed(), through the callback, so the new
        // plan can be read at once.
        const OmDateSet& after = task->get_plan().get_predicted();
        ASSERT_GT(after.size(), 0);
        EXPECT_EQ(OmDateUtils::start_day(after[0].m_date.m_start), plocal(2027, 1, 5))
            << "no work on the holiday";
        // Deleting the event asks, then brings the day back.
        w.tabWidget->setCurrentWidget(w.eventTab);
        // 0 is the event's position in the list, not an id.
        select(*w.eventList, OmId(0, -1, -1));
        answer_message(OmMessageBox::C_Yes);
        w.delete_pressed();
        settle();
        EXPECT_EQ(last_message(), "Are you sure you want to delete this event");
        EXPECT_EQ(w.eventList->topLevelItemCount(), 0);
        EXPECT_EQ(counter.count, 2);
    });
    ASSERT_EQ(ResourceCalQt::start(*m_project, m_who->get_id(), callback, nullptr), OmErrC_ok);
    // Still 2 after closing: one request for the new event, one for its deletion, and none for OK
    // on the window.
    EXPECT_EQ(counter.count, 2) << "one recalculation per edit";
    EXPECT_EQ(m_who->get_calendar().get_nentries(), 0);
    const OmDateSet& back = task->get_plan().get_predicted();
    ASSERT_GT(back.size(), 0);
    EXPECT_EQ(OmDateUtils::start_day(back[0].m_date.m_start), plocal(2027, 1, 4));
}

TEST_F(CalendarDialogTest, WeekComboSetsTheDayOnceWithoutRefresh)
{
    ResourceCalQt window(*m_project, m_who->get_id(), nullptr);
    window.set_delete_close(false);
    ASSERT_EQ(window.update_display(), OmErrC_ok);
    RecalcCounter counter(*m_project);
    QObject::connect(&window, &ResourceCalQt::trigger_recalc, &counter, &RecalcCounter::recalc);
    // A resource calendar offers "Default" naming the default calendar's day.
    const DayType* projectMonday = m_project->get_calendar().get_standard_day(1);
    ASSERT_NE(projectMonday, nullptr);
    EXPECT_EQ(window.mondayCombo->itemText(0).toStdString(),
              "Default (" + projectMonday->get_name() + ")");
    choose(*window.sundayCombo, DayType::C_WorkDay);
    // One choice gives one request. A refresh that set the combos again could show up here as a
    // second.
    EXPECT_EQ(counter.count, 1);
    // Weekday 0 is Sunday. The choice is in the calendar at once, with no OK pressed.
    ASSERT_NE(m_who->get_calendar().get_standard_day(0), nullptr);
    EXPECT_EQ(m_who->get_calendar().get_standard_day(0)->get_name(), DayType::C_WorkDay);
    // The default calendar has no "Default" item.
    window.resource_changed(-1);
    // In resource_changed() -1 chooses the default calendar, while the constructor below turns -1
    // into resource 1.
    EXPECT_NE(window.mondayCombo->itemText(0).left(7), QString("Default"));
    EXPECT_EQ(counter.count, 1) << "changing the calendar shown is no change";
    // Opened with -1 the window shows resource 1.
    ResourceCalQt quirk(*m_project, -1, nullptr);
    EXPECT_EQ(quirk.get_resource_id(), 1);
}

// Each weekday's choice asks about its own day; the lists and the resource
// choice say what they hold.
TEST_F(CalendarDialogTest, TipsNameWhatEachFieldHolds)
{
    ResourceCalQt window(*m_project, m_who->get_id(), nullptr);
    window.set_delete_close(false);
    ASSERT_EQ(window.update_display(), OmErrC_ok);
    const struct {
        const char* name;
        const char* tip;
    } cases[] = {
        {"mondayCombo", "What type of day is Monday (usually)?"},
        {"tuesdayCombo", "What type of day is Tuesday (usually)?"},
        {"wednesdayCombo", "What type of day is Wednesday (usually)?"},
        {"thursdayCombo", "What type of day is Thursday (usually)?"},
        {"fridayCombo", "What type of day is Friday (usually)?"},
        {"saturdayCombo", "What type of day is Saturday (usually)?"},
        {"sundayCombo", "What type of day is Sunday (usually)?"},
        {"resourceCombo", "The resource to edit the calendar for."},
        {"eventList", "The list of calendar events, such as holidays."},
        {"dayTypeList", "The list of different types of days."},
    };
    for (const auto& c : cases) {
        // The widgets are found by object name, so the names in the table have to follow when a
        // widget is renamed.
        auto* w = window.findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->toolTip().toStdString(), c.tip) << c.name;
    }
}

TEST_F(CalendarDialogTest, DeleteRefusesDayTypesInUseIncludingLinks)
{
    ResourceCalendar& c = calendar();
    // A day type that only another day type's weekday link uses.
    auto* target = new DayType;
    target->set_name("Target");
    ASSERT_EQ(c.add_daytype(target), OmErrC_ok);
    auto* linker = new DayType;
    linker->set_name("Linker");
    ASSERT_EQ(c.add_daytype(linker), OmErrC_ok);
    // Set once both day types are in the calendar, since the link stores the target's id. Weekday
    // 3 is Wednesday.
    linker->set_reference(3, target->get_id());
    // Kept so that the check after the refused deletion can look the day type up without using a
    // pointer to it.
    const int targetId = target->get_id();

    ResourceCalQt window(*m_project, m_who->get_id(), nullptr);
    window.set_delete_close(false);
    ASSERT_EQ(window.update_display(), OmErrC_ok);
    window.tabWidget->setCurrentWidget(window.daysTab);
    select(*window.dayTypeList, OmId(index_of(c, "Target"), -1, -1));
    // A single OK is queued: the refusal is a plain message, and no question comes before it.
    answer_message(OmMessageBox::C_Ok);
    window.delete_pressed();
    settle();
    EXPECT_EQ(last_message(), "That day type is currently in use.");
    EXPECT_NE(c.get_daytype_by_id(targetId), nullptr);

    // Once the link is gone it may go: Yes deletes it.
    c.get_daytype_by_name("Linker")->set_reference(3, -1);
    // The link was removed in the calendar and not through the window, so the window is refreshed
    // before the next try.
    ASSERT_EQ(window.update_display(), OmErrC_ok);
    select(*window.dayTypeList, OmId(index_of(c, "Target"), -1, -1));
    answer_message(OmMessageBox::C_Yes);
    window.delete_pressed();
    settle();
    EXPECT_EQ(last_message(), "Are you sure you want to delete this day type");
    EXPECT_EQ(c.get_daytype_by_name("Target"), nullptr);

    // Clone: a copy named " Copy" stays even when its editor is cancelled.
    select(*window.dayTypeList, OmId(index_of(c, DayType::C_WorkDay), -1, -1));
    // Queued first, because clone_pressed() opens the editor itself.
    answer_dialog<DayTypeQt>(OmErrC_okCancel);
    window.clone_pressed();
    EXPECT_NE(c.get_daytype_by_name(DayType::C_WorkDay + " Copy"), nullptr);
    // The window has to list the copy as well, with no update_display() from the test.
    const std::vector<std::string> days = rows(*window.dayTypeList);
    EXPECT_NE(std::find(days.begin(), days.end(), DayType::C_WorkDay + " Copy"), days.end());
}

} // namespace

#include "test_calendar.moc"
