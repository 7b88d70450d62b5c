// Where the program expects libdbus to find a session bus, and which platforms want one.
#include "app/SessionBus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// A folder of its own with the kinds of things a place can hold.
class Places : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kestrel-bus-" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* folder : {"runtime-socket", "runtime-file", "launcher", "not-runnable",
                                   "folder-named", "empty"})
            fs::create_directories(root_ / folder);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string bus = (root_ / "runtime-socket" / "bus").string();
        ASSERT_LT(bus.size(), sizeof address.sun_path);
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", bus.c_str());
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::ofstream(root_ / "runtime-file" / "bus") << "not a socket";
        Write(root_ / "launcher" / "dbus-launch", fs::perms::owner_all);
        Write(root_ / "not-runnable" / "dbus-launch", fs::perms::owner_read);
        fs::create_directories(root_ / "folder-named" / "dbus-launch");
    }
    void TearDown() override {
        if (socket_ >= 0) ::close(socket_);
        fs::remove_all(root_);
    }
    std::string Folder(const char* name) const { return (root_ / name).string(); }

  private:
    static void Write(const fs::path& path, fs::perms perms) {
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, perms);
    }
    fs::path root_;
    int socket_ = -1;
};

TEST_F(Places, FoundWhereLibdbusWouldLookAndNowhereElse) {
    const std::string empty = Folder("empty");
    const std::string launcher = Folder("launcher");
    const std::string path = Folder("not-runnable") + ":" + Folder("folder-named") + "::" + empty;
    struct Case {
        const char* what;
        const char* address;
        std::string runtime;
        std::string path;
        std::string bin;
        bool found;
    } cases[] = {
        {"an address, even an empty one", "", "", empty, empty, true},
        {"an address", "unix:path=/nowhere", "", empty, empty, true},
        {"the user's bus socket", nullptr, Folder("runtime-socket"), empty, empty, true},
        {"a file named bus is no bus", nullptr, Folder("runtime-file"), empty, empty, false},
        {"dbus-launch in libdbus's own folder", nullptr, "", empty, launcher, true},
        {"dbus-launch in PATH, last", nullptr, "", path + ":" + launcher, empty, true},
        {"dbus-launch in PATH, first", nullptr, "", launcher + ":" + empty, empty, true},
        {"not runnable, a folder, nothing", nullptr, "", path, empty, false},
        {"an empty runtime folder", nullptr, "", empty, empty, false},
    };
    for (const Case& c : cases) {
        const SessionBusPlaces places{c.address, c.runtime.empty() ? nullptr : c.runtime.c_str(),
                                      c.path.c_str(), c.bin.c_str()};
        EXPECT_EQ(SessionBusMayBeFound(places), c.found) << c.what;
    }
}

TEST_F(Places, AnEmptyPathEntryIsTheCurrentFolder) {
    const fs::path here = fs::current_path();
    fs::current_path(Folder("launcher"));
    const std::string empty = Folder("empty");
    const bool found =
        SessionBusMayBeFound({nullptr, nullptr, (empty + ":").c_str(), empty.c_str()});
    fs::current_path(here);
    EXPECT_TRUE(found);
}

TEST(SessionBusPlatform, OnlyWindowSystemsWithAnAccessibilityBridgeWantTheBus) {
    struct Case {
        std::vector<std::string> args;
        bool wanted;
    } cases[] = {
        {{"kestrel", "-platform", "xcb"}, true},
        {{"kestrel", "--platform", "wayland-egl"}, true},
        {{"kestrel", "-platform", "offscreen"}, false},
        {{"kestrel", "-platform", "minimal"}, false},
        {{"kestrel", "-platform", "offscreen", "-platform", "xcb:display=:3"}, true},
    };
    for (Case& c : cases) {
        std::vector<char*> argv;
        for (std::string& arg : c.args)
            argv.push_back(arg.data());
        EXPECT_EQ(PlatformUsesSessionBus(static_cast<int>(argv.size()), argv.data()), c.wanted)
            << c.args.back();
    }
}

} // namespace
} // namespace kestrel
