// Construction options: Endo Steel, Ferro-Fibrous, XL engine, double heat sinks, Artemis, TSM.
#include "editor/Mech.h"

namespace kestrel {

void TFormMech::CheckEndoClick() {}

void TFormMech::CheckFeFiClick() {}

void TFormMech::CheckXLClick() {}

void TFormMech::CheckDSHSClick() {}

void TFormMech::CheckArtSClick() {}

void TFormMech::CheckArtLClick() {}

void TFormMech::CheckTSMClick() {}

} // namespace kestrel
