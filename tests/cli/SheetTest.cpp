// kestrel-cli sheet, run as a program: the formats by extension, paper and resolution, the
// lance sheet's slot messages, the exit statuses, the old file kept when a write fails, and
// what OUT may replace.
#include "RunCli.h"
#include "tests/ReadFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using kestrel::cli::test::CliRun;
using kestrel::cli::test::Fixture;
using kestrel::cli::test::RunCli;
using kestrel::cli::test::RunCliBytes;
using kestrel::cli::test::RunCliOnFullDisk;

std::vector<std::string> Entries(const QString& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

using kestrel::test::ReadFile;

TEST(SheetCommand, WritesTheFormatOfTheExtension) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("scout.pdf");
    CliRun run = RunCli({"sheet", Fixture("Scout.mch"), "-o", pdf});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF-"));

    const QString png = dir.filePath("scout.png");
    run = RunCli(
        {"sheet", "--dpi", "50", "--paper", "a4", "--ink-saver", Fixture("Scout.mch"), "-o", png});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(png));
    EXPECT_EQ(image.size(), QSize(413, 585)); // A4 at 50 dpi

    const QString svg = dir.filePath("scout.svg");
    run = RunCli({"sheet", Fixture("Scout.mch"), "--output", svg});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(ReadFile(svg).contains("<svg"));
}

TEST(SheetCommand, LanceSheetTellsEachFailingSlotAndIsStillWritten) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.mch");
    QByteArray text = ReadFile(Fixture("Scout.mch"));
    text.replace("H:10", "H:11");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    const QString out = dir.filePath("lance.pdf");
    const CliRun run = RunCli({"sheet", Fixture("Scout.mch"), dir.filePath("missing.mch"), bad,
                               Fixture("Heavy.mch"), "-o", out});
    EXPECT_EQ(run.Status, 2);
    const QString err = QString::fromLocal8Bit(run.Err);
    EXPECT_TRUE(err.contains("slot 2") && err.contains("File does not exist")) << err.toStdString();
    EXPECT_FALSE(err.contains("Refused")) << err.toStdString();
    EXPECT_TRUE(err.contains("slot 3") &&
                err.contains("Invalid Mech: " + bad + " (Too heavy for weight class)"))
        << err.toStdString();
    EXPECT_FALSE(err.contains("slot 1"));
    EXPECT_FALSE(err.contains("slot 4"));
    EXPECT_TRUE(ReadFile(out).startsWith("%PDF-"));
}

TEST(SheetCommand, SingleSheetOfABadFileWritesNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("none.pdf");
    const CliRun run = RunCli({"sheet", dir.filePath("missing.mch"), "-o", out});
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Err.contains("File does not exist"));
    EXPECT_FALSE(QFile::exists(out));
}

