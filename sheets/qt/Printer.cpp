// Printing on the default printer through Qt's print support (CUPS on Linux).
#include "sheets/qt/Printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kestrel {

void DrawPrinterPage(QPainter& painter, const QRect& printable, const SheetPage& page) {
    DrawSheetPageAt(painter, printable, page, PageSetup{}.Dpi);
}

QString PrintOnDefaultPrinter(const SheetPage& page, const QString& jobName) {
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
    DrawPrinterPage(painter, QRect(QPoint(0, 0), paint.size()), page);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("The print job on \"%1\" failed.").arg(info.printerName());
    return {};
}

} // namespace kestrel
