// kestrel-cli's command lines: what each one writes and its exit status, byte for byte. The
// program reads a check itself and hands every other command line to its Qt side; both must
// answer exactly as the one Qt option parser always did. The help texts in tests/cli/usage are
// that parser's, with @KESTREL_CLI@ for the program's path.
#include "Check.h"
#include "CheckLine.h"
#include "RunCli.h"
#include "Version.h"
#include "tests/ReadFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::cli {
namespace {

using kestrel::test::ReadFile;

QByteArray Help(const char* name) {
    return ReadFile(QString(KESTREL_USAGE_FILES) + "/" + name)
        .replace("@KESTREL_CLI@", QByteArray(KESTREL_CLI));
}

// The line of each file in tests/cli/check, as the one-file-at-a-time writer gave it.
QByteArray Lines(const std::vector<const char*>& files) {
    static const std::map<QByteArray, QByteArray> lines = [] {
        std::map<QByteArray, QByteArray> byName;
        for (const QByteArray& line :
             ReadFile(QString(KESTREL_CHECK_FILES) + "/expected.jsonl").split('\n')) {
            const qsizetype start = line.indexOf("\"file\":\"") + 8;
            if (start < 8) continue;
            byName[line.mid(start, line.indexOf('"', start) - start)] = line + '\n';
        }
        return byName;
    }();
    QByteArray out;
    for (const char* file : files) {
        const auto found = lines.find(file);
        EXPECT_NE(found, lines.end()) << file;
        if (found != lines.end()) out += found->second;
    }
    return out;
}

// The line of a file that does not exist.
QByteArray Missing(const char* file) {
    return QByteArray("{\"file\":\"") + file +
           "\",\"result\":-1,\"message\":\"File does not exist\",\"warnings\":"
           "[\"Refused: no such file\"]}\n";
}

QByteArray UsageText(const char* problem) {
    return QByteArray("kestrel-cli: ") + problem + "\nTry 'kestrel-cli --help'.\n";
}

const QByteArray JobsRange = UsageText("-j needs a number of files from 1 to 1024");
const QByteArray NoFile = UsageText("check needs at least one FILE");
QByteArray ParserError(const char* text) {
    return QByteArray("kestrel-cli: ") + text + "\n";
}

struct LineCase {
    std::vector<const char*> Arguments;
    int Status;
    QByteArray Out;
    QByteArray Err;
    bool WithoutQt; // the program answers it without loading its Qt side
};

std::vector<LineCase> Cases() {
    const QByteArray scout = Lines({"Scout.mch"});
    const QByteArray version = QByteArray("kestrel-cli ") + KestrelVersion + "\n";
    return {
        // Checks the program reads itself, in every form of -j.
        {{"check", "Scout.mch"}, 0, scout, "", true},
        {{"check", "Scout.mch", "Heavy.mch", "ClanQuad.mch"},
         0,
         Lines({"Scout.mch", "Heavy.mch", "ClanQuad.mch"}),
         "",
         true},
        {{"check", "-j", "2", "Scout.mch", "Heavy.mch"},
         0,
         Lines({"Scout.mch", "Heavy.mch"}),
         "",
         true},
        {{"check", "Scout.mch", "--jobs", "3", "Heavy.mch"},
         0,
         Lines({"Scout.mch", "Heavy.mch"}),
         "",
         true},
        {{"check", "-j4", "Scout.mch"}, 0, scout, "", true},
        {{"check", "-j=4", "Scout.mch"}, 0, scout, "", true},
        {{"check", "--jobs=4", "Scout.mch"}, 0, scout, "", true},
        {{"check", "-j", "1", "Scout.mch"}, 0, scout, "", true},
        {{"check", "-j", "1024", "Scout.mch"}, 0, scout, "", true},
        {{"check", "-j", "0004", "Scout.mch"}, 0, scout, "", true},
        {{"check", "-j", "0", "-j", "4", "Scout.mch"}, 0, scout, "", true}, // the last counts
        {{"check", "--", "-j", "Scout.mch"}, 2, Missing("-j") + scout, "", true},
        {{"check", "--", "--", "Scout.mch"}, 2, Missing("--") + scout, "", true},
        {{"check", "-", "Scout.mch"}, 2, Missing("-") + scout, "", true},
        {{"check", "invalid-heavy.mch", "Scout.mch"},
         1,
         Lines({"invalid-heavy.mch", "Scout.mch"}),
         "",
         true},
        {{"check", "-j", "3", "missing.mch", "folder.mch", "nul.mch"},
         2,
         Lines({"missing.mch", "folder.mch", "nul.mch"}),
         "",
         true},
        // Usage errors the program gives itself.
        {{"check"}, 64, "", NoFile, true},
        {{"check", "--"}, 64, "", NoFile, true},
        {{"check", "-j", "4"}, 64, "", NoFile, true},
        {{"check", "-j", "0"}, 64, "", JobsRange, true}, // -j is judged before the files
        {{"check", "-j", "0", "Scout.mch"}, 64, "", JobsRange, true},
        {{"check", "-j", "1025", "Scout.mch"}, 64, "", JobsRange, true},
        {{"check", "-j", "99999999999", "Scout.mch"}, 64, "", JobsRange, true},
        {{"check", "-j", "4", "-j", "0", "Scout.mch"}, 64, "", JobsRange, true},
        {{"check", "-j", "", "Scout.mch"}, 64, "", JobsRange, true},
        {{"check", "--jobs=", "Scout.mch"}, 64, "", JobsRange, true},
        {{"check", "-j=", "Scout.mch"}, 64, "", JobsRange, true},
        // Values of -j that Qt reads its own way.
        {{"check", "-j", " 4", "Scout.mch"}, 0, scout, "", false},
        {{"check", "-j", "+4", "Scout.mch"}, 0, scout, "", false},
        {{"check", "-j", "-2", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "many", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "0x10", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-jj", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-jv", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "--", "Scout.mch"}, 64, "", JobsRange, false},
        // The option parser's own errors.
        {{"check", "-j"}, 1, "", ParserError("Missing value after '-j'."), false},
        {{"check", "Scout.mch", "--jobs"},
         1,
         "",
         ParserError("Missing value after '--jobs'."),
         false},
        {{"check", "--j", "4", "Scout.mch"},
         1,
         "",
         ParserError("Missing value after '--j'."),
         false},
        {{"check", "-vj", "Scout.mch"}, 1, "", ParserError("Missing value after '-vj'."), false},
        {{"check", "-x", "Scout.mch"}, 1, "", ParserError("Unknown option 'x'."), false},
        {{"check", "--frob", "Scout.mch"}, 1, "", ParserError("Unknown option 'frob'."), false},
        {{"--frob"}, 1, "", ParserError("Unknown option 'frob'."), false},
        {{"-j", "4", "check", "Scout.mch"}, 1, "", ParserError("Unknown option 'j'."), false},
        // A word Qt's application object takes for itself, wherever it stands.
        {{"check", "--qmljsdebugger=1", "Scout.mch"}, 0, scout, "", false},
        {{"check", "--", "-qmljsdebugger", "x", "Scout.mch"}, 0, scout, "", false},
        // Help and version, the command's own help included.
        {{"--help"}, 0, Help("help.txt"), "", false},
        {{"-h"}, 0, Help("help.txt"), "", false},
        {{"-?"}, 1, "", ParserError("Unknown option '?'."), false},
        {{"--help-all"}, 0, Help("help-all.txt"), "", false},
        {{"check", "--help"}, 0, Help("help-check.txt"), "", false},
        {{"check", "-j", "4", "Scout.mch", "-h"}, 0, Help("help-check.txt"), "", false},
        {{"sheet", "--help"}, 0, Help("help-sheet.txt"), "", false},
        {{"--version"}, 0, version, "", false},
        {{"-v"}, 0, version, "", false},
        {{"--version", "check"}, 0, version, "", false},
        {{"check", "--version", "Scout.mch"}, 0, version, "", false},
        // Other commands and none.
        {{}, 64, "", UsageText("no command given"), false},
        {{"--"}, 64, "", UsageText("no command given"), false},
        {{"frob"}, 64, "", UsageText("unknown command 'frob'"), false},
        {{"CHECK", "Scout.mch"}, 64, "", UsageText("unknown command 'CHECK'"), false},
        {{"--", "check", "Scout.mch"}, 0, scout, "", false},
        {{"sheet"}, 64, "", UsageText("sheet needs one FILE, or four for a lance sheet"), false},
        {{"sheet", "Scout.mch"}, 64, "", UsageText("sheet needs -o OUT"), false},
        {{"sheet", "Scout.mch", "-o", "x.txt"},
         64,
         "",
         UsageText("OUT must end in .pdf, .png or .svg"),
         false},
        {{"sheet", "Scout.mch", "-o", "x.png", "--dpi", "49"},
         64,
         "",
         UsageText("--dpi takes a whole number from 50 to 1200"),
         false},
        {{"sheet", "Scout.mch", "-o", "x.png", "--paper", "b5"},
         64,
         "",
         UsageText("--paper takes letter or a4"),
         false},
        {{"sheet", "--dpi"}, 1, "", ParserError("Missing value after '--dpi'."), false},
    };
}

std::string Describe(const std::vector<const char*>& arguments) {
    std::string text = "kestrel-cli";
    for (const char* argument : arguments)
        text += std::string(" '") + argument + "'";
    return text;
}

test::CliRun RunInCheckFolder(const char* program, const std::vector<const char*>& arguments) {
    QStringList list;
    for (const char* argument : arguments)
        list << QString::fromUtf8(argument);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's option parser ends the program with exit() where it prints help or an error; for
    // the sheet command a QGuiApplication with its fonts is alive then, and the leak checker of
    // a sanitizer build reports what fontconfig still holds. That is Qt's exit, not ours.
    if (!arguments.empty() && std::string_view(arguments[0]) == "sheet")
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    return test::RunProgram(program, list, KESTREL_CHECK_FILES, environment);
}

TEST(CommandLine, EveryFormAnswersAsTheQtParserDid) {
    for (const LineCase& c : Cases()) {
        SCOPED_TRACE(Describe(c.Arguments));
        const test::CliRun run = RunInCheckFolder(KESTREL_CLI, c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out.toStdString(), c.Out.toStdString());
        EXPECT_EQ(run.Err.toStdString(), c.Err.toStdString());
    }
}

// The program built with no Qt side to load at all: the checks it reads itself answer as
// before, which shows that they never load Qt; every other command line says what is missing.
TEST(CommandLine, ChecksRunWithoutTheQtSide) {
    for (const LineCase& c : Cases()) {
        SCOPED_TRACE(Describe(c.Arguments));
        const test::CliRun run = RunInCheckFolder(KESTREL_CLI_WITHOUT_QT, c.Arguments);
        if (c.WithoutQt) {
            EXPECT_EQ(run.Status, c.Status);
            EXPECT_EQ(run.Out.toStdString(), c.Out.toStdString());
            EXPECT_EQ(run.Err.toStdString(), c.Err.toStdString());
        } else {
            EXPECT_EQ(run.Status, 69);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err, "kestrel-cli: the program's Qt part could not be loaded "
                               "(kestrel_cli_qt.so is missing)\n");
        }
    }
}

