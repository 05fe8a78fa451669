// How fast a setup run follows a tool that floods its output: the flood tool writing to /dev/null against
// the same tool driven by a real Launcher, which cuts every line and hands it to handle. Rounds alternate
// so both see the same machine; the medians and their ratio are printed, and every line must arrive.

#include "app/launcher.h"
#include "bench_support.h"
#include "core/game/locations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::string scratch = (std::filesystem::temp_directory_path() / "kelvane-bench-XXXXXX").string();
    if (!::mkdtemp(scratch.data()))
        return 1;
    std::filesystem::path root = scratch;
    ::setenv("HOME", root.c_str(), 1);
    QCoreApplication application(argc, argv);

    std::filesystem::path bundle = root / "Kelvane Launcher.app";
    std::filesystem::path runtime = bundle / "Contents" / "Resources" / kelvane::runtimeName;
    std::filesystem::create_directories(runtime);
    std::ofstream(bundle / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict></dict></plist>\n";
    std::filesystem::create_symlink(FLOOD_SETUP_PATH, runtime / "KV1Setup");

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> floor, launcher;
    long long lines = 0;
    bench::SilentServices services;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        QProcess alone;
        alone.setStandardOutputFile(QProcess::nullDevice());
        clock.start();
        alone.start(FLOOD_SETUP_PATH, {});
        alone.waitForFinished(-1);
        floor.push_back(clock.nsecsElapsed() / 1e6);

        kelvane::Launcher driven(services, bundle);
        long long changes = 0;
        QObject::connect(&driven, &kelvane::Launcher::progressChanged, [&] { ++changes; });
        QObject::connect(&driven, &kelvane::Launcher::runningChanged, [&] {
            if (!driven.running())
                application.quit();
        });
        driven.add({ QUrl::fromLocalFile("/nothing") });
        clock.restart();
        driven.install();
        application.exec();
        launcher.push_back(clock.nsecsElapsed() / 1e6);
        if (!driven.installed() || changes != 1000000) {
            std::fprintf(stderr, "round %d: %lld progress lines reached handle, installed %d\n", round, changes,
                driven.installed());
            return 1;
        }
        lines += changes;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    double alone = bench::median(floor), driven = bench::median(launcher);
    std::printf("flood to /dev/null median %.1f ms, through the Launcher median %.1f ms, ratio %.2f (%d rounds, %lld "
                "lines handled)\n",
        alone, driven, driven / alone, rounds, lines);
    return 0;
}
