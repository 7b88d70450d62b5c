// The editor's widget style.
#include "editor/EditorStyle.h"

namespace kestrel {

// The named style is the base that QProxyStyle forwards to, so every call to a QProxyStyle method
// below ends in the stock Windows drawing.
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

} // namespace kestrel
