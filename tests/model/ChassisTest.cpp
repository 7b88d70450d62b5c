// The chassis edits: engine limits, heat sinks pushed out of and absorbed by the engine, the
// MASC resize, heat sink and armour tonnage changes, and the name.
#include "Invariants.h"

#include "model/Armour.h"
#include "model/Chassis.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;

namespace {

MechDesign Skeleton(int32_t tech = TechIS) {
    MechDesign d;
    NewDesign(d, tech, ForLoading::No);
    return d;
}

int32_t HeatSinkSlots(const MechDesign& d, int32_t loc) {
    return CountEitherMark(d, loc, SlotHeatSink);
}

// Reaches tonnage and walking MP through the edits themselves.
MechDesign Built(int32_t tons, int32_t walk, int32_t tech = TechIS) {
    MechDesign d = Skeleton(tech);
    EXPECT_FALSE(SetTonnage(d, tons).Refused());
    EXPECT_FALSE(SetWalkMP(d, walk).Refused());
    EXPECT_TRUE(DesignIsConsistent(d));
    return d;
}

TEST(EngineChange, RatingAboveFourHundredIsNoSuchEngine) {
    MechDesign d = Built(100, 4);
    EXPECT_EQ(EngineRating(d), 400);
    MechDesign before = d;
    ChassisOutcome o = SetWalkMP(d, 5);
    EXPECT_EQ(o.Result, ChassisResult::NoSuchEngine);
    EXPECT_EQ(o.Edit.Message, "No such engine");
    EXPECT_EQ(d, before);

    d = Built(95, 4);
    EXPECT_FALSE(SetTonnage(d, 100).Refused());

    d = Built(80, 5);
    before = d;
    EXPECT_EQ(SetTonnage(d, 85).Result, ChassisResult::NoSuchEngine);
    EXPECT_EQ(d, before);
}

TEST(EngineChange, WalkBelowJumpIsRefused) {
    MechDesign d = Built(50, 4);
    d.JumpMP = 3; // the slots do not matter to the refusal
    const MechDesign before = d;
    const ChassisOutcome o = SetWalkMP(d, 2);
    EXPECT_EQ(o.Edit.Message, "Couldn't add item: jump cannot exceed walk");
    EXPECT_EQ(d, before);
}

TEST(EngineChange, HeatSinksPushedOutGoToTheFirstFreeLocation) {
    MechDesign d = Built(20, 5); // rating 100: four heat sinks in the engine
    EXPECT_EQ(HeatSinkSlots(d, LocLT) + HeatSinkSlots(d, LocRT), 6);
    MechDesign before = d;
    ChassisOutcome o = SetWalkMP(d, 6); // 120: still four
    EXPECT_FALSE(o.Refused());
    EXPECT_TRUE(o.Edit.Locations.empty());
    EXPECT_EQ(std::string(d.Slots[LocHD], d.Slots[LocHD] + 6),
              std::string(before.Slots[LocHD], before.Slots[LocHD] + 6));
    EXPECT_EQ(d.RunMP, 9);

    d = Built(25, 6); // 150: six in the engine
    const int32_t head = HeatSinkSlots(d, LocHD);
    o = SetWalkMP(d, 5); // 125: five
    EXPECT_FALSE(o.Refused());
    EXPECT_EQ(HeatSinkSlots(d, LocHD), head + 1); // the head has the first free slot
    EXPECT_EQ(o.Edit.Locations, std::vector<int32_t>{LocHD});
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST(EngineChange, AbsorbedHeatSinksLeaveRoundRobinFromTheHead) {
    MechDesign d = Skeleton();               // walk 1, five Heat Sink slots in each side torso
    ASSERT_FALSE(SetWalkMP(d, 2).Refused()); // rating 40: one heat sink in the engine
    EXPECT_EQ(HeatSinkSlots(d, LocLT), 4);
    EXPECT_EQ(HeatSinkSlots(d, LocRT), 5);
    ASSERT_FALSE(SetWalkMP(d, 3).Refused()); // 60: again from LT, each call starts anew
    EXPECT_EQ(HeatSinkSlots(d, LocLT), 3);
    EXPECT_EQ(HeatSinkSlots(d, LocRT), 5);

    d = Skeleton();
    ASSERT_FALSE(SetWalkMP(d, 5).Refused()); // 100: four at once, LT RT LT RT
    EXPECT_EQ(HeatSinkSlots(d, LocLT), 3);
    EXPECT_EQ(HeatSinkSlots(d, LocRT), 3);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST(EngineChange, PodMountedHeatSinksGoWhenNoOtherIsLeft) {
    MechDesign d = Skeleton();
    for (int32_t loc : {LocLT, LocRT}) {
        for (int32_t i = 0; i < 5; ++i)
            d.Slots[loc][i] = SlotHeatSink | PodBit;
    }
    ASSERT_FALSE(SetWalkMP(d, 5).Refused());
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink | PodBit), 3);
    EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink | PodBit), 3);
    EXPECT_TRUE(DesignIsConsistent(d));

    // Unmarked ones go first.
    d = Skeleton();
    d.Slots[LocLT][0] = SlotHeatSink | PodBit;
    ASSERT_FALSE(SetWalkMP(d, 2).Refused());
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink | PodBit), 1);
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 3);
}

