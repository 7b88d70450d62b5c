// Checks of the consistency rules every slot operation keeps, for the model tests.
#pragma once

#include "model/MechDesign.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kestrel::testing {

inline int32_t CountBoth(const MechDesign& d, int32_t code) {
    int32_t n = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        n += CountEitherMark(d, loc, code);
    return n;
}

// Lays the heat sinks out again for the design's engine and heat sink type: the engine holds
// what it can, the rest take slots in the torsos first. False when they do not fit.
inline bool PlaceHeatSinks(MechDesign& d) {
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        ClearSlots(d, loc, MaxSlots, SlotHeatSink);
    const int32_t per = SlotsPerHeatSink(d);
    int32_t outside = std::max(d.HeatSinks - EngineHeatSinks(d), 0);
    for (int32_t loc : {LocLT, LocRT, LocCT, LocLA, LocRA, LocLL, LocRL, LocHD}) {
        while (outside > 0 && d.FreeSlots[loc] >= per) {
            FillSlots(d, loc, per, SlotHeatSink);
            --outside;
        }
    }
    return outside == 0;
}

inline ::testing::AssertionResult DesignIsConsistent(const MechDesign& d) {
    auto fail = [](const std::string& why) { return ::testing::AssertionFailure() << why; };
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t cap = SlotCapacity(d, loc);
        int32_t zeros = 0;
        for (int32_t i = 0; i < MaxSlots; ++i) {
            const int32_t code = d.Slots[loc][i];
            if (i >= cap && code != 0)
                return fail("slot beyond capacity used in " + std::string(LocationCode(loc)));
            if (i < cap && code == 0)
                ++zeros;
            if (i < cap && code != 0 && zeros > 0)
                return fail("gap in " + std::string(LocationCode(loc)));
            if ((code & ItemBit) != 0) {
                const int32_t entry = code & 0xFFF;
                if (entry >= d.ItemCount || d.Items[entry].Row == FreeItem)
                    return fail("slot refers to a free entry in " + std::string(LocationCode(loc)));
            }
        }
        if (zeros != d.FreeSlots[loc])
            return fail("FreeSlots wrong in " + std::string(LocationCode(loc)));
    }
    if (d.JumpMP != CountBoth(d, SlotJumpjet))
        return fail("JumpMP differs from the jump jet slots");
    const int32_t per = SlotsPerHeatSink(d);
    const int32_t sinkSlots = CountBoth(d, SlotHeatSink);
    const int32_t outside = std::max(d.HeatSinks - EngineHeatSinks(d), 0);
    if (sinkSlots != outside * per)
        return fail("heat sink slots " + std::to_string(sinkSlots) + " for " +
                    std::to_string(outside) + " outside sinks");
    const std::pair<uint32_t, int32_t> cases[] = {
        {FlagCaseLT, LocLT}, {FlagCaseCT, LocCT}, {FlagCaseRT, LocRT}};
    for (const auto& [flag, loc] : cases) {
        if (d.Has(flag) && CountEitherMark(d, loc, SlotCase) == 0)
            return fail("CASE flag without a CASE slot");
    }
    bool masc = false;
    bool tc = false;
    int32_t tcEntry = -1;
    for (int32_t k = 0; k < d.ItemCount; ++k) {
        const ItemEntry& item = d.Items[k];
        if (item.Row == FreeItem)
            continue;
        const int32_t plain = CountBoth(d, ItemBit + k);
        if (plain == 0)
            return fail("entry " + std::to_string(k) + " occupies no slot");
        // All slots of one entry carry one code.
        bool podded = false;
        bool unpodded = false;
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            podded |= CountSlots(d, loc, (ItemBit + k) | PodBit) > 0;
            unpodded |= CountSlots(d, loc, ItemBit + k) > 0;
        }
        if (podded && unpodded)
            return fail("entry " + std::to_string(k) + " carries two codes");
        if ((item.Row & AmmoBit) != 0)
            continue;
        const char* name = ItemName(d, k);
        masc |= StartsWith(name, "MASC");
        if (StartsWith(name, "Targ.Comp")) {
            tc = true;
            tcEntry = k;
        }
    }
    if (masc != d.Has(FlagMASC))
        return fail("FlagMASC differs from the MASC entries");
    if (tc != d.Has(FlagTargComp))
        return fail("FlagTargComp differs from the computer entries");
    if (tc && CountBoth(d, ItemBit + tcEntry) != ItemSlots(d, FindRow(d, "Targ.Comp")))
        return fail("targeting computer slots differ from its size");
    // Each launcher has its Artemis companion, with its pod mark, in its location.
    for (const auto& [flag, prefix, artemis] :
         {std::tuple{FlagArtemisS, "SRM", int32_t{SlotArtemisS}},
          std::tuple{FlagArtemisL, "LRM", int32_t{SlotArtemisL}}}) {
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            for (int32_t pod : {0, PodBit}) {
                int32_t launchers = 0;
                for (int32_t k = 0; k < d.ItemCount; ++k) {
                    const int32_t row = d.Items[k].Row;
                    if (row == FreeItem || (row & AmmoBit) != 0 || !StartsWith(ItemName(d, k), prefix))
                        continue;
                    if (CountSlots(d, loc, (ItemBit + k) | pod) > 0)
                        ++launchers;
                }
                const int32_t companions = CountSlots(d, loc, artemis | pod);
                const int32_t expected = d.Has(flag) ? launchers : 0;
                if (companions != expected)
                    return fail(std::string("Artemis companions wrong in ") + LocationCode(loc));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace kestrel::testing
