// Damaged, hostile and huge files: the reader stays inside every table and location, cuts
// what does not fit and tells the caller.
#include "TestDesigns.h"

#include "model/Slots.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace kestrel {
namespace {

using test::Crlf;
using test::ScoutWith;

// Feeds the reader texts that are too long, too full, out of order or out of range, and checks the
// result code, the reports and the design that comes out. The Bounds and Ranges cases share one
// test body: a text goes through Crlf into ReadDesign, then the design is checked for consistency
// and by the case's own Check. The later tests call ReadDesign with huge numbers and random bytes,
// and LoadDesign with real files on both sides of the size limit. HasReport matches caption and
// text exactly, so rewording a message in the reader breaks the cases that quote it.
bool HasReport(const std::vector<LoadReport>& reports, const std::string& caption,
               const std::string& text) {
    for (const LoadReport& r : reports) {
        if (r.Caption == caption && r.Text == text) return true;
    }
    return false;
}

using BoundCase = test::ReadCase;

class BoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(BoundTest, Loads) {
    test::ExpectReads(GetParam());
}

// Each added record asks for one slot in each of eight locations, so ManyItems(70) asks for 560
// slots, far more than the design has. The records all carry the number 99, so a repeated number
// is part of the input too.
std::string ManyItems(int32_t count) {
    std::string text = ScoutWith("E:00:", "");
    for (int32_t i = 0; i < count; ++i)
        text += "E:99: (Small Laser) HD01 LA01 LT01 CT01 RT01 RA01 LL01 RL01\n";
    return text;
}

// Most cases swap one record of the Scout text for a damaged one, so the other records stay as a
// known background. The last two hold NUL bytes and therefore give std::string an explicit length
// (14 and 8 bytes); without it the string would end at the first NUL and the case would test
// nothing.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundTest,
                         testing::Values(
                             BoundCase{"LongNameLineIsCut",
                                       ScoutWith("N:", "N:" + std::string(300, 'x')), 0,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // Two cuts follow each other: the line has 2 + 300 =
                                           // 302 characters and is cut to 254, which leaves 252
                                           // x's, and the name then keeps 63 of them.
                                           EXPECT_EQ(std::string(d.Name), std::string(63, 'x'));
                                           EXPECT_TRUE(
                                               HasReport(r, "Cut", "Line 1: cut to 254 characters"))
                                               << test::ReportsText(r);
                                       }},
                             BoundCase{"LineAtTheLimitIsWhole",
                                       ScoutWith("N:", "N:" + std::string(252, 'x')), 0,
                                       [](const MechDesign&, const std::vector<LoadReport>& r) {
                                           // 2 + 252 characters make exactly 254, so the line
                                           // isn't cut. The name is still longer than the 63
                                           // characters kept, which shows that shortening the name
                                           // alone brings no report.
                                           EXPECT_TRUE(r.empty()) << test::ReportsText(r);
                                       }},
                             BoundCase{"TokensPastTheLimitAreNotRead",
                                       // 62 tokens of 4 characters after "J:2 ": only 62 fit before
                                       // character 254.
                                       ScoutWith(
                                           "J:", "J:2 " +
                                                     [] {
                                                         std::string t;
                                                         // "J:2 " and 62 tokens of four characters fill 4 +
                                                         // 248 = 252 characters. Of the first " LL" only " L"
                                                         // fits before the cut at 254, so no whole LL token
                                                         // is left to read.
                                                         for (int i = 0; i < 70; ++i)
                                                             t += i < 62 ? " QQ " : " LL";
                                                         return t;
                                                     }()),
                                       0,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // The record says 2, but JumpMP follows the jets that
                                           // found a slot, and the QQ tokens name no location.
                                           EXPECT_EQ(d.JumpMP, 0);
                                           EXPECT_TRUE(HasReport(r, "Cut",
                                                                 "Line 6: cut to 254 characters"));
                                       }},
                             BoundCase{
                                 "JumpjetTokenWithoutRoom", ScoutWith("J:", "J:3  LL LL LL"), 0,
                                 [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                     // Three jets are asked for and LL has room for two. The count
                                     // comes down to what was placed, so that JumpMP and the slots
                                     // agree.
                                     EXPECT_EQ(d.JumpMP, 2);
                                     EXPECT_TRUE(HasReport(
                                         r, "Cut", "J record, LL: no free slot, token skipped"))
                                         << test::ReportsText(r);
                                 }},
                             BoundCase{"HeatSinkTokensBeyondTheLocation",
                                       ScoutWith(
                                           "H:", "H:10:" +
                                                     [] {
                                                         std::string t;
                                                         for (int i = 0; i < 14; ++i)
                                                             t += " RT";
                                                         return t;
                                                     }()),
                                       6,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // Fourteen tokens meet twelve slots: the first twelve
                                           // are placed and the other two are skipped, not moved
                                           // to another location.
                                           EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 12);
                                           EXPECT_TRUE(HasReport(
                                               r, "Cut",
                                               "H record, RT: no free slot, token skipped"));
                                       }},
                             BoundCase{"DoubleHeatSinkCutToTheFreeSlots",
                                       test::WithLine(ScoutWith("F:", "F: DSHS"),
                                                      "H:", "H:10: LT RT RT RT RT LL"),
                                       6,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // A double heat sink takes three slots here, so four RT
                                           // tokens fill the twelve slots exactly and none of them
                                           // is cut.
                                           EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 12);
                                           // LL has a single free slot when its token is read. A
                                           // token that finds some room is cut to that room and
                                           // keeps it; only one that finds none at all is skipped.
                                           EXPECT_EQ(CountSlots(d, LocLL, SlotHeatSink), 1);
                                           EXPECT_TRUE(HasReport(r, "Cut",
                                                                 "H record, LL: 3 slots cut to 1"))
                                               << test::ReportsText(r);
                                       }},
                             BoundCase{"WeaponCutToTheFreeSlots",
                                       std::string(test::ScoutText) + "E:05: (AC/20) LT10\n", 3,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // The Scout has items 0 to 4, so the added record
                                           // becomes item 5. Its slots carry that item's code,
                                           // which is how they are counted apart from the rest of
                                           // LT.
                                           EXPECT_EQ(CountSlots(d, LocLT, test::ItemCode(5)), 9);
                                           EXPECT_TRUE(HasReport(
                                               r, "Cut", "E record (AC/20), LT: 10 slots cut to 9"))
                                               << test::ReportsText(r);
                                       }},
                             BoundCase{"ItemWithoutRoomAddsNoEntry",
                                       std::string(test::ScoutText) + "E:05: (Small Laser) LL01\n"
                                                                      "E:05: (Small Laser) LL01\n",
                                       3,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // The first laser takes the last free slot in LL and
                                           // becomes the sixth item. The second finds none, and an
                                           // entry for it would be an item that no slot refers to.
                                           EXPECT_EQ(d.ItemCount, 6);
                                           EXPECT_TRUE(HasReport(r, "Cut",
                                                                 "E record (Small Laser), LL: no "
                                                                 "free slot, token skipped"));
                                       }},
                             BoundCase{"NegativeAndHugeCounts",
                                       std::string(test::ScoutText) +
                                           "E:05: (Small Laser) RT-5 RT99999999999\n",
                                       3,
                                       [](const MechDesign& d, auto&) {
                                           // The two tokens together give seven slots. Neither the
                                           // minus sign nor a number too large for int32_t may
                                           // turn into a negative count or a write past the
                                           // location.
                                           EXPECT_EQ(CountSlots(d, LocRT, test::ItemCode(5)), 7);
                                       }},
                             BoundCase{"ItemsStopAtTheFreeSlots", ManyItems(70), 3,
                                       [](const MechDesign& d, auto&) {
                                           // The records run out of slots rather than memory: the
                                           // item list stays within MaxItems, and each location
                                           // ends exactly full, never below zero.
                                           EXPECT_LE(d.ItemCount, MaxItems);
                                           for (int32_t loc = 0; loc < LocationCount; ++loc)
                                               EXPECT_EQ(d.FreeSlots[loc], 0) << LocationCode(loc);
                                       }},
                             BoundCase{"ItemsBeforeOptionsOfAnotherTable",
                                       "N:Early\nW:20:0\nM:6\nX: LL LH RL RH\nE:00: (Large Laser) "
                                       "RT01\n"
                                       "F: CLAN\nE:01: (Medium Laser) RA01\n",
                                       6,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // An item's Row is an index into the table in force
                                           // when it was read. When the F record changes the
                                           // table, a kept row would point at some other entry, so
                                           // the Large Laser read before it is dropped.
                                           EXPECT_EQ(d.Table, TableClan);
                                           // ASSERT, because the next check reads Items[0], which
                                           // means something only if there is an item. The Medium
                                           // Laser lands at index 0 although its record says 01:
                                           // places are given in order of reading.
                                           ASSERT_EQ(d.ItemCount, 1);
                                           EXPECT_EQ(d.Items[0].Row,
                                                     FindRow(TableClan, "Medium Laser"));
                                           // All twelve slots are free again, so dropping the item
                                           // also gave back the slots it had taken.
                                           EXPECT_EQ(d.FreeSlots[LocRT], 12);
                                           EXPECT_TRUE(HasReport(
                                               r, "Skipped",
                                               "E records before the F record: 1 items left out"));
                                       }},
                             BoundCase{"ItemsBeforePlainOptionsStay",
                                       "N:Early\nW:20:0\nM:6\nX: LL LH RL RH\nE:00: (Large Laser) "
                                       "RT02\nF:\n",
                                       6,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // An empty F record keeps the table, so the row already
                                           // read stays right and the item can remain.
                                           EXPECT_EQ(d.ItemCount, 1);
                                           EXPECT_TRUE(r.empty()) << test::ReportsText(r);
                                       }},
                             BoundCase{"QuadOptionsAfterEquipment",
                                       "N:Late\nW:20:0\nM:4\nX: LL LH RL RH\nJ:1  LA\nC: LT\nF: "
                                       "QUAD\nJ:0 \n"
                                       "H:10: LT LT LT LT LT LT LT\n",
                                       0,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // The zero comes from the J record after the F record.
                                           // Clearing the slots doesn't reset the count by itself,
                                           // as QuadAfterJumpJetsKeepsTheJumpCount shows.
                                           EXPECT_EQ(d.JumpMP, 0);
                                           // The flag has to go together with the CASE slot it
                                           // stands for; otherwise the design would claim CASE in
                                           // a torso that no longer holds it.
                                           EXPECT_FALSE(d.Has(FlagCaseLT));
                                           EXPECT_EQ(d.FreeSlots[LocLA], 2);
                                           EXPECT_TRUE(HasReport(r, "Skipped",
                                                                 "F record after equipment: the "
                                                                 "quad layout cleared its slots"));
                                       }},
                             BoundCase{"NoArmsRecordKeepsFullArms", ScoutWith("X:", ""), 0,
                                       [](const MechDesign& d, auto&) {
                                           for (int32_t arm : {LocLA, LocRA}) {
                                               // With no X record nothing takes the lower arm and
                                               // hand away, so a full arm is the starting state and
                                               // not something the record adds.
                                               EXPECT_EQ(d.Slots[arm][2], SlotLowerArm);
                                               EXPECT_EQ(d.Slots[arm][3], SlotHand);
                                               // Twelve slots less four actuators and one slot of
                                               // equipment leave seven.
                                               EXPECT_EQ(d.FreeSlots[arm], 7);
                                           }
                                       }},
                             BoundCase{"HandWithoutLowerArmKeepsItsSlot",
                                       test::WithLine(ScoutWith("X:", "X: LH RL RH"), "E:01:", ""),
                                       0,
                                       [](const MechDesign& d, auto&) {
                                           // Actuators have fixed places: the hand stays at index
                                           // 3 and doesn't move up into the gap at index 2. Code
                                           // that looks for the first empty slot must expect such
                                           // holes.
                                           EXPECT_EQ(d.Slots[LocLA][2], SlotEmpty);
                                           EXPECT_EQ(d.Slots[LocLA][3], SlotHand);
                                           // Only indexes 0, 1 and 3 are taken, which leaves nine
                                           // of twelve.
                                           EXPECT_EQ(d.FreeSlots[LocLA], 9);
                                           EXPECT_NE(WriteDesign(d).find("X: LH RL RH\r\n"),
                                                     std::string::npos);
                                       }},
                             BoundCase{"EquipmentGoesAroundALoneHand",
                                       test::WithLine(ScoutWith("X:", "X: LH RL RH"), "E:01:",
                                                      "E:01: (Large Laser) LA02"),
                                       3,
                                       [](const MechDesign& d, auto&) {
                                           // The laser's two slots go to indexes 2 and 4, on
                                           // either side of the hand. An item's slots therefore
                                           // need not be adjacent, and code that moves or removes
                                           // one can't assume a single run.
                                           EXPECT_EQ(d.Slots[LocLA][2], test::ItemCode(1));
                                           EXPECT_EQ(d.Slots[LocLA][3], SlotHand);
                                           EXPECT_EQ(d.Slots[LocLA][4], test::ItemCode(1));
                                           EXPECT_EQ(d.FreeSlots[LocLA], 7);
                                           // Once the laser is out, the hand is still saved.
                                           MechDesign without = d;
                                           // Works on a copy because d is const here. RemoveItem
                                           // has to clear both parts of the split laser and leave
                                           // the hand between them in place.
                                           EXPECT_EQ(RemoveItem(without, LocLA, test::ItemCode(1)),
                                                     ResultOk);
                                           test::ExpectConsistent(without);
                                           EXPECT_NE(WriteDesign(without).find("X: LH RL RH\r\n"),
                                                     std::string::npos);
                                       }},
                             BoundCase{"SecondArmsRecordApplied",
                                       ScoutWith("X:", "X: LL LH RL RH\nX: *LH RL"), 0,
                                       [](const MechDesign& d, auto&) {
                                           // The second record replaces the first instead of
                                           // adding to it: LL is gone, and the star puts PodBit on
                                           // the hand. Comparing with plain SlotHand would miss
                                           // such a slot.
                                           EXPECT_EQ(d.Slots[LocLA][3], SlotHand | PodBit);
                                           // The place given up by the lower arm is used by item
                                           // 1, read later. Two fixed actuators, the item and the
                                           // hand make four slots, hence eight free.
                                           EXPECT_EQ(d.Slots[LocLA][2], test::ItemCode(1));
                                           EXPECT_EQ(d.FreeSlots[LocLA], 8);
                                           // The second record names RL but no RH, so the right
                                           // arm keeps its lower arm and loses the hand: three
                                           // actuators and one item leave eight free.
                                           EXPECT_EQ(d.Slots[LocRA][2], SlotLowerArm);
                                           EXPECT_EQ(d.FreeSlots[LocRA], 8);
                                       }},
                             BoundCase{"ArmsRecordAfterEquipmentLeavesTheArms",
                                       ScoutWith("X:", "") + "X:\n", 0,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // An empty X record would strip the arm, but by now
                                           // equipment lies around the actuators. Changing them
                                           // would shift or overlap those slots, so the record is
                                           // refused for this arm and reported.
                                           EXPECT_EQ(d.Slots[LocLA][2], SlotLowerArm);
                                           EXPECT_TRUE(HasReport(r, "Skipped",
                                                                 "X record after equipment in LA: "
                                                                 "its actuators stay as they were"));
                                       }},
                             BoundCase{"SecondOptionsRecordApplied",
                                       ScoutWith("F:", "F:\nF: CLAN DSHS"), 0,
                                       [](const MechDesign& d, auto&) {
                                           // Table and FlagClan describe the same choice and must
                                           // change together. The mask in the next check leaves
                                           // other flags out of the comparison.
                                           EXPECT_EQ(d.Table, TableClan);
                                           EXPECT_EQ(d.Flags & (FlagClan | FlagDSHS),
                                                     FlagClan | FlagDSHS);
                                       }},
                             BoundCase{"QuadAfterJumpJetsKeepsTheJumpCount",
                                       "N:Late\nW:20:0\nM:4\nX: LL LH RL RH\nF:\nJ:1  LL\nF: "
                                       "QUAD\nH:10: LT LT LT LT LT LT LT\n",
                                       7,
                                       [](const MechDesign& d, auto&) {
                                           // The quad layout clears the jet from LL, yet the count
                                           // stays at 1. The mismatch isn't smoothed over; it is
                                           // left to show in the result, which is 7 here.
                                           EXPECT_EQ(d.JumpMP, 1);
                                           EXPECT_EQ(CountEitherMark(d, LocLL, SlotJumpjet), 0);
                                       }},
                             BoundCase{"CaseRecordWithoutCaseRow",
                                       "N:C\nW:20:0\nM:6\nX: LL LH RL RH\nF: CLAN\nJ:0 \n"
                                       "H:10: LT LT LT LT LT LT\nC: LT *CT\n",
                                       0,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // CT is starred in the record, so the case covers a
                                           // pod-marked CASE as well as a plain one.
                                           for (int32_t torso : {LocLT, LocCT})
                                               EXPECT_EQ(CountEitherMark(d, torso, SlotCase), 0);
                                           EXPECT_EQ(d.Flags & (FlagCaseLT | FlagCaseCT), 0u);
                                           // Comparing the whole report text proves there is one
                                           // report for the record, not one for each of its two
                                           // locations.
                                           EXPECT_EQ(test::ReportsText(r),
                                                     "Skipped: C record: the tech base has no "
                                                     "CASE\n");
                                       }},
                             BoundCase{"CaseBeforeOptionsWithoutCaseRow",
                                       "N:C\nW:20:0\nM:6\nX: LL LH RL RH\nC: LT\nF: 3025\nJ:0 \n"
                                       "H:10: LT LT LT LT LT LT\n",
                                       0,
                                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                                           // The C record was accepted under the earlier table, so
                                           // the F record has to undo it: slot, flag and free
                                           // count together.
                                           EXPECT_EQ(CountEitherMark(d, LocLT, SlotCase), 0);
                                           EXPECT_FALSE(d.Has(FlagCaseLT));
                                           // Six heat sinks in twelve slots leave six; a CASE slot
                                           // left behind would make it five.
                                           EXPECT_EQ(d.FreeSlots[LocLT], 6);
                                           EXPECT_TRUE(HasReport(r, "Skipped",
                                                                 "F record: the tech base has no "
                                                                 "CASE, 1 CASE slots left out"));
                                       }},
                             BoundCase{"NothingButGarbage",
                                       std::string("\x01\xff:\x00\x80:E:(\n\n::\n", 14), 6,
                                       nullptr},
                             BoundCase{
                                 "NulEndsTheLineText",
                                 std::string("N:ab\0cd\n", 8) + ScoutWith("N:", ""), 0,
                                 [](const MechDesign& d, auto&) { EXPECT_STREQ(d.Name, "ab"); }}),
                         [](const testing::TestParamInfo<BoundCase>& info) {
                             // The name becomes part of the test's name, so What must be unique
                             // within its list and hold only letters, digits and underscores.
                             return std::string(info.param.What);
                         });

