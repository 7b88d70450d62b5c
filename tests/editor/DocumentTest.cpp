// The document as the player meets it: the window's title names the design file and shows
// unsaved changes, a save says in the log which file it wrote, and closing the window with
// unsaved changes asks first.
#include "EditorFixture.h"
#include "tests/FileSizeLimit.h"

#include "app/Main.h"
#include "files/DesignFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace kestrel::test {
namespace {

using Dialogs::Shown;

// The editor in its main window, as the program runs it.
class DocumentTest : public EditorTest {
  protected:
    DocumentTest() : main(std::make_unique<TFormMain>()) {
        form->setParent(main->Panel);
        form->move(0, 0);
        main->Editor = form.get();
        main->show();
    }
    ~DocumentTest() override { form->setParent(nullptr); } // the fixture ends the editor

    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(Here(relative));
    }
    std::string LastLog() const {
        return form->Log.LineCount > 0 ? *form->Log.Lines[form->Log.LineCount - 1] : "";
    }

    std::unique_ptr<TFormMain> main;
};

TEST_F(DocumentTest, TitleNamesTheFileAndShowsUnsavedChanges) {
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a");
    form->SpinWeight->ClickUp();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a*");
    form->ButtonSave->click();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 025-Skeleton.mch");
    EXPECT_EQ(LastLog(), "Saved \"IS/025-Skeleton.mch\"");
    EXPECT_EQ(ReadFile(Here("IS/025-Skeleton.mch")), WriteDesign(form->Design));

    form->CheckXL->click();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 025-Skeleton.mch*");
    form->Document.Undo(); // back at what the file holds
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 025-Skeleton.mch");
    form->Document.Undo();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 025-Skeleton.mch*");
    form->Document.Redo();

    // A loaded file is the design's file; a new design has none.
    WriteFile(Here("Clan/050-Other.mch"), WriteDesign([] {
                  MechDesign d;
                  NewDesign(d, TechClan, ForLoading::No);
                  SetName(d, "Other");
                  return d;
              }()));
    dialogs.FileName(QString::fromStdString(Here("Clan/050-Other.mch")));
    form->ButtonLoad->click();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 050-Other.mch");
    form->ButtonNewIS->click();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a*");
    form->Document.Undo();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 050-Other.mch");
    // The design the load replaced comes back with its file, and counts as unsaved: only the
    // loaded design is known to be its file's now.
    form->Document.Undo();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 025-Skeleton.mch*");
    EXPECT_TRUE(dialogs.Boxes().empty());

    // The blank design an invalid file leaves comes from no file; undo brings back the design
    // it replaced with that design's file.
    form->Document.Redo();
    WriteFile(Here("Clan/bad.mch"), "N:Bad\r\nW:5:1.0\r\n");
    dialogs.FileName(QString::fromStdString(Here("Clan/bad.mch")));
    form->ButtonLoad->click();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a*");
    form->Document.Undo();
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a - 050-Other.mch");
}

TEST_F(DocumentTest, WithoutChangesTheWindowClosesAtOnce) {
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(dialogs.Boxes().empty());
    // Changes undone are no changes.
    main->show();
    form->CheckEndo->click();
    form->Document.Undo();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(dialogs.Boxes().empty());
}

struct CloseCase {
    const char* Name;
    QMessageBox::StandardButton Answer;
    bool Closes;
    bool Written;
};

TEST_F(DocumentTest, UnsavedChangesAskBeforeTheWindowCloses) {
    const CloseCase cases[] = {
        {"Cancel keeps the window", QMessageBox::Cancel, false, false},
        {"Discard closes without saving", QMessageBox::Discard, true, false},
        {"Save writes the file and closes", QMessageBox::Save, true, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Here("IS/020-Skeleton.mch"));
        main->show();
        form->ButtonNewIS->click();
        form->CheckXL->click();
        const size_t before = dialogs.Boxes().size();
        dialogs.Answer(c.Answer);
        EXPECT_EQ(main->close(), c.Closes);
        EXPECT_EQ(main->isVisible(), !c.Closes);
        ASSERT_EQ(dialogs.Boxes().size(), before + 1);
        const Shown& box = dialogs.Boxes().back();
        EXPECT_EQ(box.Text, "Save changes to IS/020-Skeleton.mch?");
        EXPECT_EQ(box.Buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        EXPECT_EQ(Exists("IS/020-Skeleton.mch"), c.Written);
        EXPECT_EQ(form->Document.Modified(), !c.Written);
    }
}

// A save that fails keeps the window open and says why; so does declining to replace the file.
TEST_F(DocumentTest, AFailedSaveKeepsTheWindowOpen) {
    form->CheckXL->click();
    {
        dialogs.Answer(QMessageBox::Save);
        const FileSizeLimit limit(16);
        EXPECT_FALSE(main->close());
    }
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    const Shown& error = dialogs.Boxes()[1];
    EXPECT_EQ(error.Caption, "Error");
    EXPECT_TRUE(error.Text.contains("IS/020-Skeleton.mch")) << error.Text.toStdString();
    EXPECT_TRUE(error.Text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << error.Text.toStdString();
    EXPECT_FALSE(Exists("IS/020-Skeleton.mch"));
    EXPECT_TRUE(form->Document.Modified());
    EXPECT_EQ(main->windowTitle(), "Kestrel v0.9a*");

    // An old file of that name, not to be replaced: the window stays too.
    WriteFile(Here("IS/020-Skeleton.mch"), "old");
    dialogs.Answer(QMessageBox::Save);
    dialogs.Answer(QMessageBox::No);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(ReadFile(Here("IS/020-Skeleton.mch")), "old");
    EXPECT_EQ(dialogs.Boxes().back().Text, "File already exists, overwrite?");
}

} // namespace
} // namespace kestrel::test
