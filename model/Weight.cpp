// Weight of a design, of one row in a design, and the values derived from the engine.
#include "model/Weight.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

namespace kestrel {

namespace {

// std::round, without the library call for the values a design holds: below 2^52 the
// conversion to a whole number drops exactly the fraction, and the difference is exact.
double RoundHalfAway(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return std::round(x);
    const double whole = static_cast<double>(static_cast<int64_t>(x));
    const double fraction = x - whole;
    double rounded = whole;
    if (fraction >= 0.5)
        rounded += 1.0;
    else if (fraction <= -0.5)
        rounded -= 1.0;
    // round keeps the sign of a zero result (-0.3 rounds to -0).
    return std::copysign(rounded, x);
}

} // namespace

double DecimalProduct(double a, double b) {
    const double r = a * b;
    // The constants are short decimals, so a true product has at most a few decimals;
    // a binary product within a hair of such a number is that number.
    const double snapped = RoundHalfAway(r * 1e6) / 1e6;
    if (std::fabs(r - snapped) < 1e-9 * std::max(1.0, std::fabs(r))) return snapped;
    return r;
}

int32_t FifthsUp(double x) {
    int32_t n = static_cast<int32_t>(DecimalProduct(x, 0.2));
    if (5.0 * n < x) ++n;
    return n;
}

int32_t EngineRating(const MechDesign& d) {
    // Only a damaged file holds values this far out; keep the conversion defined.
    return static_cast<int32_t>(std::clamp(DecimalProduct(d.WalkMP, d.Tonnage), -1e9, 1e9));
}

int32_t EngineHeatSinks(const MechDesign& d) {
    return EngineRating(d) / 25;
}

int32_t DoubleHeatSinkSlots(const MechDesign& d) {
    return d.Has(FlagClan) ? 2 : 3;
}

int32_t SlotsPerHeatSink(const MechDesign& d) {
    return d.Has(FlagDSHS) ? DoubleHeatSinkSlots(d) : 1;
}

int32_t RunMPFor(int32_t walkMP) {
    if (walkMP <= 0) return 0;
    return (3 * walkMP + 1) / 2;
}

namespace {

// Nearest whole number, halves going up.
double NearestHalfUp(double x) {
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1.0 : whole;
}

double MascFactor(const MechDesign& d, bool forSlots) {
    if (d.Has(FlagClan)) return 0.04;
    return forSlots ? 0.05 : 2.0 / 41.0;
}

double SwordTons(double tonnage) {
    const double x = DecimalProduct(tonnage, 0.05);
    const double whole = std::floor(x);
    const double f = x - whole;
    if (f > 0.0 && f < 0.5) return whole + 0.5;
    if (f > 0.5 && f < 0.99) return whole + 1.0;
    return whole + f;
}

double HatchetUnits(double tonnage) {
    return std::ceil(DecimalProduct(tonnage, 1.0 / 15.0));
}

} // namespace

namespace {

// ItemTons of a row known to be in the table.
double RowTons(const MechDesign& d, int32_t row) {
    const EquipmentEntry& entry = d.Table[row];
    const char* n = entry.Name;
    if (StartsWith(n, "Hatchet")) return HatchetUnits(d.Tonnage);
    if (StartsWith(n, "Targ.Comp")) return FifthsUp(DirectFireTons(d));
    if (StartsWith(n, "MASC"))
        return NearestHalfUp(DecimalProduct(d.Tonnage, MascFactor(d, false)));
    if (StartsWith(n, "Sword")) return SwordTons(d.Tonnage);
    if (StartsWith(n, "CASE")) return 0.5;
    if (StartsWith(n, "Jumpjet")) return d.Tonnage < 60.0 ? 0.5 : d.Tonnage < 90.0 ? 1.0 : 2.0;
    if (StartsWith(n, "Heat Sink")) return 1.0;
    return entry.Tons;
}

} // namespace

double ItemTons(const MechDesign& d, int32_t row) {
    return ValidRow(d, row) ? RowTons(d, row) : 0.0;
}

int32_t ItemSlots(const MechDesign& d, int32_t row) {
    if (!ValidRow(d, row)) return 0;
    const EquipmentEntry& entry = d.Table[row];
    const char* n = entry.Name;
    if (StartsWith(n, "Hatchet") || StartsWith(n, "Sword"))
        return static_cast<int32_t>(HatchetUnits(d.Tonnage));
    if (StartsWith(n, "Targ.Comp")) return std::max(FifthsUp(DirectFireTons(d)), 1);
    if (StartsWith(n, "MASC"))
        return static_cast<int32_t>(NearestHalfUp(DecimalProduct(d.Tonnage, MascFactor(d, true))));
    if (StartsWith(n, "Jumpjet") || StartsWith(n, "CASE")) return 1;
    if (StartsWith(n, "Heat Sink")) return SlotsPerHeatSink(d);
    return entry.Crits;
}

bool IsDirectFireRow(const MechDesign& d, int32_t row) {
    if (!ValidRow(d, row) || row > d.BallisticEnd) return false;
    const char* n = d.Table[row].Name;
    return std::strstr(n, "MG") == nullptr && std::strstr(n, "Flamer") == nullptr;
}

double DirectFireTons(const MechDesign& d) {
    double tons = 0.0;
    const int32_t count = std::min(d.ItemCount, MaxItems);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t row = d.Items[k].Row;
        if (row == FreeItem || (row & AmmoBit) != 0) continue;
        if (IsDirectFireRow(d, row)) tons += d.Table[row].Tons;
    }
    return tons;
}

