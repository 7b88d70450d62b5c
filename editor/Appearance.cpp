// The editor's widget style and default font.
#include "editor/Appearance.h"

#include <QApplication>
#include <QProxyStyle>
#include <clocale>

namespace kestrel {

namespace {

// The classic Windows look with a 13-pixel check box and 3 pixels before its caption, so
// that captions such as "Right Arm Actuators" fit their 113-pixel boxes.
class EditorStyle : public QProxyStyle {
  public:
    EditorStyle() : QProxyStyle(QString::fromLatin1("Windows")) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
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
};

} // namespace

bool SetUpAppearance() {
    // Qt takes the user's locale for the C library too; numbers are shown and written in the
    // C locale's format (a decimal point, never a comma) wherever they are formatted.
    std::setlocale(LC_NUMERIC, "C");
    const bool ok = SetUpFonts();
    QApplication::setStyle(new EditorStyle);
    QApplication::setFont(FaceFont("MS Sans Serif", 11));
    return ok;
}

} // namespace kestrel
