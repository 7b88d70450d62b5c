// The construction option switches: the room and weight each needs, the slots it places and
// takes away, and TSM and MASC excluding each other.
#include "model/Options.h"
#include "Invariants.h"
#include "model/Armour.h"
#include "model/Placement.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;

namespace {

MechDesign New(int32_t tech) {
    MechDesign d;
    NewDesign(d, tech, ForLoading::No);
    return d;
}

using kestrel::testing::SameBytes;

// Takes free slots out of play (with a code no rule counts) until spare are left, the arms last;
// with sideTorsos false LT and RT keep their room.
void LeaveSpare(MechDesign& d, int32_t spare, bool sideTorsos = true) {
    for (int32_t loc : {LocLL, LocRL, LocHD, LocCT, LocLT, LocRT, LocLA, LocRA}) {
        if (!sideTorsos && (loc == LocLT || loc == LocRT)) continue;
        const int32_t n = std::min(d.FreeSlots[loc], SpareCriticals(d) - spare);
        if (n > 0) FillSlots(d, loc, n, SlotFerro);
    }
    ASSERT_EQ(SpareCriticals(d), spare);
}

void ExpectRefused(MechDesign& d, uint32_t flag, bool on, const char* message) {
    const MechDesign before = d;
    const EditOutcome outcome = SetOption(d, flag, on);
    EXPECT_FALSE(outcome.Changed) << message;
    EXPECT_EQ(outcome.Message, message);
    EXPECT_TRUE(SameBytes(d, before)) << message;
}

void ExpectAccepted(MechDesign& d, uint32_t flag, bool on) {
    const EditOutcome outcome = SetOption(d, flag, on);
    EXPECT_TRUE(outcome.Changed) << flag;
    EXPECT_EQ(outcome.Message, "") << flag;
    EXPECT_EQ(d.Has(flag), on);
    EXPECT_EQ(d.Weight, ComputeWeight(d));
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST(SetOption, StateAlreadySetIsNoChange) {
    for (uint32_t flag :
         {FlagEndo, FlagFerro, FlagXL, FlagDSHS, FlagArtemisS, FlagArtemisL, FlagTSM}) {
        MechDesign d = New(TechIS);
        const MechDesign before = d;
        const EditOutcome outcome = SetOption(d, flag, false);
        EXPECT_FALSE(outcome.Changed);
        EXPECT_FALSE(outcome.NeedsRefresh());
        EXPECT_EQ(outcome.Message, "");
        EXPECT_TRUE(SameBytes(d, before));
    }
}

TEST(SetOption, ReservingOptionsNeedTheirSpareSlots) {
    struct Case {
        int32_t Tech;
        uint32_t Flag;
        int32_t Need;
        const char* Message;
    };
    const Case cases[] = {
        {TechIS, FlagEndo, 14, "No room for endo-steel"},
        {TechIS, FlagFerro, 14, "No room for ferro-fibrous armour"},
        {TechClan, FlagEndo, 7, "No room for endo-steel"},
        {TechClan, FlagFerro, 7, "No room for ferro-fibrous armour"},
        {TechIS, FlagTSM, 6, "No room for TSM"},
        {TechClan, FlagTSM, 6, "No room for TSM"},
    };
    for (const Case& c : cases) {
        MechDesign short_ = New(c.Tech);
        LeaveSpare(short_, c.Need - 1);
        ExpectRefused(short_, c.Flag, true, c.Message);

        MechDesign exact = New(c.Tech);
        LeaveSpare(exact, c.Need);
        ExpectAccepted(exact, c.Flag, true);
        EXPECT_EQ(SpareCriticals(exact), 0) << c.Message;
    }
}

TEST(SetOption, EndoThenFerroShareTheSpareSlots) {
    MechDesign is = New(TechIS);
    LeaveSpare(is, 14);
    ExpectAccepted(is, FlagEndo, true);
    ExpectRefused(is, FlagFerro, true, "No room for ferro-fibrous armour");

    MechDesign clan = New(TechClan);
    LeaveSpare(clan, 14);
    ExpectAccepted(clan, FlagEndo, true);
    ExpectAccepted(clan, FlagFerro, true);
    EXPECT_EQ(SpareCriticals(clan), 0);
    ExpectRefused(clan, FlagTSM, true, "No room for TSM");
}

TEST(SetOption, XLNeedsRoomInBothSideTorsosAndOverall) {
    struct Case {
        int32_t Tech;
        int32_t FreeLT;
        int32_t FreeRT;
        int32_t Spare;
        bool Fits;
    };
    const Case cases[] = {
        {TechIS, 3, 3, 6, true},    {TechIS, 2, 12, 14, false}, {TechIS, 12, 2, 14, false},
        {TechIS, 3, 3, 5, false},   {TechClan, 2, 2, 4, true},  {TechClan, 1, 7, 8, false},
        {TechClan, 2, 2, 3, false},
    };
    for (const Case& c : cases) {
        MechDesign d = New(c.Tech);
        for (int32_t loc : {LocLT, LocRT})
            ClearSlots(d, loc, MaxSlots, SlotHeatSink);
        // The heat sinks go to the legs and arms so that the torsos' room is the test's own.
        FillSlots(d, LocLA, 5, SlotHeatSink);
        FillSlots(d, LocRA, 5, SlotHeatSink);
        FillSlots(d, LocLT, 12 - c.FreeLT, SlotFerro);
        FillSlots(d, LocRT, 12 - c.FreeRT, SlotFerro);
        // Fewer spare slots overall than the torsos have: TSM reserves the difference.
        if (c.Spare < c.FreeLT + c.FreeRT) d.Flags |= FlagTSM;
        LeaveSpare(d, c.Spare, false);
        ASSERT_EQ(d.FreeSlots[LocLT], c.FreeLT);
        ASSERT_EQ(d.FreeSlots[LocRT], c.FreeRT);
        ASSERT_TRUE(DesignIsConsistent(d));
        d.Weight = ComputeWeight(d);
        if (!c.Fits) {
            ExpectRefused(d, FlagXL, true, "No room for XL engine");
            continue;
        }
        const double standard = d.Weight;
        ExpectAccepted(d, FlagXL, true);
        EXPECT_LE(d.Weight, standard); // a 20-rating engine weighs as little either way
        const int32_t per = XLSideSlots(d);
        EXPECT_EQ(CountSlots(d, LocLT, SlotEngine), per) << c.Tech << " " << c.FreeLT;
        EXPECT_EQ(CountSlots(d, LocRT, SlotEngine), per);
        ExpectAccepted(d, FlagXL, false);
        EXPECT_EQ(CountSlots(d, LocLT, SlotEngine), 0);
        EXPECT_EQ(d.Weight, standard);
    }
}

// Pod-marked engine slots are still the XL engine's: turning it off takes them too.
TEST(SetOption, XLOffTakesPodMarkedEngineSlots) {
    MechDesign d = New(TechIS);
    ExpectAccepted(d, FlagXL, true);
    SetPodState(d, LocLT, 0, ArtemisKind::None, SlotEngine | PodBit, SlotEngine);
    ExpectAccepted(d, FlagXL, false);
    for (int32_t loc : {LocLT, LocRT})
        EXPECT_EQ(CountEitherMark(d, loc, SlotEngine), 0) << LocationCode(loc);
}

// 50 tons, walking MP 4: the engine holds 8 of the 10 heat sinks, two take slots in LT.
MechDesign TwoOutsideInLT(int32_t freeAfter) {
    MechDesign d = New(TechIS);
    d.Tonnage = 50;
    d.WalkMP = 4;
    d.RunMP = RunMPFor(4);
    ResetInternal(d);
    for (int32_t loc : {LocLT, LocRT})
        ClearSlots(d, loc, MaxSlots, SlotHeatSink);
    FillSlots(d, LocLT, 2, SlotHeatSink);
    FillSlots(d, LocLT, 10 - freeAfter, SlotFerro);
    d.Weight = ComputeWeight(d);
    return d;
}

// A 50-ton design with exactly its tonnage used while the option saves weight.
MechDesign AtFullWeight(uint32_t flag) {
    MechDesign d = TwoOutsideInLT(10);
    EXPECT_TRUE(SetOption(d, flag, true).Changed);
    d.ArmourTons = d.Tonnage - ComputeWeight(d);
    d.Weight = ComputeWeight(d);
    EXPECT_EQ(d.Weight, d.Tonnage);
    return d;
}

TEST(SetOption, WeightSavingOptionsStayWhenTheirWeightIsNeeded) {
    for (uint32_t flag : {FlagEndo, FlagXL}) {
        MechDesign d = AtFullWeight(flag);
        ExpectRefused(d, flag, false, "Result would be too heavy");
        EXPECT_TRUE(d.Has(flag));
        d.ArmourTons -= 4.0; // what the option saves at 50 tons
        d.Weight = ComputeWeight(d);
        ExpectAccepted(d, flag, false);
        EXPECT_LE(d.Weight, d.Tonnage);
    }
}

TEST(SetOption, DoubleHeatSinksFollowTheLocationsContents) {
    MechDesign tight = TwoOutsideInLT(3);
    ExpectRefused(tight, FlagDSHS, true, "Cannot fit DS heatsinks");

    MechDesign d = TwoOutsideInLT(4);
    const double weight = d.Weight;
    ExpectAccepted(d, FlagDSHS, true);
    EXPECT_EQ(d.FreeSlots[LocLT], 0);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(d.Slots[LocLT][i], i < 6 ? SlotFerro : SlotHeatSink) << i;
    EXPECT_EQ(d.Weight, weight);
    ExpectAccepted(d, FlagDSHS, false);
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 2);
    EXPECT_EQ(d.FreeSlots[LocLT], 4);
}

// The heat sinks' growth must also leave the slots Endo Steel reserves: two outside heat
// sinks grow by four slots.
TEST(SetOption, DoubleHeatSinksKeepTheReservedSlots) {
    for (int32_t spare : {3, 4}) {
        MechDesign d = TwoOutsideInLT(10);
        d.Flags |= FlagEndo;
        d.Weight = ComputeWeight(d);
        FillSlots(d, LocRT, d.FreeSlots[LocRT], SlotFerro);
        LeaveSpare(d, spare, false);
        if (spare < 4) {
            ExpectRefused(d, FlagDSHS, true, "Cannot fit DS heatsinks");
            continue;
        }
        ExpectAccepted(d, FlagDSHS, true);
        EXPECT_EQ(SpareCriticals(d), 0);
    }
}

// Pod-mounted heat sinks convert like the others and keep their mark, so the slot count stays
// the heat sinks times the slots of one.
TEST(SetOption, DoubleHeatSinksConvertPodMountedOnes) {
    for (int32_t tech : {TechIS, TechClan}) {
        MechDesign d = TwoOutsideInLT(8);
        SetTechBase(d, tech);
        SetPodState(d, LocLT, 1, ArtemisKind::None, SlotHeatSink | PodBit, SlotHeatSink);
        ExpectAccepted(d, FlagDSHS, true);
        const int32_t per = SlotsPerHeatSink(d);
        EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), per);
        EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink | PodBit), per);
        ExpectAccepted(d, FlagDSHS, false);
        EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 1);
        EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink | PodBit), 1);
    }
}

