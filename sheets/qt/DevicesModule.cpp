// The kestrel_devices module: the printer and the SVG generator (see Devices.h).
#include "sheets/qt/Devices.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>

using kestrel::DrawPage;

extern "C" {

// Paints one page through the caller's draw callback, either on the default printer or as an SVG
// written to a device. Both functions set up the paint device, begin a painter on it, pass the
// painter and the printable rectangle to draw, and end the painter before reporting; an empty
// string means success. C linkage keeps the exported names unmangled, so they must stay equal to
// the symbol strings in Devices.h.
Q_DECL_EXPORT QString KestrelPrintOnDefaultPrinter(const QString& jobName, const DrawPage& draw) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return QStringLiteral("There is no default printer.");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setCopyCount(1);
    if (!printer.isValid())
        return QStringLiteral("The printer \"%1\" cannot be used.").arg(info.printerName());

    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The print job on \"%1\" could not be started.")
            .arg(info.printerName());
    // The painter starts at the top-left of the printable area.
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    draw(painter, QRect(QPoint(0, 0), paint.size()));
    // Ending the painter here, not in its destructor, lets a failure while finishing the job still
    // reach the caller.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("The print job on \"%1\" failed.").arg(info.printerName());
    return {};
}

Q_DECL_EXPORT QString KestrelWriteSvg(QIODevice& out, int dpi, const QSize& size,
                                      const QRect& printable, const DrawPage& draw) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setResolution(dpi);
    svg.setSize(size);
    // With the view box equal to the size, one painter unit is one pixel of the page.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Record sheet"));
    QPainter painter;
    if (!painter.begin(&svg)) return QStringLiteral("the SVG could not be drawn");
    draw(painter, printable);
    if (!painter.end()) return QStringLiteral("the SVG could not be drawn");
    return {};
}

} // extern "C"
