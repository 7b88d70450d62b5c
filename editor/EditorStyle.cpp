// The editor's widget style.
#include "editor/EditorStyle.h"

#include <QFrame>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

namespace kestrel {

namespace {

// Whether a one-pixel pen stroke at whole coordinates covers exactly the pixels a one-pixel
// rectangle fills there.
bool AtWholePixels(const QPainter& painter) {
    if (painter.testRenderHint(QPainter::Antialiasing)) return false;
    if (painter.device() == nullptr || painter.device()->devicePixelRatio() != 1) return false;
    const QTransform& t = painter.worldTransform();
    return t.type() <= QTransform::TxTranslate && std::floor(t.dx()) == t.dx() &&
           std::floor(t.dy()) == t.dy();
}

struct Shades {
    QColor Outer1, Outer2, Inner1, Inner2;
};

bool Opaque(const Shades& s) {
    return s.Outer1.alpha() == 255 && s.Outer2.alpha() == 255 && s.Inner1.alpha() == 255 &&
           s.Inner2.alpha() == 255;
}

// The two-pixel bevel: Outer1 along the top and left, Outer2 along the bottom and right, and
// the inner ring likewise; the inside filled when fill is given.
//   1 1 1 1 1 2
//   1 3 3 3 4 2
//   1 3 F F 4 2
//   1 4 4 4 4 2
//   2 2 2 2 2 2
void FillBevel(QPainter& p, const QRect& r, const Shades& s, const QBrush* fill) {
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w < 2 || h < 2) return;
    if (fill != nullptr && fill->style() == Qt::SolidPattern && fill->color().alpha() == 255 &&
        w > 4 && h > 4) {
        // Filled with an opaque colour, the bevel is five nested rectangles, each covering the
        // last but for its own edges: fewer, larger fills than eight lines and the inside.
        p.fillRect(x, y, w, h, s.Outer2);
        p.fillRect(x, y, w - 1, h - 1, s.Outer1);
        p.fillRect(x + 1, y + 1, w - 2, h - 2, s.Inner2);
        p.fillRect(x + 1, y + 1, w - 3, h - 3, s.Inner1);
        p.fillRect(x + 2, y + 2, w - 4, h - 4, fill->color());
        return;
    }
    p.fillRect(x, y, 1, h - 1, s.Outer1);
    p.fillRect(x + 1, y, w - 2, 1, s.Outer1);
    p.fillRect(x, y + h - 1, w, 1, s.Outer2);
    p.fillRect(x + w - 1, y, 1, h - 1, s.Outer2);
    if (w > 4 && h > 4) {
        p.fillRect(x + 1, y + 1, 1, h - 3, s.Inner1);
        p.fillRect(x + 2, y + 1, w - 4, 1, s.Inner1);
        p.fillRect(x + 1, y + h - 2, w - 2, 1, s.Inner2);
        p.fillRect(x + w - 2, y + 1, 1, h - 3, s.Inner2);
        if (fill != nullptr) p.fillRect(QRect(x + 2, y + 2, w - 4, h - 4), *fill);
    }
}

Shades PanelShades(const QPalette& pal, bool sunken) {
    if (sunken)
        return {pal.dark().color(), pal.light().color(), pal.shadow().color(),
                pal.midlight().color()};
    return {pal.light().color(), pal.shadow().color(), pal.midlight().color(), pal.dark().color()};
}

Shades ButtonShades(const QPalette& pal, bool sunken) {
    if (sunken)
        return {pal.shadow().color(), pal.light().color(), pal.dark().color(),
                pal.button().color()};
    return {pal.light().color(), pal.shadow().color(), pal.button().color(), pal.dark().color()};
}

bool TryBevel(QPainter& p, const QRect& r, const Shades& s, const QBrush* fill) {
    if (!AtWholePixels(p) || !Opaque(s)) return false;
    FillBevel(p, r, s, fill);
    return true;
}

// The one-pixel sunken rectangle of a group box: a dark ring one pixel short of the bottom and
// right, and a light one inside it that reaches the bottom and right edges.
bool TryShadeRect(QPainter& p, const QRect& r, const QColor& dark, const QColor& light) {
    if (!AtWholePixels(p) || dark.alpha() != 255 || light.alpha() != 255) return false;
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w < 5 || h < 5) return false; // smaller, the stock lines run backwards
    p.fillRect(x, y, w - 1, 1, dark);
    p.fillRect(x, y + h - 2, w - 1, 1, dark);
    p.fillRect(x, y + 1, 1, h - 3, dark);
    p.fillRect(x + w - 2, y + 1, 1, h - 3, dark);
    p.fillRect(x + 1, y + 1, w - 3, 1, light);
    p.fillRect(x + 1, y + 2, 1, h - 4, light);
    p.fillRect(x, y + h - 1, w, 1, light);
    p.fillRect(x + w - 1, y, 1, h - 1, light);
    return true;
}

} // namespace

