// kestrel-cli check: the JSON line of each file and the exit status, run as a program.
#include "Check.h"
#include "CommandLine.h"
#include "Json.h"
#include "RunCli.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrel::cli {
namespace {

using test::CliRun;
using test::Fixture;
using test::RunCli;

// A line that does not parse fails the test but does not stop it: the result is then an empty
// object, and the callers' comparisons run against default values.
QJsonObject Parse(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// The file is closed when this returns, so the bytes are on hand for a program started afterwards.
QString WriteTemp(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(CheckCommand, ScoutExample) {
    const CliRun run = RunCli({"check", Fixture("Scout.mch")});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // Without the trim, the closing newline would add an empty last element and the count would be
    // 2.
    const QList<QByteArray> lines = run.Out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    // Checked on the raw bytes, because after parsing 20 and 20.0 are the same number.
    EXPECT_TRUE(lines[0].contains("\"weight\":20.0")) << lines[0].toStdString();
    const QJsonObject o = Parse(lines[0]);
    EXPECT_EQ(o["file"].toString(), Fixture("Scout.mch"));
    EXPECT_EQ(o["result"].toInt(), 0);
    EXPECT_EQ(o["message"].toString(), "Nothing");
    EXPECT_EQ(o["name"].toString(), "Scout");
    EXPECT_EQ(o["tech"].toString(), "IS");
    EXPECT_EQ(o["tonnage"].toDouble(), 20.0);
    EXPECT_EQ(o["weight"].toDouble(), 20.0);
    EXPECT_EQ(o["walk"].toInt(), 6);
    EXPECT_EQ(o["run"].toInt(), 9);
    EXPECT_EQ(o["jump"].toInt(), 2);
    EXPECT_EQ(o["heatSinks"].toInt(), 10);
    EXPECT_EQ(o["armourTons"].toDouble(), 2.5);
    // The eleven numbers add up to 40, which is 16 for each of the 2.5 tons.
    EXPECT_EQ(o["armour"].toArray(), QJsonArray({8, 4, 4, 6, 4, 4, 4, 3, 1, 1, 1}));
    EXPECT_EQ(o["freeSlots"].toArray(), QJsonArray({1, 7, 9, 1, 7, 7, 1, 1}));
    EXPECT_EQ(o["flags"].toArray(), QJsonArray());
    EXPECT_EQ(o["warnings"].toArray(), QJsonArray());

    const QJsonArray items = o["items"].toArray();
    // The count is asserted, not just expected, because the items below are picked by position.
    ASSERT_EQ(items.size(), 5);
    const QJsonObject ammo = items[4].toObject();
    EXPECT_EQ(ammo["name"].toString(), "SRM 4");
    EXPECT_TRUE(ammo["ammo"].toBool());
    EXPECT_EQ(ammo["shots"].toInt(), 25);
    EXPECT_EQ(ammo["slots"].toObject(), QJsonObject({{"LT", 1}}));
    EXPECT_TRUE(items[2].toObject()["rear"].toBool());
    EXPECT_FALSE(items[0].toObject()["pod"].toBool());

    const QJsonObject lists = o["slots"].toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the program
    // wrote.
    EXPECT_EQ(lists.keys(), QStringList({"CT", "HD", "LA", "LL", "LT", "RA", "RL", "RT"}));
    EXPECT_EQ(lists["HD"].toArray().size(), 6);
    // The text is compared with its leading space and its mark, which are part of the slot's
    // entry.
    EXPECT_EQ(lists["CT"].toArray()[10].toString(), " (R)Small Laser");
    EXPECT_EQ(lists["LT"].toArray()[2].toString(), " (@) SRM 4");
}

TEST(CheckCommand, FlagsItemsAndPods) {
    const QJsonObject heavy = Parse(CheckFile(Fixture("Heavy.mch").toStdString()).Json.c_str());
    EXPECT_EQ(heavy["result"].toInt(), 0);
    EXPECT_EQ(heavy["flags"].toArray(),
              QJsonArray({"DSHS", "FEFI", "XL", "ARTS", "ARTL", "CASELT", "CASERT"}));
    const QJsonObject launcher = heavy["items"].toArray()[2].toObject();
    EXPECT_EQ(launcher["name"].toString(), "LRM 10");
    EXPECT_TRUE(launcher["pod"].toBool());
    EXPECT_EQ(launcher["slots"].toObject(), QJsonObject({{"RT", 2}}));
    EXPECT_EQ(heavy["items"].toArray()[4].toObject()["slots"].toObject(),
              QJsonObject({{"RT", 2}, {"RA", 8}}));

    const QJsonObject quad = Parse(CheckFile(Fixture("ClanQuad.mch").toStdString()).Json.c_str());
    EXPECT_EQ(quad["tech"].toString(), "Clan");
    EXPECT_EQ(quad["flags"].toArray(),
              QJsonArray({"DSHS", "ENDO", "QUAD", "XL", "ARTL", "MASC", "TARGCOMP"}));
    EXPECT_EQ(quad["slots"].toObject()["LA"].toArray().size(), 6);

    const QJsonObject old = Parse(CheckFile(Fixture("Old3025.mch").toStdString()).Json.c_str());
    EXPECT_EQ(old["tech"].toString(), "3025");
    EXPECT_EQ(old["weight"].toDouble(), 45.0);
}

TEST(CheckCommand, WarningsOfTheReader) {
    QTemporaryDir dir;
    const QString path = WriteTemp(dir, "warn.mch",
                                   "N:Warn\nW:20:0\nM:6\nX: LL LH RL RH\nF:\nJ:1  LL LL LL\n"
                                   "H:10: LT XX\n");
    // The J record names LL three times and runs out of slots there, which gives the Cut line. The
    // reader then goes on: XX in the later H record is still reported, and the warnings stand in
    // the order of the records.
    const QJsonObject o = Parse(CheckFile(QFile::encodeName(path).toStdString()).Json.c_str());
    EXPECT_EQ(o["warnings"].toArray(),
              QJsonArray({"Cut: J record, LL: no free slot, token skipped", "Badloc: XX"}));
}

// Runs kestrel-cli with arguments passed as the exact bytes given, as a shell would pass them.
CliRun RunCliBytes(const std::vector<std::string>& arguments) {
    // The pointers refer to the caller's strings, which must stay alive until the spawn. The casts
    // are there because posix_spawn takes pointers to non-const characters.
    std::vector<char*> argv = {const_cast<char*>(KESTREL_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe. Its error output is not
    // redirected, which is why Err is returned empty.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KESTREL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the loop below would never see the end of the
    // output and would hang.
    close(out[1]);
    EXPECT_EQ(spawned, 0);
    QByteArray output;
    char buffer[4096];
    // The pipe is emptied before waiting for the child: a child with more output than the pipe
    // holds would block on writing, and waitpid would never return.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1, which matches none of
    // the expected ones.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, {}};
}

// A file name that is not valid UTF-8 reaches the file system byte for byte.
TEST(CheckCommand, FileNamesAsTheSystemGivesThem) {
    QTemporaryDir dir;
    // The byte e9 opens a longer UTF-8 sequence that "l" does not continue, and ff occurs nowhere
    // in UTF-8.
    const std::string name = QFile::encodeName(dir.path()).toStdString() + "/Sk\xe9l\xff.mch";
    {
        QFile source(Fixture("Scout.mch"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // The copy is made with fopen because QFile takes its name as a QString, which could not
        // carry these bytes unchanged.
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const QByteArray bytes = source.readAll();
        std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), file);
        std::fclose(file);
    }
    const CliRun run = RunCliBytes({"check", name});
    EXPECT_EQ(run.Status, 0) << run.Out.toStdString();
    // The line must still be valid JSON although it carries the odd file name.
    const QJsonObject o = Parse(run.Out.trimmed());
    EXPECT_EQ(o["result"].toInt(), 0);
    EXPECT_EQ(o["name"].toString(), "Scout");
}

// A pipe, a device or a folder is refused at once with its reason, never waited on.
TEST(CheckCommand, WhatIsNoFileIsRefusedWithItsReason) {
    QTemporaryDir dir;
    const std::string fifo = QFile::encodeName(dir.filePath("pipe.mch")).toStdString();
    // Nobody writes to this pipe, so an ordinary open for reading would block. /dev/zero is the
    // opposite case: it opens, but reading it never ends.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path().toStdString()}) {
        SCOPED_TRACE(path);
        const CliRun run = RunCli({"check", QString::fromStdString(path)});
        EXPECT_EQ(run.Status, 2);
        const QJsonObject o = Parse(run.Out.trimmed());
        EXPECT_EQ(o["result"].toInt(), -1);
        EXPECT_EQ(o["warnings"].toArray(), QJsonArray({"Refused: not a regular file"}));
    }
}

// One call of check with several files. The names "invalid.mch" and "missing.mch" stand for paths
// in a temporary folder, all others for fixtures.
struct StatusCase {
    const char* What;
    std::vector<const char*> Files;
    int Status;
};

// GoogleTest finds this function by its name and argument type and uses it to show the parameter,
// in place of a dump of the struct's bytes.
void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.What;
}

class CheckStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(CheckStatusTest, WorstFileDecides) {
    QTemporaryDir dir;
    // Only the invalid file is written, with a weight of 20 against 30 in its H record.
    // "missing.mch" is never created.
    WriteTemp(dir, "invalid.mch", "N:Heavy\nW:20\nH:30:\n");
    QStringList arguments = {"check"};
    for (const char* file : GetParam().Files) {
        const QString name = file;
        const bool temporary = name == "invalid.mch" || name == "missing.mch";
        arguments << (temporary ? dir.filePath(name) : Fixture(file));
    }
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.Status, GetParam().Status);
    const QList<QByteArray> lines = run.Out.trimmed().split('\n');
    // Every file must yield a line, the missing one included, or the loop below would pair lines
    // with the wrong files.
    ASSERT_EQ(static_cast<size_t>(lines.size()), GetParam().Files.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject o = Parse(lines[i]);
        const QString file = GetParam().Files[static_cast<size_t>(i)];
        // The first argument is "check", so line i belongs to argument i + 1.
        EXPECT_EQ(o["file"].toString(), arguments[i + 1]);
        if (file == "missing.mch") {
            EXPECT_EQ(o["result"].toInt(), -1);
            EXPECT_EQ(o["message"].toString(), "File does not exist");
        } else if (file == "invalid.mch") {
            EXPECT_EQ(o["result"].toInt(), 3);
            EXPECT_EQ(o["message"].toString(), "Too heavy for weight class");
        } else {
            EXPECT_EQ(o["result"].toInt(), 0);
        }
    }
}

// A missing file (2) outranks an invalid one (1), which outranks valid ones (0). OneMissing puts
// the missing file first and MissingOutranksInvalid puts it last, so neither the first nor the
// last file alone can decide the status.
INSTANTIATE_TEST_SUITE_P(
    Status, CheckStatusTest,
    testing::Values(StatusCase{"AllValid", {"Scout.mch", "Heavy.mch", "Old3025.mch"}, 0},
                    StatusCase{"OneInvalid", {"Scout.mch", "invalid.mch"}, 1},
                    StatusCase{"OneMissing", {"missing.mch", "Scout.mch"}, 2},
                    StatusCase{"MissingOutranksInvalid", {"invalid.mch", "missing.mch"}, 2}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.What); });

// tests/cli/check holds the example designs and damaged files (cut short, binary, NUL bytes,
// Latin-1, UTF-8 and control characters in names, overlong lines, overfull locations, records
// out of order, a folder) and expected.jsonl, the lines the one-file-at-a-time writer gave for
// them, one per file, as they read since out-of-range numbers are brought into range and a file
// that cannot be opened says why; a missing file closes the list.
QString CheckFolder() {
    return QString(KESTREL_CHECK_FILES);
}

// Pairs each file name with its expected line. The name is read from the line's own "file" field,
// so the program has to run in CheckFolder for these names to be found.
std::vector<std::pair<QString, QByteArray>> ExpectedLines() {
    QFile file(CheckFolder() + "/expected.jsonl");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QByteArray>> lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        // The split removed the newline. It is put back because the output is compared byte for
        // byte.
        lines.emplace_back(Parse(line)["file"].toString(), line + '\n');
    }
    return lines;
}

