// Running kestrel-cli as a program from a test, and the fixture designs it reads.
#pragma once

#include "tests/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace kestrel::cli::test {

inline QString Fixture(const char* name) {
    return QString(KESTREL_FIXTURES) + "/" + name;
}

struct CliRun {
    int Status;
    QByteArray Out;
    QByteArray Err;
};

// Runs program in folder, or in the test's own working folder when it is empty, with the
// test's environment or the one given.
inline CliRun RunProgram(const QString& program, const QStringList& arguments,
                         const QString& folder = QString(),
                         const QProcessEnvironment& environment = QProcessEnvironment()) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    if (!environment.isEmpty()) process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline CliRun RunCli(const QStringList& arguments, const QString& folder = QString()) {
    return RunProgram(KESTREL_CLI, arguments, folder);
}

// kestrel-cli on a full disk: while it runs, a file may grow to limit bytes only.
inline CliRun RunCliOnFullDisk(const QStringList& arguments, qint64 limit) {
    const kestrel::test::FileSizeLimit full(static_cast<rlim_t>(limit));
    return RunCli(arguments);
}

// kestrel-cli with words of any bytes, which a QString cannot carry; its output is caught in
// files. The process inherits this one's limits (RLIMIT_FSIZE for a full disk).
inline CliRun RunCliBytes(const std::vector<std::string>& words) {
    QTemporaryDir outputs;
    const std::string out = QFile::encodeName(outputs.filePath("out")).toStdString();
    const std::string err = QFile::encodeName(outputs.filePath("err")).toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<char*> argv{const_cast<char*>(KESTREL_CLI)};
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KESTREL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    int status = -1;
    if (spawned == 0) waitpid(pid, &status, 0);
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(outputs.filePath("out")),
            read(outputs.filePath("err"))};
}

} // namespace kestrel::cli::test
