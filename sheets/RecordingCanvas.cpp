// A canvas that keeps every call.
#include "sheets/RecordingCanvas.h"

#include "sheets/Raster.h"

namespace kestrel {

CanvasOp RecordingCanvas::Make(CanvasOp::Kind kind) const {
    CanvasOp op;
    op.What = kind;
    op.PenColour = pen_;
    op.PenWidth = penWidth_;
    op.BrushColour = brush_;
    op.Font = font_;
    return op;
}

void RecordingCanvas::SetPen(Colour colour, int32_t width) {
    pen_ = colour;
    penWidth_ = width;
    CanvasOp op = Make(CanvasOp::Kind::Pen);
    op.X1 = width;
    Ops.push_back(op);
}

void RecordingCanvas::SetBrush(Colour colour) {
    brush_ = colour;
    Ops.push_back(Make(CanvasOp::Kind::Brush));
}

void RecordingCanvas::SetFont(const SheetFont& font) {
    font_ = font;
    Ops.push_back(Make(CanvasOp::Kind::Font));
}

void RecordingCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    CanvasOp op = Make(CanvasOp::Kind::Fill);
    op.X1 = left;
    op.Y1 = top;
    op.X2 = right;
    op.Y2 = bottom;
    Ops.push_back(op);
}

void RecordingCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    CanvasOp op = Make(CanvasOp::Kind::Text);
    op.X1 = x;
    op.Y1 = y;
    op.Text = text;
    Ops.push_back(op);
}

int32_t RecordingCanvas::TextWidth(const std::string& text) {
    return static_cast<int32_t>(static_cast<double>(text.size()) * font_.PointSize * WidthPerPoint);
}

void RecordingCanvas::MoveTo(int32_t x, int32_t y) {
    CanvasOp op = Make(CanvasOp::Kind::Move);
    op.X1 = x;
    op.Y1 = y;
    Ops.push_back(op);
}

void RecordingCanvas::LineTo(int32_t x, int32_t y) {
    CanvasOp op = Make(CanvasOp::Kind::Line);
    op.X1 = x;
    op.Y1 = y;
    Ops.push_back(op);
}

void RecordingCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    CanvasOp op = Make(CanvasOp::Kind::Ellipse);
    op.X1 = left;
    op.Y1 = top;
    op.X2 = right;
    op.Y2 = bottom;
    Ops.push_back(op);
}

void RecordingCanvas::DrawRaster(int32_t x, int32_t y, const Raster& raster) {
    CanvasOp op = Make(CanvasOp::Kind::Bitmap);
    op.X1 = x;
    op.Y1 = y;
    op.X2 = raster.Width();
    op.Y2 = raster.Height();
    Ops.push_back(op);
}

std::vector<CanvasOp> RecordingCanvas::OfKind(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : Ops)
        if (op.What == kind) out.push_back(op);
    return out;
}

const CanvasOp* RecordingCanvas::FindText(const std::string& text) const {
    for (const CanvasOp& op : Ops)
        if (op.What == CanvasOp::Kind::Text && op.Text == text) return &op;
    return nullptr;
}

} // namespace kestrel
