// kestrel-cli book, run as a program: pages in the order of the files and of a folder's names,
// lance pages with blank quarters, designs that get no page, the PDF's title, the progress
// line on a terminal, and OUT kept whole when a write fails.
#include "RunCli.h"
#include "tests/ReadFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kestrel::cli::test::CliRun;
using kestrel::cli::test::Fixture;
using kestrel::cli::test::RunCli;
using kestrel::cli::test::RunCliOnFullDisk;
using kestrel::test::ReadFile;

// The fixtures by the name each shows on its sheet.
struct Design {
    const char* File;
    const char* Name;
};
constexpr Design Designs[] = {
    {"Scout.mch", "Scout"},
    {"Heavy.mch", "Iron Duke IIC"},
    {"Old3025.mch", "Old Guard"},
    {"ClanQuad.mch", "Stone Rhino"},
    {"LoneHand.mch", "Lone Hand"},
    {"Reserve.mch", "Reserve"},
    {"Odd.mch", "Odd"},
};

QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return process.readAllStandardOutput();
}

// The value of one field of pdfinfo's answer.
QString PdfInfo(const QString& pdf, const QString& field) {
    for (const QByteArray& line : Run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith(field.toUtf8() + ':'))
            return QString::fromUtf8(line.mid(field.size() + 1)).trimmed();
    return {};
}

int Pages(const QString& pdf) {
    return PdfInfo(pdf, "Pages").toInt();
}

// The designs' names on each page, in the order they were drawn.
std::vector<QStringList> NamesByPage(const QString& pdf) {
    std::vector<QStringList> pages;
    const QRegularExpression type("Type: ([^\n]+)");
    for (int page = 1; page <= Pages(pdf); ++page) {
        const QString text =
            QString::fromUtf8(Run("pdftotext", {"-raw", "-f", QString::number(page), "-l",
                                                QString::number(page), pdf, "-"}));
        QStringList names;
        for (const QRegularExpressionMatch& m : type.globalMatch(text))
            names << m.captured(1).trimmed();
        pages.push_back(names);
    }
    return pages;
}

// Page number page of the PDF at a low resolution.
QImage PageImage(const QString& pdf, int page, const QString& folder) {
    const QString stem = folder + "/page";
    Run("pdftoppm", {"-r", "20", "-png", "-singlefile", "-f", QString::number(page), "-l",
                     QString::number(page), pdf, stem});
    QImage image(stem + ".png");
    QFile::remove(stem + ".png");
    return image.convertToFormat(QImage::Format_RGB32);
}

