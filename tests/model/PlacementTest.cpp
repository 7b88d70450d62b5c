// The editor's drag, drop, double-click and key rules for placing and removing equipment.
#include "Invariants.h"

#include "model/Placement.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;
using kestrel::testing::PlaceHeatSinks;

namespace {

// Plays an editor session against one design: a catalogue entry or a list line becomes a DragItem,
// DropAccepted is asked about the target, and ApplyDrop then changes the design or says why not.
// Double clicks and keys have no drag and go straight to RemoveAtLine and ApplyKey. The tests
// share the fixture's design, so a loop whose cases mount things builds it again for each case.
// Results are read from slot codes, free slots, weight and the returned EditOutcome, and a refused
// action is compared with a copy taken before it.
class PlacementTest : public ::testing::Test {
  protected:
    // SetUp builds it anew for each test. Entries are numbered from zero in mounting order, so
    // ItemBit + 0 is the first item mounted since the last rebuild.
    MechDesign d;

    // 50 tons at walk 5: the engine holds all ten heat sinks, so the torsos start empty.
    void Fresh(int32_t tech = TechIS, double tonnage = 50, int32_t walk = 5) {
        NewDesign(d, tech, ForLoading::No);
        // Tonnage and walk come before the heat sinks, since they decide how many the engine
        // holds: 50 x 5 = 250, one for each 25, makes ten. At walk 4 it would be eight, with two
        // taking slots in the torsos.
        d.Tonnage = tonnage;
        d.WalkMP = walk;
        d.RunMP = RunMPFor(walk);
        ResetInternal(d);
        ASSERT_TRUE(PlaceHeatSinks(d));
        // Last, because DropAccepted compares the stored weight with the tonnage and nothing here
        // updates it earlier.
        d.Weight = ComputeWeight(d);
    }
    // The new 20-ton design laid out as a quad: two free slots in each front leg.
    void Quad() {
        NewDesign(d, TechIS, ForLoading::No);
        // The flag goes in before ResetSlots so that the slots are laid out again as a quad's;
        // NewDesign has already laid them out as a biped's.
        d.Flags |= FlagQuad;
        ResetSlots(d);
        ResetInternal(d);
        ASSERT_TRUE(PlaceHeatSinks(d));
        d.Weight = ComputeWeight(d);
    }
    // A fatal failure inside Fresh counts as one of SetUp, and GoogleTest then skips the test
    // body.
    void SetUp() override { Fresh(); }