// A copy of the program elsewhere finds the module next to itself first, and a file there that
// is no module is passed over for the one the build made.
TEST(CommandLine, TheQtSideIsFoundNextToTheProgramFirst) {
    QTemporaryDir dir;
    const QString program = dir.filePath("kestrel-cli");
    ASSERT_TRUE(QFile::copy(KESTREL_CLI_WITHOUT_QT, program));
    const QByteArray help = Help("help.txt").replace(QByteArray(KESTREL_CLI), program.toUtf8());

    // Nothing next to it, nothing at the path it was built with.
    EXPECT_EQ(test::RunProgram(program, {"--help"}).Status, 69);

    ASSERT_TRUE(QFile::copy(KESTREL_CLI_MODULE, dir.filePath("kestrel_cli_qt.so")));
    const test::CliRun beside = test::RunProgram(program, {"--help"});
    EXPECT_EQ(beside.Status, 0);
    EXPECT_EQ(beside.Out.toStdString(), help.toStdString());

    // Not a module: the reason is the loader's own.
    QFile::remove(dir.filePath("kestrel_cli_qt.so"));
    QFile fake(dir.filePath("kestrel_cli_qt.so"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a module");
    fake.close();
    const test::CliRun broken = test::RunProgram(program, {"--version"});
    EXPECT_EQ(broken.Status, 69);
    const QByteArray& err = broken.Err;
    EXPECT_TRUE(err.startsWith("kestrel-cli: the program's Qt part could not be loaded (" +
                               QFile::encodeName(dir.filePath("kestrel_cli_qt.so"))))
        << err.toStdString();
}

struct ReadCase {
    std::vector<const char*> Words; // after the program's name
    CheckLine::Kind What;
    int Jobs; // for a check; -1: the default
    std::vector<std::string_view> Files;
};

// What the program reads itself, and what it leaves to the Qt side.
TEST(CommandLine, ReadCheckLine) {
    using Kind = CheckLine::Kind;
    const ReadCase cases[] = {
        {{"check", "a.mch", "-j", "3", "b.mch"}, Kind::Check, 3, {"a.mch", "b.mch"}},
        {{"check", "-j7", "--jobs=2", "a.mch"}, Kind::Check, 2, {"a.mch"}},
        {{"check", "a.mch"}, Kind::Check, -1, {"a.mch"}},
        {{"check", "--", "-j", "--help", "-"}, Kind::Check, -1, {"-j", "--help", "-"}},
        {{"check", "",
          "K\xe4"
          "fer.mch"},
         Kind::Check,
         -1,
         {"", "K\xe4"
              "fer.mch"}},
        {{"check", "-j", "2000", "a.mch"}, Kind::Usage, 0, {}},
        {{"check", "-j", "2"}, Kind::Usage, 0, {}},
        {{"check", "-j", "2", "-h", "a.mch"}, Kind::Other, 0, {}},
        {{"check", "-j"}, Kind::Other, 0, {}},
        {{"check", "-j", "2x", "a.mch"}, Kind::Other, 0, {}},
        {{"check", "a.mch", "--qmljsdebugger=1"}, Kind::Other, 0, {}},
        {{"sheet", "a.mch", "-o", "a.pdf"}, Kind::Other, 0, {}},
        {{}, Kind::Other, 0, {}},
    };
    for (const ReadCase& c : cases) {
        std::vector<const char*> argv = {"kestrel-cli"};
        argv.insert(argv.end(), c.Words.begin(), c.Words.end());
        SCOPED_TRACE(Describe(c.Words));
        const CheckLine line = ReadCheckLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.What, c.What);
        if (c.What != Kind::Check) continue;
        EXPECT_EQ(line.Jobs, c.Jobs < 0 ? DefaultJobs() : c.Jobs);
        EXPECT_EQ(line.Files, c.Files);
    }
}

} // namespace
} // namespace kestrel::cli
