// kestrel-cli-qt: the commands of kestrel-cli that need Qt. kestrel-cli starts this program in
// its own place with the same words, once it has read them; run by hand, it reads them the
// same way and runs only these commands.
#include "Book.h"
#include "CommandLine.h"
#include "Sheet.h"
#include "qtshared/Fonts.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

using kestrel::cli::CommandLine;

// Takes the place of Qt's own handler, so whatever it does not print is lost: the one warning is
// dropped by its text, and every other message, of whatever type, goes to standard error.
void QuietRuntimeFolder(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Drawing needs fonts and so a GUI application, which never shows a window. It is given no
// words of the command line: those are ours, and Qt would take some of them for itself.
int WithGuiApplication(char* program, const std::function<int()>& run) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform asks for a runtime folder that a command line need not have.
    qInstallMessageHandler(QuietRuntimeFolder);
    int argc = 1;
    char* argv[] = {program, nullptr};
    const QGuiApplication application(argc, argv);
    // Qt takes the user's locale for the C library too; numbers keep the C locale's format.
    std::setlocale(LC_NUMERIC, "C");
    if (!kestrel::SetUpFonts())
        std::fprintf(stderr, "kestrel-cli: the shipped fonts could not be loaded; the system's "
                             "fonts stand in for them\n");
    return run();
}

// Reads the command's request off the command line and runs it in a GUI application.
template <typename Request>
int RunRequest(const CommandLine& line, char* program,
               std::optional<Request> (*read)(const CommandLine&, std::string&),
               int (*run)(const Request&, std::FILE*)) {
    std::string problem;
    const std::optional<Request> request = read(line, problem);
    if (!request) return kestrel::cli::PrintUsage(problem);
    return WithGuiApplication(program, [&] { return run(*request, stderr); });
}

// The commands this program runs.
struct Runner {
    const char* Name;
    int (*Run)(const CommandLine& line, char* program);
};
constexpr Runner Runners[] = {
    {"sheet",
     [](const CommandLine& line, char* program) {
         return RunRequest(line, program, &kestrel::cli::ReadSheetRequest, &kestrel::cli::RunSheet);
     }},
    {"book",
     [](const CommandLine& line, char* program) {
         return RunRequest(line, program, &kestrel::cli::ReadBookRequest, &kestrel::cli::RunBook);
     }},
};

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = kestrel::cli::ReadCommandLine(argc, argv);
    if (const std::optional<int> status = kestrel::cli::AnswerWithoutRunning(line)) return *status;
    for (const Runner& runner : Runners)
        if (std::strcmp(runner.Name, line.Command->Name) == 0) return runner.Run(line, argv[0]);
    return kestrel::cli::PrintUsage(std::string("kestrel-cli-qt does not run ") +
                                    line.Command->Name + "; kestrel-cli does");
}