// The parameter is the value for -j; one without characters leaves the option out, so the
// program's default is used.
class CheckJobsTest : public testing::TestWithParam<const char*> {};

// Many rounds of the files, each round in another order, so that the workers finish out of
// order and the batches of several workers interleave.
TEST_P(CheckJobsTest, SameBytesInArgumentOrder) {
    const auto lines = ExpectedLines();
    // Guards against a test that passes because hardly any expected lines were read.
    ASSERT_GT(lines.size(), 20u);
    QStringList arguments = {"check"};
    if (GetParam()[0] != '\0') arguments << "-j" << GetParam();
    QByteArray expected;
    const size_t n = lines.size();
    for (size_t round = 0; round < 40; ++round) {
        for (size_t i = 0; i < n; ++i) {
            // Even rounds turn the list, odd rounds run through it backwards. With 25 lines, round
            // 2 starts 2, 3, 4 and round 1 starts 6, 5, 4. Each round still takes every file
            // exactly once, and since i is below n the unsigned subtraction cannot wrap.
            const size_t k = round % 2 == 0 ? (i + round) % n : (n - 1 - i + round * 7) % n;
            arguments << lines[k].first;
            expected += lines[k].second;
        }
    }
    const CliRun run = RunCli(arguments, CheckFolder());
    // The missing file in the list makes 2 the status of the whole run.
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    ASSERT_EQ(run.Out.size(), expected.size());
    // Compared as a truth value, so that a failure does not print forty rounds of output.
    EXPECT_TRUE(run.Out == expected);
}

