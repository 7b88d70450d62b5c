// Designs for the file tests, built the way the editor builds them, and checks of the slot
// invariants that every loaded design must keep.
#pragma once

#include "Consistency.h"
#include "files/DesignFile.h"
#include "model/MechDesign.h"
#include "model/Slots.h"
#include "model/Weight.h"
#include "tests/ReadFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kestrel::test {

inline std::string FixturePath(const std::string& name) {
    return std::string(KESTREL_FIXTURES) + "/" + name;
}

inline std::string ReadFixture(const std::string& name) {
    return ReadFile(FixturePath(name));
}

// The Scout example file, with LF line ends (Crlf gives its bytes).
constexpr const char* ScoutText = "N:Scout\n"
                                  "W:20:20.0\n"
                                  "M:6\n"
                                  "X: LL LH RL RH\n"
                                  "F:\n"
                                  "J:2  LL RL\n"
                                  "H:10: LT RT RT RT RT RT\n"
                                  "A:2.5: HD8 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1\n"
                                  "E:00: (Medium Laser) RA01\n"
                                  "E:01: (Medium Laser) LA01\n"
                                  "E:02: <(Small Laser) CT01\n"
                                  "E:03: (SRM 4) LT01\n"
                                  "E:04: @(SRM 4) LT025\n";

// text with the line that starts with prefix replaced (or removed when line is empty).
inline std::string WithLine(std::string text, const std::string& prefix, const std::string& line) {
    const bool first = text.rfind(prefix, 0) == 0;
    const size_t found = first ? 0 : text.find("\n" + prefix);
    EXPECT_NE(found, std::string::npos) << prefix;
    if (found == std::string::npos) return text;
    const size_t at = first ? 0 : found + 1;
    const size_t end = text.find('\n', at) + 1;
    text.replace(at, end - at, line.empty() ? "" : line + "\n");
    return text;
}

inline std::string ScoutWith(const std::string& prefix, const std::string& line) {
    return WithLine(ScoutText, prefix, line);
}

// LF line ends to CR LF, for writing expected file bytes readably.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Mounts a catalogue row as a catalogue drag would: the row's tons and slots, plus the Artemis
// unit a launcher takes while its option is on.
inline Result Mount(MechDesign& d, const char* name, int32_t loc, AddMode mode = ModeItem) {
    const int32_t row = FindRow(d, name);
    EXPECT_GE(row, 0) << name;
    return AddItem(d, row, loc, mode);
}

// The slot code of an item entry as its slots carry it.
inline int32_t ItemCode(int32_t entry) {
    return entry | ItemBit;
}

// Tonnage and walking MP, with the heat sinks the engine cannot hold moved to LT and RT the way
// the chassis settings keep them.
inline void SetChassis(MechDesign& d, double tons, int32_t walk) {
    d.Tonnage = tons;
    ResetInternal(d);
    d.WalkMP = walk;
    d.RunMP = RunMPFor(walk);
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        ClearSlots(d, loc, MaxSlots, SlotHeatSink);
    const int32_t per = SlotsPerHeatSink(d);
    int32_t outside = std::max(d.HeatSinks - EngineHeatSinks(d), 0);
    for (int32_t loc : {LocLT, LocRT}) {
        const int32_t n = std::min(outside, d.FreeSlots[loc] / per);
        FillSlots(d, loc, n * per, SlotHeatSink);
        outside -= n;
    }
    d.Weight = ComputeWeight(d);
}

// The options as the editor switches them on, before anything is mounted.
inline void SwitchXL(MechDesign& d) {
    d.Flags |= FlagXL;
    FillSlots(d, LocLT, XLSideSlots(d), SlotEngine);
    FillSlots(d, LocRT, XLSideSlots(d), SlotEngine);
    d.Weight = ComputeWeight(d);
}

inline void SwitchQuad(MechDesign& d) {
    d.Flags |= FlagQuad;
    ResetSlots(d);
    ResetInternal(d);
}

// The design's number of a validation result, for tables that list results by number.
inline int32_t Code(Validation result) {
    return static_cast<int32_t>(result);
}

inline void SetArmour(MechDesign& d, double tons, std::initializer_list<int32_t> points) {
    d.ArmourTons = tons;
    std::copy(points.begin(), points.end(), d.Armour);
    d.Weight = ComputeWeight(d);
}

// Pod-marks every slot of an item (or of a launcher and its Artemis unit) in one location.
inline void PodItem(MechDesign& d, int32_t loc, int32_t entry,
                    ArtemisKind artemisKind = ArtemisKind::None) {
    SetPodState(d, loc, 0, artemisKind, ItemCode(entry) | PodBit, ItemCode(entry));
}

// The design of the Scout example file, built through the model.
inline MechDesign BuildScout() {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::No);
    SetName(d, "Scout");
    SetChassis(d, 20.0, 6);
    // Six outside heat sinks: one in LT, five in RT.
    EXPECT_EQ(CountSlots(d, LocLT, SlotHeatSink), 6);
    ClearSlots(d, LocLT, 5, SlotHeatSink);
    FillSlots(d, LocRT, 5, SlotHeatSink);
    EXPECT_EQ(Mount(d, "Jumpjet", LocLL), ResultOk);
    EXPECT_EQ(Mount(d, "Jumpjet", LocRL), ResultOk);
    SetArmour(d, 2.5, {8, 4, 4, 6, 4, 4, 4, 3, 1, 1, 1});
    EXPECT_EQ(Mount(d, "Medium Laser", LocRA), ResultOk);
    EXPECT_EQ(Mount(d, "Medium Laser", LocLA), ResultOk);
    EXPECT_EQ(Mount(d, "Small Laser", LocCT), ResultOk);
    d.Items[2].Extra |= RearBit;
    EXPECT_EQ(Mount(d, "SRM 4", LocLT), ResultOk);
    EXPECT_EQ(Mount(d, "SRM 4", LocLT, ModeAmmo), ResultOk);
    return d;
}

inline void ExpectConsistent(const MechDesign& d) {
    EXPECT_EQ(DesignProblem(d), "");
}

// The codes of a location, sorted: what a file keeps of it (not the order).
inline std::vector<int32_t> SortedSlots(const MechDesign& d, int32_t loc) {
    std::vector<int32_t> codes(d.Slots[loc], d.Slots[loc] + MaxSlots);
    std::sort(codes.begin(), codes.end());
    return codes;
}

inline std::string ReportsText(const std::vector<LoadReport>& reports) {
    std::ostringstream out;
    for (const LoadReport& r : reports)
        out << r.Caption << ": " << r.Text << "\n";
    return out.str();
}

// A row of a table of design texts: what it shows, the text with LF line ends (read with CR LF),
// the result the validation gives, and what else to check on the design and the reports.
struct ReadCase {
    const char* What;
    std::string Text;
    int32_t Result;
    std::function<void(const MechDesign&, const std::vector<LoadReport>&)> Check;
};

inline void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.What;
}

// Reads the row's text, and checks the result, the slot invariants and the row's own check.
inline void ExpectReads(const ReadCase& c) {
    MechDesign d{};
    std::vector<LoadReport> reports;
    EXPECT_EQ(Code(ReadDesign(d, Crlf(c.Text), reports)), c.Result) << ReportsText(reports);
    ExpectConsistent(d);
    if (c.Check) c.Check(d, reports);
}

} // namespace kestrel::test
