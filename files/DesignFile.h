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
    // "Range": a value no editor control can show (walking MP, heat sinks, armour tons outside
    //          their ranges, armour points or shots below 0, any number above 1,000,000),
    //          brought to the nearest one it can, Text naming the record and both values. The
    //          tonnage is kept as written (up to 1,000,000): the validation tells one outside
    //          the weight classes.
    // "Armour": more armour points placed than the armour tons buy.
    // "Slots": fewer free critical slots than Endo Steel, Ferro-Fibrous and TSM need.
    // "More": how many reports past MaxLoadReports were left out.
    // "Refused": why LoadDesign could not open the file (the only report then).
    std::string Caption;
    std::string Text;
};

// The result of checking a design: valid, or the first rule it breaks. LoadDesign alone also
// answers CannotOpen.
enum class Validation : int32_t {
    CannotOpen = -1,
    Valid = 0,
    WeightClassTooHigh = 1,
    WeightClassTooLow = 2,
    TooHeavy = 3,
    BadEngineRating = 4,
    OverArmoured = 5,
    HeatSinkMismatch = 6,
    JumpjetMismatch = 7,
};
// The text of each Validation from Valid to JumpjetMismatch, by its number.
extern const char* const ValidationMessages[8];
// ValidationMessages' entry of a result, "" for CannotOpen.
const char* ValidationMessage(Validation result);
// True for a design that loaded but breaks a rule (1..7).
inline bool IsInvalid(Validation result) {
    return result != Validation::Valid && result != Validation::CannotOpen;
}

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
// LoadDesign reads no file larger than this; a design is a few hundred bytes.
constexpr size_t MaxDesignFileSize = size_t{16} << 20;
// The text of LoadDesign's "Refused" report for a path where there is nothing.
inline constexpr const char* NoSuchFile = "no such file";

// "IS/055-Alpha_Mk_II.mch" and the like, relative to the working directory.
std::string DesignFileName(const MechDesign& d);
// The exact bytes of the design's file, CR LF after every line.
std::string WriteDesign(const MechDesign& d);
// Reads file contents into d (replacing it) and returns ValidateDesign's result.
// reports is emptied first and then holds what the reader met.
[[nodiscard]] Validation ReadDesign(MechDesign& d, std::string_view bytes,
                                    std::vector<LoadReport>& reports);
// Reads the file at path as ReadDesign. CannotOpen, with d untouched and one "Refused" report,
// when path is no regular file, cannot be read or is larger than MaxDesignFileSize.
[[nodiscard]] Validation LoadDesign(MechDesign& d, const std::string& path,
                                    std::vector<LoadReport>& reports);
// After LoadDesign answered CannotOpen: whether there is nothing at the path, rather than a file
// that is no design (a device, a pipe, a huge file) with the reason in reports.front().Text.
inline bool NothingAtPath(const std::vector<LoadReport>& reports) {
    return reports.empty() || reports.front().Text == NoSuchFile;
}
// Recomputes Weight and checks the design: Valid, or the first rule broken.
[[nodiscard]] Validation ValidateDesign(MechDesign& d);

} // namespace kestrel
