// The file a sheet that could not be printed is first offered to be saved as.
#pragma once

#include <QString>

namespace kestrel {

struct SheetPage;

// A design's sheet: the design's own file with ".pdf" in its folder (IS/020-Scout.pdf); a lance
// sheet: "Lance.pdf". Absolute, below the working folder.
QString ProposedPdfPath(const SheetPage& page);

} // namespace kestrel
