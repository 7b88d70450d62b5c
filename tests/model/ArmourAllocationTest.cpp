// Placing armour points: the bars' rule with its front and rear exchange and limits, removal,
// "Max", "Balance" and the clamping after a tonnage change.
#include "Invariants.h"

#include "model/Armour.h"
#include "model/Chassis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace kestrel;

namespace {

MechDesign Design(double tonnage, double armourTons) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    d.Tonnage = tonnage;
    ResetInternal(d);
    d.ArmourTons = armourTons;
    d.Weight = ComputeWeight(d);
    return d;
}

TEST(SetArmourPosition, AllPointsPlacedMovesPointsFromTheRearOrRefuses) {
    // One ton buys 16 points, all placed on the centre torso.
    MechDesign d = Design(50, 1.0);
    d.Armour[ArmCT] = 8;
    d.Armour[ArmCR] = 8;
    ArmourEdit edit = SetArmourPosition(d, ArmCT, 13);
    EXPECT_EQ(edit.Result, ArmourResult::Exchanged);
    EXPECT_EQ(edit.Partner, ArmCR);
    EXPECT_EQ(d.Armour[ArmCT], 13);
    EXPECT_EQ(d.Armour[ArmCR], 3);
    EXPECT_EQ(PlacedArmour(d), 16);

    const MechDesign before = d;
    edit = SetArmourPosition(d, ArmCT, 17); // 4 more, and the rear holds only 3
    EXPECT_EQ(edit.Result, ArmourResult::NoPoints);
    EXPECT_STREQ(ArmourMessage(edit.Result), "Allocate more armour points");
    EXPECT_EQ(d, before);

    // An arm has no partner to give points.
    EXPECT_EQ(SetArmourPosition(d, ArmLA, 1).Result, ArmourResult::NoPoints);
    EXPECT_EQ(d, before);
}

TEST(SetArmourPosition, TorsoAboveItsMaximumTakesTheExcessFromThePartner) {
    MechDesign d = Design(20, 5.0); // plenty of points; side torso maximum 10
    d.Armour[ArmLT] = 4;
    d.Armour[ArmLR] = 4;
    ArmourEdit edit = SetArmourPosition(d, ArmLT, 8);
    EXPECT_EQ(edit.Result, ArmourResult::Accepted);
    EXPECT_EQ(edit.Partner, ArmLR);
    EXPECT_EQ(d.Armour[ArmLT], 8);
    EXPECT_EQ(d.Armour[ArmLR], 2);

    // The same from the rear: the front gives way.
    edit = SetArmourPosition(d, ArmLR, 5);
    EXPECT_EQ(edit.Partner, ArmLT);
    EXPECT_EQ(d.Armour[ArmLT], 5);
    EXPECT_EQ(d.Armour[ArmLR], 5);

    // Above the maximum on its own, the partner cannot give enough.
    d.Armour[ArmRR] = 0;
    const MechDesign before = d;
    edit = SetArmourPosition(d, ArmRT, 11);
    EXPECT_EQ(edit.Result, ArmourResult::OverMaximum);
    EXPECT_STREQ(ArmourMessage(edit.Result), "Total armour exceeds location maximum");
    EXPECT_EQ(d, before);
}

TEST(SetArmourPosition, RearLimitsHoldOnAHundredTons) {
    MechDesign d = Design(100, 20.0);
    ASSERT_GE(ArmourBarMaximum(d, ArmLR), 40);
    struct Case {
        int32_t Index;
        int32_t Value;
        bool Accepted;
    };
    const Case cases[] = {{ArmLR, 22, true},  {ArmLR, 23, false}, {ArmRR, 22, true},
                          {ArmRR, 23, false}, {ArmCR, 28, true},  {ArmCR, 29, false},
                          {ArmCT, 40, true},  {ArmHD, -1, false}};
    for (const Case& c : cases) {
        const MechDesign before = d;
        const ArmourEdit edit = SetArmourPosition(d, c.Index, c.Value);
        EXPECT_EQ(!edit.Refused(), c.Accepted) << LocationCode(c.Index) << " " << c.Value;
        if (c.Accepted) {
            EXPECT_EQ(d.Armour[c.Index], c.Value);
        } else {
            EXPECT_EQ(edit.Result, ArmourResult::OutOfLimits);
            EXPECT_STREQ(ArmourMessage(edit.Result), ""); // nothing is said
            EXPECT_EQ(d, before);
        }
    }
}

