// Reading design files record by record, and the validation of what was read.
#include "TestDesigns.h"

#include <filesystem>
#include <functional>

namespace kestrel {
namespace {

using test::Crlf;
using test::ScoutWith;

int32_t Read(MechDesign& d, const std::string& text, std::vector<LoadReport>& reports) {
    return test::Code(ReadDesign(d, Crlf(text), reports));
}

// text with the first occurrence of from replaced by to.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A missing from counts as a failure, and the text comes back unchanged. ASSERT would not
    // compile in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

int32_t ArmourTotal(const MechDesign& d) {
    int32_t total = 0;
    for (int32_t points : d.Armour)
        total += points;
    return total;
}

TEST(ReadDesign, ScoutExampleGivesBackItsDesign) {
    MechDesign d{};
    std::vector<LoadReport> reports;
    ASSERT_EQ(ReadDesign(d, test::ReadFixture("Scout.mch"), reports), Validation::Valid);
    EXPECT_TRUE(reports.empty()) << test::ReportsText(reports);
    EXPECT_STREQ(d.Name, "Scout");
    EXPECT_EQ(d.WalkMP, 6);
    EXPECT_EQ(d.RunMP, 9);
    EXPECT_EQ(d.JumpMP, 2);
    // The difference is the number of sinks that take slots: 10 in all, of which the engine holds
    // 4.
    EXPECT_EQ(d.HeatSinks - EngineHeatSinks(d), 6);
    EXPECT_EQ(ArmourTotal(d), 40);
    EXPECT_DOUBLE_EQ(d.Weight, 20.0);
    ASSERT_EQ(d.ItemCount, 5);
    // Ammunition shares the catalogue row of its launcher and is told apart by AmmoBit. Its Extra
    // holds a number, 25 here, while for the weapon in entry 2 it holds the rear mark.
    EXPECT_EQ(d.Items[4].Row, FindRow(d, "SRM 4") | AmmoBit);
    EXPECT_EQ(d.Items[4].Extra, 25);
    EXPECT_EQ(d.Items[2].Extra, RearBit);

    const MechDesign built = test::BuildScout();
    EXPECT_EQ(d.Flags, built.Flags);
    EXPECT_DOUBLE_EQ(d.ArmourTons, built.ArmourTons);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(d.Items[k], built.Items[k]) << "entry " << k;
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        // Sorting leaves the order within a location out of the comparison, as reading records and
        // mounting items may fill the slots in a different order.
        EXPECT_EQ(test::SortedSlots(d, loc), test::SortedSlots(built, loc)) << LocationCode(loc);
        EXPECT_EQ(d.FreeSlots[loc], built.FreeSlots[loc]) << LocationCode(loc);
        EXPECT_EQ(d.Internal[loc], built.Internal[loc]) << LocationCode(loc);
    }
    EXPECT_EQ(WriteDesign(d), test::ReadFixture("Scout.mch"));
}

TEST(ReadDesign, LfLineEndsReadLikeCrLf) {
    MechDesign crlf{};
    MechDesign lf{};
    std::vector<LoadReport> reports;
    ASSERT_EQ(ReadDesign(crlf, Crlf(test::ScoutText), reports), Validation::Valid);
    ASSERT_EQ(ReadDesign(lf, test::ScoutText, reports), Validation::Valid);
    EXPECT_EQ(WriteDesign(lf), WriteDesign(crlf));
}

TEST(LoadDesign, ReadsTheFileLikeItsBytes) {
    MechDesign fromFile{};
    MechDesign fromBytes{};
    std::vector<LoadReport> reports;
    ASSERT_EQ(LoadDesign(fromFile, test::FixturePath("Scout.mch"), reports), Validation::Valid);
    ASSERT_EQ(ReadDesign(fromBytes, test::ReadFixture("Scout.mch"), reports), Validation::Valid);
    EXPECT_EQ(WriteDesign(fromFile), WriteDesign(fromBytes));
}

TEST(LoadDesign, MissingFileOrFolderLeavesTheDesign) {
    // The design starts out filled, so that a load which cleared or half filled it before failing
    // would show in the comparison at the end.
    MechDesign d = test::BuildScout();
    const MechDesign before = d;
    std::vector<LoadReport> reports;
    EXPECT_EQ(LoadDesign(d, test::FixturePath("no-such-file.mch"), reports),
              Validation::CannotOpen);
    // On some platforms a folder can be opened like a file and fails only when read, so it gets a
    // check of its own.
    EXPECT_EQ(LoadDesign(d, std::string(KESTREL_FIXTURES), reports), Validation::CannotOpen);
    EXPECT_TRUE(d == before);
}

// A Scout file with one record changed, what it loads as, and what to check on the design.
struct RecordCase {
    // It also ends the test's name, so it must be unique in the table and made of letters, digits
    // or underscores.
    const char* What;
    std::string Text;
    int32_t Result;
    std::function<void(const MechDesign&, const std::vector<LoadReport>&)> Check;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.What;
}

class RecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordTest, Loads) {
    const RecordCase& c = GetParam();
    MechDesign d{};
    std::vector<LoadReport> reports;
    // A wrong result does not end the test, so the checks below still run. Designs that fail
    // validation must be consistent too.
    EXPECT_EQ(Read(d, c.Text, reports), c.Result) << c.Text;
    test::ExpectConsistent(d);
    // Cases without a check pass nullptr, and calling an empty std::function would throw.
    if (c.Check) c.Check(d, reports);
}

