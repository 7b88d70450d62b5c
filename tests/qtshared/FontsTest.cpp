// The shipped fonts as the programs see them: only the faces they carry, the faces the forms and
// the sheet ask for resolved to their stand-ins, the sheet's faces registered with the first sheet.
#include "qtshared/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

QStringList SortedStyles(const QString& family) {
    QStringList styles = QFontDatabase::styles(family);
    styles.sort();
    return styles;
}

TEST(ShippedFonts, TheFormsSeeOnlyTheFacesTheProgramCarries) {
    // Qt adds its generic families ("Sans Serif", "Monospace") to whatever it lists.
    const QStringList families = QFontDatabase::families();
    const std::string listed = families.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(families.contains(QString::fromLatin1(StandInFamily))) << listed;
    for (const char* system : {"Liberation Sans Narrow", "Liberation Serif", "Liberation Mono",
                               "DejaVu Sans", "Noto Sans"})
        EXPECT_FALSE(families.contains(QString::fromLatin1(system))) << listed;
    EXPECT_EQ(SortedStyles(QString::fromLatin1(StandInFamily)),
              (QStringList{QStringLiteral("Bold"), QStringLiteral("Regular")}));
}

TEST(ShippedFonts, TheSheetsFacesArriveWithTheFirstSheet) {
    const QString narrow = QString::fromLatin1(TallFamily);
    EXPECT_FALSE(QFontDatabase::families().contains(narrow));
    ASSERT_TRUE(SetUpSheetFonts());
    EXPECT_EQ(SortedStyles(narrow),
              (QStringList{QStringLiteral("Bold"), QStringLiteral("Regular")}));
    // Once only: a second call adds nothing.
    ASSERT_TRUE(SetUpSheetFonts());
    EXPECT_EQ(QFontDatabase::families().count(narrow), 1);
    EXPECT_EQ(QFontDatabase::styles(narrow).size(), 2);
}

TEST(ShippedFonts, EachFaceResolvesToItsStandIn) {
    ASSERT_TRUE(SetUpSheetFonts());
    struct Case {
        const char* Face;
        int Pixels;
        bool Bold;
        const char* Family;
        const char* Style;
    };
    const Case cases[] = {
        {"MS Sans Serif", 9, false, StandInFamily, "Regular"},
        {"MS Sans Serif", 13, false, StandInFamily, "Regular"},
        {"MS Sans Serif", 11, true, StandInFamily, "Bold"},
        {"Arial", 9, true, StandInFamily, "Bold"},
        {"BTTall", 50, false, TallFamily, "Regular"},
        {"HelmetCondensed", 33, true, CondensedFamily, "Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Face) + " " + std::to_string(c.Pixels));
        const QFont font = FaceFont(c.Face, c.Pixels, c.Bold);
        const QFontInfo info(font);
        EXPECT_EQ(info.family().toStdString(), c.Family);
        EXPECT_EQ(info.styleName().toStdString(), c.Style);
        EXPECT_EQ(info.pixelSize(), c.Pixels);
        EXPECT_EQ(StandInFor(QString::fromLatin1(c.Face)).toStdString(), c.Family);
        // The stand-in has the Latin-1 letters the design files may hold.
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0xc4))); // Ä
    }
    EXPECT_EQ(StandInFor(QStringLiteral("Courier")), QStringLiteral("Courier"));
}

} // namespace
} // namespace kestrel::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!kestrel::SetUpFonts()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
