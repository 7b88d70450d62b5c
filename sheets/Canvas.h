// The drawing surface of the record sheet: exactly what the sheet needs of a page, in device
// pixels. QtCanvas draws it with QPainter (printer, PDF, PNG, SVG); tests record it.
//
// Pens and bitmaps are measured in pixels of a 300-dpi page, so that a sheet has the same line
// weights and banner on every device: a pen 3 pixels wide is 1/100 inch on a 300-dpi page, 12
// device pixels on a 1200-dpi printer and 1.5 on a 150-dpi image.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

struct Colour {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};
inline constexpr Colour Grey{128, 128, 128};
inline constexpr Colour Silver{192, 192, 192};

// A font by the face name the sheet asks for ("BTTall", "HelmetCondensed"); the Qt side maps
// the name onto a shipped stand-in. Point sizes keep their physical size on the page.
struct SheetFont {
    std::string Face;
    int32_t PointSize = 8;
    bool Bold = false;
    Colour Ink = Black;
    bool operator==(const SheetFont&) const = default;
};

class Raster;

// What a stroke is drawn on: the page, or the banner's off-screen bitmap.
class PenSurface {
  public:
    virtual ~PenSurface() = default;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    // A line from the pen's position to (x, y) with the current pen; the pen ends at (x, y).
    virtual void LineTo(int32_t x, int32_t y) = 0;
};

class Canvas : public PenSurface {
  public:
    // Pen colour and width in pixels of a 300-dpi page (not scaled with the sheet).
    virtual void SetPen(Colour colour, int32_t width) = 0;
    // Solid brush: fills rectangles and ellipses and is the opaque background of texts.
    virtual void SetBrush(Colour colour) = 0;
    virtual void SetFont(const SheetFont& font) = 0;
    // Fills with the brush; covers the left and top edges, not the right and bottom ones.
    virtual void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Text (UTF-8) with its top-left corner at (x, y), on an opaque background in the brush
    // colour.
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    // Width in device pixels of the text in the current font.
    virtual int32_t TextWidth(const std::string& text) = 0;
    // Device pixels from the top of a text's cell down to its baseline, in the current font.
    virtual int32_t TextAscent() = 0;
    // Ellipse inside the rectangle, outlined with the pen and filled with the brush.
    virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Copies the bitmap with its top-left corner at device pixel (x, y), each of its pixels one
    // pixel of a 300-dpi page: pixel for pixel on such a page.
    virtual void DrawRaster(int32_t x, int32_t y, const Raster& raster) = 0;
    // Device pixels in one pixel of a 300-dpi page: 1 there, 4 on a 1200-dpi printer.
    virtual double PixelScale() const { return 1.0; }
};

} // namespace kestrel
