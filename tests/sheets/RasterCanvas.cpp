// A canvas that paints into a Raster.
#include "RasterCanvas.h"

#include <cmath>
#include <cstdio>

namespace kestrel {

// Paints canvas calls into Image, with fills, ellipses and bitmaps all going through Span. Span
// borrows the raster's pen and restores it from pen_ and penWidth_, so SetPen must keep both in
// step with Image. Span also moves the drawing position, so a line after a fill needs its own
// MoveTo.
void RasterCanvas::SetPen(Colour colour, int32_t width) {
    pen_ = colour;
    penWidth_ = width;
    Image.SetPen(colour, width);
}

// One row of pixels drawn as a 1-pixel line, then the pen put back.
void RasterCanvas::Span(int32_t x0, int32_t x1, int32_t y, Colour colour) {
    if (x1 < x0) return;
    Image.SetPen(colour, 1);
    Image.MoveTo(x0, y);
    Image.LineTo(x1, y);
    Image.SetPen(pen_, penWidth_);
}

void RasterCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y < bottom; ++y)
        Span(left, right - 1, y, brush_);
}

void RasterCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const double cx = (left + right - 1) / 2.0;
    const double cy = (top + bottom - 1) / 2.0;
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    // The outline's inner edge as a fraction of the radius: a pen of 3 on a radius of 12 gives
    // 0.75. A pen as wide as the smaller radius leaves no room for the brush.
    const double inner = 1.0 - penWidth_ / std::min(rx, ry);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const double dx = (x - cx) / rx;
            const double dy = (y - cy) / ry;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 1.0) continue;
            Span(x, x, y, r >= inner ? pen_ : brush_);
        }
    }
}

void RasterCanvas::DrawRaster(int32_t x, int32_t y, const Raster& raster) {
    LastBitmap = raster;
    for (int32_t py = 0; py < raster.Height(); ++py)
        for (int32_t px = 0; px < raster.Width(); ++px)
            Span(x + px, x + px, y + py, raster.Pixel(px, py));
}

bool WritePpm(const Raster& raster, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fprintf(f, "P6\n%d %d\n255\n", raster.Width(), raster.Height()) > 0;
    const auto& px = raster.Pixels();
    ok = ok && std::fwrite(px.data(), 1, px.size(), f) == px.size();
    // The call stands before ok so that it runs even after a failed write, as does fclose below.
    ok = std::fflush(f) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

} // namespace kestrel
