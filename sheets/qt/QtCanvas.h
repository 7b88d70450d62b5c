// The record sheet's canvas over a QPainter: the printer's page, a PDF, a PNG or an SVG. The
// painter works in device pixels, or in the pixels of a coarser page when it is scaled up to its
// device; fonts come by face name through the shipped substitutions and keep their point sizes
// physical, and pens and bitmaps their size on a 300-dpi page, so the painter's device must
// report its resolution.
#pragma once

#include "sheets/Canvas.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <vector>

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
    // DrawRaster for a bitmap made into an image already (RasterImage): on another thread, or
    // once for many pages.
    void DrawRasterImage(int32_t x, int32_t y, const QImage& image);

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
    // The last bitmap drawn and its image: the banners of a lance sheet or of a book's pages
    // are the same bitmap, drawn again from the same QImage, which a PDF then holds once.
    std::vector<uint8_t> rasterPixels_;
    int32_t rasterWidth_ = 0;
    QImage rasterImage_;
};

// The bitmap as a QImage: 1 bit a pixel when it is black and white only (a tenth of the
// bytes to compress into a PDF or a print job), else 24-bit colour.
QImage RasterImage(const Raster& raster);

} // namespace kestrel
