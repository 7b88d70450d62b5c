// One printed page of record sheets, and drawing it as a PDF or a PNG: what the printer, the
// editor's PDF fallback and kestrel-cli share.
#pragma once

#include "model/MechDesign.h"
#include "sheets/RecordSheet.h"

#include <QByteArray>
#include <QPageSize>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QIODevice;
class QPainter;

namespace kestrel {

// A single sheet (one design) or a lance sheet (four designs, slot 1 to 4).
struct SheetPage {
    std::vector<MechDesign> Designs;
    bool InkSaver = false;
};

// Where each design of the page goes: the whole printable area (device pixels) is 1700 sheet
// units wide; the four slots of a lance sheet take its quadrants at half scale.
std::vector<SheetPlacement> PagePlacements(const QRect& printable, size_t designs);

// Draws the page into its printable area, given in the painter's device pixels: the printable
// width is 1700 sheet units; a lance sheet puts slot 1 to 4 at half scale into the top-left,
// top-right, bottom-left and bottom-right quadrants.
void DrawSheetPage(QPainter& painter, const QRect& printable, const SheetPage& page);

// Draws the page as it is drawn on a device of dpi dots per inch, whatever the resolution of
// the painter's device (printable is in the device's pixels): the layout, its rounding and the
// banner are the ones of that resolution, scaled to the device.
void DrawSheetPageAt(QPainter& painter, const QRect& printable, const SheetPage& page, int dpi);

enum class SheetFormat { Pdf, Png, Svg };

// The format named by the file's extension (.pdf, .png, .svg, any case); none for others.
std::optional<SheetFormat> FormatOfPath(const QString& path);

// The paper and resolution of a page written to a file; a 0.25 inch margin on every side.
struct PageSetup {
    QPageSize::PageSizeId Paper = QPageSize::Letter;
    int Dpi = 300; // device pixels per inch of a PNG and of the page's device coordinates
};

inline constexpr double PageMarginInches = 0.25;

// The whole page and its printable area in device pixels at the setup's resolution.
QSize PagePixels(const PageSetup& setup);
QRect PrintableRect(const PageSetup& setup);

// The page's bytes as write puts them into a buffer (an empty text, or why it could not);
// empty, with the reason in problem, when they could not be drawn. The page's writers report a
// short write as success: only bytes in memory are trusted, and the checked save counts every
// one of them onto the disk.
QByteArray RenderPage(const std::function<QString(QIODevice& out)>& write, QString& problem);
QByteArray RenderPdfPage(const SheetPage& page, const PageSetup& setup, QString& problem);
QByteArray RenderPngPage(const SheetPage& page, const PageSetup& setup, QString& problem);

// Writes a page's bytes to path through the checked save (qtshared/SaveFile.h), writing to
// where a link points only when that is a regular file, and never over one of the files in keep
// (the page's inputs). Returns an empty text on success, else the reason (path is then left as
// it was).
QString SaveSheetBytes(const QString& path, const QByteArray& bytes,
                       const std::vector<std::string>& keep = {});

// The page as a PDF to path, as SaveSheetBytes writes it. (SVG and the other formats by the
// file's name: SheetFile.h.)
QString WritePdfFile(const QString& path, const SheetPage& page, const PageSetup& setup,
                     const std::vector<std::string>& keep = {});

} // namespace kestrel
