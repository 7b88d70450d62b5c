// Write, read, write: designs built through the model come back whole, XL engine, CASE and
// Artemis included.
#include "BuiltDesigns.h"
#include "TestDesigns.h"

#include "model/Placement.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kestrel {
namespace {

using test::Build3025;
using test::BuildClanQuad;
using test::BuildIS;
using test::Crlf;
using test::Mount;

// Removed entries stay in the list with Row set to FreeItem, while a design read from a written
// file has no such gaps. Leaving them out, in order, makes the two lists comparable.
std::vector<ItemEntry> EntriesInUse(const MechDesign& d) {
    std::vector<ItemEntry> entries;
    for (int32_t k = 0; k < d.ItemCount; ++k) {
        if (d.Items[k].Row != FreeItem) entries.push_back(d.Items[k]);
    }
    return entries;
}

// The pod marks of every slot of the design, location by location.
std::vector<std::vector<int32_t>> PodMarks(const MechDesign& d) {
    // A mark is kept as the whole slot code, which for an item includes its entry number, so two
    // designs compare equal only if their entries are numbered alike.
    std::vector<std::vector<int32_t>> marks(LocationCount);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t i = 0; i < SlotCapacity(d, loc); ++i) {
            if ((d.Slots[loc][i] & PodBit) != 0) marks[loc].push_back(d.Slots[loc][i]);
        }
        // The records name locations, not slot positions, so the order inside a location is left
        // out.
        std::sort(marks[loc].begin(), marks[loc].end());
    }
    return marks;
}

// Whatever the pod key marks or releases, on any line of these designs, the file keeps.
TEST(PodKey, EveryMarkItMakesIsSaved) {
    // Build3025 is not in this list: it removes an entry, so its item codes would differ after
    // reading.
    for (MechDesign (*build)() : {BuildIS, BuildClanQuad}) {
        const MechDesign built = build();
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            for (int32_t line = 0; line < SlotCapacity(built, loc); ++line) {
                // Each key press works on a fresh copy, so marks from earlier lines cannot add up
                // or hide a loss.
                MechDesign keyed = built;
                if (!ApplyKey(keyed, loc, line, 'o').Changed) continue;
                MechDesign read{};
                // The result of the load is dropped: a design changed by the key may break a rule,
                // and its marks still have to come back.
                std::vector<LoadReport> reports;
                (void)ReadDesign(read, WriteDesign(keyed), reports);
                EXPECT_EQ(PodMarks(read), PodMarks(keyed))
                    << built.Name << ", " << LocationCode(loc) << " line " << line << ": "
                    << SlotLabel(built, loc, line);
            }
        }
    }
}

struct RoundTripCase {
    const char* What;
    std::function<MechDesign()> Build;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.What;
}

class RoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, WriteReadWriteGivesTheSameBytesAndDesign) {
    const MechDesign built = GetParam().Build();
    // The builder's own EXPECTs run inside this test, and it returns a design even when a mount
    // fails. Stopping here keeps a half-built design from giving misleading differences below.
    ASSERT_FALSE(testing::Test::HasFailure()) << "the design could not be built";
    // ValidateDesign writes the weight into the design it is given, so it gets a copy. The weight
    // it finds must equal the one the builder left, or the comparison below would use a stale
    // value.
    MechDesign checked = built;
    ASSERT_EQ(ValidateDesign(checked), Validation::Valid)
        << ValidationMessage(ValidateDesign(checked));
    ASSERT_DOUBLE_EQ(checked.Weight, built.Weight);

    const std::string bytes = WriteDesign(built);
    MechDesign d{};
    std::vector<LoadReport> reports;
    ASSERT_EQ(ReadDesign(d, bytes, reports), Validation::Valid) << bytes;
    EXPECT_TRUE(reports.empty()) << test::ReportsText(reports);
    // Equal bytes alone would miss a value that the writer leaves out or the reader loses in the
    // same way twice, hence the comparison by field below.
    EXPECT_EQ(WriteDesign(d), bytes);

