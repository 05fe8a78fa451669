"""Runs the cases of bench/window-start (see there) and prints their figures."""
import http.server
import os
import random
import shutil
import signal
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading

rounds, build, against = int(sys.argv[1]), sys.argv[2], sys.argv[3]
# Each language of BENCH_LANGUAGES (e.g. "ru,de") adds the launcher's cases with that translation loaded.
languages = [language for language in os.environ.get("BENCH_LANGUAGES", "").split(",") if language]
LAUNCHER = "Kelvane Launcher.app/Contents/Linux/Launcher"
MODS, FILES_PER_MOD = 50, 200
IDLE_EVERY = 4
work = tempfile.mkdtemp(prefix="kelvane-window-start-")


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0], values[0]
    low, middle, high = statistics.quantiles(values, n=4, method="inclusive")
    return middle, low, high


def installed_home(home):
    game = os.path.join(home, ".local/share/Kelvane/game")
    for folder in ("System", "Maps", "Save", "KelvaneData"):
        os.makedirs(os.path.join(game, folder), exist_ok=True)
    with open(os.path.join(game, ".kv1-installed"), "w") as marker:
        marker.write("edition=US 1.53: exact\n")
    names = [f"Mod{number:02d}" for number in range(MODS)]
    for name in names:
        for index in range(FILES_PER_MOD):
            # Only game folders, so that no notice of misplaced files grows the window.
            folder = os.path.join(game, "Mods", name, ("System", "Maps")[index % 2])
            os.makedirs(folder, exist_ok=True)
            open(os.path.join(folder, f"{name}_{index}.u"), "w").close()
    with open(os.path.join(game, "KelvaneData/Mods.ini"), "w") as ini:
        ini.write("[Mods]\n" + "".join(f"Enabled={name}\n" for name in names))


class Feed(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b'{"releases": []}'
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    # Each launcher refuses the throw-away certificate mid-handshake; that is the expected end of a visit.
    def handle_error(self, request, address):
        pass


def https_feed():
    key, certificate = os.path.join(work, "key.pem"), os.path.join(work, "certificate.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-keyout", key, "-out", certificate], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server = QuietServer(("127.0.0.1", 0), Feed)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"https://127.0.0.1:{server.server_address[1]}/feed"


def start_services():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        character = os.read(read, 1)
        if not character:
            raise RuntimeError("Xvfb reported no display")
        display += character
    os.close(read)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            f"--address=unix:path={work}/bus", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return xvfb, bus, ":" + display.decode().strip(), bus.stdout.readline().strip()


def main():
    wait = os.path.join(build, "bench/first_frame_wait")
    programs = {"bare": os.path.join(build, "bench/bare_window"), "themed": os.path.join(build, "bench/themed_window"),
                "fresh": os.path.join(build, LAUNCHER), "mods": os.path.join(build, LAUNCHER)}
    if against:
        programs["base-fresh"] = programs["base-mods"] = os.path.join(against, LAUNCHER)
    for language in languages:
        programs[f"fresh.{language}"] = programs[f"mods.{language}"] = os.path.join(build, LAUNCHER)
    homes = {"mods": os.path.join(work, "mods-home"), "base-mods": os.path.join(work, "base-mods-home")}
    homes.update({f"mods.{language}": os.path.join(work, f"mods-{language}-home") for language in languages})
    for home in homes.values():
        installed_home(home)
    cases = [f"{name}-{renderer}" for name in programs for renderer in ("sw", "gl")]
    feed = https_feed()
    xvfb, bus, display, bus_address = start_services()
    runs = {case: [] for case in cases}
    order = random.Random(20)
    try:
        for round_index in range(rounds):
            idle = round_index % IDLE_EVERY == IDLE_EVERY - 1
            for case in order.sample(cases, len(cases)):
                name, renderer = case.rsplit("-", 1)
                home = homes.get(name)
                if home is None:
                    home = os.path.join(work, "fresh-home")
                    shutil.rmtree(home, ignore_errors=True)
                    os.makedirs(home)
                environment = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "HOME": home, "DISPLAY": display,
                               "DBUS_SESSION_BUS_ADDRESS": bus_address, "QT_QPA_PLATFORM": "xcb",
                               "XDG_RUNTIME_DIR": work, "XDG_CACHE_HOME": os.path.join(work, "cache-" + name),
                               "KELVANE_RELEASES_URL": feed}
                if renderer == "sw":
                    environment["QT_QUICK_BACKEND"] = "software"
                if "." in name:
                    language = name.split(".")[1]
                    environment.update({"LANGUAGE": language, "LANG": f"{language}_{language.upper()}.UTF-8"})
                timing = ["-d", "2", "-i", "5"] if idle else ["-d", "0.5", "-i", "0.01"]
                line = subprocess.run([wait, "-l", case, "-x", str(xvfb.pid), *timing, "--", programs[name]],
                                      env=environment, capture_output=True, text=True).stdout
                fields = dict(field.split("=", 1) for field in line.split())
                if fields.get("ok") != "1":
                    print(f"{case}: no first frame ({fields.get('reason', line.strip())})", file=sys.stderr)
                    continue
                fields["round"], fields["idle"] = round_index, idle
                runs[case].append(fields)
    finally:
        for process in (bus, xvfb):
            process.send_signal(signal.SIGTERM)
            process.wait()
        shutil.rmtree(work, ignore_errors=True)
    report(runs)


