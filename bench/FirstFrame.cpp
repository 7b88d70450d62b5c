// Starts a program on the X display and prints the milliseconds from just before it starts to
// the first drawing into one of its top-level windows (seen through the X damage extension),
// and the program's peak resident memory up to then in kilobytes, then ends the program.
//   first_frame PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

pid_t Start(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

// The high-water mark of the process's resident memory (VmHWM), or -1 when it cannot be read.
long PeakKilobytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    std::FILE* status = std::fopen(path, "r");
    if (status == nullptr) return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &peak);
            break;
        }
    }
    std::fclose(status);
    return peak;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    kill(pid, SIGCONT); // in case it was stopped
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the X display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame: the X server has no damage extension\n");
        return 2;
    }
    const Window root = XDefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = Now();
    const pid_t pid = Start(argv + 1);
    if (pid < 0) {
        std::perror("first_frame: fork");
        return 2;
    }
    const double deadline = start + 30000.0;
    const int fd = XConnectionNumber(display);
    while (Now() < deadline) {
        if (XPending(display) == 0) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Watch every new top-level window from its creation, so no drawing is missed.
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            const double elapsed = Now() - start;
            // Stop the program first, so that it takes no more memory while this one reads.
            kill(pid, SIGSTOP);
            std::printf("%.1f %ld\n", elapsed, PeakKilobytes(pid));
            Stop(pid);
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "first_frame: no frame within 30 s\n");
    Stop(pid);
    XCloseDisplay(display);
    return 1;
}