// A value no control of the editor can show is brought to the nearest one it can, with a
// report, and that is the only report; the file's other records read as always.
BoundCase Brought(const char* what, std::string text, Validation result,
                  std::function<void(const MechDesign&)> check, const std::string& report) {
    // The check and the report text are captured by value, because GoogleTest runs the case long
    // after this function's arguments are gone.
    return {what, std::move(text), test::Code(result),
            [check, report](const MechDesign& d, const std::vector<LoadReport>& r) {
                // The design's own check runs first; the comparison after it fails on a second
                // report as well as on a missing one.
                check(d);
                EXPECT_EQ(test::ReportsText(r), "Range: " + report + "\n");
            }};
}

// 50 tons, walk 4 (eight heat sinks in the engine), two Gauss rifles: 49.5 tons with ten heat
// sinks, two of them in the side torsos.
const std::string TwoGauss = "N:Gauss\nW:50:0.0\nM:4\nX: LL LH RL RH\nF:\nJ:0 \n"
                             "H:10: LT RT\nA:0.0: HD0\n"
                             "E:00: (Gauss Rifle) LT07\nE:01: (Gauss Rifle) RT07\n"
                             "E:02: @(Gauss Rifle) CT008\n";

INSTANTIATE_TEST_SUITE_P(
    Ranges, BoundTest,
    testing::Values(
        Brought(
            "NegativeWalk", ScoutWith("M:", "M:-3"), Validation::HeatSinkMismatch,
            [](const MechDesign& d) {
                EXPECT_EQ(d.WalkMP, 1);
                EXPECT_EQ(d.RunMP, 2);
            },
            "M record: walking MP -3 outside 1 to 30, read as 1"),
        Brought(
            "WalkAboveTheControls", ScoutWith("M:", "M:31"), Validation::TooHeavy,
            [](const MechDesign& d) { EXPECT_EQ(d.WalkMP, 30); },
            "M record: walking MP 31 outside 1 to 30, read as 30"),
        // Before, 19.5 tons and valid: thirty heat sinks fewer than a design can have.
        Brought(
            "NegativeHeatSinks", test::WithLine(TwoGauss, "H:", "H:-20:"),
            Validation::HeatSinkMismatch,
            [](const MechDesign& d) {
                EXPECT_EQ(d.HeatSinks, 10);
                EXPECT_EQ(d.Weight, 49.5);
            },
            "H record: heat sinks -20 outside 10 to 50, read as 10"),
        Brought(
            "HeatSinksAboveTheControls", ScoutWith("H:", "H:51: LT RT RT RT RT RT"),
            Validation::TooHeavy, [](const MechDesign& d) { EXPECT_EQ(d.HeatSinks, 50); },
            "H record: heat sinks 51 outside 10 to 50, read as 50"),
        Brought(
            "ArmourTonsAboveTheControls",
            ScoutWith("A:", "A:75.5: HD8 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1"),
            Validation::TooHeavy, [](const MechDesign& d) { EXPECT_EQ(d.ArmourTons, 50.0); },
            "A record: armour tons 75.5 outside 0 to 50, read as 50"),
        Brought(
            "NegativeArmour",
            ScoutWith("A:", "A:2.5: HD-1000 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1"),
            Validation::Valid, [](const MechDesign& d) { EXPECT_EQ(d.Armour[ArmHD], 0); },
            "A record, HD: armour -1000 below 0, read as 0"),
        Brought(
            "NegativeShots", ScoutWith("E:04:", "E:04: @(SRM 4) LT-25"), Validation::Valid,
            [](const MechDesign& d) { EXPECT_EQ(d.Items[4].Extra, 0); },
            "E record (SRM 4), LT: shots -25 below 0, read as 0"),
        Brought(
            "ShotsPastTheNumberLimit", ScoutWith("E:04:", "E:04: @(SRM 4) LT100000000000000000000"),
            Validation::Valid, [](const MechDesign& d) { EXPECT_EQ(d.Items[4].Extra, 1000000); },
            "E record (SRM 4), LT: shots 100000000000000000000 above 1000000, read as 1000000"),
        Brought(
            "ShotsOfTwoToThe31", ScoutWith("E:04:", "E:04: @(SRM 4) LT2147483648"),
            Validation::Valid, [](const MechDesign& d) { EXPECT_EQ(d.Items[4].Extra, 1000000); },
            "E record (SRM 4), LT: shots 2147483648 above 1000000, read as 1000000"),
        Brought(
            "HeatSinksPastTheNumberLimit", ScoutWith("H:", "H:99999999999: LT RT RT RT RT RT"),
            Validation::TooHeavy, [](const MechDesign& d) { EXPECT_EQ(d.HeatSinks, 50); },
            "H record: heat sinks 99999999999 outside 10 to 50, read as 50")),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.What); });

