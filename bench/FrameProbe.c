/* Measures a program's frames the way a player sees them, from outside its process: it
 * starts the program, watches the X server's damage reports on its window and types at it
 * with XTest. One run prints one JSON object on standard output:
 *   start-up to first frame (clock read right before fork, to the first damage on the window),
 *   key to screen (arrow key sent, to the first damage after it; each key waits for the
 *   window to have had no damage for --key-quiet-ms, 300 by default, as a player's keys are
 *   far apart next to a frame; several times, comma-separated, are taken key by key in turn),
 *   the damage bursts of each cascade (Ctrl+N sent, to quiet), whose spacing is the pass period,
 *   CPU used while idle, and peak resident memory (VmHWM, and ru_maxrss from wait4).
 *
 *   glintorb_frame_probe [--keys N] [--cascades N] [--idle-ms MS] [--key-quiet-ms MS] [--terminate] -- PROGRAM [ARGUMENTS]
 *
 * DISPLAY names the X server (an Xvfb of its own: no window manager, nothing else drawing). */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MILLISECOND 1000000LL
#define MAX_WINDOWS 64
#define MAX_BURSTS 4096

typedef struct {
    int keys;            /* arrow keys timed, key to screen */
    int cascades;        /* Ctrl+N cascades recorded */
    int idle_ms;         /* idle time over which the CPU used is read */
    int settle_ms;       /* quiet that ends start-up and precedes every cascade */
    int key_quiet_ms[8]; /* quiet before each timed key, taken in turn: how far apart keys are */
    int key_quiet_count;
    int cascade_quiet_ms;/* quiet that ends a cascade: several pass periods */
    int burst_gap_ms;    /* a damage this long after the previous one starts a new burst */
    int timeout_ms;      /* longest wait for anything */
    int verbose;         /* every damage to standard error */
    int terminate;       /* end the program with SIGTERM instead of Game > Exit */
    char** program;
} options_t;

typedef struct {
    Window window;
    Damage damage;
    int64_t first_damage_ns;
} watched_t;

typedef struct {
    Display* display;
    Window root;
    int damage_event_base;
    int damage_error_base;
    watched_t watched[MAX_WINDOWS];
    int watched_count;
    Window main_window;
    int width, height;
    int64_t map_ns;
    int64_t first_damage_ns;
    int64_t last_damage_ns;
    long damage_events;
    /* The bursts being recorded, when bursts != NULL. */
    int64_t* bursts;
    int burst_count;
    int64_t burst_gap_ns;
    /* Bounding box of the damage since the last reset. */
    int box_x0, box_y0, box_x1, box_y1;
    int verbose;
    int64_t origin_ns;
} probe_t;

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    fputs("frame_probe: ", stderr);
    vfprintf(stderr, format, arguments);
    fputc('\n', stderr);
    va_end(arguments);
    exit(2);
}

/* A window that Qt creates and destroys at once (or one gone before we watch it) must not
 * end the probe. */
static int verbose_errors;
static int ignore_x_error(Display* display, XErrorEvent* error)
{
    if (verbose_errors) {
        char text[128];
        XGetErrorText(display, error->error_code, text, sizeof text);
        fprintf(stderr, "X error ignored: %s (request %d.%d)\n", text, error->request_code, error->minor_code);
    }
    return 0;
}

static void reset_box(probe_t* probe)
{
    probe->box_x0 = probe->box_y0 = 1 << 30;
    probe->box_x1 = probe->box_y1 = -1;
}

static watched_t* find_watched(probe_t* probe, Window window)
{
    for (int index = 0; index < probe->watched_count; ++index)
        if (probe->watched[index].window == window)
            return &probe->watched[index];
    return NULL;
}

