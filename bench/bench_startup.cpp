// How long a user waits for the planner: the real program's start-up, from
// the moment the process is started to the first paint of its window, to
// the first paint of the task tree's rows, and, on an X server, to the
// first frame on the screen that shows those rows, with a generated project
// of 30, 1k and 10k open tasks named on its command line. Each run is a
// process of its own (this program again, started with the file), so the
// toolkit's and the libraries' one-time costs are counted as a user pays
// them. The sizes are run in turn, round after round, and the medians are
// reported: offscreen, and on the X server named by DISPLAY when there is
// one (a real display costs about twice as much as offscreen drawing).
//
// A frame painted while the window has more work queued reaches the X
// server only when the program next waits for events, so on a display the
// rows are looked for on the screen itself: this program reads the strip
// of the screen where the tree's first rows lie, a few milliseconds apart,
// until it holds text. With --core N the started programs run on core N and
// this one, which reads the screen, is left free.
//
// With --peak, the program is started on the planner file FILE instead (a
// copy of it in a fresh home each time), and the figure is the process's
// highest resident memory once the window has loaded the result of its
// first background pass: what the user's machine must hold to open it.
//
//   bench_startup [--rounds N] [--sizes 30,1000,10000] [--platforms offscreen,xcb] [--core N]
//   bench_startup --peak FILE [--rounds N] [--platforms offscreen]
#include "AppRadaruDidizar/main/appproject.h"
#include "benchplanwindow.h"

#include "LibDatabase/qt/setup/omdatasetupqt.h"
#include "LibGui/qt/framework/omqtapp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QTreeWidget>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

const char* const C_ChildVar = "OM_BENCH_STARTUP_CHILD";
const char* const C_PeakVar = "OM_BENCH_STARTUP_PEAK";
// Set for a started program whose rows are looked for on the screen: it
// reports where the tree lies and waits to be ended.
const char* const C_ScreenVar = "OM_BENCH_STARTUP_SCREEN";
const char* const C_Marker = "startup-times";
const char* const C_TreeMarker = "startup-tree";
const char* const C_PeakMarker = "startup-peak";
constexpr int C_ChildTimeoutMs = 120000;
// The strip of the tree looked at on the screen, and the dark pixels that
// make it rows of text rather than an empty view.
constexpr int C_StripWidth = 240;
constexpr int C_StripHeight = 60;
constexpr int C_TextPixels = 40;
constexpr int C_ScreenPollMs = 3;

std::int64_t monotonic_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// In the started program: notes the window's first paint and the first
// paint of the tree's rows once the project is in it, prints both and ends
// the process at once (what comes after is not start-up). When the screen
// is watched, it says where the tree lies at the first paint and waits
// instead: ended now, the rows might never reach the screen.
class Milestones final : public QObject
{
public:
    explicit Milestones(bool screen) : m_screen(screen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_done) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* w = widget != nullptr ? qobject_cast<RirizMainQt*>(widget->window()) : nullptr;
        if (w == nullptr) {
            return false;
        }
        const std::int64_t now = monotonic_ns();
        auto* tree = w->findChild<QTreeWidget*>("treeView");
        if (m_firstPaint < 0) {
            m_firstPaint = now;
            if (m_screen && tree != nullptr) {
                const QPoint at = tree->viewport()->mapToGlobal(QPoint(0, 0));
                std::printf("%s %d %d\n", C_TreeMarker, at.x(), at.y());
                std::fflush(stdout);
            }
        }
        // The window paints its loaded file before it counts the load as
        // complete: the rows of the tree, painted, are the sign.
        if (tree != nullptr && widget == tree->viewport() && w->get_ririz().is_loaded() &&
            tree->topLevelItemCount() > 0) {
            std::printf("%s %lld %lld\n", C_Marker, static_cast<long long>(m_firstPaint),
                        static_cast<long long>(now));
            std::fflush(stdout);
            if (!m_screen) {
                std::_Exit(0);
            }
            m_done = true;
        }
        return false;
    }

private:
    const bool m_screen;
    bool m_done = false;
    std::int64_t m_firstPaint = -1;
};

// The process's highest resident memory so far, in KiB; -1 when unknown.
long peak_kib()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// In the started program for --peak: once the window has loaded the result
// of its project's first pass and no pass runs, prints the highest resident
// memory and ends the process at once.
void watch_first_pass(QObject& owner)
{
    auto* poll = new QTimer(&owner);
    QObject::connect(poll, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<RirizMainQt*>(top);
            if (w == nullptr || !w->get_ririz().is_loaded()) {
                continue;
            }
            const Zizev& project = w->get_ririz();
            if (project.get_recalc_count() >= 1 && project.get_recalc_state() != 2) {
                std::printf("%s %ld\n", C_PeakMarker, peak_kib());
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
    });
    poll->start(50);
}

