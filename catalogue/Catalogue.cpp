// Lookups over the catalogue and the location vocabulary.
#include "catalogue/Catalogue.h"

#include <cstring>
#include <iterator>

namespace kestrel {

namespace {

constexpr const char* LocationCodes[ArmourCount] = {"HD", "LA", "LT", "CT", "RT", "RA",
                                                    "LL", "RL", "LR", "CR", "RR"};

// The first letter decides almost every row without a call into the C library.
bool IsEnd(const EquipmentEntry& row) {
    return row.Name[0] == 'E' && std::strcmp(row.Name, "END") == 0;
}
bool IsSeparator(const EquipmentEntry& row) {
    return row.Name[0] == 'N' && std::strncmp(row.Name, "NULL", 4) == 0;
}

} // namespace

EquipmentTable TableFor(int32_t tech) {
    switch (tech) {
    case TechClan:
        return TableClan;
    case Tech3025:
        return Table3025;
    default:
        return TableIS;
    }
}

int32_t TableRowCount(EquipmentTable table) {
    if (table == TableIS) return static_cast<int32_t>(std::size(TableIS));
    if (table == TableClan) return static_cast<int32_t>(std::size(TableClan));
    if (table == Table3025) return static_cast<int32_t>(std::size(Table3025));
    int32_t n = 0;
    while (!IsEnd(table[n]))
        ++n;
    return n + 1;
}

const char* LocationCode(int32_t index) {
    if (index < 0 || index >= ArmourCount) return "XX";
    return LocationCodes[index];
}

int32_t LocationIndex(const char* text) {
    if (text == nullptr || text[0] == '\0') return -1;
    return LocationIndex(text[0], text[1]);
}

int32_t FrontRearPartner(int32_t armourIndex) {
    return armourIndex >= 0 && armourIndex < ArmourCount
               ? FrontRearPartners[static_cast<size_t>(armourIndex)]
               : -1;
}

std::array<CatalogueGroup, 5> CatalogueGroups(EquipmentTable table) {
    std::array<CatalogueGroup, 5> groups{};
    int32_t row = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].Title = GroupTitles[g];
        groups[g].First = row;
        while (!IsEnd(table[row]) && !IsSeparator(table[row]))
            ++row;
        groups[g].End = row;
        // Every table closes its last group with a separator before "END"; stay on "END"
        // if a table ever lacks one, so nothing reads past it.
        if (!IsEnd(table[row])) ++row;
    }
    return groups;
}

GroupBounds FindGroupBounds(EquipmentTable table) {
    // Every design that is made or loaded asks for these.
    return OncePerShippedTable(table, [](EquipmentTable t) {
        const auto groups = CatalogueGroups(t);
        return GroupBounds{groups[0].End, groups[1].End, groups[4].First};
    });
}

namespace {

// The rows of a shipped table by name: every loaded item and every rule asks for a row by
// name. An open-addressing table of hashes in one small block, so that a look-up is one hash
// and, almost always, one comparison of names.
class RowIndex {
  public:
    explicit RowIndex(EquipmentTable table) : table_(table) {
        for (int32_t row = 0; !IsEnd(table[row]); ++row) {
            const std::string_view name = table[row].Name;
            // The first of equal names stays, as the walk through the table finds it.
            if (Find(name) >= 0) continue;
            size_t at = Hash(name) & (Capacity - 1);
            while (slots_[at].Row >= 0)
                at = (at + 1) & (Capacity - 1);
            slots_[at] = {Hash(name), static_cast<uint32_t>(name.size()), row};
        }
    }
    int32_t Find(std::string_view name) const {
        const uint32_t hash = Hash(name);
        for (size_t at = hash & (Capacity - 1);; at = (at + 1) & (Capacity - 1)) {
            const Slot& slot = slots_[at];
            if (slot.Row < 0) return -1;
            if (slot.Hash == hash && slot.Length == name.size() &&
                std::memcmp(name.data(), table_[slot.Row].Name, name.size()) == 0)
                return slot.Row;
        }
    }

    // A power of two, about twice the rows of the largest table: probes stay short, and end
    // at a free slot.
    static constexpr size_t Capacity = 128;

  private:
    struct Slot {
        uint32_t Hash = 0;
        uint32_t Length = 0; // of the row's name, so that a look-up measures no name
        int32_t Row = -1;
    };
    // FNV-1a over four letters at a time, then the rest one by one: names are a dozen
    // letters long, and every loaded item asks.
    static uint32_t Hash(std::string_view name) {
        uint32_t hash = 2166136261u;
        size_t at = 0;
        for (; at + 4 <= name.size(); at += 4) {
            uint32_t four = 0;
            std::memcpy(&four, name.data() + at, sizeof four);
            hash = (hash ^ four) * 16777619u;
            hash ^= hash >> 15;
        }
        for (; at < name.size(); ++at)
            hash = (hash ^ static_cast<unsigned char>(name[at])) * 16777619u;
        return hash;
    }

    EquipmentTable table_;
    std::array<Slot, Capacity> slots_{};
};
static_assert(std::size(TableIS) < RowIndex::Capacity &&
              std::size(TableClan) < RowIndex::Capacity &&
              std::size(Table3025) < RowIndex::Capacity);

const RowIndex* IndexOf(EquipmentTable table) {
    static const RowIndex indexes[] = {RowIndex(TableIS), RowIndex(TableClan), RowIndex(Table3025)};
    if (table == TableIS) return &indexes[0];
    if (table == TableClan) return &indexes[1];
    if (table == Table3025) return &indexes[2];
    return nullptr;
}

} // namespace

int32_t FindRowNamed(EquipmentTable table, std::string_view name) {
    if (const RowIndex* index = IndexOf(table)) return index->Find(name);
    for (int32_t row = 0; !IsEnd(table[row]); ++row) {
        if (name == table[row].Name) return row;
    }
    return -1;
}

int32_t FindRow(EquipmentTable table, const char* name) {
    if (name == nullptr) return -1;
    const char* start = std::strchr(name, '(');
    start = start != nullptr ? start + 1 : name;
    const char* close = std::strchr(start, ')');
    const size_t length =
        close != nullptr ? static_cast<size_t>(close - start) : std::strlen(start);
    return FindRowNamed(table, std::string_view(start, length));
}

} // namespace kestrel
