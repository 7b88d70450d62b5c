// Which construction options and limb switches the player may change in a design, and the
// shape of an arm as its actuator switch shows it.
#pragma once

#include "model/MechDesign.h"

#include <cstdint>

namespace kestrel {

// Whether the option of this design flag may be switched: none of FlagEndo, FlagFerro, FlagXL,
// FlagDSHS, FlagArtemisS, FlagArtemisL and FlagTSM on a 3025 design, and TSM never on a Clan
// design; FlagQuad always.
bool OptionSwitchable(const MechDesign& d, uint32_t flag);
// Whether the arm actuators may be switched: a quad's front legs have none.
bool ArmActuatorsSwitchable(const MechDesign& d);

// What an arm carries below its Upper Arm: a biped's arm without a (plain) Lower Arm, one with
// a Lower Arm and no plain Hand, or a full arm. A quad's front legs count as full.
enum class ArmShape : int32_t { NoLowerArm = 0, NoHand = 1, Full = 2 };
ArmShape ArmActuators(const MechDesign& d, int32_t arm);

} // namespace kestrel
