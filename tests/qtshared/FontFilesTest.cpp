// The forms' faces listed for Fontconfig from their files with the patterns the build worked
// out, against the same faces handed to Qt from memory: the same patterns, the same families and
// styles, the same text pixel for pixel; and the faces from memory where the files are missing.
#include "qtshared/FontFiles.h"
#include "qtshared/Fonts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QResource>
#include <cstdio>
#include <cstring>
#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

constexpr const char* FormFaces[] = {":/fonts/LiberationSans-Regular.ttf",
                                     ":/fonts/LiberationSans-Bold.ttf"};

QByteArray Unparsed(FcPattern* pattern) {
    FcChar8* text = FcNameUnparse(pattern);
    const QByteArray out(reinterpret_cast<const char*>(text));
    std::free(text);
    return out;
}

TEST(ShippedFonts, ListedPatternsAreFontconfigsOwnQueries) {
    const QString folder = ShippedFontFolders().constLast();
    for (const char* resource : FormFaces) {
        const QString path = folder + '/' + QFileInfo(QString::fromLatin1(resource)).fileName();
        // The build's copy is the embedded face byte for byte.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QResource embedded(QString::fromLatin1(resource));
        EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char*>(embedded.data()),
                                             static_cast<qsizetype>(embedded.size())));

        const QByteArray name = QFile::encodeName(path);
        FcPattern* listed = ShippedFacePattern(resource, name);
        ASSERT_NE(listed, nullptr) << resource;
        int count = 0;
        FcPattern* queried =
            FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(name.constData()), 0, nullptr, &count);
        ASSERT_NE(queried, nullptr) << resource;
        EXPECT_TRUE(FcPatternEqual(listed, queried))
            << resource << "\nlisted:  " << Unparsed(listed).constData()
            << "\nqueried: " << Unparsed(queried).constData();
        FcPatternDestroy(listed);
        FcPatternDestroy(queried);
    }
    // The sheet's faces are registered from memory when a sheet is first drawn.
    EXPECT_EQ(ShippedFacePattern(":/fonts/LiberationSansNarrow-Regular.ttf", "x"), nullptr);
}

// What the program gets to see of its faces: the families and styles in Qt's database, and the
// metrics and pixels of text in the faces the forms ask for, also a character none has.
QByteArray Description() {
    QByteArray out;
    for (const QString& family : QFontDatabase::families()) {
        out += family.toUtf8() + ":";
        for (QFontDatabase::WritingSystem w : QFontDatabase::writingSystems(family))
            out += ' ' + QByteArray::number(w);
        out += '\n';
        // Sorted: Qt keeps a family's styles in the order they reach it, for faces read when it
        // first lists the fonts the order of Fontconfig's list, which goes by a hash of each
        // face's file name. It tells apart only styles equally far from a weight asked for, and
        // the forms ask for 400 and 700 alone.
        QStringList styles = QFontDatabase::styles(family);
        styles.sort();
        for (const QString& style : styles)
            out += "  " + style.toUtf8() + ' ' +
                   QByteArray::number(QFontDatabase::weight(family, style)) + ' ' +
                   QByteArray::number(QFontDatabase::italic(family, style)) + ' ' +
                   QByteArray::number(QFontDatabase::isSmoothlyScalable(family, style)) + '\n';
    }
    const QString text = QString::fromUtf8("Weight: 6.5/20 ÄÖÜß ΩλЖж fi \u2592\u4e00");
    struct Request {
        const char* Face;
        int Pixels;
        bool Bold;
    };
    for (const Request& r :
         {Request{"MS Sans Serif", 9, false}, Request{"MS Sans Serif", 11, false},
          Request{"MS Sans Serif", 13, false}, Request{"Arial", 9, true},
          Request{"MS Sans Serif", 11, true}}) {
        const QFont font = FaceFont(r.Face, r.Pixels, r.Bold);
        const QFontInfo info(font);
        const QFontMetrics metrics(font);
        QImage image(metrics.horizontalAdvance(text) + 4, metrics.height() + 4,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(2, 2 + metrics.ascent(), text);
        painter.end();
        out += QByteArray(r.Face) + ' ' + QByteArray::number(r.Pixels) + (r.Bold ? " bold" : "") +
               ": " + info.family().toUtf8() + ' ' + info.styleName().toUtf8() + ' ' +
               QByteArray::number(info.weight()) + ' ' + QByteArray::number(metrics.ascent()) +
               ' ' + QByteArray::number(metrics.descent()) + ' ' +
               QByteArray::number(metrics.leading()) + ' ' +
               QByteArray::number(metrics.horizontalAdvance(text)) + ' ' +
               QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                        QCryptographicHash::Sha1)
                   .toHex() +
               '\n';
    }
    return out;
}

struct Described {
    QByteArray Registered;
    QByteArray Description;
};

// Runs this program to set up its fonts from the folders of the mode and describe them.
Described Describe(const char* mode) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--describe-fonts"), QString::fromLatin1(mode)});
    EXPECT_TRUE(process.waitForFinished(60000)) << mode;
    EXPECT_EQ(process.exitCode(), 0) << mode << process.readAllStandardError().constData();
    QByteArray out = process.readAllStandardOutput();
    const qsizetype end = out.indexOf('\n');
    return {out.left(end), out.mid(end + 1)};
}

TEST(ShippedFonts, ListedFilesDrawAsTheFacesFromMemory) {
    const Described files = Describe("files");
    const Described memory = Describe("memory");
    EXPECT_EQ(files.Registered, "files");
    // Without the files the faces come from memory, as they did before there were files.
    EXPECT_EQ(memory.Registered, "memory");
    EXPECT_EQ(files.Description.toStdString(), memory.Description.toStdString());
    EXPECT_TRUE(files.Description.startsWith("Liberation Sans:")) << files.Description.constData();
}

TEST(ShippedFonts, FacesComeFromMemoryWhereQtHasReadTheFontListAlready) {
    // Qt never looks at a list made after it read one, here the system's.
    EXPECT_EQ(Describe("late").Registered, "memory");
}

// The child's side of Describe: "files" looks in the usual folders, "memory" in none, "late"
// in the usual ones after something has asked Qt for its fonts.
int DescribeFonts(const char* mode) {
    if (std::strcmp(mode, "late") == 0) QFontDatabase::families();
    const QStringList folders = std::strcmp(mode, "memory") != 0
                                    ? ShippedFontFolders()
                                    : QStringList{QStringLiteral("/nonexistent/fonts")};
    const FontsRegistered registered = SetUpFontsFrom(folders);
    const char* name = registered == FontsRegistered::FromFiles    ? "files"
                       : registered == FontsRegistered::FromMemory ? "memory"
                                                                   : "no";
    std::printf("%s\n%s", name, Description().constData());
    return 0;
}

} // namespace
} // namespace kestrel::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--describe-fonts") == 0)
        return kestrel::test::DescribeFonts(argv[2]);
    if (!kestrel::SetUpFonts()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
