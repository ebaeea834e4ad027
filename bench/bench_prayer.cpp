// The prayer module at growing sizes: the manager's recalculation (which
// includes the daily automatic selection) and the selection alone, with 0,
// 100, 1k and 10k prayers spread over 10 and 50 types, each prayer with 5
// events and 10 updates, over unchanged data and after a change to a prayer
// or to one of its events; the notifications with 1k and 10k prayers and 1k
// persons; and the save and load of a file of 10k prayers. The recalculation
// runs on the GUI thread twice per ririz recalculation: items per second
// should stay flat as the count grows.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchririz.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// Monday 2027-01-04 09:00 UTC.
constexpr std::int64_t C_Now = 1799053200LL;

QTemporaryDir* g_dir = nullptr;

void clock_at(std::int64_t seconds)
{
    OmDateUtils::set_clock([seconds] { return seconds * 1000000LL; });
}

// A ririz of that many prayers over that many types, every prayer with 5
// events (one today, the others spread over the next weeks) and 10 updates,
// prayed on different days with different urgencies; persons as asked, the
// prayers' persons among them.
std::unique_ptr<ZaZorad> make_ririz(int prayers, int types, int persons)
{
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    ririz->create("", false);
    OmPrayerMgr& mgr = ririz->prayer();
    std::vector<int> type_ids;
    for (int t = 0; t < types; ++t) {
        OmDPrayerType* type = nullptr;
        mgr.add_type(type);
        type->set_name("Type " + std::to_string(t));
        type->set_prayercount(3 + t % 5);
        type->set_reviewcount(t % 3);
        type->set_maxscore(10.0 + t % 20);
        if (t % 2 == 0) {
            type->set_reminder(OmDuration(std::int64_t(7 * 3600 + t * 60)));
        }
        type_ids.push_back(type->get_id());
    }
    std::vector<int> person_ids;
    for (int p = 0; p < persons; ++p) {
        OmDPerson* person = nullptr;
        ririz->person().add_person(person, "Person " + std::to_string(p));
        if (p % 4 == 0) {
            person->set_reminder(OmDateUtils::now() + OmDuration(std::int64_t(p % 7 - 3) * 86400));
        }
        person_ids.push_back(person->get_id());
    }
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < prayers && !type_ids.empty(); ++i) {
        OmDPrayer* prayer = nullptr;
        mgr.add_prayer(prayer, type_ids[static_cast<std::size_t>(i) % type_ids.size()]);
        prayer->set_summary("Prayer " + std::to_string(i));
        prayer->set_text("What to pray for, in a line or two.");
        prayer->edit_schedule().set_urgency(1.0 + i % 17);
        prayer->edit_schedule().set_event(i % 7 == 0);
        if (!person_ids.empty()) {
            prayer->set_person(person_ids[static_cast<std::size_t>(i) % person_ids.size()]);
        }
        if (i % 11 == 0) {
            prayer->set_focus(now + OmDuration(std::int64_t(3 * 86400)), false);
        }
        for (int e = 0; e < 5; ++e) {
            OmDEvent* event = nullptr;
            ririz->eventE().add_event(prayer, event);
            event->set_summary("Event " + std::to_string(e));
            const OmDate start = now + OmDuration(std::int64_t(e * 5 + i % 3) * 86400 + 3600);
            event->set_time(OmDateSlot(start, start + OmDuration(std::int64_t(3600))));
        }
        for (int u = 0; u < 10; ++u) {
            OmDJournal* update = nullptr;
            ririz->journal().add_journal(prayer, update);
            update->set_summary("Update " + std::to_string(u));
            update->set_time(OmDateSlot(now - OmDuration(std::int64_t(u + 1) * 86400)));
        }
        // Prayed some days ago, as a list in use would be.
        clock_at(C_Now - std::int64_t(i % 9 + 1) * 86400 - (i % 5) * 3600);
        prayer->mark_prayed(20.0);
        prayer->mark_review();
        clock_at(C_Now);
        prayer->set_manualselected(0, 0, false);
    }
    mgr.recalculate(OmDatabase::E_RecalcAll);
    return ririz;
}

// Built once per size: the largest take seconds to build.
ZaZorad& ririz_of(int prayers, int types, int persons)
{
    static std::map<std::tuple<int, int, int>, std::unique_ptr<ZaZorad>> made;
    auto& slot = made[std::make_tuple(prayers, types, persons)];
    if (!slot) {
        slot = make_ririz(prayers, types, persons);
    }
    return *slot;
}

