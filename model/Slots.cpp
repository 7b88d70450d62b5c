// Mounting, moving, removing and pod-marking items, with the placement rules.
#include "model/Slots.h"

#include "model/Weight.h"

#include <algorithm>
#include <cstring>

namespace kestrel {

namespace {

// Changes a design's critical slots together with the counters, flags and item list that must
// agree with them. A slot code names a fixed part or, with ItemBit set, an index into d.Items in
// its low twelve bits; PodBit can sit on top of either. AddItem finishes its tests before its
// first change, then fills slots by kind: heat sinks, CASE and jump jets live on as counts or
// flags, while other items take an entry. MoveItem and RemoveItem start from a slot code and look
// the entry up again. AddItem recomputes d.Weight itself; RemoveItem does not, so its caller must.
constexpr int32_t EntryMask = 0xFFF;

// Matched against the start of a name, which is why "Ultra AC/20" needs its own entry beside
// "AC/20".
constexpr const char* SpreadPrefixes[] = {"AC/20",    "Ultra AC/20", "LB 20-X", "Arrow IV",
                                          "Long Tom", "Sniper",      "Thumper"};

// Guards each use of an index decoded from a slot code: it must lie below the high-water mark,
// inside the array, and not be a freed entry.
bool EntryInUse(const MechDesign& d, int32_t entry) {
    return entry >= 0 && entry < std::min(d.ItemCount, MaxItems) && d.Items[entry].Row != FreeItem;
}

// Compares the whole name, unlike the prefix tests used for the other kinds.
bool IsHandWeapon(const char* name) {
    return std::strcmp(name, "Hatchet") == 0 || std::strcmp(name, "Sword") == 0;
}

// The mounted targeting computer's slot code and location, or location -1.
struct Computer {
    int32_t Code = 0;
    int32_t Location = NoLocation;
};

// Takes the first entry of the computer's row and looks for its unmarked slots, then for its
// pod-marked ones. The returned Code carries the mark that was tried last, so slots added or
// cleared with it match those already mounted. Callers must test Location before using Code.
Computer FindComputer(const MechDesign& d) {
    Computer c;
    const int32_t row = FindRow(d, "Targ.Comp");
    if (row < 0) return c;
    const int32_t count = std::min(d.ItemCount, MaxItems);
    for (int32_t k = 0; k < count; ++k) {
        if (d.Items[k].Row != row) continue;
        c.Code = ItemBit + k;
        c.Location = FindLocation(d, c.Code);
        if (c.Location < 0) {
            c.Location = FindLocation(d, c.Code | PodBit);
            c.Code |= PodBit;
        }
        return c;
    }
    return c;
}

// The lowest free entry, or the next one past the high-water mark; -1 when the list is full.
int32_t FreeEntry(const MechDesign& d) {
    const int32_t count = std::min(d.ItemCount, MaxItems);
    for (int32_t k = 0; k < count; ++k) {
        if (d.Items[k].Row == FreeItem) return k;
    }
    return count < MaxItems ? count : -1;
}

// Expects an entry from FreeEntry: a reused one leaves ItemCount alone, while one equal to
// ItemCount raises the high-water mark. The caller must still write d.Items[entry], since this
// only reserves it.
int32_t TakeEntry(MechDesign& d, int32_t entry) {
    if (entry == d.ItemCount) ++d.ItemCount;
    return ItemBit + entry;
}

// Counts pod-marked CASE slots too, so a torso whose last CASE is in a pod keeps its flag.
bool HasCaseSlot(const MechDesign& d, int32_t location) {
    return CountEitherMark(d, location, SlotCase) > 0;
}

} // namespace

std::string SlotLabel(const MechDesign& d, int32_t location, int32_t slot) {
    if (!ValidLocation(location) || slot < 0 || slot >= MaxSlots) return std::string();
    const int32_t code = d.Slots[location][slot];
    std::string label = (code & PodBit) != 0 ? "*" : " ";
    const int32_t plain = code & ~PodBit;
    std::string body;
    if ((plain & ItemBit) != 0) {
        const int32_t entry = plain & EntryMask;
        // A code that points at a freed or out-of-range entry shows "?" instead of reading that
        // entry.
        if (EntryInUse(d, entry)) {
            const ItemEntry& item = d.Items[entry];
            // Ammunition has to be ruled out before RearBit is tested, because its Extra holds a
            // shot count, and a count could happen to contain that bit.
            if ((item.Row & AmmoBit) != 0)
                body = "(@) ";
            else if ((item.Extra & RearBit) != 0)
                body = "(R)";
            body += ItemName(d, entry);
        } else {
            body = "?";
        }
    } else if (plain >= 0 && plain < FixedCodeCount) {
        body = SlotNames[plain];
    } else {
        body = "?";
    }
    // Only the name part is cut, before the mark goes in front, so a label can be one character
    // longer than NameLength.
    if (body.size() > static_cast<size_t>(NameLength)) body.resize(NameLength);
    return label + body;
}

// The 0 for other locations lets callers set or clear the result without a test: neither changes
// any flag.
uint32_t CaseFlag(int32_t location) {
    switch (location) {
    case LocLT:
        return FlagCaseLT;
    case LocCT:
        return FlagCaseCT;
    case LocRT:
        return FlagCaseRT;
    default:
        return 0;
    }
}

int32_t XLSideSlots(const MechDesign& d) {
    return d.Has(FlagClan) ? 2 : 3;
}

bool IsSpreadName(const char* name) {
    for (const char* prefix : SpreadPrefixes) {
        if (StartsWith(name, prefix)) return true;
    }
    return false;
}

// Reads the Artemis flags at the time of the call. Changing a flag while launchers are mounted
// therefore changes which slots MoveItem and RemoveItem look for.
int32_t ArtemisCode(const MechDesign& d, const char* name) {
    if (d.Has(FlagArtemisS) && StartsWith(name, "SRM")) return SlotArtemisS;
    if (d.Has(FlagArtemisL) && StartsWith(name, "LRM")) return SlotArtemisL;
    return 0;
}

bool HasArtemis(const MechDesign& d, const char* name) {
    return ArtemisCode(d, name) != 0;
}

// The overflow is never divided: one neighbour must hold all of it, and the first choice that can
// wins. For LT needing 3 slots, with 2 free in CT and 4 in LA, the answer is LA.
int32_t SpillLocation(const MechDesign& d, int32_t location, int32_t needed) {
    int32_t choices[2] = {NoLocation, NoLocation};
    switch (location) {
    case LocLA:
        choices[0] = LocLT;
        break;
    case LocLT:
        choices[0] = LocCT;
        choices[1] = LocLA;
        break;
    case LocCT:
        choices[0] = LocRT;
        choices[1] = LocLT;
        break;
    case LocRT:
        choices[0] = LocCT;
        choices[1] = LocRA;
        break;
    case LocRA:
        choices[0] = LocRT;
        break;
    default:
        break;
    }
    for (int32_t choice : choices) {
        if (choice >= 0 && d.FreeSlots[choice] >= needed) return choice;
    }
    return NoLocation;
}

// The result is negative when the reserved slots outnumber the free ones. The halving must come
// before the TSM slots are added, as those are not halved: Clan with Ferro, Endo and TSM reserves
// 28 / 2 + 6 = 20.
int32_t SpareCriticals(const MechDesign& d) {
    int32_t reserved = 0;
    if (d.Has(FlagFerro)) reserved += 14;
    if (d.Has(FlagEndo)) reserved += 14;
    if (d.Has(FlagClan)) reserved /= 2;
    if (d.Has(FlagTSM)) reserved += 6;
    int32_t spare = -reserved;
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        spare += d.FreeSlots[loc];
    return spare;
}

MountSize MountSizeOf(const MechDesign& d, int32_t row, AddMode mode) {
    if (mode != ModeItem) {
        // A half lot of anything but "MG" still weighs a full ton; AddItem makes the same
        // distinction when it sets the shots.
        const bool halfMG =
            mode == ModeAmmoHalf && ValidRow(d, row) && std::strcmp(d.Table[row].Name, "MG") == 0;
        return {halfMG ? 0.5 : 1.0, 1};
    }
    MountSize size{ItemTons(d, row), ItemSlots(d, row)};
    if (ValidRow(d, row) && HasArtemis(d, d.Table[row].Name)) {
        size.Tons += 1.0;
        size.Slots += 1;
    }
    return size;
}

Result AddItem(MechDesign& d, int32_t row, int32_t location, AddMode mode) {
    const MountSize size = MountSizeOf(d, row, mode);
    return AddItem(d, row, location, mode, size.Tons, size.Slots);
}

namespace {

// What a new direct-fire weapon makes the mounted targeting computer grow by.
struct ComputerGrowth {
    int32_t Tons = 0;
    int32_t Slots = 0; // 0 also when the computer is nowhere to grow
    Computer At;
};

// The computer grows by whole tons, and by slots from its one-slot minimum; refused when its
// location lacks the slots.
Result GrowComputer(const MechDesign& d, int32_t row, double tons, ComputerGrowth& growth) {
    if (!d.Has(FlagTargComp) || row >= d.BallisticEnd || !IsDirectFireRow(d, row)) return ResultOk;
    const double w = DirectFireTons(d);
    const int32_t before = FifthsUp(w);
    const int32_t after = FifthsUp(w + tons);
    growth.Tons = after - before;
    growth.Slots = std::max(after, 1) - std::max(before, 1);
    if (growth.Slots <= 0) return ResultOk;
    growth.At = FindComputer(d);
    if (growth.At.Location < 0)
        growth.Slots = 0;
    else if (growth.Slots > d.FreeSlots[growth.At.Location])
        return ResultTCNoRoom;
    return ResultOk;
}

// Where the item's slots go: the location, or for a weapon that may spread its free slots and
// the overflow in a neighbour (spill, over).
struct Room {
    int32_t Spill = NoLocation;
    int32_t Over = 0;
};

Result FindRoom(const MechDesign& d, const char* name, bool asItem, int32_t location, int32_t slots,
                Room& room) {
    if (d.FreeSlots[location] >= slots) return ResultOk;
    if (!asItem || !IsSpreadName(name)) return ResultNoRoom;
    room.Over = slots - d.FreeSlots[location];
    room.Spill = SpillLocation(d, location, room.Over);
    return room.Spill < 0 ? ResultNoRoom : ResultOk;
}

// The computer's growth must still fit once the item itself is in, and may not take the slots
// Endo Steel, Ferro-Fibrous and TSM reserve.
Result ComputerStillFits(const MechDesign& d, const ComputerGrowth& growth, int32_t location,
                         int32_t slots, const Room& room) {
    if (growth.Slots <= 0) return ResultOk;
    int32_t left = d.FreeSlots[growth.At.Location];
    if (growth.At.Location == location) left -= slots - room.Over;
    if (growth.At.Location == room.Spill) left -= room.Over;
    if (left < growth.Slots) return ResultTCNoRoom;
    if (SpareCriticals(d) < slots + growth.Slots) return ResultTCNoRoom;
    return ResultOk;
}

// At most two hand weapons, never two in one arm.
Result HandWeaponAllowed(const MechDesign& d, int32_t location) {
    int32_t found = 0;
    int32_t first = -1;
    const int32_t count = std::min(d.ItemCount, MaxItems);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t r = d.Items[k].Row;
        if (r == FreeItem || (r & AmmoBit) != 0 || !IsHandWeapon(ItemName(d, k))) continue;
        if (found++ == 0) first = k;
    }
    if (found >= 2) return ResultBadPlace;
    if (found == 1) {
        int32_t at = FindLocation(d, ItemBit + first);
        if (at < 0) at = FindLocation(d, (ItemBit + first) | PodBit);
        if (at == location) return ResultBadPlace;
    }
    return ResultOk;
}

// The rules a whole item (not the part of a spread weapon) keeps: hand weapons, one MASC and no
// MASC with TSM, one targeting computer, no more jump jets than walking MP.
Result WholeItemAllowed(const MechDesign& d, const char* name, int32_t location) {
    if (IsHandWeapon(name)) {
        if (const Result hand = HandWeaponAllowed(d, location); hand != ResultOk) return hand;
    }
    if (StartsWith(name, "MASC")) {
        if (d.Has(FlagMASC)) return ResultOnlyOne;
        if (d.Has(FlagTSM)) return ResultMascTsm;
    }
    if (StartsWith(name, "Targ.Comp") && d.Has(FlagTargComp)) return ResultOnlyOne;
    if (StartsWith(name, "Jumpjet") && d.JumpMP >= d.WalkMP) return ResultJumpLimit;
    return ResultOk;
}

// Puts a new entry's slots in place: both parts of a spread weapon, a launcher behind its Artemis
// unit, or all in the location; then the computer's growth. Fills in the entry.
void PlaceEntry(MechDesign& d, int32_t entry, int32_t row, int32_t location, AddMode mode,
                int32_t slots, const Room& room, const ComputerGrowth& growth) {
    const char* n = d.Table[row].Name;
    const bool asItem = mode == ModeItem;
    const int32_t code = TakeEntry(d, entry);
    const int32_t artemis = asItem ? ArtemisCode(d, n) : 0;
    if (room.Spill >= 0) {
        FillSlots(d, location, slots - room.Over, code);
        FillSlots(d, room.Spill, room.Over, code);
    } else if (artemis != 0 && slots >= 1) {
        FillSlots(d, location, 1, artemis);
        FillSlots(d, location, slots - 1, code);
    } else {
        FillSlots(d, location, slots, code);
    }
    if (growth.Slots > 0) FillSlots(d, growth.At.Location, growth.Slots, growth.At.Code);
    ItemEntry& item = d.Items[entry];
    if (asItem) {
        item = {row, 0};
        return;
    }
    int32_t shots = d.Table[row].AmmoPerTon;
    if (mode == ModeAmmoHalf && std::strcmp(n, "MG") == 0) shots /= 2;
    item = {row + AmmoBit, shots};
}

} // namespace

