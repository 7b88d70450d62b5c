// The design record of one 'Mech and the primitives that keep its critical slots.
#pragma once

#include "catalogue/Catalogue.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace kestrel {

// Item list row values.
constexpr int32_t AmmoBit = 0x1000;  // Row of an ammunition entry: weapon row + AmmoBit
constexpr int32_t FreeItem = 0x2000; // Row of an entry not in use
constexpr int32_t RearBit = 0x1;     // Extra of a weapon mounted facing rear
constexpr int32_t MaxItems = 64;
constexpr int32_t NameLength = 63;

struct ItemEntry {
    int32_t Row;
    int32_t Extra;
    bool operator==(const ItemEntry&) const = default;
};

enum DesignFlags : uint32_t {
    Flag3025 = 0x1,
    FlagClan = 0x2,
    FlagTSM = 0x4,
    FlagMASC = 0x8,
    FlagDSHS = 0x10,
    FlagFerro = 0x20,
    FlagEndo = 0x40,
    FlagTargComp = 0x80,
    FlagArtemisS = 0x100,
    FlagArtemisL = 0x200,
    FlagCaseLT = 0x1000,
    FlagCaseCT = 0x2000,
    FlagCaseRT = 0x4000,
    FlagXL = 0x8000,
    FlagQuad = 0x10000,
};

struct MechDesign {
    char Name[64] = {};
    int32_t Slots[LocationCount][MaxSlots] = {};
    int32_t FreeSlots[LocationCount] = {};
    int32_t Internal[LocationCount] = {};
    int32_t Armour[ArmourCount] = {};
    ItemEntry Items[MaxItems] = {};
    double Weight = 0.0;
    double Tonnage = 0.0;
    double ArmourTons = 0.0;
    uint32_t Flags = 0;
    int32_t WalkMP = 0;
    int32_t JumpMP = 0;
    int32_t RunMP = 0;
    int32_t HeatSinks = 0;
    int32_t ItemCount = 0;
    int32_t EnergyEnd = 0;
    int32_t BallisticEnd = 0;
    int32_t EquipmentStart = 0;
    EquipmentTable Table = TableIS;

    bool operator==(const MechDesign&) const = default;
    bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
};

// What the functions that look for a location or a slot answer when there is none.
constexpr int32_t NoLocation = -1;
constexpr int32_t NoSlot = -1;

// A body location index 0..7.
inline bool ValidLocation(int32_t location) {
    return location >= 0 && location < LocationCount;
}
// A row index of the design's own table.
bool ValidRow(const MechDesign& d, int32_t row);

// Tech base selection of an existing design, touching nothing else.
void SetTechBase(MechDesign& d, int32_t tech);
int32_t DesignTechBase(const MechDesign& d);
// "IS", "Clan" or "3025": the tech base's name, which is also the folder of its design files.
const char* TechBaseName(int32_t tech);
// Copies the group bounds of the design's table into the design.
void SetGroupBounds(MechDesign& d);
// Row lookup in the design's own table.
int32_t FindRow(const MechDesign& d, const char* name);
// 6 or 12 slots by location and quad layout; 0 for no location. Inline: every slot loop asks.
inline int32_t SlotCapacity(const MechDesign& d, int32_t location) {
    // By location, biped and quad: a quad's arms are legs of six slots.
    static constexpr int32_t capacities[2][LocationCount] = {{6, 12, 12, 12, 12, 12, 6, 6},
                                                             {6, 6, 12, 12, 12, 6, 6, 6}};
    if (!ValidLocation(location)) return 0;
    return capacities[d.Has(FlagQuad) ? 1 : 0][location];
}
// Stores at most 63 characters of name.
void SetName(MechDesign& d, const char* name);

// The actuators a biped's arm has below its Upper Arm, as the slots that hold them (NoSlot for
// one it lacks), pod-marked or not. A Lower Arm is always slot 2. A Hand follows it in slot 3;
// an arm without Lower Arm (from a file) may keep its Hand in slot 3, with equipment or the
// arm's one gap in slot 2 before it, or in slot 2 once what stood there went. A quad's front
// legs, and every other location, have none of these.
struct ArmActuatorSlots {
    int32_t LowerArm = NoSlot;
    int32_t Hand = NoSlot;
    bool HasLowerArm() const { return LowerArm != NoSlot; }
    bool HasHand() const { return Hand != NoSlot; }
};
ArmActuatorSlots ArmActuatorsOf(const MechDesign& d, int32_t location);

// Whether NewDesign prepares a design for the editor or for the loader, which puts back the
// arm actuators and the heat sinks the file names.
enum class ForLoading : int32_t { No = 0, Yes = 1 };
void NewDesign(MechDesign& d, int32_t tech, ForLoading forLoading);
void ResetSlots(MechDesign& d);
void ResetInternal(MechDesign& d);

// Slot primitives. FillSlots expects count <= FreeSlots of the location.
int32_t FillSlots(MechDesign& d, int32_t location, int32_t count, int32_t code);
int32_t ClearSlots(MechDesign& d, int32_t location, int32_t count, int32_t code);
int32_t CountSlots(const MechDesign& d, int32_t location, int32_t code);
// Slots of the location holding code, plain or pod-marked.
int32_t CountEitherMark(const MechDesign& d, int32_t location, int32_t code);
// The first location holding code, or NoLocation.
int32_t FindLocation(const MechDesign& d, int32_t code);
// True when any slot of the item entry is pod-marked.
bool EntryPodMounted(const MechDesign& d, int32_t entry);
// The Items entry an item slot code (one with ItemBit) stands for, pod mark or not.
constexpr int32_t SlotEntry(int32_t code) {
    return code & ~(ItemBit | PodBit);
}
// The entry behind a slot code, or -1 for a fixed slot or an entry past the list.
inline int32_t EntryOfSlot(const MechDesign& d, int32_t code) {
    if ((code & ItemBit) == 0) return -1;
    const int32_t entry = SlotEntry(code);
    return entry < d.ItemCount && entry < MaxItems ? entry : -1;
}
// True for the Row of an ammunition entry.
constexpr bool IsAmmoRow(int32_t row) {
    return row != FreeItem && (row & AmmoBit) != 0;
}

// Row name of an item entry (the weapon's row for ammunition); "" for a free or broken entry.
const char* ItemName(const MechDesign& d, int32_t entry);
// The weight and slot rules ask this many times per item, so it is inline: the first letter
// settles most of them without a call.
inline bool StartsWith(const char* text, const char* prefix) {
    if (prefix[0] == '\0') return true;
    if (text[0] != prefix[0]) return false;
    if (prefix[1] == '\0') return true;
    return text[1] == prefix[1] && std::strncmp(text + 2, prefix + 2, std::strlen(prefix + 2)) == 0;
}

} // namespace kestrel
