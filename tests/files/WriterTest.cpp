// The file name of a design and the exact bytes the writer produces.
#include "TestDesigns.h"

#include <clocale>
#include <functional>

namespace kestrel {
namespace {

using test::BuildScout;
using test::Crlf;
using test::Mount;

// The line of a written file that starts with prefix, without its CR LF.
std::string LineOf(const std::string& bytes, const std::string& prefix) {
    // Looks for the prefix at the very start of the bytes or right after a CR LF, so the same
    // letters inside a name or another record don't match.
    size_t at = bytes.rfind(prefix, 0) == 0 ? 0 : bytes.find("\r\n" + prefix);
    // The returned text stands in for the missing record, so a table row can expect absence: "(no
    // C: line)" is what the NoCaseNoRecord row compares with.
    if (at == std::string::npos) return "(no " + prefix + " line)";
    // A match found through the CR LF points at the CR, two bytes before the record. Offset 0
    // means the first line, which has nothing to skip.
    if (at != 0) at += 2;
    return bytes.substr(at, bytes.find("\r\n", at) - at);
}

// One design name and the path it must give: a folder chosen by the tech, the tons as three
// digits, a dash, then the name made fit for a file system.
struct NameCase {
    const char* What;
    int32_t Tech;
    double Tons;
    const char* Name;
    const char* Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its label; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.What;
}

class DesignFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DesignFileNameTest, FolderNumberAndName) {
    const NameCase& c = GetParam();
    MechDesign d{};
    NewDesign(d, c.Tech, ForLoading::No);
    // Tonnage is set directly, without resetting the internal structure or weight, because only
    // the file name and the N record are checked here.
    d.Tonnage = c.Tons;
    SetName(d, c.Name);
    EXPECT_EQ(DesignFileName(d), c.Expected);
    // The N record keeps the name as it is.
    EXPECT_EQ(LineOf(WriteDesign(d), "N:"), std::string("N:") + c.Name);
}

// Tons are cut, not rounded: 55.9 gives 055. A name made only of dots has them replaced, while the
// dot in "Mk.2" stays. The 8-bit literals are split after \xe4 because the f and e that follow are
// hex digits and would otherwise join the escape. The labels become test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, DesignFileNameTest,
    testing::Values(NameCase{"spaces", TechIS, 55, "Alpha Mk II", "IS/055-Alpha_Mk_II.mch"},
                    NameCase{"clan", TechClan, 100, "Test One", "Clan/100-Test_One.mch"},
                    NameCase{"small", Tech3025, 20, "Scout", "3025/020-Scout.mch"},
                    NameCase{"truncated", TechIS, 55.9, "X", "IS/055-X.mch"},
                    NameCase{"separators", TechIS, 20, "a/b\\c:d", "IS/020-a_b_c_d.mch"},
                    NameCase{"control", TechIS, 20, "tab\there\x7f", "IS/020-tab_here_.mch"},
                    NameCase{"dots", TechIS, 20, "..", "IS/020-__.mch"},
                    NameCase{"dot", TechIS, 20, ".", "IS/020-_.mch"},
                    NameCase{"dotted", TechIS, 20, "Mk.2", "IS/020-Mk.2.mch"},
                    NameCase{"empty", TechIS, 20, "", "IS/020-.mch"},
                    NameCase{"8bit", TechIS, 20,
                             "K\xe4"
                             "fer",
                             "IS/020-K\xe4"
                             "fer.mch"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.What); });

TEST(DesignFileName, ClanIsTestedBefore3025) {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    // Both flags are set at once, so the folder shows which one the file name looks at first.
    d.Flags |= Flag3025 | FlagClan;
    SetName(d, "Both");
    EXPECT_EQ(DesignFileName(d), "Clan/020-Both.mch");
}

TEST(WriteDesign, ScoutExampleExactBytes) {
    const MechDesign d = BuildScout();
    // The W record carries this weight after the tonnage, so a wrong weight shows here before the
    // byte comparison fails.
    EXPECT_DOUBLE_EQ(d.Weight, 20.0);
    const std::string bytes = WriteDesign(d);
    EXPECT_EQ(bytes, Crlf(test::ScoutText));
    // The fixture is read in binary mode, so its CR LF pairs are compared as stored, and the text
    // constant and the example file can't drift apart.
    EXPECT_EQ(bytes, test::ReadFixture("Scout.mch"));
}

