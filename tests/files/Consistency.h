// The invariants of a design, as one check that the model tests, the file tests and the fuzzer
// share (no test framework here).
#pragma once

#include "model/MechDesign.h"
#include "model/Weight.h"

#include <algorithm>
#include <tuple>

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

// Slots of code in every location, plain or pod-marked.
inline int32_t CountBoth(const MechDesign& d, int32_t code) {
    int32_t n = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        n += CountEitherMark(d, loc, code);
    return n;
}

// The first rule of the item operations a design breaks, or "": jump jets and heat sinks
// match their slots, the CASE, MASC and targeting computer flags match what is mounted, each
// entry carries one pod mark, and every launcher has its Artemis companion while the option
// is on. A file may break these; a design the model built never does.
inline std::string RuleProblem(const MechDesign& d) {
    if (d.JumpMP != CountBoth(d, SlotJumpjet)) return "JumpMP differs from the jump jet slots";
    const int32_t per = SlotsPerHeatSink(d);
    const int32_t sinkSlots = CountBoth(d, SlotHeatSink);
    const int32_t outside = std::max(d.HeatSinks - EngineHeatSinks(d), 0);
    if (sinkSlots != outside * per)
        return "heat sink slots " + std::to_string(sinkSlots) + " for " + std::to_string(outside) +
               " outside sinks";
    const std::pair<uint32_t, int32_t> cases[] = {
        {FlagCaseLT, LocLT}, {FlagCaseCT, LocCT}, {FlagCaseRT, LocRT}};
    for (const auto& [flag, loc] : cases) {
        if (d.Has(flag) && CountEitherMark(d, loc, SlotCase) == 0)
            return "CASE flag without a CASE slot";
    }
    bool masc = false;
    bool tc = false;
    int32_t tcEntry = -1;
    for (int32_t k = 0; k < d.ItemCount; ++k) {
        const ItemEntry& item = d.Items[k];
        if (item.Row == FreeItem) continue;
        // All slots of one entry carry one code.
        bool podded = false;
        bool unpodded = false;
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            podded |= CountSlots(d, loc, (ItemBit + k) | PodBit) > 0;
            unpodded |= CountSlots(d, loc, ItemBit + k) > 0;
        }
        if (podded && unpodded) return "entry " + std::to_string(k) + " carries two codes";
        if ((item.Row & AmmoBit) != 0) continue;
        const char* name = ItemName(d, k);
        masc |= StartsWith(name, "MASC");
        if (StartsWith(name, "Targ.Comp")) {
            tc = true;
            tcEntry = k;
        }
    }
    if (masc != d.Has(FlagMASC)) return "FlagMASC differs from the MASC entries";
    if (tc != d.Has(FlagTargComp)) return "FlagTargComp differs from the computer entries";
    if (tc && CountBoth(d, ItemBit + tcEntry) != ItemSlots(d, FindRow(d, "Targ.Comp")))
        return "targeting computer slots differ from its size";
    // Each launcher has its Artemis companion, with its pod mark, in its location.
    for (const auto& [flag, prefix, artemis] :
         {std::tuple{FlagArtemisS, "SRM", int32_t{SlotArtemisS}},
          std::tuple{FlagArtemisL, "LRM", int32_t{SlotArtemisL}}}) {
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            for (int32_t pod : {0, PodBit}) {
                int32_t launchers = 0;
                for (int32_t k = 0; k < d.ItemCount; ++k) {
                    const int32_t row = d.Items[k].Row;
                    if (row == FreeItem || (row & AmmoBit) != 0 ||
                        !StartsWith(ItemName(d, k), prefix))
                        continue;
                    if (CountSlots(d, loc, (ItemBit + k) | pod) > 0) ++launchers;
                }
                const int32_t companions = CountSlots(d, loc, artemis | pod);
                const int32_t expected = d.Has(flag) ? launchers : 0;
                if (companions != expected)
                    return std::string("Artemis companions wrong in ") + LocationCode(loc);
            }
        }
    }
    return std::string();
}

} // namespace kestrel::test
