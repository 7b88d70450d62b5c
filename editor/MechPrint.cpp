// Printing the design's record sheet, or a lance sheet of four saved designs.
#include "editor/Mech.h"

namespace kestrel {

void TFormMech::ButtonPrintClick() {}

} // namespace kestrel
