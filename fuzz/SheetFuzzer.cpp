// Reads arbitrary bytes as a design file and, for every design the program would print (a
// valid one), draws its record sheet on the recording canvas: as a whole page and as a lance
// quadrant, plain or ink-saving as the first byte says. Every drawing must finish without a
// sanitizer's word and leave the design as it was.
#include "files/DesignFile.h"
#include "sheets/RecordSheet.h"
#include "sheets/RecordingCanvas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace kestrel;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    MechDesign d{};
    std::vector<LoadReport> reports;
    if (ReadDesign(d, input, reports) != Validation::Valid) return 0;
    const MechDesign before = d;

    const SheetOptions options{(choice & 1) != 0, (choice & 2) != 0};
    // A whole page at 300 dpi (1700 sheet units on 2400 pixels), or a quadrant at half that.
    const SheetPlacement place = options.Lance ? SheetPlacement{1200, 1600, 2400.0 / 1700 / 2}
                                               : SheetPlacement{0, 0, 2400.0 / 1700};
    RecordingCanvas canvas;
    DrawRecordSheet(d, options, place, canvas);
    if (canvas.Ops.empty()) Fail("a sheet with nothing drawn");
    if (!(d == before)) Fail("drawing the sheet changed the design");
    return 0;
}
