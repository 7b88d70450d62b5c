// The arm actuator switches and the change between biped and quad layouts.
#include "model/Limbs.h"
#include "Invariants.h"
#include "model/Slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;

namespace {

// Here LA is the slot code of the Lower Arm, not the left arm, whose location is LocLA.
constexpr int32_t Sh = SlotShoulder, UA = SlotUpperArm, LA = SlotLowerArm, H = SlotHand;
constexpr int32_t Hip = SlotHip, UL = SlotUpperLeg, LL = SlotLowerLeg, F = SlotFoot;
// An item's slot code is ItemBit combined with its index in the design's item list, so the first
// laser added is L0 and the next L1.
constexpr int32_t L0 = ItemBit | 0, L1 = ItemBit | 1, L2 = ItemBit | 2;

// A new IS biped (20 tons) whose arm carries one-slot lasers after the arm's actuators.
MechDesign ArmWith(int32_t arm, ArmShape shape, int32_t lasers) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    // The slots are written directly instead of through SetArmShape, so the starting state does
    // not depend on the function under test. Direct writes do not maintain FreeSlots, which is
    // therefore raised by hand: 8 for a full arm, 9 without the Hand, 10 without the Lower Arm
    // too.
    if (shape != ArmShape::Full) {
        d.Slots[arm][3] = SlotEmpty;
        d.FreeSlots[arm] += 1;
    }
    if (shape == ArmShape::NoLowerArm) {
        d.Slots[arm][2] = SlotEmpty;
        d.FreeSlots[arm] += 1;
    }
    // The lasers go in after the actuators are removed, so they close up behind those that remain.
    // Each call makes an item of its own, which is why the codes count up from L0.
    for (int32_t i = 0; i < lasers; ++i)
        EXPECT_EQ(AddItem(d, FindRow(d, "Medium Laser"), arm, ModeItem), ResultOk);
    return d;
}

// Only trailing empty slots are dropped. A gap between two occupied slots stays in the result, so
// an edit that fails to close up the arm shows as a mismatch.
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
    // Free is always 12 less the length of the slot list. For example, NoLowerArm with two lasers
    // has 8 free slots, and going to Full spends two on the actuators and leaves 6.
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
            // Only the edited arm may be reported as changed.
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
    // A quad has front legs in place of arms, so a request for an arm shape is ignored without a
    // message or a write. One snapshot serves both calls, as neither may change anything.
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
    // Nine lasers behind three actuators, or ten behind two, fill all 12 slots. The wording
    // follows the requested shape and not the number of slots lacking: going to Full says "crits"
    // even when only the Hand is missing.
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
    // Overwriting the code in place keeps the slot occupied, so FreeSlots needs no correction.
    d.Slots[LocRA][2] = SlotLowerArm | PodBit;
    EXPECT_EQ(MissingActuators(d, LocRA), 1);
    EXPECT_EQ(ArmActuators(d, LocRA), ArmShape::NoHand);
    const MechDesign before = d;
    EXPECT_FALSE(SetArmShape(d, LocRA, ArmShape::NoHand).Changed);
    EXPECT_TRUE(SameBytes(d, before));

    // The Hand is inserted at index 3 and pushes the laser back by one, while the Lower Arm keeps
    // its pod mark.
    ASSERT_TRUE(SetArmShape(d, LocRA, ArmShape::Full).Changed);
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Sh, UA, LA | PodBit, H, L0}));

    d.Slots[LocRA][3] = SlotHand | PodBit;
    EXPECT_EQ(MissingActuators(d, LocRA), 0);
    // Both actuators now carry the mark, so removal has to match marked codes as well. If it
    // looked for plain ones only, they would stay in the arm.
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
    // A leg has six slots and four go to its actuators, so two are left for equipment whatever
    // shape the arm had. The free count alone does not decide: with 6 free slots a full arm holds
    // 12 - 6 - 4 = 2 slots of equipment and fits, but an arm without its Hand holds 12 - 6 - 3 = 3
    // and does not.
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
            // The number in the message is the arm's free slots before the change, not the slots
            // that are lacking.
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
        // The lasers keep their order behind the four leg actuators and fill the leg: 6 - 4 - 2 =
        // 0 free.
        EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Hip, UL, LL, F, L0, L1}));
        EXPECT_EQ(d.FreeSlots[LocRA], 0);
        EXPECT_EQ(SlotsOf(d, LocLA), (std::vector<int32_t>{Hip, UL, LL, F}));
        EXPECT_EQ(d.FreeSlots[LocLA], 2);
        // The structure has to follow the layout in the same edit. At 20 tons it rises from the
        // arm's 3 to the leg's 4.
        EXPECT_EQ(d.Internal[LocRA], d.Internal[LocLL]);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
}

