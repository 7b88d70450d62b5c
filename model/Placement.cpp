// The editor's placement rules: drags, drops, removal by double click, rear and pod keys.
#include "model/Placement.h"

#include "model/Slots.h"
#include "model/Weight.h"

#include <cstring>

namespace kestrel {

namespace {

bool IsSlotLine(const MechDesign& d, int32_t location, int32_t line) {
    return ValidLocation(location) && line >= 0 && line < SlotCapacity(d, location);
}

// The Row of the entry a slot code stands for, or FreeItem when it stands for none.
int32_t EntryRow(const MechDesign& d, int32_t code) {
    const int32_t entry = EntryOfSlot(d, code);
    return entry < 0 ? FreeItem : d.Items[entry].Row;
}

// Catalogue name of the fixed items that may be moved between lists, else nullptr.
const char* MovableFixedName(int32_t code) {
    switch (code) {
    case SlotJumpjet:
        return "Jumpjet";
    case SlotHeatSink:
        return "Heat Sink";
    case SlotCase:
        return "CASE";
    default:
        return nullptr;
    }
}

bool IsArm(int32_t location) {
    return location == LocLA || location == LocRA;
}
bool IsLeg(int32_t location) {
    return location == LocLL || location == LocRL;
}
bool IsTorso(int32_t location) {
    return location == LocLT || location == LocCT || location == LocRT;
}

// The catalogue name whose placement rules a drag follows ("" when it has none).
const char* PlacedName(const MechDesign& d, const DragItem& drag) {
    int32_t row = -1;
    if (!drag.IsMove())
        row = drag.Code;
    else if (const char* fixed = MovableFixedName(drag.Code))
        row = FindRow(d, fixed);
    else if ((drag.Code & ItemBit) != 0)
        return ItemName(d, SlotEntry(drag.Code));
    return ValidRow(d, row) ? d.Table[row].Name : "";
}

DropVerdict PlacementVerdict(const MechDesign& d, const char* name, int32_t target) {
    const bool quad = d.Has(FlagQuad);
    bool allowed = true;
    DropVerdict refusal = DropVerdict::Accepted;
    if (std::strncmp(name, "AP Pod", 4) == 0) {
        allowed = IsLeg(target) || (quad && IsArm(target));
        refusal = DropVerdict::ApPodPlace;
    } else if (StartsWith(name, "Hatchet") || StartsWith(name, "Sword")) {
        allowed = !quad && IsArm(target);
        refusal = DropVerdict::HandWeaponPlace;
    } else if (StartsWith(name, "Jumpjet")) {
        allowed = quad || !(target == LocHD || IsArm(target));
        refusal = DropVerdict::JumpjetPlace;
    } else if (StartsWith(name, "CASE")) {
        if (!IsTorso(target)) return DropVerdict::CasePlace;
        allowed = CountSlots(d, target, SlotCase) == 0;
        refusal = DropVerdict::SecondCase;
    }
    return allowed ? DropVerdict::Accepted : refusal;
}

// Room in the target, or for a spread weapon's move the locations its parts may go to.
DropVerdict RoomInTarget(const MechDesign& d, const DragItem& drag, int32_t target) {
    const bool catalogue = !drag.IsMove();
    const int32_t free = d.FreeSlots[target];
    if (free < drag.SlotCount) {
        const bool spills = catalogue && IsSpreadWeapon(d, drag.Code) &&
                            SpillLocation(d, target, drag.SlotCount - free) >= 0;
        return spills ? DropVerdict::Accepted : DropVerdict::NoRoom;
    }
    if (catalogue || (drag.Code & ItemBit) == 0 || !IsSpreadWeapon(d, drag.Code))
        return DropVerdict::Accepted;
    // A spread weapon's two parts must stay neighbours.
    const int32_t other = OtherSpreadLocation(d, drag.From, drag.Code);
    bool allowed = Adjacent(target, other);
    if (other < 0)
        allowed = !drag.Partial || Adjacent(target, drag.From);
    else if (drag.Partial)
        allowed = target == drag.From || target == other;
    return allowed ? DropVerdict::Accepted : DropVerdict::SpreadApart;
}

// Artemis kind the pod key passes on for the line. Ammunition is never a launcher, although
// its line names one.
ArtemisKind ArtemisKindOfLine(const MechDesign& d, int32_t code, const std::string& text) {
    if (IsAmmoRow(EntryRow(d, code))) return ArtemisKind::None;
    ArtemisKind kind = ArtemisKind::None;
    if (text.find("LRM") != std::string::npos) kind = ArtemisKind::Lrm;
    if (text.find("SRM") != std::string::npos) kind = ArtemisKind::Srm;
    return kind;
}

EditOutcome ToggleRear(MechDesign& d, int32_t location, int32_t code, int32_t other) {
    if (!d.Has(FlagQuad) && IsArm(location)) return EditOutcome::None();
    const int32_t row = EntryRow(d, code);
    // Only weapons face rear.
    if (row == FreeItem || IsAmmoRow(row) || row >= d.EquipmentStart) return EditOutcome::None();
    d.Items[SlotEntry(code)].Extra ^= RearBit;
    return EditOutcome::Lists(true, {location, other});
}

// Pod-marks or releases what the line holds; the caller works out whether anything changed.
EditOutcome TogglePod(MechDesign& d, int32_t location, int32_t line, int32_t code, int32_t other) {
    EditOutcome outcome = EditOutcome::Lists(false, {location, other});
    const int32_t plain = code & ~PodBit;
    int32_t span = PodSpan(d, plain);
    if (span == PodSpanLoneArtemis) {
        outcome.Message = LoneArtemisMessage;
        return outcome;
    }
    // A released Lower Arm takes the Hand with it.
    const bool lowerArm = span == PodSpanLowerArm;
    if (lowerArm) span = 1;
    // Pod-marking empty slots would leave FreeSlots counting slots that are no longer empty.
    if (plain == SlotEmpty) return outcome;
    const std::string text = SlotLabel(d, location, line);
    if (text.find("MASC") != std::string::npos) return outcome;
    const ArtemisKind kind = ArtemisKindOfLine(d, code, text);
    int32_t newCode = code | PodBit;
    if ((code & PodBit) != 0) {
        newCode = plain;
        if (lowerArm) SetPodState(d, location, 1, ArtemisKind::None, SlotHand, SlotHand | PodBit);
    }
    SetPodState(d, location, span, kind, newCode, code);
    if (other >= 0) SetPodState(d, other, span, kind, newCode, code);
    return outcome;
}

} // namespace

bool PodMarkKept(const MechDesign& d, int32_t location, int32_t line, int32_t plain) {
    if ((plain & ItemBit) != 0) return true;
    switch (plain) {
    case SlotEmpty:
    case SlotHeatSink:
    case SlotJumpjet:
    case SlotCase:
    case SlotArtemisS:
    case SlotArtemisL:
        return true;
    case SlotLowerArm:
        return !d.Has(FlagQuad) && IsArm(location) && line == 2;
    case SlotHand:
        return !d.Has(FlagQuad) && IsArm(location) && (line == 2 || line == 3);
    default:
        return false;
    }
}

bool TreeDragAllowed(const MechDesign& d, const char* text, bool shift, bool ctrl) {
    if (text == nullptr) return false;
    for (const char* title : GroupTitles) {
        if (std::strcmp(text, title) == 0) return false;
    }
    if (shift || ctrl) {
        const int32_t row = FindRow(d, text);
        return ValidRow(d, row) && d.Table[row].AmmoPerTon > 0;
    }
    return true;
}

DragItem TreeDragItem(const MechDesign& d, const char* text, bool shift, bool ctrl) {
    DragItem drag;
    drag.Code = FindRow(d, text);
    drag.Mode = shift ? ModeAmmo : ctrl ? ModeAmmoHalf : ModeItem;
    const MountSize size = MountSizeOf(d, drag.Code, drag.Mode);
    drag.Tons = size.Tons;
    drag.SlotCount = size.Slots;
    return drag;
}

std::optional<DragItem> BoxDragItem(const MechDesign& d, int32_t location, int32_t line) {
    if (!IsSlotLine(d, location, line)) return std::nullopt;
    const int32_t code = d.Slots[location][line];
    DragItem drag;
    drag.From = location;
    drag.Code = code;
    if ((code & ItemBit) != 0) {
        const bool ammo = IsAmmoRow(EntryRow(d, code));
        const char* name = ammo ? "" : ItemName(d, SlotEntry(code));
        drag.SlotCount = ammo ? 1 : CountSlots(d, location, code);
        // Below the first slot, only the clicked slot and those after it go.
        const int32_t first = FirstRowOf(d, location, code);
        if (IsSpreadWeapon(d, code) && line > first) {
            drag.Partial = true;
            drag.SlotCount -= line - first;
        }
        if (HasArtemis(d, name)) drag.SlotCount += 1;
        return drag;
    }
    const char* fixed = MovableFixedName(code);
    if (fixed == nullptr) return std::nullopt;
    drag.SlotCount = ItemSlots(d, FindRow(d, fixed));
    return drag;
}

bool IsSpreadWeapon(const MechDesign& d, int32_t code) {
    if ((code & ItemBit) != 0) {
        const int32_t row = EntryRow(d, code);
        return row != FreeItem && !IsAmmoRow(row) && IsSpreadName(ItemName(d, SlotEntry(code)));
    }
    return ValidRow(d, code) && IsSpreadName(d.Table[code].Name);
}

int32_t OtherSpreadLocation(const MechDesign& d, int32_t location, int32_t code) {
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        if (loc != location && CountSlots(d, loc, code) > 0) return loc;
    }
    return NoLocation;
}

