// The shipped faces as files beside the program: where SetUpFonts looks for them, and what it
// made of them, for the programs' tests.
#pragma once

#include <QByteArray>
#include <QStringList>

struct _FcPattern;

namespace kestrel {

// Where the forms' faces are looked for as files: the folder "fonts" beside the program, then
// the one the build filled (where programs run from the build folder, the tests, find them).
QStringList ShippedFontFolders();

enum class FontsRegistered {
    FromFiles,  // listed for Fontconfig as the files in one of the folders
    FromMemory, // handed to Qt from the program itself, where a file was missing
    No,         // not at all; the system's faces stand in
};

// SetUpFonts, looking for the faces' files in the folders given.
FontsRegistered SetUpFontsFrom(const QStringList& folders);

// The Fontconfig pattern of a shipped face (":/fonts/NAME.ttf") that SetUpFonts lists, with
// the file given; null for a face it does not list. The caller destroys it.
_FcPattern* ShippedFacePattern(const char* resource, const QByteArray& file);

} // namespace kestrel
