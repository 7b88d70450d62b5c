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

// Sheet texts are the design's 8-bit text.
QString Text(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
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
    painter_.setPen(QPen(ToQColor(colour), std::max<int32_t>(width, 1), Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin));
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
    // The painter's device turns points into its own pixels, so the size stays physical.
    qfont.setPointSize(std::max<int32_t>(font.PointSize, 1));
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

void QtCanvas::DrawRaster(int32_t x, int32_t y, const Raster& raster) {
    if (raster.Width() <= 0 || raster.Height() <= 0) return;
    const QImage image(raster.Pixels().data(), raster.Width(), raster.Height(),
                       static_cast<qsizetype>(raster.Width()) * 3, QImage::Format_RGB888);
    painter_.drawImage(QPoint(x, y), image);
}

} // namespace kestrel