static void on_damage(probe_t* probe, const XDamageNotifyEvent* event, int64_t arrived)
{
    watched_t* watched = find_watched(probe, event->drawable);
    if (!watched)
        return;
    if (!watched->first_damage_ns)
        watched->first_damage_ns = arrived;
    if (event->drawable != probe->main_window)
        return;
    if (probe->verbose)
        fprintf(stderr, "damage %10.3f ms  %dx%d+%d+%d\n", (arrived - probe->origin_ns) / 1e6,
                event->area.width, event->area.height, event->area.x, event->area.y);
    if (probe->bursts && probe->burst_count < MAX_BURSTS
        && (probe->burst_count == 0 || arrived - probe->last_damage_ns > probe->burst_gap_ns))
        probe->bursts[probe->burst_count++] = arrived;
    if (!probe->first_damage_ns)
        probe->first_damage_ns = arrived;
    probe->last_damage_ns = arrived;
    ++probe->damage_events;
    if (event->area.x < probe->box_x0) probe->box_x0 = event->area.x;
    if (event->area.y < probe->box_y0) probe->box_y0 = event->area.y;
    if (event->area.x + event->area.width > probe->box_x1) probe->box_x1 = event->area.x + event->area.width;
    if (event->area.y + event->area.height > probe->box_y1) probe->box_y1 = event->area.y + event->area.height;
}

static void on_event(probe_t* probe, XEvent* event, int64_t arrived)
{
    if (event->type == probe->damage_event_base + XDamageNotify) {
        on_damage(probe, (XDamageNotifyEvent*)event, arrived);
        return;
    }
    switch (event->type) {
    case CreateNotify:
        /* Watch every top-level window from its creation, so its first frame cannot be
         * missed; the one that maps is the program's window. */
        if (event->xcreatewindow.parent == probe->root && !event->xcreatewindow.override_redirect
            && probe->watched_count < MAX_WINDOWS) {
            watched_t* watched = &probe->watched[probe->watched_count++];
            watched->window = event->xcreatewindow.window;
            watched->damage = XDamageCreate(probe->display, watched->window, XDamageReportRawRectangles);
            watched->first_damage_ns = 0;
            XFlush(probe->display);
        }
        break;
    case MapNotify:
        if (!probe->main_window && !event->xmap.override_redirect && find_watched(probe, event->xmap.window)) {
            probe->main_window = event->xmap.window;
            probe->map_ns = arrived;
            probe->first_damage_ns = find_watched(probe, event->xmap.window)->first_damage_ns;
            if (probe->verbose)
                fprintf(stderr, "map    %10.3f ms  window 0x%lx\n", (arrived - probe->origin_ns) / 1e6,
                        (unsigned long)probe->main_window);
        }
        break;
    case ConfigureNotify:
        if (probe->main_window && event->xconfigure.window == probe->main_window) {
            probe->width = event->xconfigure.width;
            probe->height = event->xconfigure.height;
        }
        break;
    default:
        break;
    }
}

/* Handles what the server sends until Until(probe) holds or the deadline passes; the time
 * an event is credited with is the time its batch was read from the connection. */
static int pump(probe_t* probe, int64_t deadline_ns, int (*until)(probe_t*, void*), void* context)
{
    const int descriptor = ConnectionNumber(probe->display);
    for (;;) {
        while (XQLength(probe->display) > 0) {
            XEvent event;
            XNextEvent(probe->display, &event);
            on_event(probe, &event, now_ns());
        }
        if (until && until(probe, context))
            return 1;
        const int64_t left = deadline_ns - now_ns();
        if (left <= 0)
            return 0;
        /* Quiet is a matter of time, not of an event: look again every few milliseconds. */
        const int64_t slice = left < 5 * MILLISECOND ? left : 5 * MILLISECOND;
        struct pollfd ready = {descriptor, POLLIN, 0};
        const int waited = poll(&ready, 1, (int)((slice + MILLISECOND - 1) / MILLISECOND));
        if (waited < 0 && errno != EINTR)
            fail("poll: %s", strerror(errno));
        if (waited > 0) {
            const int64_t arrived = now_ns();
            /* XPending reads what has arrived without blocking. */
            while (XPending(probe->display)) {
                XEvent event;
                XNextEvent(probe->display, &event);
                on_event(probe, &event, arrived);
            }
        }
    }
}

static int has_first_damage(probe_t* probe, void* context)
{
    (void)context;
    return probe->main_window && probe->first_damage_ns;
}