EditorStyle::EditorStyle() : QProxyStyle(QString::fromLatin1("Windows")) {}

int EditorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 13;
    case PM_CheckBoxLabelSpacing:
        return 3;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

bool EditorStyle::DrawCheckBox(const QStyleOption& option, QPainter& painter) const {
    const QStyle::State state = option.state;
    QBrush fill;
    if (state & State_NoChange)
        fill = QBrush(option.palette.base().color(), Qt::Dense4Pattern);
    else if (state & State_Sunken)
        fill = option.palette.button();
    else if (state & State_Enabled)
        fill = option.palette.base();
    else
        fill = option.palette.window();
    if (!TryBevel(painter, option.rect, PanelShades(option.palette, true), &fill)) return false;
    if (state & State_Off) return true;
    // The tick is the stock style's polygon, scaled to the box.
    const QRectF r = option.rect;
    const qreal h = r.width() / 12.0;
    const qreal v = r.height() / 12.0;
    QPointF points[6];
    points[0] = {r.x() + 3.5 * h, r.y() + 5.5 * v};
    points[1] = {points[0].x(), points[0].y() + 2 * v};
    points[2] = {points[1].x() + 2 * h, points[1].y() + 2 * v};
    points[3] = {points[2].x() + 4 * h, points[2].y() - 4 * v};
    points[4] = {points[3].x(), points[3].y() - 2 * v};
    points[5] = {points[4].x() - 4 * h, points[4].y() + 4 * v};
    painter.save();
    painter.setPen(QPen(option.palette.text().color(), 0));
    painter.setBrush(option.palette.text().color());
    painter.drawPolygon(points, 6);
    painter.restore();
    return true;
}

bool EditorStyle::DrawToolButtonPanel(const QStyleOption& option, QPainter& painter,
                                      const QWidget* widget) const {
    const QStyle::State state = option.state;
    // A raised tool button has the push button's bevel; the flat and dock title kinds differ.
    if ((state & State_AutoRaise) || !(state & (State_Raised | State_Sunken | State_On)))
        return false;
    if (widget != nullptr && widget->inherits("QDockWidgetTitleButton")) return false;
    const QPalette& pal = option.palette;
    const QBrush fill = !(state & State_Sunken) && (state & State_On)
                            ? QBrush(pal.light().color(), Qt::Dense4Pattern)
                            : pal.brush(QPalette::Button);
    return TryBevel(painter, option.rect, ButtonShades(pal, state & (State_Sunken | State_On)),
                    &fill);
}

bool EditorStyle::DrawFrame(const QStyleOption& option, QPainter& painter) const {
    if (qstyleoption_cast<const QStyleOptionFrame*>(&option) == nullptr) return false;
    const QStyle::State state = option.state;
    const QPalette& pal = option.palette;
    if (state & State_Raised)
        return TryBevel(painter, option.rect, ButtonShades(pal, state & State_Sunken), nullptr);
    Shades shades = PanelShades(pal, state & State_Sunken);
    // A sunken frame's inner light edge is the window's colour, so that it melts into the form.
    if (state & State_Sunken) shades.Inner2 = pal.window().color();
    return TryBevel(painter, option.rect, shades, nullptr);
}

