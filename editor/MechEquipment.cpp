// Placing and removing equipment: dragging from the catalogue and between the location lists,
// double-click removal, and the rear and pod keys.
#include "editor/Mech.h"

namespace kestrel {

void TFormMech::TreeMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TFormMech::TreeStartDrag() {}

void TFormMech::BoxClick(LocationList*) {}

void TFormMech::BoxMouseDown(LocationList*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TFormMech::BoxDragOver(LocationList*, QObject*, int, int, DragState, bool&) {}

void TFormMech::BoxDragDrop(LocationList*, QObject*, int, int) {}

void TFormMech::BoxDblClick(LocationList*) {}

void TFormMech::BoxKeyPress(LocationList*, char&) {}

} // namespace kestrel
