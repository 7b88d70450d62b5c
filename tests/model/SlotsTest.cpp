// Mounting, moving, removing and pod-marking items in critical slots.
#include "Invariants.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;

namespace {

// Each test edits the one design d, which SetUp builds anew. Add mounts by catalogue name,
// ExpectRefused also checks that nothing changed, and FillWith uses up slots. A test needing
// another tech, tonnage or speed calls Fresh again, which discards whatever was mounted.
class SlotsTest : public ::testing::Test {
  protected:
    MechDesign d;

    // The new design's layout (five heat sink slots in each side torso) on a bigger chassis;
    // the engine's own sinks come on top of the ten.
    void Fresh(int32_t tech, double tonnage = 100, int32_t walk = 1) {
        NewDesign(d, tech, ForLoading::No);
        d.Tonnage = tonnage;
        d.WalkMP = walk;
        d.RunMP = RunMPFor(walk);
        ResetInternal(d);
        // Needs tonnage and walk set first, since the engine's share depends on them. At 60 tons
        // and walk 5 the engine holds 12, giving 22 sinks: ten in the torsos and twelve inside.
        d.HeatSinks = 10 + EngineHeatSinks(d);
        d.Weight = ComputeWeight(d);
    }
    void SetUp() override { Fresh(TechIS); }

    int32_t Row(const char* name) {
        // The lookup goes through the design, so Fresh must have chosen the tech before a name is
        // looked up.
        const int32_t row = FindRow(d, name);
        EXPECT_GE(row, 0) << name;
        return row;
    }
    // Mounts as a catalogue drop does: the row's tons and slots, plus the Artemis unit.
    Result Add(const char* name, int32_t loc, AddMode mode = ModeItem) {
        return AddItem(d, Row(name), loc, mode);
    }
    // Refusals leave the design as it was, byte for byte.
    void ExpectRefused(const char* name, int32_t loc, Result result, AddMode mode = ModeItem) {
        MechDesign before;
        // Copied as raw bytes so that padding matches as well in the memcmp below.
        std::memcpy(&before, &d, sizeof d);
        EXPECT_EQ(Add(name, loc, mode), result) << name << " in " << LocationCode(loc);
        EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0) << name;
    }
    // Small Lasers take one slot each: with seven free and leave 1, six are mounted. A refused
    // laser ends the loop through the assertion, so it cannot spin forever. Each laser also adds
    // weight and takes an item entry.
    void FillWith(int32_t loc, int32_t leave) {
        while (d.FreeSlots[loc] > leave)
            ASSERT_EQ(Add("Small Laser", loc), ResultOk);
    }
};

