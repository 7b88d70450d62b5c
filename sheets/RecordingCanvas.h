// A canvas that keeps every call, for tests and tools that check what a sheet draws. Text widths
// are a fixed number of pixels per character and point, so layouts that measure are predictable.
#pragma once

#include "sheets/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

struct CanvasOp {
    enum class Kind { Pen, Brush, Font, Fill, Text, Move, Line, Ellipse, Bitmap };
    Kind What = Kind::Pen;
    int32_t X1 = 0; // Fill/Ellipse: left; Text/Move/Line/Bitmap: x; Pen: width
    int32_t Y1 = 0;
    int32_t X2 = 0; // Fill/Ellipse: right; Bitmap: width
    int32_t Y2 = 0;
    std::string Text;
    // The state the call was made in.
    Colour PenColour;
    int32_t PenWidth = 1;
    Colour BrushColour;
    SheetFont Font;
};

class RecordingCanvas : public Canvas {
  public:
    // TextWidth returns characters x point size x WidthPerPoint, truncated; TextAscent point size x
    // AscentPerPoint.
    double WidthPerPoint = 0.5;
    double AscentPerPoint = 1.0;
    // What PixelScale answers: the device's resolution over 300 dpi.
    double DevicePixels = 1.0;
    std::vector<CanvasOp> Ops;

    void SetPen(Colour colour, int32_t width) override;
    void SetBrush(Colour colour) override;
    void SetFont(const SheetFont& font) override;
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextAscent() override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawRaster(int32_t x, int32_t y, const Raster& raster) override;
    double PixelScale() const override { return DevicePixels; }

    // The calls of one kind, in order.
    std::vector<CanvasOp> OfKind(CanvasOp::Kind kind) const;
    // The first text call whose text is exactly text; nullptr when there is none.
    const CanvasOp* FindText(const std::string& text) const;

  private:
    // Appends a call of kind with its coordinates and the state it was made in.
    CanvasOp& Record(CanvasOp::Kind kind, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0,
                     int32_t y2 = 0);
    Colour pen_ = Black;
    int32_t penWidth_ = 1;
    Colour brush_ = White;
    SheetFont font_;
};

} // namespace kestrel
