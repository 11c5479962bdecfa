/* Starts a program and waits for its visible window with an exact title, and prints the milliseconds from the start
 * to that window and the program's process id. It listens to the X server's events rather than starting a process a
 * poll: a poll that costs a process start adds nearly the same time to every program it times.
 *   window_wait TITLE PROGRAM [ARGUMENTS...]       exits 1 when the program ends or 60 s pass without the window
 * The program's standard streams go to /dev/null; it runs on when this tool has printed. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const long kEventMask = SubstructureNotifyMask | PropertyChangeMask;

static double NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

/* A window that goes away between the event and the look at it is no error of this tool's. */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int HasTitle(Display* display, Window window, Atom utf8Name, Atom utf8String, const char* title) {
    unsigned char* value = NULL;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    int same = 0;
    if (XGetWindowProperty(display, window, utf8Name, 0, 1024, False, utf8String, &type, &format, &count, &left,
                           &value) == Success &&
        value != NULL) {
        same = strcmp((const char*)value, title) == 0;
    }
    if (value != NULL) {
        XFree(value);
    }
    return same;
}

static int IsShown(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

/* Looks at the window and its descendants; selects their events, so that a later name or mapping is heard of. */
static int FindTitled(Display* display, Window window, Atom utf8Name, Atom utf8String, const char* title) {
    XSelectInput(display, window, kEventMask);
    if (HasTitle(display, window, utf8Name, utf8String, title) && IsShown(display, window)) {
        return 1;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = NULL;
    unsigned int count = 0;
    int found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = FindTitled(display, children[i], utf8Name, utf8String, title);
        }
    }
    if (children != NULL) {
        XFree(children);
    }
    return found;
}

static pid_t StartProgram(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setpgid(0, 0);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: window_wait TITLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const char* title = argv[1];
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "window_wait: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, kEventMask);
    XSync(display, False);

    const double begin = NowMs();
    const pid_t pid = StartProgram(argv + 2);
    if (pid < 0) {
        perror("window_wait: fork");
        return 2;
    }
    const int connection = ConnectionNumber(display);
    int found = FindTitled(display, root, utf8Name, utf8String, title);
    while (!found && NowMs() - begin < 60000.0) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "window_wait: the program ended without the window \"%s\"\n", title);
            return 1;
        }
        /* Sleeps until the server tells of a change. */
        struct pollfd wait = {connection, POLLIN, 0};
        if (XPending(display) == 0 && poll(&wait, 1, 100) == 0) {
            continue;
        }
        while (!found && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                found = FindTitled(display, event.xcreatewindow.window, utf8Name, utf8String, title);
            } else if (event.type == MapNotify) {
                found = FindTitled(display, event.xmap.window, utf8Name, utf8String, title);
            } else if (event.type == PropertyNotify && event.xproperty.atom == utf8Name) {
                found = HasTitle(display, event.xproperty.window, utf8Name, utf8String, title) &&
                        IsShown(display, event.xproperty.window);
            }
        }
    }
    const double elapsed = NowMs() - begin;
    XCloseDisplay(display);
    if (!found) {
        fprintf(stderr, "window_wait: no window \"%s\" within 60 s\n", title);
        kill(-pid, SIGTERM);
        return 1;
    }
    printf("%.1f %d\n", elapsed, (int)pid);
    return 0;
}
