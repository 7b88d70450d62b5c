// The editor's widget style: the classic Windows look with the form's check box size.
#pragma once

#include <QProxyStyle>

namespace kestrel {

// The classic Windows look with a 13-pixel check box and 3 pixels before its caption, so that
// captions such as "Right Arm Actuators" fit their 113-pixel boxes.
class EditorStyle : public QProxyStyle {
  public:
    EditorStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};

} // namespace kestrel
