// A page of record sheets as a PDF, PNG or SVG file.
#include "sheets/qt/SheetFile.h"

#include <QIODevice>
#include <QPainter>
#include <QSvgGenerator>

#include <optional>

namespace kestrel {

namespace {

QString WriteSvg(QIODevice& file, const SheetPage& page, const PageSetup& setup) {
    const QSize size = PagePixels(setup);
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(setup.Dpi);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Record sheet"));
    QPainter painter;
    if (!painter.begin(&svg)) return QStringLiteral("the SVG could not be drawn");
    DrawSheetPage(painter, PrintableRect(setup), page);
    if (!painter.end()) return QStringLiteral("the SVG could not be drawn");
    return {};
}

} // namespace

QByteArray RenderSheetPage(SheetFormat format, const SheetPage& page, const PageSetup& setup,
                           QString& problem) {
    switch (format) {
    case SheetFormat::Pdf:
        return RenderPdfPage(page, setup, problem);
    case SheetFormat::Png:
        return RenderPngPage(page, setup, problem);
    case SheetFormat::Svg:
        break;
    }
    return RenderPage([&](QIODevice& out) { return WriteSvg(out, page, setup); }, problem);
}

QString WriteSheetFile(const QString& path, const SheetPage& page, const PageSetup& setup,
                       const std::vector<std::string>& keep) {
    const std::optional<SheetFormat> format = FormatOfPath(path);
    if (!format) return QStringLiteral("the file name must end in .pdf, .png or .svg");
    QString problem;
    const QByteArray bytes = RenderSheetPage(*format, page, setup, problem);
    return problem.isEmpty() ? SaveSheetBytes(path, bytes, keep) : problem;
}

} // namespace kestrel
