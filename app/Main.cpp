// The kestrel program: its start-up, the main window and the editor inside it.
#include "app/Main.h"

#include "Version.h"
#include "editor/Appearance.h"
#include "editor/Dialogs.h"
#include "editor/Mech.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFrame>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace kestrel {

namespace {

constexpr int ClientWidth = TFormMech::FormWidth;
constexpr int ClientHeight = TFormMech::FormHeight;

void ShowException(const std::exception& e) {
    Dialogs::Tell(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(e.what()),
                  QMessageBox::Critical);
}

// An exception that escapes a handler is shown in a box and the program goes on.
class KestrelApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ShowException(e);
            return false;
        }
    }
};

// Whether the window system Qt is about to use reaches assistive tools over the session bus
// (X11 and Wayland do; the offscreen and minimal platforms have no such bridge).
bool PlatformUsesSessionBus(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = argv[i + 1];
    }
    if (platform == nullptr || *platform == '\0') return true; // xcb, the default here
    return std::strncmp(platform, "xcb", 3) == 0 || std::strncmp(platform, "wayland", 7) == 0;
}

// The connection to the session bus, asked for on a thread of its own while the application
// sets itself up. Qt's accessibility bridge asks for it as the first widget is made and waits for
// it there; where there is no bus, libdbus first tries to start one (a fork, and a search of PATH
// for dbus-launch), some 2 ms of the start-up in which the editor would do nothing. Asked for
// early, the connection (or the answer that there is none) is ready when the bridge wants it.
class EarlySessionBus {
  public:
    explicit EarlySessionBus(bool wanted) {
        if (!wanted) return;
        // The first thread that Qt meets counts as its main thread: it must be this one.
        QThread::currentThread();
        try {
            thread_ = std::thread([] { QDBusConnection::sessionBus(); });
        } catch (const std::system_error&) {
            // No thread: the bridge asks for the bus itself, as it always could.
        }
    }
    EarlySessionBus(const EarlySessionBus&) = delete;
    EarlySessionBus& operator=(const EarlySessionBus&) = delete;
    ~EarlySessionBus() { Join(); }

    void Join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

} // namespace

TFormMain::TFormMain(QWidget* owner) : QWidget(owner), Panel(new QFrame(this)) {
    setWindowTitle(QString::fromLatin1("Kestrel v%1").arg(QString::fromLatin1(KestrelVersion)));
    setFont(FaceFont("MS Sans Serif", 11));
    // The editor needs exactly this client area. Under a frame of the classic 4-pixel border
    // and 23-pixel caption the window is 640 x 480 outside; the window manager decides.
    setFixedSize(ClientWidth, ClientHeight);
    move(279, 201);
    Panel->setFrameStyle(QFrame::NoFrame);
    Panel->setGeometry(0, 0, ClientWidth, ClientHeight);
}

int RunKestrel(int& argc, char** argv) {
    // Answered before any window system is asked for, so it works without a display too.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kestrel %s\n", KestrelVersion);
            return 0;
        }
    }
    EarlySessionBus bus(PlatformUsesSessionBus(argc, argv));
    KestrelApplication application(argc, argv);
    SetUpAppearance();
    try {
        TFormMain formMain;
        TFormMech formMech(formMain.Panel);
        bus.Join(); // long done: the first widget needed the bus
        formMain.show();
        return application.exec();
    } catch (const std::exception& e) {
        // A window that could not be built is a program that did not run.
        ShowException(e);
        return 1;
    }
}

} // namespace kestrel
