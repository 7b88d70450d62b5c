// Reading design files record by record, and the validation of what was read.
#include "TestDesigns.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

namespace kestrel {
namespace {

using test::Crlf;
using test::ScoutWith;
using namespace std::string_literals;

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

// The reader looks for an E record's marks around the row's name only: no row holds one.
TEST(ReadDesign, NoRowNameHoldsAnItemMark) {
    for (EquipmentTable table : {TableIS, TableClan, Table3025}) {
        for (int32_t row = 0; row < TableRowCount(table); ++row)
            EXPECT_EQ(std::strpbrk(table[row].Name, "*@&<"), nullptr) << table[row].Name;
    }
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
using RecordCase = test::ReadCase;

class RecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordTest, Loads) {
    test::ExpectReads(GetParam());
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

INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    testing::
        Values(
            RecordCase{"JumpFromTokensNotNumber", ScoutWith("J:", "J:5  LL RL"), 0,
                       [](const MechDesign& d, auto&) { EXPECT_EQ(d.JumpMP, 2); }},
            RecordCase{"WeightInWRecordIgnored", ScoutWith("W:", "W:55:48.5"), 6,
                       [](const MechDesign& d, auto&) {
                           EXPECT_DOUBLE_EQ(d.Tonnage, 55.0);
                           EXPECT_EQ(d.Internal[LocLT], 13);
                           EXPECT_DOUBLE_EQ(d.Weight, ComputeWeight(d));
                       }},
            RecordCase{
                "OneOutsideHeatSinkTooFew",
                Replace(ScoutWith("A:", "A:1.5: HD8 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1"),
                        "H:10", "H:11"),
                6,
                [](const MechDesign& d, auto&) {
                    EXPECT_STREQ(ValidationMessages[6], "Heatsink discrepancy");
                    EXPECT_DOUBLE_EQ(d.Weight, 20.0);
                }},
            RecordCase{"HeadArmourNine", ScoutWith("A:", "A:2.5: HD9 LA4 LT4 CT6 RT4 RA4 LL4 RL3"),
                       0, nullptr},
            RecordCase{"HeadArmourTen", ScoutWith("A:", "A:2.5: HD10 LA4 LT4 CT6 RT4 RA4 LL4 RL3"),
                       5, nullptr},
            RecordCase{"SideTorsoFrontAndRear",
                       Replace(Replace(ScoutWith("W:", "W:50:0.0"), "LT4", "LT20"), "LR1", "LR5"),
                       5, [](const MechDesign& d, auto&) { EXPECT_EQ(d.Internal[LocLT], 12); }},
            RecordCase{"SideTorsoAtItsLimit",
                       Replace(Replace(ScoutWith("W:", "W:50:0.0"), "LT4", "LT20"), "LR1", "LR4"),
                       6, nullptr},
            RecordCase{"AmmunitionNameWithSpace", test::ScoutText, 0,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(CountSlots(d, LocLT, test::ItemCode(4)), 1);
                       }},
            RecordCase{"QuadLayout", QuadFile, 0,
                       [](const MechDesign& d, auto&) {
                           EXPECT_TRUE(d.Has(FlagQuad));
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
                       Replace(ScoutWith("E:04:", "E:04: @(SRM 4) LT025\nE:05: (MASC) RT01"),
                               "A:2.5", "A:1.5"),
                       0,
                       [](const MechDesign& d, auto&) {
                           EXPECT_TRUE(d.Has(FlagMASC));
                           MechDesign again = d;
                           again.Tonnage = 30;
                           EXPECT_EQ(test::Mount(again, "MASC", LocRT), ResultOnlyOne);
                       }},
            RecordCase{"BadlocLastToken", ScoutWith("H:", "H:10: LT RT RT RT RT RT XX"), 0,
                       [](const MechDesign&, const std::vector<LoadReport>& r) {
                           ASSERT_EQ(r.size(), 1u);
                           EXPECT_EQ(r[0].Caption, "Badloc");
                           EXPECT_EQ(r[0].Text, "XX");
                       }},
            RecordCase{"BadlocTakesTheRestOfTheLine", ScoutWith("H:", "H:10: LT LR RT RT RT RT RT"),
                       0,
                       [](const MechDesign& d, const std::vector<LoadReport>& r) {
                           ASSERT_EQ(r.size(), 1u);
                           EXPECT_EQ(r[0].Caption, "Badloc");
                           EXPECT_EQ(r[0].Text, "LR RT RT RT RT RT");
                           EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 5);
                       }},
            RecordCase{"OptionsAfterHeatSinks",
                       Replace(ScoutWith("F:", ""), "A:", "F: CLAN DSHS\nA:"), 6,
                       [](const MechDesign& d, auto&) {
                           EXPECT_TRUE(d.Has(FlagClan));
                           EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 5);
                       }},
            // What the reader keeps track of instead of looking at the slots again.
            RecordCase{"SecondXlRecordAddsNoEngine", ScoutWith("F:", "F: XL\nF: DSHS XL"), 6,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(CountSlots(d, LocLT, SlotEngine), 3);
                           EXPECT_EQ(CountSlots(d, LocRT, SlotEngine), 3);
                       }},
            RecordCase{"OneCasePerTorso",
                       Replace(test::ScoutText, "A:", "C: LT *LT RT\nC: RT LT\nA:"), 3,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(CountEitherMark(d, LocLT, SlotCase), 1);
                           EXPECT_EQ(CountEitherMark(d, LocRT, SlotCase), 1);
                           EXPECT_EQ(d.Flags & (FlagCaseLT | FlagCaseCT | FlagCaseRT),
                                     FlagCaseLT | FlagCaseRT);
                       }},
            RecordCase{"QuadAfterHeatSinksLeavesNoneToCount",
                       Replace(ScoutWith("F:", ""), "A:", "F: QUAD\nA:"), 6,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(CountEitherMark(d, LocRT, SlotHeatSink), 0);
                           EXPECT_EQ(d.HeatSinks, 10);
                       }},
            RecordCase{"QuadThenHeatSinksCountAgain",
                       Replace(QuadFile, "F: QUAD\n", "H:10: LT\nF: QUAD\n"), 0,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 7);
                       }},
            RecordCase{"BothTechBasesEndClan", ScoutWith("F:", "F: 3025 CLAN"), 0,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(DesignTechBase(d), TechClan);
                           EXPECT_EQ(d.Table, TableClan);
                           EXPECT_EQ(d.EquipmentStart, FindGroupBounds(TableClan).EquipmentStart);
                       }},
            RecordCase{
                "LinesSkipped",
                std::string(test::ScoutText) +
                    "n:lower case\nN no colon\nZ:unknown\n\nE:05: Medium Laser RT01\n"
                    "E:05: (Laser Sword) RT01\nE:05: (Medium Laser)\nE:05: (Medium Laser) XX01\n"
                    "E05 (Medium Laser) RT01\n",
                0,
                [](const MechDesign& d, const std::vector<LoadReport>& r) {
                    EXPECT_STREQ(d.Name, "Scout");
                    EXPECT_EQ(d.ItemCount, 5);
                    EXPECT_TRUE(r.empty()) << test::ReportsText(r);
                }},
            RecordCase{"NameKeepsSixtyThree", ScoutWith("N:", "N:" + std::string(70, 'n')), 0,
                       [](const MechDesign& d, auto&) {
                           EXPECT_EQ(std::string(d.Name), std::string(63, 'n'));
                       }},
            RecordCase{
                "PodMarks",
                Replace(Replace(Replace(ScoutWith("J:", "J:2  *LL RL"), "(Medium Laser) RA",
                                        "*(Medium Laser) RA"),
                                " LH", " *LH"),
                        "RT RT RT RT RT", "RT RT RT RT *RT"),
                0,
                [](const MechDesign& d, auto&) {
                    EXPECT_EQ(d.Slots[LocLL][4], SlotJumpjet | PodBit);
                    EXPECT_EQ(d.Slots[LocRA][4], test::ItemCode(0) | PodBit);
                    EXPECT_EQ(d.Slots[LocLA][3], SlotHand | PodBit);
                    EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink | PodBit), 1);
                }}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.What); });

