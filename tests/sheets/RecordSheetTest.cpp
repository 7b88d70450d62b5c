// The record sheet drawn on a recording canvas.
#include "sheets/RecordSheet.h"
#include "model/MechDesign.h"
#include "sheets/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using Kind = CanvasOp::Kind;

// Compares the drawing calls of a whole record sheet with literal positions, colours and fonts.
// NewIS makes the design, Draw renders it onto a RecordingCanvas, and the tests pick calls out of
// Ops by kind, text or position. Several tests also depend on the order of the calls, such as a
// tab painted after its heading, so moving a drawing step can fail them even when the page looks
// the same. Full-size tests use scale 1 or the placement Odd, and the last one uses a lance
// quadrant.
struct Rect {
    int32_t L, T, R, B;
    bool operator==(const Rect&) const = default;
};

// Meant for fills and ellipses, whose four coordinates are left, top, right and bottom; a text or
// pen call uses them differently.
Rect RectOf(const CanvasOp& op) {
    return {op.X1, op.Y1, op.X2, op.Y2};
}

// Has to live in the namespace of Rect, where GoogleTest finds it by argument-dependent lookup;
// without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
}

// The tests rely on the defaults set here, for example the tonnage of 20 that the lance test
// expects to read on the sheet.
MechDesign NewIS() {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    return d;
}

// An odd scale and offset, so that positions derived from converted ones (frames, tabs, the
// raised heat-sink line) differ from a fresh conversion of the same sheet units.
constexpr SheetPlacement Odd{12, 34, 0.7};

RecordingCanvas Draw(const MechDesign& d, SheetOptions options = {},
                     SheetPlacement place = {0, 0, 1.0}, double widthPerPoint = 0.5) {
    // The text width must be set before drawing, because the sheet measures its headings while it
    // draws them.
    RecordingCanvas canvas;
    canvas.WidthPerPoint = widthPerPoint;
    DrawRecordSheet(d, options, place, canvas);
    return canvas;
}

// Index in Ops of the first text call with exactly this text; fails the test when there is none.
size_t TextIndex(const RecordingCanvas& c, const std::string& text) {
    for (size_t i = 0; i < c.Ops.size(); ++i)
        if (c.Ops[i].What == Kind::Text && c.Ops[i].Text == text) return i;
    // Does not stop the test, and the index returned next is one past the end. Callers therefore
    // check it with ASSERT_LT before they use it.
    ADD_FAILURE() << "no text " << text;
    return c.Ops.size();
}