// The program's own start-up, as its main() runs it.
int run_program(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    OmQtApp qtapp(argc, argv);
    Milestones milestones(qEnvironmentVariableIsSet(C_ScreenVar));
    if (qEnvironmentVariableIsSet(C_PeakVar)) {
        watch_first_pass(qtapp);
    } else {
        qtapp.installEventFilter(&milestones);
    }
    QTimer::singleShot(C_ChildTimeoutMs, [] {
        std::fprintf(stderr, "the project was not shown in time\n");
        std::_Exit(2);
    });
    AppProject project(argc, argv, qtapp);
    OmDataSetupQt::install();
    omhandle_error(project.start(), 3);
    return 1;
}

struct Times {
    double paint_ms = 0.0;
    double shown_ms = 0.0;
    // On an X server: when the screen first showed the rows; else 0.
    double screen_ms = 0.0;
};

// Started programs run on this core when it is not negative.
int s_childCore = -1;

class ChildProcess final : public QProcess
{
protected:
    void setupChildProcess() override
    {
        if (s_childCore >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(s_childCore, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
    }
};

// Whether the strip of the screen at `at` holds rows of text: a light view
// with enough dark pixels in it. An empty view is plain light, the screen
// before the window is drawn plain dark.
bool rows_on_screen(const QPoint& at)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return false;
    }
    const QImage strip =
        screen->grabWindow(0, at.x(), at.y(), C_StripWidth, C_StripHeight).toImage();
    int dark = 0;
    int light = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const int grey = qGray(strip.pixel(x, y));
            dark += grey < 96 ? 1 : 0;
            light += grey > 200 ? 1 : 0;
        }
    }
    return dark >= C_TextPixels && light * 2 >= strip.width() * strip.height();
}

