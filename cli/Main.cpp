// kestrel-cli: Kestrel's command-line tool.
#include "Check.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Exit status for a command line that names no command, or one that does not exist.
constexpr int UsageError = 64;
// More threads than this would only wait on one another and on the disk.
constexpr int MaxJobs = 1024;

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
    "                  and \"slots\", and the reader's \"warnings\".\n"
    "                  Exit status: 0 when every file is valid, 1 when one is\n"
    "                  invalid, 2 when one cannot be opened, 74 when the output\n"
    "                  cannot be written.\n"
    "  check -j N FILE...\n"
    "                  The same, checking N files at once (default: one per\n"
    "                  core); the lines still come in the order of the files.\n"
    "\n"
    "A command line kestrel-cli does not understand exits with status 64.\n"
    "\n"
    "Example:\n"
    "  kestrel-cli check IS/020-Scout.mch";

int Usage(const QString& problem) {
    std::fprintf(stderr, "kestrel-cli: %s\nTry 'kestrel-cli --help'.\n", qPrintable(problem));
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kestrel-cli");
    QCoreApplication::setApplicationVersion("0.9");

    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("command", "The command to run: check.");
    QStringList head;
    for (const std::string& word : kestrel::cli::WordsToCommand(argc, argv))
        head << QString::fromLocal8Bit(word);
    parser.parse(head);
    const QStringList commandWords = parser.positionalArguments();
    const QString command = commandWords.isEmpty() ? QString() : commandWords.first();

    if (command == "check") {
        parser.clearPositionalArguments();
        parser.addPositionalArgument("check", "Check design files.", "check");
        parser.addPositionalArgument("files", "The design files (.mch) to check.", "FILE...");
        const QCommandLineOption jobsOption({"j", "jobs"}, "Check N files at once.", "N");
        parser.addOption(jobsOption);
        const kestrel::cli::CheckWords words =
            kestrel::cli::SplitCheckWords(argc, argv, static_cast<int>(head.size()));
        QStringList options = head;
        for (const std::string& word : words.Options)
            options << QString::fromLocal8Bit(word);
        parser.process(options);
        int jobs = kestrel::cli::DefaultJobs();
        if (parser.isSet(jobsOption)) {
            bool ok = false;
            jobs = parser.value(jobsOption).toInt(&ok);
            if (!ok || jobs < 1 || jobs > MaxJobs)
                return Usage(QString("-j needs a number of files from 1 to %1").arg(MaxJobs));
        }
        if (words.Files.empty()) return Usage("check needs at least one FILE");
        return kestrel::cli::RunCheck(words.Files, stdout, jobs);
    }

    parser.process(app);
    if (command.isEmpty()) return Usage("no command given");
    return Usage(QString("unknown command '%1'").arg(command));
}
