// Weight, engine rating, heat sinks and running MP of a design.
#include "model/Weight.h"
#include "model/MechDesign.h"
#include "model/Slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace kestrel;

namespace {

// NewDesign runs first because it sets the whole design up; tonnage and walk are then overwritten
// directly. That leaves the values derived from them stale, so RunMP is worked out again and
// ResetInternal comes last, when the new tonnage is in place. ComputeWeight is not called here, so
// a test that needs the weight asks for it itself.
MechDesign Design(int32_t tech, double tonnage, int32_t walk = 1) {
    MechDesign d;
    NewDesign(d, tech, ForLoading::No);
    d.Tonnage = tonnage;
    d.WalkMP = walk;
    d.RunMP = RunMPFor(walk);
    ResetInternal(d);
    return d;
}

// The row is looked up in the design passed in, so IS and Clan designs each get their own.
// EXPECT_GE does not stop the test: an unknown name is reported by name, and the negative row
// still goes back to the caller.
int32_t Row(const MechDesign& d, const char* name) {
    const int32_t row = FindRow(d, name);
    EXPECT_GE(row, 0) << name;
    return row;
}

// Structure, engine and gyro checked against integer arithmetic over the whole editor grid.
TEST(WeightGridTest, EngineGyroAndStructureOverEveryTonnageAndWalk) {
    for (int32_t t = 20; t <= 100; t += 5) {
        for (int32_t walk = 1; walk <= 30; ++walk) {
            // Tonnage moves in fives, so each rating is a multiple of 5 and the table index below
            // divides without remainder.
            const int32_t rating = walk * t;
            for (bool endo : {false, true}) {
                for (bool xl : {false, true}) {
                    MechDesign d = Design(TechIS, t, walk);
                    d.Flags |= (endo ? uint32_t{FlagEndo} : 0u) | (xl ? uint32_t{FlagXL} : 0u);
                    // Endo weighs a twentieth of the tonnage, rounded up to the half ton: 25 tons
                    // give 34 / 10 = 3 halves, 1.5 t, against 2.5 t of standard structure.
                    const double structure = endo ? ((t + 9) / 10) * 0.5 : t / 10.0;
                    // The engine weight stops growing at rating 400, index 80. The grid goes far
                    // past it, up to 30 * 100 = 3000.
                    const double standard = EngineWeightTable[std::min(rating, 400) / 5];
                    // An XL engine is half the standard one, rounded up to the half ton: 8.5
                    // becomes 9 * 0.5 = 4.5.
                    const double engine = xl ? std::ceil(standard) * 0.5 : standard;
                    // One ton for each started hundred of the rating, without the engine's cap:
                    // 200 gives 2, 205 gives 3 and 3000 gives 30.
                    const double gyro = (rating + 99) / 100;
                    EXPECT_EQ(ComputeWeight(d), 3.0 + structure + engine + gyro)
                        << t << " tons, walk " << walk << (endo ? " endo" : "")
                        << (xl ? " xl" : "");
                }
            }
            MechDesign d = Design(TechIS, t, walk);
            EXPECT_EQ(EngineRating(d), rating);
            // One sink for each full 25 of rating, and no cap at 400 here either. Run, below, is
            // one and a half times walk rounded up, so walk 5 runs 8.
            EXPECT_EQ(EngineHeatSinks(d), rating / 25);
            EXPECT_EQ(RunMPFor(walk), (3 * walk + 1) / 2);
        }
    }
}

TEST(WeightGridTest, MascHatchetAndSwordOverEveryTonnage) {
    for (int32_t t = 20; t <= 100; t += 5) {
        const MechDesign is = Design(TechIS, t);
        const MechDesign clan = Design(TechClan, t);
        // Nearest whole number, halves up, in integers: IS tons t/20.5, IS slots t/20,
        // Clan t/25.
        EXPECT_EQ(ItemTons(is, Row(is, "MASC")), (4 * t + 41) / 82) << t;
        // Tons and slots use different divisors on the IS side and can differ: at 30 tons the
        // weight is 161 / 82 = 1, but the slots are 40 / 20 = 2, the tie at 1.5 going up.
        EXPECT_EQ(ItemSlots(is, Row(is, "MASC")), (t + 10) / 20) << t;
        EXPECT_EQ(ItemTons(clan, Row(clan, "MASC")), (2 * t + 25) / 50) << t;
        EXPECT_EQ(ItemSlots(clan, Row(clan, "MASC")), (2 * t + 25) / 50) << t;
        // One ton and one slot for each started 15 tons: 30 gives 2, 35 gives 3.
        EXPECT_EQ(ItemTons(is, Row(is, "Hatchet")), (t + 14) / 15) << t;
        EXPECT_EQ(ItemSlots(is, Row(is, "Hatchet")), (t + 14) / 15) << t;
        EXPECT_EQ(ItemSlots(is, Row(is, "Sword")), (t + 14) / 15) << t;
        // The Sword shares the Hatchet's slots but not its weight, which is half a ton for each
        // started 10 tons: at 25 tons, 2 slots and 1.5 t.
        EXPECT_EQ(ItemTons(is, Row(is, "Sword")), ((t + 9) / 10) * 0.5) << t;
    }
}

TEST(WeightTest, EdgeValues) {
    struct Case {
        const char* What;
        int32_t Tech;
        double Tonnage;
        int32_t Walk;
        uint32_t Flags;
        int32_t Jump;
        int32_t Sinks;
        double Expected;
    };
    // The sums read 3 fixed tons, structure, engine, gyro, then jump jets. Rows given as a single
    // number differ from the new design's 6.5 only by the feature named: 12 sinks add 2 tons
    // because the first ten are free, and two CASE add a ton for IS but nothing for Clan. At
    // rating 500 the engine is capped while the gyro still weighs 5.
    const Case cases[] = {
        {"new design", TechIS, 20, 1, 0, 0, 10, 6.5},
        {"50 t walk 4", TechIS, 50, 4, 0, 0, 10, 3 + 5 + 8.5 + 2},
        {"50 t walk 4 XL", TechIS, 50, 4, FlagXL, 0, 10, 3 + 5 + 4.5 + 2},
        {"25 t endo", TechIS, 25, 1, FlagEndo, 0, 10, 3 + 1.5 + 0.5 + 1},
        {"30 t endo", TechIS, 30, 1, FlagEndo, 0, 10, 3 + 1.5 + 1.0 + 1},
        {"jump 4 at 55", TechIS, 55, 4, 0, 4, 10, 3 + 5.5 + 10.0 + 3 + 2.0},
        {"jump 4 at 60", TechIS, 60, 4, 0, 4, 10, 3 + 6 + 11.5 + 3 + 4.0},
        {"jump 4 at 90", TechIS, 90, 4, 0, 4, 10, 3 + 9 + 33.0 + 4 + 8.0},
        {"12 sinks", TechIS, 20, 1, 0, 0, 12, 8.5},
        {"IS case LT RT", TechIS, 20, 1, FlagCaseLT | FlagCaseRT, 0, 10, 7.5},
        {"Clan case LT RT", TechClan, 20, 1, FlagCaseLT | FlagCaseRT, 0, 10, 6.5},
        {"rating 500 takes the last engine", TechIS, 100, 5, 0, 0, 10, 3 + 10 + 52.5 + 5},
    };
    for (const Case& c : cases) {
        MechDesign d = Design(c.Tech, c.Tonnage, c.Walk);
        d.Flags |= c.Flags;
        d.JumpMP = c.Jump;
        d.HeatSinks = c.Sinks;
        EXPECT_EQ(ComputeWeight(d), c.Expected) << c.What;
    }
}

TEST(WeightTest, JumpjetTonsByTonnage) {
    const std::pair<double, double> cases[] = {{55, 0.5}, {59, 0.5}, {60, 1.0},
                                               {85, 1.0}, {89, 1.0}, {90, 2.0}};
    // 59 and 89 lie between the five-ton steps and show that the weight changes exactly at 60 and
    // 90.
    for (const auto& [tonnage, tons] : cases) {
        const MechDesign d = Design(TechIS, tonnage);
        EXPECT_EQ(ItemTons(d, Row(d, "Jumpjet")), tons) << tonnage;
        EXPECT_EQ(ItemSlots(d, Row(d, "Jumpjet")), 1);
    }
}

TEST(WeightTest, AmmunitionAndArtemisTons) {
    MechDesign d = Design(TechIS, 100, 3);
    d.Flags |= FlagArtemisS;
    const double base = ComputeWeight(d);
    struct Case {
        const char* Name;
        AddMode Mode;
        double Tons;
        double Added;
    };
    const Case cases[] = {
        {"AC/20", ModeAmmo, 1.0, 1.0},    {"MG", ModeAmmoHalf, 0.5, 0.5},
        {"MG", ModeAmmo, 1.0, 1.0},       {"SRM 6", ModeItem, 4.0, 4.0},
        {"Streak 6", ModeItem, 4.5, 4.5}, {"SRM 6", ModeAmmo, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        // Each case mounts on its own copy, so neither slots nor weight build up and the one base
        // weight serves them all.
        MechDesign e = d;
        const int32_t row = Row(e, c.Name);
        const int32_t slots = MountSizeOf(e, row, c.Mode).Slots;
        // A refused mount would leave no added weight to check, so it ends the test. The
        // comparison after it reads the stored Weight, which AddItem has to have brought up to
        // date.
        ASSERT_EQ(AddItem(e, row, LocLT, c.Mode, c.Tons, slots), ResultOk) << c.Name;
        EXPECT_EQ(e.Weight - base, c.Added) << c.Name;
    }
    MechDesign clan = Design(TechClan, 100, 3);
    const double clanBase = clan.Weight = ComputeWeight(clan);
    ASSERT_EQ(AddItem(clan, Row(clan, "Heavy MG"), LocLT, ModeAmmoHalf, 1.0, 1), ResultOk);
    EXPECT_EQ(clan.Items[0].Extra, 100);
    EXPECT_EQ(clan.Weight - clanBase, 1.0) << "only the plain MG has half-ton lots";
}

TEST(WeightTest, TargetingComputerFollowsDirectFireWeapons) {
    MechDesign d = Design(TechClan, 100, 3);
    d.Weight = ComputeWeight(d);
    // The computer is never mounted; its weight and size are worked out from the weapons the
    // design carries at the moment of the call. With none it weighs nothing but still takes a
    // slot.
    const int32_t tc = Row(d, "Targ.Comp");
    EXPECT_EQ(ItemTons(d, tc), 0.0);
    EXPECT_EQ(ItemSlots(d, tc), 1);
    // 9 tons of direct fire: Large ER Laser 4, Large Laser 4, Medium Laser 1; MG and Flamer
    // do not count.
    for (const char* name :
         {"Large ER Laser", "Large Laser", "Medium Laser", "MG", "Flamer", "Heavy MG"})
        ASSERT_EQ(AddItem(d, Row(d, name), LocLT, ModeItem, ItemTons(d, Row(d, name)), 1), ResultOk)
            << name;
    // 4 + 4 + 1, so the Heavy MG is left out as well. A fifth of 9 is 1.8, rounded up to 2 tons
    // and 2 slots.
    EXPECT_EQ(DirectFireTons(d), 9.0);
    EXPECT_EQ(ItemTons(d, tc), 2.0);
    EXPECT_EQ(ItemSlots(d, tc), 2);
}

// A row weighs by its name and its values, not by the table it sits in: every row, as an item and
// as ammunition, with both Artemis options and a targeting computer beside it, weighs the same in
// a copy of its table, and again the second time.
TEST(WeightTest, EveryShippedRowWeighsAsACopyOfItsTableDoes) {
    const std::pair<int32_t, EquipmentTable> tables[] = {
        {TechIS, TableIS}, {TechClan, TableClan}, {Tech3025, Table3025}};
    for (const auto& [tech, table] : tables) {
        const int32_t rows = TableRowCount(table);
        // The copy ends with the end row, as every table does.
        const std::vector<EquipmentEntry> copy(table, table + rows);
        MechDesign d = Design(tech, 100, 3);
        ASSERT_EQ(d.Table, table);
        d.Flags |= FlagArtemisS | FlagArtemisL;
        const int32_t tc = FindRowNamed(table, "Targ.Comp");
        for (int32_t row = 0; row + 1 < rows; ++row) {
            for (const int32_t extra : {0, 100}) {
                MechDesign e = d;
                e.ItemCount = 0;
                e.Items[e.ItemCount++] = {row, 0};
                e.Items[e.ItemCount++] = {row | AmmoBit, extra};
                if (tc >= 0) e.Items[e.ItemCount++] = {tc, 0};
                const double first = ComputeWeight(e);
                const double kept = ComputeWeight(e);
                e.Table = copy.data();
                const double byName = ComputeWeight(e);
                EXPECT_EQ(first, byName) << table[row].Name;
                EXPECT_EQ(kept, byName) << table[row].Name;
            }
        }
    }
}

TEST(WeightTest, FifthsUpAndDecimalProducts) {
    const std::pair<double, int32_t> cases[] = {{0, 0}, {0.25, 1}, {5, 1},  {5.25, 2},
                                                {9, 2}, {10, 2},   {15, 3}, {30, 6}};
    for (const auto& [x, n] : cases)
        EXPECT_EQ(FifthsUp(x), n) << x;
    // These products have to be exact whole numbers: the slightest excess would become a whole
    // extra unit once rounded up. 35 / 15 has no exact value, so it only gets a lower bound.
    EXPECT_EQ(DecimalProduct(30, 0.1), 3.0);
    EXPECT_EQ(DecimalProduct(45, 1.0 / 15.0), 3.0);
    EXPECT_EQ(DecimalProduct(100, 0.01), 1.0);
    EXPECT_EQ(DecimalProduct(20, 0.2), 4.0);
    EXPECT_GT(DecimalProduct(35, 1.0 / 15.0), 2.3);
}

// DecimalProduct rounds to millionths without the library's round: the same double, bit for
// bit, for halves, negative products and zeros, and beyond the range of whole doubles.
TEST(WeightTest, DecimalProductRoundsLikeTheLibrary) {
    auto reference = [](double a, double b) {
        const double r = a * b;
        const double snapped = std::round(r * 1e6) / 1e6;
        return std::fabs(r - snapped) < 1e-9 * std::max(1.0, std::fabs(r)) ? snapped : r;
    };
    auto bits = [](double x) {
        uint64_t b = 0;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    const std::pair<double, double> cases[] = {{0.0000005, 1.0},
                                               {-0.0000005, 1.0},
                                               {0.0000025, 1.0},
                                               {-0.0000025, 1.0},
                                               {0.49999999999999994e-6, 1.0},
                                               {-0.3e-6, 1.0},
                                               {-0.0, 0.1},
                                               {0.0, -1.0},
                                               {47.5, 0.1},
                                               {-47.5, 0.2},
                                               {3.0, 1.0 / 3.0},
                                               {4503599627.3704955, 1.0},
                                               {1e300, 10.0},
                                               {-1e300, 10.0},
                                               {1e9, 1e9},
                                               {std::nan(""), 1.0},
                                               {HUGE_VAL, 1.0},
                                               {5e-324, 1.0}};
    for (const auto& [a, b] : cases)
        EXPECT_EQ(bits(DecimalProduct(a, b)), bits(reference(a, b))) << a << " * " << b;
    for (int32_t step = -200000; step <= 200000; step += 7) {
        const double a = step / 8.0 + 0.0000005;
        EXPECT_EQ(bits(DecimalProduct(a, 0.1)), bits(reference(a, 0.1))) << a;
    }
}

} // namespace

namespace {

TEST(ArmourPointsTest, TonsBuyPointsWithFerroFibrousRounding) {
    struct Case {
        int32_t Tech;
        bool Ferro;
        double Tons;
        int32_t Points;
    };
    // The total is rounded, not each half ton: Clan Ferro gives 10 points for 0.5 t but 19 for 1.0
    // t, not 20.
    const Case cases[] = {{TechIS, false, 0.5, 8},   {TechIS, true, 0.5, 9},
                          {TechClan, true, 0.5, 10}, {TechClan, true, 1.0, 19},
                          {TechIS, false, 0.0, 0},   {TechIS, true, 2.5, 45}};
    for (const Case& c : cases) {
        MechDesign d = Design(c.Tech, 50);
        if (c.Ferro) d.Flags |= FlagFerro;
        d.ArmourTons = c.Tons;
        EXPECT_EQ(ArmourPoints(d), c.Points) << c.Tech << " " << c.Tons;
    }
}

} // namespace
