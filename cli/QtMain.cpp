// kestrel-cli's Qt side: every command line that the program does not read itself.
#include "QtMain.h"

#include "Check.h"
#include "CheckLine.h"
#include "Sheet.h"
#include "Version.h"
#include "qtshared/Fonts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using kestrel::cli::MaxJobs;

// Printed by --help through the parser. The dpi range and default, the output types, the paper
// names and status 3 are restated here by hand, so a change to the checks in Sheet() or to
// WriteFailed needs the same change in this text.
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
    "                  invalid, 2 when one cannot be opened, 74 when the output\n"
    "                  cannot be written.\n"
    "  check -j N FILE...\n"
    "                  The same, checking N files at once (default: one per\n"
    "                  core); the lines still come in the order of the files.\n"
    "  sheet FILE [FILE FILE FILE] -o OUT\n"
    "                  Draw the record sheet of one design file, or a lance sheet of\n"
    "                  four (file k in slot k, at half size in the top-left, top-right,\n"
    "                  bottom-left and bottom-right quarters), to OUT as PDF, PNG or\n"
    "                  SVG by its extension. The page has a 0.25 inch margin on every\n"
    "                  side; the sheet fills the width that remains (8 inches on\n"
    "                  Letter). Options:\n"
    "                    --ink-saver      silver frames, no solid fills\n"
    "                    --dpi N          pixels per inch of a PNG and of the page's\n"
    "                                     device coordinates, 50 to 1200 (default 300)\n"
    "                    --paper letter|a4  (default letter)\n"
    "                  Each slot's problems go to standard error. Exit status as\n"
    "                  check; a single sheet whose file is unreadable or invalid\n"
    "                  writes nothing, a lance sheet is always written (an unreadable\n"
    "                  slot repeats the slot before it, an invalid one is the blank\n"
    "                  3025 design). 3 when OUT could not be written; OUT is replaced\n"
    "                  only once the whole page is written.\n"
    "\n"
    "A command line kestrel-cli does not understand exits with status 64.\n"
    "\n"
    "Examples:\n"
    "  kestrel-cli check IS/020-Scout.mch\n"
    "  kestrel-cli sheet IS/020-Scout.mch -o scout.pdf\n"
    "  kestrel-cli sheet --ink-saver --dpi 150 a.mch b.mch c.mch d.mch -o lance.png";

int Usage(const QString& problem) {
    return kestrel::cli::PrintUsage(qPrintable(problem));
}

// Takes the place of Qt's own handler, so whatever it does not print is lost: the one warning is
// dropped by its text, and every other message, of whatever type, goes to standard error.
void QuietRuntimeFolder(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The command word: the first argument that is neither an option nor an option's value.
const char* CommandWord(int argc, char** argv) {
    // Works on the raw arguments because the answer decides which application object to create.
    // With "-o out.pdf sheet a.mch" the match on -o moves i past out.pdf, and "sheet" is returned.
    // A joined form such as --dpi=150 matches no name here, so nothing extra is skipped.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '-') return a;
        for (const char* valued : {"-o", "--output", "--dpi", "--paper"})
            if (std::strcmp(a, valued) == 0) ++i;
    }
    return "";
}

// Second pass over the command line: the caller has parsed only the words up to the command, so
// the options are declared here and process() reads everything again. Returns the exit status,
// either that of a usage error or what RunSheet answers.
int Sheet(QCommandLineParser& parser, const QCoreApplication& app) {
    const QCommandLineOption output(QStringList{"o", "output"}, "Write the page to OUT.", "OUT");
    const QCommandLineOption inkSaver("ink-saver", "Ink-saver rendering.");
    const QCommandLineOption dpi("dpi", "Device pixels per inch (default 300).", "N", "300");
    const QCommandLineOption paper("paper", "letter or a4 (default letter).", "PAPER", "letter");
    parser.addOptions({output, inkSaver, dpi, paper});
    parser.clearPositionalArguments();
    parser.addPositionalArgument("sheet", "Draw a record sheet.", "sheet");
    parser.addPositionalArgument("files", "One design file, or four for a lance sheet.",
                                 "FILE [FILE FILE FILE]");
    // Answers --help and --version by ending the program, so the options must be declared before
    // it, and the lines below see a real request.
    parser.process(app);

    kestrel::cli::SheetRequest request;
    // The first positional is the command word itself: "sheet a.mch" leaves one file.
    request.Files = parser.positionalArguments().mid(1);
    if (request.Files.size() != 1 && request.Files.size() != 4)
        return Usage("sheet needs one FILE, or four for a lance sheet");
    request.Output = parser.value(output);
    if (request.Output.isEmpty()) return Usage("sheet needs -o OUT");
    // section() answers the whole text when there is no dot, so an OUT named just "pdf" would pass
    // the suffix test; the test for a dot refuses it. "lance.v2.PNG" gives "png" and is taken.
    const QString suffix = request.Output.section('.', -1).toLower();
    if (!request.Output.contains('.') || (suffix != "pdf" && suffix != "png" && suffix != "svg"))
        return Usage("OUT must end in .pdf, .png or .svg");
    bool number = false;
    // toInt clears the flag for text such as "abc" or "150.5", so it is tested along with the
    // range. Without --dpi the option's default "300" takes the same path.
    request.Dpi = parser.value(dpi).toInt(&number);
    if (!number || request.Dpi < 50 || request.Dpi > 1200)
        return Usage("--dpi takes a whole number from 50 to 1200");
    const QString paperName = parser.value(paper).toLower();
    if (paperName != "letter" && paperName != "a4") return Usage("--paper takes letter or a4");
    request.A4 = paperName == "a4";
    request.InkSaver = parser.isSet(inkSaver);
    return kestrel::cli::RunSheet(request, stderr);
}

} // namespace

