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

void CheckDesign(const MechDesign& d, Validation result, const std::vector<LoadReport>& reports) {
    const auto code = static_cast<int32_t>(result);
    if (code < 0 || code > 7) Fail("result outside 0..7");
    if (reports.size() > MaxLoadReports + 1) Fail("too many reports");
    const std::string problem = test::DesignProblem(d);
    if (!problem.empty()) Fail("broken design", problem);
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
