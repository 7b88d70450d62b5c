// Texts and circles that vary with the design stay inside their frames and clear of the rules
// and labels beside them: long names, many heat sinks, a quad's front legs, the lance sheet's
// small labels. Drawn on a recording canvas whose texts are about as wide and tall as the
// shipped faces on A4 at 300 dpi, the paper on which a text is widest against the sheet.
#include "../files/TestDesigns.h"
#include "model/Limbs.h"
#include "sheets/RecordSheet.h"
#include "sheets/RecordingCanvas.h"
#include "sheets/SheetParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

using Kind = CanvasOp::Kind;

// A4 at 300 dpi: 2330 pixels are 1700 units; a lance quadrant is drawn at half that scale.
constexpr double A4Scale = 2330 / 1700.0;

// The shipped faces at 300 dpi: at most about 1.7 pixels a character and point, and the
// baseline 1.2 ems (4.9 pixels a point) under the top of the cell.
RecordingCanvas DrawLikeA4(const MechDesign& d, bool lance = false) {
    RecordingCanvas canvas;
    canvas.WidthPerPoint = 1.7;
    canvas.AscentPerPoint = 4.9;
    DrawRecordSheet(d, {false, lance}, {0, 0, lance ? A4Scale / 2 : A4Scale}, canvas);
    return canvas;
}

// A drawn text's box, from its top-left corner to its right end and its baseline, in pixels.
struct Box {
    double L, T, R, B;
};

Box TextBox(const CanvasOp& op) {
    RecordingCanvas measure;
    measure.WidthPerPoint = 1.7;
    measure.AscentPerPoint = 4.9;
    measure.SetFont(op.Font);
    return {double(op.X1), double(op.Y1), double(op.X1 + measure.TextWidth(op.Text)),
            double(op.Y1 + measure.TextAscent())};
}

bool Overlap(const Box& a, const Box& b) {
    return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B;
}

// Sheet units to pixels at the scale the sheet was drawn at.
double Px(double units, bool lance = false) {
    return units * (lance ? A4Scale / 2 : A4Scale);
}

std::vector<CanvasOp> TextsAt(const RecordingCanvas& c, int32_t x) {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : c.OfKind(Kind::Text))
        if (op.X1 == x) out.push_back(op);
    return out;
}

MechDesign NewIS() {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    return d;
}

// Every heat-sink circle lies between the "Total Heat Sinks" label and the "Warrior Data" rule,
// left of the kind and number, one circle clear of the next.
TEST(SheetFit, HeatSinksFitBetweenTheirLabelAndTheWarriorDataRule) {
    for (int32_t sinks : {10, 20, 21, 30, 31, 40, 41, 50}) {
        SCOPED_TRACE(sinks);
        MechDesign d = NewIS();
        d.HeatSinks = sinks;
        const RecordingCanvas c = DrawLikeA4(d);
        const CanvasOp* label = c.FindText("Total Heat Sinks");
        const CanvasOp* kind = c.FindText("Single");
        ASSERT_TRUE(label && kind);
        const Box labelBox = TextBox(*label);
        const Box rule{Px(1260), Px(871), Px(1550), Px(875)};
        // The hit circles come first, the armour dots after.
        const std::vector<CanvasOp> ellipses = c.OfKind(Kind::Ellipse);
        ASSERT_GE(ellipses.size(), 7u + sinks);
        std::vector<Box> circles;
        for (size_t i = 7; i < 7u + sinks; ++i) {
            const CanvasOp& e = ellipses[i];
            circles.push_back({double(e.X1), double(e.Y1), double(e.X2), double(e.Y2)});
        }
        for (size_t i = 0; i < circles.size(); ++i) {
            const Box& b = circles[i];
            EXPECT_GE(b.T, labelBox.B) << i;
            EXPECT_LT(b.B, rule.T) << i;
            EXPECT_LT(b.R, kind->X1) << i;
            EXPECT_GT(b.R - b.L, Px(12)) << i; // still a circle to cross out
            if (i % 10 != 0) {
                EXPECT_LT(circles[i - 1].R, b.L) << i;
            }
            if (i >= 10) {
                EXPECT_LT(circles[i - 10].B, b.T) << i;
            }
        }
        EXPECT_FALSE(Overlap(TextBox(*kind), labelBox));
    }
}

