// The invariants every design the reader makes must keep, as one check that the tests and the
// fuzzer share (no test framework here).
#pragma once

#include "model/MechDesign.h"

#include <string>
#include <vector>

namespace kestrel::test {

// The first broken invariant, or "" when there is none: every location packed (but for the
// free slot before a hand without lower arm) and within its
// capacity with FreeSlots right, every slot code known, every item slot naming an entry in
// use, and every entry in use holding a slot of a catalogue row.
inline std::string DesignProblem(const MechDesign& d) {
    if (d.ItemCount < 0 || d.ItemCount > MaxItems) return "item count outside the list";
    std::vector<int32_t> held(MaxItems, 0);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const std::string where = std::string(LocationCode(loc)) + " slot ";
        const int32_t capacity = SlotCapacity(d, loc);
        int32_t empty = 0;
        for (int32_t i = 0; i < MaxSlots; ++i) {
            const int32_t code = d.Slots[loc][i];
            if (code == SlotEmpty) {
                empty += i < capacity;
                continue;
            }
            if (i >= capacity) return where + std::to_string(i) + ": past the capacity";
            // A biped arm's hand without lower arm keeps slot 3, with slot 2 free before it.
            const bool handAfterGap = i == 3 && empty == 1 && (code & ~PodBit) == SlotHand &&
                                      (loc == LocLA || loc == LocRA) && !d.Has(FlagQuad);
            if (empty > 0 && !handAfterGap) return where + std::to_string(i) + ": after a gap";
            const int32_t plain = code & ~PodBit;
            if ((plain & ItemBit) != 0) {
                const int32_t entry = plain & ~ItemBit;
                if (entry >= d.ItemCount || d.Items[entry].Row == FreeItem)
                    return where + std::to_string(i) + ": an entry not in use";
                ++held[entry];
            } else if (plain < 0 || plain >= FixedCodeCount) {
                return where + std::to_string(i) + ": unknown code";
            }
        }
        if (d.FreeSlots[loc] != empty)
            return std::string(LocationCode(loc)) + ": free slots miscounted";
    }
    for (int32_t k = 0; k < d.ItemCount; ++k) {
        if (d.Items[k].Row == FreeItem) continue;
        if (held[k] == 0) return "entry " + std::to_string(k) + " holds no slot";
        if (ItemName(d, k)[0] == '\0')
            return "entry " + std::to_string(k) + " has no catalogue row";
    }
    return std::string();
}

} // namespace kestrel::test
