// The data blocks of the sheet: the critical hit table, the weapons inventory and the ammunition
// list. Slot lines are the editor's own (SlotLabel), so a sheet reads as the location lists do.
#include "model/Options.h"
#include "model/Placement.h"
#include "model/Slots.h"
#include "model/Weight.h"
#include "sheets/SheetParts.h"

#include <algorithm>

namespace kestrel {

namespace {

struct SheetPoint {
    int32_t X;
    int32_t Y;
};

// Top-left of the first slot line of each location, by location index.
constexpr SheetPoint CritBlockOrigin[LocationCount] = {
    {478, 1262}, {135, 1155}, {135, 1542}, {478, 1490},
    {784, 1542}, {784, 1155}, {135, 1925}, {784, 1925},
};

constexpr int32_t TSMOrder[LocationCount] = {LocLL, LocRL, LocLA, LocRA,
                                             LocLT, LocRT, LocCT, LocHD};
constexpr int32_t FerroOrder[LocationCount] = {LocLT, LocRT, LocCT, LocLA,
                                               LocRA, LocLL, LocRL, LocHD};
constexpr int32_t EndoOrder[LocationCount] = {LocRT, LocLT, LocCT, LocRA,
                                              LocLA, LocRL, LocLL, LocHD};

// Takes needed slots from the locations in order, each offering its free slots less what the
// options before took; what is left after the last location is dropped.
void Distribute(const MechDesign& d, int32_t needed, const int32_t (&order)[LocationCount],
                const int32_t* taken1, const int32_t* taken2, int32_t* counts) {
    for (int32_t loc : order) {
        if (needed <= 0) return;
        const int32_t offer = std::max(d.FreeSlots[loc] - taken1[loc] - taken2[loc], 0);
        counts[loc] = std::min(needed, offer);
        needed -= counts[loc];
    }
}

// The item entry behind a slot code, or -1 for a fixed slot or an entry not in use.
int32_t EntryOf(const MechDesign& d, int32_t code) {
    const int32_t entry = EntryOfSlot(d, code);
    return entry >= 0 && *ItemName(d, entry) != '\0' ? entry : -1;
}

bool IsAmmo(const MechDesign& d, int32_t entry) {
    return IsAmmoRow(d.Items[entry].Row);
}

// The other location of a spread weapon's line, else -1.
int32_t SpreadPartner(const MechDesign& d, int32_t location, int32_t slot) {
    const int32_t code = d.Slots[location][slot];
    return EntryOf(d, code) < 0 ? -1 : OtherSpreadLocation(d, location, code);
}

// One inventory line for the item whose first slot in the location is slot, or nothing.
// Identical lines in one location make one line with their number; a weapon spread over two
// locations is listed once, at the lower-indexed one, as one weapon.
bool InventoryLine(const MechDesign& d, int32_t loc, int32_t slot, int32_t& quantity,
                   std::string& where) {
    const int32_t code = d.Slots[loc][slot];
    const int32_t entry = EntryOf(d, code);
    if (entry < 0 || IsAmmo(d, entry) || FirstRowOf(d, loc, code) != slot) return false;
    const int32_t other = OtherSpreadLocation(d, loc, code);
    if (other >= 0 && other < loc) return false;
    const int32_t lines = CountSameLines(d, loc, slot);
    if (lines < 0) return false;
    const int32_t slots = other >= 0 ? CountSlots(d, loc, code) : ItemSlots(d, d.Items[entry].Row);
    // An item that is there counts once, even when a file gave it fewer slots than its rule.
    quantity = slots > 0 ? std::max(lines / slots, 1) : 1;
    where = other >= 0 ? SheetText("%s/%s", LocationCode(loc), LocationCode(other))
                       : std::string(LocationCode(loc));
    if ((d.Items[entry].Extra & RearBit) != 0) where += " (R)";
    return true;
}

} // namespace

FillIns CountFillIns(const MechDesign& d) {
    FillIns f;
    const int32_t none[LocationCount] = {};
    const int32_t reserved = StructureReserve(d);
    if (d.Has(FlagTSM)) Distribute(d, TSMReserve, TSMOrder, none, none, f.TSM);
    if (d.Has(FlagFerro)) Distribute(d, reserved, FerroOrder, f.TSM, none, f.Ferro);
    if (d.Has(FlagEndo)) Distribute(d, reserved, EndoOrder, f.TSM, f.Ferro, f.Endo);
    return f;
}

// Lines that read alike but belong to weapons spread differently (or one spread and one not) are
// not the same line: counted together they would hide one of the weapons from the inventory.
int32_t CountSameLines(const MechDesign& d, int32_t location, int32_t slot) {
    const std::string line = SlotLabel(d, location, slot);
    const int32_t partner = SpreadPartner(d, location, slot);
    int32_t same = 0;
    for (int32_t i = 0; i < SlotCapacity(d, location); ++i) {
        if (SlotLabel(d, location, i) != line || SpreadPartner(d, location, i) != partner) continue;
        if (i < slot) return -1;
        ++same;
    }
    return same;
}

// Step 11. Empty lines are grey; the first empty lines of a location show what TSM, Ferro-Fibrous
// and Endo Steel reserve there, in that order.
void DrawCriticalTable(const SheetContext& sheet) {
    const MechDesign& d = sheet.Design;
    FillIns f = CountFillIns(d);
    struct FillIn {
        int32_t* Left; // by location
        const char* Word;
    };
    const FillIn fills[] = {{f.TSM, "TSM"}, {f.Ferro, "Ferro"}, {f.Endo, "Endo"}};
    sheet.Page.SetBrush(White);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t x = sheet.X(CritBlockOrigin[loc].X);
        int32_t y = sheet.Y(CritBlockOrigin[loc].Y);
        for (int32_t i = 0; i < SlotCapacity(d, loc); ++i) {
            const int32_t number = i % 6 + 1;
            const std::string label = SlotLabel(d, loc, i);
            std::string text = SheetText("%d.  %s", number, label.c_str());
            Colour ink = Black;
            if (text.find("----") != std::string::npos) {
                ink = Grey;
                for (const FillIn& fill : fills) {
                    if (fill.Left[loc] <= 0) continue;
                    --fill.Left[loc];
                    text = SheetText("%d.  --%s--", number, fill.Word);
                    break;
                }
            } else if (text.find("CASE") != std::string::npos) {
                ink = Grey;
            }
            sheet.Page.SetFont(sheet.DataFont(ink));
            sheet.Page.TextOut(x, y, text);
            if (i == 5) y = sheet.Step(y, 12);
            y = sheet.Step(y, 25);
        }
    }
}

