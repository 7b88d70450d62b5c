// What the steps of a record sheet share: the design, the canvas, the colours chosen for the
// sheet and the conversion of sheet units to device pixels; and the steps drawn from the stroke
// art and the data blocks.
#pragma once

#include "model/MechDesign.h"
#include "sheets/Canvas.h"
#include "sheets/RecordSheet.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kestrel {

// Colours and pen of one sheet, chosen once from the ink-saver and lance ticks.
struct SheetStyle {
    Colour Frame = Black;
    Colour Shadow = Grey;
    bool SolidFills = true;
    int32_t PenWidth = 3;

    static SheetStyle For(const SheetOptions& options) {
        SheetStyle s;
        if (options.InkSaver) {
            s.Frame = Silver;
            s.Shadow = White;
            s.SolidFills = false;
        }
        s.PenWidth = options.Lance ? 1 : 3;
        return s;
    }
};

struct SheetContext {
    const MechDesign& Design;
    SheetOptions Options;
    SheetPlacement Place;
    SheetStyle Style;
    Canvas& Page;

    // Sheet units to device pixels, truncated toward zero.
    int32_t X(double x) const { return static_cast<int32_t>(Place.XOffset + x * Place.Scale); }
    int32_t Y(double y) const { return static_cast<int32_t>(Place.YOffset + y * Place.Scale); }
    // A position derived from one already converted: n units further, truncated again.
    int32_t Step(int32_t converted, double n) const {
        return static_cast<int32_t>(converted + n * Place.Scale);
    }
    // Nominal point size; on a lance sheet half of it, rounded down (the 7-point labels sit close
    // to their neighbours) but never under 3 points, the least that prints legibly.
    int32_t Points(int32_t nominal) const {
        return Options.Lance ? std::max<int32_t>(nominal / 2, 3) : nominal;
    }
    // The face of every text after the diagram labels: "HelmetCondensed", bold, 8 points.
    SheetFont DataFont(Colour ink = Black) const {
        return {"HelmetCondensed", Points(8), true, ink};
    }
};

// printf-style formatting of one sheet text.
std::string SheetText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The design's own 8-bit (Latin-1) text as the canvas takes it, UTF-8.
std::string Utf8(const char* latin1);

// Where the texts of the "Mech Data" block end, in sheet units: 6 units inside its frame.
inline constexpr int32_t MechDataRight = 1576;

// The nominal size that a text fitted into its room may shrink to before it is cut.
inline constexpr int32_t FitFloorPoints = 6;

// Draws text at (x, y) so that it ends before right (device pixels): in font if it fits there,
// else a point smaller at a time down to FitFloorPoints, else cut to what fits followed by "…".
// A smaller text keeps the baseline of font; the canvas is left with font set.
void DrawFitted(const SheetContext& sheet, int32_t x, int32_t y, int32_t right,
                const std::string& text, const SheetFont& font);

// Free slots that TSM, Ferro-Fibrous and Endo Steel take from each location, shown as fill-ins in
// the location's first empty lines of the critical hit table.
struct FillIns {
    int32_t TSM[LocationCount] = {};
    int32_t Ferro[LocationCount] = {};
    int32_t Endo[LocationCount] = {};
};
FillIns CountFillIns(const MechDesign& d);

// -1 when a line of the location before slot reads exactly as line slot; otherwise how many of
// the location's lines read so, line slot included. Lines of weapons spread to different
// locations (or of a spread and an unspread one) never count as the same.
int32_t CountSameLines(const MechDesign& d, int32_t location, int32_t slot);

// Step 2: the title banner, through the off-screen bitmap, at the sheet's origin.
void DrawBanner(const SheetContext& sheet);
// Step 3: the silhouettes of the armour diagram, with the page pen.
void DrawSilhouettes(const SheetContext& sheet);
// Step 11: the critical hit table.
void DrawCriticalTable(const SheetContext& sheet);
// Step 15: the armour and internal-structure dots.
void DrawArmourDots(const SheetContext& sheet);
// Step 16: the weapons inventory and the ammunition list.
void DrawInventory(const SheetContext& sheet);

} // namespace kestrel
