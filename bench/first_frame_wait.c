/*
 * first_frame_wait: start a command on an already running X server and report
 * the wall time from spawn to the first frame that the command's own top-level
 * window puts on screen, whether that frame covered the whole window, how often
 * the window changed its size after it was mapped, then idle RSS / idle CPU,
 * then kill the command by PID.
 *
 * "First frame" = the first DAMAGE rectangle, reported by a Damage object on
 * the root window (created before the spawn; it sees drawing into every
 * inferior), that lies inside a top-level window which (a) was created by the
 * spawned process or one of its descendants (owner PID via the X-Resource
 * extension) and (b) is mapped.  Cross-check (win_ms): a Damage object attached
 * to each new top-level window on its CreateNotify.
 *
 * Output: one line of tab-separated key=value pairs on stdout.
 *
 * Built by bench/CMakeLists.txt (links xcb, xcb-damage and xcb-res).
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <getopt.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

/* Entries are never removed, so this bounds the top-level windows created during the whole run,
   destroyed ones included. Once the table is full, further windows are ignored. */
#define MAXWIN 256

/* What the event loop knows of one top-level window. Position and size are in root coordinates and
   follow ConfigureNotify, since damage on the root has to be matched against where the window is
   now. */
struct win {
    xcb_window_t id;
    int x, y, w, h;
    int mapped;
    int owned;                 /* 1 = created by the app (or a descendant) */
    /* Doubles as the mark that the window still exists: DestroyNotify sets it to 0, and the wait
       at the end of main counts owned windows where it is not 0. */
    xcb_damage_damage_t dmg;   /* per-window damage object, 0 if none */
    /* Window coordinates; bx1 and by1 lie one past the last damaged pixel. Valid only once
       have_bbox is set. */
    int bx0, by0, bx1, by1;    /* union bbox of damage seen on this window */
    int have_bbox;
};

static struct win wins[MAXWIN];
static int nwins;
/* Above 0 only while there is a process to kill. die and on_signal test it, so it must go back to
   -1 as soon as the process is reaped. */
static pid_t child = -1;
static xcb_connection_t *c;
/* The server assigns extension event numbers at run time, so this is worked out in main and cannot
   be a case label. */
static uint8_t damage_ev;

static double now_ms(void)
{
    struct timespec ts;
    /* The monotonic clock does not jump when the wall clock is set, so differences between two
       readings hold. */
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* fmt must contain exactly one %s, which takes arg. Kills and reaps the command first, so a failed
   measurement leaves nothing running. Exit status 2 keeps such failures apart from 1, which means
   that no frame was seen. */
static void die(const char *fmt, const char *arg)
{
    fprintf(stderr, "first_frame_wait: ");
    fprintf(stderr, fmt, arg);
    fprintf(stderr, "\n");
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    exit(2);
}

/* Restricted to kill and _exit, which may be called from a signal handler; stdio and exit may not.
   The status follows the shell's habit: SIGINT, 2, gives 130. */
static void on_signal(int sig)
{
    if (child > 0)
        kill(child, SIGKILL);
    _exit(128 + sig);
}

/* ---- /proc helpers ---------------------------------------------------- */

static pid_t ppid_of(pid_t pid)
{
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    /* The command name stands in parentheses and may itself hold spaces or parentheses, so parsing
       starts after the last one. From "42 (a) b) S 7" this leaves " S 7", hence parent 7. */
    char *p = strrchr(buf, ')');
    if (!p)
        return -1;
    char st;
    int ppid;
    if (sscanf(p + 1, " %c %d", &st, &ppid) != 2)
        return -1;
    return ppid;
}

/* Climbs the parent chain from pid. A process that has gone gives -1 from ppid_of, which ends the
   loop with 0, as does reaching PID 1. The limit of 64 steps bounds the walk if the process tree
   changes meanwhile. */
static int is_self_or_descendant(pid_t pid, pid_t ancestor)
{
    for (int i = 0; i < 64 && pid > 1; i++) {
        if (pid == ancestor)
            return 1;
        pid = ppid_of(pid);
    }
    return 0;
}

/* utime+stime of all threads, live and exited, in ms (10 ms ticks) */
static double stat_cpu_ms(pid_t pid)
{
    char path[64], buf[2048];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char *p = strrchr(buf, ')');
    if (!p)
        return -1;
    /* after ')': state(3) ppid(4) ... utime(14) stime(15) */
    unsigned long long ut = 0, stt = 0;
    /* The first token after the parenthesis is field 3, and the loop counts before it compares, so
       counting starts at 2. */
    int field = 2;
    char *tok = strtok(p + 1, " ");
    while (tok) {
        field++;
        if (field == 14)
            ut = strtoull(tok, NULL, 10);
        if (field == 15) {
            stt = strtoull(tok, NULL, 10);
            break;
        }
        tok = strtok(NULL, " ");
    }
    /* Ticks to milliseconds: utime 250 and stime 50 at 100 ticks a second give 3000. */
    return (ut + stt) * 1000.0 / sysconf(_SC_CLK_TCK);
}

/* on-CPU time of the live threads, ns resolution (/proc/PID/task/T/schedstat) */
static double sched_cpu_ms(pid_t pid)
{
    char path[96];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *d = opendir(path);
    if (!d)
        return -1;
    double total = 0;
    struct dirent *e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        char p2[320];
        snprintf(p2, sizeof p2, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE *f = fopen(p2, "r");
        /* A thread can end between readdir and fopen; it is left out and the sum goes on. */
        if (!f)
            continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1)
            total += ns / 1e6;
        fclose(f);
    }
    closedir(d);
    return total;
}

