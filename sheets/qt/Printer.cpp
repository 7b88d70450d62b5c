// Printing on the default printer through Qt's print support (CUPS on Linux), which the
// kestrel_devices module brings in on the first print.
#include "sheets/qt/Printer.h"

#include "sheets/qt/Devices.h"

namespace kestrel {

QString PrintOnDefaultPrinter(const SheetPage& page, const QString& jobName) {
    return PrintPageOnDefaultPrinter(jobName, [&page](QPainter& painter, const QRect& printable) {
        DrawSheetPage(painter, printable, page);
    });
}

} // namespace kestrel
