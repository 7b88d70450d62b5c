// kestrel-cli's command line.
#include "CommandLine.h"

#include "Version.h"

#include <algorithm>
#include <cstring>

namespace kestrel::cli {

namespace {

constexpr OptionSpec CheckOptions[] = {
    {"jobs", 'j', "N", "check N files at once (1 to 1024; default: one per core)"},
};

constexpr OptionSpec SheetOptions[] = {
    {"output", 'o', "OUT", "the file to write; - for standard output (with --format)"},
    {"format", '\0', "FORMAT", "pdf, png or svg (default: by OUT's extension)"},
    {"ink-saver", '\0', nullptr, "silver frames, no solid fills"},
    {"dpi", '\0', "N", "resolution of a PNG and of the page, 50 to 1200 (300)"},
    {"paper", '\0', "PAPER", "letter or a4 (default letter)"},
};

constexpr OptionSpec BookOptions[] = {
    {"output", 'o', "OUT", "the PDF to write; - for standard output"},
    {"lance", '\0', nullptr, "four designs a page in the lance layout"},
    {"ink-saver", '\0', nullptr, "silver frames, no solid fills"},
    {"paper", '\0', "PAPER", "letter or a4 (default letter)"},
    {"jobs", 'j', "N", "draw N pages at once (1 to 1024; default: one per core)"},
};

constexpr CommandSpec CommandTable[] = {
    {"check", false, "check [-j N] FILE...",
     "Load each design file as the editor does and print one JSON object per file\n"
     "on its own line, in the order of the files: \"file\", \"result\" (0 valid, 1..7\n"
     "the rule the design breaks, -1 the file cannot be opened), \"message\", the\n"
     "design's values (\"name\", \"tech\", \"tonnage\", \"weight\", \"walk\", \"run\",\n"
     "\"jump\", \"heatSinks\", \"armourTons\", \"armour\", \"freeSlots\", \"flags\"), its\n"
     "\"items\" and \"slots\", and the reader's \"warnings\" (for a file that cannot\n"
     "be opened, the reason).\n"
     "Exit status: 0 when every file is valid, 1 when one is invalid, 2 when one\n"
     "cannot be opened, 74 when the output cannot be written.",
     CheckOptions},
    {"sheet", true, "sheet [OPTION]... FILE [FILE FILE FILE] -o OUT",
     "Draw the record sheet of one design file, or a lance sheet of four (file k in\n"
     "slot k, at half size in the top-left, top-right, bottom-left and bottom-right\n"
     "quarters), to OUT as PDF, PNG or SVG. The page has a 0.25 inch margin on\n"
     "every side; the sheet fills the width that remains (8 inches on Letter).\n"
     "Each slot's problems go to standard error. Exit status as check; a single\n"
     "sheet whose file is unreadable or invalid writes nothing, a lance sheet is\n"
     "always written (an unreadable slot repeats the slot before it, an invalid\n"
     "one is the blank 3025 design). 3 when OUT could not be written: OUT is\n"
     "replaced only once the whole page is on the disk, and only when it is a\n"
     "regular file (or a link to one) or a new name, never one of the FILEs.",
     SheetOptions},
    {"book", true, "book [OPTION]... FILE|FOLDER... -o OUT.pdf",
     "Draw the record sheets of many design files into one PDF, one sheet a page in\n"
     "the order given, a FOLDER standing for its .mch files in name order; with\n"
     "--lance four designs a page in the lance layout (the last page may hold\n"
     "fewer, its empty quarters blank). The PDF's title is the name of the first\n"
     "FOLDER or FILE. A file that cannot be opened or is invalid gets no page: a\n"
     "line on standard error names it and why. On a terminal a progress line on\n"
     "standard error counts the sheets. Exit status as check; 3 when OUT could not\n"
     "be written: OUT is replaced only once the whole book is on the disk, and\n"
     "only when it is a regular file (or a link to one) or a new name, never one\n"
     "of the FILEs.",
     BookOptions},
};

bool IsHelp(std::string_view word) {
    return word == "-h" || word == "--help";
}

std::string Quoted(std::string_view word) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "'" + std::string.
    std::string quoted(1, '\'');
    return quoted.append(word).append(1, '\'');
}

const OptionSpec* FindLong(const CommandSpec& command, std::string_view name) {
    for (const OptionSpec& option : command.Options)
        if (name == option.Long) return &option;
    return nullptr;
}

const OptionSpec* FindShort(const CommandSpec& command, char letter) {
    for (const OptionSpec& option : command.Options)
        if (option.Short != '\0' && option.Short == letter) return &option;
    return nullptr;
}

CommandLine Problem(std::string problem) {
    CommandLine line;
    line.Problem = std::move(problem);
    return line;
}

// Reads one option word at argv[i] (and its value, moving i past it) into line; false with
// line's problem set when it is no option of the command.
bool ReadOption(int argc, const char* const* argv, int& i, CommandLine& line) {
    const std::string_view word = argv[i];
    const OptionSpec* option = nullptr;
    std::optional<std::string_view> value;
    if (word.substr(0, 2) == "--") {
        const size_t equals = word.find('=');
        option = FindLong(*line.Command, word.substr(2, equals - 2));
        if (equals != std::string_view::npos) value = word.substr(equals + 1);
        if (option == nullptr) {
            line.Problem = "unknown option " + Quoted(word.substr(0, equals));
            return false;
        }
        if (value && option->Value == nullptr) {
            line.Problem = "option " + Quoted(word.substr(0, equals)) + " takes no value";
            return false;
        }
    } else {
        option = FindShort(*line.Command, word[1]);
        if (option == nullptr || (option->Value == nullptr && word.size() > 2)) {
            line.Problem = "unknown option " + Quoted(word);
            return false;
        }
        if (word.size() > 2) value = word.substr(2);
    }
    if (option->Value != nullptr && !value) {
        if (i + 1 >= argc) {
            line.Problem = "option " + Quoted(word) + " needs a value (" + option->Value + ")";
            return false;
        }
        value = argv[++i];
    }
    line.Options.emplace_back(option, value.value_or(std::string_view()));
    return true;
}

// Writes text with every line indented.
void Indented(std::string& out, const char* text, const char* indent) {
    for (std::string_view rest = text; !rest.empty();) {
        const size_t end = rest.find('\n');
        out.append(indent).append(rest.substr(0, end)).append("\n");
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

std::string OptionName(const OptionSpec& option) {
    std::string name = option.Short != '\0' ? std::string{'-', option.Short, ',', ' '} : "    ";
    name.append("--").append(option.Long);
    if (option.Value != nullptr) name.append(" ").append(option.Value);
    return name;
}

void OptionList(std::string& out, std::span<const OptionSpec> options) {
    size_t width = 0;
    for (const OptionSpec& option : options)
        width = std::max(width, OptionName(option).size());
    for (const OptionSpec& option : options) {
        const std::string name = OptionName(option);
        out.append("  ").append(name).append(width + 2 - name.size(), ' ');
        out.append(option.Help).append("\n");
    }
}

} // namespace

std::span<const CommandSpec> Commands() {
    return CommandTable;
}

std::optional<std::string_view> CommandLine::Value(std::string_view option) const {
    for (auto it = Options.rbegin(); it != Options.rend(); ++it)
        if (option == it->first->Long) return it->second;
    return std::nullopt;
}

bool CommandLine::Has(std::string_view option) const {
    return Value(option).has_value();
}

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    if (argc < 2) return Problem("no command given");
    const std::string_view first = argv[1];
    CommandLine line;
    if (IsHelp(first)) {
        line.What = CommandLine::Action::Help;
        return line;
    }
    if (first == "--version") {
        line.What = CommandLine::Action::Version;
        return line;
    }
    if (first.size() > 1 && first[0] == '-') return Problem("unknown option " + Quoted(first));
    for (const CommandSpec& command : CommandTable)
        if (first == command.Name) line.Command = &command;
    if (line.Command == nullptr) return Problem("unknown command " + Quoted(first));

    // A check can name many thousands of files: a word's first character settles most of them.
    line.Files.reserve(static_cast<size_t>(argc));
    bool filesOnly = false;
    for (int i = 2; i < argc; ++i) {
        const char* word = argv[i];
        if (filesOnly || word[0] != '-' || word[1] == '\0') {
            line.Files.emplace_back(word);
        } else if (std::strcmp(word, "--") == 0) {
            filesOnly = true;
        } else if (IsHelp(word)) {
            line.What = CommandLine::Action::Help;
            return line;
        } else if (std::strcmp(word, "--version") == 0) {
            line.What = CommandLine::Action::Version;
            return line;
        } else if (!ReadOption(argc, argv, i, line)) {
            line.Command = nullptr;
            line.Options.clear();
            line.Files.clear();
            return line;
        }
    }
    line.What = CommandLine::Action::Run;
    return line;
}

std::optional<int> WholeNumber(std::string_view value, int low, int high) {
    long long n = 0;
    for (const char c : value)
        n = c >= '0' && c <= '9' && n <= high ? n * 10 + (c - '0') : high + 1LL;
    if (value.empty() || n < low || n > high) return std::nullopt;
    return static_cast<int>(n);
}

int PrintUsage(std::string_view problem) {
    std::fprintf(stderr, "kestrel-cli: %.*s\nTry 'kestrel-cli --help'.\n",
                 static_cast<int>(problem.size()), problem.data());
    return UsageError;
}

int PrintHelp(std::FILE* out, const CommandSpec* command) {
    std::string text;
    if (command != nullptr) {
        text.append("Usage: kestrel-cli ").append(command->Synopsis).append("\n\n");
        Indented(text, command->Help, "");
        text.append("\nOptions:\n");
        OptionList(text, command->Options);
    } else {
        text.append("Usage: kestrel-cli COMMAND [OPTION]... FILE...\n"
                    "Kestrel's command-line tool for 'Mech design files.\n"
                    "\nCommands:\n");
        for (const CommandSpec& c : CommandTable) {
            text.append("  ").append(c.Synopsis).append("\n");
            Indented(text, c.Help, "      ");
            if (!c.Options.empty()) {
                text.append("    Options:\n");
                std::string options;
                OptionList(options, c.Options);
                Indented(text, options.c_str(), "    ");
            }
        }
    }
    text.append("\nOptions of every command:\n"
                "  -h, --help  this help (after a command, that command's own)\n"
                "  --version   the program's version\n"
                "\nOptions and files may come in any order; after \"--\" every word is a\n"
                "file. A command line kestrel-cli cannot run exits with status 64.\n");
    if (command == nullptr)
        text.append("\nExamples:\n"
                    "  kestrel-cli check IS/020-Scout.mch\n"
                    "  kestrel-cli check -j 4 IS/*.mch\n"
                    "  kestrel-cli sheet IS/020-Scout.mch -o scout.pdf\n"
                    "  kestrel-cli sheet --ink-saver --dpi 150 a.mch b.mch c.mch d.mch -o "
                    "lance.png\n"
                    "  kestrel-cli sheet --format svg IS/020-Scout.mch -o - | gzip >scout.svgz\n"
                    "  kestrel-cli book IS -o company.pdf\n"
                    "  kestrel-cli book --lance IS/a.mch IS/b.mch Clan -o lances.pdf\n");
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fflush(out) == 0 && std::ferror(out) == 0 ? 0 : 74;
}

int PrintVersion(std::FILE* out) {
    std::fprintf(out, "kestrel-cli %s\n", KestrelVersion);
    return std::fflush(out) == 0 && std::ferror(out) == 0 ? 0 : 74;
}

std::optional<int> AnswerWithoutRunning(const CommandLine& line) {
    switch (line.What) {
    case CommandLine::Action::Usage:
        return PrintUsage(line.Problem);
    case CommandLine::Action::Help:
        return PrintHelp(stdout, line.Command);
    case CommandLine::Action::Version:
        return PrintVersion(stdout);
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace kestrel::cli