TEST(SheetCommand, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const CliRun run =
        RunCli({"sheet", Fixture("Scout.mch"), "-o", dir.filePath("no/such/folder/out.pdf")});
    EXPECT_EQ(run.Status, 3);
    EXPECT_TRUE(run.Err.contains("could not write")) << run.Err.toStdString();
    // An empty listing shows that the program neither created the missing folders nor left a
    // partial file here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A sheet cut short by a full disk, at several points inside each format's file, leaves the old
// file byte for byte and no temporary file, and says why.
TEST(SheetCommand, FullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QByteArray old = "an old sheet, kept as it is\n";
    for (const char* format : {"pdf", "svg", "png"}) {
        const QString out = dir.filePath(QString("sheet.") + format);
        const QStringList words{"sheet", "--dpi", "100", Fixture("Heavy.mch"), "-o", out};
        ASSERT_EQ(RunCli(words).Status, 0);
        const qint64 size = QFileInfo(out).size();
        for (const qint64 limit : {qint64{4096}, size / 2, size - 1}) {
            SCOPED_TRACE(std::string(format) + " cut at " + std::to_string(limit) + " of " +
                         std::to_string(size));
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(old);
            file.close();
            const CliRun run = RunCliOnFullDisk(words, limit);
            EXPECT_EQ(run.Status, 3);
            EXPECT_TRUE(run.Err.contains(std::strerror(EFBIG))) << run.Err.toStdString();
            EXPECT_EQ(ReadFile(out), old);
            EXPECT_EQ(Entries(dir.path()).size(), 1u);
        }
        QFile::remove(out);
    }
}

// OUT never replaces an input, nor anything but a regular file or a new name; through a link
// it writes only to a regular file. A refusal changes nothing and exits with status 3.
TEST(SheetCommand, OutIsNeverAnInputNorAnythingButARegularFile) {
    QTemporaryDir dir;
    const QString design = dir.filePath("design.mch");
    ASSERT_TRUE(QFile::copy(Fixture("Scout.mch"), design));
    const QByteArray designBytes = ReadFile(design);
    const QString target = dir.filePath("target.pdf");
    struct Case {
        const char* What;
        const char* Out;
        void (*Make)(const QString& dir);
        bool Written;
        const char* Reason;
    };
    const Case cases[] = {
        {"the input itself", "design.mch", nullptr, false, "it is the input file"},
        {"a link to the input", "link.pdf",
         [](const QString& d) { ASSERT_TRUE(QFile::link(d + "/design.mch", d + "/link.pdf")); },
         false, "it is the input file"},
        {"a hard link to the input", "hard.pdf",
         [](const QString& d) {
             ASSERT_EQ(link(Native(d + "/design.mch").c_str(), Native(d + "/hard.pdf").c_str()), 0);
         },
         false, "it is the input file"},
        {"a pipe", "pipe.pdf",
         [](const QString& d) { ASSERT_EQ(mkfifo(Native(d + "/pipe.pdf").c_str(), 0600), 0); },
         false, "not a regular file"},
        {"a link to a pipe", "to-pipe.pdf",
         [](const QString& d) {
             ASSERT_EQ(mkfifo(Native(d + "/fifo").c_str(), 0600), 0);
             ASSERT_TRUE(QFile::link(d + "/fifo", d + "/to-pipe.pdf"));
         },
         false, "a link to something that is not a regular file"},
        {"a folder", "folder.pdf",
         [](const QString& d) { ASSERT_TRUE(QDir(d).mkdir("folder.pdf")); }, false,
         "not a regular file"},
        {"a link to nowhere", "nowhere.pdf",
         [](const QString& d) { ASSERT_TRUE(QFile::link(d + "/missing.pdf", d + "/nowhere.pdf")); },
         false, "a link to something that is not a regular file"},
        {"a link to a regular file", "to-file.pdf",
         [](const QString& d) {
             QFile file(d + "/target.pdf");
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("old");
             file.close();
             ASSERT_TRUE(QFile::link(d + "/target.pdf", d + "/to-file.pdf"));
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Make != nullptr) c.Make(dir.path());
        const QString out = dir.filePath(c.Out);
        const std::filesystem::file_type type = std::filesystem::symlink_status(Native(out)).type();
        const CliRun run = RunCli({"sheet", "--format", "pdf", design, "-o", out});
        EXPECT_EQ(run.Status, c.Written ? 0 : 3) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.Reason)) << run.Err.toStdString();
        EXPECT_EQ(ReadFile(design), designBytes);
        // Whatever held the name still does; a link stays a link.
        EXPECT_EQ(std::filesystem::symlink_status(Native(out)).type(), type);
        if (c.Written) {
            EXPECT_TRUE(ReadFile(target).startsWith("%PDF-"));
        }
    }
    // Any slot of a lance sheet is an input.
    const CliRun lance = RunCli({"sheet", Fixture("Scout.mch"), Fixture("Heavy.mch"), design,
                                 Fixture("Scout.mch"), "-o", dir.filePath("link.pdf")});
    EXPECT_EQ(lance.Status, 3);
    EXPECT_EQ(ReadFile(design), designBytes);
    // Nothing but what the cases made: no temporary file is left.
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{"design.mch", "fifo", "folder.pdf", "hard.pdf", "link.pdf",
                                        "nowhere.pdf", "pipe.pdf", "target.pdf", "to-file.pdf",
                                        "to-pipe.pdf"}));
}

// -o - writes the page to standard output, a pipe here, in the format --format names.
TEST(SheetCommand, StandardOutput) {
    const CliRun pdf = RunCli({"sheet", Fixture("Scout.mch"), "-o", "-", "--format", "pdf"});
    EXPECT_EQ(pdf.Status, 0) << pdf.Err.toStdString();
    EXPECT_TRUE(pdf.Out.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.Out.trimmed().endsWith("%%EOF"));
    const CliRun png =
        RunCli({"sheet", "--dpi", "50", "--format=PNG", Fixture("Scout.mch"), "-o", "-"});
    EXPECT_EQ(png.Status, 0) << png.Err.toStdString();
    QImage image;
    EXPECT_TRUE(image.loadFromData(png.Out, "PNG"));
    EXPECT_EQ(image.size(), QSize(425, 550)); // Letter at 50 dpi
}

