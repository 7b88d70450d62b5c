// The editor's widget style and default font.
#include "editor/Appearance.h"

#include "editor/EditorStyle.h"

#include <QApplication>
#include <clocale>

namespace kestrel {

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
