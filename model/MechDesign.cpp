// New designs, tech base selection and the slot primitives.
#include "model/MechDesign.h"

#include "model/Weight.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace kestrel {

void SetTechBase(MechDesign& d, int32_t tech) {
    d.Flags &= ~(Flag3025 | FlagClan);
    d.Table = TableIS;
    if (tech == TechClan) {
        d.Flags |= FlagClan;
        d.Table = TableClan;
    } else if (tech == Tech3025) {
        d.Flags |= Flag3025;
        d.Table = Table3025;
    }
}

int32_t DesignTechBase(const MechDesign& d) {
    if (d.Has(FlagClan)) return TechClan;
    if (d.Has(Flag3025)) return Tech3025;
    return TechIS;
}

const char* TechBaseName(int32_t tech) {
    switch (tech) {
    case TechClan:
        return "Clan";
    case Tech3025:
        return "3025";
    default:
        return "IS";
    }
}

void SetGroupBounds(MechDesign& d) {
    const GroupBounds bounds = FindGroupBounds(d.Table);
    d.EnergyEnd = bounds.EnergyEnd;
    d.BallisticEnd = bounds.BallisticEnd;
    d.EquipmentStart = bounds.EquipmentStart;
}

int32_t FindRow(const MechDesign& d, const char* name) {
    return FindRow(d.Table, name);
}

bool ValidRow(const MechDesign& d, int32_t row) {
    return row >= 0 && row < TableRowCount(d.Table);
}

void SetName(MechDesign& d, const char* name) {
    std::memset(d.Name, 0, sizeof d.Name);
    if (name != nullptr) std::strncpy(d.Name, name, NameLength);
}

namespace {

MechDesign BlankDesign(int32_t tech, ForLoading forLoading) {
    MechDesign d{};
    d.Flags = 0;
    SetTechBase(d, tech);
    d.ArmourTons = 0.0;
    d.HeatSinks = 10;
    d.ItemCount = 0;
    d.WalkMP = 1;
    d.JumpMP = 0;
    d.RunMP = 2;
    d.Tonnage = 20.0;
    ResetSlots(d);
    ResetInternal(d);
    std::fill(std::begin(d.Armour), std::end(d.Armour), 0);
    if (forLoading == ForLoading::No) {
        FillSlots(d, LocLT, 5, SlotHeatSink);
        FillSlots(d, LocRT, 5, SlotHeatSink);
    } else {
        // The loader puts back each arm actuator the file names, or frees its slot.
        for (int32_t arm : {LocLA, LocRA}) {
            d.Slots[arm][2] = SlotEmpty;
            d.Slots[arm][3] = SlotEmpty;
        }
    }
    // The tree fill writes the same bounds; keeping them in step here means a design never
    // classifies rows of one table by the bounds of another.
    SetGroupBounds(d);
    d.Weight = ComputeWeight(d);
    SetName(d, "Skeleton");
    return d;
}

} // namespace

void NewDesign(MechDesign& d, int32_t tech, ForLoading forLoading) {
    // Every load starts here, so the six blanks are made once. Every tech code but Clan and
    // 3025 makes the IS design.
    static const MechDesign blanks[3][2] = {
        {BlankDesign(TechIS, ForLoading::No), BlankDesign(TechIS, ForLoading::Yes)},
        {BlankDesign(Tech3025, ForLoading::No), BlankDesign(Tech3025, ForLoading::Yes)},
        {BlankDesign(TechClan, ForLoading::No), BlankDesign(TechClan, ForLoading::Yes)},
    };
    const int32_t base = tech == TechClan ? 2 : tech == Tech3025 ? 1 : 0;
    const MechDesign& blank = blanks[base][forLoading == ForLoading::Yes ? 1 : 0];
    // Everything but the item list, whose entries past ItemCount keep what they held: the
    // fields before it and those after it, each run in one copy (the record is plain data).
    static_assert(std::is_trivially_copyable_v<MechDesign> &&
                  std::is_standard_layout_v<MechDesign>);
    constexpr size_t itemsAt = offsetof(MechDesign, Items);
    constexpr size_t afterItems = itemsAt + sizeof(MechDesign::Items);
    auto* to = reinterpret_cast<unsigned char*>(&d);
    const auto* from = reinterpret_cast<const unsigned char*>(&blank);
    std::memcpy(to, from, itemsAt);
    std::memcpy(to + afterItems, from + afterItems, sizeof(MechDesign) - afterItems);
}

namespace {

// The fixed slots of the biped or quad layout, laid out by hand.
void LayOutSlots(MechDesign& d) {
    std::memset(d.Slots, 0, sizeof d.Slots);
    auto place = [&d](int32_t loc, std::initializer_list<int32_t> codes) {
        int32_t i = 0;
        for (int32_t code : codes)
            d.Slots[loc][i++] = code;
        d.FreeSlots[loc] = SlotCapacity(d, loc) - i;
    };
    place(LocHD, {SlotLifeSupport, SlotLifeSupport, SlotCockpit, SlotSensors, SlotSensors});
    place(LocLT, {});
    place(LocRT, {});
    place(LocCT, {SlotEngine, SlotEngine, SlotEngine, SlotEngine, SlotEngine, SlotEngine, SlotGyro,
                  SlotGyro, SlotGyro, SlotGyro});
    for (int32_t leg : {LocLL, LocRL})
        place(leg, {SlotHip, SlotUpperLeg, SlotLowerLeg, SlotFoot});
    for (int32_t arm : {LocLA, LocRA}) {
        if (d.Has(FlagQuad))
            place(arm, {SlotHip, SlotUpperLeg, SlotLowerLeg, SlotFoot});
        else
            place(arm, {SlotShoulder, SlotUpperArm, SlotLowerArm, SlotHand});
    }
}

} // namespace