TEST(EngineChange, NoRoomForFreedHeatSinksLeavesTheDesign) {
    // Endo Steel and Ferro-Fibrous claim 28 of the free slots; heat sinks take the rest.
    MechDesign d = Built(60, 5); // rating 300, twelve in the engine
    d.Flags |= FlagEndo | FlagFerro;
    ASSERT_FALSE(SetHeatSinks(d, 12 + SpareCriticals(d)).Refused());
    ASSERT_EQ(SpareCriticals(d), 0);
    const MechDesign before = d;
    const ChassisOutcome o = SetTonnage(d, 55); // 275: one heat sink more outside
    EXPECT_EQ(o.Result, ChassisResult::NoRoomForFreedHeatSinks);
    EXPECT_EQ(o.Edit.Message, "No room for freed up heatsinks");
    EXPECT_EQ(d, before);
}

TEST(EngineChange, TooHeavyIsRefused) {
    MechDesign d = Built(20, 1);
    d.ArmourTons = 20.0 - d.Weight; // full
    d.Weight = ComputeWeight(d);
    const MechDesign before = d;
    const ChassisOutcome o = SetWalkMP(d, 6);
    EXPECT_EQ(o.Edit.Message, "Result would be too heavy");
    EXPECT_EQ(d, before);
}

class MascTest : public ::testing::Test {
  protected:
    // 60 tons at walk 5 with an IS MASC (three slots) in the right torso, Endo Steel and
    // Ferro-Fibrous, and heat sinks in every slot to spare but one.
    void SetUp() override {
        d = Built(60, 5);
        const int32_t row = FindRow(d, "MASC");
        ASSERT_GE(row, 0);
        ASSERT_EQ(AddItem(d, row, LocRT, ModeItem), ResultOk);
        ASSERT_EQ(CountSlots(d, LocRT, ItemBit), 3);
        d.Flags |= FlagEndo | FlagFerro;
        ASSERT_FALSE(SetHeatSinks(d, 12 + SpareCriticals(d) - 1).Refused());
        ASSERT_EQ(SpareCriticals(d), 1);
        ASSERT_TRUE(DesignIsConsistent(d));
    }
    MechDesign d;
};

TEST_F(MascTest, GrowsAndShrinksWithTheTonnage) {
    ChassisOutcome o = SetTonnage(d, 70); // 3.5 slots round to 4
    ASSERT_FALSE(o.Refused()) << o.Edit.Message;
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit), 4);
    EXPECT_TRUE(DesignIsConsistent(d));
    o = SetTonnage(d, 60);
    ASSERT_FALSE(o.Refused()) << o.Edit.Message;
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit), 3);
}

TEST_F(MascTest, RefusalAfterTheResizePutsTheMascBack) {
    // 45 tons: the MASC shrinks to two slots first, then three more heat sinks find one free.
    const MechDesign before = d;
    const ChassisOutcome o = SetTonnage(d, 45);
    EXPECT_EQ(o.Result, ChassisResult::NoRoomForFreedHeatSinks);
    EXPECT_EQ(d, before);
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit), 3);
}

TEST_F(MascTest, NoRoomToGrow) {
    ASSERT_FALSE(SetHeatSinks(d, d.HeatSinks + 1).Refused()); // the last spare slot
    // The right torso still has free slots, but Endo Steel and Ferro-Fibrous claim them.
    ASSERT_GT(d.FreeSlots[LocRT], 0);
    const MechDesign before = d;
    const ChassisOutcome o = SetTonnage(d, 70);
    EXPECT_EQ(o.Result, ChassisResult::NoRoomForMasc);
    EXPECT_EQ(o.Edit.Message, "No room for bigger MASC");
    EXPECT_EQ(d, before);
}