// Standard output opened on an input (">> design.mch", directly or through a link) is refused
// as an OUT of that name is: the design keeps its bytes.
TEST(SheetCommand, StandardOutputIsNeverAnInput) {
    QTemporaryDir dir;
    const QString design = dir.filePath("design.mch");
    ASSERT_TRUE(QFile::copy(Fixture("Scout.mch"), design));
    ASSERT_TRUE(QFile::link(design, dir.filePath("link.mch")));
    const QByteArray designBytes = ReadFile(design);
    const QString lance[] = {Fixture("Heavy.mch"), design, Fixture("Scout.mch"),
                             Fixture("Heavy.mch")};
    for (const QStringList& args :
         {QStringList{"sheet", "--format", "pdf", design, "-o", "-"},
          QStringList{"sheet", "--format", "svg", "-o", "-", lance[0], lance[1], lance[2],
                      lance[3]},
          QStringList{"book", dir.path(), "-o", "-"}, QStringList{"book", design, "-o", "-"}}) {
        for (const char* out : {"design.mch", "link.mch"}) {
            SCOPED_TRACE(args.join(' ').toStdString() + " >>" + out);
            QProcess process;
            process.setStandardOutputFile(dir.filePath(out), QIODevice::Append);
            process.start(KESTREL_CLI, args);
            ASSERT_TRUE(process.waitForFinished(60000));
            const QByteArray err = process.readAllStandardError();
            EXPECT_EQ(process.exitCode(), 3) << err.toStdString();
            EXPECT_TRUE(err.contains("it is the input file")) << err.toStdString();
            EXPECT_EQ(ReadFile(design), designBytes);
        }
    }
    // Standard output on a file of another name is written as before.
    QProcess process;
    process.setStandardOutputFile(dir.filePath("out.pdf"), QIODevice::Append);
    process.start(KESTREL_CLI, {"sheet", "--format", "pdf", design, "-o", "-"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(ReadFile(dir.filePath("out.pdf")).startsWith("%PDF-"));
}

// File names are the system's bytes: an input and an output whose names are no UTF-8.
TEST(SheetCommand, FileNamesAsTheSystemGivesThem) {
    QTemporaryDir dir;
    const std::string folder = Native(dir.path());
    const std::string input = folder + "/K\xe4"
                                       "fer.mch";
    const std::string output = folder + "/K\xe4"
                                        "fer \xff.svg";
    std::filesystem::copy_file(Native(Fixture("Scout.mch")), input);
    const CliRun run = RunCliBytes({"sheet", input, "-o", output});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(output));
    EXPECT_GT(std::filesystem::file_size(output), 1000u);
    // The temporary folder's own clean-up goes by names as text, which miss these.
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}

TEST(SheetCommand, UsageErrors) {
    // A folder of the test's own, so that no earlier run's file can stand in for this one's.
    QTemporaryDir dir;
    const QString scout = Fixture("Scout.mch");
    // Each line breaks one rule: no OUT, no FILE, two files where one or four are needed, an
    // unknown extension, a resolution below 50 or not a number, an unknown paper.
    for (const QStringList& args :
         {QStringList{"sheet", scout}, QStringList{"sheet", "-o", "x.pdf"},
          QStringList{"sheet", scout, scout, "-o", "x.pdf"},
          QStringList{"sheet", scout, "-o", "x.txt"},
          QStringList{"sheet", scout, "-o", "x.pdf", "--dpi", "0"},
          QStringList{"sheet", scout, "-o", "x.pdf", "--dpi", "ten"},
          QStringList{"sheet", scout, "-o", "x.pdf", "--paper", "legal"}}) {
        // The relative x.pdf resolves against this working folder, which is where the check below
        // looks.
        const CliRun run = RunCli(args, dir.path());
        EXPECT_EQ(run.Status, 64) << args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
    }
}

TEST(SheetCommand, HelpShowsTheCommand) {
    QProcess process;
    process.start(KESTREL_CLI, {"--help"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray out = process.readAllStandardOutput();
    for (const char* text : {"sheet [OPTION]... FILE [FILE FILE FILE] -o OUT", "--ink-saver",
                             "--dpi N", "--paper PAPER", "letter or a4", "0.25 inch"})
        EXPECT_TRUE(out.contains(text)) << text;
}

} // namespace
