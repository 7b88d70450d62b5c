// Limb configuration: the arm actuator boxes and the quad layout.
#include "editor/Mech.h"

namespace kestrel {

void TFormMech::CheckLActClick() {}

void TFormMech::CheckRActClick() {}

void TFormMech::CheckQuadClick() {}

} // namespace kestrel
