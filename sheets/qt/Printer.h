// Printing a page of record sheets on the system's default printer, with its current settings.
#pragma once

#include "sheets/qt/SheetPage.h"

#include <QString>

namespace kestrel {

// Prints the page as one job of one page on the default printer; the printable area of the
// printer's page is the sheet's width. Returns an empty text when the job went to the printer,
// else the reason it did not.
QString PrintOnDefaultPrinter(const SheetPage& page, const QString& jobName);

} // namespace kestrel