// C linkage keeps the name unmangled and default visibility exports it, as the program looks the
// function up by the string in QtMainSymbol; a new name must change in both places. Parsing runs
// in two steps: the words up to the command are read first, then the chosen command declares its
// own options and the parser runs again.
extern "C" [[gnu::visibility("default")]] int KestrelCliQtMain(int argc, char** argv) {
    // The program and this module must agree on the entry point.
    static_assert(std::is_same_v<decltype(KestrelCliQtMain), kestrel::cli::QtMainFunction>);
    // Drawing a sheet needs fonts and so a GUI application, which never shows a window; the
    // other commands make do with the core.
    std::unique_ptr<QCoreApplication> application;
    // Both the application type here and the branch to Sheet() below follow this one flag, so
    // RunSheet does not run without the QGuiApplication it needs.
    const bool sheet = std::strcmp(CommandWord(argc, argv), "sheet") == 0;
    if (sheet) {
        // Must be set before the constructor, which picks the platform plugin; it replaces a value
        // the user had set.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform asks for a runtime folder that a command line need not have.
        qInstallMessageHandler(QuietRuntimeFolder);
        application = std::make_unique<QGuiApplication>(argc, argv);
        if (!kestrel::SetUpFonts())
            std::fprintf(stderr, "kestrel-cli: the shipped fonts could not be loaded; the "
                                 "system's fonts stand in for them\n");
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QCoreApplication& app = *application;
    // Qt takes the user's locale for the C library too; numbers keep the C locale's format.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName("kestrel-cli");
    QCoreApplication::setApplicationVersion(kestrel::KestrelVersion);

    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("command", "The command to run: check or sheet.");
    QStringList head;
    for (const std::string& word : kestrel::cli::WordsToCommand(argc, argv))
        head << QString::fromLocal8Bit(word);
    // parse() only records errors, where process() would end the program, so an option not
    // declared yet does no harm here; the branches below run process() once theirs are known.
    parser.parse(head);
    const QStringList commandWords = parser.positionalArguments();
    const QString command = commandWords.isEmpty() ? QString() : commandWords.first();

    if (command == "check") {
        parser.clearPositionalArguments();
        parser.addPositionalArgument("check", "Check design files.", "check");
        parser.addPositionalArgument("files", "The design files (.mch) to check.", "FILE...");
        const QCommandLineOption jobsOption({"j", "jobs"}, "Check N files at once.", "N");
        parser.addOption(jobsOption);
        // File names go around the Qt parser, from SplitCheckWords to RunCheck, without becoming
        // QStrings; only the option words join head for the parser.
        const kestrel::cli::CheckWords words =
            kestrel::cli::SplitCheckWords(argc, argv, static_cast<int>(head.size()));
        QStringList options = head;
        for (const std::string& word : words.Options)
            options << QString::fromLocal8Bit(word);
        parser.process(options);
        // Stands when no -j is given. A given value must be a whole number from 1 to MaxJobs: "0"
        // fails the range, and "two" clears ok.
        int jobs = kestrel::cli::DefaultJobs();
        if (parser.isSet(jobsOption)) {
            bool ok = false;
            jobs = parser.value(jobsOption).toInt(&ok);
            if (!ok || jobs < 1 || jobs > MaxJobs)
                return kestrel::cli::PrintUsage(kestrel::cli::JobsProblem().c_str());
        }
        if (words.Files.empty()) return kestrel::cli::PrintUsage(kestrel::cli::NoFilesProblem);
        return kestrel::cli::RunCheck({words.Files.begin(), words.Files.end()}, stdout, jobs);
    }

    if (sheet) return Sheet(parser, app);

    // Reached with no command or an unknown one. A plain --help or --version ends the program
    // here, so the usage errors below come only when neither was asked for.
    parser.process(app);
    if (command.isEmpty()) return Usage("no command given");
    return Usage(QString("unknown command '%1'").arg(command));
}
