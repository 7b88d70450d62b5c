// Whether a loaded design is a legal one, and the message for each broken rule.
#include "files/DesignFile.h"

#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Weight.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrel {

const char* const ValidationMessages[8] = {
    "Nothing",
    "Weight class too high",
    "Weight class too low",
    "Too heavy for weight class",
    "Invalid engine rating",
    "A location is over-armored",
    "Heatsink discrepancy",
    "Jumpjet discrepancy",
};

const char* ValidationMessage(Validation result) {
    const auto index = static_cast<int32_t>(result);
    return index >= 0 && index < static_cast<int32_t>(std::size(ValidationMessages))
               ? ValidationMessages[index]
               : "";
}

namespace {

// The checks of ValidateDesign up to the armour; Valid when none fails.
Validation CheckChassis(MechDesign& d) {
    d.Weight = ComputeWeight(d);
    if (d.Tonnage > 100.0) return Validation::WeightClassTooHigh;
    if (d.Tonnage < 20.0) return Validation::WeightClassTooLow;
    if (d.Weight > d.Tonnage) return Validation::TooHeavy;
    if (d.WalkMP * d.Tonnage > 400.0) return Validation::BadEngineRating;

    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t rear = FrontRearPartners[static_cast<size_t>(loc)];
        const int64_t armour = int64_t{d.Armour[loc]} + (rear >= 0 ? d.Armour[rear] : 0);
        if (armour > ArmourMaximum(d, loc)) return Validation::OverArmoured;
    }
    return Validation::Valid;
}

// Heat sink and jump jet slots, either mark, of every location.
std::array<int32_t, 2> CountHeatSinksAndJumpjets(const MechDesign& d) {
    int32_t heatSinkSlots = 0;
    int32_t jumpjetSlots = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        // Every slot of the row, those past the location's capacity not counted: a loop of
        // fixed length, which the compiler runs several slots at a time.
        const int32_t capacity = SlotCapacity(d, loc);
        for (int32_t k = 0; k < MaxSlots; ++k) {
            const int32_t code = d.Slots[loc][k] & ~PodBit;
            const int32_t counted = k < capacity ? 1 : 0;
            heatSinkSlots += counted & (code == SlotHeatSink ? 1 : 0);
            jumpjetSlots += counted & (code == SlotJumpjet ? 1 : 0);
        }
    }
    return {heatSinkSlots, jumpjetSlots};
}

// The checks of the slot counts.
Validation CheckSlots(const MechDesign& d, int32_t heatSinkSlots, int32_t jumpjetSlots) {
    // Tonnage lies in 20..100 and the rating at most 400 here, so the product fits.
    const int32_t rating = static_cast<int32_t>(d.Tonnage) * d.WalkMP;
    const int64_t outside = OutsideHeatSinks(d, rating);
    if (heatSinkSlots / SlotsPerHeatSink(d) != outside) return Validation::HeatSinkMismatch;
    if (d.JumpMP != jumpjetSlots) return Validation::JumpjetMismatch;
    return Validation::Valid;
}

} // namespace

Validation ValidateDesign(MechDesign& d) {
    if (const Validation broken = CheckChassis(d); broken != Validation::Valid) return broken;
    const auto [heatSinkSlots, jumpjetSlots] = CountHeatSinksAndJumpjets(d);
    return CheckSlots(d, heatSinkSlots, jumpjetSlots);
}

} // namespace kestrel