// Armour points past the number limit are cut to it, which over-armours the location and
// places more points than the tons buy: three reports, each naming its number as written.
TEST(ReadDesign, ArmourPointsPastTheNumberLimitAreReported) {
    for (const std::string points : {"100000000000000000000", "2147483648"}) {
        SCOPED_TRACE(points);
        MechDesign d{};
        std::vector<LoadReport> reports;
        const std::string text =
            ScoutWith("A:", "A:2.5: HD8 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR" + points + " CR1 RR1");
        EXPECT_EQ(ReadDesign(d, Crlf(text), reports), Validation::OverArmoured);
        EXPECT_EQ(d.Armour[ArmLR], 1000000);
        EXPECT_EQ(test::ReportsText(reports),
                  "Range: A record, LR: armour " + points +
                      " above 1000000, read as 1000000\n"
                      "Armour: 1000039 armour points placed, 2.5 tons of armour buy 40\n");
    }
}

TEST(ReadDesign, HugeNumbersStayInTheirRanges) {
    const std::string text = ScoutWith("W:", "W:99999999999999999999") +
                             "M:-99999999999999\nH:99999999999999999999:\n"
                             "A:1e308: HD99999999999999999\n";
    MechDesign d{};
    std::vector<LoadReport> reports;
    EXPECT_EQ(ReadDesign(d, Crlf(text), reports), Validation::WeightClassTooHigh);
    test::ExpectConsistent(d);
    EXPECT_EQ(d.Tonnage, 1000000.0);
    EXPECT_EQ(d.WalkMP, 1);
    EXPECT_EQ(d.HeatSinks, 50);
    EXPECT_EQ(d.ArmourTons, 1.0);
    EXPECT_EQ(d.Armour[ArmHD], 1000000);
    EXPECT_EQ(test::ReportsText(reports),
              "Range: W record: tonnage 99999999999999999999 above 1000000, read as 1000000\n"
              "Range: M record: walking MP -99999999999999 outside 1 to 30, read as 1\n"
              "Range: H record: heat sinks 99999999999999999999 outside 10 to 50, read as 50\n"
              "Range: A record, HD: armour 99999999999999999 above 1000000, read as 1000000\n"
              "Armour: 1000032 armour points placed, 1.0 tons of armour buy 16\n");
}