static int damage_since(probe_t* probe, void* context)
{
    return probe->damage_events > *(long*)context;
}

typedef struct {
    int64_t quiet_ns;
    int64_t since_ns;
} quiet_t;

static int is_quiet(probe_t* probe, void* context)
{
    const quiet_t* quiet = context;
    const int64_t last = probe->last_damage_ns > quiet->since_ns ? probe->last_damage_ns : quiet->since_ns;
    return now_ns() - last >= quiet->quiet_ns;
}

/* Waits until no damage has come for Quiet milliseconds, counted from now at the earliest. */
static int wait_quiet(probe_t* probe, int quiet_ms, int timeout_ms)
{
    quiet_t quiet = {quiet_ms * MILLISECOND, now_ns()};
    return pump(probe, now_ns() + timeout_ms * MILLISECOND, is_quiet, &quiet);
}

static void sleep_events(probe_t* probe, int milliseconds)
{
    pump(probe, now_ns() + milliseconds * MILLISECOND, NULL, NULL);
}

static KeyCode key_code(probe_t* probe, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(probe->display, symbol);
    if (!code)
        fail("no key code for keysym 0x%lx", (unsigned long)symbol);
    return code;
}

/* The clock is read right before the request leaves. */
static int64_t send_key(probe_t* probe, KeyCode code, Bool press)
{
    const int64_t sent = now_ns();
    XTestFakeKeyEvent(probe->display, code, press, CurrentTime);
    XFlush(probe->display);
    return sent;
}

static pid_t start_program(char** program, int64_t* started_ns)
{
    fflush(NULL);
    *started_ns = now_ns();
    const pid_t child = fork();
    if (child < 0)
        fail("fork: %s", strerror(errno));
    if (child == 0) {
        /* Standard output is the probe's report; the program's goes to standard error. */
        dup2(2, 1);
        execvp(program[0], program);
        fprintf(stderr, "frame_probe: cannot run %s: %s\n", program[0], strerror(errno));
        _exit(127);
    }
    return child;
}

/* CPU used so far by every thread of the process, in nanoseconds, from the scheduler. */
static int64_t process_cpu_ns(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks)
        return -1;
    int64_t total = 0;
    struct dirent* entry;
    while ((entry = readdir(tasks))) {
        if (entry->d_name[0] == '.')
            continue;
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
        FILE* stream = fopen(file, "r");
        long long run = 0;
        if (stream) {
            if (fscanf(stream, "%lld", &run) == 1)
                total += run;
            fclose(stream);
        }
    }
    closedir(tasks);
    return total;
}

static long status_kb(pid_t pid, const char* key)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* stream = fopen(path, "r");
    if (!stream)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = strlen(key);
    while (fgets(line, sizeof line, stream))
        if (strncmp(line, key, length) == 0 && line[length] == ':') {
            value = strtol(line + length + 1, NULL, 10);
            break;
        }
    fclose(stream);
    return value;
}

static void print_string(const char* text)
{
    putchar('"');
    for (; *text; ++text) {
        if (*text == '"' || *text == '\\')
            putchar('\\');
        if ((unsigned char)*text >= 0x20)
            putchar(*text);
    }
    putchar('"');
}

static void print_times(const char* name, const int64_t* values, int count, int64_t origin)
{
    printf("\"%s\": [", name);
    for (int index = 0; index < count; ++index)
        printf("%s%.3f", index ? ", " : "", (values[index] - origin) / 1e6);
    printf("]");
}

static int parse_int(const char* text, const char* name)
{
    char* end;
    const long value = strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 1000000)
        fail("%s wants a whole number, not '%s'", name, text);
    return (int)value;
}

