// The data blocks of the sheet: critical hit table, armour and structure dots, inventory.
#include "sheets/SheetParts.h"

namespace kestrel {

void DrawCriticalTable(const SheetContext&) {}
void DrawArmourDots(const SheetContext&) {}
void DrawInventory(const SheetContext&) {}

} // namespace kestrel
