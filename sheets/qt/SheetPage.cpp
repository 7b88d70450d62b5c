// Laying out a page of record sheets, and writing it to a file.
#include "sheets/qt/SheetPage.h"

#include "qtshared/SaveFile.h"
#include "sheets/qt/QtCanvas.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace kestrel {

namespace {

// One sheet unit is 1/1700 of the printable width, the constant taken in extended precision.
constexpr long double SheetUnit = 0.000588235294117647L;

QPageLayout Layout(const PageSetup& setup) {
    return QPageLayout(
        QPageSize(setup.Paper), QPageLayout::Portrait,
        QMarginsF(PageMarginInches, PageMarginInches, PageMarginInches, PageMarginInches),
        QPageLayout::Inch);
}

// The whole page and its printable area in device pixels at the setup's resolution.
QSize PagePixels(const PageSetup& setup) {
    return Layout(setup).fullRectPixels(setup.Dpi).size();
}
QRect PrintableRect(const PageSetup& setup) {
    return Layout(setup).paintRectPixels(setup.Dpi);
}

bool DrawInto(QPaintDevice& device, const QRect& printable, const SheetPage& page) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    DrawSheetPage(painter, printable, page);
    return painter.end();
}

QString WritePdf(QIODevice& file, const SheetPage& page, const PageSetup& setup) {
    QPdfWriter writer(&file);
    writer.setResolution(setup.Dpi);
    writer.setPageLayout(Layout(setup));
    writer.setCreator(QStringLiteral("Kestrel"));
    writer.setTitle(QStringLiteral("Record sheet"));
    // The painter of a PDF starts at the top-left of the printable area.
    const QRect printable(QPoint(0, 0), PrintableRect(setup).size());
    if (!DrawInto(writer, printable, page)) return QStringLiteral("the PDF could not be drawn");
    return {};
}

QString WritePng(QIODevice& file, const SheetPage& page, const PageSetup& setup) {
    QImage image(PagePixels(setup), QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("there is not enough memory for a %1 dpi image").arg(setup.Dpi);
    const int dotsPerMetre = static_cast<int>(std::lround(setup.Dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    if (!DrawInto(image, PrintableRect(setup), page))
        return QStringLiteral("the image could not be drawn");
    if (!image.save(&file, "PNG")) return QStringLiteral("the PNG could not be written");
    return {};
}

QString WriteSvg(QIODevice& file, const SheetPage& page, const PageSetup& setup) {
    const QSize size = PagePixels(setup);
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(setup.Dpi);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Record sheet"));
    if (!DrawInto(svg, PrintableRect(setup), page))
        return QStringLiteral("the SVG could not be drawn");
    return {};
}

} // namespace

std::vector<SheetPlacement> PagePlacements(const QRect& printable, size_t designs) {
    const double scale = static_cast<double>(printable.width() * SheetUnit);
    if (designs <= 1) return {SheetPlacement{printable.x(), printable.y(), scale}};
    const int halfWidth = printable.width() / 2;
    const int halfHeight = printable.height() / 2;
    std::vector<SheetPlacement> places;
    for (size_t k = 0; k < designs && k < 4; ++k)
        places.push_back({printable.x() + (k % 2 == 1 ? halfWidth : 0),
                          printable.y() + (k >= 2 ? halfHeight : 0), scale / 2});
    return places;
}

void DrawSheetPage(QPainter& painter, const QRect& printable, const SheetPage& page) {
    QtCanvas canvas(painter);
    const bool lance = page.Designs.size() > 1;
    const std::vector<SheetPlacement> places = PagePlacements(printable, page.Designs.size());
    for (size_t k = 0; k < places.size() && k < page.Designs.size(); ++k)
        DrawRecordSheet(page.Designs[k], SheetOptions{page.InkSaver, lance}, places[k], canvas);
}

void DrawSheetPageAt(QPainter& painter, const QRect& printable, const SheetPage& page, int dpi) {
    const int deviceDpi = painter.device()->logicalDpiX();
    if (deviceDpi == dpi || deviceDpi <= 0 || dpi <= 0) {
        DrawSheetPage(painter, printable, page);
        return;
    }
    const double scale = static_cast<double>(deviceDpi) / dpi;
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
    painter.save();
    painter.scale(scale, scale);
    DrawSheetPage(
        painter,
        QRect(at(printable.x()), at(printable.y()), at(printable.width()), at(printable.height())),
        page);
    painter.restore();
}

std::optional<SheetFormat> FormatOfPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return SheetFormat::Pdf;
    if (suffix == QLatin1String("png")) return SheetFormat::Png;
    if (suffix == QLatin1String("svg")) return SheetFormat::Svg;
    return std::nullopt;
}

QByteArray RenderSheetPage(SheetFormat format, const SheetPage& page, const PageSetup& setup,
                           QString& problem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case SheetFormat::Pdf:
        problem = WritePdf(buffer, page, setup);
        break;
    case SheetFormat::Png:
        problem = WritePng(buffer, page, setup);
        break;
    case SheetFormat::Svg:
        problem = WriteSvg(buffer, page, setup);
        break;
    }
    buffer.close();
    if (problem.isEmpty() && bytes.isEmpty()) problem = QStringLiteral("the page came out empty");
    if (!problem.isEmpty()) bytes.clear();
    return bytes;
}

QString WriteSheetFile(const QString& path, const SheetPage& page, const PageSetup& setup,
                       const std::vector<std::string>& keep) {
    const std::optional<SheetFormat> format = FormatOfPath(path);
    if (!format) return QStringLiteral("the file name must end in .pdf, .png or .svg");
    // The page's writers report a short write as success: only bytes in memory are trusted,
    // and the checked save counts every one of them onto the disk.
    QString problem;
    const QByteArray bytes = RenderSheetPage(*format, page, setup, problem);
    if (!problem.isEmpty()) return problem;
    SaveRules rules;
    rules.ThroughLink = true;
    rules.Keep = keep;
    return SaveBytes(QFile::encodeName(path).toStdString(), bytes, rules);
}

} // namespace kestrel
