// The window under load, measured on the real MainView over a real Launcher (offscreen unless the
// platform says otherwise):
//   first-frame: the window's first frame with 200 and 1,000 mods against the same window with 10, rounds
//     alternating;
//   flood: a setup tool printing 1,000,000 PROGRESS lines while the window is shown, against the tool writing
//     to /dev/null, with the longest gap between two frames;
//   refresh: pressing the refresh button on a game whose mods hold the files bench/make-game writes, with
//     the longest gap between two frames.
// The window is asked for a frame every 16 ms, as a display would, so a gap longer than that is time the
// main thread could not paint.

#include "app/launcher.h"
#include "bench_support.h"
#include "core/game/locations.h"
#include "main_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Frames of a shown window, asked for at the display's rate; the longest gap between two.
class FrameWatch {
public:
    explicit FrameWatch(QQuickWindow& window)
    {
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
            qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            ++frames;
        });
        QObject::connect(&m_tick, &QTimer::timeout, &window, &QQuickWindow::update);
        m_tick.start(16);
        m_clock.start();
    }
    void restart()
    {
        m_last = -1;
        m_longest = 0;
        frames = 0;
    }
    double longestGapMs() const { return m_longest / 1e6; }
    long long frames = 0;

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = -1;
    qint64 m_longest = 0;
};

