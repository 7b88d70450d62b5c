// The record sheet's canvas over a QPainter.
#include "sheets/qt/QtCanvas.h"

#include "qtshared/Fonts.h"
#include "sheets/Raster.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

QColor ToQColor(Colour c) {
    return QColor(c.R, c.G, c.B);
}

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The resolution that pens and bitmaps are measured in.
constexpr double ReferenceDpi = 300.0;

// How many device pixels one unit of the painter's coordinates spans: 1 unless the painter is
// scaled, as it is for a page drawn at another resolution than its device's.
double PainterScale(const QPainter& painter) {
    const double scale = painter.worldTransform().m22();
    return scale > 0 ? scale : 1.0;
}

// The resolution of the painter's coordinates, in units per inch.
double CoordinateDpi(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const double dpi =
        device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : ReferenceDpi;
    return dpi / PainterScale(painter);
}

} // namespace

QtCanvas::QtCanvas(QPainter& painter)
    : painter_(painter), pixel_(CoordinateDpi(painter) / ReferenceDpi),
      points_(1.0 / PainterScale(painter)),
      leastPen_(painter.device() != nullptr && painter.device()->devType() == QInternal::Image
                    ? 1.0 / PainterScale(painter)
                    : 0.0) {
    SetUpSheetFonts();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // The banner reaches the page pixel for pixel: no lossy compression in a PDF.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    SetPen(Black, 1);
    SetBrush(White);
    SetFont(SheetFont{"HelmetCondensed", 8, true, Black});
}

void QtCanvas::SetPen(Colour colour, int32_t width) {
    // The page pen of a GDI device: round ends and joins, so that the segments of a curve meet.
    // On an image coarser than the 300-dpi page a pen stays a whole pixel wide: thinner, it would
    // come out as a faint grey line.
    const double pen = std::max(std::max<int32_t>(width, 1) * pixel_, leastPen_);
    painter_.setPen(QPen(ToQColor(colour), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void QtCanvas::SetBrush(Colour colour) {
    brush_ = ToQColor(colour);
    painter_.setBrush(brush_);
}

void QtCanvas::SetFont(const SheetFont& font) {
    ink_ = ToQColor(font.Ink);
    // Lines that change only their colour (grey empty slots) keep the font already set.
    if (font.Face == face_.Face && font.PointSize == face_.PointSize && font.Bold == face_.Bold)
        return;
    face_ = font;
    // The face's stand-in among the fonts the program carries.
    const QString face = QString::fromStdString(font.Face);
    QFont qfont(StandInFor(face));
    // The painter's device turns points into its own pixels, so the size stays physical; a
    // scaled painter would scale the glyphs once more.
    qfont.setPointSizeF(std::max<int32_t>(font.PointSize, 1) * points_);
    qfont.setBold(font.Bold);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(false);
    painter_.setFont(qfont);
    if (CellInEm(face)) {
        const double cell = painter_.fontMetrics().height();
        const double em = painter_.fontInfo().pixelSize();
        if (cell > em && em > 0) {
            qfont.setPointSizeF(qfont.pointSizeF() * em / cell);
            painter_.setFont(qfont);
        }
    }
    leading_ = static_cast<int>(std::lround(ExtraLeading(face) * painter_.fontInfo().pixelSize()));
    cell_ = static_cast<int>(std::ceil(CellHeight(face) * painter_.fontInfo().pixelSize()));
}

void QtCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (right <= left || bottom <= top) return;
    painter_.fillRect(QRect(left, top, right - left, bottom - top), brush_);
}

void QtCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    if (text.empty()) return;
    const QString s = Text(text);
    const QFontMetrics metrics = painter_.fontMetrics();
    painter_.fillRect(
        QRect(x, y, metrics.horizontalAdvance(s), std::max(cell_, leading_ + metrics.height())),
        brush_);
    const QPen pen = painter_.pen();
    painter_.setPen(ink_);
    painter_.drawText(QPoint(x, y + leading_ + metrics.ascent()), s);
    painter_.setPen(pen);
}

int32_t QtCanvas::TextWidth(const std::string& text) {
    return painter_.fontMetrics().horizontalAdvance(Text(text));
}

int32_t QtCanvas::TextAscent() {
    return leading_ + painter_.fontMetrics().ascent();
}

void QtCanvas::MoveTo(int32_t x, int32_t y) {
    pen_ = QPoint(x, y);
}

void QtCanvas::LineTo(int32_t x, int32_t y) {
    const QPoint to(x, y);
    painter_.drawLine(pen_, to);
    pen_ = to;
}

void QtCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    painter_.drawEllipse(QRectF(left, top, right - left, bottom - top));
}

QImage RasterImage(const Raster& raster) {
    const int width = raster.Width();
    const int height = raster.Height();
    const uint8_t* pixels = raster.Pixels().data();
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull()) return {};
    // Index 0 black and 1 white: the colour table a PDF writes as a 1-bit grey image.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    for (int y = 0; y < height; ++y) {
        uchar* line = mono.scanLine(y);
        for (int x = 0; x < width; ++x, pixels += 3) {
            const Colour c{pixels[0], pixels[1], pixels[2]};
            if (c == Black) {
                line[x >> 3] &= static_cast<uchar>(~(0x80u >> (x & 7)));
            } else if (c != White) {
                return QImage(raster.Pixels().data(), width, height,
                              static_cast<qsizetype>(width) * 3, QImage::Format_RGB888)
                    .copy();
            }
        }
    }
    return mono;
}

void QtCanvas::DrawRaster(int32_t x, int32_t y, const Raster& raster) {
    if (raster.Width() <= 0 || raster.Height() <= 0) return;
    if (rasterImage_.isNull() || rasterWidth_ != raster.Width() ||
        rasterPixels_ != raster.Pixels()) {
        rasterImage_ = RasterImage(raster);
        rasterWidth_ = raster.Width();
        rasterPixels_ = raster.Pixels();
    }
    DrawRasterImage(x, y, rasterImage_);
}

void QtCanvas::DrawRasterImage(int32_t x, int32_t y, const QImage& image) {
    if (image.isNull()) return;
    const QSize size(static_cast<int>(std::lround(image.width() * pixel_)),
                     static_cast<int>(std::lround(image.height() * pixel_)));
    if (pixel_ == 1.0) {
        painter_.drawImage(QPoint(x, y), image);
    } else if (pixel_ < 1.0 && painter_.device()->devType() == QInternal::Image) {
        // An image coarser than the bitmap gets each of its pixels' share of the bitmap, so that
        // no outline falls between two samples; a PDF or SVG keeps the bitmap itself.
        painter_.drawImage(QPoint(x, y),
                           image.convertToFormat(QImage::Format_RGB888)
                               .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        // Each pixel of the bitmap becomes a block of device pixels (no smoothing): on a printer
        // the banner is the one the 300-dpi page shows.
        painter_.drawImage(QRect(QPoint(x, y), size), image);
    }
}

} // namespace kestrel
