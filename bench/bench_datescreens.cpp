// The date screens offscreen: drawing the month view with 1k and 10k items
// and the week view with 500, moving by days and months, and opening the
// repeat-rule dialog. Items are spread evenly over the days shown, so the
// time per item tells whether a view's cost grows faster than its contents.
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibDate/qt/omdaterepeatformqt.h"
#include "LibDate/qt/omdaterepeatqt.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibDate/qt/ommonthviewqt.h"
#include "LibDate/qt/omweekviewqt.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// 1 March 2027, a Monday: the month block of March starts on it.
OmDate day_start(int day)
{
    return OmDate(2027, 2, 0, 0, 0, 0, 0, OmDate::C_DefaultTime) + OmDuration(day, 0, 0);
}

void fill(OmCalendar& calendar, int items, int days)
{
    for (int i = 0; i < items; ++i) {
        const OmDate start = day_start(i % days) + OmDuration(8 * 3600 + (i / days % 40) * 900);
        calendar.add_entry(
            new OmCalendarEntry(OmId(i, -1, -1), 0, i % 3, "", "Item " + std::to_string(i), "",
                                OmDateSlot(start, start + OmDuration(1800), true), "", 3));
    }
}

struct Views {
    QWidget host;
    OmCalendarMgrQt mgr;
    OmDayViewQt* day = new OmDayViewQt(&host);
    OmWeekViewQt* week = new OmWeekViewQt(&host);
    OmMonthViewQt* month = new OmMonthViewQt(&host);
    explicit Views(QWidget* shown)
    {
        for (QWidget* w : {static_cast<QWidget*>(day), static_cast<QWidget*>(week),
                           static_cast<QWidget*>(month)}) {
            mgr.add_widget(w);
            w->setVisible(w == shown);
            w->resize(1000, 800);
        }
        host.resize(1000, 800);
        host.show();
    }
};

void BM_MonthView(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Views v(nullptr);
    v.month->show();
    fill(v.mgr.get_calendar(), items, 42);
    for (auto _ : state) {
        // Away and back: the range changes, so the query runs again.
        v.mgr.set_date(day_start(80));
        v.mgr.set_date(day_start(10));
        v.mgr.update_display();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_MonthView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WeekView(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Views v(nullptr);
    v.week->show();
    fill(v.mgr.get_calendar(), items, 7);
    for (auto _ : state) {
        v.mgr.set_date(day_start(20));
        v.mgr.set_date(day_start(2));
        v.mgr.update_display();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_WeekView)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// Next and previous day with the day view showing and the week and month
// views registered but hidden, as in the planner's window.
void BM_SwitchDays(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Views v(nullptr);
    v.day->show();
    fill(v.mgr.get_calendar(), items, 42);
    v.mgr.set_date(day_start(10));
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0) {
            v.mgr.go_next_day();
        } else {
            v.mgr.go_prev_day();
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_SwitchDays)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SwitchMonths(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Views v(nullptr);
    v.month->show();
    fill(v.mgr.get_calendar(), items, 84);
    v.mgr.set_date(day_start(10));
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0) {
            v.mgr.go_next_month();
        } else {
            v.mgr.go_prev_month();
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_SwitchMonths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Building, filling and showing the dialog for a Months rule with a number
// of excluded days.
void BM_OpenRepeatDialog(benchmark::State& state)
{
    const int excluded = static_cast<int>(state.range(0));
    OmDateRepeat rule;
    rule.set_type_int(OmDateRepeat::Repeat_Months);
    rule.set_days({0, 14, -1});
    for (int i = 0; i < excluded; ++i) {
        rule.exclude_day(day_start(3 * i));
    }
    for (auto _ : state) {
        auto dialog = std::make_unique<OmDateRepeatQt>(rule, nullptr, day_start(0), false, nullptr);
        dialog->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog->repeatForm->get_repeat().get_type());
    }
    state.SetItemsProcessed(state.iterations() * std::max(excluded, 1));
}
BENCHMARK(BM_OpenRepeatDialog)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed clock: "today" outside the dates drawn.
    OmDateUtils::set_clock([] { return std::int64_t(1700000000) * 1000000; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
