// kestrel-cli: Kestrel's command-line tool. This program links no Qt: a check it can read
// runs at once, and every other command line goes to the Qt side (QtMain.h), a module loaded
// only then. A check that starts Qt spends several milliseconds loading and relocating its
// libraries before the first file, on every run and ahead of every thread.
#include "Check.h"
#include "CheckLine.h"
#include "QtMain.h"

#include <dlfcn.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Exit status when the Qt side cannot be loaded.
constexpr int ModuleMissing = 69;

// QCoreApplication warns about a locale whose characters are not UTF-8, unless it is the plain
// C locale; such a run goes to the Qt side so that the warning still comes.
bool LocaleQtWarnsAbout() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0') break;
    }
    if (name == nullptr || name[0] == '\0') return false;
    std::string lower;
    for (const char* c = name; *c != '\0'; ++c)
        lower += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    if (lower == "c" || lower == "posix" || lower.find("utf-8") != std::string::npos ||
        lower.find("utf8") != std::string::npos)
        return false;
    // A name that says nothing of its characters: ask the C library.
    const char* set = std::setlocale(LC_CTYPE, "");
    const std::string_view codeset = nl_langinfo(CODESET);
    const bool plain =
        set == nullptr || std::strcmp(set, "C") == 0 || std::strcmp(set, "POSIX") == 0;
    std::setlocale(LC_CTYPE, "C");
    return !plain && codeset != "UTF-8" && codeset != "utf8";
}

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string_view program(path, static_cast<size_t>(n));
    const size_t slash = program.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(program.substr(0, slash));
}

// The module next to the program comes first; the one the build made is where the program runs
// from the build folder. As the editor finds its printing module.
int RunQtSide(int argc, char** argv) {
    const std::string built = KESTREL_CLI_MODULE;
    const std::string name = built.substr(built.rfind('/') + 1);
    std::string failure;
    void* module = nullptr;
    const std::string folder = ProgramFolder();
    for (const std::string& path : {folder.empty() ? std::string() : folder + "/" + name, built}) {
        struct stat info {};
        if (path.empty() || stat(path.c_str(), &info) != 0) continue;
        module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module != nullptr) break;
        const char* error = dlerror();
        failure = error != nullptr ? error : path + " could not be loaded";
    }
    if (module == nullptr && failure.empty()) failure = name + " is missing";
    auto* run = module != nullptr ? reinterpret_cast<kestrel::cli::QtMainFunction*>(
                                        dlsym(module, kestrel::cli::QtMainSymbol))
                                  : nullptr;
    if (module != nullptr && run == nullptr)
        failure = name + " has no " + kestrel::cli::QtMainSymbol;
    if (run == nullptr) {
        std::fprintf(stderr, "kestrel-cli: the program's Qt part could not be loaded (%s)\n",
                     failure.c_str());
        return ModuleMissing;
    }
    // Never unloaded: Qt's own clean-up runs at exit.
    return run(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    using kestrel::cli::CheckLine;
    const CheckLine line = kestrel::cli::ReadCheckLine(argc, argv);
    if (line.What == CheckLine::Kind::Other || LocaleQtWarnsAbout()) return RunQtSide(argc, argv);
    if (line.What == CheckLine::Kind::Usage) return kestrel::cli::PrintUsage(line.Problem.c_str());
    return kestrel::cli::RunCheck(line.Files, stdout, line.Jobs);
}
