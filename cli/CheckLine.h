// Reading a check command line without Qt, so that kestrel-cli can check files without loading
// Qt at all. It reads only the forms it is sure of, exactly as the Qt option parser reads them;
// for anything else it says so, and the Qt side reads the whole command line, split here too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::cli {

// Exit status for a command line that names no command, or one that does not exist.
constexpr int UsageError = 64;
// More threads than this would only wait on one another and on the disk.
constexpr int MaxJobs = 1024;

// The usage problems of a check, in the same words whichever side reads its command line.
inline constexpr const char* NoFilesProblem = "check needs at least one FILE";
std::string JobsProblem(); // -j out of its range, or not a number

struct CheckLine {
    enum class Kind {
        Check, // run the check of Files with Jobs threads
        Usage, // a usage error: Problem
        Other  // not a form read here; the Qt side reads it
    };
    Kind What = Kind::Other;
    int Jobs = 0;
    std::vector<std::string_view> Files; // argv's words, in the order given
    std::string Problem;
};

// Reads "check" followed by files, "--", and -j N, --jobs N, -jN, -j=N or --jobs=N with N in
// digits or empty. Any other word that starts with "-" before "--" (help, version, other or
// unknown options, a value the parser reads its own way) makes it Other, and so does a word
// that Qt's application object takes for itself.
CheckLine ReadCheckLine(int argc, const char* const* argv);

// The words of a command line, split so that the option parser sees only the few words it
// needs and the file names, which can be many thousands, stay as bytes.
// WordsToCommand: the program name and the words up to and including the first one that is
// not an option (the command).
std::vector<std::string> WordsToCommand(int argc, const char* const* argv);
struct CheckWords {
    std::vector<std::string> Options; // options of check, with the value after -j or --jobs
    std::vector<std::string> Files;   // in the order given; every word after "--" is one
};
// The words from argv[first] on, after "check".
CheckWords SplitCheckWords(int argc, const char* const* argv, int first);

// "kestrel-cli: PROBLEM" and the hint to --help on stderr; answers UsageError.
int PrintUsage(const char* problem);

} // namespace kestrel::cli