bool Adjacent(int32_t a, int32_t b) {
    if (a == b) return true;
    const auto inChain = [](int32_t loc) { return loc >= LocLA && loc <= LocRA; };
    // LA, LT, CT, RT and RA have consecutive codes.
    return inChain(a) && inChain(b) && (a - b == 1 || b - a == 1);
}

int32_t FirstRowOf(const MechDesign& d, int32_t location, int32_t code) {
    if (!ValidLocation(location)) return NoSlot;
    const int32_t capacity = SlotCapacity(d, location);
    for (int32_t i = 0; i < capacity; ++i) {
        if (d.Slots[location][i] == code) return i;
    }
    return NoSlot;
}

DropVerdict DropCheck(const MechDesign& d, const DragItem& drag, int32_t target) {
    if (!ValidLocation(target)) return DropVerdict::NoTarget;
    // A move adds nothing, so it is refused only while the design is already too heavy.
    if (drag.Tons + d.Weight > d.Tonnage) return DropVerdict::TooHeavy;
    if (!drag.IsMove() && SpareCriticals(d) < drag.SlotCount) return DropVerdict::NoSpareSlots;
    const DropVerdict room = RoomInTarget(d, drag, target);
    if (room != DropVerdict::Accepted) return room;
    return PlacementVerdict(d, PlacedName(d, drag), target);
}

