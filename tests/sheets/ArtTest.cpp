// The stroke tables, the banner and the silhouettes with their dots.
#include "RasterCanvas.h"
#include "sheets/DotTemplates.h"
#include "sheets/RecordingCanvas.h"
#include "sheets/SheetParts.h"
#include "sheets/Strokes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// The table ends with the text "NULL", not a null pointer, so without that entry the loop would
// run off its end. A stroke that cannot be read is reported but still added, which keeps the
// indices equal to the table's.
std::vector<Stroke> Read(const char* const* table) {
    std::vector<Stroke> out;
    for (; std::strcmp(*table, "NULL") != 0; ++table) {
        Stroke s;
        EXPECT_TRUE(ReadStroke(*table, s)) << *table;
        out.push_back(s);
    }
    return out;
}

// A straight stroke has both control points at (-1, -1) and uses only points 0 and 3; anything
// else counts as a curve.
bool IsLine(const Stroke& s) {
    return s.X[1] == -1 && s.Y[1] == -1 && s.X[2] == -1 && s.Y[2] == -1;
}

// Both ends are inclusive, and both X limits come before the Y limits, an order the brace lists
// below depend on.
struct Box {
    int32_t X0, X1, Y0, Y1;
};

// Checks strokes from up to but not including to. A negative line count skips the counting and
// leaves only the bounds, which is how the parts of the outline are checked.
void ExpectShape(const std::vector<Stroke>& strokes, size_t from, size_t to, int lines, int curves,
                 Box bounds) {
    int l = 0;
    for (size_t i = from; i < to; ++i) {
        const Stroke& s = strokes[i];
        l += IsLine(s);
        for (int p = 0; p < 4; ++p) {
            // The -1 markers of a straight stroke are no coordinates and would fail the lower
            // bounds. A curve's control points do have to lie inside the box.
            if (IsLine(s) && (p == 1 || p == 2)) continue;
            EXPECT_GE(s.X[p], bounds.X0) << "stroke " << i;
            EXPECT_LE(s.X[p], bounds.X1) << "stroke " << i;
            EXPECT_GE(s.Y[p], bounds.Y0) << "stroke " << i;
            EXPECT_LE(s.Y[p], bounds.Y1) << "stroke " << i;
        }
    }
    if (lines >= 0) {
        EXPECT_EQ(l, lines);
        EXPECT_EQ(static_cast<int>(to - from) - l, curves);
    }
}

TEST(StrokeTables, TitleHasItsCountsAndBounds) {
    const auto title = Read(TitleStrokes);
    // The size has to be right before ExpectShape, which indexes the strokes without a check of
    // its own.
    ASSERT_EQ(title.size(), 90u);
    ExpectShape(title, 0, 90, 80, 10, {141, 1003, 47, 138});
}

TEST(StrokeTables, OutlineHasItsCountsBoundsAndParts) {
    const auto outline = Read(OutlineStrokes);
    ASSERT_EQ(outline.size(), 331u);
    // The parts cover the table without gaps: 160, 52 and 118 strokes, then one last stroke at
    // index 330. Their boxes may overlap.
    ExpectShape(outline, 0, 331, 227, 104, {45, 1121, 299, 1021});
    ExpectShape(outline, 0, 160, -1, -1, {45, 571, 299, 1010});
    ExpectShape(outline, 160, 212, -1, -1, {532, 918, 303, 624});
    ExpectShape(outline, 212, 330, -1, -1, {767, 1121, 455, 1021});
    EXPECT_STREQ(OutlineStrokes[330], "(700, 331)(-1, -1)(-1, -1)(751, 331)");
}

TEST(StrokeTables, SilhouetteHalvesAreMirrorImages) {
    const auto outline = Read(OutlineStrokes);
    ASSERT_EQ(outline.size(), 331u);
    struct Half {
        size_t first, count;
        // Twice the x of the mirror axis, so that the axis stays a whole number: 616 puts it at
        // 308, and x = 45 pairs with 616 - 45 = 571.
        int32_t twice;
    };
    // A half's twin follows it directly in the same stroke order: 0 to 79 pair with 80 to 159, and
    // 212 to 270 with 271 to 329.
    for (Half h : {Half{0, 80, 616}, Half{212, 59, 1888}}) {
        for (size_t i = h.first; i < h.first + h.count; ++i) {
            const Stroke& a = outline[i];
            const Stroke& b = outline[i + h.count];
            for (int p = 0; p < 4; ++p) {
                // Unset control points are not mirrored; reflecting -1 would expect 617 instead of
                // the marker.
                const bool unset = a.X[p] == -1 && a.Y[p] == -1;
                EXPECT_EQ(b.X[p], unset ? -1 : h.twice - a.X[p]) << "stroke " << i;
                EXPECT_EQ(b.Y[p], a.Y[p]) << "stroke " << i;
            }
        }
    }
}

