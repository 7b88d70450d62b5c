// The log lines that say why a drop or a key of the location lists did nothing: the item and
// the rule, in the manner of the model's other messages ("Couldn't add CASE: the left torso
// has CASE already").
#pragma once

#include "model/MechDesign.h"
#include "model/Placement.h"

#include <cstdint>
#include <string>

namespace kestrel {

// The line for a drop that DropCheck refused with verdict; empty for an accepted one.
std::string DropRefusalMessage(const MechDesign& d, const DragItem& drag, DropVerdict verdict,
                               int32_t target);

// The line for the rear ("r") or pod ("o") key on a slot line, for a key that ApplyKey took
// without a change or a message of its own: what holds the slot and why it cannot be marked.
// Empty for an empty slot, a line past the slots and every other key.
std::string KeyRefusalMessage(const MechDesign& d, int32_t location, int32_t line, char key);

// ApplyKey, with KeyRefusalMessage as the outcome's message where the key changed nothing and
// ApplyKey said nothing of its own.
[[nodiscard]] EditOutcome ApplyKeySayingWhy(MechDesign& d, int32_t location, int32_t line,
                                            char key);

// An armour position's name at the start of a line, as the design has it: "Left torso", "Front
// left leg" for a quad's arm, "Left torso rear" for a rear position.
std::string PositionName(const MechDesign& d, int32_t armourIndex);

} // namespace kestrel
