// Printing on the default printer through Qt's print support (CUPS on Linux), which the
// kestrel_devices module brings in on the first print.
#include "sheets/qt/Printer.h"

#include "sheets/qt/Devices.h"

namespace kestrel {

void DrawPrinterPage(QPainter& painter, const QRect& printable, const SheetPage& page) {
    DrawSheetPageAt(painter, printable, page, PageSetup{}.Dpi);
}

QString PrintOnDefaultPrinter(const SheetPage& page, const QString& jobName) {
    return PrintPageOnDefaultPrinter(jobName, [&page](QPainter& painter, const QRect& printable) {
        DrawPrinterPage(painter, printable, page);
    });
}

} // namespace kestrel