int32_t ArmourPoints(const MechDesign& d) {
    double points = 16.0 * d.ArmourTons;
    if (d.Has(FlagFerro)) points *= d.Has(FlagClan) ? 1.2 : 1.12;
    const auto whole = static_cast<int32_t>(points);
    return points - whole > 0.5 ? whole + 1 : whole;
}

namespace {

// What the weight rules ask of a row's name: which special rule RowTons applies to it, and the
// names the item loop and the targeting computer compare. Every validation weighs every item,
// so for the shipped tables this is worked out once per row.
enum class RowKind : uint8_t { Plain, Hatchet, TargComp, Masc, Sword, Case, Jumpjet, HeatSink };
// The rules as one byte, which a table keeps per row: the kind in the low three bits, the four
// name tests above it, and a top bit set in all rules, so that a kept byte of zero is one not
// yet worked out.
class RowRules {
  public:
    constexpr RowRules(RowKind kind, bool lrm, bool srm, bool mg, bool directFire)
        : bits_(static_cast<uint8_t>(0x80u | static_cast<unsigned>(kind) | unsigned{lrm} << 3 |
                                     unsigned{srm} << 4 | unsigned{mg} << 5 |
                                     unsigned{directFire} << 6)) {}
    static constexpr RowRules FromBits(uint8_t bits) { return RowRules(bits); }

    constexpr RowKind Kind() const { return static_cast<RowKind>(bits_ & 7u); }
    constexpr bool Lrm() const { return (bits_ & 8u) != 0; }
    constexpr bool Srm() const { return (bits_ & 16u) != 0; }
    constexpr bool Mg() const { return (bits_ & 32u) != 0; } // named exactly "MG"
    // A name without "MG" or "Flamer" (IsDirectFireRow's name test).
    constexpr bool DirectFire() const { return (bits_ & 64u) != 0; }
    constexpr uint8_t Bits() const { return bits_; }

  private:
    explicit constexpr RowRules(uint8_t bits) : bits_(bits) {}
    uint8_t bits_;
};
static_assert(static_cast<unsigned>(RowKind::HeatSink) < 8);

// Out of the item loops: a shipped table asks once per row and program, any other table (the
// tests' own) at every weighing.
[[gnu::noinline]] RowRules RulesOf(const char* n) {
    RowKind kind = RowKind::Plain;
    // In the order of RowTons: the first prefix that matches decides.
    static constexpr std::pair<const char*, RowKind> prefixes[] = {
        {"Hatchet", RowKind::Hatchet},   {"Targ.Comp", RowKind::TargComp},
        {"MASC", RowKind::Masc},         {"Sword", RowKind::Sword},
        {"CASE", RowKind::Case},         {"Jumpjet", RowKind::Jumpjet},
        {"Heat Sink", RowKind::HeatSink}};
    for (const auto& [prefix, rowKind] : prefixes) {
        if (StartsWith(n, prefix)) {
            kind = rowKind;
            break;
        }
    }
    return RowRules(kind, StartsWith(n, "LRM"), StartsWith(n, "SRM"), std::strcmp(n, "MG") == 0,
                    std::strstr(n, "MG") == nullptr && std::strstr(n, "Flamer") == nullptr);
}

// The rules of a shipped table's rows, each worked out the first time a validation weighs the
// row: a program that checks one design pays for its few rows, not for every row of the three
// tables (which cost a check of one file a tenth of its instructions). Threads that validate
// side by side may work out a row at the same time; they store the same byte.
class ShippedRowRules {
  public:
    // The rules of row of table, the table these rules are kept for.
    [[gnu::always_inline]] RowRules Of(EquipmentTable table, int32_t row) {
        auto& kept = bits_[static_cast<size_t>(row)];
        const uint8_t bits = kept.load(std::memory_order_relaxed);
        return bits != 0 ? RowRules::FromBits(bits) : WorkOut(kept, table[row].Name);
    }