// The editor runs with the user's locale; a decimal comma must not reach the file.
TEST(WriteDesign, DecimalPointInEveryLocale) {
    // Copied into a string because setlocale returns storage that a later call may overwrite.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            comma = true;
            break;
        }
    }
    // Nothing needs restoring on this path: a setlocale call that fails leaves the locale
    // unchanged.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Writing and reading both run under the comma locale, so the formatting and the parsing of
    // 2.5 are each put to the test.
    const std::string bytes = WriteDesign(BuildScout());
    MechDesign d{};
    std::vector<LoadReport> reports;
    const Validation result = ReadDesign(d, bytes, reports);
    // The locale belongs to the whole process, so it is put back before the results are checked
    // and before other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(bytes, Crlf(test::ScoutText));
    EXPECT_EQ(result, Validation::Valid);
    EXPECT_DOUBLE_EQ(d.ArmourTons, 2.5);
}

// A new design still writes its empty records: F without options and J with a count of 0 and a
// trailing space. C and E records are left out. All ten heat sinks sit outside the engine, five in
// each side torso.
TEST(WriteDesign, DesignWithoutEquipmentEndsWithArmour) {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    EXPECT_EQ(WriteDesign(d), Crlf("N:Skeleton\n"
                                   "W:20:6.5\n"
                                   "M:1\n"
                                   "X: LL LH RL RH\n"
                                   "F:\n"
                                   "J:0 \n"
                                   "H:10: LT LT LT LT LT RT RT RT RT RT\n"
                                   "A:0.0: HD0 LA0 LT0 CT0 RT0 RA0 LL0 RL0 LR0 CR0 RR0\n"));
}

// One change to a new design and the single record it must produce. Build returns void because the
// ASSERT macros inside the builders need that.
struct LineCase {
    const char* What;
    std::function<void(MechDesign&)> Build;
    const char* Prefix;
    const char* Expected;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.What;
}

class WrittenLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(WrittenLineTest, Line) {
    const LineCase& c = GetParam();
    MechDesign d{};
    // Builders start from this Inner Sphere design; those that need another tech call NewDesign
    // again. A failed ASSERT inside Build leaves only the builder, and the line is still compared.
    NewDesign(d, TechIS, ForLoading::No);
    c.Build(d);
    EXPECT_EQ(LineOf(WriteDesign(d), c.Prefix), c.Expected);
}

void ClanDoubleHeatSinks(MechDesign& d) {
    NewDesign(d, TechClan, ForLoading::No);
    d.Flags |= FlagDSHS;
    // 55 tons at walk 5: rating 275 holds 11 of the 14 heat sinks.
    d.HeatSinks = 14;
    // Must follow the flags and the heat sink count, since it reads both to work out how many
    // sinks go outside and how many slots each takes.
    test::SetChassis(d, 55, 5);
    // SetChassis fills LT first. Both sides are cleared and the three outside sinks placed in RT
    // at two slots each, so six slots must be written as three RT entries.
    ClearSlots(d, LocLT, MaxSlots, SlotHeatSink);
    ClearSlots(d, LocRT, MaxSlots, SlotHeatSink);
    FillSlots(d, LocRT, 6, SlotHeatSink);
}