bool EditorStyle::DrawGroupBoxFrame(const QStyleOption& option, QPainter& painter) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    if (frame == nullptr || (frame->features & QStyleOptionFrame::Flat) || frame->lineWidth != 1 ||
        frame->midLineWidth != 0)
        return false;
    return TryShadeRect(painter, frame->rect, frame->palette.dark().color(),
                        frame->palette.light().color());
}

bool EditorStyle::DrawButtonPanel(PrimitiveElement element, const QStyleOption& option,
                                  QPainter& painter) const {
    const QStyle::State state = option.state;
    const QPalette& pal = option.palette;
    const bool pressed = state & (State_Sunken | State_On);
    if (!(state & (State_Raised | State_On | State_Sunken))) return false;
    const QBrush fill = !(state & State_Sunken) && (state & State_On)
                            ? QBrush(pal.light().color(), Qt::Dense4Pattern)
                            : pal.brush(QPalette::Button);
    if (element == PE_PanelButtonCommand) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        if (button == nullptr) return false;
        if ((button->features & QStyleOptionButton::DefaultButton) && (state & State_Sunken))
            return false;
        return TryBevel(painter, option.rect, ButtonShades(pal, pressed), &fill);
    }
    if (!AtWholePixels(painter)) return false;
    painter.setBrushOrigin(option.rect.topLeft());
    return TryBevel(painter, option.rect, ButtonShades(pal, pressed),
                    element == PE_PanelButtonBevel ? &fill : nullptr);
}

void EditorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (option != nullptr && painter != nullptr) {
        switch (element) {
        case PE_IndicatorCheckBox:
            if (DrawCheckBox(*option, *painter)) return;
            break;
        case PE_PanelButtonTool:
            if (DrawToolButtonPanel(*option, *painter, widget)) return;
            break;
        case PE_Frame:
            if (DrawFrame(*option, *painter)) return;
            break;
        case PE_FrameGroupBox:
            if (DrawGroupBoxFrame(*option, *painter)) return;
            break;
        case PE_PanelButtonCommand:
        case PE_PanelButtonBevel:
        case PE_FrameButtonBevel:
            if (DrawButtonPanel(element, *option, *painter)) return;
            break;
        default:
            break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void EditorStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (element == CE_ShapedFrame && painter != nullptr) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame != nullptr && frame->frameShape == QFrame::WinPanel &&
            (frame->state & (State_Sunken | State_Raised)) &&
            TryBevel(*painter, frame->rect,
                     PanelShades(frame->palette, frame->state & State_Sunken), nullptr))
            return;
    }
    if ((element == CE_ScrollBarAddLine || element == CE_ScrollBarSubLine ||
         element == CE_ScrollBarSlider) &&
        option != nullptr && painter != nullptr &&
        DrawScrollBarPart(element, *option, *painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

bool EditorStyle::DrawScrollBarPart(ControlElement element, const QStyleOption& option,
                                    QPainter& painter, const QWidget* widget) const {
    const QStyle::State state = option.state;
    if (element == CE_ScrollBarSlider ? !(state & State_Enabled) : bool(state & State_Sunken))
        return false;
    // The scroll bar's buttons swap the button and light colours of the push button's bevel.
    const QPalette& pal = option.palette;
    const bool pressed = element != CE_ScrollBarSlider && (state & State_On);
    const Shades shades = pressed ? Shades{pal.shadow().color(), pal.button().color(),
                                           pal.dark().color(), pal.light().color()}
                                  : Shades{pal.button().color(), pal.shadow().color(),
                                           pal.light().color(), pal.dark().color()};
    if (!TryBevel(painter, option.rect, shades, &pal.brush(QPalette::Button))) return false;
    if (element == CE_ScrollBarSlider) return true;

    PrimitiveElement arrow;
    const bool add = element == CE_ScrollBarAddLine;
    if (state & State_Horizontal) {
        const bool leftToRight = option.direction == Qt::LeftToRight;
        arrow = add == leftToRight ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft;
    } else {
        arrow = add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp;
    }
    QStyleOption arrowOption = option;
    arrowOption.rect = option.rect.adjusted(4, 4, -4, -4);
    proxy()->drawPrimitive(arrow, &arrowOption, &painter, widget);
    return true;
}

} // namespace kestrel