bool run_once(const QString& self, const std::string& file, const std::string& platform, Times& out)
{
    ChildProcess child;
    const bool screen = platform == "xcb";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(C_ChildVar, "1");
    env.insert("QT_QPA_PLATFORM", QString::fromStdString(platform));
    if (screen) {
        env.insert(C_ScreenVar, "1");
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::int64_t started = monotonic_ns();
    child.start(self, {QString::fromStdString(file)});
    if (!child.waitForStarted(C_ChildTimeoutMs)) {
        return false;
    }
    std::string output;
    bool times = false;
    bool placed = false;
    QPoint tree;
    const auto take_lines = [&] {
        output += child.readAllStandardOutput().toStdString();
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string marker;
            long long a = 0;
            long long b = 0;
            if (!(words >> marker >> a >> b)) {
                continue;
            }
            if (marker == C_Marker) {
                out.paint_ms = static_cast<double>(a - started) / 1e6;
                out.shown_ms = static_cast<double>(b - started) / 1e6;
                times = true;
            } else if (marker == C_TreeMarker) {
                tree = QPoint(static_cast<int>(a), static_cast<int>(b));
                placed = true;
            }
        }
    };
    const std::int64_t deadline = started + (C_ChildTimeoutMs + 10000) * 1000000LL;
    while (child.state() != QProcess::NotRunning && monotonic_ns() < deadline) {
        child.waitForReadyRead(C_ScreenPollMs);
        take_lines();
        if (!screen && times) {
            break;
        }
        if (screen && placed && rows_on_screen(tree)) {
            out.screen_ms = static_cast<double>(monotonic_ns() - started) / 1e6;
            break;
        }
    }
    if (child.state() != QProcess::NotRunning) {
        if (!screen) {
            child.waitForFinished(C_ChildTimeoutMs);
        }
        child.kill();
        child.waitForFinished();
    }
    take_lines();
    return times && (!screen || out.screen_ms > 0.0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::vector<std::string> parse_list(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

// One start of the program on a copy of `file` in a fresh home; its peak in
// KiB, or -1 when it did not get that far.
long peak_once(const QString& self, const std::string& file, const std::string& platform)
{
    QTemporaryDir home;
    const QString copy = home.filePath("project.omp");
    if (!QFile::copy(QString::fromStdString(file), copy)) {
        return -1;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(C_ChildVar, "1");
    env.insert(C_PeakVar, "1");
    env.insert("QT_QPA_PLATFORM", QString::fromStdString(platform));
    env.insert("HOME", home.path());
    for (const char* sub : {"config", "cache", "data"}) {
        QDir(home.path()).mkpath(sub);
    }
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {copy});
    if (!child.waitForFinished(C_ChildTimeoutMs + 10000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    std::istringstream lines(child.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string marker;
        long kib = -1;
        if (words >> marker >> kib && marker == C_PeakMarker) {
            return kib;
        }
    }
    return -1;
}

int report_peaks(const QString& self, const std::string& file, int rounds,
                 const std::vector<std::string>& platforms)
{
    for (const std::string& platform : platforms) {
        std::vector<double> mib;
        std::printf("%s: peak resident memory once the first pass is loaded, MiB:",
                    platform.c_str());
        for (int round = 0; round < rounds; ++round) {
            const long kib = peak_once(self, file, platform);
            if (kib < 0) {
                std::printf("\n%s: the program did not load its first pass\n", file.c_str());
                return 1;
            }
            mib.push_back(static_cast<double>(kib) / 1024.0);
            std::printf(" %.1f", mib.back());
            std::fflush(stdout);
        }
        std::printf("; median %.1f\n", median(mib));
    }
    return 0;
}

std::vector<int> parse_sizes(const std::string& text)
{
    std::vector<int> out;
    for (const std::string& item : parse_list(text)) {
        out.push_back(std::stoi(item));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(C_ChildVar)) {
        return run_program(argc, argv);
    }
    int rounds = 5;
    std::string peakFile;
    std::vector<int> sizes = {30, 1000, 10000};
    // The X server too when there is one.
    std::vector<std::string> platforms = {"offscreen"};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        platforms.emplace_back("xcb");
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--sizes") {
            sizes = parse_sizes(argv[i + 1]);
        } else if (flag == "--platforms") {
            platforms = parse_list(argv[i + 1]);
        } else if (flag == "--peak") {
            peakFile = argv[i + 1];
        } else if (flag == "--core") {
            s_childCore = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--rounds N] [--sizes 30,1000,10000] "
                         "[--platforms offscreen,xcb] [--core N] | --peak FILE [--rounds N] "
                         "[--platforms offscreen]\n",
                         argv[0]);
            return 1;
        }
    }
    // On an X server this program reads the screen the started ones draw on.
    const bool screen = std::find(platforms.begin(), platforms.end(), "xcb") != platforms.end();
    qputenv("QT_QPA_PLATFORM", screen ? "xcb" : "offscreen");
    QTemporaryDir home;
    om_bench_private_home(home);
    QGuiApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    const QString self = QCoreApplication::applicationFilePath();
    if (!peakFile.empty()) {
        return report_peaks(self, peakFile, rounds, platforms);
    }

    std::vector<std::string> files;
    for (int size : sizes) {
        files.push_back(planner_file("startup", size));
    }
    // Each platform's sizes in turn, round after round.
    std::vector<std::vector<std::vector<Times>>> runs(
        platforms.size(), std::vector<std::vector<Times>>(sizes.size()));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < platforms.size(); ++p) {
            for (std::size_t s = 0; s < sizes.size(); ++s) {
                Times t;
                if (!run_once(self, files[s], platforms[p], t)) {
                    std::fprintf(stderr, "the program on %d tasks (%s) did not show its project\n",
                                 sizes[s], platforms[p].c_str());
                    return 1;
                }
                runs[p][s].push_back(t);
            }
        }
    }
    for (std::size_t p = 0; p < platforms.size(); ++p) {
        std::string where = platforms[p];
        if (where == "xcb") {
            where += " on " + qEnvironmentVariable("DISPLAY").toStdString();
        }
        std::printf("%s\n", where.c_str());
        const bool onScreen = platforms[p] == "xcb";
        std::printf("%8s %16s %16s%s   (median of %d runs)\n", "tasks", "first paint ms",
                    "rows painted ms", onScreen ? "   rows on screen ms" : "", rounds);
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            std::vector<double> paint;
            std::vector<double> shown;
            std::vector<double> seen;
            for (const Times& t : runs[p][s]) {
                paint.push_back(t.paint_ms);
                shown.push_back(t.shown_ms);
                seen.push_back(t.screen_ms);
            }
            std::printf("%8d %16.1f %16.1f", sizes[s], median(paint), median(shown));
            if (onScreen) {
                std::printf(" %20.1f", median(seen));
            }
            std::printf("\n");
        }
    }
    return 0;
}