    // Drops a catalogue entry the way the editor does: only where the drag is accepted.
    void Mount(const char* text, int32_t loc, bool shift = false, bool ctrl = false) {
        // The drag takes its tons and slots from the design as it is now, so options such as
        // Artemis must be set before the call. The ASSERTs below leave only this helper: a test
        // goes on after a failed mount unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
        const DragItem drag = TreeDragItem(d, text, shift, ctrl);
        ASSERT_TRUE(DropAccepted(d, drag, loc)) << text << " on " << LocationCode(loc);
        const EditOutcome outcome = ApplyDrop(d, drag, loc);
        ASSERT_TRUE(outcome.Changed) << text << ": " << outcome.Message;
    }
    // Small Lasers take one slot each, so the count steps down to leave exactly. They also add
    // weight, which later drops in the same test have to fit on top of. Without the fatal-failure
    // check a refused mount would leave FreeSlots unchanged and the loop would never end.
    void FillWith(int32_t loc, int32_t leave) {
        while (d.FreeSlots[loc] > leave)
            ASSERT_NO_FATAL_FAILURE(Mount("Small Laser", loc));
    }
    // The code of the entry mounted last.
    int32_t LastCode() const { return ItemBit + d.ItemCount - 1; }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Where the line
    // starts no drag, the failure is recorded and an empty DragItem is returned.
    DragItem FromBox(int32_t loc, int32_t line) {
        const std::optional<DragItem> drag = BoxDragItem(d, loc, line);
        EXPECT_TRUE(drag.has_value()) << LocationCode(loc) << " line " << line;
        return drag.value_or(DragItem{});
    }
    // Moves the line's item the way the editor does: only where the drag is accepted.
    void Move(int32_t from, int32_t line, int32_t to) {
        // The line decides how much moves: the first line of a spread weapon's block carries the
        // whole block, a lower one only the slots from there down.
        const DragItem drag = FromBox(from, line);
        ASSERT_TRUE(DropAccepted(d, drag, to)) << LocationCode(from) << " to " << LocationCode(to);
        ASSERT_TRUE(ApplyDrop(d, drag, to).Changed);
    }
};

// --- Catalogue drags ---

TEST_F(PlacementTest, WhichTreeEntriesStartADrag) {
    struct Case {
        const char* Text;
        bool Shift;
        bool Ctrl;
        bool Allowed;
    };
    // The first five are group headings, which are no items. Shift and Ctrl ask for ammunition, so
    // they are refused for the Medium Laser and the Heat Sink, which have none, and pass for the
    // AC/20 and the MG.
    const Case cases[] = {
        {"Energy", false, false, false},
        {"Ballistic", false, false, false},
        {"Missile", false, false, false},
        {"Artillery", false, false, false},
        {"Equipment", false, false, false},
        {"Medium Laser", false, false, true},
        {"Medium Laser", true, false, false},
        {"Medium Laser", false, true, false},
        {"Heat Sink", true, false, false},
        {"AC/20", true, false, true},
        {"MG", false, true, true},
        {"Jumpjet", false, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeDragAllowed(d, c.Text, c.Shift, c.Ctrl), c.Allowed)
            << c.Text << " shift " << c.Shift << " ctrl " << c.Ctrl;
}

TEST_F(PlacementTest, WhatATreeDragCarries) {
    struct Case {
        const char* Text;
        bool Shift;
        bool Ctrl;
        AddMode Mode;
        double Tons;
        int32_t Slots;
    };
    // Shift wins when both keys are down. Ctrl yields half a ton for the MG, while the AC/20 keeps
    // the half mode but still weighs a full ton. The Hatchet's 4 tons and 4 slots hold at 50 tons;
    // on the 20-ton designs further down it takes two slots.
    const Case cases[] = {
        {"MG", false, true, ModeAmmoHalf, 0.5, 1},
        {"MG", true, false, ModeAmmo, 1.0, 1},
        {"MG", true, true, ModeAmmo, 1.0, 1},
        {"AC/20", false, true, ModeAmmoHalf, 1.0, 1},
        {"Medium Laser", false, false, ModeItem, 1.0, 1},
        {"AC/20", false, false, ModeItem, 14.0, 10},
        {"Hatchet", false, false, ModeItem, 4.0, 4},
    };
    for (const Case& c : cases) {
        const DragItem drag = TreeDragItem(d, c.Text, c.Shift, c.Ctrl);
        EXPECT_EQ(drag.Mode, c.Mode) << c.Text;
        EXPECT_FALSE(drag.IsMove()) << c.Text;
        // A catalogue drag carries the row of the entry. A drag out of a location list carries a
        // slot code instead, such as ItemBit + 0, so the two cannot be compared.
        EXPECT_EQ(drag.Code, FindRow(d, c.Text)) << c.Text;
        EXPECT_EQ(drag.Tons, c.Tons) << c.Text;
        EXPECT_EQ(drag.SlotCount, c.Slots) << c.Text;
        EXPECT_FALSE(drag.Partial) << c.Text;
    }
}

TEST_F(PlacementTest, ShiftAndCtrlDropsOfMachineGunAmmunition) {
    const int32_t row = FindRow(d, "MG");
    double weight = d.Weight;
    Mount("MG", LocLT, false, true);
    EXPECT_EQ(d.Weight, weight + 0.5);
    // Half a ton is 100 rounds and a full ton 200. The second drop makes an entry of its own and
    // does not top up the first.
    EXPECT_EQ(d.Items[0], (ItemEntry{row + AmmoBit, 100}));
    weight = d.Weight;
    Mount("MG", LocLT, true, false);
    EXPECT_EQ(d.Weight, weight + 1.0);
    EXPECT_EQ(d.Items[1], (ItemEntry{row + AmmoBit, 200}));
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(PlacementTest, ArtemisAddsASlotAndATonToItsLaunchers) {
    struct Case {
        uint32_t Flags;
        const char* Text;
        int32_t Extra;
    };
    // Each option reaches only its own kind: FlagArtemisL counts for the LRM but not for the MRM
    // or SRM, and FlagArtemisS for the SRM but not for the LRM.
    const Case cases[] = {{FlagArtemisL, "LRM 10", 1}, {FlagArtemisL, "MRM 10", 0},
                          {FlagArtemisL, "SRM 6", 0},  {FlagArtemisS, "SRM 6", 1},
                          {FlagArtemisS, "LRM 10", 0}, {0, "LRM 10", 0}};
    for (const Case& c : cases) {
        // Assigned, not or-ed, so the option of the previous case is gone. Nothing is mounted in
        // this loop, so the design needs no rebuild.
        d.Flags = c.Flags;
        const int32_t row = FindRow(d, c.Text);
        const DragItem drag = TreeDragItem(d, c.Text, false, false);
        EXPECT_EQ(drag.Tons, ItemTons(d, row) + c.Extra) << c.Text;
        EXPECT_EQ(drag.SlotCount, ItemSlots(d, row) + c.Extra) << c.Text;
        // Its ammunition comes without one.
        EXPECT_EQ(TreeDragItem(d, c.Text, true, false).SlotCount, 1) << c.Text;
    }
}

TEST_F(PlacementTest, ArtemisLauncherIsPlacedAndMovedWithItsCompanion) {
    d.Flags |= FlagArtemisL;
    const double weight = d.Weight;
    Mount("LRM 10", LocLT);
    // Five tons for the launcher and one for its Artemis unit.
    EXPECT_EQ(d.Weight, weight + 6.0);
    EXPECT_EQ(d.Slots[LocLT][0], SlotArtemisL);
    EXPECT_EQ(FromBox(LocLT, 1).SlotCount, 3);
    Move(LocLT, 1, LocRA);
    // All twelve slots are free again, which shows that the unit did not stay behind.
    EXPECT_EQ(d.FreeSlots[LocLT], 12);
    EXPECT_EQ(CountSlots(d, LocRA, SlotArtemisL), 1);
    EXPECT_EQ(CountSlots(d, LocRA, ItemBit + 0), 2);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// --- Moves out of a location list ---

TEST_F(PlacementTest, LinesThatStartNoMove) {
    d.Slots[LocRT][0] = SlotHeatSink | PodBit; // as a loaded file may have it
    // The slot above was written directly, so the free count has to be lowered by hand to match.
    d.FreeSlots[LocRT] -= 1;
    // A list shows one line for each slot and then the summary, so the summary's line number
    // equals the capacity: 6 in HD, 12 in CT. Such a line can be selected but names no slot.
    const std::pair<int32_t, int32_t> lines[] = {
        {LocHD, 2},  // Cockpit
        {LocLA, 2},  // Lower Arm
        {LocCT, 0},  // Engine
        {LocLT, 0},  // empty
        {LocRT, 0},  // pod-marked heat sink
        {LocHD, 6},  // the armour summary line
        {LocCT, 12}, // the armour summary line
        {LocCT, -1}, // no selection
        {8, 0},      // no such list
    };
    for (const auto& [loc, line] : lines)
        EXPECT_FALSE(BoxDragItem(d, loc, line).has_value()) << loc << " line " << line;
}

TEST_F(PlacementTest, MovableFixedItemsCarryTheirCatalogueSlots) {
    d.HeatSinks = 11; // one outside the engine, in LT
    ASSERT_TRUE(PlaceHeatSinks(d));
    Mount("Jumpjet", LocRT);
    Mount("CASE", LocRT);
    for (const auto& [line, code] : {std::pair{0, SlotJumpjet}, std::pair{1, SlotCase}}) {
        const DragItem drag = FromBox(LocRT, line);
        EXPECT_EQ(drag.From, LocRT);
        EXPECT_EQ(drag.Code, code);
        EXPECT_EQ(drag.SlotCount, 1);
        // A moved part is already in the design's weight, so it brings no tons of its own.
        EXPECT_EQ(drag.Tons, 0.0);
    }
    d.Flags |= FlagDSHS;
    // Setting the flag alone leaves the old single slot in LT. Placing the heat sinks again gives
    // the one outside the engine its three slots, which then move as one block.
    ASSERT_TRUE(PlaceHeatSinks(d));
    EXPECT_EQ(FromBox(LocLT, 0).SlotCount, 3);
    Move(LocLT, 0, LocRA);
    EXPECT_EQ(CountSlots(d, LocRA, SlotHeatSink), 3);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(PlacementTest, MovedItemsAndAmmunition) {
    Mount("Medium Laser", LocLT);
    Mount("AC/20", LocLT, true, false);
    Mount("AC/20", LocLT, true, false);
    DragItem laser = FromBox(LocLT, 0);
    EXPECT_EQ(laser.Code, ItemBit + 0);
    EXPECT_EQ(laser.SlotCount, 1);
    EXPECT_FALSE(laser.Partial);
    // A ton of ammunition for a spread weapon moves alone and never counts as spread.
    for (int32_t line : {1, 2}) {
        const DragItem ammo = FromBox(LocLT, line);
        EXPECT_EQ(ammo.SlotCount, 1);
        EXPECT_FALSE(ammo.Partial);
        EXPECT_FALSE(IsSpreadWeapon(d, ammo.Code));
    }
}

// --- Weapons that spread ---

TEST_F(PlacementTest, SpreadWeaponFromTheCatalogue) {
    struct Case {
        int32_t Target;
        std::vector<std::pair<int32_t, int32_t>> Fills; // location, free slots to leave
        int32_t Spill;                                  // -1: refused
    };
    // The AC/20 needs ten slots. With six left in LT, four must go elsewhere: CT has two free, LA
    // has eight. With LA cut to three there is no single neighbour that can take them. From RA,
    // with eight free, two go into RT. From CT, with two free, eight go into RT, though LT is just
    // as empty.
    const Case cases[] = {
        {LocLT, {{LocLT, 6}}, LocLA},          // CT has too few, LA takes the rest
        {LocLT, {{LocLT, 6}, {LocLA, 3}}, -1}, // nowhere for the rest
        {LocRA, {}, LocRT},
        {LocRA, {{LocRT, 1}}, -1}, // never into the head or a leg
        {LocCT, {}, LocRT},
        {LocLL, {}, -1}, // legs have no neighbours
        {LocHD, {}, -1},
    };
    for (const Case& c : cases) {
        // Fills and weapons of the previous case would otherwise still take up room.
        Fresh();
        for (const auto& [loc, leave] : c.Fills)
            FillWith(loc, leave);
        const DragItem drag = TreeDragItem(d, "AC/20", false, false);
        ASSERT_EQ(DropAccepted(d, drag, c.Target), c.Spill >= 0) << LocationCode(c.Target);
        if (c.Spill < 0) continue;
        // Read before the drop, which uses these slots up. The target is filled first and the
        // neighbour gets 10 minus this number.
        const int32_t free = d.FreeSlots[c.Target];
        ASSERT_TRUE(ApplyDrop(d, drag, c.Target).Changed);
        EXPECT_EQ(CountSlots(d, c.Target, LastCode()), free);
        EXPECT_EQ(CountSlots(d, c.Spill, LastCode()), 10 - free);
        EXPECT_TRUE(DesignIsConsistent(d));
    }
}

TEST_F(PlacementTest, LowerPartsOfASpreadWeapon) {
    Mount("AC/20", LocLT); // slots 0..9 of LT
    const int32_t code = LastCode();
    EXPECT_TRUE(IsSpreadWeapon(d, code));
    // A weapon wholly in one location has no other part, which is reported as -1.
    EXPECT_EQ(OtherSpreadLocation(d, LocLT, code), -1);
    struct Line {
        int32_t Index;
        bool Partial;
        int32_t Slots;
    };
    for (const Line& l : {Line{0, false, 10}, Line{4, true, 6}, Line{9, true, 1}}) {
        const DragItem drag = FromBox(LocLT, l.Index);
        EXPECT_EQ(drag.Partial, l.Partial) << l.Index;
        EXPECT_EQ(drag.SlotCount, l.Slots) << l.Index;
    }

    // Wholly in LT: the last slot may go to a neighbour only; the whole block anywhere.
    const DragItem last = FromBox(LocLT, 9);
    for (const auto& [target, accepted] :
         {std::pair{LocLA, true}, std::pair{LocCT, true}, std::pair{LocRT, false},
          std::pair{LocLL, false}, std::pair{LocHD, false}})
        EXPECT_EQ(DropAccepted(d, last, target), accepted) << LocationCode(target);
    EXPECT_TRUE(DropAccepted(d, FromBox(LocLT, 0), LocRT));

    // Spanning LT and CT: lower parts go only between the two; CT's block stays by LT.
    Move(LocLT, 9, LocCT);
    EXPECT_EQ(OtherSpreadLocation(d, LocLT, code), LocCT);
    EXPECT_EQ(OtherSpreadLocation(d, LocCT, code), LocLT);
    // Engine and gyro fill the first ten lines of CT. LT now keeps slots 0 to 8, and its last line
    // is 8.
    EXPECT_EQ(FirstRowOf(d, LocCT, code), 10);
    const DragItem lower = FromBox(LocLT, 8);
    EXPECT_TRUE(lower.Partial);
    // LA touches LT, but a part there would split the weapon over three locations.
    for (const auto& [target, accepted] :
         {std::pair{LocCT, true}, std::pair{LocLA, false}, std::pair{LocRT, false}})
        EXPECT_EQ(DropAccepted(d, lower, target), accepted) << LocationCode(target);
    const DragItem ctBlock = FromBox(LocCT, 10);
    EXPECT_FALSE(ctBlock.Partial);
    // This carries all that CT holds, so only the LT part stays behind. LA touches LT, and LT
    // joins the two parts again, but RT would leave them apart.
    for (const auto& [target, accepted] :
         {std::pair{LocLA, true}, std::pair{LocLT, true}, std::pair{LocRT, false}})
        EXPECT_EQ(DropAccepted(d, ctBlock, target), accepted) << LocationCode(target);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(PlacementTest, AdjacentLocations) {
    // The order is LA, LT, CT, RT, RA, with each next to the one beside it. HD counts as adjacent
    // to itself and to no other location tried here.
    const std::pair<int32_t, int32_t> neighbours[] = {
        {LocLA, LocLT}, {LocLT, LocCT}, {LocCT, LocRT}, {LocRT, LocRA}, {LocHD, LocHD}};
    for (const auto& [a, b] : neighbours) {
        EXPECT_TRUE(Adjacent(a, b));
        EXPECT_TRUE(Adjacent(b, a));
    }
    const std::pair<int32_t, int32_t> apart[] = {
        {LocLA, LocCT}, {LocHD, LocCT}, {LocRA, LocLL}, {LocLL, LocRL}, {LocLT, LocRT}};
    for (const auto& [a, b] : apart) {
        EXPECT_FALSE(Adjacent(a, b));
        EXPECT_FALSE(Adjacent(b, a));
    }
}

// --- Placement rules ---

TEST_F(PlacementTest, PlacementRulesOfBipedAndQuad) {
    struct Case {
        const char* Text;
        int32_t Target;
        bool Biped;
        bool Quad;
    };
    const Case cases[] = {
        {"CASE", LocLT, true, true},     {"CASE", LocCT, true, true},
        {"CASE", LocRA, false, false},   {"CASE", LocHD, false, false},
        {"CASE", LocLL, false, false},   {"Hatchet", LocLA, true, false},
        {"Sword", LocRA, true, false},   {"Hatchet", LocLT, false, false},
        {"AP Pod", LocLL, true, true},   {"AP Pod", LocRL, true, true},
        {"AP Pod", LocLA, false, true},  {"AP Pod", LocLT, false, false},
        {"Jumpjet", LocHD, false, true}, {"Jumpjet", LocLA, false, true},
        {"Jumpjet", LocRA, false, true}, {"Jumpjet", LocLT, true, true},
        {"Jumpjet", LocLL, true, true},  {"Medium Laser", LocHD, true, true},
    };
    // Both designs weigh 20 tons, so an item takes the same slots on either and the answers differ
    // by the placement rules.
    for (bool quad : {false, true}) {
        if (quad)
            Quad();
        else
            Fresh(TechIS, 20, 1); // two-slot hand weapons fit a quad's front legs
        for (const Case& c : cases) {
            const DragItem drag = TreeDragItem(d, c.Text, false, false);
            // Makes sure the item fits, so that a refusal comes from the rule and not from a lack
            // of slots. No drop is applied, so the cases do not affect each other.
            ASSERT_LE(drag.SlotCount, d.FreeSlots[c.Target]) << c.Text;
            EXPECT_EQ(DropAccepted(d, drag, c.Target), quad ? c.Quad : c.Biped)
                << c.Text << " on " << LocationCode(c.Target) << (quad ? " quad" : " biped");
        }
    }
}

TEST_F(PlacementTest, OneCaseATorso) {
    Mount("CASE", LocLT);
    EXPECT_FALSE(DropAccepted(d, TreeDragItem(d, "CASE", false, false), LocLT));
    Mount("CASE", LocCT);
    const DragItem moved = FromBox(LocCT, 10);
    EXPECT_EQ(moved.Code, SlotCase);
    // LT already has its CASE, and RA is no torso. RT is both allowed and still without one.
    EXPECT_FALSE(DropAccepted(d, moved, LocLT));
    EXPECT_FALSE(DropAccepted(d, moved, LocRA));
    EXPECT_TRUE(DropAccepted(d, moved, LocRT));
    ASSERT_TRUE(ApplyDrop(d, moved, LocRT).Changed);
    // The flags record which torso has CASE, so a move must set the one and clear the other.
    EXPECT_TRUE(d.Has(FlagCaseRT));
    EXPECT_FALSE(d.Has(FlagCaseCT));
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(PlacementTest, MovesFollowTheRulesOfTheirItem) {
    Mount("Hatchet", LocLA);
    const DragItem hatchet = FromBox(LocLA, 4);
    EXPECT_FALSE(DropAccepted(d, hatchet, LocLT));
    EXPECT_TRUE(DropAccepted(d, hatchet, LocRA));
    Mount("Jumpjet", LocLT);
    const DragItem jet = FromBox(LocLT, 0);
    EXPECT_FALSE(DropAccepted(d, jet, LocHD));
    EXPECT_FALSE(DropAccepted(d, jet, LocRA));
    EXPECT_TRUE(DropAccepted(d, jet, LocLL));
}

// --- Weight and room ---

TEST_F(PlacementTest, NoMoveWhileOverTonnage) {
    Mount("Medium Laser", LocLT);
    // Both drags are made while the design is within its tonnage. Only Tonnage changes after this,
    // so each answer depends on the weight rule alone.
    const DragItem move = FromBox(LocLT, 0);
    const DragItem laser = TreeDragItem(d, "Medium Laser", false, false);
    d.Tonnage = d.Weight; // exactly full: moves go, nothing more comes in
    EXPECT_TRUE(DropAccepted(d, move, LocRT));
    EXPECT_FALSE(DropAccepted(d, laser, LocRT));
    d.Tonnage = d.Weight - 0.5; // as loaded from a file that weighs too much
    EXPECT_FALSE(DropAccepted(d, move, LocRT));
    // One ton of room takes the one-ton laser exactly.
    d.Tonnage = d.Weight + 1.0;
    EXPECT_TRUE(DropAccepted(d, laser, LocRT));
}

TEST_F(PlacementTest, CatalogueDragsNeedSpareCriticals) {
    d.Flags |= FlagEndo | FlagFerro; // 28 of the 47 free slots are owed
    Mount("Large Laser", LocRA);
    // Sixteen more one-slot lasers bring the spare count to 1: LT takes twelve, then RT four.
    while (SpareCriticals(d) > 1)
        ASSERT_NO_FATAL_FAILURE(Mount("Small Laser", d.FreeSlots[LocLT] > 0 ? LocLT : LocRT));
    // LA has ample room of its own, so the refusal of the two-slot Large Laser comes from the
    // single spare slot, which the one-slot Medium Laser still fits.
    ASSERT_EQ(d.FreeSlots[LocLA], 8);
    EXPECT_TRUE(DropAccepted(d, TreeDragItem(d, "Medium Laser", false, false), LocLA));
    EXPECT_FALSE(DropAccepted(d, TreeDragItem(d, "Large Laser", false, false), LocLA));
    // Moving slots about owes nothing more.
    EXPECT_TRUE(DropAccepted(d, FromBox(LocRA, 4), LocLA));
}

// --- Dropping ---

TEST_F(PlacementTest, DropBackOnItsOwnListDoesNothing) {
    Mount("Medium Laser", LocLT);
    const MechDesign before = d;
    const EditOutcome outcome = ApplyDrop(d, FromBox(LocLT, 0), LocLT);
    EXPECT_FALSE(outcome.Changed);
    EXPECT_EQ(outcome.Message, "");
    EXPECT_TRUE(d == before);
}

TEST_F(PlacementTest, MoveWithoutRoomIsLogged) {
    Mount("Medium Laser", LocLT);
    FillWith(LocCT, 0);
    const MechDesign before = d;
    // Called without asking DropAccepted, so ApplyDrop itself has to find that CT is full and
    // leave the design untouched.
    const EditOutcome outcome = ApplyDrop(d, FromBox(LocLT, 0), LocCT);
    EXPECT_FALSE(outcome.Changed);
    EXPECT_EQ(outcome.Message, "Couldn't move item: no room");
    EXPECT_TRUE(d == before);
}

TEST_F(PlacementTest, RefusedCatalogueDropsAreLogged) {
    struct Case {
        const char* First;
        int32_t FirstAt;
        const char* Second;
        int32_t SecondAt;
        const char* Message;
    };
    const Case cases[] = {
        {"MASC", LocLT, "MASC", LocRT, "Couldn't add item: more than one not allowed"},
        {"Jumpjet", LocLT, "Jumpjet", LocRT, "Couldn't add item: jump cannot exceed walk"},
        {"Hatchet", LocLA, "Sword", LocLA, "That item cannot be placed here"},
    };
    for (const Case& c : cases) {
        // At walk 1 a single jump jet is the limit, so the second one would exceed it.
        Fresh(TechIS, 20, 1);
        Mount(c.First, c.FirstAt);
        const DragItem drag = TreeDragItem(d, c.Second, false, false);
        // These rules are not applied during the drag: the target is accepted, and only ApplyDrop
        // refuses and supplies the message.
        ASSERT_TRUE(DropAccepted(d, drag, c.SecondAt)) << c.Second;
        const MechDesign before = d;
        const EditOutcome outcome = ApplyDrop(d, drag, c.SecondAt);
        EXPECT_FALSE(outcome.Changed) << c.Second;
        EXPECT_EQ(outcome.Message, c.Message);
        EXPECT_TRUE(d == before) << c.Second;
    }
}

TEST_F(PlacementTest, MessagesOfAddItem) {
    const std::pair<Result, const char*> messages[] = {
        {ResultBadIndex, "Couldn't add item: bad index"},
        {ResultTooHeavy, "Couldn't add item: too heavy"},
        {ResultNoRoom, "Couldn't add item: too big"},
        {ResultJumpLimit, "Couldn't add item: jump cannot exceed walk"},
        {ResultOnlyOne, "Couldn't add item: more than one not allowed"},
        {ResultTCNoRoom, "Couldn't fit bigger targetting computer"},
        {ResultTCTooHeavy, "Couldn't fit heavier targetting computer"},
        {ResultMascTsm, "MASC is incompatible with TSM"},
        {ResultBadPlace, "That item cannot be placed here"},
        {ResultFixedItem, ""},
        {ResultOk, ""},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
    // addresses.
    for (const auto& [result, message] : messages)
        EXPECT_STREQ(AddItemMessage(result), message) << std::hex << static_cast<int32_t>(result);
}

// --- Double click ---

TEST_F(PlacementTest, DoubleClickKeepsTenHeatSinks) {
    NewDesign(d, TechIS, ForLoading::No); // ten heat sinks, all in slots
    for (int32_t pod : {0, PodBit}) {
        // Replaces one heat sink code with another, so the slot stays taken and FreeSlots needs no
        // change.
        d.Slots[LocLT][0] = SlotHeatSink | pod;
        const MechDesign before = d;
        EXPECT_FALSE(RemoveAtLine(d, LocLT, 0).NeedsRefresh()) << pod;
        EXPECT_TRUE(d == before) << pod;
    }

    // Starts over because the loop left a pod mark on the first slot. With eleven heat sinks one
    // may go, and the next would again be refused at ten.
    NewDesign(d, TechIS, ForLoading::No);
    d.HeatSinks = 11;
    ASSERT_TRUE(PlaceHeatSinks(d));
    d.Weight = ComputeWeight(d);
    const double weight = d.Weight;
    EXPECT_TRUE(RemoveAtLine(d, LocLT, 0).NeedsRefresh());
    EXPECT_EQ(d.HeatSinks, 10);
    EXPECT_EQ(d.Weight, weight - 1.0);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(PlacementTest, DoubleClickRemovesItemsButNoFixedParts) {
    Mount("AC/20", LocCT); // spread into RT
    Mount("Medium Laser", LocLT);
    // The Medium Laser weighs one ton. The AC/20's 14 tons come off this figure later.
    const double laserless = d.Weight - 1.0;
    const EditOutcome removed = RemoveAtLine(d, LocLT, 0);
    EXPECT_TRUE(removed.Changed);
    EXPECT_TRUE(removed.RefreshAll);
    EXPECT_EQ(d.Weight, laserless);
    EXPECT_TRUE(RemoveAtLine(d, LocRT, 3).NeedsRefresh()); // both parts go
    EXPECT_EQ(d.FreeSlots[LocRT], 12);
    EXPECT_EQ(d.FreeSlots[LocCT], 2);
    EXPECT_EQ(d.Weight, laserless - 14.0);

    const MechDesign before = d;
    const EditOutcome cockpit = RemoveAtLine(d, LocHD, 2); // refused, refreshed all the same
    EXPECT_TRUE(cockpit.RefreshAll);
    EXPECT_FALSE(cockpit.Changed);
    EXPECT_FALSE(RemoveAtLine(d, LocHD, 6).NeedsRefresh());  // the summary line
    EXPECT_FALSE(RemoveAtLine(d, LocHD, -1).NeedsRefresh()); // no selection
    EXPECT_TRUE(d == before);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// --- Keys ---

TEST_F(PlacementTest, RearKey) {
    struct Case {
        bool Quad;
        const char* Text;
        bool Ammo;
        int32_t At;
        bool Flips;
    };
    // A biped's arms refuse the rear mark and its side torsos take it. On a quad the same index
    // LocLA is a front leg and takes it too. Ammunition and equipment such as the ECM have no
    // facing.
    const Case cases[] = {
        {false, "Medium Laser", false, LocLT, true},  {false, "Arrow IV", false, LocRT, true},
        {false, "Medium Laser", false, LocLA, false}, {false, "Medium Laser", false, LocRA, false},
        {false, "AC/5", true, LocLT, false},          {false, "ECM", false, LocLT, false},
        {true, "Medium Laser", false, LocLA, true},
    };
    for (const Case& c : cases) {
        if (c.Quad)
            Quad();
        else
            Fresh();
        Mount(c.Text, c.At, c.Ammo, false);
        const int32_t line = FirstRowOf(d, c.At, LastCode());
        // Taken before the first press, so that the second press has to bring back exactly this
        // text. The two presses use the small and the capital letter, so both are covered.
        const std::string label = SlotLabel(d, c.At, line);
        const MechDesign before = d;
        const EditOutcome outcome = ApplyKey(d, c.At, line, 'r');
        EXPECT_EQ(outcome.NeedsRefresh(), c.Flips) << c.Text << " in " << LocationCode(c.At);
        if (!c.Flips) {
            EXPECT_TRUE(d == before) << c.Text << " in " << LocationCode(c.At);
            continue;
        }
        EXPECT_EQ(SlotLabel(d, c.At, line), std::string(" (R)") + c.Text);
        (void)ApplyKey(d, c.At, line, 'R');
        EXPECT_EQ(SlotLabel(d, c.At, line), label);
    }
}

TEST_F(PlacementTest, RearKeyOnASpreadWeaponRefreshesBothParts) {
    Mount("AC/20", LocCT); // 2 slots in CT, 8 in RT
    const EditOutcome outcome = ApplyKey(d, LocRT, 0, 'R');
    EXPECT_TRUE(outcome.NeedsRefresh());
    EXPECT_TRUE(outcome.Changed);
    EXPECT_FALSE(outcome.RefreshAll);
    // The list in which the key was pressed comes first, then the one with the other part. Only
    // these two need drawing again, so RefreshAll stays false.
    EXPECT_EQ(outcome.Locations, (std::vector<int32_t>{LocRT, LocCT}));
    EXPECT_EQ(SlotLabel(d, LocCT, 10), " (R)AC/20");
}

TEST_F(PlacementTest, PodKeyMarksAndReleasesAllSlotsOfAnItem) {
    Mount("Large Laser", LocLT);
    Mount("Medium Laser", LocLT);
    const EditOutcome outcome = ApplyKey(d, LocLT, 1, 'o');
    EXPECT_TRUE(outcome.NeedsRefresh());
    EXPECT_TRUE(outcome.Changed);
    EXPECT_EQ(outcome.Locations, std::vector<int32_t>{LocLT});
    EXPECT_EQ(outcome.Message, "");
    EXPECT_EQ(CountSlots(d, LocLT, (ItemBit + 0) | PodBit), 2);
    EXPECT_EQ(SlotLabel(d, LocLT, 2), " Medium Laser");
    EXPECT_TRUE(DesignIsConsistent(d));
    (void)ApplyKey(d, LocLT, 0, 'O');
    EXPECT_EQ(CountSlots(d, LocLT, ItemBit + 0), 2);
}

TEST_F(PlacementTest, PodKeyMarksBothPartsOfASpreadWeapon) {
    Mount("AC/20", LocCT); // 2 slots in CT, 8 in RT
    const int32_t code = LastCode();
    const EditOutcome outcome = ApplyKey(d, LocCT, 11, 'o');
    EXPECT_EQ(outcome.Locations, (std::vector<int32_t>{LocCT, LocRT}));
    // CountSlots matches the code together with its mark, so marked and unmarked slots are counted
    // apart.
    EXPECT_EQ(CountSlots(d, LocCT, code | PodBit), 2);
    EXPECT_EQ(CountSlots(d, LocRT, code | PodBit), 8);
    EXPECT_TRUE(DesignIsConsistent(d));
    // The release comes from RT this time, so RT now leads the list. It clears the marks in CT as
    // well.
    EXPECT_EQ(ApplyKey(d, LocRT, 5, 'o').Locations, (std::vector<int32_t>{LocRT, LocCT}));
    EXPECT_EQ(CountSlots(d, LocCT, code), 2);
    EXPECT_EQ(CountSlots(d, LocRT, code), 8);
}

TEST_F(PlacementTest, PodKeyTakesTheArtemisCompanionAlong) {
    d.Flags |= FlagArtemisS;
    Mount("SRM 6", LocLT); // Artemis S, then the launcher
    (void)ApplyKey(d, LocLT, 1, 'o');
    // The key was pressed on the launcher, one line below. Unit and launcher must carry the same
    // mark.
    EXPECT_EQ(d.Slots[LocLT][0], SlotArtemisS | PodBit);
    EXPECT_TRUE(DesignIsConsistent(d));
    // The companion alone cannot be released or marked.
    const MechDesign before = d;
    const EditOutcome lone = ApplyKey(d, LocLT, 0, 'o');
    EXPECT_EQ(lone.Message, "Can't put lone Artemis systems directly into pods");
    EXPECT_TRUE(d == before);
    (void)ApplyKey(d, LocLT, 2, 'o');
    EXPECT_EQ(d.Slots[LocLT][0], SlotArtemisS);
    EXPECT_TRUE(DesignIsConsistent(d));
}

TEST_F(PlacementTest, PodKeyOnAmmunitionLeavesTheLaunchersCompanion) {
    for (const auto& [flag, launcher] :
         {std::pair{FlagArtemisS, "SRM 6"}, std::pair{FlagArtemisL, "LRM 10"}}) {
        // Also clears the other Artemis flag, which the check after the move relies on to tell the
        // two launchers apart.
        Fresh();
        d.Flags |= flag;
        Mount(launcher, LocLT);
        Mount(launcher, LocLT, true, false);
        // The ammunition was mounted after its launcher, so the last code is the ammunition's.
        const int32_t ammo = LastCode();
        (void)ApplyKey(d, LocLT, FirstRowOf(d, LocLT, ammo), 'o');
        EXPECT_EQ(CountSlots(d, LocLT, ammo | PodBit), 1) << launcher;
        EXPECT_EQ(d.Slots[LocLT][0] & PodBit, 0) << launcher;
        EXPECT_TRUE(DesignIsConsistent(d)) << launcher;
        // The launcher still moves and goes with its companion.
        Move(LocLT, 1, LocRT);
        EXPECT_EQ(d.Slots[LocRT][0], d.Has(FlagArtemisS) ? SlotArtemisS : SlotArtemisL);
        EXPECT_TRUE(RemoveAtLine(d, LocRT, 1).NeedsRefresh());
        // Twelve free slots mean that the unit went with the launcher.
        EXPECT_EQ(d.FreeSlots[LocRT], 12) << launcher;
        EXPECT_TRUE(DesignIsConsistent(d)) << launcher;
    }
}

TEST_F(PlacementTest, PodKeyReleasesTheHandWithTheLowerArm) {
    (void)ApplyKey(d, LocLA, 2, 'o');
    EXPECT_EQ(d.Slots[LocLA][2], SlotLowerArm | PodBit);
    // Marking the lower arm does not mark the hand, which needs a press of its own.
    EXPECT_EQ(d.Slots[LocLA][3], SlotHand);
    (void)ApplyKey(d, LocLA, 3, 'o');
    EXPECT_EQ(d.Slots[LocLA][3], SlotHand | PodBit);
    (void)ApplyKey(d, LocLA, 2, 'o');
    EXPECT_EQ(d.Slots[LocLA][2], SlotLowerArm);
    // Releasing reaches further than marking: the single press on the lower arm clears the hand's
    // mark too.
    EXPECT_EQ(d.Slots[LocLA][3], SlotHand);
}

TEST_F(PlacementTest, PodKeyChangesNothingHere) {
    Mount("MASC", LocLT);
    const MechDesign before = d;
    for (const auto& [loc, line] : {std::pair{LocLT, 0}, std::pair{LocLT, 11}}) {
        const EditOutcome outcome = ApplyKey(d, loc, line, 'o'); // MASC, then an empty slot
        // The lists are refreshed although nothing changed, so NeedsRefresh says nothing about
        // whether the key had an effect.
        EXPECT_TRUE(outcome.NeedsRefresh());
        EXPECT_EQ(outcome.Message, "");
    }
    EXPECT_FALSE(ApplyKey(d, LocLT, 12, 'o').NeedsRefresh()); // the summary line
    EXPECT_TRUE(ApplyKey(d, LocLT, 0, 'x').NeedsRefresh());   // any other key only refreshes
    EXPECT_TRUE(d == before);
    EXPECT_TRUE(DesignIsConsistent(d));
}

// The file keeps no pod mark on a fixed part other than the arm actuators, so the key leaves
// such a part alone, as it does on a 3025 design: the mark would be lost at the next save.
TEST_F(PlacementTest, PodKeyLeavesFixedPartsTheFileCannotMarkAlone) {
    d.Flags |= FlagXL;
    // Puts engine slots into a side torso, so the biped pass also meets a fixed part there.
    ASSERT_EQ(FillSlots(d, LocLT, 3, SlotEngine), 3);
    for (const bool quad : {false, true}) {
        if (quad) {
            Quad();
        }
        const MechDesign before = d;
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            for (int32_t line = 0; line < SlotCapacity(d, loc); ++line) {
                const int32_t code = d.Slots[loc][line];
                // On a quad these two locations are legs, so no slot in them is exempt.
                const bool actuator = !quad && (loc == LocLA || loc == LocRA) &&
                                      (code == SlotLowerArm || code == SlotHand);
                if (code == SlotEmpty || code == SlotHeatSink || actuator) continue;
                const EditOutcome outcome = ApplyKey(d, loc, line, 'o');
                // Such a part gets no refresh either, unlike MASC or an empty slot in the test
                // before.
                EXPECT_FALSE(outcome.NeedsRefresh()) << LocationCode(loc) << " " << line;
                EXPECT_EQ(outcome.Message, "");
            }
        }
        EXPECT_TRUE(d == before) << (quad ? "quad" : "biped");
    }
    // The actuators the file records still take the mark.
    Fresh();
    EXPECT_TRUE(ApplyKey(d, LocRA, 3, 'O').Changed);
    EXPECT_EQ(d.Slots[LocRA][3], SlotHand | PodBit);
}

TEST_F(PlacementTest, PodKeyDoesNothingOn3025) {
    NewDesign(d, Tech3025, ForLoading::No);
    Mount("Medium Laser", LocRT);
    const MechDesign before = d;
    for (const auto& [loc, line] :
         {std::pair{LocRT, 5}, std::pair{LocLT, 0}, std::pair{LocLA, 2}, std::pair{LocCT, 0}}) {
        const EditOutcome outcome = ApplyKey(d, loc, line, 'O');
        EXPECT_FALSE(outcome.NeedsRefresh());
        EXPECT_EQ(outcome.Message, "");
    }
    EXPECT_TRUE(d == before);
}

} // namespace