/* Returns the number after "key:" in the status file, or -1 if the process or the line is missing.
   strtol skips the padding and stops before the unit. */
static long status_kb(pid_t pid, const char *key)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    long v = -1;
    size_t kl = strlen(key);
    while (fgets(line, sizeof line, f)) {
        /* Asking for the colon right after the key keeps a short key from matching a longer one.
           The index is in bounds because kl characters have just matched, so at worst it meets the
           terminator. */
        if (!strncmp(line, key, kl) && line[kl] == ':') {
            v = strtol(line + kl + 1, NULL, 10);
            break;
        }
    }
    fclose(f);
    return v;
}

/* proportional set size: shared pages divided by the number of sharers */
static long smaps_pss_kb(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    long v = -1;
    /* The colon in "Pss:" keeps out longer names such as "Pss_Anon:". */
    while (fgets(line, sizeof line, f))
        if (!strncmp(line, "Pss:", 4)) {
            v = strtol(line + 4, NULL, 10);
            break;
        }
    fclose(f);
    return v;
}

/* The Threads line has the same shape without a unit, so the same parser reads it; -1 again means
   not readable. */
static int count_threads(pid_t pid)
{
    return (int)status_kb(pid, "Threads");
}

/* ---- X helpers -------------------------------------------------------- */

static struct win *find_win(xcb_window_t id)
{
    /* The pointer returned goes into the static array, so it stays valid when more windows are
       added. Windows that were not recorded give NULL, which callers have to test. */
    for (int i = 0; i < nwins; i++)
        if (wins[i].id == id)
            return &wins[i];
    return NULL;
}

/* Asks the server, not the window's properties, so it works before the client has set any. Waits
   for a reply and returns -1 if there is none or it holds no PID. */
static pid_t window_owner_pid(xcb_window_t w)
{
    /* Any resource id stands for the client that made it, so the window's own id can be passed
       here. */
    xcb_res_client_id_spec_t wanted = {.client = w, .mask = XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    xcb_res_query_client_ids_reply_t *r =
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &wanted), NULL);
    pid_t pid = -1;
    if (r) {
        xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(r);
        for (; it.rem; xcb_res_client_id_value_next(&it)) {
            /* A value begins with the client id it answers, so it can be read as one. */
            const xcb_res_client_id_spec_t *answered = (const xcb_res_client_id_spec_t *)it.data;
            /* The length is checked before the first value is read, since an answer may carry
               none. */
            if ((answered->mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                xcb_res_client_id_value_value_length(it.data) >= 1) {
                pid = (pid_t)xcb_res_client_id_value_value(it.data)[0];
                break;
            }
        }
        free(r);
    }
    return pid;
}

