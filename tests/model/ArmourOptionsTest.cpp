// Armour limits, the structure update after a tonnage change, which options may be switched
// and the arm shapes the actuator boxes show.
#include "model/Armour.h"
#include "model/Options.h"

#include <gtest/gtest.h>

using namespace kestrel;

namespace {

// NewDesign starts from a small biped, so the fields are changed afterwards and the dependent
// tables rebuilt. The quad flag has to be set before ResetSlots, which lays out legs or arms by
// it, and ResetInternal comes last because it reads both the tonnage and the flag.
MechDesign Design(int32_t tech, double tonnage, bool quad = false) {
    MechDesign d;
    NewDesign(d, tech, ForLoading::No);
    d.Tonnage = tonnage;
    if (quad) {
        d.Flags |= FlagQuad;
        ResetSlots(d);
    }
    ResetInternal(d);
    return d;
}

TEST(ArmourMaximum, HeadNineElsewhereTwiceTheStructure) {
    struct Case {
        double Tonnage;
        bool Quad;
        // The three rear entries repeat the maximum of the torso in front of them: at 20 tons LT,
        // CT and RT give 10, 12 and 10, and so do LR, CR and RR.
        int32_t Maxima[ArmourCount]; // HD LA LT CT RT RA LL RL LR CR RR
    };
    // At 20 tons an arm has 3 points of structure and the centre torso 6, which gives 6 and 12.
    // The head has 3 as well but is fixed at 9 instead of 6.
    const Case cases[] = {
        {20, false, {9, 6, 10, 12, 10, 6, 8, 8, 10, 12, 10}},
        {50, false, {9, 16, 24, 32, 24, 16, 24, 24, 24, 32, 24}},
        {100, false, {9, 34, 42, 62, 42, 34, 42, 42, 42, 62, 42}},
        {50, true, {9, 24, 24, 32, 24, 24, 24, 24, 24, 32, 24}}, // front legs are legs
    };
    for (const Case& c : cases) {
        const MechDesign d = Design(TechIS, c.Tonnage, c.Quad);
        // The bars cover the rear torsos too, while ArmourMaximum knows only the eight locations,
        // hence the narrower check inside the loop.
        for (int32_t i = 0; i < ArmourCount; ++i) {
            EXPECT_EQ(ArmourBarMaximum(d, i), c.Maxima[i])
                << c.Tonnage << (c.Quad ? " quad " : " ") << LocationCode(i);
            if (i < LocationCount) {
                EXPECT_EQ(ArmourMaximum(d, i), c.Maxima[i]) << c.Tonnage << LocationCode(i);
            }
        }
    }
    const MechDesign d = Design(TechIS, 50);
    // ArmLR is a valid bar but not a location, so ArmourMaximum gives 0 for it. The braces turn it
    // into an int32_t, because a braced list in a range-for needs one element type.
    for (int32_t outside : {-1, LocationCount, int32_t{ArmLR}})
        EXPECT_EQ(ArmourMaximum(d, outside), 0) << outside;
    EXPECT_EQ(ArmourBarMaximum(d, ArmourCount), 0);
}

TEST(UpdateInternalStructure, FollowsTonnageAndLayout) {
    MechDesign d = Design(TechIS, 20);
    EXPECT_FALSE(UpdateInternalStructure(d)); // already in step
    // Writing Tonnage directly leaves Internal at the 20-ton values until the update runs.
    d.Tonnage = 75;
    EXPECT_TRUE(UpdateInternalStructure(d));
    const int32_t biped[] = {3, 12, 16, 23, 16, 12, 16, 16};
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        EXPECT_EQ(d.Internal[loc], biped[loc]) << LocationCode(loc);
    // On a quad the arms take the leg structure, so at 75 tons they go from 12 to 16 without a
    // tonnage change.
    d.Flags |= FlagQuad;
    EXPECT_TRUE(UpdateInternalStructure(d));
    EXPECT_EQ(d.Internal[LocLA], 16);
    EXPECT_EQ(d.Internal[LocRA], 16);
    // The return value reports a real change, so a second call with nothing to do gives false.
    EXPECT_FALSE(UpdateInternalStructure(d));
}

TEST(OptionSwitchable, TechBaseDecides) {
    struct Case {
        int32_t Tech;
        uint32_t Flag;
        bool Switchable;
    };
    // With 3025 technology every option listed here is refused except the quad layout, while the
    // Clan base refuses only Triple Strength Myomer among its cases.
    const Case cases[] = {
        {TechIS, FlagEndo, true},    {TechIS, FlagTSM, true},         {TechIS, FlagArtemisL, true},
        {TechClan, FlagTSM, false},  {TechClan, FlagXL, true},        {TechClan, FlagDSHS, true},
        {Tech3025, FlagEndo, false}, {Tech3025, FlagFerro, false},    {Tech3025, FlagXL, false},
        {Tech3025, FlagDSHS, false}, {Tech3025, FlagArtemisS, false}, {Tech3025, FlagTSM, false},
        {Tech3025, FlagQuad, true},  {TechClan, FlagQuad, true},
    };
    for (const Case& c : cases) {
        const MechDesign d = Design(c.Tech, 50);
        EXPECT_EQ(OptionSwitchable(d, c.Flag), c.Switchable) << c.Tech << " flag " << c.Flag;
    }
    EXPECT_TRUE(ArmActuatorsSwitchable(Design(TechIS, 50)));
    EXPECT_FALSE(ArmActuatorsSwitchable(Design(TechIS, 50, true)));
}

TEST(ArmActuators, ShapeOfTheArm) {
    struct Case {
        int32_t LowerArm;
        int32_t Hand;
        ArmShape Shape;
    };
    const Case cases[] = {
        {SlotLowerArm, SlotHand, ArmShape::Full},
        {SlotLowerArm, SlotEmpty, ArmShape::NoHand},
        {SlotEmpty, SlotEmpty, ArmShape::NoLowerArm},
        // Pod-mounted actuators are still there.
        {SlotLowerArm, SlotHand | PodBit, ArmShape::Full},
        {SlotLowerArm | PodBit, SlotHand | PodBit, ArmShape::Full},
        {SlotLowerArm | PodBit, SlotEmpty, ArmShape::NoHand},
    };
    for (const Case& c : cases) {
        for (int32_t arm : {LocLA, LocRA}) {
            MechDesign d = Design(TechIS, 50);
            // Slots 2 and 3 of a biped arm hold the Lower Arm and the Hand. Only the codes are
            // overwritten here, not the free count, as the check reads nothing but the shape.
            d.Slots[arm][2] = c.LowerArm;
            d.Slots[arm][3] = c.Hand;
            EXPECT_EQ(ArmActuators(d, arm), c.Shape) << LocationCode(arm) << " " << c.LowerArm;
            // The untouched arm must still read Full, which catches a lookup that ignores its
            // location argument.
            const int32_t otherArm = arm == LocLA ? LocRA : LocLA;
            EXPECT_EQ(ArmActuators(d, otherArm), ArmShape::Full);
        }
    }
    EXPECT_EQ(ArmActuators(Design(TechIS, 50, true), LocLA), ArmShape::Full);
}

} // namespace