// The fills in order, each with the brush it was painted with.
struct PaintedRect {
    Colour Brush;
    Rect Where;
    bool operator==(const PaintedRect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PaintedRect& p) {
    return out << "brush " << int(p.Brush.R) << "," << int(p.Brush.G) << "," << int(p.Brush.B)
               << " " << p.Where;
}

// The start is an index into Ops, not into the fills, so a caller can begin just after a text it
// has found. The result is shorter than count when the calls run out.
std::vector<PaintedRect> Fills(const RecordingCanvas& c, size_t from = 0, size_t count = 1000) {
    std::vector<PaintedRect> out;
    for (size_t i = from; i < c.Ops.size() && out.size() < count; ++i)
        if (c.Ops[i].What == Kind::Fill) out.push_back({c.Ops[i].BrushColour, RectOf(c.Ops[i])});
    return out;
}

TEST(RecordSheet, StartsWithThePagePenOfItsKind) {
    const MechDesign d = NewIS();
    for (bool lance : {false, true}) {
        RecordingCanvas canvas = Draw(d, {false, lance});
        ASSERT_FALSE(canvas.Ops.empty());
        EXPECT_EQ(canvas.Ops.front().What, Kind::Pen);
        // A pen call keeps its width in X1: 3 for a full page and 1 for a lance sheet.
        EXPECT_EQ(canvas.Ops.front().X1, lance ? 1 : 3);
    }
}

// Shadow, frame and inner area of the three blocks, each derived from the rectangle before it.
TEST(RecordSheet, BlockFramesInBothModes) {
    // The steps are the same in each block: from shadow to frame +9, -19, +18, -10, and from frame
    // to inner area +8, +8, -9, -9. The first block's left edge goes 33, 42, 50.
    const Rect shadows[] = {{33, 802, 740, 1518}, {852, 78, 1108, 810}, {821, 862, 1108, 1522}};
    const Rect frames[] = {{42, 783, 758, 1508}, {861, 59, 1126, 800}, {830, 843, 1126, 1512}};
    const Rect inners[] = {{50, 791, 749, 1499}, {869, 67, 1117, 791}, {838, 851, 1117, 1503}};
    for (bool ink : {false, true}) {
        SCOPED_TRACE(ink ? "ink-saver" : "normal");
        const RecordingCanvas c = Draw(NewIS(), {ink, false}, Odd);
        // These must be the first nine fills of the sheet, three to a block, so block b starts at
        // index 3 * b. Ink-saver mode paints the same rectangles and changes only the brush.
        const std::vector<PaintedRect> fills = Fills(c, 0, 9);
        ASSERT_EQ(fills.size(), 9u);
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(fills[3 * b], (PaintedRect{ink ? White : Grey, shadows[b]}));
            EXPECT_EQ(fills[3 * b + 1], (PaintedRect{ink ? Silver : Black, frames[b]}));
            EXPECT_EQ(fills[3 * b + 2], (PaintedRect{White, inners[b]}));
        }
    }
}

// Tab holds four rectangles for the critical hit heading and three for the other two; its length
// also sets how many fills are compared.
struct HeadingCase {
    const char* Text;
    int32_t X, Y;
    int32_t Width;
    std::vector<Rect> Tab; // caps and bars in the order they are painted
};

// The tabs grow with the measured width of the heading (0.75 pixels a character and point).
TEST(RecordSheet, HeadingTabsFollowTheMeasuredText) {
    // The right cap starts where the measured text ends. "Critical Hit Table" has 18 characters,
    // at 12 points and 0.75 that makes 162 pixels, and 313 + 162 = 475 is the left edge of the
    // second cap.
    const HeadingCase cases[] = {
        {"Critical Hit Table",
         313,
         793,
         162,
         {{294, 791, 313, 846}, {475, 791, 493, 846}, {313, 791, 475, 797}, {313, 839, 475, 846}}},
        {"Mech Data",
         913,
         69,
         81,
         {{889, 66, 913, 117}, {994, 66, 1043, 117}, {889, 67, 1043, 78}}},
        {"Heat Scale",
         884,
         853,
         90,
         {{860, 850, 884, 902}, {974, 850, 1023, 902}, {860, 850, 1023, 857}}},
    };
    const RecordingCanvas c = Draw(NewIS(), {}, Odd, 0.75);
    for (const HeadingCase& h : cases) {
        SCOPED_TRACE(h.Text);
        const size_t at = TextIndex(c, h.Text);
        ASSERT_LT(at, c.Ops.size());
        const CanvasOp& text = c.Ops[at];
        EXPECT_EQ(text.X1, h.X);
        EXPECT_EQ(text.Y1, h.Y);
        EXPECT_EQ(text.Font, (SheetFont{"BTTall", 12, false, White}));
        EXPECT_EQ(text.BrushColour, Black);
        std::vector<PaintedRect> expected;
        for (const Rect& r : h.Tab)
            expected.push_back({Black, r});
        // Takes the next fills after the text, so the tab has to be painted after its heading and
        // before any other fill.
        EXPECT_EQ(Fills(c, at + 1, h.Tab.size()), expected);
    }
}

