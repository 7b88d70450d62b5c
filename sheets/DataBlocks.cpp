// The data blocks of the sheet: the critical hit table, the weapons inventory and the ammunition
// list.
#include "sheets/SheetParts.h"

namespace kestrel {

void DrawCriticalTable(const SheetContext&) {}
void DrawInventory(const SheetContext&) {}

} // namespace kestrel