Result AddItem(MechDesign& d, int32_t row, int32_t location, AddMode mode, double tons,
               int32_t slots) {
    if (!ValidRow(d, row) || !ValidLocation(location) || slots < 0) return ResultBadIndex;
    const char* n = d.Table[row].Name;
    const bool asItem = mode == ModeItem;

    // 1. A targeting computer grows with the direct-fire weapons.
    ComputerGrowth growth;
    if (asItem) {
        if (const Result grow = GrowComputer(d, row, tons, growth); grow != ResultOk) return grow;
    }
    // 2, 3. Weight.
    if (d.Weight + tons > d.Tonnage) return ResultTooHeavy;
    if (d.Weight + tons + growth.Tons > d.Tonnage) return ResultTCTooHeavy;
    // 4. Room, or a neighbour for the overflow of a weapon that may spread.
    Room room;
    if (const Result found = FindRoom(d, n, asItem, location, slots, room); found != ResultOk)
        return found;
    if (const Result fits = ComputerStillFits(d, growth, location, slots, room); fits != ResultOk)
        return fits;

    // 5-7. Whole items only: the upper part of a spread weapon is no hand weapon, MASC or jet.
    const bool spread = room.Spill >= 0;
    if (!spread) {
        if (const Result allowed = WholeItemAllowed(d, n, location); allowed != ResultOk)
            return allowed;
    }
    const bool heatSink = !spread && StartsWith(n, "Heat Sink");
    const bool isCase = !spread && StartsWith(n, "CASE");
    const bool jumpjet = !spread && StartsWith(n, "Jumpjet");
    const bool entryKind = !heatSink && !isCase && !jumpjet;
    const int32_t entry = entryKind ? FreeEntry(d) : -1;
    if (entryKind && entry < 0) return ResultBadIndex;

    // 8. Every test passed: place by kind.
    if (!spread && StartsWith(n, "MASC")) d.Flags |= FlagMASC;
    if (heatSink) {
        if (d.HeatSinks >= EngineHeatSinks(d)) FillSlots(d, location, slots, SlotHeatSink);
        d.HeatSinks += 1;
    } else if (isCase) {
        d.Flags |= CaseFlag(location);
        FillSlots(d, location, slots, SlotCase);
    } else if (jumpjet) {
        d.JumpMP += 1;
        FillSlots(d, location, slots, SlotJumpjet);
    } else {
        PlaceEntry(d, entry, row, location, mode, slots, room, growth);
    }
    // 9. Only a whole computer sets the flag; the upper part of a spread weapon never does.
    if (!spread && StartsWith(n, "Targ.Comp")) d.Flags |= FlagTargComp;
    // 10. The design's weight always follows what is mounted.
    d.Weight = ComputeWeight(d);
    return ResultOk;
}

