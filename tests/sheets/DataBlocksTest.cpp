// The critical hit table, the weapons inventory and the ammunition list on a recording canvas.
#include "../files/TestDesigns.h"
#include "sheets/RecordingCanvas.h"
#include "sheets/SheetParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using Kind = CanvasOp::Kind;
using test::Mount;

MechDesign NewFor(int32_t tech) {
    MechDesign d;
    NewDesign(d, tech, ForLoading::No);
    return d;
}

// Runs one drawing function alone, with default options, and returns what it drew in drawing
// order. The helpers below rely on that order to tell lines and rows apart.
RecordingCanvas DrawStep(const MechDesign& d, void (*step)(const SheetContext&),
                         SheetPlacement place = {0, 0, 1.0}) {
    RecordingCanvas canvas;
    const SheetOptions options;
    const SheetContext sheet{d, options, place, SheetStyle::For(options), canvas};
    step(sheet);
    return canvas;
}

// The critical hit table's lines, location by location.
std::vector<std::vector<CanvasOp>> TableLines(const MechDesign& d,
                                              SheetPlacement place = {0, 0, 1.0}) {
    const RecordingCanvas c = DrawStep(d, DrawCriticalTable, place);
    const std::vector<CanvasOp> texts = c.OfKind(Kind::Text);
    // The canvas gives one flat list of texts. It is cut up by each location's slot capacity, so
    // the table has to draw one text a slot, location by location in index order.
    std::vector<std::vector<CanvasOp>> out(LocationCount);
    size_t next = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        for (int32_t i = 0; i < SlotCapacity(d, loc) && next < texts.size(); ++i)
            out[loc].push_back(texts[next++]);
    // Catches texts left over after the last location. With too few texts the loop stops early
    // instead, and the later locations come back short.
    EXPECT_EQ(next, texts.size());
    return out;
}

// One mark a line: T, F, E for the fill-ins, - for an empty line, C for CASE (all grey), x for
// any other line (black). A line in the wrong colour for its mark shows as '?'.
std::string Marks(const std::vector<CanvasOp>& lines) {
    std::string out;
    for (const CanvasOp& op : lines) {
        const std::string& t = op.Text;
        char mark = 'x';
        if (t.find("--TSM--") != std::string::npos)
            mark = 'T';
        else if (t.find("--Ferro--") != std::string::npos)
            mark = 'F';
        else if (t.find("--Endo--") != std::string::npos)
            mark = 'E';
        else if (t.find("------") != std::string::npos)
            mark = '-';
        else if (t.find("CASE") != std::string::npos)
            mark = 'C';
        // The whole font is compared, so a wrong face, size or weight gives '?' too, not only a
        // wrong colour.
        const Colour ink = mark == 'x' ? Black : Grey;
        out += op.Font == SheetFont{"HelmetCondensed", 8, true, ink} ? mark : '?';
    }
    return out;
}

// Build may be null when a new design needs no changes. Flags are kept apart from it because they
// are set only after it has run.
struct FillInCase {
    const char* Name;
    int32_t Tech;
    uint32_t Flags;
    std::function<void(MechDesign&)> Build;
    std::map<int32_t, std::string> Expected; // locations not named read as a new design's
};

// A new design's lines: heat sinks fill the first five slots of each side torso.
const std::string NewDesignMarks[LocationCount] = {"xxxxx-",       "xxxx--------", "xxxxx-------",
                                                   "xxxxxxxxxx--", "xxxxx-------", "xxxx--------",
                                                   "xxxx--",       "xxxx--"};

