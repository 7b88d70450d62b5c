// What kestrel-cli check says of a tonnage outside the weight classes, and of a valid design
// that breaks what the editor's own edits keep.
#include "RunCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kestrel::cli {
namespace {

using test::CliRun;
using test::RunCli;

struct VerdictCase {
    const char* File;
    int Status;
    int Result;
    const char* Message;
    QJsonArray Warnings;
};

TEST(CheckVerdict, TonnageAndLoadReports) {
    const VerdictCase cases[] = {
        {"weight-class-high.mch", 1, 1, "Weight class too high", {}},
        {"weight-class-low.mch", 1, 2, "Weight class too low", {}},
        {"armour-not-bought.mch",
         0,
         0,
         "Nothing",
         {"Armour: 41 armour points placed, 2.5 tons of armour buy 40"}},
        {"slots-short.mch",
         0,
         0,
         "Nothing",
         {"Slots: 32 free critical slots, 34 needed for Endo Steel, Ferro-Fibrous and TSM"}},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.File);
        const CliRun run = RunCli({"check", c.File}, QString(KESTREL_CHECK_FILES));
        EXPECT_EQ(run.Status, c.Status) << run.Err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(run.Out).object();
        EXPECT_EQ(o["result"].toInt(), c.Result);
        EXPECT_EQ(o["message"].toString(), c.Message);
        EXPECT_EQ(o["warnings"].toArray(), c.Warnings);
    }
    // The tonnage stays as written.
    const CliRun high = RunCli({"check", "weight-class-high.mch"}, QString(KESTREL_CHECK_FILES));
    EXPECT_EQ(QJsonDocument::fromJson(high.Out).object()["tonnage"].toDouble(), 105.0);
}

} // namespace
} // namespace kestrel::cli