// Whether the quarter (0 top-left to 3 bottom-right) of the page holds anything but white.
bool QuarterInked(const QImage& page, int quarter) {
    const int w = page.width() / 2;
    const int h = page.height() / 2;
    const int x0 = quarter % 2 == 1 ? w : 0;
    const int y0 = quarter >= 2 ? h : 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

void Copy(const QString& from, const QString& to) {
    ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(BookCommand, OnePageADesignInTheOrderOfTheFilesAndOfAFolderSNames) {
    QTemporaryDir dir;
    // Named so that the order of the names is not that of the copies.
    const QString folder = dir.filePath("Company");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub.mch"));
    Copy(Fixture("Heavy.mch"), folder + "/b-heavy.mch");
    Copy(Fixture("Scout.mch"), folder + "/a-scout.mch");
    Copy(Fixture("Old3025.mch"), folder + "/c-old.mch");
    WriteText(folder + "/notes.txt", "not a design\n");
    Copy(Fixture("Scout.mch"), folder + "/d-scout.MCH.bak");

    const QString out = dir.filePath("book.pdf");
    const CliRun run = RunCli(
        {"book", Fixture("ClanQuad.mch"), folder, Fixture("LoneHand.mch"), "-o", out, "-j", "3"});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // Not a terminal: no progress line, and nothing else to say.
    EXPECT_EQ(run.Err.toStdString(), "");
    const std::vector<QStringList> expected{
        {"Stone Rhino"}, {"Scout"}, {"Iron Duke IIC"}, {"Old Guard"}, {"Lone Hand"}};
    EXPECT_EQ(NamesByPage(out), expected);
    EXPECT_EQ(PdfInfo(out, "Title"), "ClanQuad");

    // One thread draws the same book.
    const QString one = dir.filePath("one.pdf");
    EXPECT_EQ(RunCli({"book", Fixture("ClanQuad.mch"), folder, Fixture("LoneHand.mch"), "-o", one,
                      "-j", "1"})
                  .Status,
              0);
    EXPECT_EQ(NamesByPage(one), expected);
}

TEST(BookCommand, TheTitleIsTheFirstFolderSOrFileSName) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Third Lance");
    ASSERT_TRUE(QDir().mkpath(folder));
    Copy(Fixture("Scout.mch"), folder + "/a.mch");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    // Run in Folder, or in the test's working folder when it is empty.
    const struct {
        QStringList Sources;
        const char* Title;
        QString Folder;
    } cases[] = {
        {{folder, Fixture("Heavy.mch")}, "Third Lance", {}},
        {{folder + "/", Fixture("Heavy.mch")}, "Third Lance", {}},
        {{Fixture("Heavy.mch"), folder}, "Heavy", {}},
        // A folder named by dots is the folder they stand for.
        {{".", Fixture("Heavy.mch")}, "Third Lance", folder},
        {{"sub/..", Fixture("Heavy.mch")}, "Third Lance", folder},
        {{"Third Lance/./", Fixture("Heavy.mch")}, "Third Lance", dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sources.join(' ').toStdString());
        const QString out = dir.filePath("titled.pdf");
        ASSERT_EQ(RunCli(QStringList{"book"} + c.Sources + QStringList{"-o", out}, c.Folder).Status,
                  0);
        EXPECT_EQ(PdfInfo(out, "Title"), c.Title);
        EXPECT_EQ(Pages(out), 2);
    }
}

// Four designs a page in slot order; the last page keeps the lance layout with its empty
// quarters blank.
TEST(BookCommand, LancePagesHoldFourDesignsAndTheLastOneFewer) {
    QTemporaryDir dir;
    QStringList files;
    QStringList names;
    for (int k = 0; k < 9; ++k) {
        const Design& d = Designs[k % std::size(Designs)];
        files << Fixture(d.File);
        names << d.Name;
    }
    for (const int count : {1, 4, 5, 9}) {
        SCOPED_TRACE(count);
        const QString out = dir.filePath(QString("lance%1.pdf").arg(count));
        const CliRun run = RunCli(QStringList{"book", "--lance", "-o", out} + files.mid(0, count));
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const std::vector<QStringList> pages = NamesByPage(out);
        ASSERT_EQ(static_cast<int>(pages.size()), (count + 3) / 4);
        QStringList all;
        for (const QStringList& page : pages)
            all << page;
        EXPECT_EQ(all, names.mid(0, count));
        const int last = count - 4 * (static_cast<int>(pages.size()) - 1);
        const QImage page = PageImage(out, static_cast<int>(pages.size()), dir.path());
        ASSERT_FALSE(page.isNull());
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_EQ(QuarterInked(page, quarter), quarter < last) << "quarter " << quarter;
    }
}

// A file that is not there, one that is no regular file and an invalid design get no page and
// a line each that names them; the others are all there, in order; the status is check's.
TEST(BookCommand, DesignsThatCannotBeOpenedOrAreInvalidGetNoPage) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("mixed");
    ASSERT_TRUE(QDir().mkpath(folder));
    Copy(Fixture("Scout.mch"), folder + "/1.mch");
    QByteArray heavy = ReadFile(Fixture("Scout.mch"));
    heavy.replace("H:10", "H:11");
    WriteText(folder + "/2-invalid.mch", heavy);
    Copy(Fixture("Heavy.mch"), folder + "/3.mch");
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/4-pipe.mch").constData(), 0600), 0);
    Copy(Fixture("Old3025.mch"), folder + "/5.mch");

    const struct {
        QStringList Extra;
        int Status;
    } cases[] = {{{}, 2}, {{dir.filePath("missing.mch")}, 2}};
    for (const auto& c : cases) {
        const QString out = dir.filePath("mixed.pdf");
        const CliRun run = RunCli(QStringList{"book", folder} + c.Extra + QStringList{"-o", out});
        EXPECT_EQ(run.Status, c.Status);
        const QString err = QString::fromLocal8Bit(run.Err);
        QStringList expectedErr{
            "kestrel-cli: " + folder +
                "/2-invalid.mch: Invalid Mech (Too heavy for weight class); no page",
            "kestrel-cli: " + folder + "/4-pipe.mch: Could not load: not a regular file; no page"};
        if (!c.Extra.isEmpty())
            expectedErr << "kestrel-cli: " + c.Extra[0] + ": File does not exist; no page";
        EXPECT_EQ(err, expectedErr.join('\n') + '\n');
        EXPECT_EQ(NamesByPage(out),
                  (std::vector<QStringList>{{"Scout"}, {"Iron Duke IIC"}, {"Old Guard"}}));
    }

    // Only the invalid one: status 1. None that can be drawn: nothing written.
    const QString out = dir.filePath("invalid.pdf");
    CliRun run =
        RunCli({"book", folder + "/2-invalid.mch", Fixture("Scout.mch"), "--lance", "-o", out});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Pages(out), 1);
    const QString none = dir.filePath("none.pdf");
    run = RunCli({"book", folder + "/2-invalid.mch", folder + "/4-pipe.mch", "-o", none});
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Err.contains("nothing was written")) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(none));
}

