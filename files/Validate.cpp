// Whether a loaded design is a legal one, and the message for each broken rule.
#include "files/DesignFile.h"

#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Weight.h"

#include <algorithm>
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
    return index >= 0 && index < 8 ? ValidationMessages[index] : "";
}

Validation ValidateDesign(MechDesign& d) {
    d.Weight = ComputeWeight(d);
    if (d.Tonnage > 100.0) return Validation::WeightClassTooHigh;
    if (d.Tonnage < 20.0) return Validation::WeightClassTooLow;
    if (d.Weight > d.Tonnage) return Validation::TooHeavy;
    if (d.WalkMP * d.Tonnage > 400.0) return Validation::BadEngineRating;

    int32_t heatSinkSlots = 0;
    int32_t jumpjetSlots = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t rear = FrontRearPartner(loc);
        const int64_t armour = int64_t{d.Armour[loc]} + (rear >= 0 ? d.Armour[rear] : 0);
        if (armour > ArmourMaximum(d, loc)) return Validation::OverArmoured;
        // One look at each slot for both counts, either mark. All twelve slots are looked at
        // and those past the capacity left out, a loop the compiler can do four slots at a time.
        const int32_t capacity = SlotCapacity(d, loc);
        const int32_t* slots = d.Slots[loc];
        for (int32_t i = 0; i < MaxSlots; ++i) {
            const int32_t code = (slots[i] & ~PodBit) | (i < capacity ? 0 : PodBit);
            heatSinkSlots += code == SlotHeatSink;
            jumpjetSlots += code == SlotJumpjet;
        }
    }

    // Tonnage lies in 20..100 and the rating at most 400 here, so the product fits.
    const int32_t rating = static_cast<int32_t>(d.Tonnage) * d.WalkMP;
    const int64_t outside = OutsideHeatSinks(d, rating);
    if (heatSinkSlots / SlotsPerHeatSink(d) != outside) return Validation::HeatSinkMismatch;
    if (d.JumpMP != jumpjetSlots) return Validation::JumpjetMismatch;
    return Validation::Valid;
}

} // namespace kestrel
