// Spreading armour and structure points over the dot templates.
#include "sheets/DotTemplates.h"
#include "sheets/RecordingCanvas.h"
#include "sheets/SheetParts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel {
namespace {

// Checks how a number of points is spread over a template's positions and how the armour diagram
// turns those positions into circles. Draw runs DrawArmourDots at scale 1 without an offset and
// splits the recorded ellipses, and ExpectFull compares the dots with a template, straight or
// mirrored. The later tests pin the template tables themselves: sizes, extents, spacing and list
// order. The expected spread agrees with the integer division (i + 1) * m / (n + 1), so 2 points
// on 34 positions take 34 / 3 = 11 and 68 / 3 = 22.
TEST(SpreadPosition, SpreadsEvenlyAndFillsAFullTemplateOnePerPosition) {
    EXPECT_EQ(SpreadPosition(0, 1, 34), 17);
    EXPECT_EQ(SpreadPosition(0, 2, 34), 11);
    EXPECT_EQ(SpreadPosition(1, 2, 34), 22);
    for (int32_t m : {9, 21, 34, 62})
        for (int32_t i = 0; i < m; ++i)
            EXPECT_EQ(SpreadPosition(i, m, m), i) << m;
    // More points than positions: several dots share a position, none runs past the end.
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_LT(SpreadPosition(i, 50, 42), 42);
}

struct Drawn {
    std::vector<CanvasOp> Dots; // the ellipses before the three head circles
    std::vector<CanvasOp> Head;
};

Drawn Draw(const MechDesign& d) {
    RecordingCanvas canvas;
    SheetOptions options;
    DrawArmourDots(SheetContext{d, options, {0, 0, 1.0}, SheetStyle::For(options), canvas});
    auto all = canvas.OfKind(CanvasOp::Kind::Ellipse);
    Drawn out;
    // The split relies on the head circles being the last three ellipses drawn. At least three
    // must be recorded, or end() - 3 is not a valid iterator.
    out.Head.assign(all.end() - 3, all.end());
    out.Dots.assign(all.begin(), all.end() - 3);
    return out;
}

void ExpectFull(const std::vector<CanvasOp>& dots, const DotTemplate& t, bool mirrored) {
    // Fatal because the loop indexes dots by template position. It leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(static_cast<int32_t>(dots.size()), t.M);
    for (int32_t i = 0; i < t.M; ++i) {
        // X is a left edge, so MirrorC has the diameter taken off already: reflecting about an
        // axis a gives 2a - X - D. For ArmourLADots the leftmost dot at 65 has its twin at 600 -
        // 65 = 535.
        const int32_t x = mirrored ? t.MirrorC - t.Positions[i].X : t.Positions[i].X;
        EXPECT_EQ(dots[i].X1, x) << i;
        EXPECT_EQ(dots[i].Y1, t.Positions[i].Y) << i;
        EXPECT_EQ(dots[i].X2, x + t.D) << i;
        EXPECT_EQ(dots[i].Y2, t.Positions[i].Y + t.D) << i;
    }
}

TEST(ArmourDots, DrawNothingButTheHeadCirclesForAnEmptyDesign) {
    MechDesign d;
    const Drawn drawn = Draw(d);
    EXPECT_TRUE(drawn.Dots.empty());
    ASSERT_EQ(drawn.Head.size(), 3u);
    EXPECT_EQ(drawn.Head[0].X1, 931);
    EXPECT_EQ(drawn.Head[2].Y2, 569);
}

TEST(ArmourDots, AFullArmFillsItsTemplateAndTheTwinIsMirrored) {
    MechDesign d;
    d.Armour[ArmLA] = 34;
    ExpectFull(Draw(d).Dots, ArmourLADots, false);
    // Cleared so that the 34 dots come from the right arm alone; otherwise the size check in
    // ExpectFull would see 68.
    d.Armour[ArmLA] = 0;
    d.Armour[ArmRA] = 34;
    ExpectFull(Draw(d).Dots, ArmourLADots, true);
}

TEST(ArmourDots, AFullCentreTorsoFillsItsTemplate) {
    MechDesign d;
    d.Armour[ArmCT] = 62;
    ExpectFull(Draw(d).Dots, ArmourCTDots, false);
}

TEST(ArmourDots, GroupsAreDrawnInTheirOrderWithBlackPenAndWhiteBrush) {
    MechDesign d;
    d.Armour[ArmRT] = 1;
    d.Armour[ArmLA] = 1;
    d.Internal[LocRT] = 1;
    d.Internal[LocCT] = 1;
    const Drawn drawn = Draw(d);
    ASSERT_EQ(drawn.Dots.size(), 4u);
    // LA armour, RT armour (mirrored LT template), CT structure, RT structure.
    EXPECT_EQ(drawn.Dots[0].X1, ArmourLADots.Positions[17].X);
    // A single point lands in the middle of the list: 42 / 2 = 21 here, and 17, 15 and 10 for the
    // lists of 34, 31 and 21. 603 is the MirrorC of this template.
    EXPECT_EQ(drawn.Dots[1].X1, 603 - ArmourLTDots.Positions[21].X);
    EXPECT_EQ(drawn.Dots[2].Y1, InternalCTDots.Positions[15].Y);
    EXPECT_EQ(drawn.Dots[3].X1, 1877 - InternalLTDots.Positions[10].X);
    for (const auto& op : drawn.Dots) {
        EXPECT_EQ(op.PenColour, Black);
        EXPECT_EQ(op.BrushColour, White);
    }
}

TEST(DotTemplates, HaveTheirSizesDiametersAndMirrorConstants) {
    struct Want {
        const DotTemplate& t;
        int32_t m, d, c;
        int32_t x0, x1, y0, y1;
    };
    // The extents are those of the top-left corners, without the diameter: the dots of
    // ArmourLADots reach 198 + 17 = 215 on the right.
    const Want wants[] = {
        {ArmourLADots, 34, 17, 600, 65, 198, 364, 583},
        {ArmourLRDots, 22, 13, 1440, 650, 664, 368, 508},
        {ArmourCRDots, 28, 13, 0, 711, 725, 354, 536},
        {ArmourLLDots, 42, 18, 600, 109, 229, 546, 960},
        {ArmourLTDots, 42, 11, 603, 174, 257, 353, 541},
        {ArmourHDDots, 9, 11, 0, 290, 316, 379, 415},
        {ArmourCTDots, 62, 14, 0, 245, 357, 432, 594},
        {InternalLADots, 21, 13, 1875, 777, 865, 558, 765},
        {InternalLLDots, 21, 13, 1875, 806, 886, 705, 1000},
        {InternalCTDots, 31, 12, 0, 904, 974, 588, 700},
        {InternalLTDots, 21, 11, 1877, 863, 913, 543, 678},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.x0);
        EXPECT_EQ(w.t.M, w.m);
        EXPECT_EQ(w.t.D, w.d);
        EXPECT_EQ(w.t.MirrorC, w.c);
        // Both start values lie outside the tables' coordinates, so the first position replaces
        // them.
        int32_t x0 = 99999, x1 = -1, y0 = 99999, y1 = -1;
        for (int32_t i = 0; i < w.t.M; ++i) {
            x0 = std::min(x0, w.t.Positions[i].X);
            x1 = std::max(x1, w.t.Positions[i].X);
            y0 = std::min(y0, w.t.Positions[i].Y);
            y1 = std::max(y1, w.t.Positions[i].Y);
        }
        EXPECT_EQ(x0, w.x0);
        EXPECT_EQ(x1, w.x1);
        EXPECT_EQ(y0, w.y0);
        EXPECT_EQ(y1, w.y1);
    }
    // The structure pattern of the centre torso is centred on x = 945.
    int32_t x0 = 99999, x1 = -1;
    for (int32_t i = 0; i < InternalCTDots.M; ++i) {
        x0 = std::min(x0, InternalCTDots.Positions[i].X);
        x1 = std::max(x1, InternalCTDots.Positions[i].X + InternalCTDots.D);
    }
    // Comparing the sum with twice the centre avoids a division: 904 + (974 + 12) = 1890.
    EXPECT_EQ(x0 + x1, 2 * 945);
}