// A pod-mounted Hand is one of the four actuators a front leg replaces: the arm's two laser
// slots fit.
TEST(SetQuad, PodMountedActuatorsCountAsPresent) {
    MechDesign d = ArmWith(LocRA, ArmShape::Full, 2);
    // If the marked Hand were taken for equipment, the arm would seem to hold three slots of it
    // and the change would be refused.
    d.Slots[LocRA][3] = SlotHand | PodBit;
    ASSERT_TRUE(SetQuad(d, true).Changed);
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Hip, UL, LL, F, L0, L1}));
    EXPECT_EQ(d.FreeSlots[LocRA], 0);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST(SetQuad, BothArmsAreTestedBeforeEitherChanges) {
    // Three lasers after four actuators leave 12 - 7 = 5 free slots, the number in the message.
    MechDesign d = ArmWith(LocLA, ArmShape::Full, 3);
    const MechDesign before = d;
    EXPECT_EQ(SetQuad(d, true).Message, "Too much equipment in Left Arm to turn it into a leg (5)");
    EXPECT_TRUE(SameBytes(d, before));

    // The right arm is refused after the left arm passed, and the left arm is untouched.
    MechDesign right = ArmWith(LocRA, ArmShape::Full, 4);
    // Here the bare left arm would fit. Converting it before testing the right arm would leave a
    // design with one front leg, so the whole design must compare equal after the refusal.
    const MechDesign rightBefore = right;
    EXPECT_EQ(SetQuad(right, true).Message,
              "Too much equipment in Right Arm to turn it into a leg (4)");
    EXPECT_TRUE(SameBytes(right, rightBefore));
}

TEST(SetQuad, BackToBipedGivesFullArmsAndCutsTheirArmour) {
    // The arm starts without a Lower Arm to show that its old shape is not remembered: the way
    // back gives a full arm.
    MechDesign d = ArmWith(LocRA, ArmShape::NoLowerArm, 2);
    ASSERT_TRUE(SetQuad(d, true).Changed);
    // With 4 points of leg structure 8 is allowed, but the arm's 3 points allow only 6, so the way
    // back must cut it. The 5 on the other side is within the limit and stays.
    d.Armour[LocLA] = 8; // a 20-ton leg's maximum; an arm carries at most 6
    d.Armour[LocRA] = 5;
    const EditOutcome outcome = SetQuad(d, false);
    EXPECT_TRUE(outcome.Changed);
    EXPECT_TRUE(outcome.RefreshAll);
    EXPECT_FALSE(d.Has(FlagQuad));
    EXPECT_EQ(SlotsOf(d, LocRA), (std::vector<int32_t>{Sh, UA, LA, H, L0, L1}));
    // Four actuators and two lasers are taken from the arm's 12 slots again, no longer from a
    // leg's six.
    EXPECT_EQ(d.FreeSlots[LocRA], 6);
    EXPECT_EQ(SlotsOf(d, LocLA), (std::vector<int32_t>{Sh, UA, LA, H}));
    EXPECT_EQ(d.FreeSlots[LocLA], 8);
    EXPECT_EQ(d.Internal[LocLA], 3);
    EXPECT_EQ(d.Armour[LocLA], 6);
    EXPECT_EQ(d.Armour[LocRA], 5);
    EXPECT_TRUE(DesignIsConsistent(d));

    // Asking for the layout the design already has writes nothing.
    const MechDesign biped = d;
    EXPECT_FALSE(SetQuad(d, false).Changed);
    EXPECT_TRUE(SameBytes(d, biped));
}

} // namespace

