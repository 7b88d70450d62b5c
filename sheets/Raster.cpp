// The banner's off-screen bitmap.
#include "sheets/Raster.h"

namespace kestrel {

Raster::Raster(int32_t width, int32_t height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 255) {}

Colour Raster::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return White;
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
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
void Raster::LineTo(int32_t x, int32_t y) {
    MoveTo(x, y);
}
void Raster::FloodFill(int32_t, int32_t) {}

} // namespace kestrel