// The seven LT tokens fit the engine: 20 tons walking 4 needs a rating of 80, which holds 3 of the
// 10 sinks and leaves 7 outside.
const std::string QuadFile = "N:Quad\n"
                             "W:20:7.5\n"
                             "M:4\n"
                             "X: QUAD\n"
                             "F: QUAD\n"
                             "J:0 \n"
                             "H:10: LT LT LT LT LT LT LT\n"
                             "A:0.0: HD0 LA0 LT0 CT0 RT0 RA0 LL0 RL0 LR0 CR0 RR0\n";

// Some cases end in 6 as a side effect: more tonnage means a higher engine rating, the engine
// holds more sinks, and Scout's six heat sink slots are too many. The armour cases are boundary
// pairs. A head takes 9 points but not 10. At 50 tons a side torso has 12 internal points, so
// front and rear together may reach 24: 20 + 5 gives 5, while 20 + 4 passes the armour rule and
// goes on to 6.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    testing::Values(
        RecordCase{"JumpFromTokensNotNumber", ScoutWith("J:", "J:5  LL RL"), 0,
                   [](const MechDesign& d, auto&) { EXPECT_EQ(d.JumpMP, 2); }},
        RecordCase{"WeightInWRecordIgnored", ScoutWith("W:", "W:55:48.5"), 6,
                   [](const MechDesign& d, auto&) {
                       EXPECT_DOUBLE_EQ(d.Tonnage, 55.0);
                       EXPECT_EQ(d.Internal[LocLT], 13);
                       EXPECT_DOUBLE_EQ(d.Weight, ComputeWeight(d));
                   }},
        RecordCase{"OneOutsideHeatSinkTooFew",
                   Replace(ScoutWith("A:", "A:1.5: HD8 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1"),
                           "H:10", "H:11"),
                   6,
                   [](const MechDesign& d, auto&) {
                       EXPECT_STREQ(ValidationMessages[6], "Heatsink discrepancy");
                       // The eleventh sink weighs a ton, so the case takes a ton of armour off,
                       // from 2.5 to 1.5. The weight stays at the limit of 20, and the sink rule
                       // is reached instead of the weight rule.
                       EXPECT_DOUBLE_EQ(d.Weight, 20.0);
                   }},
        RecordCase{"HeadArmourNine", ScoutWith("A:", "A:2.5: HD9 LA4 LT4 CT6 RT4 RA4 LL4 RL3"), 0,
                   nullptr},
        RecordCase{"HeadArmourTen", ScoutWith("A:", "A:2.5: HD10 LA4 LT4 CT6 RT4 RA4 LL4 RL3"), 5,
                   nullptr},
        RecordCase{"SideTorsoFrontAndRear",
                   Replace(Replace(ScoutWith("W:", "W:50:0.0"), "LT4", "LT20"), "LR1", "LR5"), 5,
                   [](const MechDesign& d, auto&) { EXPECT_EQ(d.Internal[LocLT], 12); }},
        RecordCase{"SideTorsoAtItsLimit",
                   Replace(Replace(ScoutWith("W:", "W:50:0.0"), "LT4", "LT20"), "LR1", "LR4"), 6,
                   nullptr},
        RecordCase{"AmmunitionNameWithSpace", test::ScoutText, 0,
                   [](const MechDesign& d, auto&) {
                       EXPECT_EQ(CountSlots(d, LocLT, test::ItemCode(4)), 1);
                   }},
        RecordCase{"QuadLayout", QuadFile, 0,
                   [](const MechDesign& d, auto&) {
                       EXPECT_TRUE(d.Has(FlagQuad));
                       // On a quad the arm locations are front legs, with the same four fixed
                       // slots, two free slots and internal points as the hind legs.
                       for (int32_t leg : {LocLA, LocRA, LocLL, LocRL}) {
                           EXPECT_EQ(d.Slots[leg][0], SlotHip);
                           EXPECT_EQ(d.Slots[leg][1], SlotUpperLeg);
                           EXPECT_EQ(d.Slots[leg][2], SlotLowerLeg);
                           EXPECT_EQ(d.Slots[leg][3], SlotFoot);
                           EXPECT_EQ(d.FreeSlots[leg], 2);
                           EXPECT_EQ(d.Internal[leg], 4);
                       }
                   }},
        RecordCase{"MascSetsItsFlag",
                   Replace(ScoutWith("E:04:", "E:04: @(SRM 4) LT025\nE:05: (MASC) RT01"), "A:2.5",
                           "A:1.5"),
                   0,
                   [](const MechDesign& d, auto&) {
                       EXPECT_TRUE(d.Has(FlagMASC));
                       MechDesign again = d;
                       // The copy gets 30 tons so that a lack of weight cannot be the reason for
                       // the refusal, which has to come from the MASC already mounted.
                       again.Tonnage = 30;
                       EXPECT_EQ(test::Mount(again, "MASC", LocRT), ResultOnlyOne);
                   }},
        RecordCase{"BadlocLastToken", ScoutWith("H:", "H:10: LT RT RT RT RT RT XX"), 0,
                   [](const MechDesign&, const std::vector<LoadReport>& r) {
                       // The size has to be right before r[0] may be used. Six good tokens come
                       // before XX, so the sinks still match and the result is 0.
                       ASSERT_EQ(r.size(), 1u);
                       EXPECT_EQ(r[0].Caption, "Badloc");
                       EXPECT_EQ(r[0].Text, "XX");
                   }},
        RecordCase{"BadlocTakesTheRestOfTheLine", ScoutWith("H:", "H:10: LT LR RT RT RT RT RT"), 0,
                   [](const MechDesign& d, const std::vector<LoadReport>& r) {
                       ASSERT_EQ(r.size(), 1u);
                       EXPECT_EQ(r[0].Caption, "Badloc");
                       // LR names a rear armour facing, not a location with slots. The report
                       // quotes the line from the bad token on, but reading continues after it:
                       // five RT sinks and the one in LT give the six needed.
                       EXPECT_EQ(r[0].Text, "LR RT RT RT RT RT");
                       EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 5);
                   }},
        RecordCase{"OptionsAfterHeatSinks", Replace(ScoutWith("F:", ""), "A:", "F: CLAN DSHS\nA:"),
                   6,
                   [](const MechDesign& d, auto&) {
                       EXPECT_TRUE(d.Has(FlagClan));
                       // The F record follows the H record here, so the sinks were placed as
                       // single ones with one slot each. Double sinks need more, hence result 6.
                       EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 5);
                   }},
        RecordCase{"BothTechBasesEndClan", ScoutWith("F:", "F: 3025 CLAN"), 0,
                   [](const MechDesign& d, auto&) {
                       EXPECT_EQ(DesignTechBase(d), TechClan);
                       EXPECT_EQ(d.Table, TableClan);
                       EXPECT_EQ(d.EquipmentStart, FindGroupBounds(TableClan).EquipmentStart);
                   }},
        RecordCase{"LinesSkipped",
                   std::string(test::ScoutText) +
                       "n:lower case\nN no colon\nZ:unknown\n\nE:05: Medium Laser RT01\n"
                       "E:05: (Laser Sword) RT01\nE:05: (Medium Laser)\nE:05: (Medium Laser) XX01\n"
                       "E05 (Medium Laser) RT01\n",
                   0,
                   [](const MechDesign& d, const std::vector<LoadReport>& r) {
                       // The added lines are broken in different ways, such as a missing colon, a
                       // name without parentheses or an unknown location. They are dropped without
                       // a report, unlike a bad token in the H record.
                       EXPECT_STREQ(d.Name, "Scout");
                       EXPECT_EQ(d.ItemCount, 5);
                       EXPECT_TRUE(r.empty()) << test::ReportsText(r);
                   }},
        RecordCase{"NameKeepsSixtyThree", ScoutWith("N:", "N:" + std::string(70, 'n')), 0,
                   [](const MechDesign& d, auto&) {
                       EXPECT_EQ(std::string(d.Name), std::string(63, 'n'));
                   }},
        RecordCase{"PodMarks",
                   Replace(Replace(Replace(ScoutWith("J:", "J:2  *LL RL"), "(Medium Laser) RA",
                                           "*(Medium Laser) RA"),
                                   " LH", " *LH"),
                           "RT RT RT RT RT", "RT RT RT RT *RT"),
                   0,
                   [](const MechDesign& d, auto&) {
                       EXPECT_EQ(d.Slots[LocLL][4], SlotJumpjet | PodBit);
                       EXPECT_EQ(d.Slots[LocRA][4], test::ItemCode(0) | PodBit);
                       EXPECT_EQ(d.Slots[LocLA][3], SlotHand | PodBit);
                       // CountSlots matches the whole code, so the four unmarked sinks in RT are
                       // not counted.
                       EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink | PodBit), 1);
                   }}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.What); });

