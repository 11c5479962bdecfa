/* Asks a window's program whether it is responsive, the way a window manager does: a _NET_WM_PING every interval,
 * answered by the program's UI thread when it next reads its messages. Prints how many pings went out in the span and
 * the median, 99th percentile and longest wait for an answer, in milliseconds; a ping not answered within 10 s counts
 * as 10 s and is reported as lost.
 * A SIGTERM ends the span early and still prints the figures.
 *   window_ping WINDOW-ID SECONDS [INTERVAL-MS]       exits 1 when no ping was answered */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const double kPatienceMs = 10000.0;

static volatile sig_atomic_t g_stop = 0;

static void Stop(int signal) {
    (void)signal;
    g_stop = 1;
}

static double NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int CompareMs(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

static void SendPing(Display* display, Window window, Atom protocols, Atom ping, long serial) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)ping;
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = (long)window;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

/* Milliseconds until the answer to this ping reaches the root window; the patience when it does not. */
static double AwaitAnswer(Display* display, Atom protocols, Atom ping, long serial, double sent) {
    const int connection = ConnectionNumber(display);
    while (NowMs() - sent < kPatienceMs && !g_stop) {
        struct pollfd wait = {connection, POLLIN, 0};
        if (XPending(display) == 0 && poll(&wait, 1, 20) == 0) {
            continue;
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                (Atom)event.xclient.data.l[0] == ping && event.xclient.data.l[1] == serial) {
                return NowMs() - sent;
            }
        }
    }
    return g_stop ? -1.0 : kPatienceMs;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: window_ping WINDOW-ID SECONDS [INTERVAL-MS]\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const double spanMs = atof(argv[2]) * 1e3;
    const double intervalMs = argc > 3 ? atof(argv[3]) : 100.0;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "window_ping: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    signal(SIGTERM, Stop);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const size_t capacity = (size_t)(spanMs / intervalMs) + 2;
    double* waits = calloc(capacity, sizeof *waits);
    size_t count = 0;
    int lost = 0;
    const double begin = NowMs();
    while (NowMs() - begin < spanMs && count < capacity && !g_stop) {
        const double sent = NowMs();
        SendPing(display, window, protocols, ping, (long)(count + 1));
        waits[count] = AwaitAnswer(display, protocols, ping, (long)(count + 1), sent);
        if (waits[count] < 0.0) {
            break;
        }
        lost += waits[count] >= kPatienceMs;
        ++count;
        const double rest = intervalMs - (NowMs() - sent);
        if (rest > 0) {
            struct timespec nap = {(time_t)(rest / 1e3), (long)((rest - (double)(time_t)(rest / 1e3) * 1e3) * 1e6)};
            nanosleep(&nap, NULL);
        }
    }
    XCloseDisplay(display);
    if (count == 0 || lost == (int)count) {
        fprintf(stderr, "window_ping: no ping answered\n");
        free(waits);
        return 1;
    }
    qsort(waits, count, sizeof *waits, CompareMs);
    printf("%zu pings, median %.1f ms, 99th percentile %.1f ms, max %.1f ms, %d lost\n", count, waits[count / 2],
           waits[(size_t)(0.99 * (double)(count - 1))], waits[count - 1], lost);
    free(waits);
    return 0;
}
