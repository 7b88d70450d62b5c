// A page of record sheets as a PDF, PNG or SVG file. The SVG writer is Qt's SVG library, which
// only kestrel-cli and the tests link: the editor, which writes PDF files only
// (SheetPage.h's WritePdfFile), does not load it as it starts.
#pragma once

#include "sheets/qt/SheetPage.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace kestrel {

// The page's bytes in the format, drawn in memory; empty, with the reason in problem, when it
// could not be drawn.
QByteArray RenderSheetPage(SheetFormat format, const SheetPage& page, const PageSetup& setup,
                           QString& problem);

// Writes the page to path in the format of its extension, as SaveSheetBytes writes it.
QString WriteSheetFile(const QString& path, const SheetPage& page, const PageSetup& setup,
                       const std::vector<std::string>& keep = {});

} // namespace kestrel