// A negative destination only takes the slots out. The item list and d.Weight stay untouched,
// because the entry remains in use.
Result MoveItem(MechDesign& d, int32_t from, int32_t to, int32_t code, int32_t count) {
    if (!ValidLocation(from) || to >= LocationCount || count < 0) return ResultBadIndex;
    const char* name = "";
    if ((code & ItemBit) != 0) {
        const int32_t entry = code & EntryMask;
        // Only an entry in use that is not ammunition lends its name to the Artemis lookup.
        if (EntryInUse(d, entry) && (d.Items[entry].Row & AmmoBit) == 0) name = ItemName(d, entry);
    }
    // Tested before anything is cleared, so a refused move leaves the source intact.
    if (to >= 0 && d.FreeSlots[to] < count) return ResultNoRoom;

    const int32_t artemis = ArtemisCode(d, name);
    const int32_t pod = code & PodBit;
    int32_t movedArtemis = 0;
    int32_t moved = 0;
    if (artemis != 0 && count >= 1) {
        // The count includes the Artemis slot: for 3, one Artemis slot with the launcher's pod
        // mark and two launcher slots are taken.
        movedArtemis = ClearSlots(d, from, 1, artemis | pod);
        moved = ClearSlots(d, from, count - 1, code);
    } else {
        moved = ClearSlots(d, from, count, code);
    }
    // Only what was taken out goes in, so a miscounted move never makes slots out of nothing.
    if (to >= 0) {
        FillSlots(d, to, movedArtemis, artemis | pod);
        FillSlots(d, to, moved, code);
    }
    // A CASE keeps its flag with its torso.
    if (code == SlotCase && moved > 0) {
        // Another CASE left in the source torso keeps that torso's flag.
        if (!HasCaseSlot(d, from)) d.Flags &= ~CaseFlag(from);
        if (to >= 0) d.Flags |= CaseFlag(to);
    }
    return ResultOk;
}