INSTANTIATE_TEST_SUITE_P(
    Records, WrittenLineTest,
    testing::Values(
        LineCase{"ClanOptions",
                 [](MechDesign& d) {
                     NewDesign(d, TechClan, ForLoading::No);
                     d.Flags |= FlagDSHS | FlagEndo;
                 },
                 "F:", "F: CLAN DSHS ENDO"},
        LineCase{"QuadOptions",
                 [](MechDesign& d) {
                     NewDesign(d, Tech3025, ForLoading::No);
                     test::SwitchQuad(d);
                 },
                 "F:", "F: 3025 QUAD"},
        LineCase{"QuadArms",
                 [](MechDesign& d) {
                     NewDesign(d, Tech3025, ForLoading::No);
                     test::SwitchQuad(d);
                 },
                 "X:", "X: QUAD"},
        LineCase{"AllOptionsInOrder",
                 [](MechDesign& d) {
                     // The flags are joined in a different order from the expected text, which
                     // shows that the record's order is fixed by the writer.
                     d.Flags |= FlagArtemisL | FlagArtemisS | FlagXL | FlagQuad | FlagEndo |
                                FlagFerro | FlagTSM | FlagDSHS | FlagMASC | FlagTargComp;
                 },
                 "F:", "F: DSHS TSM FEFI ENDO QUAD XL ARTS ARTL"},
        LineCase{"ClanDoubleHeatSinksTwoSlotsEach", ClanDoubleHeatSinks, "H:", "H:14: RT RT RT"},
        LineCase{"PodLaser",
                 [](MechDesign& d) {
                     ASSERT_EQ(Mount(d, "Medium Laser", LocRA), ResultOk);
                     test::PodItem(d, LocRA, 0);
                 },
                 "E:", "E:00: *(Medium Laser) RA01"},
        LineCase{"PodJumpjet",
                 [](MechDesign& d) {
                     ASSERT_EQ(Mount(d, "Jumpjet", LocCT), ResultOk);
                     SetPodState(d, LocCT, 1, ArtemisKind::None, SlotJumpjet | PodBit, SlotJumpjet);
                 },
                 "J:", "J:1  *CT"},
        LineCase{"PodHeatSink",
                 [](MechDesign& d) {
                     // Marks one of the five sinks in RT, so the star must stand on a single entry
                     // and not on the whole location.
                     SetPodState(d, LocRT, 1, ArtemisKind::None, SlotHeatSink | PodBit,
                                 SlotHeatSink);
                 },
                 "H:", "H:10: LT LT LT LT LT RT RT RT RT *RT"},
        LineCase{"PodLowerArm",
                 [](MechDesign& d) {
                     // In the X record LL is the left lower arm, whereas in the J record the same
                     // letters are the left leg.
                     SetPodState(d, LocLA, 1, ArtemisKind::None, SlotLowerArm | PodBit,
                                 SlotLowerArm);
                 },
                 "X:", "X: *LL LH RL RH"},
        LineCase{"ArmWithoutHand", [](MechDesign& d) { ClearSlots(d, LocRA, 1, SlotHand); },
                 "X:", "X: LL LH RL"},
        LineCase{"ArmWithoutActuators",
                 [](MechDesign& d) {
                     ClearSlots(d, LocLA, 1, SlotHand);
                     ClearSlots(d, LocLA, 1, SlotLowerArm);
                 },
                 "X:", "X: RL RH"},
        LineCase{"SpreadWeapon",
                 [](MechDesign& d) {
                     // The gun is aimed at the right arm, which takes eight of its ten slots; the
                     // other two go to the right torso. The record lists RT before RA, the order
                     // the armour record also uses.
                     test::SetChassis(d, 60, 1);
                     ASSERT_EQ(Mount(d, "AC/20", LocRA), ResultOk);
                 },
                 "E:", "E:00: (AC/20) RT02 RA08"},
        LineCase{"HalfTonMachineGunAmmo",
                 [](MechDesign& d) { ASSERT_EQ(Mount(d, "MG", LocRT, ModeAmmoHalf), ResultOk); },
                 "E:", "E:00: @(MG) RT100"},
        LineCase{"NoCaseNoRecord", [](MechDesign&) {}, "C:", "(no C: line)"},
        LineCase{"CaseInTorsos",
                 [](MechDesign& d) {
                     // Mounted right side first, while the record must still list LT before RT.
                     ASSERT_EQ(Mount(d, "CASE", LocRT), ResultOk);
                     ASSERT_EQ(Mount(d, "CASE", LocLT), ResultOk);
                     SetPodState(d, LocRT, 1, ArtemisKind::None, SlotCase | PodBit, SlotCase);
                 },
                 "C:", "C: LT *RT"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.What); });

TEST(WriteDesign, RemovedEntryLeavesNoGapInRecordNumbers) {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    ASSERT_EQ(Mount(d, "Medium Laser", LocRA), ResultOk);
    ASSERT_EQ(Mount(d, "Small Laser", LocLA), ResultOk);
    ASSERT_EQ(Mount(d, "Flamer", LocCT), ResultOk);
    ASSERT_EQ(RemoveItem(d, LocLA, test::ItemCode(1)), ResultOk);
    // The removed entry stays in the table as a free one, so the Flamer keeps index 2 there but
    // must be written as E:01.
    ASSERT_EQ(d.Items[1].Row, FreeItem);
    const std::string bytes = WriteDesign(d);
    // Equipment records come last, so everything from the first "E:" to the end is compared, which
    // also rules out an extra record.
    EXPECT_EQ(bytes.substr(bytes.find("E:")), Crlf("E:00: (Medium Laser) RA01\n"
                                                   "E:01: (Flamer) CT01\n"));
}

TEST(WriteDesign, EveryLineEndsWithCrLf) {
    const std::string bytes = WriteDesign(BuildScout());
    // Keeps size() - 2 below from wrapping round on a shorter result.
    ASSERT_GE(bytes.size(), 2u);
    // Checks the end separately because the loop looks only at line feeds that are present and
    // would not notice a last line without one.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_EQ(bytes[i - 1], '\r') << "at byte " << i;
        }
    }
}

} // namespace
} // namespace kestrel
