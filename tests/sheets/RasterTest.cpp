// The banner bitmap: lines of the pen's width and the flood fill.
#include "sheets/Raster.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

int CountColour(const Raster& r, Colour c) {
    int n = 0;
    for (int32_t y = 0; y < r.Height(); ++y)
        for (int32_t x = 0; x < r.Width(); ++x)
            n += r.Pixel(x, y) == c;
    return n;
}

TEST(Raster, LinesHaveThePenWidth) {
    for (int32_t width : {1, 2, 3}) {
        SCOPED_TRACE(width);
        Raster r(40, 40);
        r.SetPen(Black, width);
        r.MoveTo(5, 20);
        r.LineTo(34, 20);
        // A square nib: the ends grow by the width too.
        EXPECT_EQ(CountColour(r, Black), (30 + width - 1) * width);
        int rows = 0;
        for (int32_t y = 0; y < 40; ++y)
            rows += r.Pixel(20, y) == Black;
        EXPECT_EQ(rows, width);
    }
}

TEST(Raster, LinesAreClippedToTheBitmap) {
    Raster r(10, 10);
    r.SetPen(Black, 2);
    r.MoveTo(-50, 5);
    r.LineTo(60, 5);
    EXPECT_EQ(CountColour(r, Black), 20);
}

// A closed square outline with a gap-free diagonal through it, as the banner's letters are.
Raster Boxed(int32_t penWidth) {
    Raster r(60, 60);
    r.SetPen(Black, penWidth);
    r.MoveTo(10, 10);
    r.LineTo(50, 10);
    r.LineTo(50, 50);
    r.LineTo(10, 50);
    r.LineTo(10, 10);
    r.LineTo(50, 50);
    return r;
}

TEST(Raster, FloodFillStopsAtBlackPixels) {
    for (int32_t penWidth : {1, 2}) {
        SCOPED_TRACE(penWidth);
        Raster r = Boxed(penWidth);
        r.SetBrush(Grey);
        r.FloodFill(40, 20); // the upper-right triangle
        EXPECT_EQ(r.Pixel(40, 20), Grey);
        EXPECT_EQ(r.Pixel(20, 40), White); // the other triangle
        EXPECT_EQ(r.Pixel(2, 2), White);   // outside
        EXPECT_EQ(r.Pixel(10, 30), Black);
    }
}

TEST(Raster, FloodFillOnBlackOrOutsideDoesNothing) {
    Raster r = Boxed(2);
    const auto before = r.Pixels();
    r.SetBrush(Grey);
    r.FloodFill(10, 10);
    r.FloodFill(-1, 5);
    r.FloodFill(5, 60);
    EXPECT_EQ(r.Pixels(), before);
}

TEST(Raster, BlackBrushFillsTheOutsideAndLeavesTheInside) {
    Raster r = Boxed(2);
    r.SetBrush(Black);
    r.FloodFill(0, 0);
    EXPECT_EQ(r.Pixel(59, 59), Black);
    EXPECT_EQ(r.Pixel(40, 20), White);
    EXPECT_EQ(r.Pixel(20, 40), White);
}

TEST(Raster, FloodFillCoversMillionsOfPixelsWithoutRecursing) {
    // A 600-dpi banner is about 3200 x 500 pixels; a comb of walls makes many spans.
    Raster r(3300, 1600);
    r.SetPen(Black, 2);
    for (int32_t x = 20; x < 3300; x += 40) {
        r.MoveTo(x, x % 80 == 20 ? 0 : 30);
        r.LineTo(x, x % 80 == 20 ? 1570 : 1599);
    }
    const int black = CountColour(r, Black);
    r.SetBrush(Silver);
    r.FloodFill(5, 5);
    EXPECT_EQ(CountColour(r, Silver), 3300 * 1600 - black);
}

} // namespace
} // namespace kestrel
