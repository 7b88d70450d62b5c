// Reading stroke texts and drawing one stroke.
#include "sheets/Strokes.h"
#include "sheets/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel {
namespace {

TEST(ReadStroke, ReadsFourPointsOrSkipsTheStroke) {
    struct Case {
        const char* text;
        bool ok;
        Stroke want;
    };
    const Case cases[] = {
        {"(216, 361)(213, 356)(203, 359)(188, 358)",
         true,
         {{216, 213, 203, 188}, {361, 356, 359, 358}}},
        {"(306, 329)(-1, -1)(-1, -1)(282, 329)", true, {{306, -1, -1, 282}, {329, -1, -1, 329}}},
        // Blanks and signs are read as the integer reader reads them; what follows is ignored.
        {"( +5,  -7)(1,2)(3,4)(5,6)(9, 9) trailing", true, {{5, 1, 3, 5}, {-7, 2, 4, 6}}},
        {"(1, 2)(3, 4)(5, 6)", false, {}},
        {"(1, 2)(3, 4)(5, 6)(7 8)", false, {}},
        {"", false, {}},
        {"NULL", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Stroke s;
        ASSERT_EQ(ReadStroke(c.text, s), c.ok);
        if (!c.ok) continue;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.X[i], c.want.X[i]);
            EXPECT_EQ(s.Y[i], c.want.Y[i]);
        }
    }
}

std::vector<CanvasOp> Drawn(const int32_t xs[4], const int32_t ys[4]) {
    RecordingCanvas canvas;
    DrawCurve(canvas, xs, ys);
    return canvas.Ops;
}

TEST(DrawCurve, MinusOneControlPointsMakeOneLine) {
    const int32_t xs[4] = {306, -1, -1, 282};
    const int32_t ys[4] = {329, -1, -1, 329};
    const auto ops = Drawn(xs, ys);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].What, CanvasOp::Kind::Move);
    EXPECT_EQ(ops[0].X1, 306);
    EXPECT_EQ(ops[1].What, CanvasOp::Kind::Line);
    EXPECT_EQ(ops[1].X1, 282);
    EXPECT_EQ(ops[1].Y1, 329);
}

TEST(DrawCurve, DrawsTwentySegmentsThroughTheBezierPoints) {
    const int32_t xs[4] = {0, 0, 1000, 1000};
    const int32_t ys[4] = {0, 1000, 1000, 0};
    const auto ops = Drawn(xs, ys);
    ASSERT_EQ(ops.size(), 22u);
    EXPECT_EQ(ops[0].What, CanvasOp::Kind::Move);
    for (size_t i = 1; i < ops.size(); ++i)
        EXPECT_EQ(ops[i].What, CanvasOp::Kind::Line);
    // The first point is P0 itself.
    EXPECT_EQ(ops[1].X1, 0);
    EXPECT_EQ(ops[1].Y1, 0);
    // t is a little over 0.5 after ten steps of 0.05 in single precision, so y is 749.99994.
    EXPECT_EQ(ops[11].X1, 500);
    EXPECT_EQ(ops[11].Y1, 749);
    // t = 0.25 in single precision: x = 1000 * (3 * 0.75 * 0.0625 + 0.015625) = 156.25.
    EXPECT_EQ(ops[6].X1, 156);
    EXPECT_EQ(ops[6].Y1, 562);
    // t sums 0.05 in single precision, so the last point is P3 or a pixel short of it.
    EXPECT_LE(std::abs(ops[21].X1 - 1000), 1);
    EXPECT_LE(std::abs(ops[21].Y1 - 0), 1);
}

TEST(DrawCurve, EveryStrokeStartsWithItsOwnMove) {
    RecordingCanvas canvas;
    const int32_t a[2][4] = {{0, -1, -1, 10}, {0, -1, -1, 0}};
    const int32_t b[2][4] = {{50, -1, -1, 60}, {50, -1, -1, 50}};
    DrawCurve(canvas, a[0], a[1]);
    DrawCurve(canvas, b[0], b[1]);
    const auto moves = canvas.OfKind(CanvasOp::Kind::Move);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].X1, 50);
    EXPECT_EQ(canvas.OfKind(CanvasOp::Kind::Line).size(), 2u);
}

} // namespace
} // namespace kestrel