  private:
    [[gnu::noinline, gnu::cold]] static RowRules WorkOut(std::atomic<uint8_t>& kept,
                                                         const char* name) {
        const RowRules rules = RulesOf(name);
        kept.store(rules.Bits(), std::memory_order_relaxed);
        return rules;
    }

    std::array<std::atomic<uint8_t>, 128> bits_{};
};
static_assert(std::size(TableIS) <= 128 && std::size(TableClan) <= 128 &&
              std::size(Table3025) <= 128);
constinit ShippedRowRules ShippedIS;
constinit ShippedRowRules ShippedClan;
constinit ShippedRowRules Shipped3025;

// The rules kept for a shipped table, or nullptr for any other table.
ShippedRowRules* ShippedRules(EquipmentTable table) {
    if (table == TableIS) return &ShippedIS;
    if (table == TableClan) return &ShippedClan;
    if (table == Table3025) return &Shipped3025;
    return nullptr;
}

// The rules of a row of d's table, kept or worked out.
[[gnu::always_inline]] inline RowRules RowRulesOf(const MechDesign& d, ShippedRowRules* shipped,
                                                  int32_t row) {
    return shipped != nullptr ? shipped->Of(d.Table, row) : RulesOf(d.Table[row].Name);
}

// DirectFireTons with the name tests taken from the rules; the same sum in the same order.
double DirectFireTonsByRules(const MechDesign& d, ShippedRowRules* shipped, int32_t rows) {
    double tons = 0.0;
    const int32_t count = std::min(d.ItemCount, MaxItems);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t row = d.Items[k].Row;
        if (row == FreeItem || (row & AmmoBit) != 0) continue;
        if (row < 0 || row >= rows || row > d.BallisticEnd) continue;
        if (RowRulesOf(d, shipped, row).DirectFire()) tons += d.Table[row].Tons;
    }
    return tons;
}

// The parts of the weight that follow from a whole tonnage and walking MP alone, for every pair
// the editor offers: every validation asks for them. Each pair's engine index and gyro are
// worked out by ComputeWeight's own arithmetic the first time a design asks, so they are the
// same numbers that arithmetic gives, and a program that validates one design pays for one pair
// (all of them at once took longer than reading and checking a design file). Threads that
// check designs side by side may fill a pair at the same time; they write the same value.
class WholeNumberParts {
  public:
    static constexpr int32_t MaxTonnage = 100;
    static constexpr int32_t MaxWalk = 30;

    WholeNumberParts() {
        for (int32_t t = 0; t <= MaxTonnage; ++t)
            structure_[static_cast<size_t>(t)] = DecimalProduct(t, 0.1);
    }

    // The tonnage as a whole number the tables hold, or -1.
    int32_t TonnageOf(const MechDesign& d) const {
        if (!(d.Tonnage >= 0.0 && d.Tonnage <= MaxTonnage)) return -1;
        const auto whole = static_cast<int32_t>(d.Tonnage);
        if (static_cast<double>(whole) != d.Tonnage) return -1;
        if (d.WalkMP < 0 || d.WalkMP > MaxWalk) return -1;
        return whole;
    }
    double Structure(int32_t tonnage) const { return structure_[static_cast<size_t>(tonnage)]; }

    // The engine table's index and the gyro of a tonnage TonnageOf gave and a walking MP.
    void EngineAndGyro(int32_t tonnage, int32_t walk, int64_t& index, double& gyro) {
        std::atomic<uint16_t>& pair =
            pairs_[static_cast<size_t>(tonnage)][static_cast<size_t>(walk)];
        uint16_t known = pair.load(std::memory_order_relaxed);
        if (known == 0) {
            int64_t i = 0;
            double g = 0.0;
            EngineAndGyroOf(tonnage, walk, i, g);
            // The index is at most 80 and the gyro of a rating up to 3,000 at most 30.
            known = static_cast<uint16_t>(Known | i << 8 | static_cast<int64_t>(g));
            pair.store(known, std::memory_order_relaxed);
        }
        index = known >> 8 & 0x7F;
        gyro = known & 0xFF;
    }

