// The image library at growing folder sizes, offscreen: the first ten
// thumbnails of a folder while the loader thread reads the rest (the GUI
// thread must not wait for decodes; target: first thumbnails within
// 100 ms), the GUI thread's share of a whole strip when the loader has read
// everything, scrolling the strip, and the cache's purge.
#include "LibImage/qt/omimagebrowserqt.h"
#include "LibImage/qt/omimagecacheqt.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A folder of n small pictures, made once per size for the program's run.
const std::vector<std::string>& folder(int n)
{
    // Both statics live until the program exits, when QTemporaryDir removes the files. A std::map
    // never moves its values, so a reference returned for one size stays valid while folders of
    // other sizes are added.
    static QTemporaryDir root;
    static std::map<int, std::vector<std::string>> made;
    auto it = made.find(n);
    if (it != made.end()) {
        return it->second;
    }
    std::vector<std::string>& paths = made[n];
    QDir dir(root.path());
    dir.mkdir(QString::number(n));
    for (int i = 0; i < n; ++i) {
        QImage image(96, 72, QImage::Format_RGB32);
        // The hue moves on by 37 degrees and wraps at 360, so picture 10 gets 370 % 360 = 10.
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
        // Each size has its own subfolder, and the number is padded to five digits, so that names
        // sort in number order: n = 100 and i = 7 give 100/img00007.png.
        const QString path = dir.filePath(QString("%1/img%2.png").arg(n).arg(i, 5, 10, QChar('0')));
        image.save(path, "PNG");
        paths.push_back(path.toStdString());
    }
    return paths;
}

// Both conditions must hold: nothing queued, and the last path's picture loaded. The paths must
// not be empty, since back() needs an element.
bool all_read(OmImageCacheQt& cache, const std::vector<std::string>& paths)
{
    return cache.get_nqueued() == 0 && cache.get_image(paths.back())->is_loaded();
}

void BM_FirstThumbnails(benchmark::State& state)
{
    const std::vector<std::string>& paths = folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<OmImageCacheQt>(OmImageQt::e_Pixmap);
        cache->start_load_thread();
        OmImageBrowserQt browser(*cache);
        QGraphicsView view(&browser);
        view.resize(800, 120);
        state.ResumeTiming();
        cache->load_replace(paths);
        browser.load_images(paths, {}, true, true, 9);
        state.PauseTiming();
        cache->stop_load_thread();
        cache.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstThumbnails)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WholeStripAfterLoader(benchmark::State& state)
{
    const std::vector<std::string>& paths = folder(static_cast<int>(state.range(0)));
    OmImageCacheQt cache(OmImageQt::e_Pixmap);
    cache.start_load_thread();
    cache.load_replace(paths);
    // Polls before the timed loop starts, so the wait for the loader is not measured; yielding
    // leaves the processor to its thread.
    while (!all_read(cache, paths)) {
        QThread::yieldCurrentThread();
    }
    cache.stop_load_thread();
    for (auto _ : state) {
        // A new browser for each iteration over the one filled cache; its destruction is timed
        // too.
        OmImageBrowserQt browser(cache);
        browser.load_images(paths, {}, true, false, 49);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WholeStripAfterLoader)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ScrollStrip(benchmark::State& state)
{
    const std::vector<std::string>& paths = folder(static_cast<int>(state.range(0)));
    OmImageCacheQt cache(OmImageQt::e_Pixmap);
    OmImageBrowserQt browser(cache);
    QGraphicsView view(&browser);
    view.resize(800, 120);
    view.show();
    browser.load_images(paths, {}, true, false, -1);
    QScrollBar* bar = view.horizontalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Moves on by 400, half the view's width, and wraps: with a maximum of 1000 the values run
        // 0, 400, 800, 199. The + 1 makes the maximum itself reachable and keeps the divisor above
        // zero when there is nothing to scroll.
        bar->setValue((step++ * 400) % (bar->maximum() + 1));
        // grab() paints the viewport at once, without waiting for the event loop, so each step
        // pays for its own drawing.
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(BM_ScrollStrip)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PurgeCache(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string>& paths = folder(n);
    OmImageCacheQt cache(OmImageQt::e_Pixmap);
    for (auto _ : state) {
        state.PauseTiming();
        cache.set_cache_size(0);
        for (const std::string& p : paths) {
            cache.get_image(p)->load(true);
        }
        // Set after the loads and with the timing paused, so that the purge call alone is timed. A
        // folder of 1000 gets 100.
        cache.set_cache_size(n / 10);
        state.ResumeTiming();
        cache.purge_cache();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PurgeCache)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize takes the library's own flags out of argv; whatever is left then counts as
    // unrecognized and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
