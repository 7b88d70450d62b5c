// The arm actuator shapes and the change between biped and quad layouts.
#include "model/Limbs.h"

#include "model/Armour.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kestrel {

namespace {

// Reshapes arms by rewriting their slot arrays around fixed positions: lower arm in slot 2, hand
// in slot 3, equipment from slot 4. Missing actuators let the equipment move up, so with m missing
// it starts at slot 4 - m; MissingActuators supplies m and the edits shift by it. Each edit must
// change FreeSlots by as many slots as it fills or empties. The quad layout puts leg parts in
// slots 0 to 3 and uses only the first six.
int32_t Plain(int32_t code) {
    return code & ~PodBit;
}

const char* ArmWord(int32_t arm) {
    return arm == LocLA ? "left" : "right";
}

std::string NoRoomMessage(int32_t arm, bool both) {
    return std::string("No room for new ") + ArmWord(arm) + " arm crit" + (both ? "s" : "");
}

// Moves the arm's slots from index from onwards by shift places (towards the end when shift is
// positive); the slots that open up are emptied, the last ones pushed out must be empty.
void ShiftSlots(MechDesign& d, int32_t arm, int32_t from, int32_t shift) {
    int32_t* slots = d.Slots[arm];
    if (shift > 0) {
        // Copies from the end backwards so each slot is read before it is overwritten; the other
        // branch runs forwards for the same reason.
        for (int32_t i = MaxSlots - 1; i >= from + shift; --i)
            slots[i] = slots[i - shift];
        std::fill(slots + from, slots + from + shift, SlotEmpty);
    } else {
        const int32_t by = -shift;
        for (int32_t i = from - by; i + by < MaxSlots; ++i)
            slots[i] = slots[i + by];
        std::fill(slots + MaxSlots - by, slots + MaxSlots, SlotEmpty);
    }
}

EditOutcome RestoreBoth(MechDesign& d, int32_t arm, int32_t m) {
    if (m == 0) return EditOutcome::None();
    if (m > d.FreeSlots[arm]) return EditOutcome::Refused(NoRoomMessage(arm, true));
    // With both missing, equipment moves from slot 2 to 4; with only the hand missing, from 3 to
    // 4.
    ShiftSlots(d, arm, 4 - m, m);
    // A Lower Arm already there keeps its pod mark.
    if (m == 2) d.Slots[arm][2] = SlotLowerArm;
    d.Slots[arm][3] = SlotHand;
    d.FreeSlots[arm] -= m;
    return EditOutcome::Lists(true, {arm});
}

EditOutcome LowerArmOnly(MechDesign& d, int32_t arm, int32_t m) {
    if (m == 1) return EditOutcome::None();
    if (m == 0) {
        // The first equipment slot moves from 4 to 3, over the hand.
        ShiftSlots(d, arm, 4, -1);
        d.FreeSlots[arm] += 1;
        return EditOutcome::Lists(true, {arm});
    }
    if (d.FreeSlots[arm] == 0) return EditOutcome::Refused(NoRoomMessage(arm, false));
    ShiftSlots(d, arm, 2, 1);
    d.Slots[arm][2] = SlotLowerArm;
    d.FreeSlots[arm] -= 1;
    return EditOutcome::Lists(true, {arm});
}

EditOutcome NoActuators(MechDesign& d, int32_t arm, int32_t m) {
    if (m == 2) return EditOutcome::None();
    // Equipment ends up at slot 2 either way: from 4 by two places, or from 3 by one when the hand
    // is already gone.
    ShiftSlots(d, arm, 4 - m, -(2 - m));
    d.FreeSlots[arm] += 2 - m;
    return EditOutcome::Lists(true, {arm});
}

EditOutcome MakeQuad(MechDesign& d) {
    if (d.Has(FlagQuad)) return EditOutcome::None();
    // Both arms are tested before either changes.
    for (int32_t arm : {LocLA, LocRA}) {
        const int32_t free = d.FreeSlots[arm];
        // The leg parts fill the m missing places and six slots beyond the leg are lost, so a full
        // arm needs 6 free and one without both actuators needs 8.
        if (free < MissingActuators(d, arm) + 6) {
            char text[96];
            std::snprintf(text, sizeof text, "Too much equipment in %s to turn it into a leg (%d)",
                          arm == LocLA ? "Left Arm" : "Right Arm", free);
            return EditOutcome::Refused(text);
        }
    }
    for (int32_t arm : {LocLA, LocRA}) {
        const int32_t m = MissingActuators(d, arm);
        int32_t* slots = d.Slots[arm];
        // Brings equipment to slot 4 before the leg parts overwrite slots 0 to 3. With m = 2,
        // slots 2 and 3 go to 4 and 5; going downwards keeps the sources intact.
        for (int32_t i = 5; i >= m + 2; --i)
            slots[i] = slots[i - m];
        slots[0] = SlotHip;
        slots[1] = SlotUpperLeg;
        slots[2] = SlotLowerLeg;
        slots[3] = SlotFoot;
        std::fill(slots + 6, slots + MaxSlots, SlotEmpty);
        d.FreeSlots[arm] -= m + 6;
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

// The hand is tested first and taken to imply a lower arm. Pod marks are ignored.
int32_t MissingActuators(const MechDesign& d, int32_t arm) {
    if (Plain(d.Slots[arm][3]) == SlotHand) return 0;
    if (Plain(d.Slots[arm][2]) == SlotLowerArm) return 1;
    return 2;
}

EditOutcome SetArmShape(MechDesign& d, int32_t arm, ArmShape shape) {
    // A quad's front legs hold leg parts in slots 0 to 3, which would count as two missing
    // actuators and be shifted over.
    if (d.Has(FlagQuad) || (arm != LocLA && arm != LocRA)) return EditOutcome::None();
    const int32_t m = MissingActuators(d, arm);
    switch (shape) {
    case ArmShape::Full:
        return RestoreBoth(d, arm, m);
    case ArmShape::NoHand:
        return LowerArmOnly(d, arm, m);
    case ArmShape::NoLowerArm:
        return NoActuators(d, arm, m);
    }
    return EditOutcome::None();
}

// Going to quad and back is not an exact undo: an arm without a hand and with 7 free slots drops
// to 0, then returns as a full arm with 6.
EditOutcome SetQuad(MechDesign& d, bool quad) {
    return quad ? MakeQuad(d) : MakeBiped(d);
}

} // namespace kestrel
