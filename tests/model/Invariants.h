// Checks of the consistency rules every slot operation keeps, for the model tests.
#pragma once

#include "model/MechDesign.h"
#include "model/Slots.h"
#include "model/Weight.h"
#include "tests/files/Consistency.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kestrel::testing {

using test::CountBoth;

// The same design to the byte: what a refused edit must leave.
inline bool SameBytes(const MechDesign& a, const MechDesign& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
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

// The layout invariants of every design (DesignProblem), then the rules every model operation
// keeps besides (RuleProblem).
inline ::testing::AssertionResult DesignIsConsistent(const MechDesign& d) {
    std::string problem = test::DesignProblem(d);
    if (problem.empty()) problem = test::RuleProblem(d);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

// What every accepted edit keeps besides DesignIsConsistent: the slots Endo Steel, Ferro-Fibrous
// and TSM reserve stay free, and every mounted item has the slots its rule gives at the design's
// tonnage (ammunition one; a launcher's Artemis unit is a slot of its own).
inline ::testing::AssertionResult EditKeptRules(const MechDesign& d) {
    if (SpareCriticals(d) < 0)
        return ::testing::AssertionFailure()
               << "spare criticals " << SpareCriticals(d) << ": the reserve is eaten into";
    for (int32_t k = 0; k < d.ItemCount && k < MaxItems; ++k) {
        const int32_t row = d.Items[k].Row;
        if (row == FreeItem) continue;
        const int32_t want = (row & AmmoBit) != 0 ? 1 : ItemSlots(d, row);
        const int32_t have = CountBoth(d, ItemBit + k);
        if (have != want)
            return ::testing::AssertionFailure()
                   << "entry " << k << " (" << ItemName(d, k) << ") has " << have
                   << " slots, its rule " << want << " at " << d.Tonnage << " tons";
    }
    return ::testing::AssertionSuccess();
}

} // namespace kestrel::testing