    // What ComputeWeight works out for any tonnage and walking MP.
    static void EngineAndGyroOf(double tonnage, int32_t walk, int64_t& index, double& gyro) {
        const double rating = DecimalProduct(walk, tonnage);
        const double ratingFifths = DecimalProduct(rating, 0.2);
        // Ratings beyond the table (only a damaged file holds them) take its last entry.
        index = static_cast<int64_t>(std::clamp(ratingFifths, 0.0, 80.0));
        gyro = std::ceil(DecimalProduct(rating, 0.01));
    }

  private:
    static constexpr uint16_t Known = 0x8000;
    std::array<double, MaxTonnage + 1> structure_{};
    std::array<std::array<std::atomic<uint16_t>, MaxWalk + 1>, MaxTonnage + 1> pairs_{};
};

} // namespace

double ComputeWeight(const MechDesign& d) {
    // Not const: it fills its pairs as designs ask for them.
    static WholeNumberParts parts;
    // A whole tonnage the tables hold, or -1: then the arithmetic itself.
    const int32_t tonnage = parts.TonnageOf(d);
    const bool clan = d.Has(FlagClan);
    double weight = 3.0; // cockpit

    double structure = tonnage >= 0 ? parts.Structure(tonnage) : DecimalProduct(d.Tonnage, 0.1);
    if (d.Has(FlagEndo)) structure = std::ceil(structure) * 0.5;
    weight += structure;

    weight += d.ArmourTons;

    double perJet = 0.5;
    if (d.Tonnage > 55.0) perJet += 0.5;
    if (d.Tonnage > 85.0) perJet += 1.0;
    weight += d.JumpMP * perJet;

    weight += (d.HeatSinks - 10) * 1.0;

    int64_t index = 0;
    double gyro = 0.0;
    if (tonnage >= 0)
        parts.EngineAndGyro(tonnage, d.WalkMP, index, gyro);
    else
        WholeNumberParts::EngineAndGyroOf(d.Tonnage, d.WalkMP, index, gyro);
    double engine = EngineWeightTable[index];
    if (d.Has(FlagXL)) engine = std::ceil(engine) * 0.5;
    weight += engine;

    weight += gyro;

    const double casePerSlot = clan ? 0.0 : 0.5;
    for (uint32_t flag : {FlagCaseLT, FlagCaseCT, FlagCaseRT}) {
        if (d.Has(flag)) weight += casePerSlot;
    }

    const int32_t count = std::min(d.ItemCount, MaxItems);
    const int32_t rows = TableRowCount(d.Table);
    ShippedRowRules* const shipped = ShippedRules(d.Table);
    for (int32_t k = 0; k < count; ++k) {
        const ItemEntry& item = d.Items[k];
        if (item.Row == FreeItem) continue;
        const int32_t row = item.Row & ~AmmoBit;
        if (row < 0 || row >= rows) continue;
        const RowRules rules = RowRulesOf(d, shipped, row);
        if ((item.Row & AmmoBit) != 0) {
            weight += (rules.Mg() && item.Extra == 100) ? 0.5 : 1.0;
            continue;
        }
        // RowTons, by the rule its name gave.
        switch (rules.Kind()) {
        case RowKind::Hatchet:
            weight += HatchetUnits(d.Tonnage);
            break;
        case RowKind::TargComp:
            weight += FifthsUp(DirectFireTonsByRules(d, shipped, rows));
            break;
        case RowKind::Masc:
            weight += NearestHalfUp(DecimalProduct(d.Tonnage, MascFactor(d, false)));
            break;
        case RowKind::Sword:
            weight += SwordTons(d.Tonnage);
            break;
        case RowKind::Case:
            weight += 0.5;
            break;
        case RowKind::Jumpjet:
            weight += d.Tonnage < 60.0 ? 0.5 : d.Tonnage < 90.0 ? 1.0 : 2.0;
            break;
        case RowKind::HeatSink:
            weight += 1.0;
            break;
        case RowKind::Plain:
            weight += d.Table[row].Tons;
            break;
        }
        if (rules.Lrm() && d.Has(FlagArtemisL)) weight += 1.0;
        if (rules.Srm() && d.Has(FlagArtemisS)) weight += 1.0;
    }
    return weight;
}

} // namespace kestrel