    test::ExpectConsistent(d);
    EXPECT_STREQ(d.Name, built.Name);
    EXPECT_EQ(d.Flags, built.Flags);
    EXPECT_EQ(d.Table, built.Table);
    EXPECT_DOUBLE_EQ(d.Tonnage, built.Tonnage);
    EXPECT_DOUBLE_EQ(d.Weight, built.Weight);
    EXPECT_DOUBLE_EQ(d.ArmourTons, built.ArmourTons);
    EXPECT_EQ(d.WalkMP, built.WalkMP);
    EXPECT_EQ(d.RunMP, built.RunMP);
    EXPECT_EQ(d.JumpMP, built.JumpMP);
    EXPECT_EQ(d.HeatSinks, built.HeatSinks);
    EXPECT_EQ(d.EquipmentStart, built.EquipmentStart);
    for (int32_t i = 0; i < ArmourCount; ++i)
        EXPECT_EQ(d.Armour[i], built.Armour[i]) << LocationCode(i);
    EXPECT_EQ(EntriesInUse(d), EntriesInUse(built));
    // Entries are renumbered without the removed ones, so compare slot contents by label.
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        std::vector<std::string> read;
        std::vector<std::string> expected;
        for (int32_t i = 0; i < MaxSlots; ++i) {
            read.push_back(SlotLabel(d, loc, i));
            expected.push_back(SlotLabel(built, loc, i));
        }
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected) << LocationCode(loc);
        EXPECT_EQ(d.FreeSlots[loc], built.FreeSlots[loc]) << LocationCode(loc);
        EXPECT_EQ(d.Internal[loc], built.Internal[loc]) << LocationCode(loc);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, RoundTripTest,
    testing::Values(RoundTripCase{"IS", BuildIS}, RoundTripCase{"ClanQuad", BuildClanQuad},
                    RoundTripCase{"Tech3025", Build3025}, RoundTripCase{"Scout", test::BuildScout}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.What); });

// The fixture files, which the command-line tests, the fuzzer's seeds and the benchmark use,
// are exactly what the writer makes of these designs.
TEST(Fixtures, AreTheWrittenBytesOfTheBuiltDesigns) {
    const std::pair<const char*, std::function<MechDesign()>> fixtures[] = {
        {"Scout.mch", test::BuildScout},
        {"Heavy.mch", BuildIS},
        {"ClanQuad.mch", BuildClanQuad},
        {"Old3025.mch", Build3025}};
    // Whole files are compared, so a change to a builder or to the written format needs the
    // fixture files written anew.
    for (const auto& [file, build] : fixtures)
        EXPECT_EQ(test::ReadFixture(file), WriteDesign(build())) << file;
}

// The search includes the line break before the prefix, so a prefix such as C: matches only at the
// start of a line, and + 2 steps over the break. The prefix must be present, and not on the first
// line, which has no break before it.
std::string LineOf(const std::string& bytes, const std::string& prefix) {
    const size_t at = bytes.find("\r\n" + prefix) + 2;
    return bytes.substr(at, bytes.find("\r\n", at) - at);
}

TEST(Additions, WrittenAsTokensAnOlderReaderSkips) {
    const std::string is = WriteDesign(BuildIS());
    EXPECT_EQ(LineOf(is, "F:"), "F: DSHS FEFI XL ARTS ARTL");
    EXPECT_EQ(LineOf(is, "C:"), "C: LT *RT");
    EXPECT_LT(is.find("\r\nH:"), is.find("\r\nC:"));
    EXPECT_LT(is.find("\r\nC:"), is.find("\r\nA:"));
    const std::string clan = WriteDesign(BuildClanQuad());
    EXPECT_EQ(LineOf(clan, "F:"), "F: CLAN DSHS ENDO QUAD XL ARTL");
    EXPECT_EQ(clan.find("\r\nC:"), std::string::npos);
}

TEST(Additions, XLEngineSlotsComeFirstInTheSideTorsos) {
    // With TechIS an XL engine takes three slots in each side torso, with TechClan two.
    for (const auto& [tech, per] : {std::pair{TechIS, 3}, std::pair{TechClan, 2}}) {
        // The F record stands before the sinks and the laser, so the engine slots are in place
        // before anything else enters the side torsos.
        const std::string file = Crlf(std::string("N:XL\nW:20:0\nM:6\nX: LL LH RL RH\nF:") +
                                      (tech == TechClan ? " CLAN" : "") +
                                      " XL\nJ:0 \nH:10: LT RT RT RT RT RT\n"
                                      "E:00: (Medium Laser) LT01\n");
        MechDesign d{};
        std::vector<LoadReport> reports;
        (void)ReadDesign(d, file, reports);
        EXPECT_TRUE(d.Has(FlagXL));
        for (int32_t loc : {LocLT, LocRT}) {
            for (int32_t i = 0; i < per; ++i)
                EXPECT_EQ(d.Slots[loc][i], SlotEngine) << LocationCode(loc) << " " << i;
            // The slot after the engine must hold something else, and the count below rules out
            // engine slots further down.
            EXPECT_NE(d.Slots[loc][per], SlotEngine);
            EXPECT_EQ(CountSlots(d, loc, SlotEngine), per);
        }
        test::ExpectConsistent(d);
    }
}

