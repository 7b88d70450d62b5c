// The kestrel program: its start-up, the main window and the editor inside it.
#include "app/Main.h"

#include "app/StartUp.h"
#include "editor/Appearance.h"
#include "editor/Dialogs.h"
#include "editor/Mech.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>

#include <cstdio>
#include <exception>
#include <optional>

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
    setWindowTitle(TFormMech::ProgramTitle());
    setFont(FaceFont("MS Sans Serif", 11));
    // The editor needs exactly this client area. Under a frame of the classic 4-pixel border
    // and 23-pixel caption the window is 640 x 480 outside; the window manager decides.
    setFixedSize(ClientWidth, ClientHeight);
    move(279, 201);
    Panel->setFrameStyle(QFrame::NoFrame);
    Panel->setGeometry(0, 0, ClientWidth, ClientHeight);
}

// Unsaved changes are never lost without a question.
void TFormMain::closeEvent(QCloseEvent* event) {
    if (Editor != nullptr && !Editor->CloseQuery())
        event->ignore();
    else
        event->accept();
}

int RunKestrel(int& argc, char** argv) {
    // Answered before any window system is asked for, so they work without a display too.
    const int answered = AnswerWithoutWindow(argc, argv, stdout);
    if (answered >= 0) return answered;
    std::optional<DisplayCheck> displayCheck(std::in_place);
    KestrelApplication application(argc, argv);
    displayCheck.reset();
    const StartOptions options = ReadStartOptions(QApplication::arguments());
    if (!options.Error.isEmpty()) {
        std::fprintf(stderr, "kestrel: %s\nTry \"kestrel --help\".\n",
                     options.Error.toLocal8Bit().constData());
        return 2;
    }
    SetUpAppearance();
    if (options.Documents) {
        const QString problem = EnterDocumentsFolder();
        if (!problem.isEmpty())
            Dialogs::Tell(nullptr, QApplication::applicationName(),
                          QStringLiteral("The editor %1. Its designs are kept in \"%2\" instead.")
                              .arg(problem, QDir::currentPath()),
                          QMessageBox::Warning);
    }
    try {
        TFormMain formMain;
        TFormMech formMech(formMain.Panel);
        formMain.Editor = &formMech;
        StartEditor(formMain, formMech, options.File);
        return application.exec();
    } catch (const std::exception& e) {
        // A window that could not be built is a program that did not run.
        ShowException(e);
        return 1;
    }
}

} // namespace kestrel