TEST(CriticalTable, FillInsTakeTheFirstEmptySlotsInTheirOrders) {
    // An IS Ferro or Endo needs 14 lines, a Clan one 7, and TSM 6 for both. Ferro begins in LT and
    // Endo in RT, which the Clan row with all three shows. In the IS row with all three, Endo
    // finds the side torsos full and takes 2 in CT, 8 in RA and the last 4 in LA.
    const FillInCase cases[] = {
        {"IS Endo alone: RT, then LT",
         TechIS,
         FlagEndo,
         nullptr,
         {{LocRT, "xxxxxEEEEEEE"}, {LocLT, "xxxxxEEEEEEE"}}},
        {"Clan Endo alone: 7 in RT", TechClan, FlagEndo, nullptr, {{LocRT, "xxxxxEEEEEEE"}}},
        {"TSM in legs and arms first, Ferro in the side torsos",
         TechIS,
         FlagTSM | FlagFerro,
         nullptr,
         {{LocLL, "xxxxTT"},
          {LocRL, "xxxxTT"},
          {LocLA, "xxxxTT------"},
          {LocLT, "xxxxxFFFFFFF"},
          {LocRT, "xxxxxFFFFFFF"}}},
        {"Endo offers what TSM and Ferro left",
         TechIS,
         FlagTSM | FlagFerro | FlagEndo,
         nullptr,
         {{LocLL, "xxxxTT"},
          {LocRL, "xxxxTT"},
          {LocLA, "xxxxTTEEEE--"},
          {LocLT, "xxxxxFFFFFFF"},
          {LocRT, "xxxxxFFFFFFF"},
          {LocCT, "xxxxxxxxxxEE"},
          {LocRA, "xxxxEEEEEEEE"}}},
        {"Clan halves Ferro and Endo, not TSM",
         TechClan,
         FlagTSM | FlagFerro | FlagEndo,
         nullptr,
         {{LocLL, "xxxxTT"},
          {LocRL, "xxxxTT"},
          {LocLA, "xxxxTT------"},
          {LocLT, "xxxxxFFFFFFF"},
          {LocRT, "xxxxxEEEEEEE"}}},
        {"more reserved than free: the rest is dropped",
         TechIS,
         FlagFerro | FlagEndo,
         [](MechDesign& d) {
             test::SetChassis(d, 100, 3);
             // One slot stays free in each torso side and arm. With CT, the legs and the head that
             // makes 4 + 2 + 4 + 1 = 11 free slots, fewer than the 14 Ferro wants, so Endo gets no
             // line at all.
             for (int32_t loc : {LocLT, LocRT, LocLA, LocRA})
                 while (d.FreeSlots[loc] > 1)
                     ASSERT_EQ(Mount(d, "MG", loc), ResultOk);
         },
         {{LocLT, "xxxxxxxxxxxF"},
          {LocRT, "xxxxxxxxxxxF"},
          {LocCT, "xxxxxxxxxxFF"},
          {LocLA, "xxxxxxxxxxxF"},
          {LocRA, "xxxxxxxxxxxF"},
          {LocLL, "xxxxFF"},
          {LocRL, "xxxxFF"},
          {LocHD, "xxxxxF"}}},
        {"CASE is grey and keeps its line",
         TechIS,
         0,
         [](MechDesign& d) { ASSERT_EQ(Mount(d, "CASE", LocLT), ResultOk); },
         {{LocLT, "xxxxxC------"}}},
    };
    for (const FillInCase& k : cases) {
        SCOPED_TRACE(k.Name);
        MechDesign d = NewFor(k.Tech);
        if (k.Build) k.Build(d);
        // Only now, so Build mounts its items on a design without these flags, and the table has
        // to fit the fill-ins around whatever is there.
        d.Flags |= k.Flags;
        const auto lines = TableLines(d);
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const auto named = k.Expected.find(loc);
            // Locations not named are compared too, so a fill-in that strays into one of them
            // fails the case.
            const std::string expected =
                named != k.Expected.end() ? named->second : NewDesignMarks[loc];
            EXPECT_EQ(Marks(lines[loc]), expected) << LocationCode(loc);
        }
    }
}