// A player crosses off one circle per point, so no two circles of a template may overlap. The
// side-torso structure is the exception: its strip of the silhouette is too narrow for 21 dots
// of 11 units in two columns, and one column is too short.
TEST(DotTemplates, CirclesOfATemplateDoNotOverlap) {
    const DotTemplate* templates[] = {
        &ArmourLADots, &ArmourLRDots, &ArmourCRDots,   &ArmourLLDots,   &ArmourLTDots,
        &ArmourHDDots, &ArmourCTDots, &InternalLADots, &InternalLLDots, &InternalCTDots};
    for (const DotTemplate* t : templates) {
        SCOPED_TRACE(t->Positions[0].X);
        for (int32_t i = 0; i < t->M; ++i)
            for (int32_t j = i + 1; j < t->M; ++j) {
                const double dx = t->Positions[i].X - t->Positions[j].X;
                const double dy = t->Positions[i].Y - t->Positions[j].Y;
                // All circles of a template share one diameter, so the distance between corners
                // equals the distance between centres. Circles that just touch pass.
                EXPECT_GE(std::hypot(dx, dy), t->D) << i << " and " << j;
            }
    }
}

// SpreadPosition yields an index into these lists, so their order decides which dots a partly
// filled location shows. A reordered list would still pass the extent and overlap tests; these
// samples are there to notice it.
TEST(DotTemplates, FixedPatternsAreListedRowByRow) {
    EXPECT_EQ(ArmourLRDots.Positions[0].X, 650);
    EXPECT_EQ(ArmourLRDots.Positions[1].X, 664);
    EXPECT_EQ(ArmourLRDots.Positions[2].Y, 382);
    EXPECT_EQ(ArmourLTDots.Positions[23].X, 257);
    EXPECT_EQ(ArmourLTDots.Positions[23].Y, 408);
    EXPECT_EQ(ArmourLTDots.Positions[24].Y, 421);
    EXPECT_EQ(ArmourLTDots.Positions[41].Y, 541);
    EXPECT_EQ(ArmourCTDots.Positions[32].X, 261);
    EXPECT_EQ(ArmourCTDots.Positions[61].Y, 594);
    EXPECT_EQ(InternalLLDots.Positions[0].X, 886);
    EXPECT_EQ(InternalLLDots.Positions[20].Y, 1000);
}

} // namespace
} // namespace kestrel
