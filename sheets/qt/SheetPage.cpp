// Laying out a page of record sheets, and drawing it as a PDF or a PNG.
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

QSize PagePixels(const PageSetup& setup) {
    return Layout(setup).fullRectPixels(setup.Dpi).size();
}

QRect PrintableRect(const PageSetup& setup) {
    return Layout(setup).paintRectPixels(setup.Dpi);
}

QByteArray RenderPage(const std::function<QString(QIODevice& out)>& write, QString& problem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    problem = write(buffer);
    buffer.close();
    if (problem.isEmpty() && bytes.isEmpty()) problem = QStringLiteral("the page came out empty");
    if (!problem.isEmpty()) bytes.clear();
    return bytes;
}

QByteArray RenderPdfPage(const SheetPage& page, const PageSetup& setup, QString& problem) {
    return RenderPage([&](QIODevice& out) { return WritePdf(out, page, setup); }, problem);
}

QByteArray RenderPngPage(const SheetPage& page, const PageSetup& setup, QString& problem) {
    return RenderPage([&](QIODevice& out) { return WritePng(out, page, setup); }, problem);
}

QString SaveSheetBytes(const QString& path, const QByteArray& bytes,
                       const std::vector<std::string>& keep) {
    SaveRules rules;
    rules.ThroughLink = true;
    rules.Keep = keep;
    return SaveBytes(QFile::encodeName(path).toStdString(), bytes, rules);
}

QString WritePdfFile(const QString& path, const SheetPage& page, const PageSetup& setup,
                     const std::vector<std::string>& keep) {
    QString problem;
    const QByteArray bytes = RenderPdfPage(page, setup, problem);
    return problem.isEmpty() ? SaveSheetBytes(path, bytes, keep) : problem;
}

} // namespace kestrel