// The counts behind the lines: nothing is placed twice and nothing beyond the free slots.
TEST(CriticalTable, FillInCountsStayWithinTheFreeSlots) {
    MechDesign d = NewFor(TechIS);
    d.Flags |= FlagTSM | FlagFerro | FlagEndo;
    const FillIns f = CountFillIns(d);
    int32_t total = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        EXPECT_LE(f.TSM[loc] + f.Ferro[loc] + f.Endo[loc], d.FreeSlots[loc]);
        total += f.TSM[loc] + f.Ferro[loc] + f.Endo[loc];
    }
    // TSM 6, Ferro 14 and Endo 14 make 34 of a new design's 37 free slots, so nothing is dropped.
    // The three left over are one in the head and two in LA.
    EXPECT_EQ(total, 6 + 14 + 14);
    EXPECT_EQ(f.Endo[LocLA], 4);
}

TEST(CriticalTable, LinesAreNumberedInGroupsOfSixWithAGap) {
    MechDesign d = NewFor(TechIS);
    d.Flags |= FlagEndo;
    // An odd scale: each step down is added to the converted line above and truncated again.
    const auto lines = TableLines(d, {12, 34, 0.7});
    // A step is 25 units, 17.5 at this scale. Truncating after each one makes every step 17, so
    // the sixth line is at 1002; multiplying once would give 917 + 87.5, truncated to 1004.
    const std::vector<int32_t> head = {917, 934, 951, 968, 985, 1002};
    // Between the sixth and seventh line the step is 25 instead of 17, the gap between the two
    // groups.
    const std::vector<int32_t> twelve = {1113, 1130, 1147, 1164, 1181, 1198,
                                         1223, 1240, 1257, 1274, 1291, 1308};
    ASSERT_EQ(lines[LocHD].size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[LocHD][i].X1, 346);
        EXPECT_EQ(lines[LocHD][i].Y1, head[i]);
        EXPECT_EQ(lines[LocHD][i].Text.substr(0, 4), std::to_string(i + 1) + ".  ");
    }
    // The number takes four characters, and the label brings a leading space of its own. The
    // fill-ins have none, so --Endo-- starts one column further left than Cockpit or an empty
    // line.
    EXPECT_EQ(lines[LocHD][2].Text, "3.   Cockpit");
    EXPECT_EQ(lines[LocHD][5].Text, "6.   ------");
    ASSERT_EQ(lines[LocLT].size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(lines[LocLT][i].X1, 106);
        EXPECT_EQ(lines[LocLT][i].Y1, twelve[i]);
        // The numbers start again at 1 after six lines: index 6 gives 6 % 6 + 1 = 1.
        EXPECT_EQ(lines[LocLT][i].Text.substr(0, 4), std::to_string(i % 6 + 1) + ".  ");
    }
    EXPECT_EQ(lines[LocLT][0].Text, "1.   Heat Sink");
    // Index 5 is the first slot after the five heat sinks, and the fill-ins run on across the gap
    // into the second group.
    EXPECT_EQ(lines[LocLT][5].Text, "6.  --Endo--");
    EXPECT_EQ(lines[LocLT][6].Text, "1.  --Endo--");
}

TEST(CriticalTable, QuadArmsShowSixLines) {
    MechDesign d = NewFor(TechIS);
    test::SwitchQuad(d);
    const auto lines = TableLines(d);
    for (int32_t loc : {LocLA, LocRA, LocLL, LocRL, LocHD})
        EXPECT_EQ(lines[loc].size(), 6u) << LocationCode(loc);
    EXPECT_EQ(lines[LocLT].size(), 12u);
    EXPECT_EQ(std::make_pair(lines[LocRA][0].X1, lines[LocRA][0].Y1), std::make_pair(784, 1155));
    EXPECT_EQ(lines[LocRA][5].Text.substr(0, 2), "6.");
    // Five steps of 25 below 1155; with a single group of six there is no gap to add.
    EXPECT_EQ(std::make_pair(lines[LocRA][5].X1, lines[LocRA][5].Y1), std::make_pair(784, 1280));
}

