// What the editor tells a player who is learning it, and how the keyboard gets around it: F1
// for the help window, the armour bars' hover texts, and an order of Tab through the controls
// that follows the window (chassis values, buttons, catalogue, the body locations with their
// armour bars, the construction boxes, the log).
#pragma once

class QScrollBar;
class QString;

namespace kestrel {

class TFormMech;

// Call once the controls are built.
void AddGuidance(TFormMech& form);

// Names the location lists and the armour bars as the design has them (a quad's front legs).
void ShowLocationNames(TFormMech& form);

// The hover text of an armour bar, from the design: the position, its points and its maximum.
QString ArmourBarTip(const TFormMech& form, int armourIndex);

} // namespace kestrel