namespace {

// Takes free slots out of play (with a code no rule counts) until spare are left beyond the
// Endo Steel reserve, from every location but those named.
void LeaveSpare(MechDesign& d, int32_t spare, std::initializer_list<int32_t> keep) {
    d.Flags |= FlagEndo;
    for (int32_t loc : {LocHD, LocCT, LocLL, LocRL, LocLT, LocRT, LocLA, LocRA}) {
        if (std::find(keep.begin(), keep.end(), loc) != keep.end()) continue;
        const int32_t n = std::min(d.FreeSlots[loc], SpareCriticals(d) - spare);
        if (n > 0) FillSlots(d, loc, n, SlotFerro);
    }
    ASSERT_EQ(SpareCriticals(d), spare);
}

// Actuators put back, and the legs of a quad, take slots like any equipment: never those the
// design reserves.
TEST(LimbChanges, KeepTheSlotsTheDesignReserves) {
    struct Case {
        const char* What;
        int32_t Spare; // left beyond the reserve before the change
        const char* Refusal;
    };
    const auto change = [](MechDesign& d, const char* what) {
        if (std::strcmp(what, "quad") == 0) return SetQuad(d, true);
        const bool both = std::strcmp(what, "both") == 0;
        return SetArmShape(d, LocRA, both ? ArmShape::Full : ArmShape::NoHand);
    };
    const Case cases[] = {
        {"both", 1, "No room for new right arm crits"},
        {"both", 2, nullptr},
        {"lower arm", 0, "No room for new right arm crit"},
        {"lower arm", 1, nullptr},
        // Both front legs keep 2 of their 8 free slots each: 12 slots.
        {"quad", 11, "Too much equipment in Right Arm to turn it into a leg (8)"},
        {"quad", 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.What) + " with " + std::to_string(c.Spare) + " spare");
        const bool quad = std::strcmp(c.What, "quad") == 0;
        MechDesign d = ArmWith(LocRA, quad ? ArmShape::Full : ArmShape::NoLowerArm, 0);
        if (quad)
            ASSERT_NO_FATAL_FAILURE(LeaveSpare(d, c.Spare, {LocLA, LocRA}));
        else
            ASSERT_NO_FATAL_FAILURE(LeaveSpare(d, c.Spare, {LocRA}));
        const MechDesign before = d;
        const EditOutcome outcome = change(d, c.What);
        if (c.Refusal != nullptr) {
            EXPECT_FALSE(outcome.Changed);
            EXPECT_EQ(outcome.Message, c.Refusal);
            EXPECT_TRUE(SameBytes(d, before));
            continue;
        }
        EXPECT_TRUE(outcome.Changed);
        EXPECT_EQ(SpareCriticals(d), 0);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
}

} // namespace