static options_t parse_options(int count, char** arguments)
{
    options_t options = {.keys = 20, .cascades = 2, .idle_ms = 2000, .settle_ms = 300, .key_quiet_ms = {300}, .key_quiet_count = 1,
                         .cascade_quiet_ms = 600, .burst_gap_ms = 30, .timeout_ms = 20000};
    int index = 1;
    for (; index < count; ++index) {
        const char* name = arguments[index];
        if (strcmp(name, "--") == 0) {
            ++index;
            break;
        }
        if (strcmp(name, "--verbose") == 0 || strcmp(name, "--terminate") == 0) {
            *(name[2] == 'v' ? &options.verbose : &options.terminate) = 1;
            continue;
        }
        if (index + 1 >= count)
            fail("%s wants a value", name);
        if (strcmp(name, "--key-quiet-ms") == 0) {
            /* One time, or several separated by commas, taken key by key in turn. */
            char* list = arguments[++index];
            options.key_quiet_count = 0;
            for (char* item = strtok(list, ","); item; item = strtok(NULL, ",")) {
                if (options.key_quiet_count == 8)
                    fail("--key-quiet-ms takes at most 8 times");
                options.key_quiet_ms[options.key_quiet_count++] = parse_int(item, name);
            }
            if (!options.key_quiet_count)
                fail("--key-quiet-ms wants a time");
            continue;
        }
        const int value = parse_int(arguments[++index], name);
        if (strcmp(name, "--keys") == 0) options.keys = value;
        else if (strcmp(name, "--cascades") == 0) options.cascades = value;
        else if (strcmp(name, "--idle-ms") == 0) options.idle_ms = value;
        else if (strcmp(name, "--settle-ms") == 0) options.settle_ms = value;
        else if (strcmp(name, "--cascade-quiet-ms") == 0) options.cascade_quiet_ms = value;
        else if (strcmp(name, "--burst-gap-ms") == 0) options.burst_gap_ms = value;
        else if (strcmp(name, "--timeout-ms") == 0) options.timeout_ms = value;
        else fail("unknown option %s", name);
    }
    if (index >= count)
        fail("usage: glintorb_frame_probe [--keys N] [--cascades N] [--idle-ms MS] [--key-quiet-ms MS] [--terminate] [--verbose] "
             "-- PROGRAM [ARGUMENTS]");
    options.program = arguments + index;
    return options;
}

