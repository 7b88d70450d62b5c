// The chassis values that size a design (tonnage, walking MP, heat sinks, armour tonnage) and
// what a change of them moves on its own: heat sinks pushed out of the engine or absorbed by it,
// a mounted MASC, hatchet or sword resized to the new tonnage, armour cut to the new maxima.
#pragma once

#include "model/EditOutcome.h"
#include "model/MechDesign.h"

#include <cstdint>
#include <vector>

namespace kestrel {

// The largest engine rating (walking MP x tonnage) a design may have.
constexpr int32_t MaxEngineRating = 400;

// The values the chassis controls reach; a design holds nothing outside them.
struct ChassisRange {
    int32_t Low;
    int32_t High;
};
constexpr ChassisRange TonnageRange = {20, 100};
constexpr ChassisRange WalkRange = {1, 30};
constexpr ChassisRange HeatSinkRange = {10, 50};

// Answers of the chassis edits. The first four are the answers of ApplyEngineChange, which also
// answers BadMascFlag, NoRoomForHatchet and NoRoomForSword.
enum class ChassisResult : int32_t {
    Ok = 0,
    TooHeavy = 1,                // the design would exceed its tonnage
    NoRoomForFreedHeatSinks = 2, // heat sinks pushed out of the engine do not fit
    NoRoomForMasc = 3,           // the MASC cannot grow in its location
    BadMascFlag = 4,             // the MASC flag is set but no MASC is mounted
    NoSuchEngine = 5,            // the engine rating would pass 400
    JumpAboveWalk = 6,           // walking MP below the jumping MP
    NoRoomForNewHeatSinks = 7,   // added heat sinks do not fit
    ArmourTooHeavy = 8,          // the armour would exceed the tonnage
    OutOfRange = 9,              // a value no control offers; nothing is said
    NoRoomForHatchet = 10,       // a hatchet cannot grow in its location
    NoRoomForSword = 11,         // a sword cannot grow in its location
};
// The log text of a refusal ("" for Ok and OutOfRange).
const char* ChassisMessage(ChassisResult result);
inline constexpr const char* BadMascFlagText = "Oops! Bad MASC flag!";
inline constexpr const char* BadMascFlagCaption = "Wierd error";

struct ChassisOutcome {
    ChassisResult Result = ChassisResult::Ok;
    // The log message of a refusal; the location lists whose slots changed, in order.
    EditOutcome Edit;
    // Armour positions lost points (armour tonnage lowered, or maxima lowered by the tonnage).
    bool ArmourChanged = false;
    bool Refused() const { return Result != ChassisResult::Ok; }
};

// Heat sinks that need critical slots at an engine rating: those the engine cannot hold.
int32_t OutsideHeatSinks(const MechDesign& d, int32_t rating);
// Places k more heat sinks in free slots, location by location in index order; false, with the
// design unchanged, when they do not fit. Touched locations are appended to locations.
bool PlaceHeatSinks(MechDesign& d, int32_t k, std::vector<int32_t>& locations);
// Takes k heat sinks out of their slots round the locations, starting at the head each call:
// unmarked ones first, pod-mounted ones once no unmarked one is left. Stops when none is left.
void RemoveHeatSinks(MechDesign& d, int32_t k, std::vector<int32_t>& locations);

// After Tonnage or WalkMP took its new value: recomputes the weight, resizes a mounted MASC,
// hatchet and sword and moves heat sinks between the engine and the slots for the new rating.
// Answers Ok, TooHeavy, NoRoomForFreedHeatSinks, NoRoomForMasc, BadMascFlag, NoRoomForHatchet
// or NoRoomForSword; a refusal may leave items resized, which is why the edits below put the
// whole design back.
ChassisResult ApplyEngineChange(MechDesign& d, int32_t oldRating, std::vector<int32_t>& locations);

// The chassis edits. A refusal leaves the design as it was, to the byte; a value equal to the
// design's is no change.
// Tonnage in tons (20..100 in steps of 5): structure, armour maxima and armour follow.
ChassisOutcome SetTonnage(MechDesign& d, int32_t tons);
// The tonnage a position of the tonnage control asks for. The control steps by 5, so from a
// tonnage no multiple of 5 (a file's W:52) an arrow gives 57 or 47: that stands for the next
// multiple of 5 in its direction, 55 or 50. Every other position is its own tonnage.
int32_t TonnageAskedFor(double tonnage, int32_t position);
// Walking MP (1..30); the running MP follows.
ChassisOutcome SetWalkMP(MechDesign& d, int32_t walkMP);
// Total heat sinks (10..50).
ChassisOutcome SetHeatSinks(MechDesign& d, int32_t heatSinks);
// Armour tonnage in half-ton lots (0..100); points no longer bought come off the positions.
ChassisOutcome SetArmourLots(MechDesign& d, int32_t lots);
// Name of at most 63 characters; an empty or longer name is refused (the name never empties).
bool SetDesignName(MechDesign& d, const char* name);

} // namespace kestrel
