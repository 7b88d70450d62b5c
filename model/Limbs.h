// Limb changes made with switches rather than by dragging: a biped's arm actuators below the
// Upper Arm, and the quad layout whose arms are front legs. Both rewrite the fixed actuator
// slots of the arms in place and only shift the arm's equipment within the arm.
#pragma once

#include "model/EditOutcome.h"
#include "model/MechDesign.h"
#include "model/Options.h"

#include <cstdint>

namespace kestrel {

// Actuators an arm lacks below its Upper Arm, of Lower Arm and Hand (ArmActuatorsOf). A
// pod-mounted actuator is still there.
int32_t MissingActuators(const MechDesign& d, int32_t arm);

// Gives a biped's arm (LocLA or LocRA) the shape its actuator switch now asks for; the arm's
// equipment stays, in its order, behind the actuators. A quad's front legs, or an arm already
// of the shape its switch shows, is no change. An arm with a Hand but no Lower Arm asked for a
// Lower Arm without Hand loses the Hand first. New actuators need free slots in the arm
// beyond those the design reserves; a refusal leaves the arm as it was, and the switch then
// shows the arm's shape again.
[[nodiscard]] EditOutcome SetArmShape(MechDesign& d, int32_t arm, ArmShape shape);

// Makes the design a quad (front legs with the arms' equipment in their two spare slots) or a
// biped again (arms with all four actuators, arm armour cut to the arms' maximum). Refused,
// with the design unchanged, when an arm holds more than a leg has room for or the legs would
// take slots the design reserves.
[[nodiscard]] EditOutcome SetQuad(MechDesign& d, bool quad);

} // namespace kestrel
