// QtCanvas on an image: edges of fills, the opaque text cell, physical point sizes, the shipped
// faces, ellipses and the bitmap copied pixel for pixel.
#include "sheets/qt/QtCanvas.h"
#include "qtshared/Fonts.h"
#include "sheets/Raster.h"
#include "sheets/RecordSheet.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

// A white image that reports dpi as its resolution, with a painter and a canvas on it.
class ImageCanvas {
  public:
    explicit ImageCanvas(int dpi, int width = 400, int height = 200)
        : image_(width, height, QImage::Format_RGB32) {
        const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
        image_.setDotsPerMeterX(dotsPerMetre);
        image_.setDotsPerMeterY(dotsPerMetre);
        image_.fill(Qt::white);
        painter_ = std::make_unique<QPainter>(&image_);
        canvas_ = std::make_unique<QtCanvas>(*painter_);
    }
    QtCanvas& Canvas() { return *canvas_; }
    QPainter& Painter() { return *painter_; }
    const QImage& Image() {
        painter_->end();
        return image_;
    }

  private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
};

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb WhitePixel = 0xFFFFFF;
constexpr QRgb BlackPixel = 0x000000;
constexpr QRgb GreyPixel = 0x808080;

TEST(QtCanvas, FillCoversLeftAndTopEdgesOnly) {
    ImageCanvas page(96);
    page.Canvas().SetBrush(Black);
    page.Canvas().FillRect(10, 20, 30, 25);
    page.Canvas().FillRect(50, 50, 50, 60); // empty: nothing
    const QImage& image = page.Image();
    EXPECT_EQ(At(image, 10, 20), BlackPixel);
    EXPECT_EQ(At(image, 29, 24), BlackPixel);
    EXPECT_EQ(At(image, 30, 20), WhitePixel);
    EXPECT_EQ(At(image, 10, 25), WhitePixel);
    EXPECT_EQ(At(image, 9, 20), WhitePixel);
    EXPECT_EQ(At(image, 50, 55), WhitePixel);
}

TEST(QtCanvas, TextSitsOnAnOpaqueCellInTheBrushColour) {
    ImageCanvas page(96);
    page.Canvas().SetBrush(Black);
    page.Canvas().FillRect(0, 0, 400, 200);
    page.Canvas().SetBrush(Grey);
    page.Canvas().SetFont(SheetFont{"HelmetCondensed", 12, true, White});
    const int width = page.Canvas().TextWidth("Mech Data");
    const int height = page.Painter().fontMetrics().height();
    page.Canvas().TextOut(20, 30, "Mech Data");
    const QImage& image = page.Image();
    ASSERT_GT(width, 20);
    // The cell's corners are background; the text itself is in its ink.
    EXPECT_EQ(At(image, 20, 30), GreyPixel);
    EXPECT_EQ(At(image, 20 + width - 1, 30 + height - 1), GreyPixel);
    EXPECT_EQ(At(image, 20 + width, 30), BlackPixel);
    EXPECT_EQ(At(image, 20, 30 + height), BlackPixel);
    int ink = 0;
    for (int y = 30; y < 30 + height; ++y)
        for (int x = 20; x < 20 + width; ++x)
            ink += At(image, x, y) == WhitePixel;
    EXPECT_GT(ink, 20);
}

TEST(QtCanvas, PointSizesArePhysicalWhateverTheResolution) {
    ImageCanvas low(300);
    ImageCanvas high(600);
    const SheetFont font{"BTTall", 12, false, Black};
    low.Canvas().SetFont(font);
    high.Canvas().SetFont(font);
    const int lowWidth = low.Canvas().TextWidth("Critical Hit Table");
    const int highWidth = high.Canvas().TextWidth("Critical Hit Table");
    ASSERT_GT(lowWidth, 0);
    EXPECT_NEAR(highWidth, 2 * lowWidth, 3);
    // 12 points are 1/6 inch: 50 pixels at 300 dpi.
    EXPECT_EQ(low.Painter().fontInfo().pixelSize(), 50);
}

TEST(QtCanvas, FacesResolveToTheShippedStandIns) {
    struct Case {
        const char* Face;
        bool Bold;
        const char* Family;
    };
    for (const Case& c :
         {Case{"BTTall", false, TallFamily}, Case{"BTTall", true, TallFamily},
          Case{"HelmetCondensed", true, CondensedFamily}, Case{"Arial", false, StandInFamily}}) {
        ImageCanvas page(300);
        page.Canvas().SetFont(SheetFont{c.Face, 8, c.Bold, Black});
        const QFontInfo info = page.Painter().fontInfo();
        EXPECT_EQ(info.family(), c.Family) << c.Face;
        EXPECT_EQ(info.bold(), c.Bold || std::string(c.Face) == "HelmetCondensed") << c.Face;
    }
}