TEST(RecordSheet, InkSaverHeadingsAreBlackOnWhiteWithoutTabsAndNoSolidFills) {
    const RecordingCanvas c = Draw(NewIS(), {true, false}, Odd);
    for (const char* heading : {"Critical Hit Table", "Mech Data", "Heat Scale"}) {
        SCOPED_TRACE(heading);
        const size_t at = TextIndex(c, heading);
        ASSERT_LT(at, c.Ops.size());
        EXPECT_EQ(c.Ops[at].Font.Ink, Black);
        EXPECT_EQ(c.Ops[at].BrushColour, White);
        // In normal mode the tab's fills follow the heading; here the very next call must be
        // something else.
        EXPECT_NE(c.Ops[at + 1].What, Kind::Fill);
    }
    // Silver is left out of the check on purpose, since the block frames are painted with it in
    // this mode.
    for (const PaintedRect& f : Fills(c)) {
        EXPECT_NE(f.Brush, Black) << f;
        EXPECT_NE(f.Brush, Grey) << f;
    }
}

// The rules above "Weapons Inventory", "Total Heat Sinks" and "Warrior Data".
TEST(RecordSheet, RulesShowOnlyInNormalMode) {
    // In ink-saver mode the rules are still painted, but in white. Searching by rectangle
    // therefore finds three fills in both modes, and only the brush tells the modes apart.
    const std::vector<Rect> rules = {
        {894, 234, 1097, 237}, {894, 561, 1097, 563}, {894, 643, 1097, 646}};
    for (bool ink : {false, true}) {
        const RecordingCanvas c = Draw(NewIS(), {ink, false}, Odd);
        std::vector<PaintedRect> found;
        for (const PaintedRect& f : Fills(c))
            if (std::find(rules.begin(), rules.end(), f.Where) != rules.end()) found.push_back(f);
        // An exact count also notices a rule that is painted twice.
        ASSERT_EQ(found.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(found[i], (PaintedRect{ink ? White : Black, rules[i]}));
    }
}

struct CaseLabelCase {
    int32_t Tech;
    uint32_t Flags;
    const char* Left;
    const char* Centre;
    const char* Right;
};

TEST(RecordSheet, CaseMarksTheTorsoLabelsOfInnerSphereDesignsOnly) {
    // The Clan case sets all three flags and still expects plain labels, which shows that the
    // technology base decides before the flags do. The 3025 case is marked like the Inner Sphere
    // one.
    const CaseLabelCase cases[] = {
        {TechIS, 0, "Left Torso", "Center Torso", "Right Torso"},
        {TechIS, FlagCaseLT, "Left Torso (CASE)", "Center Torso", "Right Torso"},
        {Tech3025, FlagCaseCT | FlagCaseRT, "Left Torso", "Center Torso (CASE)",
         "Right Torso (CASE)"},
        {TechClan, FlagCaseLT | FlagCaseCT | FlagCaseRT, "Left Torso", "Center Torso",
         "Right Torso"},
    };
    for (const CaseLabelCase& k : cases) {
        MechDesign d;
        NewDesign(d, k.Tech, ForLoading::No);
        d.Flags |= k.Flags;
        const RecordingCanvas c = Draw(d);
        const CanvasOp* left = c.FindText(k.Left);
        const CanvasOp* centre = c.FindText(k.Centre);
        const CanvasOp* right = c.FindText(k.Right);
        ASSERT_TRUE(left && centre && right) << k.Left << k.Centre << k.Right;
        // The position is the same with and without the mark, so the longer text extends from a
        // fixed starting point.
        EXPECT_EQ(std::make_pair(left->X1, left->Y1), std::make_pair(119, 1486));
        EXPECT_EQ(std::make_pair(centre->X1, centre->Y1), std::make_pair(462, 1434));
        EXPECT_EQ(std::make_pair(right->X1, right->Y1), std::make_pair(768, 1486));
        EXPECT_EQ(left->Font, (SheetFont{"BTTall", 8, false, Black}));
        // The armour diagram's own labels never carry the mark.
        int32_t diagram = 0;
        // The typeface separates the two uses of the same words: the labels checked above are in
        // BTTall, those of the diagrams in HelmetCondensed. The count holds even when the left
        // torso has CASE.
        for (const CanvasOp& op : c.OfKind(Kind::Text))
            if (op.Text == "Left Torso" && op.Font.Face == "HelmetCondensed") ++diagram;
        EXPECT_EQ(diagram, 2);
    }
}

TEST(RecordSheet, HeatScaleRows) {
    const RecordingCanvas c = Draw(NewIS());
    const std::vector<CanvasOp> texts = c.OfKind(Kind::Text);
    std::vector<CanvasOp> levels;
    std::vector<CanvasOp> effects;
    // The columns are recognised by their x position alone, so another text starting at 1205 or
    // 1282 would upset the counts below.
    for (const CanvasOp& op : texts) {
        if (op.X1 == 1205) levels.push_back(op);
        if (op.X1 == 1282) effects.push_back(op);
    }
    ASSERT_EQ(levels.size(), 31u);
    // Levels without an effect must still record an empty text; otherwise the effects would no
    // longer line up with the levels.
    ASSERT_EQ(effects.size(), 31u);
    for (int k = 0; k <= 30; ++k) {
        char number[4];
        // Rows run from hot to cold: 30 stands at 1256 and 00 at 1256 + 27 * 30 = 2066.
        std::snprintf(number, sizeof number, "%02d", 30 - k);
        EXPECT_EQ(levels[k].Text, number);
        EXPECT_EQ(levels[k].Y1, 1256 + 27 * k);
        EXPECT_EQ(effects[k].Y1, 1256 + 27 * k);
        EXPECT_EQ(levels[k].Font, (SheetFont{"HelmetCondensed", 8, true, Black}));
    }
    // Turns a heat level into its row, so level 8 reads effects[22].
    const auto effect = [&](int level) { return effects[30 - level].Text; };
    EXPECT_EQ(effect(30), "Shutdown");
    EXPECT_EQ(effect(8), "-1 Modifier to Fire");
    EXPECT_EQ(effect(13), "+2 Modifier to Fire");
    EXPECT_EQ(effect(19), "Ammo Explosion, avoid on 4+");
    EXPECT_EQ(effect(26), "Shutdown, avoid on 10+");
    for (int level : {0, 1, 2, 3, 4, 6, 7, 9, 11, 12, 16, 21, 27, 29})
        EXPECT_EQ(effect(level), "") << level;

    // Three sides of each box, then the line that closes the bottom one.
    std::vector<std::pair<int32_t, int32_t>> path;
    for (const CanvasOp& op : c.Ops)
        if ((op.What == Kind::Move || op.What == Kind::Line) && op.X1 >= 1200 && op.X1 <= 1240)
            path.emplace_back(op.X1, op.Y1);
    // Each of the 31 boxes gives four points, and the closing line adds two, 126 in all.
    ASSERT_EQ(path.size(), 31u * 4 + 2);
    for (int k = 0; k <= 30; ++k) {
        const int32_t top = 1256 + 27 * k;
        // The path goes up the left side, along the top and down the right side. The bottom stays
        // open because the top of the next box closes it.
        const std::vector<std::pair<int32_t, int32_t>> box = {
            {1200, top + 26}, {1200, top}, {1240, top}, {1240, top + 26}};
        EXPECT_TRUE(std::equal(box.begin(), box.end(), path.begin() + 4 * k)) << k;
    }
    // The closing line lies where a further row would begin: 1256 + 27 * 31 = 2093.
    EXPECT_EQ(path[124], std::make_pair(1200, 2093));
    EXPECT_EQ(path[125], std::make_pair(1240, 2093));
}

struct HeatSinkCase {
    int32_t HeatSinks;
    bool Double;
    Rect First;
    Rect Last;
    int32_t KindY;
    int32_t CountY;
    double Pitch; // sheet units from one row to the next
};

// The base line rises by 9.5 units past 10 and again past 20, in converted pixels; four and five
// rows start at 797 units, as close together as ends the fifth above 868.
TEST(RecordSheet, HeatSinkCirclesRiseWithTheirRows) {
    const HeatSinkCase cases[] = {
        {10, false, {894, 612, 906, 623}, {1014, 612, 1026, 623}, 602, 615, 19},
        {11, true, {894, 605, 906, 616}, {894, 618, 906, 630}, 595, 608, 19},
        {21, false, {894, 598, 906, 609}, {894, 624, 906, 636}, 588, 601, 19},
        {31, true, {894, 591, 906, 602}, {894, 629, 906, 640}, 581, 594, 18.25},
        {50, false, {894, 591, 903, 599}, {986, 631, 995, 640}, 581, 594, 14.6},
    };
    for (const HeatSinkCase& k : cases) {
        SCOPED_TRACE(k.HeatSinks);
        MechDesign d = NewIS();
        d.HeatSinks = k.HeatSinks;
        if (k.Double) d.Flags |= FlagDSHS;
        const RecordingCanvas c = Draw(d, {}, Odd);
        const size_t kind = TextIndex(c, k.Double ? "Double" : "Single");
        ASSERT_LT(kind, c.Ops.size());
        EXPECT_EQ(std::make_pair(c.Ops[kind].X1, c.Ops[kind].Y1), std::make_pair(1030, k.KindY));
        // The number goes down first, so that its cell leaves the kind's descenders whole.
        ASSERT_GT(kind, 0u);
        const CanvasOp& count = c.Ops[kind - 1];
        EXPECT_EQ(count.Text, std::to_string(k.HeatSinks));
        EXPECT_EQ(std::make_pair(count.X1, count.Y1), std::make_pair(1051, k.CountY));

        std::vector<Rect> circles;
        for (size_t i = 0; i < kind; ++i)
            if (c.Ops[i].What == Kind::Ellipse) circles.push_back(RectOf(c.Ops[i]));
        ASSERT_EQ(circles.size(), 7u + k.HeatSinks);
        const std::vector<Rect> sinks(circles.end() - k.HeatSinks, circles.end());
        EXPECT_EQ(sinks.front(), k.First);
        EXPECT_EQ(sinks.back(), k.Last);
        // Ten to a row: the 11th starts the second row under the first.
        if (k.HeatSinks > 10) {
            EXPECT_EQ(sinks[10].L, sinks[0].L);
            EXPECT_EQ(sinks[10].T, static_cast<int32_t>(sinks[0].T + k.Pitch * 0.7));
        }
    }
}

TEST(RecordSheet, HitCirclesAndHitsBox) {
    const RecordingCanvas c = Draw(NewIS());
    const std::vector<CanvasOp> ellipses = c.OfKind(Kind::Ellipse);
    ASSERT_GE(ellipses.size(), 7u);
    // Rows of three, two and two circles, in drawing order. They have to be the first seven
    // ellipses of the sheet, which the heat-sink test relies on as well.
    const Rect hits[] = {{566, 1901, 590, 1925}, {596, 1901, 620, 1925}, {626, 1901, 650, 1925},
                         {566, 1934, 590, 1959}, {596, 1934, 620, 1959}, {566, 1967, 590, 1993},
                         {596, 1967, 620, 1993}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(RectOf(ellipses[i]), hits[i]);
        EXPECT_EQ(ellipses[i].BrushColour, White);
        EXPECT_EQ(ellipses[i].PenColour, Black);
        EXPECT_EQ(ellipses[i].PenWidth, 3);
    }
    std::vector<std::pair<int32_t, int32_t>> box;
    // Keeps each move and line end inside the box's bounds, edges included. The expected path is
    // one closed outline, so any other line point in this area fails the comparison.
    for (const CanvasOp& op : c.Ops)
        if ((op.What == Kind::Move || op.What == Kind::Line) && op.X1 >= 430 && op.X1 <= 688 &&
            op.Y1 >= 1872 && op.Y1 <= 2019)
            box.emplace_back(op.X1, op.Y1);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {430, 1872}, {688, 1872}, {688, 2019}, {430, 2019}, {430, 1872}};
    EXPECT_EQ(box, expected);
}