// Where lines end: LF or CR LF, a CR elsewhere is a character, a NUL ends a line's text, and
// the last record needs no line end.
struct LineEndCase {
    const char* What;
    std::string Bytes;
    std::function<void(const MechDesign&, const std::vector<LoadReport>&)> Check;
};

void PrintTo(const LineEndCase& c, std::ostream* out) {
    *out << c.What;
}

class LineEndTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, Reads) {
    // The bytes in a block of their own size, with nothing after them (a std::string has its
    // NUL and maybe more), so that a sanitizer build tells a read past them.
    const std::string& bytes = GetParam().Bytes;
    const auto block = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    MechDesign d{};
    std::vector<LoadReport> reports;
    (void)ReadDesign(d, std::string_view(block.get(), bytes.size()), reports);
    test::ExpectConsistent(d);
    GetParam().Check(d, reports);
}

// The Scout's bytes with CR LF line ends, and without the last line end.
const std::string ScoutBytes = Crlf(test::ScoutText);
const std::string ScoutCut = ScoutBytes.substr(0, ScoutBytes.size() - 2);

// The check that the bytes read as the Scout does, reports and all.
void ReadsAsScout(const MechDesign& d, const std::vector<LoadReport>& reports) {
    MechDesign scout{};
    std::vector<LoadReport> expected;
    ASSERT_EQ(ReadDesign(scout, ScoutBytes, expected), Validation::Valid);
    EXPECT_TRUE(d == scout);
    EXPECT_EQ(test::ReportsText(reports), test::ReportsText(expected));
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, LineEndTest,
    testing::Values(
        LineEndCase{"LastRecordWithoutLineEnd", ScoutCut, ReadsAsScout},
        LineEndCase{"LastRecordEndsInACr", ScoutCut + "\r", ReadsAsScout},
        LineEndCase{"LastRecordAloneWithoutLineEnd", "N:Scout",
                    [](const MechDesign& d, auto&) { EXPECT_STREQ(d.Name, "Scout"); }},
        LineEndCase{"EmptyLinesAndLoneLineEnds", "\n\r\n\n" + ScoutCut + "\r\n\n\r\n",
                    ReadsAsScout},
        LineEndCase{"OnlyTheCrBeforeTheLfIsLeftOut", "N:Scout\r\r\n",
                    [](const MechDesign& d, auto&) { EXPECT_STREQ(d.Name, "Scout\r"); }},
        LineEndCase{"CrInsideALineIsACharacter", "N:Sc\rout\r\nM:\r5\r\n",
                    [](const MechDesign& d, auto&) {
                        EXPECT_STREQ(d.Name, "Sc\rout");
                        // A CR is a blank in front of a number.
                        EXPECT_EQ(d.WalkMP, 5);
                    }},
        LineEndCase{"CrEndsNoToken", test::WithLine(ScoutBytes, "H:", "H:10: LT\rRT RT\r"),
                    [](const MechDesign& d, auto&) {
                        // "LT\rRT" is one token of LT, "RT\r" at the line's end one of RT.
                        EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 1);
                        EXPECT_EQ(CountSlots(d, LocRT, SlotHeatSink), 1);
                    }},
        LineEndCase{"NulEndsTheLinesText", "N:Sco\0ut\r\nE:00: (Medium Laser) RA01\0 LA01\r\n"s,
                    [](const MechDesign& d, auto&) {
                        EXPECT_STREQ(d.Name, "Sco");
                        ASSERT_EQ(d.ItemCount, 1);
                        EXPECT_EQ(CountSlots(d, LocLA, test::ItemCode(0)), 0);
                        EXPECT_EQ(CountSlots(d, LocRA, test::ItemCode(0)), 1);
                    }},
        // A number's digits end with its line: the digits that start the next line are not
        // its own, nor is anything past the last byte. The two-character code with digits at
        // once, with a blank between, and a number over the limit each read digits their own way.
        LineEndCase{"DigitsEndAtTheLineEnd",
                    "A:2.5: HD9\n5\nA:2.5: LA\t7\n5\nA:2.5: RA12345678\n5\n",
                    [](const MechDesign& d, auto&) {
                        EXPECT_EQ(d.Armour[ArmHD], 9);
                        EXPECT_EQ(d.Armour[ArmLA], 7);
                        EXPECT_EQ(d.Armour[ArmRA], 1000000);
                    }},
        LineEndCase{"DigitsAtTheLastByte", "A:2.5: HD9",
                    [](const MechDesign& d, auto&) { EXPECT_EQ(d.Armour[ArmHD], 9); }},
        LineEndCase{"BlankAndDigitsAtTheLastByte", "A:2.5: LA\t7",
                    [](const MechDesign& d, auto&) { EXPECT_EQ(d.Armour[ArmLA], 7); }},
        LineEndCase{"NumberOverTheLimitAtTheLastByte", "A:2.5: RA12345678",
                    [](const MechDesign& d, auto&) { EXPECT_EQ(d.Armour[ArmRA], 1000000); }},
        LineEndCase{"WalkDigitsAtTheLastByte", "M:4",
                    [](const MechDesign& d, auto&) { EXPECT_EQ(d.WalkMP, 4); }},
        LineEndCase{"CrAfterALineAtTheLimit", "N:" + std::string(252, 'x') + "\r\nM:4",
                    [](const MechDesign& d, const std::vector<LoadReport>& r) {
                        EXPECT_TRUE(r.empty()) << test::ReportsText(r);
                        EXPECT_EQ(d.WalkMP, 4);
                    }},
        LineEndCase{"LastLinePastTheLimit", "M:4\r\nN:" + std::string(300, 'x'),
                    [](const MechDesign& d, const std::vector<LoadReport>& r) {
                        EXPECT_EQ(test::ReportsText(r), "Cut: Line 2: cut to 254 characters\n");
                        EXPECT_EQ(std::string(d.Name), std::string(63, 'x'));
                    }},
        // The reader looks for line ends and NULs 64 bytes at a time, and for brackets and
        // spaces 16 or 32 at a time: what lies at or across those edges reads as elsewhere.
        LineEndCase{"LineEndsAtTheEdgesOfBlocks",
                    "N:" + std::string(13, 'x') + "\nM:" + std::string(44, '0') + "5\n" +
                        "W:" + std::string(59, '0') + "50\nH:" + std::string(60, '0') + "12\n",
                    [](const MechDesign& d, const std::vector<LoadReport>& r) {
                        // The line ends stand at bytes 15, 63, 127 and 192.
                        EXPECT_TRUE(r.empty()) << test::ReportsText(r);
                        EXPECT_EQ(std::string(d.Name), std::string(13, 'x'));
                        EXPECT_EQ(d.WalkMP, 5);
                        EXPECT_EQ(d.Tonnage, 50.0);
                        EXPECT_EQ(d.HeatSinks, 12);
                    }},
        LineEndCase{"CrAndLfInTwoBlocks", "N:" + std::string(61, 'x') + "\r\nM:5",
                    [](const MechDesign& d, auto&) {
                        EXPECT_EQ(std::string(d.Name), std::string(61, 'x'));
                        EXPECT_EQ(d.WalkMP, 5);
                    }},
        LineEndCase{"NulInTheBlockBeforeItsLineEnd",
                    "N:" + std::string(60, 'x') + "\0"s + std::string(10, 'y') +
                        "\r\nE:00: (Medium Laser) RA01\r\nN:" + std::string(70, 'z') + "\r\n",
                    [](const MechDesign& d, auto&) {
                        // The NUL ends only the text of its own line.
                        EXPECT_EQ(std::string(d.Name), std::string(63, 'z'));
                        ASSERT_EQ(d.ItemCount, 1);
                        EXPECT_EQ(CountSlots(d, LocRA, test::ItemCode(0)), 1);
                    }},
        LineEndCase{"NulAtTheLastByteOfABlock", "N:" + std::string(61, 'x') + "\0y\r\nM:5\r\n"s,
                    [](const MechDesign& d, auto&) {
                        EXPECT_EQ(std::string(d.Name), std::string(61, 'x'));
                        EXPECT_EQ(d.WalkMP, 5);
                    }},
        LineEndCase{"ItemNameWithoutBracketBeforeOneOnTheNextLine",
                    "E:00: (Medium Laser RA01\r\nE:01: (Small Laser) LA01\r\n",
                    [](const MechDesign& d, auto&) {
                        ASSERT_EQ(d.ItemCount, 1);
                        EXPECT_EQ(CountSlots(d, LocLA, test::ItemCode(0)), 1);
                        EXPECT_EQ(CountSlots(d, LocRA, test::ItemCode(0)), 0);
                    }},
        // A bracket after the NUL lies in the bytes looked at but not in the line's text.
        LineEndCase{"ItemBracketAfterANul",
                    "E:00: (Medium\0Laser) RA01\r\nE:01: (Small Laser) LA01\r\n"s,
                    [](const MechDesign& d, auto&) {
                        ASSERT_EQ(d.ItemCount, 1);
                        EXPECT_EQ(CountSlots(d, LocLA, test::ItemCode(0)), 1);
                        EXPECT_EQ(CountSlots(d, LocRA, test::ItemCode(0)), 0);
                    }},
        LineEndCase{"ItemNameLongerThanSixteen",
                    "E:00: (" + std::string(17, 'q') + ") RA01\r\nE:01: (Small Laser) LA01",
                    [](const MechDesign& d, auto&) {
                        ASSERT_EQ(d.ItemCount, 1);
                        EXPECT_EQ(CountSlots(d, LocLA, test::ItemCode(0)), 1);
                    }},
        LineEndCase{"OptionCutByTheLineEnd", "F: ENDO DSH\r\nS XL\r\n",
                    [](const MechDesign& d, auto&) {
                        EXPECT_TRUE(d.Has(FlagEndo));
                        EXPECT_FALSE(d.Has(FlagDSHS));
                        EXPECT_FALSE(d.Has(FlagXL));
                    }},
        LineEndCase{"OptionPastThirtyTwoCharacters", "F:" + std::string(40, ' ') + "ENDO XL",
                    [](const MechDesign& d, auto&) {
                        EXPECT_TRUE(d.Has(FlagEndo));
                        EXPECT_TRUE(d.Has(FlagXL));
                    }}),
    [](const testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.What); });

