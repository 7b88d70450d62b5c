// Pieces of the full designs the editor benchmarks work on.
#pragma once

#include "model/MechDesign.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <cstdlib>
#include <utility>

namespace kestrel::bench {

// Mounts a catalogue row; a benchmark whose design cannot be built has nothing to measure.
inline void Mount(MechDesign& d, const char* name, int32_t location, AddMode mode = ModeItem) {
    if (AddItem(d, FindRow(d, name), location, mode) != ResultOk) std::abort();
}

// Every location at its armour maximum, each torso with rear points out of its share, bought by
// armourTons; the weight follows.
inline void ArmourAtMaximum(MechDesign& d, double armourTons, int32_t rear) {
    d.ArmourTons = armourTons;
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        d.Armour[loc] = loc == LocHD ? 9 : 2 * d.Internal[loc];
    for (const auto& [front, back] : {std::pair{ArmLT, ArmLR}, {ArmCT, ArmCR}, {ArmRT, ArmRR}}) {
        d.Armour[back] = rear;
        d.Armour[front] -= rear;
    }
    d.Weight = ComputeWeight(d);
}

} // namespace kestrel::bench