TEST(Additions, XLEngineKeepsADesignThatNeedsIt) {
    // 18 tons with the XL engine of rating 160 would be 21 with a standard one.
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    test::SetChassis(d, 20, 8);
    test::SwitchXL(d);
    test::SetArmour(d, 5.0, {9, 6, 8, 10, 8, 6, 8, 8, 2, 2, 2});
    ASSERT_EQ(Mount(d, "Medium Laser", LocRA), ResultOk);
    ASSERT_EQ(Mount(d, "Medium Laser", LocLA), ResultOk);
    ASSERT_EQ(Mount(d, "Flamer", LocCT), ResultOk);
    std::string bytes = WriteDesign(d);
    MechDesign read{};
    std::vector<LoadReport> reports;
    EXPECT_EQ(ReadDesign(read, bytes, reports), Validation::Valid);
    // Without its token the file loads as it did before XL was recorded.
    bytes.replace(bytes.find(" XL"), 3, "");
    // The same design object is loaded twice, so the load has to clear FlagXL from the first time;
    // a flag left over would let the file pass. Without it the weight of 21 exceeds the 20 tons.
    EXPECT_EQ(ReadDesign(read, bytes, reports), Validation::TooHeavy);
}

TEST(Additions, CaseSlotsAndFlags) {
    MechDesign d{};
    std::vector<LoadReport> reports;
    (void)ReadDesign(
        d, Crlf(test::WithLine(test::ScoutText, "A:", "C: *LT CT RT LT LA XX\nA:0.0:")), reports);
    // LA and XX in the C record have no effect. The second LT adds nothing either: the first
    // token, with its pod mark, has already given the location its slot.
    EXPECT_EQ(d.Flags & (FlagCaseLT | FlagCaseCT | FlagCaseRT),
              FlagCaseLT | FlagCaseCT | FlagCaseRT);
    EXPECT_EQ(CountSlots(d, LocLT, SlotCase | PodBit), 1);
    EXPECT_EQ(CountSlots(d, LocLT, SlotCase), 0);
    EXPECT_EQ(CountSlots(d, LocCT, SlotCase), 1);
    EXPECT_EQ(CountSlots(d, LocRT, SlotCase), 1);
    EXPECT_EQ(CountSlots(d, LocLA, SlotCase), 0);
    test::ExpectConsistent(d);
}

TEST(Additions, ArtemisSlotDirectlyInFrontOfEachLauncher) {
    const std::string file = Crlf("N:Art\nW:40:0\nM:4\nX: LL LH RL RH\nF: ARTS ARTL\nJ:0 \n"
                                  "H:10: LT LT LT LT\n"
                                  "E:00: (Medium Laser) RT01\n"
                                  "E:01: *(LRM 10) RT02\n"
                                  "E:02: (SRM 6) LT02 CT01\n"
                                  "E:03: @(SRM 6) LT015\n"
                                  "E:04: (Streak 2) RA01\n");
    MechDesign d{};
    std::vector<LoadReport> reports;
    (void)ReadDesign(d, file, reports);
    EXPECT_TRUE(reports.empty()) << test::ReportsText(reports);
    // Entry 0 comes first in RT, then the companion with the launcher's pod mark, then the two
    // slots of the LRM 10.
    const std::vector<int32_t> rt(d.Slots[LocRT], d.Slots[LocRT] + 4);
    EXPECT_EQ(rt, (std::vector<int32_t>{test::ItemCode(0), SlotArtemisL | PodBit,
                                        test::ItemCode(1) | PodBit, test::ItemCode(1) | PodBit}));
    // The four heat sinks fill slots 0 to 3 of LT, so the items start at 4. The ammunition in
    // entry 3 gets no companion.
    const std::vector<int32_t> lt(d.Slots[LocLT] + 4, d.Slots[LocLT] + 8);
    EXPECT_EQ(lt, (std::vector<int32_t>{SlotArtemisS, test::ItemCode(2), test::ItemCode(2),
                                        test::ItemCode(3)}));
    // The SRM 6 is listed in LT and CT, but its one companion stands in LT, the first location of
    // the record. The Streak 2 in RA gets none.
    EXPECT_EQ(CountSlots(d, LocCT, SlotArtemisS), 0);
    EXPECT_EQ(CountSlots(d, LocRA, SlotArtemisS), 0);
    test::ExpectConsistent(d);
    // The Artemis slots are not written; the flags bring them back.
    EXPECT_EQ(WriteDesign(d).find("E:01: *(LRM 10) RT02\r\n") != std::string::npos, true);
}

TEST(Additions, ArtemisWithoutRoomIsReported) {
    const std::string file = Crlf("N:Art\nW:40:0\nM:4\nX: LL LH RL RH\nF: ARTS\nJ:0 \n"
                                  "H:10:\nE:00: (SRM 2) HD01\n");
    MechDesign d{};
    std::vector<LoadReport> reports;
    (void)ReadDesign(d, file, reports);
    // The launcher takes the last free slot of the head. It stays mounted without its companion,
    // and the report says what was left out.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Caption, "Cut");
    EXPECT_EQ(reports[0].Text, "E record (SRM 2), HD: no room for its Artemis slot");
    EXPECT_EQ(CountSlots(d, LocHD, test::ItemCode(0)), 1);
    test::ExpectConsistent(d);
}

} // namespace
} // namespace kestrel
