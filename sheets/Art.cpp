// The stroke art of the sheet: the title banner and the silhouettes of the armour diagram.
#include "sheets/SheetParts.h"

namespace kestrel {

void DrawBanner(const SheetContext&) {}
void DrawSilhouettes(const SheetContext&) {}

} // namespace kestrel