TEST(RecordSheet, MechDataTexts) {
    MechDesign d = NewIS();
    SetName(d, "Scout");
    // The half ton shows that the sheet cuts the fraction off: 35.5 is printed as 35, where
    // rounding would give 36.
    d.Tonnage = 35.5;
    d.WalkMP = 6;
    d.RunMP = 9;
    d.JumpMP = 4;
    const RecordingCanvas c = Draw(d);
    struct Expected {
        const char* Text;
        int32_t X, Y;
    };
    const Expected texts[] = {
        {"Type:  Scout", 1260, 130},
        {"Tonnage:   35", 1260, 156},
        {"Movement Points:", 1260, 182},
        {"Walking:  6", 1294, 208},
        {"Running:  9", 1294, 234},
        {"Jumping:  4", 1294, 260},
        {"Name:", 1260, 918},
        {"Gunnery Skill:", 1260, 942},
        {"Piloting Skill:", 1260, 966},
        {"Hits Taken: (Conciousness Number)", 1260, 990},
        {"1st   2nd   3rd   4th   5th   6th", 1260, 1014},
        {"(3)   (5)    (7)    (9)   (11)  (Dead)", 1260, 1038},
    };
    for (const Expected& e : texts) {
        const CanvasOp* op = c.FindText(e.Text);
        ASSERT_NE(op, nullptr) << e.Text;
        EXPECT_EQ(std::make_pair(op->X1, op->Y1), std::make_pair(e.X, e.Y)) << e.Text;
        EXPECT_EQ(op->Font, (SheetFont{"HelmetCondensed", 8, true, Black})) << e.Text;
        EXPECT_EQ(op->BrushColour, White) << e.Text;
    }
}

