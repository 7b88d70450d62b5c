// Chassis edits: tonnage, walking MP, heat sinks, armour tonnage and name.
#include "model/Chassis.h"

#include "model/Armour.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <algorithm>
#include <cstring>

namespace kestrel {

const char* ChassisMessage(ChassisResult result) {
    switch (result) {
    case ChassisResult::TooHeavy:
        return "Result would be too heavy";
    case ChassisResult::NoRoomForFreedHeatSinks:
        return "No room for freed up heatsinks";
    case ChassisResult::NoRoomForMasc:
    case ChassisResult::BadMascFlag:
        return "No room for bigger MASC";
    case ChassisResult::NoRoomForHatchet:
        return "No room for bigger Hatchet";
    case ChassisResult::NoRoomForSword:
        return "No room for bigger Sword";
    case ChassisResult::NoSuchEngine:
        return "No such engine";
    case ChassisResult::JumpAboveWalk:
        return "Couldn't add item: jump cannot exceed walk";
    case ChassisResult::NoRoomForNewHeatSinks:
        return "No room for new heatsinks";
    case ChassisResult::ArmourTooHeavy:
        return "Can't add more armour: too heavy";
    default:
        return "";
    }
}

// The division rounds down: 12 heat sinks at rating 260 leave 12 - 10 = 2 outside, at 300 none.
// The floor of 0 covers an engine with room for more than the design has.
int32_t OutsideHeatSinks(const MechDesign& d, int32_t rating) {
    return std::max(d.HeatSinks - rating / 25, 0);
}

bool PlaceHeatSinks(MechDesign& d, int32_t k, std::vector<int32_t>& locations) {
    const int32_t per = SlotsPerHeatSink(d);
    int32_t capacity = 0;
    // Counted per location because a heat sink cannot be split: at 3 slots each, locations with 2
    // and 4 free hold one, not two.
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        capacity += d.FreeSlots[loc] / per;
    // Both tests come before the first slot is filled, which is what lets callers refuse without
    // undoing anything.
    if (SpareCriticals(d) < k * per || capacity < k) return false;
    for (int32_t loc = 0; loc < LocationCount && k > 0; ++loc) {
        if (d.FreeSlots[loc] / per == 0) continue;
        while (d.FreeSlots[loc] / per != 0 && k != 0) {
            FillSlots(d, loc, per, SlotHeatSink);
            --k;
        }
        locations.push_back(loc);
    }
    return true;
}

namespace {

// The next location after cursor, cyclically, holding a slot of code; -1 when none does.
int32_t NextHolding(const MechDesign& d, int32_t cursor, int32_t code) {
    // The last step comes back to cursor itself, so a location that alone holds the code is found
    // again.
    for (int32_t step = 1; step <= LocationCount; ++step) {
        const int32_t loc = (cursor + step + LocationCount) % LocationCount;
        if (CountSlots(d, loc, code) > 0) return loc;
    }
    return -1;
}

} // namespace

// Takes one heat sink per location and moves on, so the loss is spread: with two in location 1 and
// one in location 4, removing three visits 1, 4, 1 and lists 1 and 4 once each.
void RemoveHeatSinks(MechDesign& d, int32_t k, std::vector<int32_t>& locations) {
    const int32_t per = SlotsPerHeatSink(d);
    int32_t cursor = -1; // before the head
    for (; k > 0; --k) {
        int32_t code = SlotHeatSink;
        int32_t loc = NextHolding(d, cursor, code);
        // Pod-mounted slots are looked for only after a full round finds no unmarked one.
        if (loc < 0) {
            code = SlotHeatSink | PodBit;
            loc = NextHolding(d, cursor, code);
        }
        if (loc < 0) return;
        ClearSlots(d, loc, per, code);
        // A location can come up again on a later round, or be listed already by ResizeMasc.
        if (std::find(locations.begin(), locations.end(), loc) == locations.end())
            locations.push_back(loc);
        cursor = loc;
    }
}

namespace {

// The first location holding a slot of the entry, either mark, or NoLocation.
int32_t FirstLocationOf(const MechDesign& d, int32_t entry) {
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        if (CountEitherMark(d, loc, entry | ItemBit) > 0) return loc;
    }
    return NoLocation;
}

// Grows or shrinks one mounted entry to the slots its row has at the design's tonnage, in the
// first location that holds it; false, with nothing changed, when a bigger one does not fit.
bool ResizeEntry(MechDesign& d, int32_t entry, std::vector<int32_t>& locations) {
    const int32_t plain = entry | ItemBit;
    const int32_t loc = FirstLocationOf(d, entry);
    if (loc == NoLocation) return true;
    // A pod-mounted item grows with pod-marked slots, so the whole item keeps one mark.
    const int32_t code = CountSlots(d, loc, plain | PodBit) > 0 ? (plain | PodBit) : plain;
    const int32_t have = CountSlots(d, loc, code);
    const int32_t need = ItemSlots(d, d.Items[entry].Row);
    if (need > have) {
        // The slots a bigger item takes must not be those Endo Steel, Ferro-Fibrous or TSM need.
        if (d.FreeSlots[loc] < need - have || SpareCriticals(d) < need - have) return false;
        FillSlots(d, loc, need - have, code);
    } else if (need < have) {
        ClearSlots(d, loc, have - need, code);
    }
    if (need != have) locations.push_back(loc);
    return true;
}

// Grows or shrinks the mounted MASC to the slots the tonnage asks for.
ChassisResult ResizeMasc(MechDesign& d, std::vector<int32_t>& locations) {
    const int32_t row = FindRow(d, "MASC");
    int32_t entry = -1;
    for (int32_t k = 0; k < d.ItemCount && k < MaxItems && entry < 0; ++k) {
        if (row >= 0 && d.Items[k].Row == row) entry = k;
    }
    if (entry < 0 || FirstLocationOf(d, entry) == NoLocation) return ChassisResult::BadMascFlag;
    return ResizeEntry(d, entry, locations) ? ChassisResult::Ok : ChassisResult::NoRoomForMasc;
}

// Hatchets and swords are as big as the tonnage makes them.
ChassisResult ResizeHandWeapons(MechDesign& d, std::vector<int32_t>& locations) {
    for (int32_t k = 0; k < d.ItemCount && k < MaxItems; ++k) {
        const int32_t row = d.Items[k].Row;
        if (row == FreeItem || IsAmmoRow(row)) continue;
        const char* name = ItemName(d, k);
        const bool hatchet = StartsWith(name, "Hatchet");
        if (!hatchet && !StartsWith(name, "Sword")) continue;
        if (!ResizeEntry(d, k, locations))
            return hatchet ? ChassisResult::NoRoomForHatchet : ChassisResult::NoRoomForSword;
    }
    return ChassisResult::Ok;
}

} // namespace

