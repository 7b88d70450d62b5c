// How the editor looks: the shipped fonts (qtshared/Fonts.h) and the widget style.
#pragma once

#include "qtshared/Fonts.h"

namespace kestrel {

// Call once after the application object exists and before any text is measured or drawn:
// sets up the shipped fonts (SetUpFonts), installs the style and the forms' default font.
// Returns false when an embedded font could not be registered (the faces then fall back to the
// system's).
bool SetUpAppearance();

} // namespace kestrel