INSTANTIATE_TEST_SUITE_P(Jobs, CheckJobsTest, testing::Values("1", "3", "8", "1024", ""),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.param[0] == '\0' ? std::string("Default")
                                                          : std::string("J").append(info.param);
                         });

// The workers' stacks are kept from one check to the next in a process, and the workers make
// one another: checks one after another with more threads and fewer, two at once, and one from
// a thread that may run on one processor only (more workers than processors to bind them to),
// all give the bytes and the status of one thread.
TEST(CheckCommand, ChecksOneAfterAnotherAndAtOnceInOneProcess) {
    std::vector<std::string> names;
    for (int round = 0; round < 10; ++round) {
        for (const auto& [name, line] : ExpectedLines())
            names.push_back(QFile::encodeName(CheckFolder() + "/" + name).toStdString());
    }
    const std::vector<std::string_view> paths(names.begin(), names.end());
    auto check = [&paths](int jobs, std::string& text) {
        std::FILE* out = std::tmpfile();
        EXPECT_NE(out, nullptr);
        if (out == nullptr) return -1;
        const int status = RunCheck(paths, out, jobs);
        std::rewind(out);
        char buffer[65536];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0)
            text.append(buffer, got);
        std::fclose(out);
        return status;
    };
    std::string serial;
    const int serialStatus = check(1, serial);
    EXPECT_EQ(serialStatus, 2);
    ASSERT_FALSE(serial.empty());
    for (const int jobs : {8, 16, 3, 8}) {
        std::string text;
        EXPECT_EQ(check(jobs, text), serialStatus) << jobs;
        EXPECT_TRUE(text == serial) << jobs;
    }
    std::string first;
    std::string second;
    int secondStatus = 0;
    std::thread other([&] { secondStatus = check(6, second); });
    EXPECT_EQ(check(5, first), serialStatus);
    other.join();
    EXPECT_EQ(secondStatus, serialStatus);
    EXPECT_TRUE(first == serial);
    EXPECT_TRUE(second == serial);

    std::string bound;
    int boundStatus = 0;
    std::thread one([&] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        ASSERT_EQ(sched_getaffinity(0, sizeof cpus, &cpus), 0);
        int cpu = 0;
        while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &cpus))
            ++cpu;
        CPU_ZERO(&cpus);
        CPU_SET(cpu, &cpus);
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus), 0);
        boundStatus = check(8, bound);
    });
    one.join();
    EXPECT_EQ(boundStatus, serialStatus);
    EXPECT_TRUE(bound == serial);
}

