// The kestrel program: its start-up, the main window and the editor inside it.
#include "app/Main.h"

#include "Version.h"
#include "app/SessionBus.h"
#include "editor/Appearance.h"
#include "editor/Dialogs.h"
#include "editor/Mech.h"

#include <QApplication>
#include <QFrame>

#include <cstdio>
#include <cstring>
#include <exception>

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
