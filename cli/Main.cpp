// kestrel-cli: Kestrel's command-line tool.
#include "Check.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit status for a command line that names no command, or one that does not exist.
constexpr int UsageError = 64;

const char* const Description =
    "Kestrel's command-line tool for 'Mech design files.\n"
    "\n"
    "Commands:\n"
    "  check FILE...   Load each design file as the editor does and print one JSON\n"
    "                  object per file on its own line: \"file\", \"result\" (0 valid,\n"
    "                  1..7 the rule the design breaks, -1 the file cannot be\n"
    "                  opened), \"message\", the design's values (\"name\", \"tech\",\n"
    "                  \"tonnage\", \"weight\", \"walk\", \"run\", \"jump\", \"heatSinks\",\n"
    "                  \"armourTons\", \"armour\", \"freeSlots\", \"flags\"), its \"items\"\n"
    "                  and \"slots\", and the reader's \"warnings\" (for a file\n"
    "                  that cannot be opened, the reason).\n"
    "                  Exit status: 0 when every file is valid, 1 when one is\n"
    "                  invalid, 2 when one cannot be opened.\n"
    "\n"
    "A command line kestrel-cli does not understand exits with status 64.\n"
    "\n"
    "Example:\n"
    "  kestrel-cli check IS/020-Scout.mch";

// The bytes of argv behind each positional argument, in order. Qt decodes the arguments as
// UTF-8, which loses the bytes of a file name that is not valid UTF-8; the name must reach
// the file system exactly as the system gave it.
std::vector<std::string> PositionalBytes(const QStringList& positional, int argc, char** argv) {
    const QStringList decoded = QCoreApplication::arguments();
    std::vector<std::string> bytes;
    qsizetype next = 0;
    for (int i = 1; i < argc && i < decoded.size() && next < positional.size(); ++i) {
        if (decoded[i] != positional[next]) continue;
        bytes.emplace_back(argv[i]);
        ++next;
    }
    return bytes;
}

int Usage(const QString& problem) {
    std::fprintf(stderr, "kestrel-cli: %s\nTry 'kestrel-cli --help'.\n", qPrintable(problem));
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt takes the user's locale for the C library too; numbers keep the C locale's format.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName("kestrel-cli");
    QCoreApplication::setApplicationVersion("0.9");

    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("command", "The command to run: check.");
    parser.parse(QCoreApplication::arguments());
    const QStringList words = parser.positionalArguments();
    const QString command = words.isEmpty() ? QString() : words.first();

    if (command == "check") {
        parser.clearPositionalArguments();
        parser.addPositionalArgument("check", "Check design files.", "check");
        parser.addPositionalArgument("files", "The design files (.mch) to check.", "FILE...");
        parser.process(app);
        std::vector<std::string> paths = PositionalBytes(parser.positionalArguments(), argc, argv);
        if (paths.size() < 2) return Usage("check needs at least one FILE");
        paths.erase(paths.begin()); // the command itself
        return kestrel::cli::RunCheck(paths, stdout);
    }

    parser.process(app);
    if (command.isEmpty()) return Usage("no command given");
    return Usage(QString("unknown command '%1'").arg(command));
}
