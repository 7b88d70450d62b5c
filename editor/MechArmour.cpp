// Armour allocation: the eleven armour bars and the Max and Balance buttons.
#include "editor/Mech.h"

namespace kestrel {

void TFormMech::ScrollChange(QScrollBar*) {}

void TFormMech::ButtonAMaxClick() {}

void TFormMech::ButtonABalClick() {}

} // namespace kestrel