def english(case):
    name, renderer = case.rsplit("-", 1)
    return f"{name.split('.')[0]}-{renderer}" if "." in name else ""


def idle_rss(runs, case):
    idle = [int(run["rss_kb"]) for run in runs.get(case, []) if run["idle"] and "rss_kb" in run]
    return statistics.median(idle) if idle else None


def report(runs):
    def first(case):
        return {run["round"]: float(run["frame_ms"]) for run in runs[case]}

    print(f"first frame (ms, median [IQR]) over {rounds} interleaved rounds; ratios are per round, median [IQR]")
    for renderer in ("sw", "gl"):
        floor = first(f"bare-{renderer}")
        for case in [case for case in runs if case.endswith(renderer)]:
            times = first(case)
            if not times:
                continue
            middle, low, high = quartiles(list(times.values()))
            ratios = [times[r] / floor[r] for r in times if r in floor]
            text = f"  {case:16} {middle:6.1f} [{low:.1f}–{high:.1f}]"
            if ratios and not case.startswith("bare"):
                text += " ×bare %.2f [%.2f–%.2f]" % quartiles(ratios)
            for label, other in (("base", "base-" + case), ("en", english(case))):
                base = first(other) if other in runs else {}
                paired = [times[r] / base[r] for r in times if r in base]
                if paired:
                    text += f" ×{label} " + "%.2f [%.2f–%.2f]" % quartiles(paired)
            cut = sum(run["full_ms"] != run["frame_ms"] for run in runs[case])
            resized = sum(int(run["resizes_after_map"]) > 0 for run in runs[case])
            sizes = sorted({run["size"] for run in runs[case]})
            text += f"  first frame not whole {cut}/{len(runs[case])}, resized after map {resized}, {'/'.join(sizes)}"
            print(text)
    print("idle, 2 s after the first frame (median of the idle rounds): RSS MB, ×bare-sw, CPU ms over 5 s")
    bare_rss = idle_rss(runs, "bare-sw")
    for case in runs:
        idle = [run for run in runs[case] if run["idle"] and "rss_kb" in run]
        if not idle:
            continue
        rss = idle_rss(runs, case)
        cpu = statistics.median(float(run["idle_cpu_ms"]) for run in idle)
        ratio = f" ×{rss / bare_rss:.2f}" if bare_rss and case.endswith("sw") else ""
        english_rss = idle_rss(runs, english(case))
        versus = f"  ×en {rss / english_rss:.3f}" if english_rss else ""
        print(f"  {case:16} {rss / 1024:6.1f}{ratio:7} {cpu:6.1f}{versus}")


main()