// A hatchet or sword is one slot and one ton (a sword half a ton) per 15 tons, rounded up: a
// tonnage change resizes it as it resizes a MASC, and refuses when its arm has no room.
TEST(EngineChange, HandWeaponsFollowTheTonnage) {
    struct Case {
        const char* Name;
        int32_t Tons;
        int32_t Slots;
        double Weight;
    };
    const Case cases[] = {{"Hatchet", 35, 3, 3.0}, {"Hatchet", 50, 4, 4.0}, {"Sword", 35, 3, 2.0},
                          {"Sword", 50, 4, 2.5},   {"Hatchet", 20, 2, 2.0}, {"Sword", 20, 2, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(c.Tons));
        MechDesign d = Built(20, 4);
        ASSERT_EQ(AddItem(d, FindRow(d, c.Name), LocRA, ModeItem), ResultOk);
        ASSERT_EQ(CountSlots(d, LocRA, ItemBit), 2);
        ASSERT_FALSE(SetTonnage(d, 50).Refused());
        const ChassisOutcome o = SetTonnage(d, c.Tons);
        ASSERT_FALSE(o.Refused()) << o.Edit.Message;
        EXPECT_EQ(CountSlots(d, LocRA, ItemBit), c.Slots);
        EXPECT_EQ(ItemTons(d, FindRow(d, c.Name)), c.Weight);
        EXPECT_EQ(d.Weight, ComputeWeight(d));
        EXPECT_TRUE(DesignIsConsistent(d));
    }
    for (const char* name : {"Hatchet", "Sword"}) {
        MechDesign d = Built(20, 4);
        ASSERT_EQ(AddItem(d, FindRow(d, name), LocRA, ModeItem), ResultOk);
        ASSERT_EQ(AddItem(d, FindRow(d, "Sword"), LocLA, ModeItem), ResultOk);
        FillSlots(d, LocRA, d.FreeSlots[LocRA], SlotFerro);
        const MechDesign before = d;
        const ChassisOutcome o = SetTonnage(d, 35);
        EXPECT_EQ(o.Edit.Message, std::string("No room for bigger ") + name);
        EXPECT_EQ(d, before);
    }
    // The reserve of Endo Steel is no room either.
    MechDesign endo = Built(20, 4);
    ASSERT_EQ(AddItem(endo, FindRow(endo, "Hatchet"), LocRA, ModeItem), ResultOk);
    endo.Flags |= FlagEndo;
    for (int32_t loc : {LocHD, LocLA, LocLT, LocCT, LocRT, LocLL, LocRL})
        FillSlots(endo, loc, std::min(endo.FreeSlots[loc], SpareCriticals(endo)), SlotFerro);
    ASSERT_EQ(SpareCriticals(endo), 0);
    ASSERT_GT(endo.FreeSlots[LocRA], 0);
    EXPECT_EQ(SetTonnage(endo, 35).Result, ChassisResult::NoRoomForHatchet);
}