// A quad's front legs are named so in the critical hit table, without the mark of a second
// group of slots they do not have, and in the armour diagram.
TEST(SheetFit, QuadFrontLegsAreNamedAsLegs) {
    MechDesign d = NewIS();
    ASSERT_TRUE(SetQuad(d, true).Changed);
    RecordingCanvas c;
    DrawRecordSheet(d, {}, {0, 0, 1.0}, c);
    struct Expected {
        const char* Text;
        int32_t X, Y;
        const char* Face;
    };
    for (const Expected& e : {Expected{"Front Left Leg", 119, 1099, "BTTall"},
                              Expected{"Front Right Leg", 768, 1099, "BTTall"}}) {
        const CanvasOp* op = c.FindText(e.Text);
        ASSERT_NE(op, nullptr) << e.Text;
        EXPECT_EQ(std::make_pair(op->X1, op->Y1), std::make_pair(e.X, e.Y)) << e.Text;
    }
    std::vector<std::pair<int32_t, int32_t>> marks, front, legs;
    for (const CanvasOp& op : c.OfKind(Kind::Text)) {
        EXPECT_TRUE(op.Text != "Left Arm" && op.Text != "Right Arm") << op.Text;
        if (op.Text == "2") marks.emplace_back(op.X1, op.Y1);
        if (op.Text == "Front") front.emplace_back(op.X1, op.Y1);
        if (op.Text == "Left Leg" || op.Text == "Right Leg") legs.emplace_back(op.X1, op.Y1);
    }
    // The torsos keep both marks; the front legs' blocks lose their second.
    EXPECT_EQ(marks,
              (std::vector<std::pair<int32_t, int32_t>>{{104, 1742}, {443, 1690}, {753, 1690}}));
    // "Front" where the arm's name was, the leg's under it; then the hind legs' own labels.
    EXPECT_EQ(front, (std::vector<std::pair<int32_t, int32_t>>{
                         {64, 677}, {476, 677}, {710, 636}, {1106, 636}}));
    EXPECT_EQ(legs, (std::vector<std::pair<int32_t, int32_t>>{{119, 1869},
                                                              {768, 1869},
                                                              {64, 702},
                                                              {476, 702},
                                                              {710, 658},
                                                              {1106, 658},
                                                              {854, 959},
                                                              {957, 959}}));

    // A biped keeps its arms.
    RecordingCanvas biped;
    DrawRecordSheet(NewIS(), {}, {0, 0, 1.0}, biped);
    EXPECT_NE(biped.FindText("Left Arm"), nullptr);
    EXPECT_EQ(biped.FindText("Front"), nullptr);
}

struct NameCase {
    const char* Name;
    bool Cut;
};

// The design's name stays inside the "Mech Data" frame: smaller down to 6 points (3 on a lance
// sheet), on the baseline of the other lines, then cut with "…".
TEST(SheetFit, LongNamesFitTheMechDataBlock) {
    const std::string longest(63, 'W');
    const NameCase cases[] = {
        {"Scout", false},
        {"Atlas AS7-D Royal Command Mk II", false}, // fits at 6 points
        {longest.c_str(), true},
        {"Annihilator-Sehr Gro\xdf und Schwer Wachter des Konigs von Tharkad", true},
    };
    for (bool lance : {false, true}) {
        for (const NameCase& k : cases) {
            SCOPED_TRACE(testing::Message() << k.Name << (lance ? " (lance)" : ""));
            MechDesign d = NewIS();
            SetName(d, k.Name);
            const RecordingCanvas c = DrawLikeA4(d, lance);
            const CanvasOp* type = nullptr;
            for (const CanvasOp& op : c.Ops)
                if (op.What == Kind::Text && op.Text.rfind("Type:  ", 0) == 0) type = &op;
            ASSERT_NE(type, nullptr);
            const Box box = TextBox(*type);
            EXPECT_LE(box.R, Px(1582, lance)); // the frame's inner edge
            EXPECT_GE(type->Font.PointSize, lance ? 3 : 6);
            // The baseline of an 8-point line (4 on a lance sheet) at y = 130.
            const int32_t nominal = lance ? 4 : 8;
            EXPECT_EQ(box.B,
                      static_cast<int32_t>(Px(130, lance)) + static_cast<int32_t>(nominal * 4.9));
            const bool cut = type->Text.size() >= 3 &&
                             type->Text.compare(type->Text.size() - 3, 3, "\xE2\x80\xA6") == 0;
            EXPECT_EQ(cut, k.Cut);
            if (!cut) {
                EXPECT_EQ(type->Text, "Type:  " + Utf8(k.Name));
            }
            if (std::string(k.Name) == "Scout") {
                EXPECT_EQ(type->Font.PointSize, nominal);
            }
        }
    }
}