void ResetSlots(MechDesign& d) {
    // Every quad F record of a load lays the slots out again: both layouts are made once.
    static const std::array<MechDesign, 2> layouts = [] {
        MechDesign biped{};
        MechDesign quad{};
        quad.Flags = FlagQuad;
        LayOutSlots(biped);
        LayOutSlots(quad);
        return std::array<MechDesign, 2>{biped, quad};
    }();
    const MechDesign& layout = layouts[d.Has(FlagQuad) ? 1 : 0];
    std::memcpy(d.Slots, layout.Slots, sizeof d.Slots);
    std::memcpy(d.FreeSlots, layout.FreeSlots, sizeof d.FreeSlots);
}

void ResetInternal(MechDesign& d) {
    // Tonnages outside the table take its nearest row; such designs fail validation anyway.
    const double tons = std::clamp(d.Tonnage, 0.0, 100.0);
    const int32_t k = static_cast<int32_t>(tons) / 5;
    const int32_t* row = StructureTable[k];
    d.Internal[LocHD] = 3;
    d.Internal[LocLT] = row[1];
    d.Internal[LocRT] = row[1];
    d.Internal[LocCT] = row[2];
    d.Internal[LocLL] = row[3];
    d.Internal[LocRL] = row[3];
    const int32_t arm = d.Has(FlagQuad) ? row[3] : row[0];
    d.Internal[LocLA] = arm;
    d.Internal[LocRA] = arm;
}

ArmActuatorSlots ArmActuatorsOf(const MechDesign& d, int32_t location) {
    ArmActuatorSlots found;
    if ((location != LocLA && location != LocRA) || d.Has(FlagQuad)) return found;
    const int32_t* slots = d.Slots[location];
    if ((slots[2] & ~PodBit) == SlotLowerArm) found.LowerArm = 2;
    for (int32_t i : {3, 2}) {
        if ((slots[i] & ~PodBit) == SlotHand && found.Hand == NoSlot) found.Hand = i;
    }
    return found;
}

int32_t FillSlots(MechDesign& d, int32_t location, int32_t count, int32_t code) {
    assert(ValidLocation(location));
    assert(count >= 0 && count <= d.FreeSlots[location]);
    const int32_t capacity = SlotCapacity(d, location);
    // Only empty slots are written: an arm with a hand but no lower arm (from a file) has its
    // one gap in front of the hand, which must not be overwritten.
    int32_t filled = 0;
    for (int32_t k = 0; k < capacity && filled < count; ++k) {
        if (d.Slots[location][k] != SlotEmpty) continue;
        d.Slots[location][k] = code;
        ++filled;
    }
    d.FreeSlots[location] -= count;
    return count;
}

int32_t ClearSlots(MechDesign& d, int32_t location, int32_t count, int32_t code) {
    assert(ValidLocation(location));
    const int32_t capacity = SlotCapacity(d, location);
    int32_t* slots = d.Slots[location];
    int32_t removed = 0;
    int32_t out = 0;
    for (int32_t i = 0; i < capacity; ++i) {
        if (removed < count && slots[i] == code) {
            ++removed;
            continue;
        }
        slots[out++] = slots[i];
    }
    for (int32_t i = capacity - removed; i < capacity; ++i)
        slots[i] = SlotEmpty;
    d.FreeSlots[location] += removed;
    return removed;
}

int32_t CountSlots(const MechDesign& d, int32_t location, int32_t code) {
    if (!ValidLocation(location)) return 0;
    const int32_t capacity = SlotCapacity(d, location);
    return static_cast<int32_t>(std::count(d.Slots[location], d.Slots[location] + capacity, code));
}

int32_t CountEitherMark(const MechDesign& d, int32_t location, int32_t code) {
    return CountSlots(d, location, code) + CountSlots(d, location, code | PodBit);
}

int32_t FindLocation(const MechDesign& d, int32_t code) {
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        if (CountSlots(d, loc, code) > 0) return loc;
    }
    return NoLocation;
}

bool EntryPodMounted(const MechDesign& d, int32_t entry) {
    return FindLocation(d, entry | ItemBit | PodBit) >= 0;
}

const char* ItemName(const MechDesign& d, int32_t entry) {
    if (entry < 0 || entry >= MaxItems || entry >= d.ItemCount) return "";
    const int32_t row = d.Items[entry].Row;
    if (row == FreeItem || row < 0) return "";
    const int32_t plain = row & ~AmmoBit;
    if (plain >= TableRowCount(d.Table)) return "";
    return d.Table[plain].Name;
}

} // namespace kestrel