TEST(CountSameLines, CountsOnlyAtTheFirstOfIdenticalLines) {
    MechDesign d = NewFor(TechIS);
    test::SetChassis(d, 60, 4);
    ASSERT_EQ(Mount(d, "Medium Laser", LocRA), ResultOk);
    ASSERT_EQ(Mount(d, "Medium Laser", LocRA), ResultOk);
    // Makes sure the lasers start at slot 4, the first one free in the arm, as the counts below
    // assume.
    ASSERT_EQ(SlotLabel(d, LocRA, 4), " Medium Laser");
    EXPECT_EQ(CountSameLines(d, LocRA, 4), 2);
    // A repeat of an earlier line gives -1, so a caller going through the slots meets each set of
    // equal lines once, with its full count at the first.
    EXPECT_EQ(CountSameLines(d, LocRA, 5), -1);
    EXPECT_EQ(CountSameLines(d, LocRA, 0), 1);
    // Four slots of the arm are taken from the start and two by the lasers, which leaves 6 of 12.
    // A leg holds only six lines, so its empty ones from slot 4 on number 2.
    EXPECT_EQ(CountSameLines(d, LocRA, 6), 6); // the empty lines
    // Lines past a location's capacity are not part of it.
    EXPECT_EQ(CountSameLines(d, LocLL, 4), 2);
}

// The inventory and ammunition rows as "y: text | text | text", texts of one row in order.
std::vector<std::string> Rows(const MechDesign& d) {
    const RecordingCanvas c = DrawStep(d, DrawInventory);
    std::vector<std::string> rows;
    // Matches no row that is drawn, so the first text opens a row and rows.back() is never asked
    // of an empty list.
    int32_t y = -1;
    for (const CanvasOp& op : c.OfKind(Kind::Text)) {
        EXPECT_EQ(op.Font, (SheetFont{"HelmetCondensed", 8, true, Black}));
        EXPECT_EQ(op.BrushColour, White);
        // Texts join a row only while they follow one another at the same height, so a row's
        // quantity, name and location have to be drawn together.
        if (op.Y1 == y) {
            rows.back() += " | " + op.Text;
        } else {
            rows.push_back(std::to_string(op.Y1) + ": " + op.Text);
            y = op.Y1;
        }
    }
    return rows;
}

struct InventoryCase {
    const char* Name;
    std::function<void(MechDesign&)> Build;
    std::vector<std::string> Expected;
};

// A failed assertion returns only from this helper, not from the test, which is why the loop over
// the cases asks HasFatalFailure after Build.
void Mounted(MechDesign& d, const char* name, int32_t loc, AddMode mode = ModeItem) {
    ASSERT_EQ(Mount(d, name, loc, mode), ResultOk) << name << " in " << LocationCode(loc);
}

// Turns the item mounted last, so it has to follow that mount directly and needs at least one
// item. The bit is added to Extra without touching what else is stored there.
void MakeRear(MechDesign& d) {
    d.Items[d.ItemCount - 1].Extra |= RearBit;
}

