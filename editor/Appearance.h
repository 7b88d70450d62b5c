// How the program looks: the fonts that travel with it, and the widget style.
#pragma once

#include <QFont>

namespace kestrel {

// The family name of the embedded stand-in face.
inline constexpr const char* StandInFamily = "Liberation Sans";

// Call once after the application object exists and before any text is measured or drawn:
// hides the system's fonts, registers the embedded ones, maps the faces the forms ask for
// ("MS Sans Serif", "Arial") onto them and installs the style. Returns false when an embedded font
// could not be registered (the faces then fall back to the system's).
bool SetUpAppearance();

// A font of the face by its pixel height (the forms give heights in pixels at 96 dpi).
QFont FaceFont(const char* face, int pixelHeight, bool bold = false);

} // namespace kestrel
