// Weight of a design, of one row in a design, and the values derived from the engine.
#include "model/Weight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // The cast drops the fraction and the check below makes up for it: 12 gives 2.4, then 2, and
    // 10 < 12 raises it to 3, while 10 stays at 2.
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
    // One and a half times the walk, rounded up in whole numbers: 5 gives 16 / 2 = 8.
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
    // Slots and tons can round apart: at 50 tons, 2.5 becomes 3 slots but 2.44 becomes 2 tons.
    return forSlots ? 0.05 : 2.0 / 41.0;
}

double SwordTons(double tonnage) {
    const double x = DecimalProduct(tonnage, 0.05);
    const double whole = std::floor(x);
    const double f = x - whole;
    // Rounds up to the next half ton: 45 tons gives 2.25 and so 2.5, 55 gives 2.75 and so 3, and
    // 50 stays at 2.5.
    if (f > 0.0 && f < 0.5) return whole + 0.5;
    if (f > 0.5 && f < 0.99) return whole + 1.0;
    return whole + f;
}

double HatchetUnits(double tonnage) {
    // The snap must come before the ceiling, or a product a hair above a whole number would cost
    // one more: 45 tons gives 3, 50 gives 4.
    return std::ceil(DecimalProduct(tonnage, 1.0 / 15.0));
}

} // namespace

namespace {

// ItemTons of a row known to be in the table.
double RowTons(const MechDesign& d, int32_t row) {
    // The row is used unchecked, so callers test its range first.
    const EquipmentEntry& entry = d.Table[row];
    const char* n = entry.Name;
    if (StartsWith(n, "Hatchet")) return HatchetUnits(d.Tonnage);
    if (StartsWith(n, "Targ.Comp")) return FifthsUp(DirectFireTons(d));
    if (StartsWith(n, "MASC"))
        return NearestHalfUp(DecimalProduct(d.Tonnage, MascFactor(d, false)));
    if (StartsWith(n, "Sword")) return SwordTons(d.Tonnage);
    if (StartsWith(n, "CASE")) return 0.5;
    // In steps of five tons these bands agree with the per-jet weight in ComputeWeight; change
    // both together.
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
    // Takes one slot even with no direct-fire weapons mounted, when its weight is 0.
    if (StartsWith(n, "Targ.Comp")) return std::max(FifthsUp(DirectFireTons(d)), 1);
    if (StartsWith(n, "MASC"))
        return static_cast<int32_t>(NearestHalfUp(DecimalProduct(d.Tonnage, MascFactor(d, true))));
    if (StartsWith(n, "Jumpjet") || StartsWith(n, "CASE")) return 1;
    if (StartsWith(n, "Heat Sink")) return SlotsPerHeatSink(d);
    return entry.Crits;
}

bool IsDirectFireRow(const MechDesign& d, int32_t row) {
    // The range check must come first, as the name is read from the table below. BallisticEnd
    // itself still counts.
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
        // Adds the table's own tons, not RowTons, which calls this function for a targeting
        // computer.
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

// The engine table's index and the gyro's weight of a tonnage and walking MP. Ratings beyond
// the table (only a damaged file holds them) take its last entry.
void EngineAndGyro(double tonnage, int32_t walk, int64_t& index, double& gyro) {
    const double rating = DecimalProduct(walk, tonnage);
    const double ratingFifths = DecimalProduct(rating, 0.2);
    index = static_cast<int64_t>(std::clamp(ratingFifths, 0.0, 80.0));
    gyro = std::ceil(DecimalProduct(rating, 0.01));
}

// Structure, at half weight (rounded up to the half ton) with Endo Steel.
double StructureTons(const MechDesign& d) {
    const double structure = DecimalProduct(d.Tonnage, 0.1);
    return d.Has(FlagEndo) ? std::ceil(structure) * 0.5 : structure;
}
double JumpJetTons(const MechDesign& d) {
    double perJet = 0.5;
    if (d.Tonnage > 55.0) perJet += 0.5;
    if (d.Tonnage > 85.0) perJet += 1.0;
    return d.JumpMP * perJet;
}

// The weight of one entry in use: a ton of ammunition (half a ton for a half lot of "MG"), or
// its row's weight and its launcher's Artemis unit, added to weight in that order. Rows outside
// the table's rows weigh nothing.
void AddEntryTons(const MechDesign& d, int32_t rows, const ItemEntry& item, double& weight) {
    const int32_t row = item.Row & ~AmmoBit;
    if (row < 0 || row >= rows) return;
    const char* name = d.Table[row].Name;
    if ((item.Row & AmmoBit) != 0) {
        weight += (std::strcmp(name, "MG") == 0 && item.Extra == 100) ? 0.5 : 1.0;
        return;
    }
    weight += RowTons(d, row);
    if (StartsWith(name, "LRM") && d.Has(FlagArtemisL)) weight += 1.0;
    if (StartsWith(name, "SRM") && d.Has(FlagArtemisS)) weight += 1.0;
}

} // namespace

double ComputeWeight(const MechDesign& d) {
    // The sum runs in this order, which fixes its rounding.
    double weight = 3.0; // cockpit
    weight += StructureTons(d);
    weight += d.ArmourTons;
    weight += JumpJetTons(d);
    weight += (d.HeatSinks - 10) * 1.0;

    int64_t index = 0;
    double gyro = 0.0;
    EngineAndGyro(d.Tonnage, d.WalkMP, index, gyro);
    const double engine = EngineWeightTable[index];
    weight += d.Has(FlagXL) ? std::ceil(engine) * 0.5 : engine;
    weight += gyro;

    const double casePerSlot = d.Has(FlagClan) ? 0.0 : 0.5;
    for (uint32_t flag : {FlagCaseLT, FlagCaseCT, FlagCaseRT}) {
        if (d.Has(flag)) weight += casePerSlot;
    }

    const int32_t count = std::min(d.ItemCount, MaxItems);
    const int32_t rows = TableRowCount(d.Table);
    for (int32_t k = 0; k < count; ++k) {
        if (d.Items[k].Row != FreeItem) AddEntryTons(d, rows, d.Items[k], weight);
    }
    return weight;
}

} // namespace kestrel
