// The texts that vary with the design, measured in the shipped faces on Letter and A4, single
// and lance sheets: each stays inside its frame and clear of the rules, labels and circles
// beside it.
#include "files/DesignFile.h"
#include "model/Limbs.h"
#include "sheets/RecordSheet.h"
#include "sheets/qt/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrel {
namespace {

struct Box {
    int32_t L, T, R, B;
};

// A QtCanvas that also keeps where each text went (to its right end and baseline) and each
// ellipse.
class MeasuringCanvas : public QtCanvas {
  public:
    using QtCanvas::QtCanvas;
    struct Text {
        std::string Value;
        Box Where;
    };
    std::vector<Text> Texts;
    std::vector<Box> Ellipses;

    void TextOut(int32_t x, int32_t y, const std::string& text) override {
        Texts.push_back({text, {x, y, x + TextWidth(text), y + TextAscent()}});
        QtCanvas::TextOut(x, y, text);
    }
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        Ellipses.push_back({left, top, right, bottom});
        QtCanvas::Ellipse(left, top, right, bottom);
    }
    const Text* Find(const std::string& value) const {
        for (const Text& t : Texts)
            if (t.Value == value) return &t;
        return nullptr;
    }
};

// The Clan quad of the fixtures with 50 heat sinks and the longest name the file keeps.
MechDesign Crowded() {
    MechDesign d{};
    std::vector<LoadReport> reports;
    EXPECT_EQ(LoadDesign(d, std::string(KESTREL_FIXTURES) + "/ClanQuad.mch", reports),
              Validation::Valid);
    EXPECT_TRUE(d.Has(FlagQuad));
    d.HeatSinks = 50;
    SetName(d, "Stone Rhino Command Variant with the Longest Name a File Keeps!");
    return d;
}

struct PaperCase {
    const char* Name;
    int PrintableWidth; // pixels at 300 dpi
    bool Lance;
};

TEST(SheetLayout, VariableTextsStayInsideTheirFramesInTheShippedFaces) {
    const MechDesign d = Crowded();
    for (const PaperCase& c :
         {PaperCase{"Letter", 2400, false}, PaperCase{"A4", 2330, false},
          PaperCase{"Letter lance", 2400, true}, PaperCase{"A4 lance", 2330, true}}) {
        SCOPED_TRACE(c.Name);
        QImage image(c.PrintableWidth, c.PrintableWidth * 2126 / 1700 + 1, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(std::lround(300 / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        QPainter painter(&image);
        MeasuringCanvas canvas(painter);
        const double scale = c.PrintableWidth / 1700.0 / (c.Lance ? 2 : 1);
        DrawRecordSheet(d, {false, c.Lance}, {0, 0, scale}, canvas);
        const auto x = [scale](double units) { return static_cast<int32_t>(units * scale); };

        int texts = 0;
        for (const MeasuringCanvas::Text& t : canvas.Texts) {
            SCOPED_TRACE(t.Value);
            const Box& b = t.Where;
            if (t.Value.rfind("Type:  ", 0) == 0) {
                ++texts;
                EXPECT_LE(b.R, x(1582)); // the inner edge of the "Mech Data" frame
            } else if (b.L == x(1320) && b.T > x(300) && b.T < x(750)) {
                ++texts;
                EXPECT_LT(b.R, x(1490)); // the location column
            } else if (b.L == x(1490)) {
                EXPECT_LE(b.R, x(1582));
            }
        }
        EXPECT_EQ(texts, 7); // the name and the six weapons

        // The hits labels end before their circles, the first of each row.
        const char* hits[] = {"Engine Hits", "Gyro Hits", "Sensor Hits"};
        const size_t firsts[] = {0, 3, 5};
        for (int i = 0; i < 3; ++i) {
            const MeasuringCanvas::Text* label = canvas.Find(hits[i]);
            ASSERT_NE(label, nullptr);
            EXPECT_LT(label->Where.R, canvas.Ellipses[firsts[i]].L) << hits[i];
        }

        // Every heat sink between the label's letters and the "Warrior Data" rule, left of the
        // kind; the front legs' labels inside their block.
        const MeasuringCanvas::Text* label = canvas.Find("Total Heat Sinks");
        const MeasuringCanvas::Text* kind = canvas.Find("Double");
        ASSERT_TRUE(label && kind);
        ASSERT_GE(canvas.Ellipses.size(), 57u);
        for (size_t i = 7; i < 57; ++i) {
            const Box& e = canvas.Ellipses[i];
            EXPECT_GT(e.T, label->Where.B) << i;
            EXPECT_LT(e.B, x(871)) << i;
            EXPECT_LT(e.R, kind->Where.L) << i;
        }
        const MeasuringCanvas::Text* left = canvas.Find("Front Left Leg");
        const MeasuringCanvas::Text* right = canvas.Find("Front Right Leg");
        ASSERT_TRUE(left && right);
        EXPECT_LT(left->Where.R, x(403)); // the heading's tab
        EXPECT_LT(right->Where.R, x(1056));
    }
}

} // namespace
} // namespace kestrel
