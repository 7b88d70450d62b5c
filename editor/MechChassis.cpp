// Chassis settings: name, tonnage, walking MP, heat sinks, armour tonnage and the New buttons.
#include "editor/Mech.h"

namespace kestrel {

void TFormMech::EditNameChange() {}

void TFormMech::EditWeightChange() {}

void TFormMech::EditMPChange() {}

void TFormMech::EditSinksChange() {}

void TFormMech::EditArmourChange() {}

void TFormMech::ButtonNewCLClick() {}

void TFormMech::ButtonNewISClick() {}

void TFormMech::ButtonNew30Click() {}

} // namespace kestrel
