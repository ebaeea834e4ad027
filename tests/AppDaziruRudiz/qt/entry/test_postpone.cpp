// Postpone: date mode for one task, text mode for several entries, the
// today and clear buttons, one "Postpone" step for all, Cancel unchanged.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/omdpostponeqt.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace
{

using entrydlgtest::EntryDlgFixture;

class PostponeTest : public EntryDlgFixture
{
protected:
    int run(const OmIdList& ids)
    {
        return OmDPostponeQt::start(*m_project, ids, OmSlotQt(&m_recorder, "1finished(int)"),
                                    nullptr);
    }
    RirizEntry* task(const OmDate& after, const OmDate& due)
    {
        RirizEntry* t = add_entry(nullptr, 'T', "Task");
        t->edit_due().set_startafter_orig(after);
        t->edit_due().set_due_orig(due);
        return t;
    }
};

TEST_F(PostponeTest, OneTaskMovesByWholeSteps)
{
    RirizEntry* t = task(local(2027, 5, 10, 9, 0, 0), local(2027, 5, 12, 17, 0, 0));
    m_project->complete_operation("Add");
    bool bothTicked = false;
    std::string after;
    answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
        bothTicked = d.startCheckbox->isChecked() && d.endCheckbox->isChecked();
        EXPECT_EQ(d.startCheckbox->text().toStdString(), "After");
        d.adjust("+1 Day");
        after = d.startField->text().toStdString();
        shoot(d, "postpone");
    });
    EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
    EXPECT_TRUE(bothTicked);
    EXPECT_EQ(after, local(2027, 5, 11, 9, 0, 0).to_string("%C"));
    EXPECT_EQ(t->get_due().get_startafter_orig(), local(2027, 5, 11, 9, 0, 0));
    EXPECT_EQ(t->get_due().get_due_orig(), local(2027, 5, 13, 17, 0, 0));
    EXPECT_EQ(m_project->get_undo_operation(), "Postpone");
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
}

// The picker opened from the postpone dialog's date, whose white background
// its children take: the month and the year in the picker's navigation bar
// stand out from the bar, as over any other dialog.
TEST_F(PostponeTest, ThePickersMonthAndYearShowOverTheDialog)
{
    RirizEntry* t = task(local(2027, 9, 10, 9, 0, 0), local(2027, 9, 12, 17, 0, 0));
    m_project->complete_operation("Add");
    // Pixels of a widget as drawn that stand out from its most common
    // colour: the strokes of its text.
    const auto strokes = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        std::map<QRgb, int> count;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ++count[image.pixel(x, y)];
            }
        }
        const QColor ground(std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first);
        int n = 0;
        for (const auto& [rgb, c] : count) {
            const QColor p(rgb);
            if (std::abs(p.red() - ground.red()) + std::abs(p.green() - ground.green()) +
                    std::abs(p.blue() - ground.blue()) >
                200) {
                n += c;
            }
        }
        return n;
    };
    std::map<std::string, int> drawn;
    answer_dialog<OmDPostponeQt>(OmErrC_okCancel, [&](OmDPostponeQt& d) {
        answer_dialog<OmDateTimeSelectQt>(OmErrC_okCancel, [&](OmDateTimeSelectQt& picker) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
            QApplication::processEvents();
            for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
                auto* button = picker.calendarWidget->findChild<QWidget*>(name);
                ASSERT_NE(button, nullptr) << name;
                drawn[name] = strokes(button);
            }
            shoot(picker, "postpone_picker");
        });
        auto* browse = d.startField->findChild<QToolButton*>();
        ASSERT_NE(browse, nullptr);
        QTest::mouseClick(browse, Qt::LeftButton);
    });
    run(ids_of({t}));
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& [name, pixels] : drawn) {
        EXPECT_GT(pixels, 20) << name << ": its text does not stand out";
    }
}