// Six Small Lasers leave one of the seven LT slots, and the Medium Laser takes it. Ammunition
// needs a slot of its own, so it is refused as well.
TEST_F(SlotsTest, RoomInTheLocation) {
    FillWith(LocLT, 1);
    EXPECT_EQ(Add("Medium Laser", LocLT), ResultOk);
    EXPECT_EQ(d.FreeSlots[LocLT], 0);
    ExpectRefused("Medium Laser", LocLT, ResultNoRoom);
    ExpectRefused("AC/5", LocLT, ResultNoRoom, ModeAmmo);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(SlotsTest, WeightUpToTheTonnageExactly) {
    Fresh(TechIS, 20, 1);
    // 6.5 tons: 13.5 tons of lasers and half a ton more bring it to 20 exactly.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Add("Large Laser", LocLT), ResultOk);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Add("Medium Laser", LocRT), ResultOk);
    ASSERT_EQ(Add("MG", LocLA, ModeAmmoHalf), ResultOk);
    // Exact comparison works because tons and half tons have exact double values. Reaching the
    // tonnage is allowed; the next half ton would make 20.5 and is refused although RA has room.
    EXPECT_EQ(d.Weight, 20.0);
    ExpectRefused("MG", LocRA, ResultTooHeavy, ModeAmmoHalf);
}

// The AC/20 needs ten slots. LT gives six, and the remaining four do not fit in CT's two, so they
// go to LA.
TEST_F(SlotsTest, SpreadWeaponSpillsToTheFirstNeighbourWithRoom) {
    ASSERT_EQ(Add("Small Laser", LocLT), ResultOk); // LT now 6 free, CT 2, LA 8
    ASSERT_EQ(Add("AC/20", LocLT), ResultOk);
    const int32_t code = ItemBit + 1;
    EXPECT_EQ(CountSlots(d, LocLT, code), 6);
    EXPECT_EQ(CountSlots(d, LocLA, code), 4);
    EXPECT_EQ(CountSlots(d, LocCT, code), 0);
    // Both halves share entry 1 after the laser's entry 0, so a divided weapon still counts as one
    // item.
    EXPECT_EQ(d.ItemCount, 2);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// LA could hold eight of the ten slots, but the other two do not fit in LT's single free one.
TEST_F(SlotsTest, SpreadWeaponRefusals) {
    FillWith(LocLT, 1);
    ExpectRefused("AC/20", LocLA, ResultNoRoom); // LA 8 free, LT too short
    // Head and legs cannot hold the weapon alone and have no neighbour to spill into, so the
    // answer is lack of room, not a bad place.
    for (int32_t loc : {LocHD, LocLL, LocRL})
        ExpectRefused("AC/20", loc, ResultNoRoom);
}

TEST_F(SlotsTest, MascRules) {
    Fresh(TechIS, 50, 4);
    ASSERT_EQ(Add("MASC", LocLT), ResultOk);
    EXPECT_TRUE(d.Has(FlagMASC));
    ExpectRefused("MASC", LocRT, ResultOnlyOne);
    const int32_t code = d.Slots[LocLT][5];
    EXPECT_EQ(RemoveItem(d, LocLT, code), ResultOk);
    EXPECT_FALSE(d.Has(FlagMASC));
    // The flag is set and cleared by hand to test the exclusion alone. It must be gone before MASC
    // is mounted again, which also shows that removing the first one lifted the limit of one.
    d.Flags |= FlagTSM;
    ExpectRefused("MASC", LocRT, ResultMascTsm);
    d.Flags &= ~FlagTSM;
    EXPECT_EQ(Add("MASC", LocRT), ResultOk);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// After the Hatchet LA still has five free slots, so the Sword is refused because the arm already
// has a hand weapon. Outside the arms such a weapon is a bad place whatever the room.
TEST_F(SlotsTest, HandWeapons) {
    Fresh(TechIS, 35); // three slots each
    ASSERT_EQ(Add("Hatchet", LocLA), ResultOk);
    ExpectRefused("Sword", LocLA, ResultBadPlace);
    ASSERT_EQ(Add("Sword", LocRA), ResultOk);
    ExpectRefused("Hatchet", LocLT, ResultBadPlace);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// Walk 2 allows two jets. CT still has two free slots, so the third is stopped by the limit and
// not by space.
TEST_F(SlotsTest, JumpJetsUpToWalk) {
    Fresh(TechIS, 100, 2);
    ASSERT_EQ(Add("Jumpjet", LocLL), ResultOk);
    ASSERT_EQ(Add("Jumpjet", LocRL), ResultOk);
    ExpectRefused("Jumpjet", LocCT, ResultJumpLimit);
    EXPECT_EQ(RemoveItem(d, LocLL, SlotJumpjet), ResultOk);
    EXPECT_EQ(d.JumpMP, 1);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// The engine holds 12 sinks. The eleventh goes inside and takes no slot, while the thirteenth
// takes one slot, or three with FlagDSHS.
TEST_F(SlotsTest, HeatSinksFillTheEngineFirst) {
    struct Case {
        bool Dshs;
        int32_t Sinks;
        int32_t SlotsTaken;
    };
    for (const Case c : {Case{false, 10, 0}, Case{false, 12, 1}, Case{true, 12, 3}}) {
        Fresh(TechIS, 60, 5); // rating 300: the engine holds 12
        d.HeatSinks = c.Sinks;
        // Start from the engine holding every sink it can.
        ClearSlots(d, LocLT, 5, SlotHeatSink);
        ClearSlots(d, LocRT, 5, SlotHeatSink);
        // Set only after the torsos are emptied, because the fresh layout there consists of
        // one-slot sinks.
        if (c.Dshs) d.Flags |= FlagDSHS;
        d.Weight = ComputeWeight(d);
        const int32_t free = d.FreeSlots[LocLT];
        ASSERT_EQ(Add("Heat Sink", LocLT), ResultOk);
        EXPECT_EQ(d.HeatSinks, c.Sinks + 1);
        EXPECT_EQ(free - d.FreeSlots[LocLT], c.SlotsTaken);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
}

// The companion sits on the line above its launcher: 4 for the unit, 5 and 6 for the SRM 6,
// leaving five of RA's eight free slots. Ammunition takes one slot and brings no companion.
TEST_F(SlotsTest, ArtemisCompanionComesAndGoesWithItsLauncher) {
    d.Flags |= FlagArtemisS;
    ASSERT_EQ(Add("SRM 6", LocRA), ResultOk);
    EXPECT_EQ(d.Slots[LocRA][4], SlotArtemisS);
    EXPECT_EQ(d.Slots[LocRA][5], ItemBit + 0);
    EXPECT_EQ(d.Slots[LocRA][6], ItemBit + 0);
    EXPECT_EQ(d.FreeSlots[LocRA], 5);
    ASSERT_EQ(Add("SRM 6", LocRA, ModeAmmo), ResultOk);
    EXPECT_EQ(d.FreeSlots[LocRA], 4);
    EXPECT_TRUE(DesignIsConsistent(d));

    // Three slots are moved: two of the launcher and one of its companion.
    ASSERT_EQ(MoveItem(d, LocRA, LocLT, ItemBit + 0, 3), ResultOk);
    EXPECT_EQ(CountSlots(d, LocLT, SlotArtemisS), 1);
    EXPECT_EQ(CountSlots(d, LocRA, SlotArtemisS), 0);
    EXPECT_TRUE(DesignIsConsistent(d));

    // Naming the launcher's code is enough to take the companion out too, so LT is back at seven
    // free slots.
    ASSERT_EQ(RemoveItem(d, LocLT, ItemBit + 0), ResultOk);
    EXPECT_EQ(FindLocation(d, SlotArtemisS), -1);
    EXPECT_EQ(d.FreeSlots[LocLT], 7);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// The computer takes one slot for every five tons of weapons, rounded up: 4 and 5 tons need one, 9
// tons need two. Mounting or removing a weapon elsewhere resizes it where it stands.
TEST_F(SlotsTest, TargetingComputerGrowsInItsOwnLocation) {
    Fresh(TechClan);
    ASSERT_EQ(Add("Targ.Comp", LocCT), ResultOk);
    EXPECT_EQ(CountSlots(d, LocCT, ItemBit + 0), 1);
    ASSERT_EQ(Add("Large Laser", LocLT), ResultOk);  // 4 tons: still one slot
    ASSERT_EQ(Add("Medium Laser", LocLT), ResultOk); // 5 tons
    EXPECT_EQ(CountSlots(d, LocCT, ItemBit + 0), 1);
    ASSERT_EQ(Add("Large ER Laser", LocRT), ResultOk); // 9 tons: two
    EXPECT_EQ(CountSlots(d, LocCT, ItemBit + 0), 2);
    EXPECT_TRUE(DesignIsConsistent(d));
    // CT is now full: the next growth has nowhere to go.
    ExpectRefused("Large ER Laser", LocRT, ResultTCNoRoom);
    // Shrinks back when the weapon goes.
    ASSERT_EQ(RemoveItem(d, LocRT, d.Slots[LocRT][5]), ResultOk);
    // Without the 4-ton laser the total falls from 9 to 5 tons, so one slot is enough again.
    EXPECT_EQ(CountSlots(d, LocCT, ItemBit + 0), 1);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// With no weapons the computer already takes its one slot. The first weapon adds its own 4 tons
// and 1 ton for the computer, so weight grows while the slot count stays.
TEST_F(SlotsTest, TargetingComputerSlotsFollowItsOneSlotMinimum) {
    Fresh(TechClan);
    ASSERT_EQ(Add("Targ.Comp", LocCT), ResultOk);
    const double before = d.Weight;
    ASSERT_EQ(Add("Large ER Laser", LocLT), ResultOk); // first weapon: 1 ton, still 1 slot
    EXPECT_EQ(CountSlots(d, LocCT, ItemBit + 0), 1);
    EXPECT_EQ(d.Weight, before + 4.0 + 1.0);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// At 21 tons of counted weapons the computer needs five slots. Mounting the MG and Flamer, and
// taking the MG out again, must leave that number alone.
TEST_F(SlotsTest, MachineGunsAndFlamersDoNotResizeTheComputer) {
    Fresh(TechClan);
    ASSERT_EQ(Add("Targ.Comp", LocRT), ResultOk);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Add("Large ER Laser", LocLT), ResultOk); // 20 tons: 4 slots
    ASSERT_EQ(Add("Medium Laser", LocLA), ResultOk);       // 21 tons: 5 slots
    ASSERT_EQ(CountSlots(d, LocRT, ItemBit + 0), 5);
    ASSERT_EQ(Add("MG", LocLA), ResultOk);
    ASSERT_EQ(Add("Flamer", LocLA), ResultOk);
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit + 0), 5);
    const int32_t mg = d.Slots[LocLA][5];
    ASSERT_EQ(RemoveItem(d, LocLA, mg), ResultOk);
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit + 0), 5);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(SlotsTest, ComputerGrowthAndItemShareOneLocation) {
    Fresh(TechClan);
    ASSERT_EQ(Add("Targ.Comp", LocCT), ResultOk);
    ASSERT_EQ(Add("Large ER Laser", LocLT), ResultOk); // 4 tons
    ASSERT_EQ(Add("Large ER Laser", LocLT), ResultOk); // 8 tons, 2 slots; CT full
    // The grown computer is removed from a full CT, then the second half starts over with a new
    // design.
    ASSERT_EQ(RemoveItem(d, LocCT, ItemBit + 0), ResultOk);
    Fresh(TechClan);
    ASSERT_EQ(Add("Targ.Comp", LocLT), ResultOk);
    // The computer takes one of the seven slots and five Small Lasers leave one free. The Large
    // Laser brings the weapons past 5 tons, so two slots are wanted, one for it and one for the
    // computer.
    FillWith(LocLT, 1);
    // The weapon would take the last LT slot, leaving none for the computer's growth.
    ExpectRefused("Large Laser", LocLT, ResultTCNoRoom);
}

// The computer's growth may no more take the slots Endo Steel reserves than the weapon itself:
// with only the weapon's slot to spare, a weapon that grows the computer is refused.
TEST_F(SlotsTest, ComputerGrowthKeepsTheReservedSlots) {
    for (const int32_t spare : {1, 2}) {
        Fresh(TechClan);
        ASSERT_EQ(Add("Targ.Comp", LocCT), ResultOk);
        ASSERT_EQ(Add("Large ER Laser", LocLT), ResultOk); // 4 tons: the computer keeps 1 slot
        d.Flags |= FlagEndo;
        d.Weight = ComputeWeight(d);
        // LT keeps a slot for the weapon, CT one for the growth.
        for (int32_t loc : {LocHD, LocLA, LocRA, LocLL, LocRL, LocRT, LocLT, LocCT}) {
            const int32_t keep = loc == LocLT || loc == LocCT ? 1 : 0;
            const int32_t n = std::min(d.FreeSlots[loc] - keep, SpareCriticals(d) - spare);
            if (n > 0) FillSlots(d, loc, n, SlotFerro);
        }
        ASSERT_EQ(SpareCriticals(d), spare);
        if (spare == 1) {
            ExpectRefused("Large ER Laser", LocLT, ResultTCNoRoom);
            continue;
        }
        ASSERT_EQ(Add("Large ER Laser", LocLT), ResultOk); // 8 tons: 2 slots
        EXPECT_EQ(CountSlots(d, LocCT, ItemBit + 0), 2);
        EXPECT_EQ(SpareCriticals(d), 0);
    }
}

TEST_F(SlotsTest, CaseFlagsPerTorso) {
    ASSERT_EQ(Add("CASE", LocLT), ResultOk);
    ASSERT_EQ(Add("CASE", LocRT), ResultOk);
    // Masked to the two side torsos, so other flags cannot disturb the comparison; both may hold a
    // CASE at once.
    EXPECT_EQ(d.Flags & (FlagCaseLT | FlagCaseRT), static_cast<uint32_t>(FlagCaseLT | FlagCaseRT));
    ASSERT_EQ(RemoveItem(d, LocLT, SlotCase), ResultOk);
    EXPECT_FALSE(d.Has(FlagCaseLT));
    EXPECT_TRUE(d.Has(FlagCaseRT));
    // A moved CASE takes its flag along.
    ASSERT_EQ(MoveItem(d, LocRT, LocCT, SlotCase, 1), ResultOk);
    EXPECT_FALSE(d.Has(FlagCaseRT));
    EXPECT_TRUE(d.Has(FlagCaseCT));
    EXPECT_TRUE(DesignIsConsistent(d));
}

// A label opens with a pod column, a star or a blank, then "(@) " for ammunition or "(R)" for a
// rear-facing weapon, then the name.
TEST_F(SlotsTest, LabelsShowPodRearAndAmmunition) {
    ASSERT_EQ(Add("AC/20", LocLT, ModeAmmo), ResultOk);
    ASSERT_EQ(Add("Medium Laser", LocCT), ResultOk);
    d.Items[1].Extra |= RearBit;
    EXPECT_EQ(SlotLabel(d, LocLT, 5), " (@) AC/20");
    EXPECT_EQ(SlotLabel(d, LocCT, 10), " (R)Medium Laser");
    SetPodState(d, LocLT, PodSpan(d, ItemBit), ArtemisKind::None, (ItemBit + 0) | PodBit,
                ItemBit + 0);
    EXPECT_EQ(SlotLabel(d, LocLT, 5), "*(@) AC/20");
    EXPECT_EQ(SlotLabel(d, LocLT, 0), " Heat Sink");
    EXPECT_EQ(SlotLabel(d, LocLT, 6), " ------");
}

// Span 0 marks all six engine slots in CT, while a sink's span of 1 marks just one of the five in
// LT.
TEST_F(SlotsTest, PodMarks) {
    SetPodState(d, LocCT, 0, ArtemisKind::None, SlotEngine | PodBit, SlotEngine);
    EXPECT_EQ(CountSlots(d, LocCT, SlotEngine | PodBit), 6);
    SetPodState(d, LocLT, PodSpan(d, SlotHeatSink), ArtemisKind::None, SlotHeatSink | PodBit,
                SlotHeatSink);
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink | PodBit), 1);
    MechDesign before = d;
    // A marked sink counts as fixed, as the gyro does, and refusing to remove it must leave the
    // design equal to its copy.
    EXPECT_EQ(RemoveItem(d, LocLT, SlotHeatSink | PodBit), ResultFixedItem);
    EXPECT_EQ(RemoveItem(d, LocCT, SlotGyro), ResultFixedItem);
    EXPECT_TRUE(before == d);
    // An item may reach over the whole location, hence 12. The negative values are special cases:
    // -1 for the lower arm, -2 for Artemis units, which are marked through their launcher.
    const int32_t spans[][2] = {{ItemBit + 5, 12},  {SlotHeatSink, 1},  {SlotCase, 1},
                                {SlotJumpjet, 1},   {SlotHand, 1},      {SlotLowerArm, -1},
                                {SlotArtemisS, -2}, {SlotArtemisL, -2}, {SlotEngine, 0}};
    for (const auto& [code, span] : spans)
        EXPECT_EQ(PodSpan(d, code), span) << code;
    d.Flags |= FlagDSHS;
    EXPECT_EQ(PodSpan(d, SlotHeatSink), 3);
}

// Two launchers with a companion each share LT. Marking the second must reach its own companion
// only, so the count is 1 and not 2.
TEST_F(SlotsTest, PodMarkTravelsToTheLaunchersCompanion) {
    d.Flags |= FlagArtemisL;
    ASSERT_EQ(Add("LRM 5", LocLT), ResultOk);
    ASSERT_EQ(Add("LRM 5", LocLT), ResultOk);
    const int32_t second = ItemBit + 1;
    SetPodState(d, LocLT, 12, ArtemisKind::Lrm, second | PodBit, second);
    EXPECT_EQ(CountSlots(d, LocLT, SlotArtemisL | PodBit), 1);
    EXPECT_TRUE(DesignIsConsistent(d));
    // One launcher slot and one companion move together and both keep their marks. Swapping the
    // new and old codes below takes the marks off.
    ASSERT_EQ(MoveItem(d, LocLT, LocRT, second | PodBit, 2), ResultOk);
    EXPECT_EQ(CountSlots(d, LocRT, SlotArtemisL | PodBit), 1);
    EXPECT_TRUE(DesignIsConsistent(d));
    SetPodState(d, LocRT, 12, ArtemisKind::Lrm, second, second | PodBit);
    EXPECT_EQ(CountSlots(d, LocRT, SlotArtemisL), 1);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// A fresh design has 37 free slots: 32 in arms and torsos, five in head and legs. Options are only
// subtracted, not placed: 37 - 20 leaves 17, 37 - 34 leaves 3.
TEST_F(SlotsTest, SpareCriticalsReservations) {
    struct Case {
        int32_t Tech;
        uint32_t Flags;
        int32_t Reserved;
    };
    const Case cases[] = {{TechClan, FlagEndo | FlagFerro | FlagTSM, 20},
                          {TechIS, FlagEndo | FlagFerro | FlagTSM, 34},
                          {TechClan, FlagFerro, 7},
                          {TechIS, 0, 0}};
    for (const Case& c : cases) {
        Fresh(c.Tech);
        d.Flags |= c.Flags;
        EXPECT_EQ(SpareCriticals(d), 37 - c.Reserved) << c.Flags;
    }
}

TEST_F(SlotsTest, SpillChoices) {
    struct Case {
        int32_t From;
        int32_t Needed;
        int32_t Spill;
    };
    // Fresh design: LA 8, LT 7, CT 2, RT 7, RA 8.
    const Case cases[] = {{LocLA, 7, LocLT}, {LocLA, 8, -1},    {LocLT, 2, LocCT},
                          {LocLT, 3, LocLA}, {LocCT, 7, LocRT}, {LocRT, 8, LocRA},
                          {LocRA, 7, LocRT}, {LocHD, 1, -1},    {LocLL, 1, -1}};
    // The order of trying shows in the table. LT prefers CT and turns to LA when three slots
    // exceed CT's two; CT takes RT although LT has seven free as well. LA can only use LT, so
    // eight find nothing.
    for (const Case& c : cases)
        EXPECT_EQ(SpillLocation(d, c.From, c.Needed), c.Spill) << c.From << " " << c.Needed;
}

TEST_F(SlotsTest, MoveNeedsRoomAndFreedEntriesAreReused) {
    FillWith(LocRT, 0);
    MechDesign before = d;
    EXPECT_EQ(MoveItem(d, LocLT, LocRT, SlotHeatSink, 1), ResultNoRoom);
    EXPECT_TRUE(before == d);
    ASSERT_EQ(Add("PPC", LocLT), ResultOk);
    const int32_t ppc = d.Slots[LocLT][5];
    const int32_t count = d.ItemCount;
    ASSERT_EQ(RemoveItem(d, LocLT, ppc), ResultOk);
    // Removing an item keeps ItemCount, because slot codes carry the entry number and closing the
    // gap would make the codes of later items point at the wrong entries.
    EXPECT_EQ(d.ItemCount, count);
    ASSERT_EQ(Add("Medium Laser", LocLT), ResultOk);
    EXPECT_EQ(d.Slots[LocLT][5], ppc) << "the freed entry is taken again";
    EXPECT_TRUE(DesignIsConsistent(d));
}

} // namespace
