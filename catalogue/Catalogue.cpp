// Lookups over the catalogue and the location vocabulary.
#include "catalogue/Catalogue.h"

#include <atomic>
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
// name. An open-addressing table in one small block, whose slots hold each name's length and
// its first and last eight characters: a look-up reads a name twice eight characters at a
// time, and names up to sixteen characters long (almost all) are told apart without another
// look at the table.
class RowIndex {
  public:
    explicit RowIndex(EquipmentTable table) : table_(table) {
        for (int32_t row = 0; !IsEnd(table[row]); ++row) {
            const std::string_view name = table[row].Name;
            // The first of equal names stays, as the walk through the table finds it.
            if (Find(name) >= 0) continue;
            const Key key = KeyOf(name);
            size_t at = Hash(key) & (Capacity - 1);
            while (slots_[at].Row >= 0)
                at = (at + 1) & (Capacity - 1);
            slots_[at] = {key, row};
        }
    }
    int32_t Find(std::string_view name) const {
        if (name.size() > 16) return FindLong(name);
        return Probe<false>(name);
    }

    // A power of two, about twice the rows of the largest table: probes stay short, and end
    // at a free slot.
    static constexpr size_t Capacity = 128;

  private:
    // A name up to sixteen characters long is its key: the first and the last eight
    // characters (overlapping when fewer than sixteen), four and four below eight, and three
    // characters below four, with the length.
    struct Key {
        uint64_t Head = 0;
        uint64_t Tail = 0;
        size_t Length = 0;
    };
    struct Slot {
        Key Name;
        int32_t Row = -1;
    };
    static Key KeyOf(std::string_view name) {
        const char* at = name.data();
        const size_t n = name.size();
        Key key;
        key.Length = n;
        if (n >= 8) {
            std::memcpy(&key.Head, at, 8);
            std::memcpy(&key.Tail, at + n - 8, 8);
        } else if (n >= 4) {
            uint32_t head = 0;
            uint32_t tail = 0;
            std::memcpy(&head, at, 4);
            std::memcpy(&tail, at + n - 4, 4);
            key.Head = head;
            key.Tail = tail;
        } else if (n > 0) {
            key.Head = static_cast<unsigned char>(at[0]) |
                       uint64_t{static_cast<unsigned char>(at[n / 2])} << 8 |
                       uint64_t{static_cast<unsigned char>(at[n - 1])} << 16;
        }
        return key;
    }
    // Find for a name over sixteen characters long, whose key leaves the characters between
    // its first and last eight to compare. Out of line, as the walk through other tables is:
    // the look-up of the usual names then makes no call and saves fewer registers.
    [[gnu::noinline]] int32_t FindLong(std::string_view name) const { return Probe<true>(name); }
    // The probe of Find and FindLong: with Long, the key's match is told by the characters
    // between the first and last eight as well.
    template <bool Long> [[gnu::always_inline]] int32_t Probe(std::string_view name) const {
        const Key key = KeyOf(name);
        for (size_t at = Hash(key) & (Capacity - 1);; at = (at + 1) & (Capacity - 1)) {
            const Slot& slot = slots_[at];
            if (slot.Row < 0) return -1;
            if (slot.Name.Head == key.Head && slot.Name.Tail == key.Tail &&
                slot.Name.Length == key.Length &&
                (!Long ||
                 std::memcmp(name.data() + 8, table_[slot.Row].Name + 8, key.Length - 16) == 0))
                return slot.Row;
        }
    }
    static uint32_t Hash(const Key& key) {
        const uint64_t mixed =
            (key.Head * 0x9E3779B97F4A7C15u) ^ ((key.Tail + key.Length) * 0xC2B2AE3D27D4EB4Fu);
        return static_cast<uint32_t>(mixed >> 32);
    }

    EquipmentTable table_;
    std::array<Slot, Capacity> slots_{};
};
static_assert(std::size(TableIS) < RowIndex::Capacity &&
              std::size(TableClan) < RowIndex::Capacity &&
              std::size(Table3025) < RowIndex::Capacity);

// The indexes of the three shipped tables, once made (at the first look-up, from any thread).
std::atomic<const RowIndex*> builtIndexes{nullptr};

// Makes the indexes: out of line, so that a look-up once they are made calls nothing.
[[gnu::noinline, gnu::cold]] const RowIndex* BuildIndexes() {
    static const RowIndex indexes[] = {RowIndex(TableIS), RowIndex(TableClan), RowIndex(Table3025)};
    builtIndexes.store(indexes, std::memory_order_release);
    return indexes;
}

const RowIndex* IndexOf(EquipmentTable table) {
    const RowIndex* indexes = builtIndexes.load(std::memory_order_acquire);
    if (indexes == nullptr) indexes = BuildIndexes();
    if (table == TableIS) return &indexes[0];
    if (table == TableClan) return &indexes[1];
    if (table == Table3025) return &indexes[2];
    return nullptr;
}

// FindRowNamed for a table that is not shipped, row by row.
[[gnu::noinline]] int32_t FindRowWalked(EquipmentTable table, std::string_view name) {
    for (int32_t row = 0; !IsEnd(table[row]); ++row) {
        if (name == table[row].Name) return row;
    }
    return -1;
}

} // namespace

int32_t FindRowNamed(EquipmentTable table, std::string_view name) {
    if (const RowIndex* index = IndexOf(table)) return index->Find(name);
    return FindRowWalked(table, name);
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
