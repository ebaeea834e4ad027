// The prayer screens offscreen with 500 and 5,000 prayers (and as many
// persons with e-mail addresses): filling the prayer list window, the group
// prayer dialog and the e-mail dialog's list of recipients.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/qt/prayer/omdgroupprayerqt.h"
#include "RovOzazo/qt/prayer/omdprayeremailqt.h"
#include "RovOzazo/qt/prayer/omdprayerlistqt.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchririzscreens.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The database and the ids of what build() put into it. The ids stay -1, and people empty, until
// build() gets that far. A window made on *ririz has to go before the Fixture does, so each
// benchmark declares its Fixture first: locals are destroyed in reverse order.
struct Fixture {
    std::unique_ptr<ZaZorad> ririz;
    int type = -1;
    int group = -1;
    std::vector<int> people;
};

// n prayers of one type in one group, each for a person of its own.
bool build(Fixture& f, int n)
{
    f.ririz = std::make_unique<ZaZorad>("Zizev");
    if (f.ririz->load("", false, "", false, false, false) != OmErrC_ok) {
        return false;
    }
    OmPrayerMgr& mgr = f.ririz->prayer();
    // The add calls hand the new object back through this pointer, so it is used only after
    // OmErrC_ok.
    OmDPrayerType* type = nullptr;
    if (mgr.add_type(type) != OmErrC_ok) {
        return false;
    }
    type->set_name("Friend");
    type->set_prayercount(10);
    f.type = type->get_id();
    OmDGroup* group = nullptr;
    if (f.ririz->person().add_group(group) != OmErrC_ok) {
        return false;
    }
    f.group = group->get_id();
    // A failure part way returns false and leaves the earlier persons and prayers in the fixture,
    // so callers must give it up rather than measure it.
    for (int i = 0; i < n; ++i) {
        OmDPerson* person = nullptr;
        if (f.ririz->person().add_person(person, "Person " + std::to_string(i)) != OmErrC_ok) {
            return false;
        }
        person->set_email("p" + std::to_string(i) + "@example.com");
        // Ids are kept in order of creation; BM_EmailListFill relies on this list to choose its
        // ticked persons.
        f.people.push_back(person->get_id());
        OmDPrayer* p = nullptr;
        if (mgr.add_prayer(p, f.type) != OmErrC_ok) {
            return false;
        }
        p->set_summary("Prayer " + std::to_string(i));
        p->set_person(person->get_id());
        p->set_prayergroup(f.group);
        // Urgencies cycle through 1 to 10: prayer 0 gets 1, prayer 9 gets 10 and prayer 10 gets 1
        // again.
        p->edit_schedule().set_urgency(1 + i % 10);
    }
    // One recalculation after everything is added, instead of one per prayer; its outcome decides
    // whether the fixture counts as built.
    return f.ririz->recalculate(OmDatabase::E_RecalcAll) == OmErrC_ok;
}

void BM_PrayerListFill(benchmark::State& state)
{
    Fixture f;
    if (!build(f, static_cast<int>(state.range(0)))) {
        state.SkipWithError("fixture failed");
        return;
    }
    // Made outside the loop, so that the time covers refilling an existing window and not
    // constructing it.
    OmDPrayerListQt window(*f.ririz, {f.type}, false, nullptr);
    window.resize(400, 600);
    for (auto _ : state) {
        window.update_display();
    }
}
// The two middle sizes show the shape of the growth: from 500 to 5000, a linear fill takes about
// ten times as long, a quadratic one about a hundred times.
BENCHMARK(BM_PrayerListFill)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_GroupPrayerFill(benchmark::State& state)
{
    Fixture f;
    if (!build(f, static_cast<int>(state.range(0)))) {
        state.SkipWithError("fixture failed");
        return;
    }
    OmDGroupPrayerQt dialog(*f.ririz, f.group, nullptr);
    for (auto _ : state) {
        dialog.update_display();
    }
}
BENCHMARK(BM_GroupPrayerFill)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_EmailListFill(benchmark::State& state)
{
    Fixture f;
    if (!build(f, static_cast<int>(state.range(0)))) {
        state.SkipWithError("fixture failed");
        return;
    }
    // The first half of the persons starts ticked, rounded down: 250 of 500. The fill thus meets
    // both ticked and unticked recipients.
    std::vector<int> ticked(f.people.begin(), f.people.begin() + f.people.size() / 2);
    OmDPrayerEmailQt dialog(*f.ririz, "Prayer Point", "Body", ticked, nullptr);
    for (auto _ : state) {
        dialog.update_display();
    }
}
BENCHMARK(BM_EmailListFill)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return om_bench_ririz_screens_main(argc, argv);
}
