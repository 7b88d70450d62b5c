// The kestrel program's command line and the start-up steps around the main window.
#include "app/StartUp.h"

#include "Version.h"
#include "app/Main.h"
#include "editor/Mech.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kestrel {

namespace {

constexpr const char* Usage =
    "Usage: kestrel [--documents] [FILE.mch]\n"
    "The 'Mech design editor. Designs are saved in the folders 3025, IS and Clan of the\n"
    "folder it works in: the folder it was started from.\n"
    "\n"
    "  FILE.mch      open this design at start, as Load does\n"
    "  --documents   work in the folder Kestrel of your documents folder instead (made\n"
    "                when missing); the desktop menu's entry starts the editor so\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, -display ...) are understood as well.\n";

// A message Qt gave while the application object was being made, kept to be passed on.
struct HeldMessage {
    QtMsgType Type;
    QString Text;
    const char* File;
    int Line;
    const char* Function;
    const char* Category;
};

std::vector<HeldMessage> held;

// Qt's logging categories, file and function names are literals, so their pointers stay valid.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const QByteArray line = NoDisplayMessage().toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        // Qt would abort here; nothing of the program has started that needs an orderly end.
        std::_Exit(1);
    }
    held.push_back({type, text, context.file, context.line, context.function, context.category});
}

} // namespace

int AnswerWithoutWindow(int argc, char** argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) break;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(Usage, out);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::fprintf(out, "kestrel %s\n", KestrelVersion);
            return 0;
        }
    }
    return -1;
}

StartOptions ReadStartOptions(const QStringList& arguments) {
    StartOptions options;
    bool filesOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!filesOnly && arg == QLatin1String("--")) {
            filesOnly = true;
        } else if (!filesOnly && arg == QLatin1String(DocumentsOption)) {
            options.Documents = true;
        } else if (!filesOnly && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            options.Error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return options;
        } else if (!options.File.isEmpty()) {
            options.Error = QStringLiteral("one design file at a time (\"%1\" and \"%2\")")
                                .arg(QFileInfo(options.File).fileName(), arg);
            return options;
        } else if (arg.isEmpty()) {
            options.Error = QStringLiteral("an empty file name");
            return options;
        } else {
            options.File = QFileInfo(arg).absoluteFilePath();
        }
    }
    return options;
}

QString EnterDocumentsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(QStringLiteral("Kestrel"));
    if (!QDir().mkpath(folder))
        return QStringLiteral("could not make the folder \"%1\"").arg(folder);
    if (!QDir::setCurrent(folder))
        return QStringLiteral("could not change into the folder \"%1\"").arg(folder);
    return {};
}

void StartEditor(TFormMain& formMain, TFormMech& formMech, const QString& file) {
    formMain.show();
    if (file.isEmpty()) return;
    // Queued, so that the boxes of a missing or invalid file come up over the shown window.
    QTimer::singleShot(0, &formMech, [&formMech, file] { formMech.LoadDesignFile(file); });
}

DisplayCheck::DisplayCheck() : previous_(qInstallMessageHandler(HoldMessage)) {}

DisplayCheck::~DisplayCheck() {
    qInstallMessageHandler(previous_);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.File, m.Line, m.Function, m.Category);
        previous_(m.Type, context, m.Text);
    }
    held.clear();
}

QString NoDisplayMessage() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    QString where = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (display != nullptr && *display != '\0')
        where = QStringLiteral("none answers at DISPLAY=%1").arg(QString::fromLocal8Bit(display));
    else if (wayland != nullptr && *wayland != '\0')
        where = QStringLiteral("none answers at WAYLAND_DISPLAY=%1")
                    .arg(QString::fromLocal8Bit(wayland));
    return QStringLiteral("kestrel: the editor needs a graphical display, and %1").arg(where);
}

} // namespace kestrel
