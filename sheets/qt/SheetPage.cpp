// Laying out a page of record sheets, and drawing it as a PDF or a PNG.
#include "sheets/qt/SheetPage.h"

#include "qtshared/SaveFile.h"
#include "sheets/Raster.h"
#include "sheets/qt/QtCanvas.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstring>
#include <optional>

namespace kestrel {

namespace {

// One sheet unit is 1/1700 of the printable width, the constant taken in extended precision.
constexpr long double SheetUnit = 0.000588235294117647L;

// Paper and margins are fixed here for all three formats. Letter at 300 dpi gives a page of 2550
// by 3300 pixels and a printable area of 2400 by 3150 at (75, 75).
QPageLayout Layout(const PageSetup& setup) {
    return QPageLayout(
        QPageSize(setup.Paper), QPageLayout::Portrait,
        QMarginsF(PageMarginInches, PageMarginInches, PageMarginInches, PageMarginInches),
        QPageLayout::Inch);
}

// The image as 8-bit grey when every pixel is a grey; a null image when one is not.
QImage GreyImage(const QImage& image) {
    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull()) return {};
    grey.setDotsPerMeterX(image.dotsPerMeterX());
    grey.setDotsPerMeterY(image.dotsPerMeterY());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = grey.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(from[x]);
            if (r != qGreen(from[x]) || r != qBlue(from[x])) return {};
            to[x] = static_cast<uchar>(r);
        }
    }
    return grey;
}

bool DrawInto(QPaintDevice& device, const QRect& printable, const SheetPage& page) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    DrawSheetPage(painter, printable, page);
    // The canvas inside DrawSheetPage is gone by now, so the painter can end. Its result counts
    // because a device may finish its output only at this point.
    return painter.end();
}

QString WritePdf(QIODevice& file, const SheetPage& page, const PageSetup& setup) {
    QPdfWriter writer(&file);
    // Resolution and layout must be set before the painter begins, since the first page starts
    // with it.
    writer.setResolution(setup.Dpi);
    writer.setPageLayout(Layout(setup));
    writer.setCreator(QStringLiteral("Kestrel"));
    writer.setTitle(QStringLiteral("Record sheet"));
    // The painter of a PDF starts at the top-left of the printable area.
    const QRect printable(QPoint(0, 0), PrintableRect(setup).size());
    if (!DrawInto(writer, printable, page)) return QStringLiteral("the PDF could not be drawn");
    return {};
}

