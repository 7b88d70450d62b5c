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
    // marks keep a brush that is not black from being filled again and again. A pixel is asked
    // by its index, without the bounds and the colour of Pixel.
    const size_t width = static_cast<size_t>(width_);
    std::vector<uint8_t> done(width * static_cast<size_t>(height_), 0);
    const auto open = [&](size_t i) {
        return done[i] == 0 && (pixels_[3 * i] | pixels_[3 * i + 1] | pixels_[3 * i + 2]) != 0;
    };
    std::vector<std::pair<int32_t, int32_t>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        const size_t row = static_cast<size_t>(sy) * width;
        if (!open(row + static_cast<size_t>(sx))) continue;
        size_t left = static_cast<size_t>(sx);
        while (left > 0 && open(row + left - 1))
            --left;
        size_t right = static_cast<size_t>(sx);
        while (right + 1 < width && open(row + right + 1))
            ++right;
        for (size_t px = left; px <= right; ++px) {
            done[row + px] = 1;
            Paint(static_cast<int32_t>(px), sy, brush_);
        }
        for (const int32_t ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height_) continue;
            const size_t next = static_cast<size_t>(ny) * width;
            bool inRun = false;
            for (size_t px = left; px <= right; ++px) {
                const bool o = open(next + px);
                if (o && !inRun) seeds.emplace_back(static_cast<int32_t>(px), ny);
                inRun = o;
            }
        }
    }
}

} // namespace kestrel
