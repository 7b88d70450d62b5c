// A canvas that keeps every call.
#include "sheets/RecordingCanvas.h"

#include "sheets/Raster.h"

#include <algorithm>

namespace kestrel {

// Turns drawing calls into CanvasOp entries appended to Ops, so that a finished drawing can be
// searched as a plain list. The setters change the current pen, brush or font first and record
// afterwards, and each entry copies that whole state, so an entry can be checked without replaying
// the ones before it. TextWidth only measures and adds no entry. The reference returned here
// points into Ops and holds only until the next call is recorded.
CanvasOp& RecordingCanvas::Record(CanvasOp::Kind kind, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2) {
    CanvasOp& op = Ops.emplace_back();
    op.What = kind;
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    op.PenColour = pen_;
    op.PenWidth = penWidth_;
    op.BrushColour = brush_;
    op.Font = font_;
    return op;
}

void RecordingCanvas::SetPen(Colour colour, int32_t width) {
    pen_ = colour;
    penWidth_ = width;
    Record(CanvasOp::Kind::Pen, width);
}

void RecordingCanvas::SetBrush(Colour colour) {
    brush_ = colour;
    Record(CanvasOp::Kind::Brush);
}

void RecordingCanvas::SetFont(const SheetFont& font) {
    font_ = font;
    Record(CanvasOp::Kind::Font);
}

void RecordingCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Record(CanvasOp::Kind::Fill, left, top, right, bottom);
}

void RecordingCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    Record(CanvasOp::Kind::Text, x, y).Text = text;
}

int32_t RecordingCanvas::TextWidth(const std::string& text) {
    // Characters, not bytes: a UTF-8 continuation byte adds nothing.
    const auto characters =
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return static_cast<int32_t>(static_cast<double>(characters) * font_.PointSize * WidthPerPoint);
}

int32_t RecordingCanvas::TextAscent() {
    return static_cast<int32_t>(font_.PointSize * AscentPerPoint);
}

void RecordingCanvas::MoveTo(int32_t x, int32_t y) {
    Record(CanvasOp::Kind::Move, x, y);
}

void RecordingCanvas::LineTo(int32_t x, int32_t y) {
    Record(CanvasOp::Kind::Line, x, y);
}

void RecordingCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Record(CanvasOp::Kind::Ellipse, left, top, right, bottom);
}

void RecordingCanvas::DrawRaster(int32_t x, int32_t y, const Raster& raster) {
    Record(CanvasOp::Kind::Bitmap, x, y, raster.Width(), raster.Height());
}

std::vector<CanvasOp> RecordingCanvas::OfKind(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : Ops)
        if (op.What == kind) out.push_back(op);
    return out;
}

// The pointer leads into Ops, so a further drawing call may leave it dangling.
const CanvasOp* RecordingCanvas::FindText(const std::string& text) const {
    for (const CanvasOp& op : Ops)
        if (op.What == CanvasOp::Kind::Text && op.Text == text) return &op;
    return nullptr;
}

} // namespace kestrel