// Where the columns of the inventory end, in sheet units: a name 6 units before the locations.
constexpr int32_t NameRight = 1484;

// Each weapon once, with its count in one location and the locations it occupies; then each
// kind of ammunition once per location with all its shots there. Names and locations are fitted
// into their columns.
void DrawInventory(const SheetContext& sheet) {
    const MechDesign& d = sheet.Design;
    Canvas& page = sheet.Page;
    const SheetFont font = sheet.DataFont();
    page.SetFont(font);
    page.SetBrush(White);
    int32_t y = sheet.Y(340);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t i = 0; i < SlotCapacity(d, loc); ++i) {
            int32_t quantity = 0;
            std::string where;
            if (!InventoryLine(d, loc, i, quantity, where)) continue;
            const int32_t entry = SlotEntry(d.Slots[loc][i]);
            page.TextOut(sheet.X(1260), y, SheetText("%d", quantity));
            DrawFitted(sheet, sheet.X(1320), y, sheet.X(NameRight), ItemName(d, entry), font);
            DrawFitted(sheet, sheet.X(1490), y, sheet.X(MechDataRight), where, font);
            y = sheet.Step(y, 25);
        }
    }

    // Each kind of ammunition once per location, with all its shots there.
    y = sheet.Step(y, 25);
    page.TextOut(sheet.X(1260), y, "AMMO");
    y = sheet.Step(y, 25);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t capacity = SlotCapacity(d, loc);
        for (int32_t i = 0; i < capacity; ++i) {
            const int32_t entry = EntryOf(d, d.Slots[loc][i]);
            if (entry < 0 || !IsAmmo(d, entry)) continue;
            const int32_t row = d.Items[entry].Row;
            int32_t first = -1;
            int32_t shots = 0;
            for (int32_t j = 0; j < capacity; ++j) {
                const int32_t code = d.Slots[loc][j];
                const int32_t other = EntryOf(d, code);
                if (other < 0 || d.Items[other].Row != row) continue;
                if (first < 0) first = j;
                if (FirstRowOf(d, loc, code) == j) shots += d.Items[other].Extra;
            }
            if (first != i) continue;
            DrawFitted(sheet, sheet.X(1260), y, sheet.X(MechDataRight),
                       SheetText("    %s (%d)", ItemName(d, entry), shots), font);
            y = sheet.Step(y, 25);
        }
    }
}

} // namespace kestrel