bool DropAccepted(const MechDesign& d, const DragItem& drag, int32_t target) {
    return DropCheck(d, drag, target) == DropVerdict::Accepted;
}

EditOutcome ApplyDrop(MechDesign& d, const DragItem& drag, int32_t target) {
    if (!ValidLocation(target) || drag.From == target) return EditOutcome::None();
    if (drag.IsMove()) {
        const Result result = MoveItem(d, drag.From, target, drag.Code, drag.SlotCount);
        if (IsRefusal(result))
            return EditOutcome::Refused(result == ResultNoRoom ? MoveNoRoomMessage : "");
        return EditOutcome::ChangedAll();
    }
    const Result result = AddItem(d, drag.Code, target, drag.Mode, drag.Tons, drag.SlotCount);
    if (IsRefusal(result)) return EditOutcome::Refused(AddItemMessage(result));
    return EditOutcome::ChangedAll();
}

const char* AddItemMessage(Result result) {
    switch (result) {
    case ResultBadIndex:
        return "Couldn't add item: bad index";
    case ResultTooHeavy:
        return "Couldn't add item: too heavy";
    case ResultNoRoom:
        return "Couldn't add item: too big";
    case ResultJumpLimit:
        return "Couldn't add item: jump cannot exceed walk";
    case ResultOnlyOne:
        return "Couldn't add item: more than one not allowed";
    case ResultTCNoRoom:
        return "Couldn't fit bigger targetting computer";
    case ResultTCTooHeavy:
        return "Couldn't fit heavier targetting computer";
    case ResultMascTsm:
        return "MASC is incompatible with TSM";
    case ResultBadPlace:
        return "That item cannot be placed here";
    default:
        return "";
    }
}

EditOutcome RemoveAtLine(MechDesign& d, int32_t location, int32_t line) {
    if (!IsSlotLine(d, location, line)) return EditOutcome::None();
    const int32_t code = d.Slots[location][line];
    // A design never has fewer than ten heat sinks.
    if ((code & ~PodBit) == SlotHeatSink && d.HeatSinks <= 10) return EditOutcome::None();
    // Fixed parts and pod-marked fixed items stay; the lists are refreshed all the same.
    const MechDesign before = d;
    (void)RemoveItem(d, location, code);
    d.Weight = ComputeWeight(d);
    EditOutcome outcome = EditOutcome::ChangedAll();
    outcome.Changed = !(d == before);
    return outcome;
}

EditOutcome ApplyKey(MechDesign& d, int32_t location, int32_t line, char key) {
    if (!IsSlotLine(d, location, line)) return EditOutcome::None();
    const int32_t code = d.Slots[location][line];
    const int32_t other = (code & ItemBit) != 0 ? OtherSpreadLocation(d, location, code) : -1;
    switch (key) {
    case 'r':
    case 'R':
        return ToggleRear(d, location, code, other);
    case 'o':
    case 'O': {
        if (d.Has(Flag3025)) return EditOutcome::None();
        // As on a 3025 design, nothing happens for a mark the file could not keep.
        if (!PodMarkKept(d, location, line, code & ~PodBit)) return EditOutcome::None();
        const MechDesign before = d;
        EditOutcome outcome = TogglePod(d, location, line, code, other);
        outcome.Changed = !(d == before);
        return outcome;
    }
    default:
        return EditOutcome::Lists(false, {location, other});
    }
}

} // namespace kestrel