int32_t Mount(MechDesign& d, const char* name, int32_t loc) {
    EXPECT_EQ(AddItem(d, FindRow(d, name), loc, ModeItem), ResultOk) << name;
    return d.ItemCount - 1;
}

TEST(SetOption, ArtemisGoesInFrontOfEachLauncherOfItsKind) {
    MechDesign d = New(TechIS);
    const int32_t srm = Mount(d, "SRM 6", LocRA);
    Mount(d, "Streak 2", LocLT);
    const int32_t lrm = Mount(d, "LRM 5", LocRT);
    const double weight = d.Weight;
    ExpectAccepted(d, FlagArtemisS, true);
    EXPECT_EQ(d.Weight, weight + 1.0);
    EXPECT_EQ(CountSlots(d, LocRA, SlotArtemisS), 1);
    EXPECT_EQ(CountSlots(d, LocLT, SlotArtemisS), 0);
    EXPECT_EQ(CountSlots(d, LocRT, SlotArtemisS), 0);
    EXPECT_EQ(d.Slots[LocRA][4], SlotArtemisS);
    EXPECT_EQ(d.Slots[LocRA][5], ItemBit | srm);

    // A pod-mounted launcher takes a pod-mounted unit, and loses it with the option.
    SetPodState(d, LocRT, 0, ArtemisKind::None, (ItemBit | lrm) | PodBit, ItemBit | lrm);
    ExpectAccepted(d, FlagArtemisL, true);
    EXPECT_EQ(CountSlots(d, LocRT, SlotArtemisL | PodBit), 1);
    ExpectAccepted(d, FlagArtemisL, false);
    ExpectAccepted(d, FlagArtemisS, false);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t code : {SlotArtemisS, SlotArtemisL})
            EXPECT_EQ(CountEitherMark(d, loc, code), 0);
    }
    EXPECT_EQ(CountSlots(d, LocRA, ItemBit | srm), 2);
    EXPECT_EQ(CountSlots(d, LocRT, (ItemBit | lrm) | PodBit), 1);
    EXPECT_EQ(d.Weight, weight);
}

