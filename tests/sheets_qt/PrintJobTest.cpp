// A print job on a printer of four times the PDF's resolution: rasterised at 300 dpi it is the
// page that the 300-dpi PNG of kestrel-cli shows, line weights and banner included, but for the
// anti-aliasing of the two rasterisers.
#include "files/DesignFile.h"
#include "sheets/qt/Printer.h"
#include "sheets/qt/SheetFile.h"
#include "sheets/qt/SheetPage.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrel {
namespace {

SheetPage FixturePage(const std::vector<std::string>& names, bool inkSaver) {
    SheetPage page;
    page.InkSaver = inkSaver;
    for (const std::string& name : names) {
        MechDesign d{};
        std::vector<LoadReport> reports;
        EXPECT_EQ(LoadDesign(d, std::string(KESTREL_FIXTURES) + "/" + name, reports),
                  Validation::Valid)
            << name;
        page.Designs.push_back(d);
    }
    return page;
}

// One job of one page on a 1200-dpi printer that writes a PDF, on the paper and margins of the
// PNG, drawn as the editor's Print draws it.
bool PrintAt1200(const SheetPage& page, const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(1200);
    printer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::Letter), QPageLayout::Portrait,
        QMarginsF(PageMarginInches, PageMarginInches, PageMarginInches, PageMarginInches),
        QPageLayout::Inch));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    EXPECT_EQ(paint.width(), 9600);
    DrawPrinterPage(painter, QRect(QPoint(0, 0), paint.size()), page);
    return painter.end();
}

QImage Rasterise(const QString& pdf, const QString& stem) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftoppm is missing: run scripts/install-deps.sh (poppler-utils)";
        return {};
    }
    QProcess run;
    run.start(tool, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                     QStringLiteral("-singlefile"), pdf, stem});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << run.readAllStandardError().toStdString();
        return {};
    }
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Ink (255 less the grey) summed over every window of 5 x 5 pixels, 1/60 inch: an integral image.
class WindowInk {
  public:
    static constexpr int Side = 5;

    explicit WindowInk(const QImage& grey) : width_(grey.width()), height_(grey.height()) {
        sums_.assign(static_cast<size_t>(width_ + 1) * (height_ + 1), 0);
        for (int y = 0; y < height_; ++y) {
            const uchar* row = grey.constScanLine(y);
            int64_t line = 0;
            for (int x = 0; x < width_; ++x) {
                line += 255 - row[x];
                At(x + 1, y + 1) = At(x + 1, y) + line;
            }
        }
    }
    // The ink of the window whose top-left pixel is (x, y).
    int64_t Window(int x, int y) const {
        return At(x + Side, y + Side) - At(x, y + Side) - At(x + Side, y) + At(x, y);
    }

  private:
    int64_t& At(int x, int y) { return sums_[static_cast<size_t>(y) * (width_ + 1) + x]; }
    int64_t At(int x, int y) const { return sums_[static_cast<size_t>(y) * (width_ + 1) + x]; }
    int width_;
    int height_;
    std::vector<int64_t> sums_;
};

// How two rasterisations of one page differ: the largest share of a window's full ink that one
// has and the other has not, and the number of windows where that share is over the tolerance.
struct InkDifference {
    double Largest = 0;
    int64_t Over = 0;
};

// Anti-aliasing moves ink only along edges, by less than a pixel and a half: one rasteriser takes
// an edge pixel whole or not at all where the other shades it by its coverage, and Qt's aliased
// outline of an ellipse lies up to 1.5 pixels off the exact one. An edge moved by d pixels
// across a 5-pixel window changes its ink by d/5 of the full window, so anti-aliasing stays
// under 30 % (measured: 36 % at most, where two edges meet in a corner). Over 40 % is more than
// two pixels' worth: lines at a quarter of their weight, text or a list shifted by whole lines,
// a missing glyph or dot.
constexpr double InkTolerance = 0.40;

InkDifference CompareInk(const QImage& a, const QImage& b) {
    const WindowInk inkA(a);
    const WindowInk inkB(b);
    const double full = 255.0 * WindowInk::Side * WindowInk::Side;
    InkDifference out;
    for (int y = 0; y + WindowInk::Side <= a.height(); ++y)
        for (int x = 0; x + WindowInk::Side <= a.width(); ++x) {
            const double share = std::abs(inkA.Window(x, y) - inkB.Window(x, y)) / full;
            out.Largest = std::max(out.Largest, share);
            out.Over += share > InkTolerance;
        }
    return out;
}

// The widths of the bitmaps a PDF holds.
std::vector<int> ImageWidths(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLatin1(file.readAll());
    std::vector<int> widths;
    static const QRegularExpression image(QStringLiteral(
        "/Subtype\\s*/Image[^>]*?/Width\\s+(\\d+)|/Width\\s+(\\d+)[^>]*?/Subtype\\s*/Image"));
    for (auto match = image.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        widths.push_back((m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt());
    }
    return widths;
}

struct JobCase {
    const char* Name;
    std::vector<std::string> Files;
    bool InkSaver;
    int BannerWidth; // trunc(1140 units at 300 dpi): 2400 pixels are 1700 units, 1200 on a lance
};

TEST(PrintJob, HighResolutionPrinterGetsThePngsPage) {
    const JobCase cases[] = {
        {"single sheet", {"Heavy.mch"}, false, 1609},
        {"lance, ink saver", {"Scout.mch", "Heavy.mch", "Old3025.mch", "ClanQuad.mch"}, true, 804},
    };
    QTemporaryDir dir;
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const SheetPage page = FixturePage(c.Files, c.InkSaver);
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        const QString png = dir.filePath(QStringLiteral("sheet.png"));
        ASSERT_TRUE(PrintAt1200(page, pdf));
        ASSERT_EQ(WriteSheetFile(png, page, PageSetup{}), QString());

        // The banner reaches the printer as the bitmap of the 300-dpi page, one 1-bit image
        // that every sheet of the page draws.
        EXPECT_EQ(ImageWidths(pdf), std::vector<int>{c.BannerWidth});
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("/BitsPerComponent 1"), 1);

        const QImage job = Rasterise(pdf, dir.filePath(QStringLiteral("job")));
        const QImage sheet = QImage(png).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(job.isNull());
        ASSERT_EQ(job.size(), sheet.size());
        const InkDifference difference = CompareInk(job, sheet);
        EXPECT_EQ(difference.Over, 0) << "the largest difference is " << difference.Largest;
    }
}

} // namespace
} // namespace kestrel