// A book cut short by a full disk, early, half way and at its last byte, leaves the old file
// byte for byte and no temporary file, and says why.
TEST(BookCommand, FullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath("book.pdf");
    QStringList words{"book", "--paper", "a4", "-o", out};
    for (const Design& d : Designs)
        words << Fixture(d.File);
    ASSERT_EQ(RunCli(words).Status, 0);
    const qint64 size = QFileInfo(out).size();
    const QByteArray old = "an old book, kept as it is\n";
    for (const qint64 limit : {qint64{4096}, size / 2, size - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(limit) + " of " + std::to_string(size));
        WriteText(out, old);
        const CliRun run = RunCliOnFullDisk(words, limit);
        EXPECT_EQ(run.Status, 3);
        EXPECT_TRUE(run.Err.contains(std::strerror(EFBIG))) << run.Err.toStdString();
        EXPECT_EQ(ReadFile(out), old);
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"book.pdf"});
    }
}

// OUT is refused as sheet refuses it, before any page is drawn, and nothing changes.
TEST(BookCommand, OutIsNeverAnInputNorAnythingButARegularFile) {
    QTemporaryDir dir;
    const QString design = dir.filePath("design.pdf"); // a design file of an odd name
    Copy(Fixture("Scout.mch"), design);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    const struct {
        const char* Out;
        const char* Reason;
    } cases[] = {
        {"design.pdf", "it is the input file"},
        {"folder.pdf", "not a regular file"},
        {"no/such/folder/book.pdf", std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Out);
        const CliRun run = RunCli({"book", design, "-o", dir.filePath(c.Out)});
        EXPECT_EQ(run.Status, 3);
        EXPECT_TRUE(run.Err.contains("could not write") && run.Err.contains(c.Reason))
            << run.Err.toStdString();
    }
    EXPECT_EQ(ReadFile(design), ReadFile(Fixture("Scout.mch")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"design.pdf", "folder.pdf"}));
}

// Standard error on a terminal: the count rewritten in place, ending with the time taken.
TEST(BookCommand, ATerminalSeesTheProgressLine) {
    QTemporaryDir dir;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const std::string out = QFile::encodeName(dir.filePath("book.pdf")).toStdString();
    std::vector<std::string> words{"book", "-o", out};
    for (const Design& d : Designs)
        words.push_back(QFile::encodeName(Fixture(d.File)).toStdString());
    std::vector<char*> argv{const_cast<char*>(KESTREL_CLI)};
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KESTREL_CLI, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QByteArray seen;
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, n);
    close(master);
    EXPECT_TRUE(seen.startsWith("\r1/7 sheets")) << seen.toStdString();
    EXPECT_TRUE(QRegularExpression("\r7/7 sheets in [0-9]+\\.[0-9]{2} s\033\\[K\r?\n$")
                    .match(QString::fromLatin1(seen))
                    .hasMatch())
        << seen.toStdString();
}

} // namespace