TEST(Inventory, LinesQuantitiesAndLocations) {
    const InventoryCase cases[] = {
        {"nothing mounted", [](MechDesign&) {}, {"365: AMMO"}},
        {"two forward lasers in one arm",
         [](MechDesign& d) {
             Mounted(d, "Medium Laser", LocRA);
             Mounted(d, "Medium Laser", LocRA);
         },
         {"340: 2 | Medium Laser | RA", "390: AMMO"}},
        {"a forward and a rear copy",
         [](MechDesign& d) {
             Mounted(d, "Medium Laser", LocRA);
             Mounted(d, "Medium Laser", LocRA);
             MakeRear(d);
         },
         {"340: 1 | Medium Laser | RA", "365: 1 | Medium Laser | RA (R)", "415: AMMO"}},
        {"rear-facing in the centre torso",
         [](MechDesign& d) {
             Mounted(d, "Small Laser", LocCT);
             MakeRear(d);
         },
         {"340: 1 | Small Laser | CT (R)", "390: AMMO"}},
        {"the same weapon in two locations",
         [](MechDesign& d) {
             Mounted(d, "Medium Laser", LocRA);
             Mounted(d, "Medium Laser", LocLA);
         },
         {"340: 1 | Medium Laser | LA", "365: 1 | Medium Laser | RA", "415: AMMO"}},
        {"two launchers of two slots each, one with its Artemis unit first",
         [](MechDesign& d) {
             Mounted(d, "LRM 10", LocLT);
             d.Flags |= FlagArtemisL;
             Mounted(d, "LRM 10", LocRT);
             Mounted(d, "LRM 10", LocRT);
         },
         {"340: 1 | LRM 10 | LT", "365: 2 | LRM 10 | RT", "415: AMMO"}},
        {"a weapon spread over two locations is listed once as one",
         [](MechDesign& d) {
             Mounted(d, "AC/20", LocLA);
             ASSERT_EQ(CountSlots(d, LocLT, d.Slots[LocLA][4]), 2);
         },
         {"340: 1 | AC/20 | LA/LT", "390: AMMO"}},
        {"a spread weapon's lines do not hide an identical weapon in its second location",
         [](MechDesign& d) {
             test::SetChassis(d, 80, 4);
             Mounted(d, "AC/20", LocLA);
             Mounted(d, "AC/20", LocLT);
             ASSERT_EQ(SlotLabel(d, LocLT, 1), SlotLabel(d, LocLT, 2));
         },
         {"340: 1 | AC/20 | LA/LT", "365: 1 | AC/20 | LT", "415: AMMO"}},
        {"a hatchet a file gave fewer slots than its tonnage asks for is still there",
         [](MechDesign& d) {
             Mounted(d, "Hatchet", LocRA);
             ClearSlots(d, LocRA, 1, d.Slots[LocRA][4]);
         },
         {"340: 1 | Hatchet | RA", "390: AMMO"}},
        {"ammunition: tons in one location add up, each location its own line",
         [](MechDesign& d) {
             Mounted(d, "SRM 4", LocLT);
             Mounted(d, "SRM 4", LocLT, ModeAmmo);
             Mounted(d, "SRM 4", LocLT, ModeAmmo);
             Mounted(d, "SRM 4", LocRT, ModeAmmo);
             Mounted(d, "MG", LocRT, ModeAmmoHalf);
         },
         {"340: 1 | SRM 4 | LT", "390: AMMO", "415:     SRM 4 (50)", "440:     SRM 4 (25)",
          "465:     MG (100)"}},
    };
    for (const InventoryCase& k : cases) {
        SCOPED_TRACE(k.Name);
        MechDesign d = NewFor(TechIS);
        test::SetChassis(d, 60, 4);
        k.Build(d);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Rows(d), k.Expected);
    }
}

TEST(Inventory, TheScoutsSheet) {
    const MechDesign d = test::BuildScout();
    const std::vector<std::string> expected = {
        "340: 1 | Medium Laser | LA", "365: 1 | SRM 4 | LT", "390: 1 | Small Laser | CT (R)",
        "415: 1 | Medium Laser | RA", "465: AMMO",           "490:     SRM 4 (25)"};
    EXPECT_EQ(Rows(d), expected);
    // Quantity, name and location stand in their columns.
    const RecordingCanvas c = DrawStep(d, DrawInventory, {100, 0, 0.5});
    const std::vector<CanvasOp> texts = c.OfKind(Kind::Text);
    // Guards the indexing below; the first three texts are the first row's quantity, name and
    // location.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].X1, 730);
    EXPECT_EQ(texts[1].X1, 760);
    EXPECT_EQ(texts[2].X1, 845);
    // The first row's 340 at half scale; the origin adds its 100 to x only.
    EXPECT_EQ(texts[0].Y1, 170);
}

} // namespace
} // namespace kestrel