namespace {

// An arm with a Hand but no Lower Arm, as a file may give it: the Hand in slot 3 with the gap
// before it, with a laser in that gap, or moved down to slot 2 once what filled the gap went.
enum class LoneHand { Gap, LaserBefore, LaserAfter };
MechDesign HandWithoutLowerArm(int32_t arm, LoneHand how) {
    MechDesign d = ArmWith(arm, ArmShape::NoLowerArm, 0);
    d.Slots[arm][3] = SlotHand;
    d.FreeSlots[arm] -= 1;
    if (how == LoneHand::Gap) return d;
    EXPECT_EQ(AddItem(d, FindRow(d, "Medium Laser"), arm, ModeItem), ResultOk);
    if (how == LoneHand::LaserBefore) return d;
    EXPECT_EQ(AddItem(d, FindRow(d, "Small Laser"), arm, ModeItem), ResultOk);
    EXPECT_EQ(RemoveItem(d, arm, L0), ResultOk);
    return d;
}

TEST(LoneHand, ActuatorsOfTheArm) {
    const struct {
        LoneHand How;
        std::vector<int32_t> Slots;
        int32_t HandSlot;
    } cases[] = {
        {LoneHand::Gap, {Sh, UA, SlotEmpty, H}, 3},
        {LoneHand::LaserBefore, {Sh, UA, L0, H}, 3},
        {LoneHand::LaserAfter, {Sh, UA, H, L1}, 2},
    };
    for (const auto& c : cases) {
        const MechDesign d = HandWithoutLowerArm(LocRA, c.How);
        ASSERT_EQ(SlotsOf(d, LocRA), c.Slots);
        const ArmActuatorSlots actuators = ArmActuatorsOf(d, LocRA);
        EXPECT_FALSE(actuators.HasLowerArm());
        EXPECT_EQ(actuators.Hand, c.HandSlot);
        // The switch shows what slot 2 holds: no Lower Arm.
        EXPECT_EQ(ArmActuators(d, LocRA), ArmShape::NoLowerArm);
        EXPECT_EQ(MissingActuators(d, LocRA), 1);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
    MechDesign quad = ArmWith(LocLA, ArmShape::Full, 0);
    ASSERT_TRUE(SetQuad(quad, true).Changed);
    EXPECT_FALSE(ArmActuatorsOf(quad, LocLA).HasHand());
    EXPECT_FALSE(ArmActuatorsOf(quad, LocLT).HasLowerArm());
}

// No change of such an arm removes its equipment: the switch at the shape it shows does
// nothing, grayed takes the Hand out, checked puts both actuators in front of the laser, and
// a front leg keeps the laser.
TEST(LoneHand, EveryChangeKeepsTheEquipment) {
    const struct {
        LoneHand How;
        ArmShape To;
        std::vector<int32_t> Slots;
        int32_t Free;
    } cases[] = {
        {LoneHand::Gap, ArmShape::NoHand, {Sh, UA}, 10},
        {LoneHand::LaserBefore, ArmShape::NoHand, {Sh, UA, L0}, 9},
        {LoneHand::LaserAfter, ArmShape::NoHand, {Sh, UA, L1}, 9},
        {LoneHand::Gap, ArmShape::Full, {Sh, UA, LA, H}, 8},
        {LoneHand::LaserBefore, ArmShape::Full, {Sh, UA, LA, H, L0}, 7},
        {LoneHand::LaserAfter, ArmShape::Full, {Sh, UA, LA, H, L1}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.How));
        MechDesign d = HandWithoutLowerArm(LocLA, c.How);
        const MechDesign before = d;
        EXPECT_FALSE(SetArmShape(d, LocLA, ArmShape::NoLowerArm).Changed);
        EXPECT_TRUE(SameBytes(d, before));
        ASSERT_TRUE(SetArmShape(d, LocLA, c.To).Changed);
        EXPECT_EQ(SlotsOf(d, LocLA), c.Slots);
        EXPECT_EQ(d.FreeSlots[LocLA], c.Free);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
    for (LoneHand how : {LoneHand::Gap, LoneHand::LaserBefore, LoneHand::LaserAfter}) {
        MechDesign d = HandWithoutLowerArm(LocRA, how);
        const int32_t code = how == LoneHand::LaserAfter ? L1 : L0;
        ASSERT_TRUE(SetQuad(d, true).Changed);
        std::vector<int32_t> leg = {Hip, UL, LL, F};
        if (how != LoneHand::Gap) leg.push_back(code);
        EXPECT_EQ(SlotsOf(d, LocRA), leg);
        EXPECT_EQ(d.FreeSlots[LocRA], how == LoneHand::Gap ? 2 : 1);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
}

} // namespace