// A file larger than LoadDesign's read buffer (16 KB) is read piece by piece: a line cut by the
// end of a piece reads as the same line in one piece would. Each case makes a file whose
// record of interest starts at the given offset from the end of the first piece.
struct PieceCase {
    const char* What;
    int32_t Offset;       // of the line's start from byte 16384
    std::string Line;     // the record that straddles the pieces, with its line end
    size_t TotalSize = 0; // pad the file to this size (0: no padding after the Scout)
};

void PrintTo(const PieceCase& c, std::ostream* out) {
    *out << c.What;
}

class PieceTest : public testing::TestWithParam<PieceCase> {};

TEST_P(PieceTest, LoadsAsTheBytesRead) {
    const PieceCase& c = GetParam();
    constexpr size_t Piece = 16384;
    // The Scout, then lines of an unknown record up to the record's start, then the record.
    std::string bytes = ScoutBytes;
    const size_t start = Piece + static_cast<size_t>(c.Offset);
    while (start - bytes.size() > 200)
        bytes += "Z:" + std::string(194, 'z') + "\r\n";
    const size_t left = start - bytes.size();
    bytes += left > 2 ? "Z:" + std::string(left - 3, 'z') + "\n" : std::string(left, '\n');
    ASSERT_EQ(bytes.size(), start);
    bytes += c.Line;
    if (c.TotalSize > bytes.size()) bytes += std::string(c.TotalSize - bytes.size(), '\n');
    const auto path = std::filesystem::temp_directory_path() /
                      ("kestrel-pieces-" + std::to_string(getpid()) + "-" + c.What + ".mch");
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    MechDesign loaded{};
    MechDesign read{};
    std::vector<LoadReport> loadReports = {{"Old", "left from an earlier load"}};
    std::vector<LoadReport> readReports;
    const Validation fromFile = LoadDesign(loaded, path.string(), loadReports);
    std::filesystem::remove(path);
    const Validation fromBytes = ReadDesign(read, bytes, readReports);
    EXPECT_EQ(fromFile, fromBytes);
    EXPECT_TRUE(loaded == read);
    EXPECT_EQ(test::ReportsText(loadReports), test::ReportsText(readReports));
    EXPECT_EQ(loaded.Armour[ArmHD], 7) << "the straddling A record was read";
}

const std::string ArmourLine = "A:2.5: HD7 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceTest,
    testing::Values(PieceCase{"LineAcrossThePieces", -20, ArmourLine},
                    PieceCase{"LineStartsTheSecondPiece", 0, ArmourLine},
                    PieceCase{"CrEndsTheFirstPieceLfStartsTheNext",
                              -static_cast<int32_t>(ArmourLine.size()) + 1, ArmourLine},
                    PieceCase{"LfEndsTheFirstPiece", -static_cast<int32_t>(ArmourLine.size()),
                              ArmourLine},
                    PieceCase{"LongLineAcrossThePieces", -100,
                              "A:2.5: HD7 " + std::string(300, ' ') + "LA4\r\n"},
                    PieceCase{"FileOneByteShortOfAPiece", -2000, ArmourLine, 16383},
                    PieceCase{"FileOfOnePiece", -2000, ArmourLine, 16384},
                    PieceCase{"FileOneByteOverAPiece", -2000, ArmourLine, 16385},
                    PieceCase{"ThreePieces", 16000, ArmourLine, 40000}),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.What); });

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
