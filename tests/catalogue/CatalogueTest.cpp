// The equipment tables and their look-ups.
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kestrel;

namespace {

// Expected row numbers of one table. Rows counts the END row, and an End value is the row of the
// "NULL" separator that closes the group, so the next group starts one row later. In TableIS the
// missiles end at 46 and the artillery starts at 47.
struct TableShape {
    EquipmentTable Table;
    int32_t Rows;
    GroupBounds Bounds;
    int32_t MissileFirst, MissileEnd, ArtilleryFirst, ArtilleryEnd, EquipmentEnd;
};

class TableShapeTest : public ::testing::TestWithParam<TableShape> {};

TEST_P(TableShapeTest, GroupsAndSeparatorsMatchTheTreeWalk) {
    const TableShape& t = GetParam();
    EXPECT_EQ(TableRowCount(t.Table), t.Rows);
    EXPECT_STREQ(t.Table[t.Rows - 1].Name, "END");
    // The bounds come from two functions, FindGroupBounds and CatalogueGroups, and the expected
    // numbers tie them together: BallisticEnd 30 in TableIS is the separator before MissileFirst
    // 31.
    const GroupBounds b = FindGroupBounds(t.Table);
    EXPECT_EQ(b.EnergyEnd, t.Bounds.EnergyEnd);
    EXPECT_EQ(b.BallisticEnd, t.Bounds.BallisticEnd);
    EXPECT_EQ(b.EquipmentStart, t.Bounds.EquipmentStart);
    const auto groups = CatalogueGroups(t.Table);
    EXPECT_EQ(groups[2].First, t.MissileFirst);
    EXPECT_EQ(groups[2].End, t.MissileEnd);
    EXPECT_EQ(groups[3].First, t.ArtilleryFirst);
    EXPECT_EQ(groups[3].End, t.ArtilleryEnd);
    EXPECT_EQ(groups[4].End, t.EquipmentEnd);
    EXPECT_EQ(t.EquipmentEnd, t.Rows - 2) << "the last group closes right before END";
    // This also covers the first two groups, whose rows are not compared by number above.
    for (const auto& g : groups)
        EXPECT_STREQ(t.Table[g.End].Name, "NULL") << g.Title;
    // Separator rows carry the same filler numbers everywhere.
    for (int32_t r = 0; r < t.Rows; ++r) {
        const EquipmentEntry& e = t.Table[r];
        EXPECT_STREQ(e.Note, "");
        EXPECT_EQ(e.Spare, 0);
        if (std::strcmp(e.Name, "NULL") == 0 || std::strcmp(e.Name, "END") == 0) {
            EXPECT_EQ(e.Heat, 2);
            EXPECT_EQ(e.Damage, 3);
            EXPECT_EQ(e.LongRange, 3);
            EXPECT_EQ(e.Tons, 1.0);
            EXPECT_EQ(e.Crits, 1);
            EXPECT_EQ(e.AmmoPerTon, 0);
        }
    }
}

// With 66 rows END is row 65, so the last group must close at 64. A row added to a table shifts
// every later number of its line here.
INSTANTIATE_TEST_SUITE_P(
    AllTables, TableShapeTest,
    ::testing::Values(TableShape{TableIS, 66, {12, 30, 52}, 31, 46, 47, 51, 64},
                      TableShape{TableClan, 66, {17, 36, 54}, 37, 48, 49, 53, 64},
                      TableShape{Table3025, 28, {5, 11, 24}, 12, 19, 20, 23, 26}));

TEST(FindRowTest, NamesParenthesesAndMisses) {
    struct Case {
        EquipmentTable Table;
        const char* Text;
        int32_t Row;
    };
    // END is never found, and "NULL" gives the first separator, row 12, which is also EnergyEnd of
    // TableIS. Names must match whole and in case. Either parenthesis alone marks off the name,
    // and with both, the text before and after them is dropped.
    const Case cases[] = {
        {TableIS, "END", -1},
        {TableIS, "NULL", 12},
        {TableIS, "", -1},
        {TableIS, "medium laser", -1},
        {TableIS, "Targ.Comp", -1},
        {TableClan, "Targ.Comp", 63},
        {TableIS, "(Gauss Rifle", 19},
        {TableIS, "Gauss Rifle)", 19},
        {TableIS, "E:03: *<(Gauss Rifle) LT07", 19},
        {TableIS, "Large Laser", 4},
        {TableClan, "Large Laser", 8},
        {Table3025, "Large Laser", 1},
        {TableIS, "Large Lase", -1},
        {TableIS, "Large Laserx", -1},
        {TableClan, "Ultra AC/20", 35},
    };
    for (const Case& c : cases) {
        std::string copy = c.Text;
        EXPECT_EQ(FindRow(c.Table, copy.c_str()), c.Row) << c.Text;
        EXPECT_EQ(copy, c.Text) << "the caller's text is left as it was";
    }
}

// The shipped tables are looked up through an index, any other table by a walk: both must
// answer what a walk answers, the first of equal names ("NULL") included.
TEST(FindRowTest, IndexAnswersAsTheWalk) {
    static const EquipmentEntry own[] = {
        {"", "Sword", 0, 0, 0, 0, 0, 0, 1.0, 1, 0, 0},
        {"", "NULL", 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0},
        {"", "Sword", 0, 0, 0, 0, 0, 0, 2.0, 2, 0, 0},
        {"", "END", 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0},
    };
    for (EquipmentTable table : {TableIS, TableClan, Table3025, EquipmentTable{own}}) {
        for (int32_t row = 0; std::strcmp(table[row].Name, "END") != 0; ++row) {
            int32_t first = 0;
            while (std::strcmp(table[first].Name, table[row].Name) != 0)
                ++first;
            EXPECT_EQ(FindRowNamed(table, table[row].Name), first) << table[row].Name;
            EXPECT_EQ(FindRow(table, table[row].Name), first) << table[row].Name;
            // A name over sixteen characters that differs from a row's only between its first
            // and last eight is told apart by those characters alone.
            std::string other = table[row].Name;
            if (other.size() <= 16) continue;
            other[8] = other[8] == '#' ? '%' : '#';
            int32_t walked = 0;
            while (std::strcmp(table[walked].Name, "END") != 0 && other != table[walked].Name)
                ++walked;
            if (std::strcmp(table[walked].Name, "END") == 0) walked = -1;
            EXPECT_EQ(FindRowNamed(table, other), walked) << other;
        }
        EXPECT_EQ(FindRowNamed(table, "END"), -1);
        EXPECT_EQ(FindRowNamed(table, "Swor"), -1);
        EXPECT_EQ(FindRowNamed(table, std::string_view("Sword\0", 6)), -1);
    }
}

TEST(FindRowTest, SameNameDiffersByTable) {
    // Rows 4 and 8 are where the test of names finds "Large Laser" in TableIS and TableClan, and
    // row 35 is "Ultra AC/20". A look-up in the wrong table would therefore give wrong tons and
    // crits.
    EXPECT_EQ(TableIS[4].Tons, 5.0);
    EXPECT_EQ(TableIS[4].Crits, 2);
    EXPECT_EQ(TableClan[8].Tons, 4.0);
    EXPECT_EQ(TableClan[8].Crits, 1);
    EXPECT_EQ(TableClan[35].MediumRange, 8);
}

TEST(LocationTest, CodesAndIndices) {
    const char* codes[] = {"HD", "LA", "LT", "CT", "RT", "RA", "LL", "RL", "LR", "CR", "RR"};
    // Code and index must undo each other for all eleven places.
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_STREQ(LocationCode(i), codes[i]);
        EXPECT_EQ(LocationIndex(codes[i]), i);
    }
    struct Case {
        const char* Text;
        int32_t Index;
    };
    // Only the first two characters count, and their case matters: "LT07" and "LTX" give 2, "lt"
    // gives -1. A single letter is too short.
    const Case cases[] = {{"XX", -1}, {"LT07", 2}, {"LTX", 2}, {"lt", -1},
                          {"L", -1},  {"", -1},    {"RR1", 10}};
    for (const Case& c : cases)
        EXPECT_EQ(LocationIndex(c.Text), c.Index) << c.Text;
    EXPECT_EQ(LocationIndex(nullptr), -1);
    // An index out of range on either side gives "XX", which itself reads back as -1.
    EXPECT_STREQ(LocationCode(11), "XX");
    EXPECT_STREQ(LocationCode(-1), "XX");
}

TEST(ConstructionTablesTest, StructureAndEngineSamples) {
    // The engine table has one entry for every step of five, so 100 is entry 20 and 400 is entry
    // 80.
    EXPECT_EQ(EngineWeightTable[20 / 5], 0.5);
    EXPECT_EQ(EngineWeightTable[100 / 5], 3.0);
    EXPECT_EQ(EngineWeightTable[400 / 5], 52.5);
    EXPECT_EQ(EngineWeightTable[200 / 5], 8.5);
    const int32_t* row20 = StructureTable[4];
    // Columns 0, 1 and 3 count twice and column 2 once. With the fixed 3 the sum is 33, so the row
    // itself must contribute 30.
    EXPECT_EQ(3 + 2 * row20[0] + 2 * row20[1] + row20[2] + 2 * row20[3], 33);
    EXPECT_EQ(StructureTable[20][0], 17);
    EXPECT_EQ(StructureTable[20][3], 21);
    EXPECT_STREQ(SlotNames[0], "------");
    EXPECT_STREQ(SlotNames[20], "CASE");
}

} // namespace
