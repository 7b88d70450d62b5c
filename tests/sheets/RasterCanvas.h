// A canvas that paints into a Raster, for tests that look at what a sheet draws pixel by pixel:
// lines with the pen, filled rectangles and ellipses, and bitmaps. Texts are not drawn.
#pragma once

#include "sheets/Canvas.h"
#include "sheets/Raster.h"

#include <string>

namespace kestrel {

class RasterCanvas : public Canvas {
  public:
    RasterCanvas(int32_t width, int32_t height) : Image(width, height) {}
    Raster Image;
    // The last bitmap drawn, as it was handed over.
    Raster LastBitmap{0, 0};

    void SetPen(Colour colour, int32_t width) override;
    void SetBrush(Colour colour) override { brush_ = colour; }
    void SetFont(const SheetFont&) override {}
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void TextOut(int32_t, int32_t, const std::string&) override {}
    int32_t TextWidth(const std::string& text) override {
        return static_cast<int32_t>(text.size()) * 8;
    }
    int32_t TextAscent() override { return 10; }
    void MoveTo(int32_t x, int32_t y) override { Image.MoveTo(x, y); }
    void LineTo(int32_t x, int32_t y) override { Image.LineTo(x, y); }
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawRaster(int32_t x, int32_t y, const Raster& raster) override;

  private:
    void Span(int32_t x0, int32_t x1, int32_t y, Colour colour);
    Colour pen_ = Black;
    int32_t penWidth_ = 1;
    Colour brush_ = White;
};

// Writes the raster as a binary PPM; false when the file cannot be written.
bool WritePpm(const Raster& raster, const std::string& path);

} // namespace kestrel