/* ---- main ------------------------------------------------------------- */

static void usage(void)
{
    fprintf(stderr,
            "usage: first_frame_wait [-l LABEL] [-L APPLOG] [-t TIMEOUT_S] [-d IDLE_DELAY_S]\n"
            "                        [-i IDLE_WINDOW_S] [-x XSERVER_PID] [-v] -- CMD [ARGS...]\n"
            "  -i 0 skips the idle RSS/CPU phase (first-frame time only).\n");
    exit(2);
}

int main(int argc, char **argv)
{
    const char *label = "run", *applog = "/dev/null";
    double timeout_s = 30, idle_delay_s = 2, idle_window_s = 5;
    pid_t xpid = -1;
    int verbose = 0, opt;
    /* The leading + stops parsing at the first word that is no option, so in "-l a app -v" the -v
       goes to app. */
    while ((opt = getopt(argc, argv, "+l:L:t:d:i:x:v")) != -1) {
        switch (opt) {
        case 'l': label = optarg; break;
        case 'L': applog = optarg; break;
        case 't': timeout_s = atof(optarg); break;
        case 'd': idle_delay_s = atof(optarg); break;
        case 'i': idle_window_s = atof(optarg); break;
        case 'x': xpid = atoi(optarg); break;
        case 'v': verbose = 1; break;
        default: usage();
        }
    }
    if (optind >= argc)
        usage();

    int screen_num;
    c = xcb_connect(NULL, &screen_num);
    if (xcb_connection_has_error(c))
        die("cannot connect to X display %s", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    xcb_screen_iterator_t sit = xcb_setup_roots_iterator(xcb_get_setup(c));
    /* The display name can select a screen: ":0.1" gives 1, and one step reaches its root. */
    for (int i = 0; i < screen_num; i++)
        xcb_screen_next(&sit);
    xcb_window_t root = sit.data->root;

    const xcb_query_extension_reply_t *dx = xcb_get_extension_data(c, &xcb_damage_id);
    if (!dx || !dx->present)
        die("%s", "X server has no DAMAGE extension");
    damage_ev = dx->first_event + XCB_DAMAGE_NOTIFY;
    /* DAMAGE requires a client to agree on a version before its other requests. Only the exchange
       matters, so the reply is dropped. */
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    const xcb_query_extension_reply_t *rx = xcb_get_extension_data(c, &xcb_res_id);
    if (!rx || !rx->present)
        die("%s", "X server has no X-Resource extension");
    /* Looking up a client's PID needs version 1.2 of X-Resource. */
    free(xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), NULL));

    /* Makes the server report creation, mapping, moving, resizing and destruction of the root's
       direct children, which is what the window table is built from. */
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t ck = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t *err = xcb_request_check(c, ck);
    if (err)
        die("%s", "cannot select SubstructureNotify on root (another client holds it?)");
    /* At the raw level the server reports each rectangle as it is drawn, so the loop never has to
       subtract damage to hear of the next one. */
    xcb_damage_damage_t root_dmg = xcb_generate_id(c);
    xcb_damage_create(c, root_dmg, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    /* A reply shows that the server has handled all earlier requests, so the root's Damage object
       exists before the clock starts. */
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); /* sync */

    /* Set before the fork so an interrupted run does not leave the command behind. exec puts
       caught signals back to their defaults in the command. */
    signal(SIGINT, on_signal);
    signal(SIGTERM, on_signal);
    signal(SIGHUP, on_signal);

    /* Empties the stdio buffers so that the child does not inherit unwritten text. */
    fflush(NULL);
    /* Read before the fork, so the cost of fork and exec counts towards every reported time. */
    double t0 = now_ms();
    child = fork();
    if (child < 0)
        die("%s", "fork failed");
    if (child == 0) {
        int fd = open(applog, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        int nul = open("/dev/null", O_RDONLY);
        if (nul >= 0) {
            dup2(nul, 0);
            close(nul);
        }
        /* Otherwise the command would hold a copy of this X connection and could keep it open
           after this program ends. */
        close(xcb_get_file_descriptor(c));
        execvp(argv[optind], argv + optind);
        /* stderr already goes to the log if that could be opened. The parent sees status 127 and
           reports an exit before the first frame. */
        fprintf(stderr, "first_frame_wait: exec %s: %s\n", argv[optind], strerror(errno));
        _exit(127);
    }

    double x_cpu0 = xpid > 0 ? sched_cpu_ms(xpid) : -1;
    /* Negative means not seen yet. Each of these is set once, at the first matching event, and
       prints as -1 if that never comes. */
    double t_map = -1, t_frame = -1, t_full = -1, t_win = -1;
    double app_cpu_frame = -1, x_cpu_frame = -1;
    int first_area_w = 0, first_area_h = 0, frame_w = 0, frame_h = 0, frame_override = 0;
    xcb_window_t frame_win = 0;
    long srv_lag = 0;
    int exited = 0, status = 0;
    int n_app_windows = 0, n_mapped = 0;
    int resizes_after_map = 0; /* size changes of a mapped app window */
    /* phases: 0 waiting for frame, 1 settle (idle_delay), 2 idle window, 3 done */
    int phase = 0;
    /* End of the current phase: the timeout while waiting for a frame, then the end of settling,
       then the end of the idle window. */
    double t_phase_end = t0 + timeout_s * 1000;
    long rss_kb = -1, hwm_kb = -1, anon_kb = -1, file_kb = -1, pss_kb = -1;
    int threads = -1;
    double cpu_a = 0, cpu_b = 0, scpu_a = 0, scpu_b = 0, xcpu_a = 0, xcpu_b = 0;
    int dmg_settle = 0, dmg_idle = 0;
    int fd = xcb_get_file_descriptor(c);

    /* Each turn drains the queued events, looks at the child, moves the phase on by the clock and
       then sleeps. Draining comes first so that a frame already queued still counts when the
       command has exited. */
    while (phase < 3) {
        xcb_generic_event_t *ev;
        while ((ev = xcb_poll_for_event(c))) {
            /* Time of reading, not of drawing, so it includes the delay until this loop wakes;
               srv_lag estimates that share. */
            double t = now_ms();
            /* The top bit only marks events sent by another client through SendEvent; without the
               mask their type would not match. */
            uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                xcb_create_notify_event_t *e = (void *)ev;
                if (e->parent == root && nwins < MAXWIN) {
                    struct win *w = &wins[nwins++];
                    memset(w, 0, sizeof *w);
                    w->id = e->window;
                    w->x = e->x; w->y = e->y; w->w = e->width; w->h = e->height;
                    /* attach damage first, then ask who owns the window */
                    w->dmg = xcb_generate_id(c);
                    xcb_damage_create(c, w->dmg, w->id, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    /* Waiting for this reply also sends the DamageCreate queued above. Events that
                       arrive meanwhile stay in xcb's queue and are read by this loop next. */
                    pid_t owner = window_owner_pid(w->id);
                    /* Decided once, at creation. An unknown owner counts as foreign, so its
                       windows never supply a frame. */
                    w->owned = owner > 0 && is_self_or_descendant(owner, child);
                    if (w->owned)
                        n_app_windows++;
                    if (verbose)
                        fprintf(stderr, "%8.2f create 0x%x %dx%d+%d+%d owner=%d owned=%d\n", t - t0,
                                w->id, w->w, w->h, w->x, w->y, (int)owner, w->owned);
                }
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                xcb_configure_notify_event_t *e = (void *)ev;
                struct win *w = find_win(e->window);
                if (w && e->event == root) {
                    /* Must compare before the new size is stored below. A 600x500 window going to
                       640x500 counts; a mere move, or a resize before mapping, does not. */
                    if (w->owned && w->mapped && (e->width != w->w || e->height != w->h))
                        resizes_after_map++;
                    w->x = e->x; w->y = e->y; w->w = e->width; w->h = e->height;
                    if (verbose)
                        fprintf(stderr, "%8.2f configure 0x%x %dx%d+%d+%d\n", t - t0, w->id, w->w,
                                w->h, w->x, w->y);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                xcb_map_notify_event_t *e = (void *)ev;
                struct win *w = find_win(e->window);
                if (w && e->event == root) {
                    w->mapped = 1;
                    if (w->owned) {
                        /* Counts map events, not windows: one that is hidden and shown again adds
                           2. */
                        n_mapped++;
                        if (t_map < 0)
                            t_map = t;
                    }
                    if (verbose)
                        fprintf(stderr, "%8.2f map 0x%x owned=%d override=%d\n", t - t0, w->id,
                                w->owned, e->override_redirect);
                    /* Follows the app window mapped last until the first frame sets frame_win,
                       then stays fixed. */
                    if (w->owned && frame_win == 0)
                        frame_override = e->override_redirect;
                }
            } else if (type == XCB_UNMAP_NOTIFY) {
                xcb_unmap_notify_event_t *e = (void *)ev;
                struct win *w = find_win(e->window);
                if (w && e->event == root)
                    w->mapped = 0;
            } else if (type == XCB_DESTROY_NOTIFY) {
                xcb_destroy_notify_event_t *e = (void *)ev;
                struct win *w = find_win(e->window);
                if (w && e->event == root) {
                    w->mapped = 0;
                    w->dmg = 0; /* destroyed with the window */
                }
            } else if (type == damage_ev) {
                xcb_damage_notify_event_t *e = (void *)ev;
                if (e->drawable == root) {
                    /* primary signal: the root's Damage object exists before the
                       spawn, so it cannot miss or misattribute a draw; take the
                       first rectangle that falls inside a mapped app window */
                    struct win *w = NULL;
                    /* Stops at the first match, so where app windows overlap the one created
                       earliest gets the rectangle. */
                    for (int i = 0; i < nwins && !w; i++) {
                        struct win *c2 = &wins[i];
                        /* A partial overlap is enough, and touching edges do not count: a window
                           at x 100, 600 wide, ends before 700, so an area starting at x 700 misses
                           it. */
                        if (c2->owned && c2->mapped && e->area.x < c2->x + c2->w &&
                            e->area.x + e->area.width > c2->x && e->area.y < c2->y + c2->h &&
                            e->area.y + e->area.height > c2->y)
                            w = c2;
                    }
                    if (w) {
                        /* From root to window coordinates. The result can be negative: an area at
                           x 90, 50 wide, over a window at x 100 runs from -10 to 40. */
                        int x0 = e->area.x - w->x, y0 = e->area.y - w->y;
                        int x1 = x0 + e->area.width, y1 = y0 + e->area.height;
                        if (phase == 0 && t_frame < 0) {
                            t_frame = t;
                            frame_win = w->id;
                            first_area_w = e->area.width;
                            first_area_h = e->area.height;
                            frame_w = w->w;
                            frame_h = w->h;
                            /* X timestamps are 32-bit milliseconds, so the local time is cut to
                               match. Unsigned subtraction survives the wrap: 5 minus 4294967290
                               gives 11. The figure has meaning only if the server stamps events
                               from the same monotonic clock. */
                            srv_lag = (long)((uint32_t)(uint64_t)t - e->timestamp);
                            /* Covers the spawned process itself, not its children, and moves in
                               whole ticks, so a quick start may read 0. */
                            app_cpu_frame = stat_cpu_ms(child);
                            if (xpid > 0)
                                x_cpu_frame = sched_cpu_ms(xpid) - x_cpu0;
                            if (verbose)
                                fprintf(stderr, "%8.2f FIRST FRAME 0x%x area %dx%d+%d+%d of %dx%d\n",
                                        t - t0, w->id, e->area.width, e->area.height, x0, y0, w->w,
                                        w->h);
                        } else if (verbose && phase == 0) {
                            fprintf(stderr, "%8.2f damage 0x%x %dx%d+%d+%d\n", t - t0, w->id,
                                    e->area.width, e->area.height, x0, y0);
                        }
                        /* These count rectangles, not frames; one repaint may add several. */
                        if (phase == 1)
                            dmg_settle++;
                        if (phase == 2)
                            dmg_idle++;
                        /* full-window coverage (union bbox, window coordinates) */
                        if (!w->have_bbox) {
                            w->bx0 = x0; w->by0 = y0; w->bx1 = x1; w->by1 = y1; w->have_bbox = 1;
                        } else {
                            if (x0 < w->bx0) w->bx0 = x0;
                            if (y0 < w->by0) w->by0 = y0;
                            if (x1 > w->bx1) w->bx1 = x1;
                            if (y1 > w->by1) w->by1 = y1;
                        }
                        /* Tests the bounding box against the window's present size, not the
                           painted pixels: on 600x500, a 10x10 patch in the top left and another in
                           the bottom right corner are enough. With -i 0 the loop ends soon after
                           the first frame, so full_ms can stay -1. */
                        if (t_full < 0 && w->id == frame_win && w->bx0 <= 0 && w->by0 <= 0 &&
                            w->bx1 >= w->w && w->by1 >= w->h)
                            t_full = t;
                    }
                } else {
                    /* cross-check only: per-window Damage objects, attached on
                       CreateNotify.  If the client maps the window before our
                       DamageCreate reaches the server, the server reports the
                       whole visible window at creation time: not a draw. */
                    struct win *w = find_win(e->drawable);
                    if (w && w->owned && w->mapped && t_win < 0)
                        t_win = t;
                }
            }
            free(ev);
        }
        /* xcb_poll_for_event returns NULL both for an empty queue and for a lost connection; only
           this check tells them apart. */
        if (xcb_connection_has_error(c))
            die("%s", "X connection broke");

        /* child gone? */
        if (!exited) {
            /* Does not block. Leaving the loop here keeps phase below 3, so no idle figures are
               printed, and status is kept for the exit field. */
            pid_t r = waitpid(child, &status, WNOHANG);
            if (r == child) {
                exited = 1;
                break;
            }
        }

        double t = now_ms();
        if (phase == 0 && t_frame >= 0) {
            /* Ends the measurement at the frame; the print below tests idle_window_s again, so the
               unread idle fields are left out. */
            if (idle_window_s <= 0) {
                phase = 3;
                break;
            }
            phase = 1;
            /* Settling counts from the frame, not from this turn: a frame at 400 ms with a delay
               of 2 s ends it at 2400 ms. */
            t_phase_end = t_frame + idle_delay_s * 1000;
        } else if (t >= t_phase_end) {
            if (phase == 0)
                break; /* timeout */
            if (phase == 1) {
                /* Memory and thread count are read once, after settling. The CPU totals are
                   opening values, taken again when phase 2 ends; only their differences are
                   printed. Without -x both server values are 0, so that difference is 0. */
                rss_kb = status_kb(child, "VmRSS");
                hwm_kb = status_kb(child, "VmHWM");
                anon_kb = status_kb(child, "RssAnon");
                file_kb = status_kb(child, "RssFile");
                pss_kb = smaps_pss_kb(child);
                threads = count_threads(child);
                cpu_a = stat_cpu_ms(child);
                scpu_a = sched_cpu_ms(child);
                xcpu_a = xpid > 0 ? sched_cpu_ms(xpid) : 0;
                phase = 2;
                t_phase_end = t + idle_window_s * 1000;
            } else if (phase == 2) {
                cpu_b = stat_cpu_ms(child);
                scpu_b = sched_cpu_ms(child);
                xcpu_b = xpid > 0 ? sched_cpu_ms(xpid) : 0;
                phase = 3;
                break;
            }
        }
        /* xcb buffers requests, so anything still unsent has to go out before sleeping. */
        xcb_flush(c);
        /* The cast cuts fractions, and adding 1 keeps the loop from spinning on them: 0.4 ms left
           gives a wait of 1 ms. */
        int wait_ms = (int)(t_phase_end - t) + 1;
        if (wait_ms > 20)
            wait_ms = 20; /* also bounds the child-exit check latency */
        /* A negative timeout would make poll wait without limit. */
        if (wait_ms < 0)
            wait_ms = 0;
        struct pollfd pfd = {.fd = fd, .events = POLLIN};
        poll(&pfd, 1, wait_ms);
    }

    /* kill the app by its PID and reap it */
    int killed_hard = 0;
    if (!exited) {
        /* Asks politely first, then looks every 2 ms. After 3 s it uses SIGKILL, and killed_hard
           records that the command did not stop by itself. */
        kill(child, SIGTERM);
        double tk = now_ms();
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (now_ms() - tk > 3000) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                killed_hard = 1;
                break;
            }
            usleep(2000);
        }
    }
    /* The process has been reaped and its number may be reused, so die and on_signal must not kill
       it any more. */
    child = -1;
    /* wait (bounded) until the server has destroyed the app's windows so the
       next run starts on a clean screen */
    {
        double tw = now_ms();
        for (;;) {
            int alive = 0;
            for (int i = 0; i < nwins; i++)
                if (wins[i].owned && wins[i].dmg)
                    alive++;
            /* Gives up after 2 s, so a window kept open by a surviving descendant cannot hang the
               run. */
            if (!alive || now_ms() - tw > 2000)
                break;
            xcb_generic_event_t *ev;
            /* Only destruction matters now; other events are still read and freed so that they do
               not hide it. */
            while ((ev = xcb_poll_for_event(c))) {
                if ((ev->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
                    struct win *w = find_win(((xcb_destroy_notify_event_t *)ev)->window);
                    if (w)
                        w->dmg = 0;
                }
                free(ev);
            }
            struct pollfd pfd = {.fd = fd, .events = POLLIN};
            poll(&pfd, 1, 10);
        }
    }

    int ok = t_frame >= 0;
    printf("label=%s\tok=%d", label, ok);
    if (!ok)
        printf("\treason=%s", exited ? "exited-before-frame" : "timeout");
    /* A signal shows as a negative number: exit code 3 prints 3, death by signal 11 prints -11.
       Stopping the command above does not set exited, so this appears only if it ended by itself. */
    if (exited)
        printf("\tapp_exited_by_itself=1\texit=%d", WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
    printf("\tmap_ms=%.2f\tframe_ms=%.2f\tfull_ms=%.2f\twin_ms=%.2f", t_map >= 0 ? t_map - t0 : -1,
           t_frame >= 0 ? t_frame - t0 : -1, t_full >= 0 ? t_full - t0 : -1,
           t_win >= 0 ? t_win - t0 : -1);
    printf("\tsize=%dx%d\tfirst_area=%dx%d\toverride=%d\tapp_windows=%d\tmapped=%d", frame_w,
           frame_h, first_area_w, first_area_h, frame_override, n_app_windows, n_mapped);
    printf("\tresizes_after_map=%d", resizes_after_map);
    printf("\tcpu_to_frame_ms=%.0f\tx_cpu_to_frame_ms=%.0f\tsrv_lag_ms=%ld", app_cpu_frame,
           x_cpu_frame, srv_lag);
    if (phase == 3 && idle_window_s > 0 && !exited) {
        printf("\trss_kb=%ld\thwm_kb=%ld\trss_anon_kb=%ld\trss_file_kb=%ld\tpss_kb=%ld\tthreads=%d",
               rss_kb, hwm_kb, anon_kb, file_kb, pss_kb, threads);
        /* The first figure sums live threads only, so a thread that ends in the window takes its
           time with it: 50 + 30 ms before and 55 after gives -25. The tick figure is coarser but
           keeps ended threads. */
        printf("\tidle_cpu_ms=%.3f\tidle_cpu_tick_ms=%.0f\tidle_x_cpu_ms=%.3f", scpu_b - scpu_a,
               cpu_b - cpu_a, xcpu_b - xcpu_a);
        printf("\tdmg_settle=%d\tdmg_idle=%d", dmg_settle, dmg_idle);
    }
    printf("\tkilled_hard=%d\n", killed_hard);
    fflush(stdout);
    xcb_disconnect(c);
    /* The line is printed either way; the status tells a script whether a frame was seen. */
    return ok ? 0 : 1;
}