QString WritePng(QIODevice& file, const SheetPage& page, const PageSetup& setup) {
    QImage image(PagePixels(setup), QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("there is not enough memory for a %1 dpi image").arg(setup.Dpi);
    const int dotsPerMetre = static_cast<int>(std::lround(setup.Dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    if (!DrawInto(image, PrintableRect(setup), page))
        return QStringLiteral("the image could not be drawn");
    // A page of greys only (every sheet is) goes as an 8-bit grey PNG: a quarter of the bytes
    // to compress, the same pixels.
    const QImage grey = GreyImage(image);
    if (!(grey.isNull() ? image : grey).save(&file, "PNG"))
        return QStringLiteral("the PNG could not be written");
    return {};
}

} // namespace

std::vector<SheetPlacement> PagePlacements(const QRect& printable, size_t designs, bool lance) {
    const double scale = static_cast<double>(printable.width() * SheetUnit);
    if (designs <= 1 && !lance) return {SheetPlacement{printable.x(), printable.y(), scale}};
    const int halfWidth = printable.width() / 2;
    const int halfHeight = printable.height() / 2;
    std::vector<SheetPlacement> places;
    for (size_t k = 0; k < designs && k < 4; ++k)
        places.push_back({printable.x() + (k % 2 == 1 ? halfWidth : 0),
                          printable.y() + (k >= 2 ? halfHeight : 0), scale / 2});
    return places;
}

void DrawSheetPage(QPainter& painter, const QRect& printable, const SheetPage& page) {
    QtCanvas canvas(painter);
    DrawSheetPage(canvas, printable, page);
}

void DrawSheetPage(Canvas& canvas, const QRect& printable, const SheetPage& page) {
    const bool lance = page.IsLance();
    const std::vector<SheetPlacement> places =
        PagePlacements(printable, page.Designs.size(), lance);
    for (size_t k = 0; k < places.size() && k < page.Designs.size(); ++k)
        DrawRecordSheet(page.Designs[k], SheetOptions{page.InkSaver, lance}, places[k], canvas);
}

void DrawSheetPageAt(QPainter& painter, const QRect& printable, const SheetPage& page, int dpi) {
    const int deviceDpi = painter.device()->logicalDpiX();
    if (deviceDpi == dpi || deviceDpi <= 0 || dpi <= 0) {
        DrawSheetPage(painter, printable, page);
        return;
    }
    const double scale = static_cast<double>(deviceDpi) / dpi;
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
    painter.save();
    painter.scale(scale, scale);
    DrawSheetPage(
        painter,
        QRect(at(printable.x()), at(printable.y()), at(printable.width()), at(printable.height())),
        page);
    painter.restore();
}

std::optional<SheetFormat> FormatOfPath(const QString& path) {
    // Only the text after the last dot counts: "a.v2.PDF" is a PDF, "a.pdf.bak" is none.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return SheetFormat::Pdf;
    if (suffix == QLatin1String("png")) return SheetFormat::Png;
    if (suffix == QLatin1String("svg")) return SheetFormat::Svg;
    return std::nullopt;
}

QSize PagePixels(const PageSetup& setup) {
    return Layout(setup).fullRectPixels(setup.Dpi).size();
}

QRect PrintableRect(const PageSetup& setup) {
    return Layout(setup).paintRectPixels(setup.Dpi);
}

QByteArray RenderPage(const std::function<QString(QIODevice& out)>& write, QString& problem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    problem = write(buffer);
    buffer.close();
    if (problem.isEmpty() && bytes.isEmpty()) problem = QStringLiteral("the page came out empty");
    if (!problem.isEmpty()) bytes.clear();
    return bytes;
}

// Keeps the calls of a page as RecordedPage ops, measuring its texts on a QtCanvas over an
// image of the PDF's resolution (where a font's sizes come out as on the PDF's page).
class PageRecorder : public Canvas {
  public:
    explicit PageRecorder(const PageSetup& setup) : measure_(1, 1, QImage::Format_RGB32) {
        const int dotsPerMetre = static_cast<int>(std::lround(setup.Dpi / 0.0254));
        measure_.setDotsPerMeterX(dotsPerMetre);
        measure_.setDotsPerMeterY(dotsPerMetre);
        painter_.begin(&measure_);
        canvas_.emplace(painter_);
    }
    ~PageRecorder() override {
        canvas_.reset();
        painter_.end();
    }
    PageRecorder(const PageRecorder&) = delete;
    PageRecorder& operator=(const PageRecorder&) = delete;

    RecordedPage Page;

    void SetPen(Colour colour, int32_t width) override { Add(Kind::Pen, width).Ink = colour; }
    void SetBrush(Colour colour) override { Add(Kind::Brush).Ink = colour; }
    void SetFont(const SheetFont& font) override {
        Add(Kind::Font).Font = font;
        canvas_->SetFont(font);
    }
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        Add(Kind::Fill, left, top, right, bottom);
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override {
        Add(Kind::Text, x, y).Text = text;
    }
    int32_t TextWidth(const std::string& text) override { return canvas_->TextWidth(text); }
    int32_t TextAscent() override { return canvas_->TextAscent(); }
    void MoveTo(int32_t x, int32_t y) override { Add(Kind::Move, x, y); }
    void LineTo(int32_t x, int32_t y) override { Add(Kind::Line, x, y); }
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        Add(Kind::Ellipse, left, top, right, bottom);
    }
    void DrawRaster(int32_t x, int32_t y, const Raster& raster) override {
        if (raster.Width() <= 0 || raster.Height() <= 0) return;
        // The banners of a lance page are one bitmap: one image.
        if (image_.isNull() || pixels_ != raster.Pixels() || width_ != raster.Width()) {
            image_ = RasterImage(raster);
            pixels_ = raster.Pixels();
            width_ = raster.Width();
        }
        Add(Kind::Image, x, y).Image = image_;
    }
    double PixelScale() const override { return canvas_->PixelScale(); }

  private:
    using Kind = RecordedPage::Op::Kind;
    RecordedPage::Op& Add(Kind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
        RecordedPage::Op& op = Page.ops_.emplace_back();
        op.What = kind;
        op.A = a;
        op.B = b;
        op.C = c;
        op.D = d;
        return op;
    }

    QImage measure_;
    QPainter painter_;
    std::optional<QtCanvas> canvas_;
    QImage image_;
    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
};

// Whether two images of bitmaps (RasterImage) have the same pixels, compared as bytes (QImage's
// own comparison goes pixel by pixel).
bool SameBitmap(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size() || a.format() != b.format() ||
        a.colorTable() != b.colorTable())
        return false;
    const size_t bytes = (static_cast<size_t>(a.width()) * static_cast<size_t>(a.depth()) + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0) return false;
    return true;
}

