// Mounting, moving, removing and pod-marking items in critical slots, with every rule
// that decides whether a placement is allowed.
#pragma once

#include "model/MechDesign.h"

#include <string>

namespace kestrel {

// What a catalogue drag mounts.
enum AddMode : int32_t { ModeItem = -1, ModeAmmo = -2, ModeAmmoHalf = -3 };

// Result codes of the item operations; every refusal has RefusalBit set. The enumerators keep
// the names the design gives them and are usable unqualified (ResultOk), yet never mix with a
// plain integer.
constexpr int32_t RefusalBit = 0x10000;
enum class Result : int32_t {
    ResultOk = 0,
    ResultBadIndex = 0x10001,
    ResultTooHeavy = 0x10002,
    ResultNoRoom = 0x10003,
    ResultJumpLimit = 0x10004,
    ResultFixedItem = 0x10005,
    ResultOnlyOne = 0x10006,
    ResultTCNoRoom = 0x10007,
    ResultMascTsm = 0x10008,
    ResultTCTooHeavy = 0x10009,
    ResultBadPlace = 0x1000A,
};
using enum Result;
inline bool IsRefusal(Result result) {
    return (static_cast<int32_t>(result) & RefusalBit) != 0;
}

// Artemis unit that SetPodState carries along with a launcher's slots.
enum class ArtemisKind : int32_t { None = 0, Lrm = 1, Srm = 2 };

// What PodSpan answers besides a number of slots.
constexpr int32_t PodSpanWholeItem = 12;   // an entry: every slot of it, in each location
constexpr int32_t PodSpanLowerArm = -1;    // a Lower Arm: one slot, and the Hand goes with it
constexpr int32_t PodSpanLoneArtemis = -2; // an Artemis slot alone: never pod-marked by itself

// Text shown for one slot: "*" or " ", then the slot's name or the item's name.
std::string SlotLabel(const MechDesign& d, int32_t location, int32_t slot);

// True when a row of this name may spread over two neighbouring locations.
bool IsSpreadName(const char* name);
// True for an SRM launcher while SRM Artemis is on, or an LRM launcher while LRM Artemis is on.
bool HasArtemis(const MechDesign& d, const char* name);
// 16 or 17 for a launcher that carries an Artemis slot, else 0.
int32_t ArtemisCode(const MechDesign& d, const char* name);

// Tons and slots a catalogue drop of the row adds: a ton of ammunition in one slot (half a
// ton only for a half lot of "MG"), else the row's own weight and slots with its launcher's
// Artemis unit.
struct MountSize {
    double Tons = 0.0;
    int32_t Slots = 0;
};
MountSize MountSizeOf(const MechDesign& d, int32_t row, AddMode mode);

[[nodiscard]] Result AddItem(MechDesign& d, int32_t row, int32_t location, AddMode mode,
                             double tons, int32_t slots);
// AddItem with the tons and slots of MountSizeOf.
[[nodiscard]] Result AddItem(MechDesign& d, int32_t row, int32_t location, AddMode mode);
[[nodiscard]] Result MoveItem(MechDesign& d, int32_t from, int32_t to, int32_t code, int32_t count);
[[nodiscard]] Result RemoveItem(MechDesign& d, int32_t location, int32_t code);
void SetPodState(MechDesign& d, int32_t location, int32_t count, ArtemisKind artemisKind,
                 int32_t newCode, int32_t oldCode);
// Slots a pod mark covers for a slot code, or one of the PodSpan constants above.
int32_t PodSpan(const MechDesign& d, int32_t code);
// The neighbour that takes the needed overflow of a spread weapon, or NoLocation.
int32_t SpillLocation(const MechDesign& d, int32_t location, int32_t needed);
int32_t SpareCriticals(const MechDesign& d);
// The CASE flag of a torso location; 0 for any other location.
uint32_t CaseFlag(int32_t location);
// Engine slots an XL engine adds to each side torso.
int32_t XLSideSlots(const MechDesign& d);

} // namespace kestrel
