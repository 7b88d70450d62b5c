// The editor's style draws its cheap bevels with exactly the stock style's pixels.
#include "editor/EditorStyle.h"

#include "Pictures.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using Draw = std::function<void(QStyle& style, QPainter& painter)>;

// Gives each drawing its own image and painter, so a clip set by one case cannot reach the next.
// The transform is set before draw runs, so the rectangles and clip regions of a Case are in
// logical coordinates and shift or scale with it.
QImage Render(QStyle& style, const Draw& draw, const QTransform& transform) {
    QImage image(40, 30, QImage::Format_RGB32);
    // Wherever a style paints nothing this green stays, so a pixel that one style fills and the
    // other leaves out shows up as a difference.
    image.fill(QColor(10, 200, 30));
    QPainter painter(&image);
    painter.setTransform(transform);
    draw(style, painter);
    painter.end();
    return image;
}

// Paint runs eight times, for two styles under four transforms, so it must give the same drawing
// each time. It has to hold what it needs by value, as the loop variables it was made from are
// gone by then.
struct Case {
    std::string Name;
    Draw Paint;
};

// Wraps round after ten entries, so 10 would give the first state again; k must not be negative.
// Entries 5, 6 and 9 leave out State_Enabled and so cover the disabled look.
QStyle::State StateOf(int k) {
    static const QStyle::State states[] = {
        QStyle::State_Enabled | QStyle::State_Off,
        QStyle::State_Enabled | QStyle::State_On,
        QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_Off,
        QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On,
        QStyle::State_Enabled | QStyle::State_NoChange,
        QStyle::State_Off,
        QStyle::State_On,
        QStyle::State_Enabled | QStyle::State_Raised,
        QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_On,
        QStyle::State_None,
    };
    return states[k % 10];
}