SheetContext Context(const MechDesign& d, Canvas& canvas, double scale, bool inkSaver) {
    SheetOptions options;
    options.InkSaver = inkSaver;
    return SheetContext{d, options, {0, 0, scale}, SheetStyle::For(options), canvas};
}

// One point inside the body of each letter of "BIG STEEL", in banner coordinates.
constexpr int32_t LetterBodies[][2] = {{153, 90},  {280, 90},  {330, 92},  {489, 75}, {643, 100},
                                       {722, 110}, {828, 110}, {935, 100}, {560, 128}};

TEST(Banner, IsWhiteLettersOnBlackInNormalMode) {
    MechDesign d;
    for (double scale : {0.5, 1.0, 2.83}) {
        SCOPED_TRACE(scale);
        // The page can be tiny because only the bitmap handed to the canvas is looked at.
        RasterCanvas canvas(4, 4);
        DrawBanner(Context(d, canvas, scale, false));
        const Raster& b = canvas.LastBitmap;
        ASSERT_EQ(b.Width(), static_cast<int32_t>(1140 * scale));
        ASSERT_EQ(b.Height(), static_cast<int32_t>(180 * scale));
        // Banner coordinates are truncated in the same way as the bitmap's size: at 2.83 the width
        // 1140 becomes 3226.
        auto at = [&](int32_t x, int32_t y) {
            return b.Pixel(static_cast<int32_t>(x * scale), static_cast<int32_t>(y * scale));
        };
        for (const auto& seed : BannerSeeds)
            EXPECT_EQ(at(seed[0], seed[1]), Black);
        for (const auto& p : LetterBodies)
            EXPECT_EQ(at(p[0], p[1]), White) << p[0];
        // The field is black from edge to edge, around and between the letters.
        for (int32_t x : {0, 250, 305, 450, 1139})
            EXPECT_EQ(at(x, 160), Black) << x;
        EXPECT_EQ(at(1100, 5), Black);
        EXPECT_EQ(at(400, 76), Black); // the G's mouth
    }
}

TEST(Banner, IsOutlinedLettersOnWhiteInInkSaverMode) {
    MechDesign d;
    RasterCanvas canvas(4, 4);
    DrawBanner(Context(d, canvas, 1.0, true));
    const Raster& b = canvas.LastBitmap;
    for (const auto& seed : BannerSeeds)
        EXPECT_EQ(b.Pixel(seed[0], seed[1]), White);
    // The title's leftmost x is 141, and the pen's two pixels cover 140 and 141. The stem's
    // inside, at 153, stays white.
    EXPECT_EQ(b.Pixel(141, 90), Black); // the B's stem, outlined with the 2-pixel pen
    EXPECT_EQ(b.Pixel(140, 90), Black);
    EXPECT_EQ(b.Pixel(153, 90), White);
}

TEST(Banner, ReachesThePageAtTheSheetOrigin) {
    MechDesign d;
    RecordingCanvas canvas;
    SheetOptions options;
    SheetContext sheet{d, options, {37, 58, 0.5}, SheetStyle::For(options), canvas};
    DrawBanner(sheet);
    const auto bitmaps = canvas.OfKind(CanvasOp::Kind::Bitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].X1, 37);
    EXPECT_EQ(bitmaps[0].Y1, 58);
    // X2 of a bitmap holds its width, 1140 * 0.5 = 570; a right edge would be 607.
    EXPECT_EQ(bitmaps[0].X2, 570);
}