static void open_display(probe_t* probe)
{
    probe->display = XOpenDisplay(NULL);
    if (!probe->display)
        fail("cannot open display '%s'", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    XSetErrorHandler(ignore_x_error);
    int event_base, error_base, major = 1, minor = 1;
    if (!XTestQueryExtension(probe->display, &event_base, &error_base, &major, &minor))
        fail("the X server has no XTEST");
    major = 6, minor = 0;
    if (!XFixesQueryExtension(probe->display, &event_base, &error_base))
        fail("the X server has no XFIXES");
    XFixesQueryVersion(probe->display, &major, &minor);
    if (!XDamageQueryExtension(probe->display, &probe->damage_event_base, &probe->damage_error_base))
        fail("the X server has no DAMAGE");
    major = 1, minor = 1;
    XDamageQueryVersion(probe->display, &major, &minor);
    /* A key held while a cascade runs must not repeat. This changes the server's setting
     * for good: the probe wants an X server of its own. */
    XAutoRepeatOff(probe->display);
    probe->root = DefaultRootWindow(probe->display);
    XSelectInput(probe->display, probe->root, SubstructureNotifyMask);
    XSync(probe->display, False);
}

/* Keeps the pointer off the window, so no hover highlight in the menu bar draws. */
static void park_pointer(probe_t* probe, int inside_check)
{
    const int screen_width = DisplayWidth(probe->display, DefaultScreen(probe->display));
    const int screen_height = DisplayHeight(probe->display, DefaultScreen(probe->display));
    int x = screen_width - 1, y = 0;
    if (inside_check) {
        Window child;
        int window_x = 0, window_y = 0;
        XTranslateCoordinates(probe->display, probe->main_window, probe->root, 0, 0, &window_x, &window_y, &child);
        if (x >= window_x && x < window_x + probe->width && y >= window_y && y < window_y + probe->height)
            x = 0, y = screen_height - 1;
    }
    XWarpPointer(probe->display, None, probe->root, 0, 0, 0, 0, x, y);
    XSync(probe->display, False);
}

int main(int count, char** arguments)
{
    const options_t options = parse_options(count, arguments);
    probe_t probe = {0};
    probe.verbose = options.verbose;
    verbose_errors = options.verbose;
    probe.burst_gap_ns = options.burst_gap_ms * MILLISECOND;
    open_display(&probe);
    park_pointer(&probe, 0);
    const KeyCode control = key_code(&probe, XK_Control_L);
    const KeyCode new_game = key_code(&probe, XK_n);
    const KeyCode exit_game = key_code(&probe, XK_x);
    const KeyCode arrows[2] = {key_code(&probe, XK_Right), key_code(&probe, XK_Left)};

    int64_t started_ns;
    const pid_t child = start_program(options.program, &started_ns);
    probe.origin_ns = started_ns;
    if (!pump(&probe, started_ns + options.timeout_ms * MILLISECOND, has_first_damage, NULL)) {
        kill(child, SIGKILL);
        fail("%s showed no frame within %d ms", options.program[0], options.timeout_ms);
    }
    const int64_t first_frame_ns = probe.first_damage_ns;
    const int64_t map_ns = probe.map_ns;
    wait_quiet(&probe, options.settle_ms, options.timeout_ms);
    if (!probe.width) {
        XWindowAttributes attributes;
        XGetWindowAttributes(probe.display, probe.main_window, &attributes);
        probe.width = attributes.width;
        probe.height = attributes.height;
    }
    const long startup_hwm_kb = status_kb(child, "VmHWM");

    /* Keys go where the focus is; there is no window manager to give it. */
    park_pointer(&probe, 1);
    XSetInputFocus(probe.display, probe.main_window, RevertToPointerRoot, CurrentTime);
    XFlush(probe.display);
    wait_quiet(&probe, options.settle_ms, options.timeout_ms);

    /* Cascades: Ctrl is pressed and left to settle first, since on its own it is a key
     * too (the game resolves the board once, drawing nothing before its first New game,
     * which can take a while on the empty board); the cascade is what N then sets off,
     * from its first damage until the window is quiet. */
    int64_t* cascade_bursts[64] = {0};
    int cascade_sizes[64] = {0};
    int64_t cascade_sent[64] = {0};
    const int cascades = options.cascades < 64 ? options.cascades : 64;
    for (int cascade = 0; cascade < cascades; ++cascade) {
        send_key(&probe, control, True);
        wait_quiet(&probe, options.settle_ms, options.timeout_ms);
        cascade_bursts[cascade] = calloc(MAX_BURSTS, sizeof(int64_t));
        probe.bursts = cascade_bursts[cascade];
        probe.burst_count = 0;
        long before = probe.damage_events;
        cascade_sent[cascade] = send_key(&probe, new_game, True);
        send_key(&probe, new_game, False);
        pump(&probe, now_ns() + options.timeout_ms * MILLISECOND, damage_since, &before);
        wait_quiet(&probe, options.cascade_quiet_ms, options.timeout_ms * 3);
        cascade_sizes[cascade] = probe.burst_count;
        probe.bursts = NULL;
        send_key(&probe, control, False);
        wait_quiet(&probe, options.settle_ms, options.timeout_ms);
    }

    /* Key to screen: an arrow key redraws the whole board, even at the edge of the grid;
     * right and left in turn keep the cursor near its place. */
    int64_t* key_times = calloc((size_t)options.keys + 1, sizeof(int64_t));
    int* key_quiet = calloc((size_t)options.keys + 1, sizeof(int));
    int* key_quiet_answered = calloc((size_t)options.keys + 1, sizeof(int));
    int key_count = 0, key_misses = 0;
    int key_box[4] = {0, 0, 0, 0};
    for (int key = 0; key < options.keys; ++key) {
        key_quiet[key] = options.key_quiet_ms[key % options.key_quiet_count];
        wait_quiet(&probe, key_quiet[key], options.timeout_ms);
        long before = probe.damage_events;
        reset_box(&probe);
        /* Pressed and let go at once, as a player taps: only the press does anything. */
        const int64_t sent = send_key(&probe, arrows[key % 2], True);
        send_key(&probe, arrows[key % 2], False);
        if (pump(&probe, sent + 2000 * MILLISECOND, damage_since, &before))
            key_times[key_count] = probe.last_damage_ns - sent, key_quiet_answered[key_count++] = key_quiet[key];
        else
            ++key_misses;
        wait_quiet(&probe, 50, options.timeout_ms);
        if (key == 0) {
            key_box[0] = probe.box_x0, key_box[1] = probe.box_y0;
            key_box[2] = probe.box_x1 - probe.box_x0, key_box[3] = probe.box_y1 - probe.box_y0;
        }
    }

    /* Idle: nothing sent, nothing should draw or run. */
    wait_quiet(&probe, options.settle_ms, options.timeout_ms);
    const long idle_damage_before = probe.damage_events;
    const int64_t idle_start = now_ns();
    const int64_t cpu_before = process_cpu_ns(child);
    sleep_events(&probe, options.idle_ms);
    const int64_t cpu_after = process_cpu_ns(child);
    const int64_t idle_end = now_ns();
    const long idle_damage = probe.damage_events - idle_damage_before;
    const long session_hwm_kb = status_kb(child, "VmHWM");

    /* Game > Exit, the way a player leaves; a start-up run need not wait for Ctrl's
     * resolution of the empty board. */
    if (options.terminate) {
        kill(child, SIGTERM);
    } else {
        send_key(&probe, control, True);
        wait_quiet(&probe, options.settle_ms, options.timeout_ms);
        send_key(&probe, exit_game, True);
        send_key(&probe, exit_game, False);
        send_key(&probe, control, False);
    }
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    pid_t ended = 0;
    for (int waited = 0; waited < 500 && !(ended = wait4(child, &status, WNOHANG, &usage)); ++waited)
        usleep(10000);
    const int clean_exit = ended == child
                           && (options.terminate ? WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM
                                                 : WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (ended != child) {
        kill(child, SIGTERM);
        wait4(child, &status, 0, &usage);
    }

    printf("{\"program\": ");
    print_string(options.program[0]);
    printf(", ");
    printf("\"startup_ms\": %.3f, \"map_ms\": %.3f, ", (first_frame_ns - started_ns) / 1e6, (map_ns - started_ns) / 1e6);
    printf("\"window\": [%d, %d], ", probe.width, probe.height);
    print_times("key_ms", key_times, key_count, 0);
    printf(", \"key_quiet_ms\": [");
    for (int key = 0; key < key_count; ++key)
        printf("%s%d", key ? ", " : "", key_quiet_answered[key]);
    printf("]");
    printf(", \"key_misses\": %d, \"key_area\": [%d, %d, %d, %d], ", key_misses, key_box[0], key_box[1], key_box[2],
           key_box[3]);
    printf("\"cascades\": [");
    for (int cascade = 0; cascade < cascades; ++cascade) {
        printf("%s{", cascade ? ", " : "");
        print_times("bursts_ms", cascade_bursts[cascade], cascade_sizes[cascade], cascade_sent[cascade]);
        printf("}");
    }
    printf("], ");
    printf("\"idle\": {\"seconds\": %.3f, \"cpu_ms\": %.3f, \"damage_events\": %ld}, ", (idle_end - idle_start) / 1e9,
           cpu_before < 0 || cpu_after < 0 ? -1.0 : (cpu_after - cpu_before) / 1e6, idle_damage);
    printf("\"vm_hwm_kb\": {\"startup\": %ld, \"session\": %ld}, \"ru_maxrss_kb\": %ld, ", startup_hwm_kb,
           session_hwm_kb, usage.ru_maxrss);
    printf("\"clean_exit\": %s}\n", clean_exit ? "true" : "false");
    for (int cascade = 0; cascade < cascades; ++cascade)
        free(cascade_bursts[cascade]);
    free(key_times);
    free(key_quiet);
    free(key_quiet_answered);
    XCloseDisplay(probe.display);
    return 0;
}