ChassisResult ApplyEngineChange(MechDesign& d, int32_t oldRating, std::vector<int32_t>& locations) {
    d.Weight = ComputeWeight(d);
    if (d.Weight > d.Tonnage) return ChassisResult::TooHeavy;
    if (d.Has(FlagMASC)) {
        const ChassisResult masc = ResizeMasc(d, locations);
        if (masc != ChassisResult::Ok) return masc;
    }
    if (const ChassisResult hand = ResizeHandWeapons(d, locations); hand != ChassisResult::Ok)
        return hand;
    const int32_t before = OutsideHeatSinks(d, oldRating);
    const int32_t after = OutsideHeatSinks(d, EngineRating(d));
    if (after > before && !PlaceHeatSinks(d, after - before, locations))
        return ChassisResult::NoRoomForFreedHeatSinks;
    if (after < before) RemoveHeatSinks(d, before - after, locations);
    return ChassisResult::Ok;
}

namespace {

ChassisOutcome Refusal(ChassisResult result) {
    ChassisOutcome outcome;
    outcome.Result = result;
    outcome.Edit = EditOutcome::Refused(ChassisMessage(result));
    return outcome;
}

// Finishes an engine change on a design that took its new tonnage or walking MP: keeps it, or
// puts back the design as it was before.
ChassisOutcome EngineChange(MechDesign& d, const MechDesign& before) {
    ChassisOutcome outcome;
    outcome.Result = ApplyEngineChange(d, EngineRating(before), outcome.Edit.Locations);
    if (outcome.Refused()) {
        // Weight, MASC and slots may all have changed by now, so the whole record goes back.
        // Refusal builds a fresh outcome, which drops the locations collected on the way.
        d = before;
        return Refusal(outcome.Result);
    }
    outcome.Edit.Changed = true;
    return outcome;
}

} // namespace