TEST(RemoveArmourPoints, TakesOnePointAtATimeRoundThePositions) {
    MechDesign d = Design(50, 5.0);
    d.Armour[ArmHD] = 1;
    d.Armour[ArmCT] = 5;
    d.Armour[ArmRR] = 2;
    EXPECT_TRUE(RemoveArmourPoints(d, 5)); // HD, CT, RR, CT, RR
    EXPECT_EQ(d.Armour[ArmHD], 0);
    EXPECT_EQ(d.Armour[ArmCT], 3);
    EXPECT_EQ(d.Armour[ArmRR], 0);
    EXPECT_EQ(d.ArmourTons, 5.0);

    EXPECT_FALSE(RemoveArmourPoints(d, 4)); // only 3 placed
    EXPECT_EQ(PlacedArmour(d), 0);
    EXPECT_EQ(d.ArmourTons, 0.0);
    EXPECT_EQ(d.Weight, ComputeWeight(d));
}

TEST(MaxArmour, BuysTheFreeWeightAndStartsAtTheCentreTorso) {
    // Three tons free, and room for more points than they buy.
    MechDesign d = Design(60, 0.0);
    const double free = d.Tonnage - d.Weight;
    d.HeatSinks += static_cast<int32_t>(free) - 3;    // the weight only counts
    d.ArmourTons = free - static_cast<int32_t>(free); // and half a ton, no point placed
    d.Weight = ComputeWeight(d);
    ASSERT_EQ(d.Tonnage - d.Weight, 3.0);
    const double before = d.ArmourTons;
    MaxArmour(d);
    EXPECT_EQ(d.ArmourTons, before + 3.0);
    EXPECT_EQ(d.Weight, d.Tonnage);
    EXPECT_EQ(PlacedArmour(d), ArmourPoints(d));
    EXPECT_EQ(d.Armour[ArmCT], ArmourPoints(d) / 8 + (ArmourPoints(d) % 8 > 0)); // CT first

    // One point to place and no weight to spare: it goes to the centre torso.
    MechDesign one = Design(20, 0.5);
    one.Armour[ArmHD] = 7;
    one.HeatSinks += static_cast<int32_t>(one.Tonnage - one.Weight); // the weight only counts
    one.Weight = ComputeWeight(one);
    ASSERT_LT(one.Tonnage - one.Weight, 0.5);
    MaxArmour(one);
    EXPECT_EQ(one.Armour[ArmCT], 1);
    EXPECT_EQ(PlacedArmour(one), 8);
}

TEST(MaxArmour, NeverFillsTheRearAndLeavesUnplacedPoints) {
    MechDesign d = Design(20, 0.0);
    d.Armour[ArmLR] = 3;
    d.ArmourTons = 0.5;
    d.Weight = ComputeWeight(d);
    MaxArmour(d);
    const int32_t fronts[LocationCount] = {9, 6, 7, 12, 10, 6, 8, 8}; // LT keeps room for LR
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        EXPECT_EQ(d.Armour[loc], fronts[loc]) << LocationCode(loc);
    EXPECT_EQ(d.Armour[ArmLR], 3);
    EXPECT_EQ(d.Armour[ArmCR], 0);
    EXPECT_EQ(d.Armour[ArmRR], 0);
    EXPECT_GT(ArmourPoints(d), PlacedArmour(d));
    EXPECT_LE(d.Weight, d.Tonnage);
}

// Max buys no points that no position could take: the fewest half tons whose points reach what
// the eleven positions hold together, front and rear.
TEST(MaxArmour, BuysOnlyWhatThePositionsHold) {
    struct Case {
        double Tonnage;
        bool Ferro;
        double ArmourTons;
        int32_t Capacity;
        int32_t Placed;
    };
    const Case cases[] = {
        {100, false, 19.5, 307, 307}, // 312 points: the five beyond the fronts wait for the rear
        {100, true, 17.5, 307, 307},  // 313.6 points with Ferro-Fibrous
        {20, false, 4.5, 69, 69},     // 72 points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Tonnage) + (c.Ferro ? " Ferro-Fibrous" : ""));
        MechDesign d = Design(c.Tonnage, 0.0);
        if (c.Ferro) d.Flags |= FlagFerro;
        ASSERT_EQ(ArmourCapacity(d), c.Capacity);
        MaxArmour(d);
        EXPECT_EQ(d.ArmourTons, c.ArmourTons);
        EXPECT_GE(ArmourPoints(d), c.Capacity);
        d.ArmourTons -= 0.5;
        EXPECT_LT(ArmourPoints(d), c.Capacity) << "one half ton fewer is too few";
        d.ArmourTons += 0.5;
        EXPECT_EQ(PlacedArmour(d), c.Placed);
        EXPECT_EQ(d.Armour[ArmLR] + d.Armour[ArmCR] + d.Armour[ArmRR], 0);
        EXPECT_EQ(d.Weight, ComputeWeight(d));
    }
    // Points already bought beyond what the positions hold: nothing more is bought.
    MechDesign full = Design(20, 6.0);
    MaxArmour(full);
    EXPECT_EQ(full.ArmourTons, 6.0);
    EXPECT_EQ(PlacedArmour(full), 69);
}