Result RemoveItem(MechDesign& d, int32_t location, int32_t code) {
    if (!ValidLocation(location)) return ResultBadIndex;
    if (code == SlotJumpjet) {
        // Subtracts what was really cleared, so a location without a jump jet slot leaves JumpMP
        // alone.
        d.JumpMP -= ClearSlots(d, location, 1, SlotJumpjet);
        return ResultOk;
    }
    if (code == SlotCase) {
        ClearSlots(d, location, 1, SlotCase);
        if (!HasCaseSlot(d, location)) d.Flags &= ~CaseFlag(location);
        return ResultOk;
    }
    if (code == SlotHeatSink) {
        if (ClearSlots(d, location, SlotsPerHeatSink(d), SlotHeatSink) > 0) d.HeatSinks -= 1;
        return ResultOk;
    }
    if ((code & ItemBit) == 0) return ResultFixedItem;

    const int32_t entry = code & EntryMask;
    if (!EntryInUse(d, entry)) return ResultFixedItem;
    const int32_t plain = ItemBit + entry;
    const int32_t pod = code & PodBit;
    // Steps 1 to 4 need the entry's row and name, so the entry itself is freed only at the end.
    const ItemEntry item = d.Items[entry];
    const bool ammo = (item.Row & AmmoBit) != 0;
    const char* name = ItemName(d, entry);

    // 1. Every slot of the entry, in every location and with either pod mark.
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t variant : {plain, plain | PodBit})
            ClearSlots(d, loc, CountSlots(d, loc, variant), variant);
    }
    if (!ammo) {
        // 2. The launcher's Artemis unit.
        if (const int32_t artemis = ArtemisCode(d, name); artemis != 0)
            ClearSlots(d, location, 1, artemis | pod);
        // 3. One-of-a-kind flags.
        if (StartsWith(name, "MASC")) d.Flags &= ~FlagMASC;
        // Must precede step 4: when the computer itself is removed, the cleared flag keeps the
        // code below from looking for slots that are already gone.
        if (StartsWith(name, "Targ.Comp")) d.Flags &= ~FlagTargComp;
        // 4. The targeting computer shrinks with the direct-fire weapons, never below one slot.
        if (d.Has(FlagTargComp) && item.Row < d.BallisticEnd && IsDirectFireRow(d, item.Row)) {
            const double w = DirectFireTons(d);
            const int32_t before = std::max(FifthsUp(w), 1);
            // The entry is still listed, so its tons are subtracted by hand. If FifthsUp falls
            // from 3 to 2, one slot is cleared; from 1 to 0, none, because both sides count as 1.
            const int32_t after = std::max(FifthsUp(w - d.Table[item.Row].Tons), 1);
            if (after < before) {
                const Computer computer = FindComputer(d);
                if (computer.Location < 0)
                    d.Flags &= ~FlagTargComp;
                else
                    ClearSlots(d, computer.Location, before - after, computer.Code);
            }
        }
    }
    // Only now is the entry free for the next item; nothing points at it any more.
    d.Items[entry] = {FreeItem, 0};
    return ResultOk;
}

