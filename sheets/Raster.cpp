// The banner's off-screen bitmap.
#include "sheets/Raster.h"

#include <cstdlib>

namespace kestrel {

namespace {

size_t Index(int32_t width, int32_t x, int32_t y) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

} // namespace

Raster::Raster(int32_t width, int32_t height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 255) {}

Colour Raster::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return White;
    const size_t i = Index(width_, x, y);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void Raster::SetPen(Colour colour, int32_t width) {
    pen_ = colour;
    penWidth_ = width;
}
void Raster::SetBrush(Colour colour) {
    brush_ = colour;
}
void Raster::MoveTo(int32_t x, int32_t y) {
    penX_ = x;
    penY_ = y;
}

void Raster::Paint(int32_t x, int32_t y, Colour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = Index(width_, x, y);
    pixels_[i] = colour.R;
    pixels_[i + 1] = colour.G;
    pixels_[i + 2] = colour.B;
}

// A square nib of the pen's width centred on each pixel of the line, so that a line of width
// 2 or more has no diagonal gaps a fill could slip through.
void Raster::Stamp(int32_t x, int32_t y) {
    const int32_t w = penWidth_ < 1 ? 1 : penWidth_;
    const int32_t from = -(w / 2);
    for (int32_t dy = from; dy < from + w; ++dy)
        for (int32_t dx = from; dx < from + w; ++dx)
            Paint(x + dx, y + dy, pen_);
}

void Raster::LineTo(int32_t x, int32_t y) {
    // Bresenham, both end points included.
    int32_t cx = penX_;
    int32_t cy = penY_;
    const int64_t dx = std::llabs(static_cast<long long>(x) - cx);
    const int64_t dy = -std::llabs(static_cast<long long>(y) - cy);
    const int32_t sx = cx < x ? 1 : -1;
    const int32_t sy = cy < y ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        Stamp(cx, cy);
        if (cx == x && cy == y) break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    MoveTo(x, y);
}

bool Raster::IsBorder(int32_t x, int32_t y) const {
    return Pixel(x, y) == Black;
}

void Raster::FloodFill(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || IsBorder(x, y)) return;
    // Scanline spans on an explicit stack: the region can be millions of pixels. The visited
    // marks keep a brush that is not black from being filled again and again.
    std::vector<uint8_t> done(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    auto open = [&](int32_t px, int32_t py) {
        return !done[static_cast<size_t>(py) * static_cast<size_t>(width_) +
                     static_cast<size_t>(px)] &&
               !IsBorder(px, py);
    };
    std::vector<std::pair<int32_t, int32_t>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!open(sx, sy)) continue;
        int32_t left = sx;
        while (left > 0 && open(left - 1, sy))
            --left;
        int32_t right = sx;
        while (right + 1 < width_ && open(right + 1, sy))
            ++right;
        for (int32_t px = left; px <= right; ++px) {
            done[static_cast<size_t>(sy) * static_cast<size_t>(width_) + static_cast<size_t>(px)] =
                1;
            Paint(px, sy, brush_);
        }
        for (int32_t ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height_) continue;
            bool inRun = false;
            for (int32_t px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun) seeds.emplace_back(px, ny);
                inRun = o;
            }
        }
    }
}

} // namespace kestrel