// Crosses every rectangle and state with each kind of drawing. One such pair gives 4 primitives, 2
// command buttons, 12 scroll bar parts, 3 tool buttons, 12 frame primitives and 2 shaped frames,
// 35 in all, so 4 rectangles by 10 states make 1400 cases.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    // The last two test bevels with no room: a two-pixel border on both sides needs 4 pixels, so
    // it leaves no interior in the 4 by 4 rectangle and overlaps itself in the width of 2, where
    // the order of the lines decides which colour stays.
    const QRect rects[] = {QRect(3, 4, 13, 13), QRect(1, 2, 30, 20), QRect(5, 5, 4, 4),
                           QRect(0, 0, 2, 6)};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 10; ++k) {
            const QRect rect = rects[r];
            const QStyle::State state = StateOf(k);
            const std::string at = " rect " + std::to_string(r) + " state " + std::to_string(k);
            for (QStyle::PrimitiveElement element :
                 {QStyle::PE_IndicatorCheckBox, QStyle::PE_PanelButtonBevel,
                  QStyle::PE_FrameButtonBevel, QStyle::PE_PanelButtonTool})
                cases.push_back({"primitive " + std::to_string(element) + at,
                                 [=](QStyle& style, QPainter& painter) {
                                     QStyleOption option;
                                     option.rect = rect;
                                     option.state = state;
                                     style.drawPrimitive(element, &option, &painter);
                                 }});
            for (bool isDefault : {false, true})
                cases.push_back({"button" + std::string(isDefault ? " default" : "") + at,
                                 [=](QStyle& style, QPainter& painter) {
                                     QStyleOptionButton option;
                                     option.rect = rect;
                                     option.state = state;
                                     if (isDefault)
                                         option.features = QStyleOptionButton::DefaultButton;
                                     style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option,
                                                         &painter);
                                 }});
            for (QStyle::ControlElement element :
                 {QStyle::CE_ScrollBarAddLine, QStyle::CE_ScrollBarSubLine,
                  QStyle::CE_ScrollBarSlider})
                for (bool horizontal : {false, true})
                    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
                        cases.push_back(
                            {"scroll bar " + std::to_string(element) +
                                 (horizontal ? " across" : "") +
                                 (direction == Qt::RightToLeft ? " right to left" : "") + at,
                             [=](QStyle& style, QPainter& painter) {
                                 QStyleOption option;
                                 option.rect = rect;
                                 // The style tells across from upright by this flag, not by the
                                 // shape of rect. The direction counts as well, since the arrow of
                                 // an across bar turns round from right to left.
                                 option.state = state | (horizontal ? QStyle::State_Horizontal
                                                                    : QStyle::State_None);
                                 option.direction = direction;
                                 style.drawControl(element, &option, &painter);
                             }});
            // The first two entries are wrapped in QStyle::State because a braced list in a
            // range-for needs a single type, and a bare flag has a different one from two flags
            // joined. Unlike the plain option used for PE_PanelButtonTool above, this one is a
            // QStyleOptionToolButton, which a style can tell by its type.
            for (QStyle::State extra :
                 {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_AutoRaise),
                  QStyle::State_AutoRaise | QStyle::State_MouseOver})
                cases.push_back({"tool button " + std::to_string(extra) + at,
                                 [=](QStyle& style, QPainter& painter) {
                                     QStyleOptionToolButton option;
                                     option.rect = rect;
                                     option.state = state | extra;
                                     style.drawPrimitive(QStyle::PE_PanelButtonTool, &option,
                                                         &painter);
                                 }});
            // The frames of the tree and the name box, and the group box's, also under the clip
            // that leaves its title out.
            for (QStyle::PrimitiveElement element :
                 {QStyle::PE_Frame, QStyle::PE_PanelLineEdit, QStyle::PE_FrameGroupBox})
                for (int lineWidth : {1, 2})
                    for (bool clipped : {false, true})
                        cases.push_back({"frame primitive " + std::to_string(element) + " line " +
                                             std::to_string(lineWidth) +
                                             (clipped ? " clipped" : "") + at,
                                         [=](QStyle& style, QPainter& painter) {
                                             QStyleOptionFrame option;
                                             option.rect = rect;
                                             option.state = state;
                                             option.lineWidth = lineWidth;
                                             // The hole covers x 4 to 12 and y 0 to 5. It breaks
                                             // the top edge of the first two rectangles, takes the
                                             // whole top row of the third (x 5 to 8 at y 5) and
                                             // misses the last, which ends at x 1.
                                             if (clipped)
                                                 painter.setClipRegion(QRegion(0, 0, 40, 30) -
                                                                       QRegion(4, 0, 9, 6));
                                             style.drawPrimitive(element, &option, &painter);
                                         }});
            for (int shape : {int{QFrame::WinPanel}, int{QFrame::Panel}})
                cases.push_back(
                    {"frame " + std::to_string(shape) + at, [=](QStyle& style, QPainter& painter) {
                         QStyleOptionFrame option;
                         option.rect = rect;
                         option.state = state;
                         option.frameShape = static_cast<QFrame::Shape>(shape);
                         option.lineWidth = 2;
                         style.drawControl(QStyle::CE_ShapedFrame, &option, &painter);
                     }});
        }
    return cases;
}

TEST(EditorStyle, BevelsMatchTheStockStylePixelForPixel) {
    EditorStyle editor;
    const std::unique_ptr<QStyle> stock(
        new QProxyStyle(QString::fromLatin1("Windows"))); // the style the editor's builds on
    // Whole-pixel offsets take the cheap path; a half-pixel one and a scale go to the stock one.
    const QTransform transforms[] = {QTransform(), QTransform::fromTranslate(3, 2),
                                     QTransform::fromTranslate(0.5, 0.5),
                                     QTransform::fromScale(1.5, 1.5)};
    // EXPECT and not ASSERT, so one run lists every drawing that differs among the 5600
    // comparisons (1400 cases under 4 transforms). The m11 in the message is the horizontal scale,
    // 1 for all but the last transform.
    for (const Case& c : Cases())
        for (const QTransform& t : transforms)
            EXPECT_EQ(Differing(Render(editor, c.Paint, t), Render(*stock, c.Paint, t)), "")
                << c.Name << " at " << t.dx() << "," << t.dy() << " scale " << t.m11();
}

} // namespace
} // namespace kestrel
