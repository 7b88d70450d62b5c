// The fonts that travel with the program: the faces the forms and the record sheet ask for
// ("MS Sans Serif", "Arial", "BTTall", "HelmetCondensed") mapped onto open-licensed stand-ins
// embedded in the program, so that screen, PDF and printer look the same on every machine.
#pragma once

#include <QFont>
#include <QString>

namespace kestrel {

// The family names of the embedded stand-ins.
inline constexpr const char* StandInFamily = "Liberation Sans"; // "MS Sans Serif", "Arial"
// "BTTall", and "HelmetCondensed" (which the sheet asks for in bold): the sheet's texts are laid
// out for narrow faces, and wider condensed faces run past their blocks.
inline constexpr const char* TallFamily = "Liberation Sans Narrow";
inline constexpr const char* CondensedFamily = TallFamily;

// Call once after the (GUI) application object exists and before any text is measured or
// drawn: hides the system's fonts where Fontconfig allows it, registers the forms' embedded
// faces with Qt and maps every face onto its stand-in. Returns false when an embedded font could
// not be registered (its faces then fall back to the system's).
bool SetUpFonts();

// Registers the sheet's faces ("BTTall", "HelmetCondensed") on the first call, after SetUpFonts;
// the canvas that draws a sheet calls it. Returns false when they could not be registered.
bool SetUpSheetFonts();

// The stand-in family that a face name resolves to; the face itself when it is none of ours.
QString StandInFor(const QString& face);

// Space above the glyphs, in ems, that a text cell of the face has beyond its stand-in's: the
// tall face's cell has room above its capitals, which the sheet's heading tabs cover.
double ExtraLeading(const QString& face);

// Height in ems of a whole text cell of the face, where it is taller than its stand-in's (0 where
// the stand-in's own cell serves): the tall face's cell reaches down to the lower bars of the
// sheet's heading tabs, which its opaque background fills.
double CellHeight(const QString& face);

// True for a face whose stand-in is drawn with its whole text cell in the em of the nominal
// size: the condensed face's lists leave no room for a taller cell.
bool CellInEm(const QString& face);

// A font of the face by its pixel height (the forms give heights in pixels at 96 dpi).
QFont FaceFont(const char* face, int pixelHeight, bool bold = false);

} // namespace kestrel