// The bitmap is made at the resolution of a 300-dpi page whatever the device's, so that its
// 2-pixel outlines keep their weight: a 1200-dpi printer gets the 300-dpi page's bitmap.
TEST(Banner, IsTheBitmapOfThe300DpiPageOnEveryDevice) {
    MechDesign d;
    SheetOptions options;
    for (double devicePixels : {1.0, 4.0, 0.5}) {
        SCOPED_TRACE(devicePixels);
        RecordingCanvas canvas;
        canvas.DevicePixels = devicePixels;
        const double scale = 2400 / 1700.0 * devicePixels; // the width of a letter page
        DrawBanner(SheetContext{d, options, {75, 75, scale}, SheetStyle::For(options), canvas});
        const auto bitmaps = canvas.OfKind(CanvasOp::Kind::Bitmap);
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_EQ(std::make_pair(bitmaps[0].X1, bitmaps[0].Y1), std::make_pair(75, 75));
        EXPECT_EQ(std::make_pair(bitmaps[0].X2, bitmaps[0].Y2), std::make_pair(1609, 254));
    }
}

TEST(Silhouettes, AreDrawnStrokeByStrokeWithThePagePen) {
    MechDesign d;
    for (bool lance : {false, true}) {
        RecordingCanvas canvas;
        SheetOptions options;
        options.Lance = lance;
        SheetContext sheet{d, options, {100, 200, 0.5}, SheetStyle::For(options), canvas};
        DrawSilhouettes(sheet);
        const auto moves = canvas.OfKind(CanvasOp::Kind::Move);
        ASSERT_EQ(moves.size(), 331u);
        // The last stroke starts at (700, 331). Halved that is 350 and 165.5, truncated to 165,
        // before the origin is added.
        EXPECT_EQ(moves.back().X1, 100 + 350);
        EXPECT_EQ(moves.back().Y1, 200 + 165);
        for (const auto& m : moves)
            EXPECT_EQ(m.PenWidth, lance ? 1 : 3);
    }
}

// Every dot square of every group, right-hand twins and the head's structure circles included.
struct Square {
    int32_t X, Y, D;
};
// One list for each entry of DotGroups, in that order, with the head circles last at index
// DotGroupCount, which the caller uses to name the group.
std::vector<std::vector<Square>> GroupSquares() {
    std::vector<std::vector<Square>> groups;
    for (const DotGroup& g : DotGroups) {
        std::vector<Square> squares;
        for (int32_t i = 0; i < g.Template->M; ++i) {
            const DotPosition& p = g.Template->Positions[i];
            // Mirroring changes only the left edge; y and size come straight from the template.
            squares.push_back({DotLeft(*g.Template, g.Mirrored, p.X), p.Y, g.Template->D});
        }
        groups.push_back(squares);
    }
    std::vector<Square> head;
    for (const auto& c : HeadStructureCircles)
        head.push_back({c[0], c[1], c[2] - c[0]});
    groups.push_back(head);
    return groups;
}

TEST(Silhouettes, HoldEveryDotTemplateInsideItsOwnClosedOutline) {
    // The outline rasterised as the single sheet draws it at 1 pixel a unit, the outside filled:
    // each group's squares must lie, clear of every line, in one closed area of their own.
    RasterCanvas canvas(1200, 1100);
    MechDesign d;
    DrawSilhouettes(Context(d, canvas, 1.0, false));
    Raster& r = canvas.Image;
    const Colour outside{255, 0, 0};
    r.SetBrush(outside);
    // The outside is coloured first, so a gap in an outline shows up as red inside a group's area.
    r.FloodFill(0, 0);
    const auto groups = GroupSquares();
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g < DotGroupCount ? "group " + std::to_string(g) : "head circles");
        const Square& first = groups[g].front();
        const int32_t sx = first.X + first.D / 2;
        const int32_t sy = first.Y + first.D / 2;
        // White means not reached by a fill so far. Red would mean outside, and another group's
        // colour that two groups share one area.
        ASSERT_EQ(r.Pixel(sx, sy), White) << "the area is outside or another group's";
        const Colour mine{static_cast<uint8_t>(g + 1), 100, 100};
        r.SetBrush(mine);
        // The fill starts at the middle of the first dot and spreads as far as the outline lets
        // it. Any pixel of the group's squares without this colour is then on a line or in another
        // area.
        r.FloodFill(sx, sy);
        for (const Square& s : groups[g])
            for (int32_t y = s.Y; y < s.Y + s.D; ++y)
                for (int32_t x = s.X; x < s.X + s.D; ++x)
                    ASSERT_EQ(r.Pixel(x, y), mine) << "dot at (" << s.X << ", " << s.Y << ")";
    }
}

} // namespace
} // namespace kestrel