// The tall face's cell has a quarter em above the stand-in's glyphs, so that the tabs of the
// headings, which cover the top of the cell, leave the capitals whole.
TEST(QtCanvas, TallFaceCellHasRoomAboveTheCapitals) {
    ImageCanvas page(300, 600, 200);
    page.Canvas().SetBrush(Grey);
    page.Canvas().SetFont(SheetFont{"BTTall", 12, false, Black});
    page.Canvas().TextOut(10, 10, "Mech Data");
    const int em = page.Painter().fontInfo().pixelSize();
    const int width = page.Canvas().TextWidth("Mech Data");
    const int cell = std::max(page.Painter().fontMetrics().height() + em / 4,
                              static_cast<int>(std::ceil(CellHeight("BTTall") * em)));
    const QImage& image = page.Image();
    int firstInk = -1;
    for (int y = 10; y < 10 + cell && firstInk < 0; ++y)
        for (int x = 10; x < 10 + width; ++x)
            if (At(image, x, y) == BlackPixel) {
                firstInk = y - 10;
                break;
            }
    // 12 points at 300 dpi: an em of 50 pixels, the capitals 0.73 em high below 0.18 em.
    EXPECT_EQ(em, 50);
    EXPECT_GE(firstInk, em * 2 / 5);
    EXPECT_EQ(At(image, 10, 10 + cell - 1), GreyPixel);
    EXPECT_EQ(At(image, 10, 10 + cell + 1), WhitePixel);
}

// A heading's tab is solid round its text: the text's cell fills it from the top bar down to
// the lower bar or the bottom of the caps, with no white strip under the letters.
TEST(QtCanvas, HeadingTabsAreSolidBelowTheirText) {
    constexpr int dpi = 300;
    ImageCanvas page(dpi, 2400, 1800);
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    const SheetPlacement place{0, 0, 2400 / 1700.0};
    DrawRecordSheet(d, SheetOptions{}, place, page.Canvas());
    page.Canvas().SetFont(SheetFont{"BTTall", 12, false, White});
    struct Case {
        const char* Text;
        int X;      // where the text starts, sheet units
        int ClearY; // the last row under the text that the tab must cover, sheet units
    };
    const Case cases[] = {
        {"Critical Hit Table", 430, 1150}, {"Mech Data", 1288, 118}, {"Heat Scale", 1246, 1239}};
    std::vector<std::pair<Case, int>> widths;
    for (const Case& c : cases)
        widths.emplace_back(c, page.Canvas().TextWidth(c.Text));
    const QImage& image = page.Image();
    for (const auto& [c, width] : widths) {
        const int left = static_cast<int>(c.X * place.Scale);
        const int y = static_cast<int>(c.ClearY * place.Scale);
        int white = 0;
        for (int x = left; x < left + width; ++x)
            white += At(image, x, y) != BlackPixel;
        EXPECT_EQ(white, 0) << c.Text;
    }
}

// The heat sinks' kind and number stand 19 units apart, closer than an 8-point line: each is
// whole on the sheet, every pixel of its ink as it is when drawn alone.
TEST(QtCanvas, HeatSinkKindAndNumberAreBothWhole) {
    const SheetPlacement place{0, 0, 2400 / 1700.0};
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No); // ten heat sinks: the line at 827
    ImageCanvas sheet(300, 2400, 1800);
    DrawRecordSheet(d, SheetOptions{}, place, sheet.Canvas());
    const QImage& page = sheet.Image();
    const int base = static_cast<int>(827 * place.Scale);
    struct Case {
        const char* Text;
        int X;        // sheet units
        double Below; // from the line, sheet units
    };
    for (const Case& c : {Case{"Single", 1455, -13.5}, Case{"10", 1485, 5.5}}) {
        ImageCanvas alone(300, 2400, 1800);
        alone.Canvas().SetBrush(White);
        alone.Canvas().SetFont(SheetFont{"HelmetCondensed", 8, true, Black});
        const int x = static_cast<int>(c.X * place.Scale);
        const int y = static_cast<int>(base + c.Below * place.Scale);
        const int width = alone.Canvas().TextWidth(c.Text);
        alone.Canvas().TextOut(x, y, c.Text);
        const QImage& text = alone.Image();
        int ink = 0, lost = 0;
        for (int py = y; py < y + 60; ++py)
            for (int px = x; px < x + width; ++px)
                if (At(text, px, py) == BlackPixel) {
                    ++ink;
                    lost += At(page, px, py) != BlackPixel;
                }
        EXPECT_GT(ink, 100) << c.Text;
        EXPECT_EQ(lost, 0) << c.Text;
    }
}

TEST(QtCanvas, EllipseIsOutlinedWithThePenAndFilledWithTheBrush) {
    ImageCanvas page(300);
    page.Canvas().SetPen(Black, 3);
    page.Canvas().SetBrush(Grey);
    page.Canvas().Ellipse(100, 100, 140, 140);
    page.Canvas().SetPen(Black, 1);
    page.Canvas().MoveTo(10, 150);
    page.Canvas().LineTo(60, 150);
    const QImage& image = page.Image();
    EXPECT_EQ(At(image, 120, 120), GreyPixel);
    EXPECT_EQ(At(image, 100, 120), BlackPixel);
    EXPECT_EQ(At(image, 99 + 43, 120), WhitePixel);
    EXPECT_EQ(At(image, 10, 150), BlackPixel);
    EXPECT_EQ(At(image, 59, 150), BlackPixel);
    EXPECT_EQ(At(image, 35, 152), WhitePixel);
}

