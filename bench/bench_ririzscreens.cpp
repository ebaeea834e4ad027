// The ririz entry screens offscreen: a keystroke in the details text of the
// entry details page (which writes the text into the entry and redisplays
// the whole form) for an event with 10 and 60 further variables; a keystroke
// in the person list's search over 1k and 10k persons; the group page's
// refill for 200 members and 1k or 10k prayers.
#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/qt/omdgroupviewqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchririzscreens.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// Each pass makes the text one letter longer and sets it as a whole, so later passes handle more
// text than early ones: the 500th sets 500 letters.
void BM_DetailsKeystroke(benchmark::State& state)
{
    const int variables = static_cast<int>(state.range(0));
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    if (ririz->load("", false, "", false, false, false) != OmErrC_ok) {
        state.SkipWithError("load failed");
        return;
    }
    OmDEvent* event = nullptr;
    // The order matters: event is set by add_event, and its id is read only if that call
    // succeeded.
    if (ririz->eventE().add_event(ririz.get(), event) != OmErrC_ok ||
        ririz->edit_object(event->get_id(), true, -1) != OmErrC_ok) {
        state.SkipWithError("no event");
        return;
    }
    const OmDate start = OmDateUtils::now();
    event->set_summary("Meeting");
    event->set_time(OmDateSlot(start, start + OmDuration(3600)));
    for (int i = 0; i < variables; ++i) {
        event->add_var(
            new OmVariable("Field" + std::to_string(i), "value " + std::to_string(i), true));
    }
    OmDEntryEditDetailsQt page(*ririz, *event, false, nullptr);
    page.resize(600, 800);
    page.show();
    if (page.initialise() != OmErrC_ok) {
        state.SkipWithError("initialise failed");
        return;
    }
    // Handles the events left over from showing and filling the page, so that the first timed pass
    // does not pay for them.
    QCoreApplication::processEvents();
    std::string text;
    for (auto _ : state) {
        text += 'x';
        page.ui.entryDetails->setPlainText(QString::fromStdString(text));
        // Inside the timing on purpose: repaints and other work that Qt has queued count as part
        // of the keystroke.
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(event->get_text().size());
    // Taken from the form rather than from the argument, so the counter shows how many items the
    // form really holds.
    state.counters["variables"] = page.ui.variableForm->get_nitems();
    // Counterpart of the edit_object call above, made while the page and the event still exist.
    // The page is declared after the ririz and is therefore destroyed before it.
    ririz->revert_object(event->get_id());
}
BENCHMARK(BM_DetailsKeystroke)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

// Returns null if the load or any add fails, so callers must test the result before using it.
std::unique_ptr<ZaZorad> ririz_with_people(int persons)
{
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    if (ririz->load("", false, "", false, false, false) != OmErrC_ok) {
        return nullptr;
    }
    static const char* const first[] = {"Ann", "Bob", "Carol", "Dan", "Eve", "Fred", "Gill"};
    for (int i = 0; i < persons; ++i) {
        OmDPerson* person = nullptr;
        // The first names repeat after seven persons and the number keeps each full name
        // different: person 0 is Ann Surname0, person 7 is Ann Surname7.
        const std::string name = std::string(first[i % 7]) + " Surname" + std::to_string(i);
        if (ririz->person().add_person(person, name) != OmErrC_ok) {
            return nullptr;
        }
    }
    return ririz;
}

void BM_PersonListSearch(benchmark::State& state)
{
    auto ririz = ririz_with_people(static_cast<int>(state.range(0)));
    if (ririz == nullptr) {
        state.SkipWithError("no people");
        return;
    }
    OmDPersonListQt list(*ririz, false, -1, "", "", "", nullptr);
    list.resize(254, 400);
    list.show();
    QCoreApplication::processEvents();
    // Typing and deleting a letter: a narrow and a wide match in turn.
    const QString texts[] = {"an", "a"};
    // Leaving case aside, "an" occurs only in the names with Ann and Dan, 286 of 1000, while "a"
    // occurs in every name through Surname. Taking them in turn means that no pass repeats the
    // search before it.
    int n = 0;
    for (auto _ : state) {
        list.search_changed(texts[n++ % 2]);
        QCoreApplication::processEvents();
    }
    // The rows left by the last search: that is "an" after an odd number of passes and "a" after
    // an even one.
    state.counters["rows"] = list.personList->topLevelItemCount();
}
BENCHMARK(BM_PersonListSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GroupViewRefill(benchmark::State& state)
{
    const int members = 200;
    const int prayers = static_cast<int>(state.range(0));
    auto ririz = ririz_with_people(members * 2);
    OmDGroup* group = nullptr;
    OmDPrayerType* type = nullptr;
    // The null test comes first, as the calls after it use the ririz.
    if (ririz == nullptr || ririz->person().add_group(group) != OmErrC_ok ||
        ririz->prayer().add_type(type) != OmErrC_ok) {
        state.SkipWithError("no group");
        return;
    }
    group->set_summary("Choir");
    const OmIdString people = ririz->person().find_people("");
    for (int i = 0; i < members; ++i) {
        // Takes rows 0, 2, 4 up to 398 as members, which needs the 400 persons made above. The odd
        // rows stay outside the group.
        ririz->person().edit_person_id(people.get_row_id(i * 2).m_id)->add_group(group->get_id());
    }
    for (int i = 0; i < prayers; ++i) {
        OmDPrayer* prayer = nullptr;
        if (ririz->prayer().add_prayer(prayer, type->get_id()) != OmErrC_ok) {
            state.SkipWithError("no prayer");
            return;
        }
        // Goes round the list of people, so members and others get prayers in turn. With 400 rows,
        // 1000 prayers give each person two or three.
        prayer->set_person(people.get_row_id(i % people.size()).m_id);
        // Every third prayer belongs to the group, 334 of 1000, and the others get -1. Every
        // seventh is marked as a contact, so the two overlap at multiples of 21.
        prayer->set_prayergroup(i % 3 == 0 ? group->get_id() : -1);
        prayer->set_contact(i % 7 == 0);
    }
    OmDEntryViewQt viewer;
    viewer.resize(400, 600);
    viewer.show();
    if (viewer.initialise(*ririz, OmId(group->get_id()), false) != OmErrC_ok) {
        state.SkipWithError("initialise failed");
        return;
    }
    // The viewer chooses the page, so the cast checks that it is the group page; otherwise the
    // result is null.
    auto* page = dynamic_cast<OmDGroupViewQt*>(viewer.get_page());
    if (page == nullptr) {
        state.SkipWithError("no group page");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        page->update_display();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = page->personList->topLevelItemCount();
    // This value is static and outlives the ririz. A group id left in it would refer to a database
    // that is gone when the next run starts.
    OmDPrayer::set_currentgroup(-1);
}
BENCHMARK(BM_GroupViewRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return om_bench_ririz_screens_main(argc, argv);
}
