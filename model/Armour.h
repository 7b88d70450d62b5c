// Armour limits of the design: how much armour each location and each armour bar may carry,
// and the internal structure that sets those limits.
#pragma once

#include "model/MechDesign.h"

#include <cstdint>

namespace kestrel {

// Most armour points a body location may carry, front and rear together: 9 on the head,
// twice the internal structure elsewhere; 0 for an index that is no location.
int32_t ArmourMaximum(const MechDesign& d, int32_t location);
// The maximum of an armour bar (0..10): a rear bar shares the limit of its torso location.
int32_t ArmourBarMaximum(const MechDesign& d, int32_t armourIndex);
// Sets the internal structure from the tonnage and the layout, as a change of either needs;
// true when any location's structure changed.
bool UpdateInternalStructure(MechDesign& d);

} // namespace kestrel
