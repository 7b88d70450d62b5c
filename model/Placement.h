// The editor's rules for placing and removing equipment: which drags may start, what they
// carry, where they may be dropped, and what a drop, a double click or a key does to the design.
// The editor's handlers only read their controls and call these.
#pragma once

#include "model/EditOutcome.h"
#include "model/MechDesign.h"
#include "model/Slots.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

// The From of a drag out of the catalogue tree.
constexpr int32_t FromCatalogue = -1;

// What a drag carries from the catalogue or out of a location list until it is dropped.
struct DragItem {
    int32_t From = FromCatalogue; // the location a move starts in, or FromCatalogue
    AddMode Mode = ModeItem;      // what a catalogue drag mounts; a move ignores it
    int32_t Code = 0;             // catalogue row, or the slot code of the source slot
    int32_t SlotCount = 0;        // slots the drop occupies or takes out of the source
    bool Partial = false;         // a move carries only the lower part of a spread weapon
    double Tons = 0.0;            // weight the drop adds
    bool IsMove() const { return From >= 0; }
};

inline constexpr const char* MoveNoRoomMessage = "Couldn't move item: no room";
inline constexpr const char* LoneArtemisMessage =
    "Can't put lone Artemis systems directly into pods";

// --- Starting a drag ---

// Whether a left press on the catalogue entry showing text may start a drag: never on a group
// name, and with Shift or Ctrl only for a weapon that takes ammunition.
bool TreeDragAllowed(const MechDesign& d, const char* text, bool shift, bool ctrl);
// The drag of a catalogue entry: a ton of ammunition with Shift, a half lot with Ctrl (half a
// ton only for "MG"), else the item itself with its launcher's Artemis unit.
DragItem TreeDragItem(const MechDesign& d, const char* text, bool shift, bool ctrl);
// The move of what the line of a location list holds, or nothing for a fixed part, an empty
// or pod-marked fixed slot, or a line past the slots.
std::optional<DragItem> BoxDragItem(const MechDesign& d, int32_t location, int32_t line);

// --- Weapons that spread over two locations ---

// True for a weapon that may spread. A code with ItemBit is a slot code and stands for its
// entry (ammunition never spreads); any other code is a catalogue row, which stands for itself.
// A moved Heat Sink, Jumpjet or CASE slot is never a spread weapon: callers that hold such a
// slot code know it and do not ask.
bool IsSpreadWeapon(const MechDesign& d, int32_t code);
// The first location in index order other than location holding the slot code, or NoLocation.
int32_t OtherSpreadLocation(const MechDesign& d, int32_t location, int32_t code);
// True for the same location, or neighbours along LA - LT - CT - RT - RA.
bool Adjacent(int32_t a, int32_t b);
// The first slot of the location holding exactly code, or NoSlot.
int32_t FirstRowOf(const MechDesign& d, int32_t location, int32_t code);

// --- Dropping ---

// What the rules say to a drop, tested in this order: the target, the weight, the spare
// criticals, the room in the target (or a neighbour for a spread weapon), then the placement
// rules of the item's kind.
enum class DropVerdict {
    Accepted,
    NoTarget,        // no location
    TooHeavy,        // the design would weigh more than its tonnage
    NoSpareSlots,    // the design has too few critical slots to spare
    NoRoom,          // the location has too few free slots (and no neighbour takes the rest)
    SpreadApart,     // the parts of a spread weapon would not be neighbours
    ApPodPlace,      // AP Pods go in the legs (and a quad's front legs)
    HandWeaponPlace, // Hatchet and Sword go in a biped's arms
    JumpjetPlace,    // no jump jets in a biped's head or arms
    CasePlace,       // CASE goes in a side or the centre torso
    SecondCase,      // that torso has its CASE already
};
DropVerdict DropCheck(const MechDesign& d, const DragItem& drag, int32_t target);
// Whether the drag may be dropped on the target location (DropCheck accepts it).
bool DropAccepted(const MechDesign& d, const DragItem& drag, int32_t target);

// Applies a drop that DropAccepted accepted. Dropping back on the source list does nothing; a
// drop the model takes refreshes everything, a refusal only logs its message.
[[nodiscard]] EditOutcome ApplyDrop(MechDesign& d, const DragItem& drag, int32_t target);
// The log text of a refused AddItem; empty for a result that is not logged.
const char* AddItemMessage(Result result);

// --- Double click and keys on a location list line ---

// Takes out what the line holds and recomputes the weight; never below ten heat sinks.
// Refreshes everything when the line was a slot, also after the model refused a fixed part.
[[nodiscard]] EditOutcome RemoveAtLine(MechDesign& d, int32_t location, int32_t line);

// Whether the file can keep a pod mark on what the slot holds (plain, without its mark):
// mounted items, heat sinks, jump jets, CASE and a biped's lower arm and hand. A mark on any
// other fixed part would be lost at the next save. Empty slots and lone Artemis slots go on to
// the pod key's own answers.
bool PodMarkKept(const MechDesign& d, int32_t location, int32_t line, int32_t plain);

// "r"/"R" flips rear mounting of a weapon, "o"/"O" flips pod mounting; other keys only refresh.
// The lists to refresh are the line's location, then the other part of a spread weapon.
[[nodiscard]] EditOutcome ApplyKey(MechDesign& d, int32_t location, int32_t line, char key);

} // namespace kestrel
