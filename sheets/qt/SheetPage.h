// One printed page of record sheets, and drawing it as a PDF or a PNG: what the printer, the
// editor's PDF fallback and kestrel-cli share.
#pragma once

#include "model/MechDesign.h"
#include "sheets/Canvas.h"
#include "sheets/RecordSheet.h"

#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QIODevice;
class QPainter;

namespace kestrel {

class QtCanvas;

// A single sheet (one design) or a lance sheet (four designs, slot 1 to 4).
struct SheetPage {
    std::vector<MechDesign> Designs;
    bool InkSaver = false;
    // The lance layout even for fewer than four designs (the last page of a book of lances);
    // the quadrants without a design stay blank.
    bool Lance = false;
    bool IsLance() const { return Lance || Designs.size() > 1; }
};

// Where each design of the page goes: the whole printable area (device pixels) is 1700 sheet
// units wide; the four slots of a lance sheet take its quadrants at half scale.
std::vector<SheetPlacement> PagePlacements(const QRect& printable, size_t designs,
                                           bool lance = false);

// Draws the page into its printable area, given in the painter's device pixels: the printable
// width is 1700 sheet units; a lance sheet puts slot 1 to 4 at half scale into the top-left,
// top-right, bottom-left and bottom-right quadrants.
void DrawSheetPage(QPainter& painter, const QRect& printable, const SheetPage& page);
void DrawSheetPage(Canvas& canvas, const QRect& printable, const SheetPage& page);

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

// A page of a PDF drawn on any thread (while a QGuiApplication runs): the sheets' drawing calls,
// their texts measured and their bitmaps made into images as the PDF's page would, so that the
// thread that writes the PDF only plays them onto its page.
class RecordedPage {
  public:
    struct Op {
        enum class Kind { Pen, Brush, Font, Fill, Text, Move, Line, Ellipse, Image };
        Kind What = Kind::Pen;
        int32_t A = 0; // Fill/Ellipse: left; Text/Move/Line/Image: x; Pen: width
        int32_t B = 0;
        int32_t C = 0;
        int32_t D = 0;
        Colour Ink;
        std::string Text;
        SheetFont Font;
        QImage Image;
    };

    // The page drawn for a PDF of the setup.
    static RecordedPage Record(const SheetPage& page, const PageSetup& setup);
    // Plays the calls onto the canvas; an image equal to reuse is drawn as reuse, else becomes it.
    void Replay(QtCanvas& canvas, QImage& reuse) const;

  private:
    friend class PageRecorder;
    std::vector<Op> ops_;
};

// A PDF of many pages drawn one after another onto out, which is open for writing: one
// document, whose pages share its fonts (and an image drawn again from the same QImage).
class PdfBook {
  public:
    PdfBook(QIODevice& out, const PageSetup& setup, const QString& title);
    ~PdfBook();
    PdfBook(const PdfBook&) = delete;
    PdfBook& operator=(const PdfBook&) = delete;

    // Draws the page after those added before; false when it could not be drawn.
    bool Add(const SheetPage& page);
    bool Add(const RecordedPage& page);
    int Pages() const { return pages_; }
    // Ends the document: an empty text, or why it could not be made.
    QString Finish();

  private:
    bool NextPage();
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int pages_ = 0;
};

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
