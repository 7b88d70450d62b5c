// The record sheet of one design, drawn on any Canvas at an offset and scale: the whole page
// for a single sheet, a quadrant at half scale for each design of a lance sheet.
#pragma once

#include "model/MechDesign.h"
#include "sheets/Canvas.h"

#include <cstdint>

namespace kestrel {

// The two ticks of the print dialog that change the drawing.
struct SheetOptions {
    bool InkSaver = false; // silver frames, white shadows, no solid fills
    bool Lance = false;    // 1-pixel pen, every font at half its point size
};

// Where and how large: a point (x, y) in sheet units (the sheet is 1700 units wide) lands on
// device pixel (trunc(XOffset + x * Scale), trunc(YOffset + y * Scale)).
struct SheetPlacement {
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    double Scale = 1.0;
};

// Draws the complete sheet of the design; changes nothing but the canvas.
void DrawRecordSheet(const MechDesign& d, const SheetOptions& options, const SheetPlacement& place,
                     Canvas& canvas);

} // namespace kestrel
