// Designs that use every part of the file format, built through the model: the round-trip
// tests and the fixture files come from them.
#pragma once

#include "TestDesigns.h"

namespace kestrel::test {

// The entry number the last mount took.
inline int32_t LastEntry(const MechDesign& d) {
    return d.ItemCount - 1;
}

// IS, 70 tons: double heat sinks, XL, both Artemis options, CASE, a spread AC/20, a rear laser,
// pod-mounted launcher, heat sink and jump jet.
inline MechDesign BuildIS() {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    SetName(d, "Iron Duke IIC");
    d.Flags |= FlagDSHS | FlagFerro;
    d.HeatSinks = 12;
    test::SetChassis(d, 70, 4);
    test::SwitchXL(d);
    d.Flags |= FlagArtemisS | FlagArtemisL;
    EXPECT_EQ(Mount(d, "SRM 6", LocLT), ResultOk);
    EXPECT_EQ(Mount(d, "CASE", LocLT), ResultOk);
    EXPECT_EQ(Mount(d, "CASE", LocRT), ResultOk);
    SetPodState(d, LocRT, 1, ArtemisKind::None, SlotCase | PodBit, SlotCase);
    EXPECT_EQ(Mount(d, "SRM 6", LocLT, ModeAmmo), ResultOk);
    EXPECT_EQ(Mount(d, "LRM 10", LocRT), ResultOk);
    PodItem(d, LocRT, LastEntry(d), ArtemisKind::Lrm);
    EXPECT_EQ(Mount(d, "LRM 10", LocRT, ModeAmmo), ResultOk);
    EXPECT_EQ(Mount(d, "AC/20", LocRA), ResultOk);
    EXPECT_EQ(Mount(d, "Medium Laser", LocCT), ResultOk);
    d.Items[LastEntry(d)].Extra |= RearBit;
    EXPECT_EQ(Mount(d, "Jumpjet", LocLL), ResultOk);
    EXPECT_EQ(Mount(d, "Jumpjet", LocRL), ResultOk);
    SetPodState(d, LocRL, 1, ArtemisKind::None, SlotJumpjet | PodBit, SlotJumpjet);
    SetPodState(d, LocLT, 3, ArtemisKind::None, SlotHeatSink | PodBit, SlotHeatSink);
    test::SetArmour(d, 12.5, {9, 22, 20, 30, 20, 22, 25, 25, 8, 10, 8});
    return d;
}

// Clan, 50 tons, quad: double heat sinks, XL, Endo Steel, LRM Artemis on a pod launcher, a
// targeting computer that grew, MASC and pod-mounted equipment in a front leg.
inline MechDesign BuildClanQuad() {
    MechDesign d{};
    NewDesign(d, TechClan, ForLoading::No);
    SetName(d, "Stone Rhino");
    test::SwitchQuad(d);
    d.Flags |= FlagDSHS | FlagEndo;
    d.HeatSinks = 12;
    test::SetChassis(d, 50, 5);
    test::SwitchXL(d);
    d.Flags |= FlagArtemisL;
    EXPECT_EQ(Mount(d, "Targ.Comp", LocCT), ResultOk);
    EXPECT_EQ(Mount(d, "Large ER Laser", LocLT), ResultOk);
    EXPECT_EQ(Mount(d, "Medium Pulse Laser", LocRA), ResultOk);
    PodItem(d, LocRA, LastEntry(d));
    EXPECT_EQ(Mount(d, "LRM 15", LocRT), ResultOk);
    PodItem(d, LocRT, LastEntry(d), ArtemisKind::Lrm);
    EXPECT_EQ(Mount(d, "LRM 15", LocRT, ModeAmmo), ResultOk);
    EXPECT_EQ(Mount(d, "MASC", LocRL), ResultOk);
    EXPECT_EQ(Mount(d, "Streak 4", LocLA), ResultOk);
    test::SetArmour(d, 11.0, {9, 20, 18, 24, 18, 20, 20, 20, 6, 8, 6});
    return d;
}

// 3025, 45 tons: a left arm without hand, a pod-mounted right arm, a spread AC/20, half a ton of
// machine-gun ammunition, a rear PPC and a removed entry in the middle of the list.
inline MechDesign Build3025() {
    MechDesign d{};
    NewDesign(d, Tech3025, ForLoading::No);
    SetName(d, "Old Guard");
    test::SetChassis(d, 45, 4);
    ClearSlots(d, LocLA, 1, SlotHand);
    SetPodState(d, LocRA, 1, ArtemisKind::None, SlotLowerArm | PodBit, SlotLowerArm);
    SetPodState(d, LocRA, 1, ArtemisKind::None, SlotHand | PodBit, SlotHand);
    EXPECT_EQ(Mount(d, "Small Laser", LocHD), ResultOk);
    EXPECT_EQ(Mount(d, "AC/20", LocLA), ResultOk);
    EXPECT_EQ(Mount(d, "MG", LocRA), ResultOk);
    EXPECT_EQ(Mount(d, "MG", LocRT, ModeAmmoHalf), ResultOk);
    EXPECT_EQ(Mount(d, "PPC", LocRT), ResultOk);
    d.Items[LastEntry(d)].Extra |= RearBit;
    EXPECT_EQ(Mount(d, "LRM 5", LocCT), ResultOk);
    EXPECT_EQ(RemoveItem(d, LocHD, test::ItemCode(0)), ResultOk);
    EXPECT_EQ(Mount(d, "Jumpjet", LocLL), ResultOk);
    EXPECT_EQ(Mount(d, "Jumpjet", LocRL), ResultOk);
    SetPodState(d, LocLL, 1, ArtemisKind::None, SlotJumpjet | PodBit, SlotJumpjet);
    SetPodState(d, LocLT, 1, ArtemisKind::None, SlotHeatSink | PodBit, SlotHeatSink);
    test::SetArmour(d, 3.5, {9, 5, 8, 10, 8, 5, 5, 4, 1, 1, 0});
    d.Weight = ComputeWeight(d);
    return d;
}

} // namespace kestrel::test
