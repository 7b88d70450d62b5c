// The record sheet's canvas over a QPainter: the printer's page, a PDF, a PNG or an SVG. The
// painter works in device pixels, or in the pixels of a coarser page when it is scaled up to its
// device; fonts come by face name through the shipped substitutions and keep their point sizes
// physical, and pens and bitmaps their size on a 300-dpi page, so the painter's device must
// report its resolution.
#pragma once

#include "sheets/Canvas.h"

#include <QColor>
#include <QPainter>
#include <QPoint>

namespace kestrel {

class QtCanvas : public Canvas {
  public:
    explicit QtCanvas(QPainter& painter);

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
    double PixelScale() const override { return pixel_; }

  private:
    QPainter& painter_;
    double pixel_;    // units of the painter's coordinates in a pixel of a 300-dpi page
    double points_;   // what the painter's scale leaves of a point size
    double leastPen_; // the thinnest pen, a device pixel on an image
    QColor brush_ = Qt::white;
    QColor ink_ = Qt::black;
    SheetFont face_{"", 0, false, Black}; // the face, size and weight the painter has now
    QPoint pen_;
    int leading_ = 0; // device pixels above the glyphs in a text cell (ExtraLeading)
    int cell_ = 0;    // least height of a text cell in device pixels (CellHeight)
};

} // namespace kestrel
