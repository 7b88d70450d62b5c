// A new design of each tech base, and resetting its slots and internal structure.
#include "model/MechDesign.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrel;

namespace {

// Flags is compared as a whole, so a fresh design may carry no bit besides those of its tech base.
struct TechCase {
    int32_t Tech;
    uint32_t Flags;
    EquipmentTable Table;
};

class NewDesignTest : public ::testing::TestWithParam<TechCase> {};

TEST_P(NewDesignTest, FreshDesignOfEachTechBase) {
    MechDesign d;
    NewDesign(d, GetParam().Tech, ForLoading::No);
    EXPECT_EQ(d.Flags, GetParam().Flags);
    EXPECT_EQ(d.Table, GetParam().Table);
    EXPECT_EQ(d.Weight, 6.5);
    EXPECT_STREQ(d.Name, "Skeleton");
    // Both arrays run HD, LA, LT, CT, RT, RA, LL, RL. Each free count is the capacity less the
    // fixed parts and heat sinks: a side torso has 12 - 5 = 7, the centre torso 12 - 6 - 4 = 2 and
    // a leg 6 - 4 = 2.
    const int32_t free[] = {1, 8, 7, 2, 7, 8, 2, 2};
    const int32_t internal[] = {3, 3, 5, 6, 5, 3, 4, 4};
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        EXPECT_EQ(d.FreeSlots[loc], free[loc]) << loc;
        EXPECT_EQ(d.Internal[loc], internal[loc]) << loc;
    }
    EXPECT_EQ(d.HeatSinks, 10);
    EXPECT_EQ(d.WalkMP, 1);
    EXPECT_EQ(d.RunMP, 2);
    EXPECT_EQ(d.JumpMP, 0);
    // At walk 1 the engine holds none of the ten heat sinks, so all of them take slots, five on
    // each side.
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 5);
    EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 5);
    // The design keeps its own copy of the group bounds, which must agree with the table chosen
    // for its tech base.
    const GroupBounds b = FindGroupBounds(d.Table);
    EXPECT_EQ(d.EnergyEnd, b.EnergyEnd);
    EXPECT_EQ(d.BallisticEnd, b.BallisticEnd);
    EXPECT_EQ(d.EquipmentStart, b.EquipmentStart);
}

// The last case, 7, is no known tech base and must fall back to the Inner Sphere flags and table.
INSTANTIATE_TEST_SUITE_P(TechBases, NewDesignTest,
                         ::testing::Values(TechCase{TechIS, 0, TableIS},
                                           TechCase{TechClan, FlagClan, TableClan},
                                           TechCase{Tech3025, Flag3025, Table3025},
                                           TechCase{7, 0, TableIS}));

TEST(NewDesignLayoutTest, FixedSlotsInOrder) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    const char* head[] = {" Life Support", " Life Support", " Cockpit",
                          " Sensors",      " Sensors",      " ------"};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(SlotLabel(d, LocHD, i), head[i]);
    // The trailing 0 is the first empty slot, so the loop also checks that nothing follows the
    // Hand.
    const int32_t arm[] = {SlotShoulder, SlotUpperArm, SlotLowerArm, SlotHand, 0};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.Slots[LocLA][i], arm[i]);
        EXPECT_EQ(d.Slots[LocRA][i], arm[i]);
    }
    EXPECT_EQ(CountSlots(d, LocCT, SlotEngine), 6);
    EXPECT_EQ(CountSlots(d, LocCT, SlotGyro), 4);
    EXPECT_EQ(d.Slots[LocLL][3], SlotFoot);
}

TEST(NewDesignLayoutTest, ForLoadingEmptiesLowerArmsWithoutFreeingThem) {
    MechDesign d;
    // With ForLoading::Yes the lower arm and hand slots are empty but still counted as taken:
    // FreeSlots says 8, although 10 of the 12 slots hold nothing. Code that uses this mode must
    // not derive one from the other before the actuators are settled.
    NewDesign(d, TechClan, ForLoading::Yes);
    for (int32_t arm : {LocLA, LocRA}) {
        EXPECT_EQ(d.Slots[arm][0], SlotShoulder);
        EXPECT_EQ(d.Slots[arm][1], SlotUpperArm);
        EXPECT_EQ(d.Slots[arm][2], 0);
        EXPECT_EQ(d.Slots[arm][3], 0);
        EXPECT_EQ(d.FreeSlots[arm], 8);
    }
    // The heat sinks are not placed either, so the side torso has all 12 slots free.
    EXPECT_EQ(FindLocation(d, SlotHeatSink), -1);
    EXPECT_EQ(d.FreeSlots[LocLT], 12);
}

TEST(NewDesignLayoutTest, ClearsEverythingOfThePreviousDesign) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    d.Flags |= FlagQuad | FlagXL | FlagEndo | FlagCaseLT;
    // The reset gives the arms real leg slots, so the later checks prove that the biped layout was
    // rebuilt and not merely left alone.
    ResetSlots(d);
    d.Tonnage = 100;
    d.Armour[3] = 20;
    // The assertion makes sure there is an item to clear, as ItemCount would otherwise be 0 from
    // the start.
    ASSERT_EQ(AddItem(d, FindRow(d, "Medium Laser"), LocLT, ModeItem, 1.0, 1), ResultOk);
    NewDesign(d, Tech3025, ForLoading::No);
    EXPECT_EQ(d.Flags, Flag3025);
    EXPECT_EQ(d.ItemCount, 0);
    EXPECT_EQ(d.Armour[3], 0);
    EXPECT_EQ(d.Slots[LocLA][0], SlotShoulder);
    EXPECT_EQ(SlotCapacity(d, LocLA), 12);
    EXPECT_EQ(d.Weight, 6.5);
}