// The tonnage stays as the file says, so that the validation tells a design outside the weight
// classes; the structure comes from the nearest row of its table.
struct TonnageCase {
    const char* Line;
    Validation Result;
    double Tonnage;
    int32_t CentreInternal;
};

TEST(ReadDesign, TonnageOutsideTheWeightClassesReachesTheValidation) {
    const TonnageCase cases[] = {
        {"W:105:0.0", Validation::WeightClassTooHigh, 105.0, 31},
        {"W:15:15.0", Validation::WeightClassTooLow, 15.0, 5},
        {"W:0:0.0", Validation::WeightClassTooLow, 0.0, 0},
        {"W:1000000", Validation::WeightClassTooHigh, 1000000.0, 31},
        {"W:20:20.0", Validation::Valid, 20.0, 6},
    };
    for (const TonnageCase& c : cases) {
        SCOPED_TRACE(c.Line);
        MechDesign d{};
        std::vector<LoadReport> reports;
        EXPECT_EQ(ReadDesign(d, Crlf(ScoutWith("W:", c.Line)), reports), c.Result);
        EXPECT_EQ(d.Tonnage, c.Tonnage);
        EXPECT_EQ(d.Internal[LocCT], c.CentreInternal);
        test::ExpectConsistent(d);
        EXPECT_TRUE(reports.empty()) << test::ReportsText(reports);
    }
}

