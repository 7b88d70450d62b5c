// The equipment catalogues of the three technology bases and the fixed vocabulary of
// 'Mech construction: body locations and their codes, slot codes, structure and engine tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrel {

// One catalogue row. Only Name, Tons, Crits and AmmoPerTon are read by the rules.
struct EquipmentEntry {
    const char* Note;
    const char* Name;
    int32_t Heat;
    int32_t Damage;
    int32_t MinRange;
    int32_t ShortRange;
    int32_t MediumRange;
    int32_t LongRange;
    double Tons;
    int32_t Crits;
    int32_t AmmoPerTon;
    int32_t Spare;
};

// A catalogue is an array of rows closed by an "END" row; designs point at its first row.
using EquipmentTable = const EquipmentEntry*;

enum TechBase : int32_t { TechIS = 0, Tech3025 = 1, TechClan = 2 };

extern const EquipmentEntry TableIS[66];
extern const EquipmentEntry TableClan[66];
extern const EquipmentEntry Table3025[28];

// The table of a tech base code; any unknown code gives the IS table.
EquipmentTable TableFor(int32_t tech);
// Number of rows of a table, the "END" row included.
int32_t TableRowCount(EquipmentTable table);

// f(table), worked out once for each shipped table (they never change) and at every call for
// any other. Each caller passes a lambda of its own and so keeps its own values.
template <class F> auto OncePerShippedTable(EquipmentTable table, F f) -> decltype(f(table)) {
    static const decltype(f(table)) values[] = {f(TableIS), f(TableClan), f(Table3025)};
    if (table == TableIS) return values[0];
    if (table == TableClan) return values[1];
    if (table == Table3025) return values[2];
    return f(table);
}

// Body locations (0..7) and armour positions (0..10).
enum Location : int32_t {
    LocHD = 0,
    LocLA = 1,
    LocLT = 2,
    LocCT = 3,
    LocRT = 4,
    LocRA = 5,
    LocLL = 6,
    LocRL = 7
};
enum ArmourIndex : int32_t {
    ArmHD = 0,
    ArmLA,
    ArmLT,
    ArmCT,
    ArmRT,
    ArmRA,
    ArmLL,
    ArmRL,
    ArmLR = 8,
    ArmCR = 9,
    ArmRR = 10
};
constexpr int32_t LocationCount = 8;
constexpr int32_t ArmourCount = 11;
constexpr int32_t MaxSlots = 12;

// Two-letter code of a location or armour position; "XX" for any other index.
const char* LocationCode(int32_t index);
// Index whose code is first followed by second, or -1. Every token of a design file asks
// this, so it decides by two switches, inline.
constexpr int32_t LocationIndex(char first, char second) {
    switch (first) {
    case 'H':
        return second == 'D' ? ArmHD : -1;
    case 'C':
        return second == 'T' ? ArmCT : second == 'R' ? ArmCR : -1;
    case 'L':
    case 'R': {
        const bool left = first == 'L';
        switch (second) {
        case 'A':
            return left ? ArmLA : ArmRA;
        case 'T':
            return left ? ArmLT : ArmRT;
        case 'L':
            return left ? ArmLL : ArmRL;
        case 'R':
            return left ? ArmLR : ArmRR;
        default:
            return -1;
        }
    }
    default:
        return -1;
    }
}
// Index whose code equals the first two characters of text exactly, or -1.
int32_t LocationIndex(const char* text);
// The torso armour position paired with index (LT-LR, CT-CR, RT-RR, either way), or -1.
int32_t FrontRearPartner(int32_t armourIndex);
// FrontRearPartner of every armour position, for loops that ask for all of them.
constexpr std::array<int32_t, ArmourCount> FrontRearPartners = {-1, -1, ArmLR, ArmCR, ArmRR, -1,
                                                                -1, -1, ArmLT, ArmCT, ArmRT};

// Slot codes: fixed items 0..20, or ItemBit plus an item entry number; PodBit marks pod mounting.
constexpr int32_t ItemBit = 0x1000;
constexpr int32_t PodBit = 0x2000;
enum SlotCode : int32_t {
    SlotEmpty = 0,
    SlotCockpit = 1,
    SlotLifeSupport = 2,
    SlotSensors = 3,
    SlotShoulder = 4,
    SlotUpperArm = 5,
    SlotLowerArm = 6,
    SlotHand = 7,
    SlotEngine = 8,
    SlotGyro = 9,
    SlotHip = 10,
    SlotUpperLeg = 11,
    SlotLowerLeg = 12,
    SlotFoot = 13,
    SlotFerro = 14,
    SlotEndo = 15,
    SlotArtemisS = 16,
    SlotArtemisL = 17,
    SlotHeatSink = 18,
    SlotJumpjet = 19,
    SlotCase = 20
};
constexpr int32_t FixedCodeCount = 21;
extern const char* const SlotNames[FixedCodeCount];

// Internal structure by tonnage / 5: arm, side torso, centre torso, leg.
extern const int32_t StructureTable[21][4];
// Standard engine weight by rating / 5, ratings 0..400.
extern const double EngineWeightTable[81];

// Group bounds of a table, found by walking its groups the way the catalogue tree does.
struct CatalogueGroup {
    const char* Title;
    int32_t First; // first row of the group
    int32_t End;   // index of the "NULL" row that closes it
};
struct GroupBounds {
    int32_t EnergyEnd;
    int32_t BallisticEnd;
    int32_t EquipmentStart;
};
constexpr std::array<const char*, 5> GroupTitles = {"Energy", "Ballistic", "Missile", "Artillery",
                                                    "Equipment"};
// The five groups in order; never reads past the table's "END" row.
std::array<CatalogueGroup, 5> CatalogueGroups(EquipmentTable table);
GroupBounds FindGroupBounds(EquipmentTable table);

// Index of the row named by text (optionally wrapped in parentheses), or -1.
int32_t FindRow(EquipmentTable table, const char* name);
// The row whose name is exactly name, or -1; the first such row when several share it.
int32_t FindRowNamed(EquipmentTable table, std::string_view name);

} // namespace kestrel
