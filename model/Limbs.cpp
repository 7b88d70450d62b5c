// The arm actuator shapes and the change between biped and quad layouts.
#include "model/Limbs.h"

#include "model/Armour.h"
#include "model/Slots.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kestrel {

namespace {

// Slots a front leg has for equipment, behind its four actuators.
constexpr int32_t LegSpareSlots = 2;

const char* ArmWord(int32_t arm) {
    return arm == LocLA ? "left" : "right";
}

std::string NoRoomMessage(int32_t arm, bool both) {
    return std::string("No room for new ") + ArmWord(arm) + " arm crit" + (both ? "s" : "");
}

// The arm's equipment below its Upper Arm, in its order: every slot that is not one of the
// arm's actuators. Returns how many were written to equipment.
int32_t ArmEquipment(const MechDesign& d, int32_t arm, int32_t (&equipment)[MaxSlots]) {
    const ArmActuatorSlots actuators = ArmActuatorsOf(d, arm);
    int32_t count = 0;
    for (int32_t i = 2; i < MaxSlots; ++i) {
        const int32_t code = d.Slots[arm][i];
        if (code != SlotEmpty && i != actuators.LowerArm && i != actuators.Hand)
            equipment[count++] = code;
    }
    return count;
}

// Lays the arm out again below its Upper Arm: the actuators given (SlotEmpty for none), then
// the arm's equipment in its order. Equipment never leaves the arm; the arm's gap closes.
void LayOutArm(MechDesign& d, int32_t arm, int32_t lowerArm, int32_t hand) {
    int32_t equipment[MaxSlots];
    const int32_t count = ArmEquipment(d, arm, equipment);
    int32_t* slots = d.Slots[arm];
    int32_t at = 2;
    for (int32_t code : {lowerArm, hand}) {
        if (code != SlotEmpty) slots[at++] = code;
    }
    std::copy(equipment, equipment + count, slots + at);
    std::fill(slots + at + count, slots + MaxSlots, SlotEmpty);
    d.FreeSlots[arm] = SlotCapacity(d, arm) - at - count;
}

EditOutcome MakeQuad(MechDesign& d) {
    if (d.Has(FlagQuad)) return EditOutcome::None();
    // Both arms are tested before either changes: a front leg has two slots for equipment, and
    // what the legs take must leave the slots Endo Steel, Ferro-Fibrous and TSM reserve.
    int32_t equipment[2][MaxSlots];
    int32_t count[2];
    int32_t spare = SpareCriticals(d);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t arm = side == 0 ? LocLA : LocRA;
        const int32_t free = d.FreeSlots[arm];
        count[side] = ArmEquipment(d, arm, equipment[side]);
        spare -= free - (LegSpareSlots - count[side]);
        if (count[side] > LegSpareSlots || spare < 0) {
            char text[96];
            std::snprintf(text, sizeof text, "Too much equipment in %s to turn it into a leg (%d)",
                          arm == LocLA ? "Left Arm" : "Right Arm", free);
            return EditOutcome::Refused(text);
        }
    }
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t arm = side == 0 ? LocLA : LocRA;
        // The equipment starts at slot 4, behind the leg's four actuators.
        int32_t* slots = d.Slots[arm];
        std::fill(slots, slots + MaxSlots, SlotEmpty);
        constexpr int32_t leg[] = {SlotHip, SlotUpperLeg, SlotLowerLeg, SlotFoot};
        std::copy(std::begin(leg), std::end(leg), slots);
        std::copy(equipment[side], equipment[side] + count[side], slots + 4);
        d.FreeSlots[arm] = LegSpareSlots - count[side];
    }
    d.Flags |= FlagQuad;
    ResetInternal(d);
    return EditOutcome::ChangedAll();
}

EditOutcome MakeBiped(MechDesign& d) {
    if (!d.Has(FlagQuad)) return EditOutcome::None();
    // The flag goes first because the structure follows the layout, and the armour limits below
    // follow the structure.
    d.Flags &= ~FlagQuad;
    ResetInternal(d);
    for (int32_t arm : {LocLA, LocRA}) {
        d.Armour[arm] = std::min(d.Armour[arm], ArmourMaximum(d, arm));
        d.Slots[arm][0] = SlotShoulder;
        d.Slots[arm][1] = SlotUpperArm;
        d.Slots[arm][2] = SlotLowerArm;
        d.Slots[arm][3] = SlotHand;
        // The slots beyond the leg are usable again; equipment in slots 4 and 5 is already where a
        // full arm keeps it.
        d.FreeSlots[arm] += 6;
    }
    return EditOutcome::ChangedAll();
}

} // namespace

int32_t MissingActuators(const MechDesign& d, int32_t arm) {
    const ArmActuatorSlots actuators = ArmActuatorsOf(d, arm);
    return !actuators.HasLowerArm() + !actuators.HasHand();
}

EditOutcome SetArmShape(MechDesign& d, int32_t arm, ArmShape shape) {
    if (d.Has(FlagQuad) || (arm != LocLA && arm != LocRA)) return EditOutcome::None();
    const ArmActuatorSlots actuators = ArmActuatorsOf(d, arm);
    // The switch set to the shape it shows, as every refresh sets it, is no change.
    if (shape == ArmActuators(d, arm)) return EditOutcome::None();
    const int32_t* slots = d.Slots[arm];
    // Actuators already there keep their pod marks.
    const int32_t lowerArm = actuators.HasLowerArm() ? slots[actuators.LowerArm] : SlotLowerArm;
    const int32_t hand = actuators.HasHand() ? slots[actuators.Hand] : SlotHand;
    int32_t wantLowerArm = SlotEmpty;
    int32_t wantHand = SlotEmpty;
    // A Hand without Lower Arm comes out first; the next click puts the Lower Arm in.
    if (shape == ArmShape::Full) {
        wantLowerArm = lowerArm;
        wantHand = hand;
    } else if (shape == ArmShape::NoHand && (actuators.HasLowerArm() || !actuators.HasHand())) {
        wantLowerArm = lowerArm;
    }
    const int32_t added = (wantLowerArm != SlotEmpty) + (wantHand != SlotEmpty) -
                          actuators.HasLowerArm() - actuators.HasHand();
    // New actuators need free slots in the arm, and must leave the slots Endo Steel,
    // Ferro-Fibrous and TSM reserve.
    if (added > 0 && (added > d.FreeSlots[arm] || added > SpareCriticals(d)))
        return EditOutcome::Refused(NoRoomMessage(arm, shape == ArmShape::Full));
    LayOutArm(d, arm, wantLowerArm, wantHand);
    return EditOutcome::Lists(true, {arm});
}

// Going to quad and back is not an exact undo: an arm without a hand and with 7 free slots drops
// to 0, then returns as a full arm with 6.
EditOutcome SetQuad(MechDesign& d, bool quad) {
    return quad ? MakeQuad(d) : MakeBiped(d);
}

} // namespace kestrel
