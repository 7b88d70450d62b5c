// A page of sheets: where each design goes, and the page written to PDF, PNG and SVG through a
// temporary file that replaces the old one only when the whole page is written.
#include "sheets/qt/SheetPage.h"
#include "sheets/qt/SheetFile.h"
#include "tests/ReadFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace kestrel {
namespace {

// Checks where sheets land on a page and what writing that page leaves on disk. The placement
// tests pass a printable rectangle and a sheet count, and compare offsets and scales. The file
// tests write a page of identical new designs into a temporary folder, then read it back as an
// image or as raw bytes. The writer returns an empty string on success and a reason on failure.
SheetPage ScoutPage(size_t designs = 1) {
    SheetPage page;
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    page.Designs.assign(designs, d);
    return page;
}

using kestrel::test::ReadFile;

TEST(SheetPage, SingleSheetSpansThePrintableWidth) {
    // Letter at 300 dpi with 0.25 inch margins: 2400 x 3150 pixels.
    const std::vector<SheetPlacement> places = PagePlacements(QRect(75, 75, 2400, 3150), 1);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].XOffset, 75);
    EXPECT_EQ(places[0].YOffset, 75);
    // The factor is 1/1700: a sheet is 1700 units wide, so 2400 pixels give a scale of about
    // 1.412.
    EXPECT_DOUBLE_EQ(places[0].Scale, 2400 * 0.000588235294117647);
}

TEST(SheetPage, LanceSlotsTakeTheQuadrantsAtHalfScale) {
    // Odd sizes show the rounding: offsets drop the half pixel (2401 / 2 is 1200, 3151 / 2 is
    // 1575), while the scale is halved from the full 2401.
    const std::vector<SheetPlacement> places = PagePlacements(QRect(0, 0, 2401, 3151), 4);
    ASSERT_EQ(places.size(), 4u);
    const int expected[4][2] = {{0, 0}, {1200, 0}, {0, 1575}, {1200, 1575}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(places[k].XOffset, expected[k][0]) << k;
        EXPECT_EQ(places[k].YOffset, expected[k][1]) << k;
        EXPECT_DOUBLE_EQ(places[k].Scale, 2401 * 0.000588235294117647 / 2) << k;
    }
}

TEST(SheetPage, FormatFollowsTheExtension) {
    EXPECT_EQ(FormatOfPath("a/b.pdf"), SheetFormat::Pdf);
    EXPECT_EQ(FormatOfPath("b.PNG"), SheetFormat::Png);
    EXPECT_EQ(FormatOfPath("b.svg"), SheetFormat::Svg);
    EXPECT_EQ(FormatOfPath("b.pdf.txt"), std::nullopt);
    EXPECT_EQ(FormatOfPath("pdf"), std::nullopt);
}

TEST(SheetPage, PngIsTheWholePageAtItsResolution) {
    QTemporaryDir dir;
    struct Case {
        QPageSize::PageSizeId Paper;
        int Dpi;
        QSize Pixels;
    };
    for (const Case& c : {Case{QPageSize::Letter, 100, QSize(850, 1100)},
                          Case{QPageSize::A4, 100, QSize(826, 1169)}}) {
        const QString path = dir.filePath("sheet.png");
        ASSERT_EQ(WriteSheetFile(path, ScoutPage(), PageSetup{c.Paper, c.Dpi}), QString());
        QImage image;
        ASSERT_TRUE(image.load(path));
        EXPECT_EQ(image.size(), c.Pixels);
        EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), c.Dpi);
        // The margin stays white.
        EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
        // A sheet has greys only: an 8-bit grey PNG.
        EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
    }
}

// A page drawn on another thread and played onto a book's page is the page drawn directly; the
// banner of every page is one 1-bit image of the document.
TEST(SheetPage, RecordedPagesOfABookAreThePagesDrawnDirectly) {
    QTemporaryDir dir;
    const PageSetup setup{QPageSize::Letter, 100};
    SheetPage lance = ScoutPage(3);
    lance.Lance = true;
    lance.InkSaver = true;
    const SheetPage pages[] = {ScoutPage(), lance};
    QFile direct(dir.filePath("direct.pdf"));
    QFile recorded(dir.filePath("recorded.pdf"));
    ASSERT_TRUE(direct.open(QIODevice::WriteOnly) && recorded.open(QIODevice::WriteOnly));
    {
        PdfBook directBook(direct, setup, QStringLiteral("Direct"));
        PdfBook recordedBook(recorded, setup, QStringLiteral("Recorded"));
        for (const SheetPage& page : pages) {
            ASSERT_TRUE(directBook.Add(page));
            RecordedPage drawn;
            std::thread([&] { drawn = RecordedPage::Record(page, setup); }).join();
            ASSERT_TRUE(recordedBook.Add(drawn));
        }
        EXPECT_EQ(directBook.Finish(), QString());
        EXPECT_EQ(recordedBook.Finish(), QString());
    }
    direct.close();
    recorded.close();
    const QByteArray bytes = ReadFile(recorded.fileName());
    EXPECT_EQ(bytes.count("/Subtype /Image"), 2); // one a sheet's size: single and lance
    EXPECT_EQ(bytes.count("/BitsPerComponent 1"), 2);
    // Every page as poppler renders it.
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        QImage images[2];
        for (int k = 0; k < 2; ++k) {
            const QString pdf = k == 0 ? direct.fileName() : recorded.fileName();
            const QString stem = dir.filePath(QString("page%1").arg(k));
            QProcess::execute("pdftoppm",
                              {"-r", "150", "-png", "-singlefile", "-f", QString::number(page),
                               "-l", QString::number(page), pdf, stem});
            ASSERT_TRUE(images[k].load(stem + ".png"));
        }
        EXPECT_TRUE(images[0] == images[1]);
    }
}

TEST(SheetPage, PdfAndSvgHoldOnePageOfTheirPaper) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lance.pdf");
    ASSERT_EQ(WriteSheetFile(pdf, ScoutPage(4), PageSetup{QPageSize::Letter, 600}), QString());
    const QByteArray bytes = ReadFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 612.000000 792.000000]"));

    const QString svg = dir.filePath("sheet.svg");
    ASSERT_EQ(WriteSheetFile(svg, ScoutPage(), PageSetup{QPageSize::A4, 300}), QString());
    const QByteArray text = ReadFile(svg);
    EXPECT_TRUE(text.contains("<svg")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("viewBox=\"0 0 2479 3508\"")) << text.left(600).toStdString();
}

TEST(SheetPage, FailedWritesLeaveTheOldFile) {
    QTemporaryDir dir;
    const QString old = dir.filePath("old.pdf");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old bytes");
    }
    // A name without a known extension is refused before anything is opened.
    const QString odd = dir.filePath("old.pdx");
    EXPECT_FALSE(WriteSheetFile(odd, ScoutPage(), PageSetup{}).isEmpty());
    EXPECT_FALSE(QFile::exists(odd));
    // A folder that is not there: a reason, and nothing is written anywhere.
    const QString missing = dir.filePath("no/such/folder/sheet.pdf");
    EXPECT_FALSE(WriteSheetFile(missing, ScoutPage(), PageSetup{}).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(ReadFile(old), "old bytes");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.pdf"});
}

} // namespace
} // namespace kestrel
