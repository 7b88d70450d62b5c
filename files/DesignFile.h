// The .mch design file: its name, its exact bytes, the lenient bounded reader and validation.
#pragma once

#include "model/MechDesign.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Something the reader met that the player should hear about; the caller decides how to show
// it (the editor shows a box with this caption and text).
struct LoadReport {
    std::string Caption; // "Badloc" for an H token that is no body location; "Cut" for a cut token
    std::string Text;
};

extern const char* const ValidationMessages[8];

// "IS/055-Alpha_Mk_II.mch" and the like, relative to the working directory.
std::string DesignFileName(const MechDesign& d);
// The exact bytes of the design's file, CR LF after every line.
std::string WriteDesign(const MechDesign& d);
// Reads file contents into d (replacing it) and returns ValidateDesign's result, 0..7.
int32_t ReadDesign(MechDesign& d, std::string_view bytes, std::vector<LoadReport>& reports);
// Reads the file at path; -1 when it cannot be opened (d untouched), else as ReadDesign.
int32_t LoadDesign(MechDesign& d, const std::string& path, std::vector<LoadReport>& reports);
// Recomputes Weight and checks the design: 0 valid, 1..7 the first rule broken.
int32_t ValidateDesign(MechDesign& d);

} // namespace kestrel