// Rows of the image at column x that the pen blackened.
int InkedRows(const QImage& image, int x) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += At(image, x, y) == BlackPixel;
    return rows;
}

// Pens and bitmaps are sized in pixels of a 300-dpi page: the same fraction of an inch at
// every resolution, and on a painter scaled up to its device as on a 300-dpi one.
TEST(QtCanvas, PensAndBitmapsKeepTheirSizeOnEveryDevice) {
    struct Case {
        int Dpi;
        double PainterScale;
        int PenRows;  // a 3-pixel pen, at least one device pixel
        QSize Bitmap; // a bitmap of 8 x 6 pixels
    };
    for (const Case& c : {Case{300, 1, 3, QSize(8, 6)}, Case{600, 1, 6, QSize(16, 12)},
                          Case{1200, 1, 12, QSize(32, 24)}, Case{1200, 4, 12, QSize(32, 24)},
                          Case{150, 1, 2, QSize(4, 3)}, Case{50, 1, 1, QSize(1, 1)}}) {
        SCOPED_TRACE(testing::Message() << c.Dpi << " dpi, painter scaled " << c.PainterScale);
        QImage image(200, 200, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(std::lround(c.Dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(c.PainterScale, c.PainterScale);
            QtCanvas canvas(painter);
            EXPECT_DOUBLE_EQ(canvas.PixelScale(), c.Dpi / 300.0 / c.PainterScale);
            canvas.SetPen(Black, 3);
            const int y = static_cast<int>(100 / c.PainterScale);
            canvas.MoveTo(0, y);
            canvas.LineTo(static_cast<int>(40 / c.PainterScale), y);
            Raster bitmap(8, 6);
            bitmap.SetBrush(Black);
            bitmap.FloodFill(0, 0);
            canvas.DrawRaster(static_cast<int>(100 / c.PainterScale), 0, bitmap);
        }
        const int penRows = InkedRows(image, 20);
        EXPECT_EQ(penRows, c.PenRows);
        int width = 0;
        while (At(image, 100 + width, 0) == BlackPixel)
            ++width;
        EXPECT_EQ(QSize(width, InkedRows(image, 100)), c.Bitmap);
    }
}

// A painter scaled up to its device lays the text out as on the device of the coarser page
// and draws it at its physical size.
TEST(QtCanvas, TextOnAScaledPainterIsLaidOutAsOnTheCoarserPage) {
    ImageCanvas page(300);
    const SheetFont font{"HelmetCondensed", 8, true, Black};
    page.Canvas().SetFont(font);
    const int width = page.Canvas().TextWidth("Medium Pulse Laser");
    QImage fine(100, 100, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(1200 / 0.0254));
    fine.setDotsPerMeterX(dotsPerMetre);
    fine.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&fine);
    painter.scale(4, 4);
    QtCanvas scaled(painter);
    scaled.SetFont(font);
    EXPECT_EQ(scaled.TextWidth("Medium Pulse Laser"), width);
    EXPECT_EQ(painter.fontInfo().pixelSize(), page.Painter().fontInfo().pixelSize());
}

TEST(QtCanvas, BitmapLandsPixelForPixel) {
    ImageCanvas page(300);
    page.Canvas().SetBrush(Black);
    page.Canvas().FillRect(0, 0, 400, 200);
    const Raster banner(7, 5); // white
    page.Canvas().DrawRaster(30, 40, banner);
    page.Canvas().DrawRaster(0, 0, Raster(0, 0));
    const QImage& image = page.Image();
    EXPECT_EQ(At(image, 30, 40), WhitePixel);
    EXPECT_EQ(At(image, 36, 44), WhitePixel);
    EXPECT_EQ(At(image, 37, 44), BlackPixel);
    EXPECT_EQ(At(image, 36, 45), BlackPixel);
    EXPECT_EQ(At(image, 29, 40), BlackPixel);
    EXPECT_EQ(At(image, 0, 0), BlackPixel);
}

// A black-and-white bitmap becomes a 1-bit image, one with another colour 24-bit colour; both
// keep every pixel.
TEST(QtCanvas, BitmapImageIsOneBitWhenBlackAndWhite) {
    for (const Colour brush : {Black, Grey}) {
        SCOPED_TRACE(brush.R);
        Raster raster(21, 9); // a width that is no whole number of bytes
        raster.SetPen(Black, 1);
        raster.MoveTo(0, 0);
        raster.LineTo(20, 8);
        raster.MoveTo(0, 8);
        raster.LineTo(20, 8);
        raster.SetBrush(brush);
        raster.FloodFill(20, 0);
        const QImage image = RasterImage(raster);
        EXPECT_EQ(image.format(), brush == Black ? QImage::Format_Mono : QImage::Format_RGB888);
        for (int y = 0; y < raster.Height(); ++y)
            for (int x = 0; x < raster.Width(); ++x) {
                const Colour c = raster.Pixel(x, y);
                ASSERT_EQ(image.pixel(x, y), qRgb(c.R, c.G, c.B)) << x << "," << y;
            }
    }
}

} // namespace
} // namespace kestrel
