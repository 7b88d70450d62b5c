// Renders the banner and the armour diagram to PPM files for a person to look at, when
// KESTREL_ART_PREVIEW names a folder (scripts/art-preview.sh sets it and makes PNGs).
#include "RasterCanvas.h"
#include "sheets/DotTemplates.h"
#include "sheets/SheetParts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kestrel {
namespace {

TEST(ArtPreview, WritesTheBannerAndTheDiagramWhenAsked) {
    const char* folder = std::getenv("KESTREL_ART_PREVIEW");
    if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "KESTREL_ART_PREVIEW not set";
    MechDesign d;
    // Every template full, plus a half-full arm and leg to show the spreading.
    for (const DotGroup& g : DotGroups)
        (g.Structure ? d.Internal : d.Armour)[g.Index] = g.Template->M;
    d.Armour[ArmRA] = 17;
    d.Armour[ArmRL] = 13;
    d.Internal[LocRA] = 9;
    for (int percent : {50, 100, 200}) {
        const double scale = percent / 100.0;
        for (bool inkSaver : {false, true}) {
            SheetOptions options;
            options.InkSaver = inkSaver;
            options.Lance = percent < 100;
            const int32_t w = static_cast<int32_t>(1200 * scale);
            const int32_t h = static_cast<int32_t>(1060 * scale);
            RasterCanvas canvas(w, h);
            SheetContext sheet{d, options, {0, 0, scale}, SheetStyle::For(options), canvas};
            DrawBanner(sheet);
            DrawSilhouettes(sheet);
            DrawArmourDots(sheet);
            const std::string name = std::string(folder) + "/sheet-art-" +
                                     (inkSaver ? "ink-" : "normal-") + std::to_string(percent) +
                                     ".ppm";
            EXPECT_TRUE(WritePpm(canvas.Image, name)) << name;
        }
    }
}

} // namespace
} // namespace kestrel