// A lance quadrant: positions at its scale and offset, a 1-pixel pen, every font halved.
TEST(RecordSheet, LanceSheetHalvesPenAndFonts) {
    MechDesign d = NewIS();
    d.Flags |= FlagCaseLT;
    const RecordingCanvas c = Draw(d, {false, true}, {850, 1100, 0.5});
    for (const CanvasOp& op : c.OfKind(Kind::Pen))
        EXPECT_EQ(op.X1, 1);
    for (const CanvasOp& op : c.OfKind(Kind::Ellipse))
        EXPECT_EQ(op.PenWidth, 1);
    struct Expected {
        const char* Text;
        int32_t X, Y, Points;
    };
    const Expected texts[] = {
        {"Armour Diagram", 873, 1210, 6},    // 12 points
        {"Left Torso (CASE)", 909, 1843, 4}, // 8
        {"Engine Hits", 1081, 2044, 3},      // 7, rounded down
        {"Internal", 1308, 1500, 3},         // 5
        {"Mech Data", 1494, 1125, 6},        // heading, 12
        {"Tonnage:   20", 1480, 1178, 4},    // data font, 8
        {"30", 1452, 1728, 4},               // heat scale
    };
    for (const Expected& e : texts) {
        const CanvasOp* op = c.FindText(e.Text);
        ASSERT_NE(op, nullptr) << e.Text;
        EXPECT_EQ(std::make_pair(op->X1, op->Y1), std::make_pair(e.X, e.Y)) << e.Text;
        EXPECT_EQ(op->Font.PointSize, e.Points) << e.Text;
    }
    for (const CanvasOp& op : c.OfKind(Kind::Font))
        EXPECT_LE(op.Font.PointSize, 6);
}

} // namespace
} // namespace kestrel