TEST(CheckCommand, OneFileAtATimeAsBefore) {
    for (const auto& [name, line] : ExpectedLines()) {
        const CliRun run = RunCli({"check", "-j", "1", name}, CheckFolder());
        EXPECT_EQ(run.Out, line) << name.toStdString();
        const CheckedFile checked =
            CheckFile(QFile::encodeName(CheckFolder() + "/" + name).toStdString());
        // CheckFile is given the full path and the program the relative name, so the two lines can
        // differ in "file". Only the result is compared.
        EXPECT_EQ(Parse(QByteArray::fromStdString(checked.Json))["result"], Parse(line)["result"]);
    }
}

// A full disk: the lines are lost, and the exit status and a message say so, serial or not.
TEST(CheckCommand, OutputThatCannotBeWritten) {
    // On Linux every write to this device fails as if the disk were full. Systems without it skip
    // the test.
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    QStringList files;
    for (int i = 0; i < 100; ++i)
        files << Fixture("Scout.mch");
    for (const char* jobs : {"1", "4"}) {
        // The process is started directly so that its standard output can be pointed at the
        // device.
        QProcess process;
        process.setStandardOutputFile("/dev/full");
        process.start(KESTREL_CLI, QStringList{"check", "-j", jobs} + files);
        ASSERT_TRUE(process.waitForFinished(30000));
        // All files are valid and would give 0, so this status can only come from the failed
        // output.
        EXPECT_EQ(process.exitCode(), OutputError) << jobs;
        EXPECT_TRUE(process.readAllStandardError().contains("the output could not be written"));
    }
}

