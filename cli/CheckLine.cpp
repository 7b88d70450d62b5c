// Reading a check command line without Qt.
#include "CheckLine.h"

#include "Check.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace kestrel::cli {

namespace {

// QCoreApplication takes -qmljsdebugger (one or two dashes, with "=" or a word after it) out of
// the command line wherever it stands, even after "--".
bool TakenByQt(std::string_view word) {
    if (word.substr(0, 2) == "--") word.remove_prefix(1);
    return word.substr(0, 14) == "-qmljsdebugger";
}

// The value of -j as QString::toInt reads it, for a value of digits only (or none, which it
// refuses); false for any other value.
bool ReadJobs(std::string_view value, int& jobs) {
    long long n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return false;
        if (n <= MaxJobs) n = n * 10 + (c - '0');
    }
    jobs = value.empty() || n < 1 || n > MaxJobs ? 0 : static_cast<int>(n);
    return true;
}

} // namespace

std::string JobsProblem() {
    return "-j needs a number of files from 1 to " + std::to_string(MaxJobs);
}

CheckLine ReadCheckLine(int argc, const char* const* argv) {
    CheckLine line;
    if (argc < 2 || std::strcmp(argv[1], "check") != 0) return line;
    // A look at the first character before the whole word: the names of many thousands of
    // files are read once more below, and every reading of a name is a strlen of it.
    for (int i = 2; i < argc; ++i)
        if (argv[i][0] == '-' && TakenByQt(argv[i])) return line;

    line.Files.reserve(static_cast<size_t>(argc));
    bool jobsGiven = false;
    int jobs = 0; // 0: a value the parser refuses
    bool filesOnly = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (filesOnly || word.size() < 2 || word[0] != '-') {
            line.Files.emplace_back(word);
            continue;
        }
        std::string_view value;
        if (word == "--") {
            filesOnly = true;
            continue;
        } else if (word == "-j" || word == "--jobs") {
            if (i + 1 >= argc) return line; // the parser's own "Missing value"
            value = argv[++i];
        } else if (word.substr(0, 7) == "--jobs=") {
            value = word.substr(7);
        } else if (word[1] == 'j') {
            value = word.substr(word.size() > 2 && word[2] == '=' ? 3 : 2);
        } else {
            return line;
        }
        // The last -j counts.
        if (!ReadJobs(value, jobs)) return line;
        jobsGiven = true;
    }

    if (jobsGiven && jobs == 0) {
        line.What = CheckLine::Kind::Usage;
        line.Problem = JobsProblem();
    } else if (line.Files.empty()) {
        line.What = CheckLine::Kind::Usage;
        line.Problem = NoFilesProblem;
    } else {
        line.What = CheckLine::Kind::Check;
        line.Jobs = jobsGiven ? jobs : DefaultJobs();
    }
    if (line.What == CheckLine::Kind::Usage) line.Files.clear();
    return line;
}

std::vector<std::string> WordsToCommand(int argc, const char* const* argv) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        words.emplace_back(argv[i]);
        if (i > 0 && argv[i][0] != '-') break;
    }
    return words;
}

CheckWords SplitCheckWords(int argc, const char* const* argv, int first) {
    CheckWords words;
    bool filesOnly = false;
    for (int i = first; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!filesOnly && word == "--") {
            filesOnly = true;
        } else if (!filesOnly && word.size() > 1 && word[0] == '-') {
            words.Options.emplace_back(word);
            if ((word == "-j" || word == "--jobs") && i + 1 < argc)
                words.Options.emplace_back(argv[++i]);
        } else {
            words.Files.emplace_back(word);
        }
    }
    return words;
}

int PrintUsage(const char* problem) {
    std::fprintf(stderr, "kestrel-cli: %s\nTry 'kestrel-cli --help'.\n", problem);
    return UsageError;
}

} // namespace kestrel::cli