TEST(BalancePair, RaisesTheWeakerSideOrSharesThePoints) {
    struct Case {
        int32_t Spare;
        int32_t LA;
        int32_t RA;
    };
    const Case cases[] = {{10, 10, 10}, {2, 8, 8}, {3, 9, 8}, {0, 7, 7}};
    for (const Case& c : cases) {
        MechDesign d = Design(50, 1.0); // 16 points
        d.Armour[ArmLA] = 10;
        d.Armour[ArmRA] = 4;
        d.Armour[ArmCT] = 16 - 14 - c.Spare + 16; // the rest of the 32 points below
        d.ArmourTons = 2.0;
        ASSERT_EQ(ArmourPoints(d) - PlacedArmour(d), c.Spare);
        BalancePair(d, ArmLA, ArmRA);
        EXPECT_EQ(d.Armour[ArmLA], c.LA) << c.Spare;
        EXPECT_EQ(d.Armour[ArmRA], c.RA) << c.Spare;
    }
}

// A loaded design may place more points than its tonnage buys: levelling then only moves
// points, and lowering a bar is always taken.
TEST(BalancePair, MorePlacedThanBoughtNeverGoesNegative) {
    MechDesign d = Design(50, 0.5); // 8 points
    d.Armour[ArmLA] = 10;
    d.Armour[ArmRA] = 1;
    d.Armour[ArmCT] = 10;
    d.Armour[ArmCR] = 5;
    BalancePair(d, ArmLA, ArmRA);
    EXPECT_EQ(d.Armour[ArmRA], 5);
    EXPECT_EQ(d.Armour[ArmLA], 6);
    EXPECT_EQ(SetArmourPosition(d, ArmCT, 4).Result, ArmourResult::Accepted);
    EXPECT_EQ(d.Armour[ArmCT], 4);
    EXPECT_EQ(d.Armour[ArmCR], 5);
}

TEST(BalanceArmour, SideTorsoStaysWithinItsMaximum) {
    MechDesign d = Design(20, 5.0); // side torso maximum 10
    d.Armour[ArmLT] = 2;
    d.Armour[ArmLR] = 8;
    d.Armour[ArmRT] = 8;
    BalanceArmour(d);
    EXPECT_EQ(d.Armour[ArmLT], 8);
    EXPECT_EQ(d.Armour[ArmLR], 2); // gave up the excess from its rear
    EXPECT_EQ(d.Armour[ArmRT], 8);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t rear = FrontRearPartner(loc);
        EXPECT_LE(d.Armour[loc] + (rear >= 0 ? d.Armour[rear] : 0), ArmourMaximum(d, loc));
    }
}

TEST(ClampArmour, ALowerTonnageCutsArmourToTheNewMaxima) {
    MechDesign d = Design(50, 10.0);
    d.Armour[ArmHD] = 9;
    d.Armour[ArmLA] = 16; // arm maximum 16 at 50 tons, 6 at 20
    d.Armour[ArmLT] = 20; // front alone above the new 10: keeps 10, loses the rear
    d.Armour[ArmLR] = 4;
    d.Armour[ArmRT] = 6; // together above 10: front takes the maximum, rear none
    d.Armour[ArmRR] = 6;
    d.Armour[ArmCT] = 4; // rear alone above the new 12: rear keeps 12, front none
    d.Armour[ArmCR] = 14;
    d.Armour[ArmLL] = 8; // within 8
    const int32_t placed = PlacedArmour(d);
    ASSERT_FALSE(SetTonnage(d, 20).Refused());
    EXPECT_EQ(d.Armour[ArmHD], 9);
    EXPECT_EQ(d.Armour[ArmLA], 6);
    EXPECT_EQ(d.Armour[ArmLT], 10);
    EXPECT_EQ(d.Armour[ArmLR], 0);
    EXPECT_EQ(d.Armour[ArmRT], 10);
    EXPECT_EQ(d.Armour[ArmRR], 0);
    EXPECT_EQ(d.Armour[ArmCT], 0);
    EXPECT_EQ(d.Armour[ArmCR], 12);
    EXPECT_EQ(d.Armour[ArmLL], 8);
    EXPECT_LT(PlacedArmour(d), placed);
    EXPECT_TRUE(ClampArmour(d).empty()); // nothing left to clamp
}

} // namespace
