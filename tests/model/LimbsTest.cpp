// The arm actuator switches and the change between biped and quad layouts.
#include "model/Limbs.h"
#include "Invariants.h"
#include "model/Slots.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;

namespace {

constexpr int32_t Sh = SlotShoulder, UA = SlotUpperArm, LA = SlotLowerArm, H = SlotHand;
constexpr int32_t Hip = SlotHip, UL = SlotUpperLeg, LL = SlotLowerLeg, F = SlotFoot;
constexpr int32_t L0 = ItemBit | 0, L1 = ItemBit | 1, L2 = ItemBit | 2;

// A new IS biped (20 tons) whose arm carries one-slot lasers after the arm's actuators.
MechDesign ArmWith(int32_t arm, ArmShape shape, int32_t lasers) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    if (shape != ArmShape::Full) {
        d.Slots[arm][3] = SlotEmpty;
        d.FreeSlots[arm] += 1;
    }
    if (shape == ArmShape::NoLowerArm) {
        d.Slots[arm][2] = SlotEmpty;
        d.FreeSlots[arm] += 1;
    }
    for (int32_t i = 0; i < lasers; ++i)
        EXPECT_EQ(AddItem(d, FindRow(d, "Medium Laser"), arm, ModeItem), ResultOk);
    return d;
}

std::vector<int32_t> SlotsOf(const MechDesign& d, int32_t loc) {
    std::vector<int32_t> slots(d.Slots[loc], d.Slots[loc] + MaxSlots);
    while (!slots.empty() && slots.back() == SlotEmpty)
        slots.pop_back();
    return slots;
}

using kestrel::testing::SameBytes;

TEST(SetArmShape, EveryChangeOfShape) {
    struct Case {
        ArmShape From;
        int32_t Lasers;
        ArmShape To;
        std::vector<int32_t> Slots;
        int32_t Free;
    };
    const Case cases[] = {
        {ArmShape::Full, 2, ArmShape::NoLowerArm, {Sh, UA, L0, L1}, 8},
        {ArmShape::Full, 2, ArmShape::NoHand, {Sh, UA, LA, L0, L1}, 7},
        {ArmShape::NoHand, 2, ArmShape::NoLowerArm, {Sh, UA, L0, L1}, 8},
        {ArmShape::NoHand, 2, ArmShape::Full, {Sh, UA, LA, H, L0, L1}, 6},
        {ArmShape::NoLowerArm, 2, ArmShape::NoHand, {Sh, UA, LA, L0, L1}, 7},
        {ArmShape::NoLowerArm, 2, ArmShape::Full, {Sh, UA, LA, H, L0, L1}, 6},
        // The last slot of a full arm: nothing is lost on the way there and back.
        {ArmShape::NoLowerArm,
         9,
         ArmShape::NoHand,
         {Sh, UA, LA, L0, L1, L2, ItemBit | 3, ItemBit | 4, ItemBit | 5, ItemBit | 6, ItemBit | 7,
          ItemBit | 8},
         0},
    };
    for (int32_t arm : {LocLA, LocRA}) {
        for (const Case& c : cases) {
            MechDesign d = ArmWith(arm, c.From, c.Lasers);
            const EditOutcome outcome = SetArmShape(d, arm, c.To);
            EXPECT_TRUE(outcome.Changed);
            EXPECT_EQ(outcome.Locations, std::vector<int32_t>{arm});
            EXPECT_EQ(outcome.Message, "");
            EXPECT_EQ(SlotsOf(d, arm), c.Slots) << LocationCode(arm) << " to " << int(c.To);
            EXPECT_EQ(d.FreeSlots[arm], c.Free);
            EXPECT_EQ(ArmActuators(d, arm), c.To);
            EXPECT_TRUE(DesignIsConsistent(d));
        }
    }
}

