// The stroke art of the sheet: the title banner and the silhouettes of the armour diagram.
#include "sheets/Raster.h"
#include "sheets/SheetParts.h"
#include "sheets/Strokes.h"

#include <cstring>

namespace kestrel {

namespace {

// Reads every stroke of a table up to its "NULL" entry, converts its coordinates (a -1 stays
// -1, unscaled) and draws it; a malformed stroke is skipped.
template <typename ConvertX, typename ConvertY>
void DrawTable(PenSurface& surface, const char* const* table, ConvertX cx, ConvertY cy) {
    for (const char* const* entry = table; *entry != nullptr && std::strcmp(*entry, "NULL") != 0;
         ++entry) {
        Stroke s;
        if (!ReadStroke(*entry, s)) continue;
        int32_t xs[4];
        int32_t ys[4];
        for (int i = 0; i < 4; ++i) {
            xs[i] = s.X[i] == -1 ? -1 : cx(s.X[i]);
            ys[i] = s.Y[i] == -1 ? -1 : cy(s.Y[i]);
        }
        DrawCurve(surface, xs, ys);
    }
}

int32_t Scaled(int32_t v, double scale) {
    return static_cast<int32_t>(v * scale);
}

} // namespace

void DrawBanner(const SheetContext& sheet) {
    // The bitmap is made at the resolution of a 300-dpi page, whatever the device's, so that its
    // outlines have the same weight on every device: the canvas copies it at its physical size.
    const double scale = sheet.Place.Scale / sheet.Page.PixelScale();
    Raster banner(Scaled(BannerWidth, scale), Scaled(BannerHeight, scale));
    // Two pixels on single and lance sheets alike, so the half-size banner reads bolder.
    banner.SetPen(Black, 2);
    auto toBanner = [scale](int32_t v) { return Scaled(v, scale); };
    DrawTable(banner, TitleStrokes, toBanner, toBanner);
    banner.SetBrush(sheet.Style.Frame);
    if (sheet.Style.SolidFills) {
        for (const auto& seed : BannerSeeds)
            banner.FloodFill(toBanner(seed[0]), toBanner(seed[1]));
    }
    sheet.Page.DrawRaster(sheet.Place.XOffset, sheet.Place.YOffset, banner);
}

void DrawSilhouettes(const SheetContext& sheet) {
    sheet.Page.SetPen(Black, sheet.Style.PenWidth);
    DrawTable(
        sheet.Page, OutlineStrokes, [&sheet](int32_t x) { return sheet.X(x); },
        [&sheet](int32_t y) { return sheet.Y(y); });
}

} // namespace kestrel
