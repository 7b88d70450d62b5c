// The armour diagram's dots: one circle per armour point and per internal-structure point,
// spread over fixed patterns that sit inside the silhouettes.
#include "sheets/DotTemplates.h"
#include "sheets/SheetParts.h"

namespace kestrel {

// Turns the design's armour and structure values into circles. DrawArmourDots walks DotGroups in
// table order; a row pairs a template with one element of Armour or Internal, and left and right
// locations share a template, the right one mirrored. Head structure has no row here: its circles
// are fixed and come last.
const DotGroup DotGroups[DotGroupCount] = {
    {&ArmourLADots, false, false, ArmLA},  {&ArmourLADots, true, false, ArmRA},
    {&ArmourLRDots, false, false, ArmLR},  {&ArmourLRDots, true, false, ArmRR},
    {&ArmourCRDots, false, false, ArmCR},  {&ArmourLLDots, false, false, ArmLL},
    {&ArmourLLDots, true, false, ArmRL},   {&ArmourLTDots, false, false, ArmLT},
    {&ArmourLTDots, true, false, ArmRT},   {&ArmourHDDots, false, false, ArmHD},
    {&ArmourCTDots, false, false, ArmCT},  {&InternalLADots, false, true, LocLA},
    {&InternalLADots, true, true, LocRA},  {&InternalLLDots, false, true, LocLL},
    {&InternalLLDots, true, true, LocRL},  {&InternalCTDots, false, true, LocCT},
    {&InternalLTDots, false, true, LocLT}, {&InternalLTDots, true, true, LocRT},
};

void DrawArmourDots(const SheetContext& sheet) {
    Canvas& page = sheet.Page;
    page.SetPen(Black, sheet.Style.PenWidth);
    page.SetBrush(White);
    for (const DotGroup& g : DotGroups) {
        const DotTemplate& t = *g.Template;
        const int32_t n =
            g.Structure ? sheet.Design.Internal[g.Index] : sheet.Design.Armour[g.Index];
        for (int32_t i = 0; i < n; ++i) {
            // SpreadPosition keeps the index below M because i + 1 is less than n + 1. With 3
            // points over 10 positions the dots take positions 2, 5 and 7.
            const DotPosition& p = t.Positions[SpreadPosition(i, n, t.M)];
            const int32_t x = DotLeft(t, g.Mirrored, p.X);
            page.Ellipse(sheet.X(x), sheet.Y(p.Y), sheet.X(x + t.D), sheet.Y(p.Y + t.D));
        }
    }
    for (const auto& c : HeadStructureCircles)
        page.Ellipse(sheet.X(c[0]), sheet.Y(c[1]), sheet.X(c[2]), sheet.Y(c[3]));
}

} // namespace kestrel