void spin(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void makeMods(const fs::path& folder, int count)
{
    for (int index = 0; index < count; ++index) {
        fs::path mod = folder / ("Mod " + std::to_string(10000 + index)) / "System";
        fs::create_directories(mod);
        std::ofstream(mod / "Mod.u") << "code\n";
    }
}

int firstFrame(const fs::path& bundle, int rounds)
{
    // Every row is built, so the window must stay as quick with a long list as with a short one.
    const int sizes[] = { 10, 200, 1000 };
    fs::path game = kelvane::gameURL();
    std::ofstream(game / ".kv1-installed") << "edition=US 1.53: exact\n";
    for (int size : sizes)
        makeMods(game / ("Mods-" + std::to_string(size)), size);
    bench::SilentServices services;
    std::vector<double> times[std::size(sizes)];
    for (int round = 0; round < rounds * static_cast<int>(std::size(sizes)); ++round) {
        size_t which = static_cast<size_t>(round) % std::size(sizes);
        int size = sizes[which];
        fs::rename(game / ("Mods-" + std::to_string(size)), kelvane::modsURL());
        QElapsedTimer clock;
        clock.start();
        kelvane::Launcher launcher(services, bundle);
        kelvane::MainWindow window;
        window.open(launcher);
        bool drawn = false;
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        window.show();
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times[which].push_back(clock.nsecsElapsed() / 1e6);
        if (static_cast<int>(launcher.mods().size()) != size)
            return std::fprintf(stderr, "%zu mods listed, %d expected\n", launcher.mods().size(), size), 1;
        fs::rename(kelvane::modsURL(), game / ("Mods-" + std::to_string(size)));
    }
    double few = bench::median(times[0]);
    std::printf("first frame: %d mods median %.1f ms", sizes[0], few);
    for (size_t which = 1; which < std::size(sizes); ++which) {
        double many = bench::median(times[which]);
        std::printf(", %d mods median %.1f ms (ratio %.2f)", sizes[which], many, many / few);
    }
    std::printf(" (%d rounds each)\n", rounds);
    return 0;
}

int flood(const fs::path& bundle, int rounds)
{
    fs::path runtime = bundle / "Contents" / "Resources" / kelvane::runtimeName;
    fs::create_symlink(FLOOD_SETUP_PATH, runtime / "KV1Setup");
    bench::SilentServices services;
    kelvane::Launcher launcher(services, bundle);
    kelvane::MainWindow window;
    window.open(launcher);
    window.show();
    FrameWatch frames(window);
    spin(300);
    std::vector<double> alone, driven, gaps;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        clock.start();
        tool.start(FLOOD_SETUP_PATH, {});
        tool.waitForFinished(-1);
        alone.push_back(clock.nsecsElapsed() / 1e6);

        launcher.add({ QUrl::fromLocalFile("/nothing") });
        frames.restart();
        clock.restart();
        launcher.install();
        // Counted from here: starting a run puts the bar back to zero, which is no line of the tool's.
        long long changes = 0;
        QMetaObject::Connection counting
            = QObject::connect(&launcher, &kelvane::Launcher::progressChanged, [&] { ++changes; });
        while (launcher.running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        driven.push_back(clock.nsecsElapsed() / 1e6);
        gaps.push_back(frames.longestGapMs());
        QObject::disconnect(counting);
        if (changes != 1000000)
            return std::fprintf(stderr, "round %d: %lld progress lines reached handle\n", round, changes), 1;
        fs::remove(kelvane::gameURL() / ".kv1-installed");
    }
    double floor = bench::median(alone), followed = bench::median(driven);
    std::printf("flood with the window shown: tool to /dev/null median %.1f ms, through the window's Launcher median "
                "%.1f ms, ratio %.2f; longest frame gap median %.1f ms, worst %.1f ms (%d rounds)\n",
        floor, followed, followed / floor, bench::median(gaps), *std::max_element(gaps.begin(), gaps.end()), rounds);
    return 0;
}

int refresh(const fs::path& bundle, int rounds)
{
    bench::SilentServices services;
    std::ofstream(kelvane::gameURL() / ".kv1-installed") << "edition=US 1.53: exact\n";
    kelvane::Launcher installed(services, bundle);
    kelvane::MainWindow window;
    window.open(installed);
    window.show();
    FrameWatch frames(window);
    spin(300);
    QQuickItem* button = window.mainView()->findChild<QQuickItem*>(QStringLiteral("refresh"));
    if (!button)
        return std::fprintf(stderr, "no refresh button\n"), 1;
    std::vector<double> gaps, scans;
    for (int round = 0; round < rounds; ++round) {
        frames.restart();
        spin(50);
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(button, "press");
        scans.push_back(clock.nsecsElapsed() / 1e6);
        // Long enough for the walk on the thread pool to end and its result to be applied.
        spin(500);
        gaps.push_back(frames.longestGapMs());
    }
    std::printf("refresh with the window shown, %zu mods: press returned in median %.1f ms; longest frame gap median "
                "%.1f ms, worst %.1f ms (%d rounds)\n",
        installed.mods().size(), bench::median(scans), bench::median(gaps), *std::max_element(gaps.begin(), gaps.end()),
        rounds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return std::fprintf(stderr, "usage: window_bench first-frame|flood|refresh [rounds] [game folder to copy]\n"),
               2;
    std::string what = argv[1];
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    std::string scratch = (fs::temp_directory_path() / "kelvane-window-bench-XXXXXX").string();
    if (!::mkdtemp(scratch.data()))
        return 1;
    fs::path root = scratch;
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("KELVANE_RELEASES_URL", "http://127.0.0.1:9/feed", 1);
    if (argc > 3) {
        fs::create_directories(kelvane::gameURL().parent_path());
        fs::rename(argv[3], kelvane::gameURL());
    }
    fs::create_directories(kelvane::gameURL());
    QGuiApplication application(argc, argv);
    kelvane::prepareApplication(KELVANE_BUNDLE_RESOURCES);
    fs::path bundle = root / "Kelvane Launcher.app";
    fs::create_directories(bundle / "Contents" / "Resources" / kelvane::runtimeName);
    std::ofstream(bundle / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict></dict></plist>\n";

    int status = what == "first-frame" ? firstFrame(bundle, rounds)
        : what == "flood"              ? flood(bundle, rounds)
        : what == "refresh"            ? refresh(bundle, rounds)
                                       : 2;
    if (argc > 3)
        fs::rename(kelvane::gameURL(), argv[3]);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
