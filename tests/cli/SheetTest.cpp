// kestrel-cli sheet, run as a program: the formats by extension, paper and resolution, the
// lance sheet's slot messages, the exit statuses and the old file kept when a write fails.
#include "RunCli.h"
#include "tests/ReadFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using kestrel::cli::test::CliRun;
using kestrel::cli::test::Fixture;
using kestrel::cli::test::RunCli;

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
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(SheetCommand, UsageErrors) {
    // A folder of the test's own, so that no earlier run's file can stand in for this one's.
    QTemporaryDir dir;
    const QString scout = Fixture("Scout.mch");
    for (const QStringList& args :
         {QStringList{"sheet", scout}, QStringList{"sheet", "-o", "x.pdf"},
          QStringList{"sheet", scout, scout, "-o", "x.pdf"},
          QStringList{"sheet", scout, "-o", "x.txt"},
          QStringList{"sheet", scout, "-o", "x.pdf", "--dpi", "0"},
          QStringList{"sheet", scout, "-o", "x.pdf", "--dpi", "ten"},
          QStringList{"sheet", scout, "-o", "x.pdf", "--paper", "legal"}}) {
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
