// Feeds arbitrary bytes to the design reader, validates what it made and writes it back; every
// design the reader makes must keep the slot invariants, and a file the writer made must read
// back into the same file.
#include "files/DesignFile.h"
#include "tests/files/Consistency.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kestrel;

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "finding: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The reader hands the editor only values its controls can show, but for the tonnage.
void CheckRanges(const MechDesign& d) {
    // The tonnage stays as written, up to the reader's number limit: the validation tells.
    if (d.Tonnage < 0.0 || d.Tonnage > 1000000.0) Fail("tonnage outside 0..1000000");
    if (d.WalkMP < 1 || d.WalkMP > 30) Fail("walking MP outside 1..30");
    if (d.HeatSinks < 10 || d.HeatSinks > 50) Fail("heat sinks outside 10..50");
    if (!(d.ArmourTons >= 0.0 && d.ArmourTons <= 50.0)) Fail("armour tons outside 0..50");
    for (int32_t points : d.Armour) {
        if (points < 0) Fail("negative armour");
    }
    for (int32_t k = 0; k < d.ItemCount; ++k) {
        const ItemEntry& item = d.Items[k];
        if (item.Row != FreeItem && (item.Row & AmmoBit) != 0 && item.Extra < 0)
            Fail("negative shots");
    }
}

void CheckDesign(const MechDesign& d, Validation result, const std::vector<LoadReport>& reports) {
    const auto code = static_cast<int32_t>(result);
    if (code < 0 || code > 7) Fail("result outside 0..7");
    if (reports.size() > MaxLoadReports + 1) Fail("too many reports");
    const std::string problem = test::DesignProblem(d);
    if (!problem.empty()) Fail("broken design", problem);
    CheckRanges(d);
}

void CheckLines(const std::string& bytes) {
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) Fail("written line without CR LF", bytes);
        if (end - start > MaxLineLength) Fail("written line longer than the reader reads", bytes);
        start = end + 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MechDesign first{};
    std::vector<LoadReport> reports;
    CheckDesign(first, ReadDesign(first, input, reports), reports);
    const std::string once = WriteDesign(first);
    CheckLines(once);

    MechDesign second{};
    CheckDesign(second, ReadDesign(second, once, reports), reports);
    const std::string twice = WriteDesign(second);
    CheckLines(twice);

    // What the writer wrote from a design of its own file reads back to the same bytes,
    // unless the reader had to cut something.
    MechDesign third{};
    const Validation result = ReadDesign(third, twice, reports);
    CheckDesign(third, result, reports);
    if (reports.empty() && WriteDesign(third) != twice)
        Fail("write, read, write changed the file", twice + "----\n" + WriteDesign(third));
    return 0;
}
