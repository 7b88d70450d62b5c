// The editor's widget style: the classic Windows look, drawn more cheaply where it can be.
#pragma once

#include <QProxyStyle>

namespace kestrel {

// The classic Windows look with a 13-pixel check box and 3 pixels before its caption, so that
// captions such as "Right Arm Actuators" fit their 113-pixel boxes. The two-pixel bevels of
// check boxes (ticked or not), push and tool buttons, scroll bars, the tree's and the name box's
// frames and the sunken frames, and the group box's one-pixel frame, are the bulk of what the
// stock style spends drawing the form: it strokes polylines and rectangles, where a painter at
// whole pixels can fill one-pixel rectangles with the same pixels. Anything else (antialiasing,
// scaling, translucent colours, other states) goes to the stock style.
class EditorStyle : public QProxyStyle {
  public:
    EditorStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

  private:
    bool DrawCheckBox(const QStyleOption& option, QPainter& painter) const;
    bool DrawToolButtonPanel(const QStyleOption& option, QPainter& painter,
                             const QWidget* widget) const;
    bool DrawFrame(const QStyleOption& option, QPainter& painter) const;
    bool DrawGroupBoxFrame(const QStyleOption& option, QPainter& painter) const;
    bool DrawButtonPanel(PrimitiveElement element, const QStyleOption& option,
                         QPainter& painter) const;
    bool DrawScrollBarPart(ControlElement element, const QStyleOption& option, QPainter& painter,
                           const QWidget* widget) const;
};

} // namespace kestrel
