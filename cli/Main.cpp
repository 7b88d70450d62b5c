// kestrel-cli: Kestrel's command-line tool. This program links no Qt, so that a check starts
// at once (a program that links Qt spends milliseconds loading and relocating its libraries
// before the first file). The commands that need Qt run in the helper program kestrel-cli-qt
// (QtMain.cpp), which this one starts in its own place, as git starts its sub-commands; it
// lies where the install layout puts it relative to this program, in the build folder as
// after an install.
#include "Check.h"
#include "CommandLine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Exit status when the helper program cannot be started.
constexpr int HelperMissing = 69;

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string_view program(path, static_cast<size_t>(n));
    const size_t slash = program.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(program.substr(0, slash));
}

// Replaces this process by the helper program, with the same words; returns only when that
// cannot be done.
int RunQtHelper(char** argv) {
    const std::string folder = ProgramFolder();
    const std::string helper = folder + "/" + KESTREL_QT_HELPER;
    if (!folder.empty()) execv(helper.c_str(), argv);
    std::fprintf(stderr, "kestrel-cli: the program's Qt part %s could not be started (%s)\n",
                 helper.c_str(), std::strerror(folder.empty() ? ENOENT : errno));
    return HelperMissing;
}

// The commands this program runs itself.
struct Runner {
    const char* Name;
    int (*Run)(const kestrel::cli::CommandLine& line);
};
constexpr Runner Runners[] = {
    {"check",
     [](const kestrel::cli::CommandLine& line) {
         return kestrel::cli::RunCheckCommand(line, stdout);
     }},
};

} // namespace

int main(int argc, char** argv) {
    using kestrel::cli::CommandLine;
    const CommandLine line = kestrel::cli::ReadCommandLine(argc, argv);
    if (const std::optional<int> status = kestrel::cli::AnswerWithoutRunning(line)) return *status;
    if (line.Command->NeedsQt) return RunQtHelper(argv);
    for (const Runner& runner : Runners)
        if (std::strcmp(runner.Name, line.Command->Name) == 0) return runner.Run(line);
    return kestrel::cli::PrintUsage(std::string("no program runs ") + line.Command->Name);
}