TEST(SetOption, ArtemisRefusals) {
    // Two launchers need two tons.
    MechDesign heavy = New(TechIS);
    Mount(heavy, "SRM 2", LocLT);
    Mount(heavy, "SRM 2", LocRT);
    heavy.ArmourTons = heavy.Tonnage - ComputeWeight(heavy) - 1.5;
    heavy.Weight = ComputeWeight(heavy);
    ExpectRefused(heavy, FlagArtemisS, true, "Result would be too heavy");
    heavy.ArmourTons -= 0.5;
    heavy.Weight = ComputeWeight(heavy);
    ExpectAccepted(heavy, FlagArtemisS, true);

    // One spare slot for two units.
    MechDesign spare = New(TechIS);
    Mount(spare, "LRM 5", LocLT);
    Mount(spare, "LRM 5", LocRT);
    LeaveSpare(spare, 1);
    ExpectRefused(spare, FlagArtemisL, true, "No room for artemis units");

    // Enough spare slots, but the launcher's own location is full.
    MechDesign full = New(TechIS);
    Mount(full, "LRM 5", LocHD);
    ASSERT_EQ(full.FreeSlots[LocHD], 0);
    ExpectRefused(full, FlagArtemisL, true, "No room for artemis units");
}

TEST(SetOption, TSMAndMASCRefuseEachOther) {
    // MASC first: TSM is refused, and with too few slots the room is what is said.
    MechDesign masc = New(TechIS);
    Mount(masc, "MASC", LocLT);
    ASSERT_TRUE(masc.Has(FlagMASC));
    ExpectRefused(masc, FlagTSM, true, "TSM is incompatible with MASC");
    LeaveSpare(masc, 5);
    ExpectRefused(masc, FlagTSM, true, "No room for TSM");

    // TSM first: the MASC drop is refused.
    MechDesign tsm = New(TechIS);
    ExpectAccepted(tsm, FlagTSM, true);
    const MechDesign before = tsm;
    const Result result = AddItem(tsm, FindRow(tsm, "MASC"), LocLT, ModeItem);
    EXPECT_EQ(result, ResultMascTsm);
    EXPECT_STREQ(AddItemMessage(result), "MASC is incompatible with TSM");
    EXPECT_TRUE(SameBytes(tsm, before));

    // Either goes once the other is gone.
    ExpectAccepted(tsm, FlagTSM, false);
    EXPECT_EQ(AddItem(tsm, FindRow(tsm, "MASC"), LocLT, ModeItem), ResultOk);
    MechDesign freed = masc;
    ASSERT_EQ(RemoveItem(freed, LocLT, ItemBit | 0), ResultOk);
    freed.Weight = ComputeWeight(freed);
    EXPECT_FALSE(freed.Has(FlagMASC));
}

TEST(SetOption, FerroOffTakesThePointsNoLongerBought) {
    MechDesign d = New(TechIS);
    ExpectAccepted(d, FlagFerro, true);
    d.ArmourTons = 1.0; // 18 points with Ferro-Fibrous, 16 without
    d.Weight = ComputeWeight(d);
    ASSERT_EQ(ArmourPoints(d), 18);
    const int32_t points[ArmourCount] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0};
    std::copy(std::begin(points), std::end(points), d.Armour);
    ExpectAccepted(d, FlagFerro, false);
    EXPECT_EQ(PlacedArmour(d), 16);
    // Taken one at a time from HD onwards.
    EXPECT_EQ(d.Armour[LocHD], 1);
    EXPECT_EQ(d.Armour[LocLA], 1);
    EXPECT_EQ(d.Armour[LocLT], 2);
    EXPECT_EQ(d.ArmourTons, 1.0);
}

} // namespace