TEST(CheckCommand, HelpAndUsage) {
    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains("check [-j N] FILE...")) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.contains("Exit status"));
    EXPECT_EQ(RunCli({}).Status, 64);
    EXPECT_EQ(RunCli({"frob"}).Status, 64);
    const CliRun empty = RunCli({"check"});
    EXPECT_EQ(empty.Status, 64);
    EXPECT_TRUE(empty.Err.contains("check needs at least one FILE"));
    for (const char* jobs : {"0", "-2", "many", "1025"}) {
        const CliRun bad = RunCli({"check", "-j", jobs, Fixture("Scout.mch")});
        EXPECT_EQ(bad.Status, 64) << jobs;
        EXPECT_TRUE(bad.Out.isEmpty());
        EXPECT_TRUE(bad.Err.contains("-j needs a number of files from 1 to 1024"));
    }
}

TEST(JsonWriter, TextsAndNumbers) {
    JsonWriter w;
    w.BeginObject();
    w.Key("quote").String("a\"b\\c\td\x01");
    w.Key("latin1").String("K\xe4"
                           "fer");
    w.Key("utf8").String("K\xc3\xa4"
                         "fer");
    w.Key("numbers").BeginArray().Decimal(20.0).Decimal(2.25).Decimal(0.1).Decimal(-3.0);
    w.Int(-7).Bool(true).EndArray();
    w.EndObject();
    EXPECT_EQ(w.Text(), "{\"quote\":\"a\\\"b\\\\c\\u0009d\\u0001\",\"latin1\":\"K\xc3\xa4"
                        "fer\",\"utf8\":\"K\xc3\xa4"
                        "fer\",\"numbers\":[20.0,2.25,0.1,-3.0,-7,true]}");
    const QJsonObject o =
        Parse(QByteArray(w.Text().data(), static_cast<qsizetype>(w.Text().size())));
    EXPECT_EQ(o["latin1"].toString(), QString::fromUtf8("K\xc3\xa4"
                                                        "fer"));
}

// A text is copied only when it is UTF-8 as the standard has it: overlong forms, surrogates
// and code points past U+10FFFF make it Latin-1, so that the output stays UTF-8.
TEST(JsonWriter, OnlyStrictUtf8IsCopied) {
    const struct {
        const char* Text;
        bool Utf8;
    } cases[] = {
        {"\xc2\x80", true},          {"\xdf\xbf", true},          {"\xe0\xa0\x80", true},
        {"\xed\x9f\xbf", true},      {"\xee\x80\x80", true},      {"\xef\xbf\xbd", true},
        {"\xf0\x90\x80\x80", true},  {"\xf4\x8f\xbf\xbf", true},  {"\xc1\xbf", false},
        {"\xe0\x80\xaf", false},     {"\xe0\x9f\xbf", false},     {"\xed\xa0\x80", false},
        {"\xed\xbf\xbf", false},     {"\xf0\x8f\xbf\xbf", false}, {"\xf4\x90\x80\x80", false},
        {"\xf5\x80\x80\x80", false}, {"\xe2\x82", false},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("K") + c.Text;
        SCOPED_TRACE(text);
        std::string latin1 = "\"K";
        for (const char b : std::string_view(c.Text)) {
            const auto u = static_cast<unsigned char>(b);
            latin1 += static_cast<char>(0xC0 | (u >> 6));
            latin1 += static_cast<char>(0x80 | (u & 0x3F));
        }
        std::string out;
        JsonWriter::AppendString(out, text);
        EXPECT_EQ(out, c.Utf8 ? "\"" + text + "\"" : latin1 + "\"");
    }
}

// Quarters and powers of ten around the point where the shortest form turns to an exponent,
// written as the shortest round-trip form with ".0" added where it has neither "." nor "e".
TEST(JsonWriter, DecimalsInTheirShortestForm) {
    // 1e4 is written 10000.0, but 1e5 becomes 1e+05, since the exponent is the shorter form from
    // there on. Negative zero keeps its sign as -0.0.
    std::vector<double> values = {0.0, -0.0, 0.1,  1e-7, 999.75, 1000.0,      1e4,    1e5,
                                  1e8, 1e9,  1e15, 1e21, -1e8,   123456789.0, 2.5e-5, 1.0 / 3.0};
    // Quarters from -2000 to 2000, 16001 values, all exact in binary.
    for (int q = -8000; q <= 8000; ++q)
        values.push_back(q / 4.0);
    for (double v : values) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        // to_chars writes no closing NUL, so the text is taken from the two pointers.
        std::string expected(buffer, end);
        // "20" becomes "20.0", while "2.25" and "1e+05" stay as they are.
        if (expected.find_first_of(".e") == std::string::npos) expected += ".0";
        JsonWriter w;
        w.Decimal(v);
        ASSERT_EQ(w.Text(), expected) << v;
    }
}

} // namespace
} // namespace kestrel::cli