// Times `pass` on the ririz of the state's sizes until it fails; `before`,
// untimed and given the pass's number, changes what the next pass reads.
void time_passes(benchmark::State& state, const std::function<int(ZaZorad&)>& pass,
                 const char* failed, const std::function<void(ZaZorad&, int)>& before = {})
{
    const int prayers = static_cast<int>(state.range(0));
    ZaZorad& ririz = ririz_of(prayers, static_cast<int>(state.range(1)), 100);
    int n = 0;
    for (auto _ : state) {
        if (before) {
            state.PauseTiming();
            before(ririz, ++n);
            state.ResumeTiming();
        }
        if (pass(ririz) != OmErrC_ok) {
            state.SkipWithError(failed);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * prayers);
    state.counters["prayers"] = prayers;
}

int recalculate(ZaZorad& ririz)
{
    return ririz.prayer().recalculate(OmDatabase::E_RecalcAll);
}

void BM_PrayerRecalculate(benchmark::State& state)
{
    time_passes(state, recalculate, "recalculation failed");
}
BENCHMARK(BM_PrayerRecalculate)
    ->ArgsProduct({{0, 100, 1000, 10000}, {10, 50}})
    ->Unit(benchmark::kMillisecond);

// The same when one prayer changed before each pass: the pass reads again
// only the events and updates of the prayer that changed, and reuses what
// the previous pass learned from every other prayer's.
void BM_PrayerRecalculateAfterChange(benchmark::State& state)
{
    time_passes(state, recalculate, "recalculation failed", [](ZaZorad& ririz, int n) {
        ririz.prayer().get_prayer_no(0)->set_summary("Prayer 0, changed " + std::to_string(n));
    });
}
BENCHMARK(BM_PrayerRecalculateAfterChange)
    ->ArgsProduct({{1000, 10000}, {10, 50}})
    ->Unit(benchmark::kMillisecond);

// The same when an event of one prayer moved before each pass.
void BM_PrayerRecalculateAfterEventMoved(benchmark::State& state)
{
    const int prayers = static_cast<int>(state.range(0));
    OmDPrayer* last = ririz_of(prayers, static_cast<int>(state.range(1)), 100)
                          .prayer()
                          .get_prayer_no(prayers - 1);
    OmDEvent* event = const_cast<OmDEvent*>(last->get_events(true)[4]);
    const OmDateSlot slot = event->get_time();
    time_passes(state, recalculate, "recalculation failed", [event, slot](ZaZorad&, int n) {
        const OmDuration shift(std::int64_t(n % 2) * 3600);
        event->set_time(OmDateSlot(slot.m_start + shift, slot.m_end + shift));
    });
}
BENCHMARK(BM_PrayerRecalculateAfterEventMoved)
    ->ArgsProduct({{1000, 10000}, {10, 50}})
    ->Unit(benchmark::kMillisecond);

void BM_PrayerAutoSelect(benchmark::State& state)
{
    time_passes(
        state, [](ZaZorad& ririz) { return ririz.prayer().update_autoselect(); },
        "selection failed");
}
BENCHMARK(BM_PrayerAutoSelect)
    ->ArgsProduct({{0, 100, 1000, 10000}, {10, 50}})
    ->Unit(benchmark::kMillisecond);

void BM_PrayerNotify(benchmark::State& state)
{
    const int prayers = static_cast<int>(state.range(0));
    const ZaZorad& ririz = ririz_of(prayers, 10, 1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ririz.prayerC().generate_notify().size());
    }
    state.SetItemsProcessed(state.iterations() * prayers);
    state.counters["prayers"] = prayers;
}
BENCHMARK(BM_PrayerNotify)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::string prayer_file(int prayers)
{
    const std::string file = g_dir->filePath(QString("p%1.zz").arg(prayers)).toStdString();
    if (!QFile::exists(QString::fromStdString(file))) {
        // The text the save writes, put down once: the built ririz keeps
        // no file of its own.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        ririz_of(prayers, 10, 100).write(out, 0, true, "", -1);
    }
    return file;
}

void BM_PrayerFileSave(benchmark::State& state)
{
    const int prayers = static_cast<int>(state.range(0));
    ZaZorad& ririz = ririz_of(prayers, 10, 100);
    om_bench_ririz_write(state, ririz);
    state.counters["prayers"] = prayers;
}
BENCHMARK(BM_PrayerFileSave)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PrayerFileLoad(benchmark::State& state)
{
    const int prayers = static_cast<int>(state.range(0));
    const std::string file = prayer_file(prayers);
    om_bench_ririz_load(state, file, [](ZaZorad& ririz) {
        benchmark::DoNotOptimize(ririz.prayerC().get_nprayers());
    });
    state.counters["prayers"] = prayers;
}
BENCHMARK(BM_PrayerFileLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return om_bench_ririz_main(argc, argv, g_dir);
}
