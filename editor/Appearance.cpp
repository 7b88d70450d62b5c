// The editor's widget style and default font.
#include "editor/Appearance.h"

#include "editor/EditorStyle.h"

#include <QApplication>

namespace kestrel {

bool SetUpAppearance() {
    const bool ok = SetUpFonts();
    QApplication::setStyle(new EditorStyle);
    QApplication::setFont(FaceFont("MS Sans Serif", 11));
    return ok;
}

} // namespace kestrel
