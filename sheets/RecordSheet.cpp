// The record sheet's layout: frames, labels, headings, heat scale and "Mech Data" texts, with
// the art and data blocks drawn in their places in the order of drawing.
#include "sheets/RecordSheet.h"

#include "sheets/SheetParts.h"

namespace kestrel {

void DrawRecordSheet(const MechDesign& d, const SheetOptions& options, const SheetPlacement& place,
                     Canvas& canvas) {
    const SheetContext sheet{d, options, place, SheetStyle::For(options), canvas};
    canvas.SetPen(Black, sheet.Style.PenWidth);
    DrawBanner(sheet);
    DrawSilhouettes(sheet);
    DrawCriticalTable(sheet);
    DrawArmourDots(sheet);
    DrawInventory(sheet);
}

} // namespace kestrel