// Weapon names end before the location column and locations inside the frame, on the baseline
// of their line; the ammunition lines likewise.
TEST(SheetFit, InventoryNamesFitTheirColumn) {
    MechDesign d = NewIS();
    d.Tonnage = 100;
    ASSERT_EQ(test::Mount(d, "Medium Pulse Laser", LocRA), ResultOk);
    ASSERT_EQ(test::Mount(d, "Light Gauss Rifle", LocLT), ResultOk);
    ASSERT_EQ(test::Mount(d, "Medium Laser", LocCT), ResultOk);
    ASSERT_EQ(test::Mount(d, "Light Gauss Rifle", LocLT, ModeAmmo), ResultOk);
    for (bool lance : {false, true}) {
        SCOPED_TRACE(lance ? "lance" : "single");
        const RecordingCanvas c = DrawLikeA4(d, lance);
        const auto column = [&](int32_t units) {
            return TextsAt(c, static_cast<int32_t>(Px(units, lance)));
        };
        const std::vector<CanvasOp> names = column(1320);
        const std::vector<CanvasOp> places = column(1490);
        ASSERT_EQ(names.size(), 3u);
        ASSERT_EQ(places.size(), 3u);
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].Text);
            EXPECT_LT(TextBox(names[i]).R, Px(1490, lance));
            EXPECT_LE(TextBox(places[i]).R, Px(1582, lance));
            EXPECT_EQ(TextBox(names[i]).B, TextBox(places[i]).B);
            EXPECT_EQ(names[i].Text.find("\xE2\x80\xA6"), std::string::npos); // none is cut
        }
        // In location order: "Light Gauss Rifle" and "Medium Pulse Laser" need a smaller size,
        // "Medium Laser" fits as it is.
        EXPECT_EQ(names[0].Text, "Light Gauss Rifle");
        EXPECT_LT(names[0].Font.PointSize, lance ? 4 : 8);
        EXPECT_EQ(names[1].Font.PointSize, lance ? 4 : 8);
        EXPECT_EQ(names[2].Text, "Medium Pulse Laser");
        EXPECT_LT(names[2].Font.PointSize, lance ? 4 : 8);
        for (const CanvasOp& ammo : column(1260)) {
            if (ammo.Text.rfind("    ", 0) == 0) {
                EXPECT_LE(TextBox(ammo).R, Px(1582, lance)) << ammo.Text;
            }
        }
    }
}

// On a lance sheet the 7-point labels of the hits box are 3 points, clear of their circles.
TEST(SheetFit, HitsLabelsClearTheirCircles) {
    for (bool lance : {false, true}) {
        const RecordingCanvas c = DrawLikeA4(NewIS(), lance);
        const std::vector<CanvasOp> circles = c.OfKind(Kind::Ellipse);
        ASSERT_GE(circles.size(), 7u);
        const char* labels[] = {"Engine Hits", "Gyro Hits", "Sensor Hits"};
        for (int i = 0; i < 3; ++i) {
            const CanvasOp* label = c.FindText(labels[i]);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Font.PointSize, lance ? 3 : 7);
            EXPECT_LT(TextBox(*label).R, circles[i == 0   ? 0
                                                 : i == 1 ? 3
                                                          : 5]
                                             .X1)
                << labels[i] << (lance ? " (lance)" : "");
        }
    }
}

} // namespace
} // namespace kestrel