TEST(ResetInternalTest, TonnageRowsQuadAndOutOfRange) {
    struct Case {
        double Tonnage;
        bool Quad;
        int32_t Arm, Side, Centre, Leg;
    };
    // A tonnage between two rows takes the lower one, so 57 reads the 55-ton row. Anything above
    // 100 uses the 100-ton row, and a negative tonnage gives 0 everywhere but the head. The value
    // 1e12 does not fit an int32_t, so the tonnage has to be limited before it is converted.
    const Case cases[] = {
        {100, false, 17, 21, 31, 21}, {100, true, 21, 21, 31, 21},  {20, false, 3, 5, 6, 4},
        {57, false, 9, 13, 18, 13},   {150, false, 17, 21, 31, 21}, {-40, false, 0, 0, 0, 0},
        {1e12, true, 21, 21, 31, 21},
    };
    for (const Case& c : cases) {
        MechDesign d;
        NewDesign(d, TechIS, ForLoading::No);
        d.Tonnage = c.Tonnage;
        // The slots are not reset here: ResetInternal goes by the flag alone.
        if (c.Quad) d.Flags |= FlagQuad;
        ResetInternal(d);
        EXPECT_EQ(d.Internal[LocHD], 3);
        EXPECT_EQ(d.Internal[LocLA], c.Arm) << c.Tonnage;
        EXPECT_EQ(d.Internal[LocRA], c.Arm) << c.Tonnage;
        EXPECT_EQ(d.Internal[LocLT], c.Side) << c.Tonnage;
        EXPECT_EQ(d.Internal[LocCT], c.Centre) << c.Tonnage;
        EXPECT_EQ(d.Internal[LocRL], c.Leg) << c.Tonnage;
    }
}

TEST(DesignNameTest, KeepsAtMost63Characters) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    const std::string exact(63, 'a');
    SetName(d, exact.c_str());
    EXPECT_EQ(std::string(d.Name), exact);
    // SetName cuts a long name to 63 characters, whereas SetDesignName refuses it and keeps the
    // old one.
    SetName(d, std::string(200, 'b').c_str());
    EXPECT_EQ(std::string(d.Name), std::string(63, 'b'));
}

TEST(TechBaseTest, SetTechBaseTouchesOnlyTheBaseBits) {
    MechDesign d;
    NewDesign(d, TechClan, ForLoading::No);
    d.Flags |= FlagDSHS;
    // An unknown base counts as Inner Sphere, which has no bit of its own. The Clan bit must go,
    // while the heat sink option, which is not a base bit, stays.
    SetTechBase(d, 9);
    EXPECT_EQ(d.Flags, static_cast<uint32_t>(FlagDSHS));
    EXPECT_EQ(d.Table, TableIS);
    SetTechBase(d, Tech3025);
    EXPECT_EQ(d.Flags, static_cast<uint32_t>(FlagDSHS | Flag3025));
    EXPECT_EQ(DesignTechBase(d), Tech3025);
}

TEST(SlotPrimitivesTest, FillClearCountFind) {
    MechDesign d;
    NewDesign(d, TechIS, ForLoading::No);
    // LT holds five heat sinks; put two lasers after them and take one sink from the middle.
    const int32_t code = ItemBit + 3;
    // FillSlots writes from the first free slot, index 5 here, and lowers the free count from 7 to
    // 5.
    EXPECT_EQ(FillSlots(d, LocLT, 2, code), 2);
    EXPECT_EQ(d.FreeSlots[LocLT], 5);
    EXPECT_EQ(d.Slots[LocLT][5], code);
    // Clearing closes the gap: the lasers move down from 5 and 6 to 4 and 5, and slot 6 becomes
    // empty.
    EXPECT_EQ(ClearSlots(d, LocLT, 1, SlotHeatSink), 1);
    EXPECT_EQ(d.FreeSlots[LocLT], 6);
    EXPECT_EQ(d.Slots[LocLT][3], SlotHeatSink);
    EXPECT_EQ(d.Slots[LocLT][4], code);
    EXPECT_EQ(d.Slots[LocLT][6], 0);
    // Pod marks are part of the code.
    EXPECT_EQ(ClearSlots(d, LocLT, 5, code | PodBit), 0);
    // Asking for more than there are is no error; the result is the number really removed.
    EXPECT_EQ(ClearSlots(d, LocLT, 10, code), 2);
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 4);
    EXPECT_EQ(FindLocation(d, SlotHeatSink), LocLT);
    EXPECT_EQ(FindLocation(d, SlotGyro), LocCT);
    EXPECT_EQ(FindLocation(d, SlotCase), -1);
    EXPECT_EQ(SlotCapacity(d, LocLA), 12);
    // Capacity follows the flag at once, even though the arm still holds its biped slots.
    d.Flags |= FlagQuad;
    EXPECT_EQ(SlotCapacity(d, LocLA), 6);
    EXPECT_EQ(SlotCapacity(d, LocHD), 6);
    EXPECT_EQ(SlotCapacity(d, LocRL), 6);
}

} // namespace
