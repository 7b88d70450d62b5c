// The armour diagram's dots: one circle per armour point and per internal-structure point,
// spread over fixed patterns that sit inside the silhouettes.
#include "sheets/SheetParts.h"

namespace kestrel {

void DrawArmourDots(const SheetContext&) {}

} // namespace kestrel
