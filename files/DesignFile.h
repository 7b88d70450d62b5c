// The .mch design file: its name, its exact bytes, the lenient bounded reader and validation.
#pragma once

#include "model/MechDesign.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Something the reader met that the player should hear about; the caller decides how to show
// it (the editor shows a box with this caption and text).
struct LoadReport {
    // "Badloc": an H token that is no body location, Text the rest of the line from it on.
    // "Cut": a line cut to MaxLineLength, or a token cut to (or skipped for want of) the free
    //        slots of its location, Text naming the record and the location.
    // "Skipped": records before the F record that the F record could not keep.
    // "More": how many reports past MaxLoadReports were left out.
    std::string Caption;
    std::string Text;
};

extern const char* const ValidationMessages[8];

// An option of the F record: its flag and its token (with the leading space), in written order.
struct OptionToken {
    uint32_t Flag;
    const char* Token;
};
extern const std::array<OptionToken, 10> OptionTokens;

// The reader keeps at most this many reports; one more says how many it left out.
constexpr size_t MaxLoadReports = 100;
// Characters of a line that the reader looks at; the rest of a longer line is cut off.
constexpr size_t MaxLineLength = 254;

// "IS/055-Alpha_Mk_II.mch" and the like, relative to the working directory.
std::string DesignFileName(const MechDesign& d);
// The exact bytes of the design's file, CR LF after every line.
std::string WriteDesign(const MechDesign& d);
// Reads file contents into d (replacing it) and returns ValidateDesign's result, 0..7.
// reports is emptied first and then holds what the reader met.
int32_t ReadDesign(MechDesign& d, std::string_view bytes, std::vector<LoadReport>& reports);
// Reads the file at path; -1 when it cannot be opened (d untouched), else as ReadDesign.
int32_t LoadDesign(MechDesign& d, const std::string& path, std::vector<LoadReport>& reports);
// Recomputes Weight and checks the design: 0 valid, 1..7 the first rule broken.
int32_t ValidateDesign(MechDesign& d);

} // namespace kestrel
