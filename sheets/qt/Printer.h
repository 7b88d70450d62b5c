// Printing a page of record sheets on the system's default printer, with its current settings.
#pragma once

#include "sheets/qt/SheetPage.h"

#include <QString>

namespace kestrel {

// Prints the page as one job of one page on the default printer; the printable area of the
// printer's page is the sheet's width. Returns an empty text when the job went to the printer,
// else the reason it did not.
QString PrintOnDefaultPrinter(const SheetPage& page, const QString& jobName);

// Draws the page on a printer's painter (printable in the printer's pixels) as it is drawn on
// the page of the PDF written in its place, whatever the printer's resolution: the same line
// weights, banner and layout.
void DrawPrinterPage(QPainter& painter, const QRect& printable, const SheetPage& page);

} // namespace kestrel
