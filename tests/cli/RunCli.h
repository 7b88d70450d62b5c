// Running kestrel-cli as a program from a test, and the fixture designs it reads.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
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

inline CliRun RunCli(const QStringList& arguments) {
    QProcess process;
    process.start(KESTREL_CLI, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace kestrel::cli::test