RecordedPage RecordedPage::Record(const SheetPage& page, const PageSetup& setup) {
    PageRecorder recorder(setup);
    DrawSheetPage(recorder, QRect(QPoint(0, 0), PrintableRect(setup).size()), page);
    return std::move(recorder.Page);
}

void RecordedPage::Replay(QtCanvas& canvas, QImage& reuse) const {
    for (const Op& op : ops_) {
        switch (op.What) {
        case Op::Kind::Pen:
            canvas.SetPen(op.Ink, op.A);
            break;
        case Op::Kind::Brush:
            canvas.SetBrush(op.Ink);
            break;
        case Op::Kind::Font:
            canvas.SetFont(op.Font);
            break;
        case Op::Kind::Fill:
            canvas.FillRect(op.A, op.B, op.C, op.D);
            break;
        case Op::Kind::Text:
            canvas.TextOut(op.A, op.B, op.Text);
            break;
        case Op::Kind::Move:
            canvas.MoveTo(op.A, op.B);
            break;
        case Op::Kind::Line:
            canvas.LineTo(op.A, op.B);
            break;
        case Op::Kind::Ellipse:
            canvas.Ellipse(op.A, op.B, op.C, op.D);
            break;
        case Op::Kind::Image:
            // The same banner on every page: drawn from one QImage, a PDF holds it once.
            if (!SameBitmap(reuse, op.Image)) reuse = op.Image;
            canvas.DrawRasterImage(op.A, op.B, reuse);
            break;
        }
    }
}

struct PdfBook::Parts {
    std::unique_ptr<QPdfWriter> Writer;
    QPainter Painter;
    QRect Printable;
    QImage Image; // the last bitmap drawn
    bool Failed = false;
};

PdfBook::PdfBook(QIODevice& out, const PageSetup& setup, const QString& title) : parts_(new Parts) {
    parts_->Writer = std::make_unique<QPdfWriter>(&out);
    QPdfWriter& writer = *parts_->Writer;
    writer.setResolution(setup.Dpi);
    writer.setPageLayout(Layout(setup));
    writer.setCreator(QStringLiteral("Kestrel"));
    writer.setTitle(title);
    parts_->Printable = QRect(QPoint(0, 0), PrintableRect(setup).size());
}

PdfBook::~PdfBook() {
    if (parts_->Painter.isActive()) parts_->Painter.end();
}

bool PdfBook::NextPage() {
    if (parts_->Failed) return false;
    if (pages_ == 0) {
        parts_->Failed = !parts_->Painter.begin(parts_->Writer.get());
    } else {
        parts_->Failed = !parts_->Writer->newPage();
    }
    if (parts_->Failed) return false;
    ++pages_;
    return true;
}

bool PdfBook::Add(const SheetPage& page) {
    if (!NextPage()) return false;
    DrawSheetPage(parts_->Painter, parts_->Printable, page);
    return true;
}

bool PdfBook::Add(const RecordedPage& page) {
    if (!NextPage()) return false;
    QtCanvas canvas(parts_->Painter);
    page.Replay(canvas, parts_->Image);
    return true;
}

QString PdfBook::Finish() {
    if (pages_ == 0) return QStringLiteral("the book has no pages");
    if (parts_->Failed || !parts_->Painter.end())
        return QStringLiteral("the PDF could not be drawn");
    return {};
}

QByteArray RenderPdfPage(const SheetPage& page, const PageSetup& setup, QString& problem) {
    return RenderPage([&](QIODevice& out) { return WritePdf(out, page, setup); }, problem);
}

QByteArray RenderPngPage(const SheetPage& page, const PageSetup& setup, QString& problem) {
    return RenderPage([&](QIODevice& out) { return WritePng(out, page, setup); }, problem);
}

QString SaveSheetBytes(const QString& path, const QByteArray& bytes,
                       const std::vector<std::string>& keep) {
    SaveRules rules;
    rules.ThroughLink = true;
    rules.Keep = keep;
    return SaveBytes(QFile::encodeName(path).toStdString(), bytes, rules);
}

QString WritePdfFile(const QString& path, const SheetPage& page, const PageSetup& setup,
                     const std::vector<std::string>& keep) {
    QString problem;
    const QByteArray bytes = RenderPdfPage(page, setup, problem);
    return problem.isEmpty() ? SaveSheetBytes(path, bytes, keep) : problem;
}

} // namespace kestrel