// The first rule a design breaks, in the order the rules are tested.
struct RuleCase {
    const char* What;
    std::function<void(MechDesign&)> Change;
    int32_t Result;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.What;
}

class ValidateTest : public testing::TestWithParam<RuleCase> {};

TEST_P(ValidateTest, FirstBrokenRule) {
    MechDesign d = test::BuildScout();
    GetParam().Change(d);
    const Validation result = ValidateDesign(d);
    EXPECT_EQ(test::Code(result), GetParam().Result) << ValidationMessage(result);
    // ValidateDesign brings Weight up to date even when an early rule fails; none of the changes
    // in the table sets it.
    EXPECT_DOUBLE_EQ(d.Weight, ComputeWeight(d));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ValidateTest,
    testing::Values(RuleCase{"Valid", [](MechDesign&) {}, 0},
                    RuleCase{"TooHighBeforeAnythingElse",
                             [](MechDesign& d) {
                                 d.Tonnage = 105;
                                 // Twenty points on the head would give 5, so result 1 shows that
                                 // the tonnage is tested first.
                                 d.Armour[ArmHD] = 20;
                             },
                             1},
                    RuleCase{"TooLow", [](MechDesign& d) { d.Tonnage = 15; }, 2},
                    RuleCase{"TooHeavy", [](MechDesign& d) { d.ArmourTons = 3.0; }, 3},
                    RuleCase{"EngineRating",
                             [](MechDesign& d) {
                                 d.Tonnage = 100;
                                 d.WalkMP = 5;
                             },
                             4},
                    RuleCase{"ArmsAgainstInternal",
                             [](MechDesign& d) { d.Armour[ArmLA] = 2 * d.Internal[LocLA] + 1; }, 5},
                    RuleCase{"HeatSinks", [](MechDesign& d) { d.HeatSinks = 9; }, 6},
                    RuleCase{"PodHeatSinksCount",
                             [](MechDesign& d) {
                                 // One plain sink becomes pod-marked. It must still count as a
                                 // sink, or the rule would find five slots where six are needed.
                                 SetPodState(d, LocRT, 0, ArtemisKind::None, SlotHeatSink | PodBit,
                                             SlotHeatSink);
                             },
                             0},
                    RuleCase{"Jumpjets", [](MechDesign& d) { d.JumpMP = 1; }, 7}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.What); });

} // namespace
} // namespace kestrel
