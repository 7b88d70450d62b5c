#include "editor/Appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QResource>

#include <fontconfig/fontconfig.h>

#include <clocale>

// Resources of a static library are registered by hand.
static void InitFontResources() {
    Q_INIT_RESOURCE(fonts);
}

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
    // The program sees only the fonts it carries, so it looks the same on every machine; this
    // also spares it reading the system's whole font configuration at every start.
    FcConfigSetCurrent(FcConfigCreate());
    InitFontResources();
    bool ok = true;
    for (const char* file :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        // The font stays where the program holds it; nothing is copied.
        const QResource font(QString::fromLatin1(file));
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                                        static_cast<qsizetype>(font.size()));
        ok = font.isValid() && font.compressionAlgorithm() == QResource::NoCompression &&
             QFontDatabase::addApplicationFontFromData(data) >= 0 && ok;
    }
    for (const char* face : {"MS Sans Serif", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(face), QString::fromLatin1(StandInFamily));
    QApplication::setStyle(new EditorStyle);
    QApplication::setFont(FaceFont("MS Sans Serif", 11));
    return ok;
}

QFont FaceFont(const char* face, int pixelHeight, bool bold) {
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace kestrel
