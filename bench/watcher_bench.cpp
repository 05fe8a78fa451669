// The Mods watcher following edits of a game's Mods.ini as the launcher uses it: every refresh notes the
// new state as seen. Each round changes one byte near the start of the file and waits for the refresh. A
// 1 ms heartbeat on the main thread measures its longest stall; peak memory is measured from outside.
//   watcher_bench <game folder> [rounds]

#include "app/mods_watcher.h"
#include "core/mods/mods_ini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: watcher_bench <game folder> [rounds]\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    const std::filesystem::path game = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });
    heartbeat.start(1);
    waitFor([] { return false; }, 50);

    int refreshes = 0;
    kelvane::ModsWatcher* watcher = nullptr;
    kelvane::ModsWatcher instance(game, [&] {
        ++refreshes;
        watcher->noteSeen();
    });
    watcher = &instance;
    watcher->setActive(true);
    waitFor([] { return false; }, 200);

    const std::filesystem::path ini = kelvane::modsIniURL(game);
    int file = ::open(ini.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0) {
        std::fprintf(stderr, "cannot open %s\n", ini.c_str());
        return 1;
    }
    int seen = 0;
    for (int round = 0; round < rounds; ++round) {
        // "[Mods]\nEnabled=A": the name's letter changes each round.
        char letter = static_cast<char>('B' + round % 20);
        if (::pwrite(file, &letter, 1, 15) != 1)
            return 1;
        if (waitFor([&] { return refreshes > round; }, 20000))
            ++seen;
    }
    ::close(file);
    std::printf("refreshes seen %d of %d, longest main-thread stall %.1f ms\n", seen, rounds, longestGap / 1e6);
    return seen == rounds ? 0 : 1;
}