TEST_F(PostponeTest, TextModeCollectsStepsAndClearStopsThem)
{
    struct Case {
        const char* what;
        std::vector<std::string> presses;
        std::string start;
        std::string end;
    };
    const Case cases[] = {
        {"two days", {"+1 Day", "+1 Day"}, " +1 Day +1 Day", " +1 Day +1 Day"},
        {"back an hour", {"+-1 Hour"}, " +-1 Hour", " +-1 Hour"},
        {"cleared", {"clear", "+1 Day"}, " ", " "},
    };
    RirizEntry* a = add_entry(nullptr, 'T', "A");
    RirizEntry* b = add_entry(nullptr, 'T', "B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string start;
        std::string end;
        answer_dialog<OmDPostponeQt>(OmErrC_okCancel, [&](OmDPostponeQt& d) {
            for (const std::string& p : c.presses) {
                if (p == "clear") {
                    d.clear();
                } else {
                    d.adjust(p);
                }
            }
            start = d.get_start_text();
            end = d.get_end_text();
        });
        run(ids_of({a, b}));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(PostponeTest, SeveralEntriesMoveInOneStepAndCancelChangesNothing)
{
    RirizEntry* a = task(local(2027, 5, 10, 9, 0, 0), local(2027, 5, 12, 17, 0, 0));
    RirizEntry* b = task(local(2027, 6, 1, 9, 0, 0), local(2027, 6, 2, 17, 0, 0));
    m_project->complete_operation("Add");
    const std::string before = project_text();
    answer_dialog<OmDPostponeQt>(OmErrC_okCancel, [&](OmDPostponeQt& d) { d.adjust("+1 Week"); });
    run(ids_of({a, b}));
    EXPECT_EQ(project_text(), before);
    answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) { d.adjust("+1 Week"); });
    run(ids_of({a, b}));
    EXPECT_EQ(a->get_due().get_due_orig(), local(2027, 5, 19, 17, 0, 0));
    EXPECT_EQ(b->get_due().get_due_orig(), local(2027, 6, 9, 17, 0, 0));
    EXPECT_EQ(m_project->get_undo_operation(), "Postpone");
}

TEST_F(PostponeTest, TodayButtonsSetDatesAndClearTheOtherSide)
{
    RirizEntry* t = task(local(2027, 5, 10, 9, 0, 0), local(2027, 5, 12, 17, 0, 0));
    std::string start;
    std::string end;
    answer_dialog<OmDPostponeQt>(OmErrC_okCancel, [&](OmDPostponeQt& d) {
        d.end_today();
        start = d.get_start_text();
        end = d.get_end_text();
    });
    run(ids_of({t}));
    EXPECT_EQ(start, " ");
    EXPECT_EQ(end, local(2027, 3, 15, 23, 59, 0).to_string("%C"));
}

// Steps are read on the task's own dates, by the calendar: a day across the
// spring clock change (28 March 2027 in Berlin) keeps the time of day, an
// hour is sixty minutes. Run in Europe/Berlin as well as UTC.
TEST_F(PostponeTest, StepsFollowTheCalendarAcrossAClockChange)
{
    struct Case {
        const char* what;
        bool hasAfter;
        OmDate due;
        std::vector<std::string> steps;
        OmDate expectDue;
    };
    const Case cases[] = {
        {"a day", false, local(2027, 3, 27, 9, 0, 0), {"+1 Day"}, local(2027, 3, 28, 9, 0, 0)},
        {"a day back",
         false,
         local(2027, 3, 29, 9, 0, 0),
         {"+-1 Day"},
         local(2027, 3, 28, 9, 0, 0)},
        {"a week", false, local(2027, 3, 25, 17, 0, 0), {"+1 Week"}, local(2027, 4, 1, 17, 0, 0)},
        {"a month", false, local(2027, 3, 10, 8, 0, 0), {"+1 Month"}, local(2027, 4, 10, 8, 0, 0)},
        // Across the change: sixty minutes later, whatever the clock reads.
        {"an hour", false, local(2027, 3, 28, 1, 30, 0), {"+1 Hour"}, OmDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RirizEntry* t = add_entry(nullptr, 'T', "Due only");
        t->edit_due().set_due_orig(c.due);
        m_project->complete_operation("Add");
        bool startTicked = true;
        answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
            startTicked = d.startCheckbox->isChecked();
            for (const std::string& step : c.steps) {
                d.adjust(step);
            }
        });
        EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
        // Only a due date: the start side is not moved and stays unset.
        EXPECT_FALSE(startTicked);
        if (c.expectDue.is_ok()) {
            EXPECT_EQ(t->get_due().get_due_orig(), c.expectDue)
                << t->get_due().get_due_orig().to_string("%E %T");
        } else {
            EXPECT_EQ(t->get_due().get_due_orig().get_time_t() - c.due.get_time_t(), 3600)
                << t->get_due().get_due_orig().to_string("%E %T");
        }
        EXPECT_FALSE(t->get_due().get_startafter_orig().is_ok());
    }
}

