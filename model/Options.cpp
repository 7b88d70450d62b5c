// The rules of which options may change, and the arm shapes.
#include "model/Options.h"

namespace kestrel {

bool OptionSwitchable(const MechDesign& d, uint32_t flag) {
    if (flag == FlagQuad) return true;
    if (d.Has(Flag3025)) return false;
    return !(flag == FlagTSM && d.Has(FlagClan));
}

bool ArmActuatorsSwitchable(const MechDesign& d) {
    return !d.Has(FlagQuad);
}

ArmShape ArmActuators(const MechDesign& d, int32_t arm) {
    if (d.Has(FlagQuad) || (arm != LocLA && arm != LocRA)) return ArmShape::Full;
    if (d.Slots[arm][2] != SlotLowerArm) return ArmShape::NoLowerArm;
    if (d.Slots[arm][3] != SlotHand) return ArmShape::NoHand;
    return ArmShape::Full;
}

} // namespace kestrel