ChassisOutcome SetTonnage(MechDesign& d, int32_t tons) {
    if (tons < TonnageRange.Low || tons > TonnageRange.High || tons % 5 != 0)
        return Refusal(ChassisResult::OutOfRange);
    if (tons == static_cast<int32_t>(d.Tonnage)) return {};
    // A rating of exactly 400 is allowed: 80 tons at 5 MP passes, 85 tons gives 425 and is
    // refused.
    if (int64_t{tons} * d.WalkMP > MaxEngineRating) return Refusal(ChassisResult::NoSuchEngine);
    const MechDesign before = d;
    d.Tonnage = tons;
    ChassisOutcome outcome = EngineChange(d, before);
    if (outcome.Refused()) return outcome;
    // Must precede ClampArmour, whose limits are read from the internal structure.
    UpdateInternalStructure(d);
    outcome.ArmourChanged = !ClampArmour(d).empty();
    return outcome;
}

int32_t TonnageAskedFor(double tonnage, int32_t position) {
    const auto now = static_cast<int32_t>(std::clamp(tonnage, -1e6, 1e6));
    if (position % 5 == 0 || position == now) return position;
    const int32_t below = now - (now % 5 + 5) % 5; // the multiple of 5 at or below now
    if (position > now) return below + 5;
    return below == now ? now - 5 : below;
}

ChassisOutcome SetWalkMP(MechDesign& d, int32_t walkMP) {
    if (walkMP < WalkRange.Low || walkMP > WalkRange.High)
        return Refusal(ChassisResult::OutOfRange);
    if (walkMP == d.WalkMP) return {};
    if (walkMP * d.Tonnage > MaxEngineRating) return Refusal(ChassisResult::NoSuchEngine);
    // Walking equal to jumping is accepted: with 5 jumping MP, 5 walking is fine and 4 is refused.
    if (walkMP < d.JumpMP) return Refusal(ChassisResult::JumpAboveWalk);
    const MechDesign before = d;
    d.WalkMP = walkMP;
    ChassisOutcome outcome = EngineChange(d, before);
    if (outcome.Refused()) return outcome;
    // Set only once the engine is accepted; after a refusal the copy has already restored the
    // design.
    d.RunMP = RunMPFor(walkMP);
    return outcome;
}

ChassisOutcome SetHeatSinks(MechDesign& d, int32_t heatSinks) {
    if (heatSinks < HeatSinkRange.Low || heatSinks > HeatSinkRange.High)
        return Refusal(ChassisResult::OutOfRange);
    if (heatSinks == d.HeatSinks) return {};
    // Each heat sink weighs a ton.
    if (d.Weight - d.HeatSinks + heatSinks > d.Tonnage) return Refusal(ChassisResult::TooHeavy);
    // Heat sinks up to this number take no slots: with 12 in the engine, going from 10 to 14
    // places two, and going back removes two.
    const int32_t integral = EngineHeatSinks(d);
    const int32_t before = std::max(d.HeatSinks - integral, 0);
    const int32_t after = std::max(heatSinks - integral, 0);
    ChassisOutcome outcome;
    // HeatSinks is still the old value here and a failed placement changes nothing, so the design
    // stays intact.
    if (after > before && !PlaceHeatSinks(d, after - before, outcome.Edit.Locations))
        return Refusal(ChassisResult::NoRoomForNewHeatSinks);
    if (after < before) RemoveHeatSinks(d, before - after, outcome.Edit.Locations);
    d.HeatSinks = heatSinks;
    d.Weight = ComputeWeight(d);
    outcome.Edit.Changed = true;
    return outcome;
}

ChassisOutcome SetArmourLots(MechDesign& d, int32_t lots) {
    if (lots < 0 || lots > MaxArmourLots) return Refusal(ChassisResult::OutOfRange);
    // Half tons are exact in a double, so the equality test below is reliable.
    const double tons = lots * 0.5;
    if (tons == d.ArmourTons) return {};
    if (d.Weight - d.ArmourTons + tons > d.Tonnage) return Refusal(ChassisResult::ArmourTooHeavy);
    ChassisOutcome outcome;
    d.ArmourTons = tons;
    // Needs the new ArmourTons, since the points it keeps are those the tonnage buys. Raising the
    // tonnage places no points by itself.
    outcome.ArmourChanged = RemoveUnboughtPoints(d);
    d.Weight = ComputeWeight(d);
    outcome.Edit.Changed = true;
    return outcome;
}

// Length is counted in bytes. An unchanged name also returns true, so true means accepted, not
// changed.
bool SetDesignName(MechDesign& d, const char* name) {
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > NameLength) return false;
    if (std::strcmp(d.Name, name) == 0) return true;
    SetName(d, name);
    return true;
}

} // namespace kestrel