// The task's own date goes back to it as that instant: OK with nothing
// changed moves nothing, also where the clocks show a time twice (02:30 on
// 31 October in Berlin) or the day format has a two-digit year. The step
// buttons step from that instant: an hour is an hour, a day keeps the time
// of day (the nearest showing of a doubled time, 03:30 for a skipped one).
TEST_F(PostponeTest, NothingMovesUnlessAskedAndStepsKeepTheClock)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    const std::int64_t cest = omdatetest::calendar_utc(2027, 10, 31, 0, 30); // 02:30 CEST
    const std::int64_t cet = cest + 3600;                                    // 02:30 CET
    struct Case {
        const char* what;
        std::int64_t due;
        const char* button; // nullptr: OK at once
        std::int64_t expected;
    };
    const Case cases[] = {
        {"02:30 summer time, unchanged", cest, nullptr, cest},
        {"02:30 winter time, unchanged", cet, nullptr, cet},
        {"a two-digit year, unchanged", omdatetest::calendar_utc(2045, 5, 12, 7), nullptr,
         omdatetest::calendar_utc(2045, 5, 12, 7)},
        {"01:30 summer time, an hour on", cest - 3600, "hourButton", cest},
        {"02:30 summer time, an hour on", cest, "hourButton", cet},
        {"02:30 winter time, an hour back", cet, "hourRButton", cest},
        {"a day on to the doubled hour", cest - 24 * 3600, "dayButton", cest},
        {"a day back to the doubled hour", cet + 24 * 3600, "dayRButton", cet},
        {"a day on to the skipped hour", omdatetest::calendar_utc(2027, 3, 27, 1, 30), "dayButton",
         omdatetest::calendar_utc(2027, 3, 28, 1, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OmDate due;
        due.set_time_t(c.due, OmDate::C_DefaultTime);
        RirizEntry* t = add_entry(nullptr, 'T', "Due only");
        t->edit_due().set_due_orig(due);
        m_project->complete_operation("Add");
        answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
            if (c.button != nullptr) {
                auto* button = d.findChild<QPushButton*>(c.button);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QTest::mouseClick(d.buttonBox->get_ok(), Qt::LeftButton);
        });
        EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
        EXPECT_EQ(t->get_due().get_due_orig().get_time_t(), c.expected)
            << omdatetest::write(t->get_due().get_due_orig());
        EXPECT_FALSE(t->get_due().get_startafter_orig().is_ok());
    }
}

TEST_F(PostponeTest, StartTodayClearsTheDueAndTextStepsMoveEachTask)
{
    RirizEntry* t = task(local(2027, 6, 10, 9, 0, 0), local(2027, 6, 12, 17, 0, 0));
    answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) { d.start_today(); });
    EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
    // The clock stands on 15 March 2027.
    EXPECT_EQ(t->get_due().get_startafter_orig(), local(2027, 3, 15, 0, 0, 0));
    EXPECT_FALSE(t->get_due().get_due_orig().is_ok());

    // Three tasks: two days forward and an hour back, each on its own dates;
    // a task without a due date keeps none.
    RirizEntry* a = task(local(2027, 3, 26, 9, 0, 0), local(2027, 3, 27, 17, 0, 0));
    RirizEntry* b = task(local(2027, 6, 1, 9, 0, 0), local(2027, 6, 2, 17, 0, 0));
    RirizEntry* c = add_entry(nullptr, 'T', "No due");
    c->edit_due().set_startafter_orig(local(2027, 6, 1, 12, 0, 0));
    std::string start;
    answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
        d.adjust("+1 Day");
        d.adjust("+1 Day");
        d.adjust("+-1 Hour");
        start = d.get_start_text();
    });
    EXPECT_EQ(run(ids_of({a, b, c})), OmErrC_ok);
    EXPECT_EQ(start, " +1 Day +1 Day +-1 Hour");
    EXPECT_EQ(a->get_due().get_startafter_orig(), local(2027, 3, 28, 8, 0, 0));
    EXPECT_EQ(a->get_due().get_due_orig(), local(2027, 3, 29, 16, 0, 0));
    EXPECT_EQ(b->get_due().get_startafter_orig(), local(2027, 6, 3, 8, 0, 0));
    EXPECT_EQ(b->get_due().get_due_orig(), local(2027, 6, 4, 16, 0, 0));
    EXPECT_EQ(c->get_due().get_startafter_orig(), local(2027, 6, 3, 11, 0, 0));
    EXPECT_FALSE(c->get_due().get_due_orig().is_ok());
    EXPECT_EQ(m_project->get_undo_operation(), "Postpone");
}