// A file's tonnage need not be a multiple of 5; the control's first step from it goes to one.
TEST(SetTonnage, FirstStepFromAnOddTonnage) {
    const struct {
        double Tonnage;
        int32_t Position;
        int32_t Asked;
    } cases[] = {{52, 57, 55},   {52, 47, 50}, {53, 58, 55}, {54, 49, 50}, {52, 52, 52},
                 {98, 100, 100}, {22, 20, 20}, {50, 55, 55}, {50, 45, 45}, {52, 60, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(TonnageAskedFor(c.Tonnage, c.Position), c.Asked)
            << c.Tonnage << " at " << c.Position;

    for (int32_t position : {57, 47}) {
        MechDesign d = Built(50, 4);
        d.Tonnage = 52;
        ResetInternal(d);
        d.Weight = ComputeWeight(d);
        const ChassisOutcome o = SetTonnage(d, TonnageAskedFor(d.Tonnage, position));
        ASSERT_FALSE(o.Refused()) << o.Edit.Message;
        EXPECT_EQ(d.Tonnage, position > 52 ? 55 : 50);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
    // The usual checks still hold: 66 tons at walk 6 may not go to 70 (rating 420).
    MechDesign fast = Built(65, 6);
    fast.Tonnage = 66;
    const MechDesign before = fast;
    EXPECT_EQ(SetTonnage(fast, TonnageAskedFor(66, 71)).Result, ChassisResult::NoSuchEngine);
    EXPECT_EQ(fast, before);
}

TEST(EngineChange, MascFlagWithoutMasc) {
    MechDesign d = Skeleton();
    d.Flags |= FlagMASC;
    const MechDesign before = d;
    const ChassisOutcome o = SetTonnage(d, 25);
    EXPECT_EQ(o.Result, ChassisResult::BadMascFlag);
    EXPECT_EQ(o.Edit.Message, "No room for bigger MASC");
    EXPECT_EQ(d, before);
}

TEST(SetHeatSinks, SlotsFollowTheOutsideHeatSinks) {
    struct Case {
        int32_t Tech;
        uint32_t Flags;
        int32_t Slots;
    };
    const Case cases[] = {{TechIS, 0, 1}, {TechIS, FlagDSHS, 3}, {TechClan, FlagDSHS, 2}};
    for (const Case& c : cases) {
        MechDesign d = Built(50, 5, c.Tech); // rating 250: all ten in the engine
        d.Flags |= c.Flags;
        ASSERT_FALSE(SetHeatSinks(d, 11).Refused());
        int32_t slots = 0;
        for (int32_t loc = 0; loc < LocationCount; ++loc)
            slots += HeatSinkSlots(d, loc);
        EXPECT_EQ(slots, c.Slots);
        EXPECT_TRUE(DesignIsConsistent(d));
        ASSERT_FALSE(SetHeatSinks(d, 10).Refused());
        EXPECT_EQ(HeatSinkSlots(d, LocHD) + HeatSinkSlots(d, LocLA), 0);
    }
}

TEST(SetHeatSinks, TooHeavyAndNoRoomLeaveTheDesign) {
    MechDesign d = Skeleton();
    MechDesign before = d;
    ChassisOutcome o = SetHeatSinks(d, 10 + static_cast<int32_t>(20 - d.Weight) + 1);
    EXPECT_EQ(o.Edit.Message, "Result would be too heavy");
    EXPECT_EQ(d, before);

    d = Built(100, 1);
    d.Flags |= FlagDSHS; // three slots each; the engine holds four
    const int32_t outside = 10 - 4;
    for (int32_t loc : {LocLT, LocRT})
        ClearSlots(d, loc, MaxSlots, SlotHeatSink);
    for (int32_t i = 0; i < outside; ++i)
        FillSlots(d, i < 3 ? LocLT : LocRT, 3, SlotHeatSink);
    d.Weight = ComputeWeight(d);
    ASSERT_TRUE(DesignIsConsistent(d));
    int32_t room = 0; // whole groups of three in one location
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        room += d.FreeSlots[loc] / 3;
    ASSERT_LT(room, SpareCriticals(d)); // slots are left over, but no group of three
    ASSERT_FALSE(SetHeatSinks(d, 10 + room).Refused());
    before = d;
    o = SetHeatSinks(d, 11 + room);
    EXPECT_EQ(o.Edit.Message, "No room for new heatsinks");
    EXPECT_EQ(d, before);
}

TEST(SetArmourLots, WeightUpToTheTonnageAndPointsComeOffWhenLowered) {
    MechDesign d = Skeleton();
    const int32_t lots = static_cast<int32_t>((d.Tonnage - d.Weight) * 2);
    ASSERT_FALSE(SetArmourLots(d, lots).Refused()); // exactly the tonnage
    EXPECT_EQ(d.Weight, d.Tonnage);
    const MechDesign before = d;
    EXPECT_EQ(SetArmourLots(d, lots + 1).Edit.Message, "Can't add more armour: too heavy");
    EXPECT_EQ(d, before);

    ASSERT_FALSE(SetArmourLots(d, 2).Refused()); // one ton, 16 points
    d.Armour[ArmCT] = 10;
    d.Armour[ArmLA] = 6;
    const ChassisOutcome o = SetArmourLots(d, 1); // 8 points
    EXPECT_TRUE(o.ArmourChanged);
    EXPECT_EQ(PlacedArmour(d), 8);
    EXPECT_EQ(d.Armour[ArmLA], 2);
    EXPECT_EQ(d.Armour[ArmCT], 6);
    EXPECT_EQ(d.Weight, ComputeWeight(d));
}

TEST(SetDesignName, NeverEmptyAtMostSixtyThreeCharacters) {
    MechDesign d = Skeleton();
    EXPECT_FALSE(SetDesignName(d, ""));
    EXPECT_STREQ(d.Name, "Skeleton");
    const std::string longest(NameLength, 'x');
    EXPECT_TRUE(SetDesignName(d, longest.c_str()));
    EXPECT_EQ(std::string(d.Name), longest);
    EXPECT_FALSE(SetDesignName(d, (longest + "y").c_str()));
    EXPECT_EQ(std::string(d.Name), longest);
}

} // namespace
