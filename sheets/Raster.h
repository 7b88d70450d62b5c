// The banner's off-screen bitmap: a plain RGB pixel buffer with its own pen and brush, lines and
// an iterative flood fill, copied onto the page by Canvas::DrawRaster.
#pragma once

#include "sheets/Canvas.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kestrel {

class Raster : public PenSurface {
  public:
    // A white bitmap of width x height pixels (either may be 0) with a black pen 1 pixel wide.
    Raster(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    Colour Pixel(int32_t x, int32_t y) const;
    // Rows top to bottom, pixels left to right, 3 bytes (R, G, B) each, no padding.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    void SetPen(Colour colour, int32_t width);
    void SetBrush(Colour colour);
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    // Paints with the brush the region around the seed that is bounded by black pixels.
    void FloodFill(int32_t x, int32_t y);

  private:
    void Paint(int32_t x, int32_t y, Colour colour);
    void Stamp(int32_t x, int32_t y);
    bool IsBorder(int32_t x, int32_t y) const;

    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> pixels_;
    Colour pen_ = Black;
    int32_t penWidth_ = 1;
    Colour brush_ = White;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
};

} // namespace kestrel
