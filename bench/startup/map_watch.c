/* Starts a program and reports, on one line, the milliseconds from its exec
 * to the first top-level window mapped on the X server, the milliseconds to
 * the first drawing into that window (the learner's first sight of it: a
 * window is mapped empty and filled when the program paints it), and its
 * resident memory in KiB once that window has been shown for half a second. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long resident_kib(pid_t pid) {
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    if (!status) return -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmRSS: %ld", &kib) == 1) break;
    fclose(status);
    return kib;
}

static int falls_on(const XRectangle* area, const XWindowAttributes* window) {
    return area->x < window->x + window->width && window->x < area->x + area->width &&
           area->y < window->y + window->height && window->y < area->y + area->height;
}

int main(int argc, char* argv[]) {
    if (argc < 2) {
        fprintf(stderr, "usage: map_watch PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_watch: no X display\n");
        return 2;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "map_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    /* Drawing into any window on the screen shows as damage to the root. */
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);

    const double started = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1, drawn = -1;
    XWindowAttributes shown;
    while (drawn < 0) {
        XEvent event;
        XNextEvent(display, &event);
        const double seen = now_ms();
        if (event.type == MapNotify && event.xmap.event == root && mapped < 0) {
            mapped = seen;
            XGetWindowAttributes(display, event.xmap.window, &shown);
        } else if (event.type == damage_event + XDamageNotify && mapped >= 0 &&
                   falls_on(&((const XDamageNotifyEvent*)&event)->area, &shown)) {
            drawn = seen;
        }
    }
    const struct timespec half_second = {0, 500000000L};
    nanosleep(&half_second, NULL);
    const long kib = resident_kib(child);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    printf("%.2f %.2f %ld\n", mapped - started, drawn - started, kib);
    XCloseDisplay(display);
    return 0;
}
