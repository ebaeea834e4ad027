// The ririz entry screens offscreen: a keystroke in the details text of the
// entry details page (which writes the text into the entry and redisplays
// the whole form) for an event with 10 and 60 further variables.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

void BM_DetailsKeystroke(benchmark::State& state)
{
    const int variables = static_cast<int>(state.range(0));
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    if (ririz->load("", false, "", false, false, false) != OmErrC_ok) {
        state.SkipWithError("load failed");
        return;
    }
    OmDEvent* event = nullptr;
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
    QCoreApplication::processEvents();
    std::string text;
    for (auto _ : state) {
        text += 'x';
        page.ui.entryDetails->setPlainText(QString::fromStdString(text));
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(event->get_text().size());
    state.counters["variables"] = page.ui.variableForm->get_nitems();
    ririz->revert_object(event->get_id());
}
BENCHMARK(BM_DetailsKeystroke)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    om_ririz_register_classes();
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
