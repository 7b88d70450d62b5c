// kestrel-cli's command lines: what each one writes and its exit status, byte for byte. The
// program reads every command line itself and runs a check without Qt; the commands that need
// Qt it hands to its helper program. The help texts are in tests/cli/usage.
#include "CommandLine.h"
#include "Check.h"
#include "RunCli.h"
#include "Version.h"
#include "tests/ReadFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::cli {
namespace {

using kestrel::test::ReadFile;

QByteArray Help(const char* name) {
    return ReadFile(QString(KESTREL_USAGE_FILES) + "/" + name);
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

struct LineCase {
    std::vector<const char*> Arguments;
    int Status;
    QByteArray Out;
    QByteArray Err;
    bool Helper; // run by the Qt helper program
};

std::vector<LineCase> Cases() {
    const QByteArray scout = Lines({"Scout.mch"});
    const QByteArray version = QByteArray("kestrel-cli ") + KestrelVersion + "\n";
    return {
        // Checks, in every form of -j.
        {{"check", "Scout.mch"}, 0, scout, "", false},
        {{"check", "Scout.mch", "Heavy.mch", "ClanQuad.mch"},
         0,
         Lines({"Scout.mch", "Heavy.mch", "ClanQuad.mch"}),
         "",
         false},
        {{"check", "-j", "2", "Scout.mch", "Heavy.mch"},
         0,
         Lines({"Scout.mch", "Heavy.mch"}),
         "",
         false},
        {{"check", "Scout.mch", "--jobs", "3", "Heavy.mch"},
         0,
         Lines({"Scout.mch", "Heavy.mch"}),
         "",
         false},
        {{"check", "-j4", "Scout.mch"}, 0, scout, "", false},
        {{"check", "--jobs=4", "Scout.mch"}, 0, scout, "", false},
        {{"check", "-j", "1", "Scout.mch"}, 0, scout, "", false},
        {{"check", "-j", "1024", "Scout.mch"}, 0, scout, "", false},
        {{"check", "-j", "0004", "Scout.mch"}, 0, scout, "", false},
        {{"check", "-j", "0", "-j", "4", "Scout.mch"}, 0, scout, "", false}, // the last counts
        {{"check", "--", "-j", "Scout.mch"}, 2, Missing("-j") + scout, "", false},
        {{"check", "--", "--", "Scout.mch"}, 2, Missing("--") + scout, "", false},
        {{"check", "--", "-qmljsdebugger", "Scout.mch"},
         2,
         Missing("-qmljsdebugger") + scout,
         "",
         false},
        {{"check", "-", "Scout.mch"}, 2, Missing("-") + scout, "", false},
        {{"check", "invalid-heavy.mch", "Scout.mch"},
         1,
         Lines({"invalid-heavy.mch", "Scout.mch"}),
         "",
         false},
        {{"check", "-j", "3", "missing.mch", "folder.mch", "nul.mch"},
         2,
         Lines({"missing.mch", "folder.mch", "nul.mch"}),
         "",
         false},
        // Values a check cannot run with.
        {{"check"}, 64, "", NoFile, false},
        {{"check", "--"}, 64, "", NoFile, false},
        {{"check", "-j", "4"}, 64, "", NoFile, false},
        {{"check", "-j", "0"}, 64, "", JobsRange, false}, // -j is judged before the files
        {{"check", "-j", "0", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "1025", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "99999999999", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "4", "-j", "0", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "--jobs=", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j=4", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", " 4", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "+4", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "-2", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "many", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "0x10", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-jj", "Scout.mch"}, 64, "", JobsRange, false},
        {{"check", "-j", "--", "Scout.mch"}, 64, "", JobsRange, false},
        // Words that are no option of the command, and options without their value.
        {{"check", "-j"}, 64, "", UsageText("option '-j' needs a value (N)"), false},
        {{"check", "Scout.mch", "--jobs"},
         64,
         "",
         UsageText("option '--jobs' needs a value (N)"),
         false},
        {{"check", "--j", "4", "Scout.mch"}, 64, "", UsageText("unknown option '--j'"), false},
        {{"check", "-x.mch"}, 64, "", UsageText("unknown option '-x.mch'"), false},
        {{"check", "--frob=1", "Scout.mch"}, 64, "", UsageText("unknown option '--frob'"), false},
        {{"check", "--qmljsdebugger=1", "Scout.mch"},
         64,
         "",
         UsageText("unknown option '--qmljsdebugger'"),
         false},
        {{"--frob"}, 64, "", UsageText("unknown option '--frob'"), false},
        {{"-j", "4", "check", "Scout.mch"}, 64, "", UsageText("unknown option '-j'"), false},
        {{"sheet", "Scout.mch", "-o"}, 64, "", UsageText("option '-o' needs a value (OUT)"), false},
        {{"sheet", "--dpi"}, 64, "", UsageText("option '--dpi' needs a value (N)"), false},
        {{"sheet", "--ink-saver=yes", "Scout.mch", "-o", "x.pdf"},
         64,
         "",
         UsageText("option '--ink-saver' takes no value"),
         false},
        {{"sheet", "-j", "2", "Scout.mch", "-o", "x.pdf"},
         64,
         "",
         UsageText("unknown option '-j'"),
         false},
        // Help and version, the command's own help included.
        {{"--help"}, 0, Help("help.txt"), "", false},
        {{"-h"}, 0, Help("help.txt"), "", false},
        {{"check", "--help"}, 0, Help("help-check.txt"), "", false},
        {{"check", "-j", "4", "Scout.mch", "-h"}, 0, Help("help-check.txt"), "", false},
        {{"sheet", "--help"}, 0, Help("help-sheet.txt"), "", false},
        {{"book", "--help"}, 0, Help("help-book.txt"), "", false},
        {{"--version"}, 0, version, "", false},
        {{"--version", "check"}, 0, version, "", false},
        {{"check", "--version", "Scout.mch"}, 0, version, "", false},
        {{"check", "--", "--help"}, 2, Missing("--help"), "", false},
        // Other commands and none.
        {{}, 64, "", UsageText("no command given"), false},
        {{"--"}, 64, "", UsageText("unknown option '--'"), false},
        {{"frob"}, 64, "", UsageText("unknown command 'frob'"), false},
        {{"CHECK", "Scout.mch"}, 64, "", UsageText("unknown command 'CHECK'"), false},
        // What the sheet command itself refuses.
        {{"sheet"}, 64, "", UsageText("sheet needs one FILE, or four for a lance sheet"), true},
        {{"sheet", "Scout.mch"}, 64, "", UsageText("sheet needs -o OUT"), true},
        {{"sheet", "Scout.mch", "-o", "x.txt"},
         64,
         "",
         UsageText("OUT must end in .pdf, .png or .svg, or --format must name the format"),
         true},
        {{"sheet", "Scout.mch", "-o", "-"},
         64,
         "",
         UsageText("-o - needs --format pdf, png or svg"),
         true},
        {{"sheet", "Scout.mch", "-o", "x.pdf", "--format", "gif"},
         64,
         "",
         UsageText("--format takes pdf, png or svg"),
         true},
        {{"sheet", "Scout.mch", "-o", "x.png", "--dpi", "49"},
         64,
         "",
         UsageText("--dpi takes a whole number from 50 to 1200"),
         true},
        {{"sheet", "Scout.mch", "-o", "x.png", "--paper", "b5"},
         64,
         "",
         UsageText("--paper takes letter or a4"),
         true},
        // What the book command refuses.
        {{"book", "-o", "x.pdf"},
         64,
         "",
         UsageText("book needs at least one FILE or FOLDER"),
         true},
        {{"book", "Scout.mch"}, 64, "", UsageText("book needs -o OUT.pdf"), true},
        {{"book", "Scout.mch", "-o", "x.png"},
         64,
         "",
         UsageText("a book is a PDF: OUT must end in .pdf"),
         true},
        {{"book", "Scout.mch", "-o", "x.pdf", "--paper", "b5"},
         64,
         "",
         UsageText("--paper takes letter or a4"),
         true},
        {{"book", "Scout.mch", "-o", "x.pdf", "-j", "0"}, 64, "", JobsRange, true},
        {{"book", "Scout.mch", "-o", "x.pdf", "--dpi", "600"},
         64,
         "",
         UsageText("unknown option '--dpi'"),
         false},
    };
}

std::string Describe(const std::vector<const char*>& arguments) {
    std::string text = "kestrel-cli";
    for (const char* argument : arguments)
        text += std::string(" '") + argument + "'";
    return text;
}

test::CliRun RunInCheckFolder(const QString& program, const std::vector<const char*>& arguments) {
    QStringList list;
    for (const char* argument : arguments)
        list << QString::fromUtf8(argument);
    return test::RunProgram(program, list, KESTREL_CHECK_FILES);
}

TEST(CommandLine, EveryFormAnswersAsItShould) {
    for (const LineCase& c : Cases()) {
        SCOPED_TRACE(Describe(c.Arguments));
        const test::CliRun run = RunInCheckFolder(KESTREL_CLI, c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out.toStdString(), c.Out.toStdString());
        EXPECT_EQ(run.Err.toStdString(), c.Err.toStdString());
    }
}

// A copy of the program with no helper where the install layout puts it: every command line
// but those of the Qt commands answers as before, which shows that they never start it; those
// say what is missing.
TEST(CommandLine, OnlyTheQtCommandsNeedTheHelper) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    const QString program = dir.filePath("bin/kestrel-cli");
    ASSERT_TRUE(QFile::copy(KESTREL_CLI, program));
    const QByteArray missing =
        "kestrel-cli: the program's Qt part " + QFile::encodeName(dir.filePath("bin")) +
        "/../libexec/kestrel/kestrel-cli-qt could not be started (" + std::strerror(ENOENT) + ")\n";
    for (const LineCase& c : Cases()) {
        SCOPED_TRACE(Describe(c.Arguments));
        const test::CliRun run = RunInCheckFolder(program, c.Arguments);
        EXPECT_EQ(run.Status, c.Helper ? 69 : c.Status);
        EXPECT_EQ(run.Out.toStdString(), c.Helper ? "" : c.Out.toStdString());
        EXPECT_EQ(run.Err.toStdString(), c.Helper ? missing.toStdString() : c.Err.toStdString());
    }
}

// The helper is found relative to the program as the install layout places the two, wherever
// that tree lies, and through a link to the program from another folder.
TEST(CommandLine, TheHelperIsFoundThroughTheInstallLayout) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("tree/bin") && root.mkpath("tree/libexec/kestrel") &&
                root.mkpath("links"));
    const QString built =
        QFileInfo(KESTREL_CLI).absolutePath() + "/../libexec/kestrel/kestrel-cli-qt";
    ASSERT_TRUE(QFile::copy(KESTREL_CLI, root.filePath("tree/bin/kestrel-cli")));
    ASSERT_TRUE(QFile::copy(built, root.filePath("tree/libexec/kestrel/kestrel-cli-qt")));
    ASSERT_TRUE(QFile::link(root.filePath("tree/bin/kestrel-cli"), root.filePath("links/kc")));
    for (const char* program : {"tree/bin/kestrel-cli", "links/kc"}) {
        SCOPED_TRACE(program);
        const QString out =
            root.filePath(QString("sheet-%1.pdf").arg(QFileInfo(program).fileName()));
        const test::CliRun run = test::RunProgram(root.filePath(program),
                                                  {"sheet", test::Fixture("Scout.mch"), "-o", out});
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        QFile pdf(out);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    }
}

struct ReadCase {
    std::vector<const char*> Words; // after the program's name
    CommandLine::Action What;
    const char* Command;
    std::vector<std::pair<const char*, const char*>> Options; // long name, value
    std::vector<std::string_view> Files;
};

// The words as the program and its helper read them: options and files in the order given,
// a value after its option or joined to it, file names as bytes.
TEST(CommandLine, ReadCommandLine) {
    using Action = CommandLine::Action;
    const ReadCase cases[] = {
        {{"check", "a.mch", "-j", "3", "b.mch"},
         Action::Run,
         "check",
         {{"jobs", "3"}},
         {"a.mch", "b.mch"}},
        {{"check", "-j7", "--jobs=2", "a.mch"},
         Action::Run,
         "check",
         {{"jobs", "7"}, {"jobs", "2"}},
         {"a.mch"}},
        {{"check", "--", "-j", "--help", "-"}, Action::Run, "check", {}, {"-j", "--help", "-"}},
        {{"check", "",
          "K\xe4"
          "fer.mch"},
         Action::Run,
         "check",
         {},
         {"", "K\xe4"
              "fer.mch"}},
        {{"sheet", "--ink-saver", "a.mch", "-o", "-", "--format=svg"},
         Action::Run,
         "sheet",
         {{"ink-saver", ""}, {"output", "-"}, {"format", "svg"}},
         {"a.mch"}},
        {{"sheet", "-o-", "a.mch"}, Action::Run, "sheet", {{"output", "-"}}, {"a.mch"}},
        {{"sheet", "a.mch", "-o", "--help"},
         Action::Run,
         "sheet",
         {{"output", "--help"}},
         {"a.mch"}},
        {{"check", "-j", "2", "-h", "a.mch"}, Action::Help, "check", {}, {}},
        {{"--help", "check"}, Action::Help, nullptr, {}, {}},
        {{"check", "-j"}, Action::Usage, nullptr, {}, {}},
        {{"check", "-jx", "a.mch"}, Action::Run, "check", {{"jobs", "x"}}, {"a.mch"}},
        {{}, Action::Usage, nullptr, {}, {}},
    };
    for (const ReadCase& c : cases) {
        std::vector<const char*> argv = {"kestrel-cli"};
        argv.insert(argv.end(), c.Words.begin(), c.Words.end());
        SCOPED_TRACE(Describe(c.Words));
        const CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.What, c.What);
        EXPECT_EQ(std::string(line.Command != nullptr ? line.Command->Name : ""),
                  std::string(c.Command != nullptr ? c.Command : ""));
        if (c.What != Action::Run) continue;
        ASSERT_EQ(line.Options.size(), c.Options.size());
        for (size_t k = 0; k < c.Options.size(); ++k) {
            EXPECT_EQ(std::string(line.Options[k].first->Long), c.Options[k].first);
            EXPECT_EQ(line.Options[k].second, c.Options[k].second);
        }
        EXPECT_EQ(line.Files, c.Files);
    }
}

} // namespace
} // namespace kestrel::cli
