// The session bus at start-up: asked for early, on a thread of its own, and not looked for where
// it cannot be found.
#pragma once

#include <thread>

namespace kestrel {

// Where libdbus would look for the session bus of a program started with these settings.
struct SessionBusPlaces {
    const char* Address;    // DBUS_SESSION_BUS_ADDRESS, or null
    const char* RuntimeDir; // XDG_RUNTIME_DIR, or null: the user's bus is its socket "bus"
    const char* Path;       // PATH, or null
    const char* BinDir;     // the folder libdbus runs dbus-launch from before it tries PATH
};

// The places of this process.
SessionBusPlaces ProcessSessionBusPlaces();

// Whether libdbus could find a session bus there: an address is given, the user's bus is a
// socket, or dbus-launch (which finds or starts a bus) can be run from the folder or from PATH.
[[nodiscard]] bool SessionBusMayBeFound(const SessionBusPlaces& places);

// Whether the window system Qt is about to use reaches assistive tools over the session bus
// (X11 and Wayland do; the offscreen and minimal platforms have no such bridge).
[[nodiscard]] bool PlatformUsesSessionBus(int argc, char** argv);

// The connection to the session bus, asked for on a thread of its own while the application
// sets itself up. Qt's accessibility bridge asks for it as the first widget is made and waits for
// it there; where there is no bus, libdbus first tries to start one (a fork of the whole program
// and a search of PATH for dbus-launch), some 2 ms of the start-up in which the editor would do
// nothing. Asked for early, the connection, or the answer that there is none, is ready when the
// bridge wants it. Where no bus can be found at all, the process's address is set to one that
// fails at once ("disabled:"), so that nobody forks in vain. Make it before the application.
class EarlySessionBus {
  public:
    explicit EarlySessionBus(bool wanted);
    EarlySessionBus(const EarlySessionBus&) = delete;
    EarlySessionBus& operator=(const EarlySessionBus&) = delete;
    ~EarlySessionBus() { Join(); }

    void Join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

} // namespace kestrel