TEST(SetArmShape, SameShapeAndQuadAreNoChange) {
    for (ArmShape shape : {ArmShape::Full, ArmShape::NoHand, ArmShape::NoLowerArm}) {
        MechDesign d = ArmWith(LocRA, shape, 1);
        const MechDesign before = d;
        EXPECT_FALSE(SetArmShape(d, LocRA, shape).Changed);
        EXPECT_TRUE(SameBytes(d, before));
    }
    MechDesign quad = ArmWith(LocLA, ArmShape::Full, 0);
    ASSERT_TRUE(SetQuad(quad, true).Changed);
    const MechDesign before = quad;
    for (ArmShape shape : {ArmShape::NoHand, ArmShape::NoLowerArm})
        EXPECT_FALSE(SetArmShape(quad, LocLA, shape).Changed);
    EXPECT_TRUE(SameBytes(quad, before));
}

TEST(SetArmShape, RefusedWithoutRoom) {
    struct Case {
        int32_t Arm;
        ArmShape From;
        int32_t Lasers;
        ArmShape To;
        const char* Message;
    };
    const Case cases[] = {
        {LocRA, ArmShape::NoHand, 9, ArmShape::Full, "No room for new right arm crits"},
        {LocLA, ArmShape::NoHand, 9, ArmShape::Full, "No room for new left arm crits"},
        {LocRA, ArmShape::NoLowerArm, 10, ArmShape::NoHand, "No room for new right arm crit"},
        {LocLA, ArmShape::NoLowerArm, 10, ArmShape::NoHand, "No room for new left arm crit"},
        // Both actuators at once need two free slots.
        {LocRA, ArmShape::NoLowerArm, 9, ArmShape::Full, "No room for new right arm crits"},
    };
    for (const Case& c : cases) {
        MechDesign d = ArmWith(c.Arm, c.From, c.Lasers);
        const MechDesign before = d;
        const EditOutcome outcome = SetArmShape(d, c.Arm, c.To);
        EXPECT_FALSE(outcome.Changed);
        EXPECT_EQ(outcome.Message, c.Message);
        EXPECT_TRUE(SameBytes(d, before)) << c.Message;
        EXPECT_EQ(ArmActuators(d, c.Arm), c.From);
    }
}

// A pod-mounted Lower Arm is an actuator like any other: the arm without its Hand stays in
// that shape, and asking for that shape again never writes a second Lower Arm.
TEST(SetArmShape, PodMountedActuatorsArePresent) {
    MechDesign d = ArmWith(LocRA, ArmShape::NoHand, 1);
    d.Slots[LocRA][2] = SlotLowerArm | PodBit;
    EXPECT_EQ(MissingActuators(d, LocRA), 1);
    EXPECT_EQ(ArmActuators(d, LocRA), ArmShape::NoHand);
    const MechDesign before = d;
    EXPECT_FALSE(SetArmShape(d, LocRA, ArmShape::NoHand).Changed);
    EXPECT_TRUE(SameBytes(d, before));

    ASSERT_TRUE(SetArmShape(d, LocRA, ArmShape::Full).Changed);
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Sh, UA, LA | PodBit, H, L0}));

    d.Slots[LocRA][3] = SlotHand | PodBit;
    EXPECT_EQ(MissingActuators(d, LocRA), 0);
    ASSERT_TRUE(SetArmShape(d, LocRA, ArmShape::NoLowerArm).Changed);
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Sh, UA, L0}));
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST(SetQuad, ArmsBecomeFrontLegsWhenTheirEquipmentFits) {
    struct Case {
        ArmShape Shape;
        int32_t Lasers; // in the right arm; the left arm is a bare full arm
        bool Fits;
        int32_t Free; // of the right arm before the change
    };
    const Case cases[] = {
        {ArmShape::Full, 2, true, 6},       {ArmShape::Full, 3, false, 5},
        {ArmShape::NoHand, 2, true, 7},     {ArmShape::NoHand, 3, false, 6},
        {ArmShape::NoLowerArm, 2, true, 8}, {ArmShape::NoLowerArm, 3, false, 7},
    };
    for (const Case& c : cases) {
        MechDesign d = ArmWith(LocRA, c.Shape, c.Lasers);
        ASSERT_EQ(d.FreeSlots[LocRA], c.Free);
        const MechDesign before = d;
        const EditOutcome outcome = SetQuad(d, true);
        if (!c.Fits) {
            EXPECT_FALSE(outcome.Changed);
            char text[80];
            std::snprintf(text, sizeof text,
                          "Too much equipment in Right Arm to turn it into a leg (%d)", c.Free);
            EXPECT_EQ(outcome.Message, text);
            EXPECT_TRUE(SameBytes(d, before));
            continue;
        }
        EXPECT_TRUE(outcome.Changed);
        EXPECT_TRUE(outcome.RefreshAll);
        EXPECT_TRUE(d.Has(FlagQuad));
        EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Hip, UL, LL, F, L0, L1}));
        EXPECT_EQ(d.FreeSlots[LocRA], 0);
        EXPECT_EQ(SlotsOf(d, LocLA), (std::vector<int32_t>{Hip, UL, LL, F}));
        EXPECT_EQ(d.FreeSlots[LocLA], 2);
        EXPECT_EQ(d.Internal[LocRA], d.Internal[LocLL]);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
}