void SetPodState(MechDesign& d, int32_t location, int32_t count, ArtemisKind artemisKind,
                 int32_t newCode, int32_t oldCode) {
    if (!ValidLocation(location)) return;
    const int32_t artemis = artemisKind == ArtemisKind::Lrm   ? SlotArtemisL
                            : artemisKind == ArtemisKind::Srm ? SlotArtemisS
                                                              : 0;
    const bool podding = (newCode & PodBit) != 0;
    // Looks for an Artemis slot in the opposite state, unmarked when podding and marked when
    // unpodding, so one already in the wanted state is passed over.
    const int32_t searched = podding ? artemis : artemis | PodBit;
    const int32_t capacity = SlotCapacity(d, location);
    int32_t* slots = d.Slots[location];

    int32_t remembered = -1;
    int32_t replaced = 0;
    // Stays at capacity when fewer than count slots match. A caller can therefore pass
    // PodSpanWholeItem to change every matching slot in the location.
    int32_t stop = capacity;
    for (int32_t i = 0; i < capacity; ++i) {
        if (artemis != 0 && slots[i] == searched) remembered = i;
        if (slots[i] == oldCode) {
            slots[i] = newCode;
            if (++replaced == count) {
                stop = i + 1;
                break;
            }
        }
    }
    if (artemis == 0) return;
    int32_t companion = -1;
    for (int32_t j = stop; j < capacity && companion < 0; ++j) {
        if (slots[j] == searched) companion = j;
    }
    // An Artemis slot after the last changed slot is preferred; otherwise the last one seen in the
    // first pass is used. With Artemis in slot 0 and the launcher in 1 and 2, stop is 3, and if
    // nothing follows, slot 0 is marked.
    if (companion < 0) companion = remembered;
    if (companion >= 0) slots[companion] = podding ? (artemis | PodBit) : artemis;
}

// An entry's code may carry PodBit, but fixed codes are compared as they stand: a marked one gives
// 0, so strip the mark first.
int32_t PodSpan(const MechDesign& d, int32_t code) {
    if ((code & ItemBit) != 0) return PodSpanWholeItem;
    switch (code) {
    case SlotHeatSink:
        return SlotsPerHeatSink(d);
    case SlotCase:
    case SlotJumpjet:
    case SlotHand:
        return 1;
    case SlotLowerArm:
        return PodSpanLowerArm;
    case SlotArtemisS:
    case SlotArtemisL:
        return PodSpanLoneArtemis;
    default:
        return 0;
    }
}

} // namespace kestrel
