// The editor's style: the classic Windows look with a check box small enough for the form's
// captions to fit their boxes.
#include "editor/EditorStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <memory>

namespace kestrel {
namespace {

TEST(EditorStyle, CheckBoxCaptionsFitTheirBoxes) {
    EditorStyle editor;
    const QStyle& style = editor; // the defaults of the arguments are QStyle's
    EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorWidth), 13);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorHeight), 13);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing), 3);
    // The other metrics are the stock style's.
    const std::unique_ptr<QStyle> stock(new QProxyStyle(QString::fromLatin1("Windows")));
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent),
              stock->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth),
              stock->pixelMetric(QStyle::PM_DefaultFrameWidth));

    // The application runs with the editor's style and font: in the form's 113-pixel check
    // boxes, the longest caption fits the room the style leaves for it.
    ASSERT_NE(dynamic_cast<const EditorStyle*>(QApplication::style()), nullptr);
    QCheckBox box(QString::fromLatin1("Right Arm Actuators"));
    box.setGeometry(0, 0, 113, 17);
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect room = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    EXPECT_GE(room.width(), box.fontMetrics().horizontalAdvance(box.text()));
}

} // namespace
} // namespace kestrel
