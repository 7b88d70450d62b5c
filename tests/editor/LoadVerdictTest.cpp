// What the editor's Load tells of a file whose tonnage lies outside the weight classes, and of a
// design that loads valid but breaks what the editor's own edits keep.
#include "EditorFixture.h"

#include "files/DesignFile.h"
#include "model/MechDesign.h"

#include <string>

namespace kestrel::test {
namespace {

class LoadVerdictTest : public EditorTest {
  protected:
    // Loads, through the Load button, the Scout example with one line replaced.
    void LoadScoutWith(const std::string& piece, const std::string& replacement) {
        std::string text = ReadFile(std::string(KESTREL_FIXTURES) + "/Scout.mch");
        text.replace(text.find(piece), piece.size(), replacement);
        WriteFile(Here("edited.mch"), text);
        dialogs.FileName(QString::fromStdString(Here("edited.mch")));
        form->ButtonLoadClick();
    }
};

TEST_F(LoadVerdictTest, TonnageOutsideTheWeightClassesGivesANewDesign) {
    const std::pair<const char*, const char*> cases[] = {
        {"W:105:20.0", "Invalid Mech: Weight class too high"},
        {"W:15:20.0", "Invalid Mech: Weight class too low"},
    };
    for (const auto& [line, verdict] : cases) {
        SCOPED_TRACE(line);
        const size_t before = dialogs.Boxes().size();
        LoadScoutWith("W:20:20.0", line);
        ASSERT_EQ(dialogs.Boxes().size(), before + 1);
        EXPECT_EQ(dialogs.Boxes().back().Caption, "Error");
        EXPECT_EQ(dialogs.Boxes().back().Text, verdict);
        MechDesign fresh;
        NewDesign(fresh, Tech3025, ForLoading::No);
        EXPECT_EQ(WriteDesign(form->Design), WriteDesign(fresh));
        EXPECT_EQ(form->EditName->text(), "Skeleton");
        EXPECT_EQ(form->SpinWeight->Position(), 20);
    }
}

// Validation lets both designs pass; the player hears why the sheet shows more armour dots
// than the tons buy, and why every edit that needs a free slot will be refused.
TEST_F(LoadVerdictTest, ValidDesignsThatBreakTheEditsRulesAreReported) {
    const struct {
        const char* Piece;
        const char* Replacement;
        const char* Report;
    } cases[] = {
        {"HD8 ", "HD9 ", "Armour: 41 armour points placed, 2.5 tons of armour buy 40"},
        {"F:", "F: ENDO FEFI TSM\r\nE:05: (Small Laser) LA01 RA01",
         "Slots: 32 free critical slots, 34 needed for Endo Steel, Ferro-Fibrous and TSM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Report);
        const size_t before = dialogs.Boxes().size();
        LoadScoutWith(c.Piece, c.Replacement);
        ASSERT_EQ(dialogs.Boxes().size(), before + 1);
        EXPECT_EQ(dialogs.Boxes().back().Caption, "Warning");
        EXPECT_EQ(dialogs.Boxes().back().Text.toStdString(),
                  std::string("Parts of this file could not be read as written:\n") + c.Report);
        // The design stays: it is valid.
        EXPECT_EQ(form->EditName->text(), "Scout");
    }
}

} // namespace
} // namespace kestrel::test
