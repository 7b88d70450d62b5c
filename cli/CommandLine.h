// kestrel-cli's command line: the commands, their options and help, and the one reading of the
// words that both kestrel-cli and its Qt helper program use (standard C++ only).
//
// The syntax: kestrel-cli COMMAND [OPTION | FILE]... where options and files mix; a long
// option is --name, with its value as the next word or after "="; a short one is -x, with its
// value as the next word or right after the letter; "--" makes every later word a file, and a
// lone "-" is a word like any other. -h or --help shows the help (a command's own after the
// command), --version the version. Anything else that starts with "-" is a usage error.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::cli {

// Exit status for a command line that cannot run.
constexpr int UsageError = 64;

struct OptionSpec {
    const char* Long;  // without the dashes
    char Short;        // '\0' for none
    const char* Value; // the value's name in the help; nullptr for a switch
    const char* Help;
};

struct CommandSpec {
    const char* Name;
    bool NeedsQt;         // run by the Qt helper program (QtMain.cpp)
    const char* Synopsis; // after "kestrel-cli "
    const char* Help;     // what it does, lines of the help indented by the printer
    std::span<const OptionSpec> Options;
};

// Every command, in the order the help lists them. A command is a row here and a function in
// the table of the program that runs it: Main.cpp for those without Qt, QtMain.cpp for the
// others.
std::span<const CommandSpec> Commands();

struct CommandLine {
    enum class Action {
        Run,     // run Command
        Help,    // of Command, or of the program when there is none
        Version, // the program's version
        Usage    // a usage error: Problem
    };
    Action What = Action::Usage;
    const CommandSpec* Command = nullptr;
    std::vector<std::pair<const OptionSpec*, std::string_view>> Options; // in the order given
    std::vector<std::string_view> Files; // argv's words that are no option, in the order given
    std::string Problem;

    // The value given last for the option of that long name, or none.
    std::optional<std::string_view> Value(std::string_view option) const;
    bool Has(std::string_view option) const;
};

// An option's value as a whole number from low to high (0 <= low <= high):
// digits only, no sign and no blanks; none for anything else.
std::optional<int> WholeNumber(std::string_view value, int low, int high);

// Reads argv (argv[0] the program) against Commands(). The views are of argv's own words.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// "kestrel-cli: PROBLEM" and the hint to --help on stderr; answers UsageError.
int PrintUsage(std::string_view problem);
// The program's help, or the command's when there is one; answers the exit status (0, or 74
// when out could not be written).
int PrintHelp(std::FILE* out, const CommandSpec* command);
int PrintVersion(std::FILE* out);
// The exit status of a command line that runs no command (a usage error, the help, the
// version) once it is answered; none for one that runs its command.
std::optional<int> AnswerWithoutRunning(const CommandLine& line);

} // namespace kestrel::cli
