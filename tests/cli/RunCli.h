// Running kestrel-cli as a program from a test, and the fixture designs it reads.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

} // namespace kestrel::cli::test
