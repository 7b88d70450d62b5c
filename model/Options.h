// Which construction options and limb switches the player may change in a design, and the
// shape of an arm as its actuator switch shows it.
#pragma once

#include "model/EditOutcome.h"
#include "model/MechDesign.h"

#include <cstdint>

namespace kestrel {

// Whether the option of this design flag may be switched: none of FlagEndo, FlagFerro, FlagXL,
// FlagDSHS, FlagArtemisS, FlagArtemisL and FlagTSM on a 3025 design, and TSM never on a Clan
// design; FlagQuad always.
bool OptionSwitchable(const MechDesign& d, uint32_t flag);
// Whether the arm actuators may be switched: a quad's front legs have none.
bool ArmActuatorsSwitchable(const MechDesign& d);

// What an arm's switch shows of what it carries below its Upper Arm (ArmActuatorsOf): a biped's
// arm without a Lower Arm (whether or not it keeps a Hand), one with a Lower Arm and no Hand,
// or a full arm; a pod-mounted actuator is still there. A quad's front legs count as full.
enum class ArmShape : int32_t { NoLowerArm = 0, NoHand = 1, Full = 2 };
ArmShape ArmActuators(const MechDesign& d, int32_t arm);

// Free slots Endo Steel or Ferro-Fibrous armour reserves: 14, or 7 on a Clan design.
int32_t StructureReserve(const MechDesign& d);
// Free slots TSM reserves, on every tech base.
constexpr int32_t TSMReserve = 6;

// Turns one construction option (FlagEndo, FlagFerro, FlagXL, FlagDSHS, FlagArtemisS,
// FlagArtemisL or FlagTSM) on or off, placing and removing the slots it occupies and
// recomputing the weight. An option already in that state is no change; a refusal leaves the
// design as it was, to the byte, and says why. Turning Ferro-Fibrous off takes off the armour
// points the tonnage no longer buys.
[[nodiscard]] EditOutcome SetOption(MechDesign& d, uint32_t flag, bool on);

} // namespace kestrel