TEST(ReadDesign, RandomBytesLoadConsistently) {
    // The seed is fixed and the generator's raw output is used without a distribution, so each run
    // reads the same bytes and a failing round can be repeated.
    std::mt19937 random(12345);
    // The letters of the records and locations, digits and separators. Purely random bytes would
    // rarely form a record, so three quarters of the input is drawn from here to reach the code
    // behind the first colon.
    const std::string alphabet = "NWMXFJHCAE:*@&<() 0123456789LTRCHDAL\r\n\t\x01\xff";
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        // Lengths run from 0 to 3999, so an empty input is possible too.
        const size_t length = random() % 4000;
        for (size_t i = 0; i < length; ++i)
            bytes += random() % 4 == 0 ? static_cast<char>(random())
                                       : alphabet[random() % alphabet.size()];
        MechDesign d{};
        std::vector<LoadReport> reports;
        const Validation result = ReadDesign(d, bytes, reports);
        EXPECT_GE(test::Code(result), 0);
        EXPECT_LE(test::Code(result), 7);
        // The extra one is the closing report that tells of more.
        EXPECT_LE(reports.size(), MaxLoadReports + 1);
        test::ExpectConsistent(d);
        // EXPECT doesn't stop the loop, so the first bad round is named and the test ends there
        // instead of repeating the failure for the rounds left.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

// A file with the Scout in front and then, each megabyte, a line far past the limit and short
// lines that all want reports, up to size bytes in all.
std::filesystem::path HugeFile(size_t size) {
    // The random number keeps test runs in parallel from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kestrel-huge-" + std::to_string(std::random_device()()) + ".mch");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return path;
    const std::string head = Crlf(test::ScoutText);
    std::fwrite(head.data(), 1, head.size(), file);
    // One line of 700000 characters, then pairs of records naming the unknown location XX until
    // the block reaches a megabyte. Each pair has 34 characters, so a block holds more than ten
    // thousand of them.
    std::string block(700000, 'E');
    while (block.size() < (1u << 20))
        block += "\nH:10: XX\nE:00: (Small Laser) XX05";
    // Size must be at least that of the Scout text, since the subtraction is unsigned and would
    // wrap. The last block is cut short so that the file has exactly the size asked for.
    for (size_t left = size - head.size(); left > 0;) {
        const size_t n = std::min(left, block.size());
        std::fwrite(block.data(), 1, n, file);
        left -= n;
    }
    std::fclose(file);
    return path;
}

TEST(LoadDesign, LargestFileInBoundedMemory) {
    const auto path = HugeFile(MaxDesignFileSize);
    // Makes sure the file really sits on the limit before the load; a short write would leave the
    // boundary untested.
    ASSERT_EQ(std::filesystem::file_size(path), MaxDesignFileSize);
    MechDesign d{};
    std::vector<LoadReport> reports;
    const Validation result = LoadDesign(d, path.string(), reports);
    // Removed before the checks, so that a failed ASSERT doesn't leave the file in the temporary
    // folder.
    std::filesystem::remove(path);
    EXPECT_EQ(result, Validation::Valid);
    // Still the Scout's five items: a record whose only location is unknown adds no entry.
    EXPECT_EQ(d.ItemCount, 5);
    test::ExpectConsistent(d);
    // The list stops at its cap plus the closing "More" report, however many lines want one.
    // ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(reports.size(), MaxLoadReports + 1);
    EXPECT_EQ(reports.back().Caption, "More");
}

// Nothing that could feed the reader for ever or keep it waiting is read: each is refused at
// once with its reason, and the design stays as it was.
TEST(LoadDesign, RefusesWhatIsNoPlainFileOfADesignsSize) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kestrel-refused-" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(folder);
    const std::string fifo = (folder / "pipe.mch").string();
    // Opening a pipe for reading blocks until something writes to it, so the file's type has to be
    // checked before it is opened; otherwise the test would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One byte above the size that LargestFileInBoundedMemory loads, so the two tests pin the
    // limit from both sides.
    const std::string huge = HugeFile(MaxDesignFileSize + 1).string();
    // The devices never end and don't report a useful size, so a check of the size alone would let
    // them through.
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", "not a regular file"}, {"/dev/urandom", "not a regular file"},
        {fifo, "not a regular file"},        {folder.string(), "not a regular file"},
        {huge, "larger than 16 MB"},         {(folder / "none.mch").string(), "no such file"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        MechDesign d = test::BuildScout();
        const MechDesign before = d;
        // Starts with a stale report to show that a refused load clears the list before adding its
        // own reason.
        std::vector<LoadReport> reports = {{"Old", "left from an earlier load"}};
        EXPECT_EQ(LoadDesign(d, path, reports), Validation::CannotOpen);
        // Compares with a copy of a filled design, since an empty one couldn't show whether the
        // refusal had cleared it.
        EXPECT_TRUE(d == before);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].Caption, "Refused");
        EXPECT_EQ(reports[0].Text, reason);
    }
    // HugeFile writes beside the folder, not into it, so removing the folder wouldn't take this
    // file along.
    std::filesystem::remove(huge);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kestrel