// The now buttons take this hour for their side and tick it alone; a typed
// date is handed over as typed; the picker opens on the field's date and
// its choice fills the field; a planned slot moves alone, a repeat
// occurrence moves the whole entry.
TEST_F(PostponeTest, NowButtonsTypedDatesThePickerAndParts)
{
    // The clock stands on 15 March 2027, 10:30 UTC: the local hour it falls
    // in began on the hour (10:00 in UTC, 11:00 in Berlin).
    const int localHour =
        QDateTime(QDate(2027, 3, 15), QTime(10, 30), Qt::UTC).toLocalTime().time().hour();
    const OmDate hour = local(2027, 3, 15, localHour, 0, 0);
    const OmDate after = local(2027, 5, 10, 9, 0, 0);
    const OmDate due = local(2027, 5, 12, 17, 0, 0);
    for (const bool end : {true, false}) {
        SCOPED_TRACE(end ? "now end" : "now start");
        RirizEntry* t = task(after, due);
        bool startTicked = true;
        bool endTicked = false;
        std::string shown;
        answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
            (end ? d.nowEndButton : d.nowStartButton)->click();
            startTicked = d.startCheckbox->isChecked();
            endTicked = d.endCheckbox->isChecked();
            shown = (end ? d.endField : d.startField)->text().toStdString();
        });
        EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
        EXPECT_EQ(startTicked, !end);
        EXPECT_EQ(endTicked, end);
        EXPECT_EQ(shown, hour.to_string("%C"));
        EXPECT_EQ(t->get_due().get_startafter_orig(), end ? after : hour);
        EXPECT_EQ(t->get_due().get_due_orig(), end ? hour : due);
    }

    // Typed: read as written, whatever the step buttons did before.
    {
        RirizEntry* t = task(after, due);
        answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
            d.adjust("+1 Day");
            d.startField->setText("2027-06-01 08:30");
        });
        EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
        EXPECT_EQ(t->get_due().get_startafter_orig(),
                  OmDateUtils::read_date("2027-06-01 08:30", nullptr, nullptr));
        EXPECT_EQ(t->get_due().get_startafter_orig(), local(2027, 6, 1, 8, 30, 0));
        EXPECT_EQ(t->get_due().get_due_orig(), local(2027, 5, 13, 17, 0, 0));
    }

    // The picker on the start: it shows the start's day; 20 May chosen.
    {
        RirizEntry* t = task(after, due);
        QDate opened;
        std::string field;
        answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) {
            answer_dialog<OmDateTimeSelectQt>(OmErrC_ok, [&](OmDateTimeSelectQt& picker) {
                opened = picker.calendarWidget->selectedDate();
                picker.calendarWidget->setSelectedDate(QDate(2027, 5, 20));
            });
            d.browse_start();
            wait_until([&] { return d.startField->text().toStdString() != after.to_string("%C"); });
            field = d.startField->text().toStdString();
        });
        EXPECT_EQ(run(ids_of({t})), OmErrC_ok);
        EXPECT_EQ(opened, QDate(2027, 5, 10));
        EXPECT_NE(field.find("20"), std::string::npos) << field;
        const OmDate chosen = t->get_due().get_startafter_orig();
        EXPECT_EQ(chosen.to_string("%Y-%m-%d"), "2027-05-20") << chosen.to_string("%E %T");
        EXPECT_EQ(t->get_due().get_due_orig(), due);
    }

    // A planned slot alone; a repeat occurrence: the whole task.
    RirizEntry* t = task(after, due);
    const OmDateSlot slot(local(2027, 5, 11, 9, 0, 0), local(2027, 5, 11, 10, 0, 0));
    t->edit_plan().edit_planned().add(slot, -1);
    OmIdList plan;
    plan.add(t->get_id(), RirizEntry::get_sequence(0, 'p'), -1);
    answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) { d.adjust("+1 Day"); });
    EXPECT_EQ(run(plan), OmErrC_ok);
    ASSERT_EQ(t->get_plan().get_planned().size(), 1);
    EXPECT_EQ(t->get_plan().get_planned()[0].m_date.m_start, local(2027, 5, 12, 9, 0, 0));
    EXPECT_EQ(t->get_due().get_startafter_orig(), after) << "the task's own dates stay";
    EXPECT_EQ(t->get_due().get_due_orig(), due);
    OmIdList occurrence;
    occurrence.add(t->get_id(), RirizEntry::get_sequence(3, 'r'), -1);
    answer_dialog<OmDPostponeQt>(OmErrC_ok, [&](OmDPostponeQt& d) { d.adjust("+1 Day"); });
    EXPECT_EQ(run(occurrence), OmErrC_ok);
    EXPECT_EQ(t->get_due().get_startafter_orig(), local(2027, 5, 11, 9, 0, 0));
    EXPECT_EQ(t->get_due().get_due_orig(), local(2027, 5, 13, 17, 0, 0));
}

} // namespace