// A pod-mounted Hand is one of the four actuators a front leg replaces: the arm's two laser
// slots fit.
TEST(SetQuad, PodMountedActuatorsCountAsPresent) {
    MechDesign d = ArmWith(LocRA, ArmShape::Full, 2);
    d.Slots[LocRA][3] = SlotHand | PodBit;
    ASSERT_TRUE(SetQuad(d, true).Changed);
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Hip, UL, LL, F, L0, L1}));
    EXPECT_EQ(d.FreeSlots[LocRA], 0);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST(SetQuad, BothArmsAreTestedBeforeEitherChanges) {
    MechDesign d = ArmWith(LocLA, ArmShape::Full, 3);
    const MechDesign before = d;
    EXPECT_EQ(SetQuad(d, true).Message, "Too much equipment in Left Arm to turn it into a leg (5)");
    EXPECT_TRUE(SameBytes(d, before));

    // The right arm is refused after the left arm passed, and the left arm is untouched.
    MechDesign right = ArmWith(LocRA, ArmShape::Full, 4);
    const MechDesign rightBefore = right;
    EXPECT_EQ(SetQuad(right, true).Message,
              "Too much equipment in Right Arm to turn it into a leg (4)");
    EXPECT_TRUE(SameBytes(right, rightBefore));
}

TEST(SetQuad, BackToBipedGivesFullArmsAndCutsTheirArmour) {
    MechDesign d = ArmWith(LocRA, ArmShape::NoLowerArm, 2);
    ASSERT_TRUE(SetQuad(d, true).Changed);
    d.Armour[LocLA] = 8; // a 20-ton leg's maximum; an arm carries at most 6
    d.Armour[LocRA] = 5;
    const EditOutcome outcome = SetQuad(d, false);
    EXPECT_TRUE(outcome.Changed);
    EXPECT_TRUE(outcome.RefreshAll);
    EXPECT_FALSE(d.Has(FlagQuad));
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Sh, UA, LA, H, L0, L1}));
    EXPECT_EQ(d.FreeSlots[LocRA], 6);
    EXPECT_EQ(SlotsOf(d, LocLA), (std::vector<int32_t>{Sh, UA, LA, H}));
    EXPECT_EQ(d.FreeSlots[LocLA], 8);
    EXPECT_EQ(d.Internal[LocLA], 3);
    EXPECT_EQ(d.Armour[LocLA], 6);
    EXPECT_EQ(d.Armour[LocRA], 5);
    EXPECT_TRUE(DesignIsConsistent(d));

    const MechDesign biped = d;
    EXPECT_FALSE(SetQuad(d, false).Changed);
    EXPECT_TRUE(SameBytes(d, biped));
}

} // namespace
