// Finding the session bus as libdbus does, and asking for it early.
#include "app/SessionBus.h"

#include <QDBusConnection>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#ifndef KESTREL_DBUS_BINDIR
#define KESTREL_DBUS_BINDIR "/usr/bin"
#endif

namespace kestrel {

namespace {

bool IsSocket(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool CanRun(const std::string& folder) {
    // An empty entry of PATH is the current folder, as for execvp.
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/dbus-launch";
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

SessionBusPlaces ProcessSessionBusPlaces() {
    return {std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"),
            std::getenv("PATH"), KESTREL_DBUS_BINDIR};
}

bool SessionBusMayBeFound(const SessionBusPlaces& places) {
    if (places.Address != nullptr) return true; // even an empty one is libdbus's to judge
    if (places.RuntimeDir != nullptr && *places.RuntimeDir != '\0' &&
        IsSocket(std::string(places.RuntimeDir) + "/bus"))
        return true;
    if (places.BinDir != nullptr && CanRun(places.BinDir)) return true;
    // Without PATH, execvp searches the C library's default folders.
    const char* path = places.Path != nullptr ? places.Path : "/bin:/usr/bin";
    for (const char* start = path;; ++start) {
        const char* end = std::strchr(start, ':');
        const std::string folder = end ? std::string(start, end) : std::string(start);
        if (CanRun(folder)) return true;
        if (end == nullptr) return false;
        start = end;
    }
}

bool PlatformUsesSessionBus(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = argv[i + 1];
    }
    if (platform == nullptr || *platform == '\0') return true; // xcb, the default here
    return std::strncmp(platform, "xcb", 3) == 0 || std::strncmp(platform, "wayland", 7) == 0;
}

EarlySessionBus::EarlySessionBus(bool wanted) {
    if (!wanted) return;
    // Set while this is the only thread: nothing reads the environment meanwhile.
    if (!SessionBusMayBeFound(ProcessSessionBusPlaces()))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The first thread that Qt meets counts as its main thread: it must be this one.
    QThread::currentThread();
    try {
        thread_ = std::thread([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        // No thread: the bridge asks for the bus itself, as it always could.
    }
}

} // namespace kestrel
