// Save and Load through the editor form: the overwrite question, failed saves, invalid files.
#include "EditorFixture.h"
#include "tests/FileSizeLimit.h"

#include "files/DesignFile.h"
#include "model/MechDesign.h"
#include "model/Weight.h"

#include <QFileDialog>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

using Dialogs::Shown;
// The examples are only read from this folder. Edited versions are written to the test's own
// folder.
std::string FixturePath(const std::string& name) {
    return std::string(KESTREL_FIXTURES) + "/" + name;
}

class SaveLoadTest : public EditorTest {
  protected:
    // Loads, through the Load button, the Scout example with one piece of it replaced.
    void LoadEditedScout(const std::string& piece, const std::string& replacement) {
        std::string text = ReadFile(FixturePath("Scout.mch"));
        // Only the first occurrence is replaced. If the piece is not in the file, find gives npos
        // and replace throws, so a changed example fails the test instead of loading unedited.
        text.replace(text.find(piece), piece.size(), replacement);
        WriteFile(Here("edited.mch"), text);
        // The file name must be in the script before the click, because the file dialog is
        // answered from it while the handler runs.
        dialogs.FileName(QString::fromStdString(Here("edited.mch")));
        form->ButtonLoadClick();
    }
};

// Icon and buttons are not compared; tests that care about them check them separately.
bool SameBox(const Shown& box, const char* caption, const char* text) {
    return box.Caption == caption && box.Text == text;
}

TEST_F(SaveLoadTest, SaveThenLoadGivesTheDesignBack) {
    NewDesign(form->Design, TechClan, ForLoading::No);
    SetName(form->Design, "Test One");
    form->Design.ArmourTons = 2.0;
    form->Design.Armour[ArmHD] = 9;
    form->Design.Armour[ArmCR] = 3;
    form->Design.Flags |= FlagEndo;
    form->Design.Weight = ComputeWeight(form->Design);
    form->FillTree();
    form->RefreshAll();
    const std::string bytes = WriteDesign(form->Design);

    form->ButtonSaveClick();
    EXPECT_TRUE(dialogs.Boxes().empty());
    const std::string path = Here("Clan/020-Test_One.mch");
    ASSERT_EQ(ReadFile(path), bytes);

    // Start again from an IS design, then load the file back.
    NewDesign(form->Design, TechIS, ForLoading::No);
    form->FillTree();
    form->RefreshAll();
    dialogs.FileName(QString::fromStdString(path));
    form->ButtonLoadClick();

    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(WriteDesign(form->Design), bytes);
    EXPECT_EQ(form->Design.Table, TableClan);
    EXPECT_EQ(form->EditName->text(), "Test One");
    EXPECT_EQ(form->LabelPoints->text(), "12/32 points");
    EXPECT_EQ(form->BoxHD->Line(6), "9/9 (3)");
    EXPECT_EQ(form->BoxCT->Line(12), "0+3/12 (6)");
    EXPECT_TRUE(form->CheckEndo->isChecked());
    EXPECT_FALSE(form->CheckTSM->isEnabled());
    ASSERT_GT(form->Tree->EntryCount(0), 0);
    EXPECT_EQ(form->Tree->EntryText(0, 0).toStdString(), TableClan[0].Name);
}

TEST_F(SaveLoadTest, LoadedDesignShowsInEveryControl) {
    dialogs.FileName(QString::fromStdString(FixturePath("Scout.mch")));
    form->ButtonLoadClick();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(form->EditName->text(), "Scout");
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 20.0/20");
    EXPECT_EQ(form->LabelMP->text(), "MP: 6");
    // Running is one and a half times the MP, rounded up: 6 gives 9 here, and the skeleton's 1
    // gives 2.
    EXPECT_EQ(form->LabelRun->text(), "(9 Run, 2 Jump)");
    // The 5 counts half tons: 2.5 tons at 16 points a ton give the 40 points of the next line.
    EXPECT_EQ(form->LabelArmour->text(), "Armour: 5");
    EXPECT_EQ(form->LabelPoints->text(), "40/40 points");
    EXPECT_EQ(form->BoxRA->Line(4), " Medium Laser");
    EXPECT_EQ(form->BoxLT->Line(12), "4+1/10 (5)");
    EXPECT_EQ(form->ScrollLR->value(), 1);
}

TEST_F(SaveLoadTest, OverwriteQuestionDecides) {
    struct Case {
        QMessageBox::StandardButton Answer;
        bool Replaced;
    };
    for (const Case c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        SCOPED_TRACE(c.Replaced ? "Yes" : "No");
        const std::string path = Here("IS/020-Skeleton.mch");
        const std::string old = "N:Skeleton\r\nW:20:6.5\r\nold bytes, kept as they are\r\n";
        // The old file is written again in each round, so the outcome does not depend on what the
        // round before left behind.
        WriteFile(path, old);
        // A script of its own holds only the boxes of this round, so the count of one starts
        // afresh each time.
        Dialogs::Script script;
        script.Answer(c.Answer);
        form->ButtonSaveClick();

        ASSERT_EQ(script.Boxes().size(), 1u);
        const Shown& box = script.Boxes()[0];
        EXPECT_TRUE(SameBox(box, "Warning", "File already exists, overwrite?"));
        EXPECT_EQ(box.Buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.Icon, QMessageBox::Warning);
        // No must leave the old bytes as they were. Yes must leave exactly the new design, with
        // nothing of the old text after it.
        EXPECT_EQ(ReadFile(path), c.Replaced ? WriteDesign(form->Design) : old);
    }
}

// Whatever already holds the file's name brings the question, even where it cannot be read:
// answered No, it stays as it was.
TEST_F(SaveLoadTest, OverwriteQuestionForAnythingHoldingTheName) {
    const std::string path = Here("IS/020-Skeleton.mch");
    struct Case {
        const char* What;
        // The lambdas in the table capture nothing, so they convert to this plain function pointer
        // and get the path as an argument.
        void (*Make)(const std::string& path);
        std::filesystem::file_type Type;
    };
    const Case cases[] = {
        {"a link to nowhere",
         [](const std::string& path) { std::filesystem::create_symlink("missing.mch", path); },
         std::filesystem::file_type::symlink},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Neither a link nor a pipe can be created over an existing name, so the path has to be
        // free first.
        std::filesystem::remove(path);
        c.Make(path);
        Dialogs::Script script;
        script.Answer(QMessageBox::No);
        form->ButtonSaveClick();

        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_TRUE(SameBox(script.Boxes()[0], "Warning", "File already exists, overwrite?"));
        // symlink_status looks at the link itself. Following a link to nowhere would report that
        // nothing is there, even with the link still in place.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), c.Type);
        // The link's target is relative to the link's own folder, so a save that wrote through it
        // would have created this file.
        EXPECT_FALSE(std::filesystem::exists(Here("IS/missing.mch")));
        std::filesystem::remove(path);
    }
}

// A save that cannot be written says which file and why, and leaves everything as it was.
TEST_F(SaveLoadTest, FailedSaveShowsTheFileAndChangesNothing) {
    struct Case {
        const char* Name;
        // This is the part of the path that the error text must contain. The full path depends on
        // the test's folder.
        const char* Path;
        // The argument is the test's folder with its closing separator, so a name can be joined on
        // directly.
        void (*Break)(const std::string& here);
    };
    const Case cases[] = {
        {"Skeleton", "IS/020-Skeleton.mch",
         [](const std::string& here) {
             // remove deletes a folder only when it is empty, which IS is at this point. A plain
             // file then takes its name, so no file can be created beneath it.
             std::filesystem::remove(here + "IS");
             WriteFile(here + "IS", "a file where the folder should be");
         }},
        {"Skeleton", "IS/020-Skeleton.mch",
         [](const std::string& here) { std::filesystem::remove(here + "IS"); }},
    };
    // Folders are listed as well as files, so a save that made the missing IS folder or left a
    // temporary file behind would show up.
    auto entries = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Here("")))
            names.push_back(entry.path().string());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        // The round before removed the folder, so it is made again here. The call does no harm if
        // the folder is already there.
        std::filesystem::create_directory(Here("IS"));
        c.Break(Here(""));
        SetName(form->Design, c.Name);
        const MechDesign before = form->Design;
        // The list is taken after the damage is done, so that only what the save itself changes
        // can make a difference.
        const std::vector<std::string> entriesBefore = entries();
        Dialogs::Script script;
        form->ButtonSaveClick();

        ASSERT_EQ(script.Boxes().size(), 1u);
        const Shown& box = script.Boxes()[0];
        EXPECT_EQ(box.Caption, "Error");
        EXPECT_TRUE(box.Text.contains(QString::fromLatin1(c.Path))) << box.Text.toStdString();
        EXPECT_EQ(form->Design, before);
        EXPECT_EQ(entries(), entriesBefore);
        // remove_all copes with both endings: IS as a plain file and IS not there at all.
        std::filesystem::remove_all(Here("IS"));
    }
}

// A save that runs out of room keeps the old file byte for byte, or leaves no file at all, and
// says why.
TEST_F(SaveLoadTest, FullDiskKeepsTheOldFileAndSaysWhy) {
    const std::string path = Here("IS/020-Skeleton.mch");
    const std::string old = "N:Skeleton\r\nW:20:6.5\r\nold bytes, kept as they are\r\n";
    for (const bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "over an old file" : "a new file");
        std::filesystem::remove(path);
        if (oldFile) WriteFile(path, old);
        Dialogs::Script script;
        // The answer is used only in the round with an old file. A new file brings no question,
        // and the answer is left over.
        script.Answer(QMessageBox::Yes);
        {
            // The limit covers the whole process, so it is kept to the click alone. The test's own
            // file writes before and after must not run into it. Sixteen bytes are too few for any
            // design.
            const FileSizeLimit limit(16);
            form->ButtonSaveClick();
        }
        const size_t boxes = oldFile ? 2 : 1; // the overwrite question, then the error
        ASSERT_EQ(script.Boxes().size(), boxes);
        // The error is the last box in both rounds, whether or not the overwrite question came
        // before it.
        const Shown& box = script.Boxes().back();
        EXPECT_EQ(box.Caption, "Error");
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_TRUE(box.Text.contains("IS/020-Skeleton.mch")) << box.Text.toStdString();
        // The system's own reason has to reach the player. strerror gives text in the locale's
        // encoding, hence the conversion.
        EXPECT_TRUE(box.Text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << box.Text.toStdString();
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Here("")))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        // Listing every regular file also catches a half-written or temporary file left under
        // another name.
        EXPECT_EQ(files, oldFile ? std::vector<std::string>{path} : std::vector<std::string>{});
        if (oldFile) {
            EXPECT_EQ(ReadFile(path), old);
        }
    }
    // With room again the same save goes through.
    Dialogs::Script script;
    script.Answer(QMessageBox::Yes);
    form->ButtonSaveClick();
    // The loop ended with the round that leaves no file, so this save has nothing to overwrite and
    // asks nothing.
    EXPECT_TRUE(script.Boxes().empty());
    EXPECT_EQ(ReadFile(path), WriteDesign(form->Design));
}

// A link in the file's place, answered Yes, is replaced by the saved file: nothing is written
// where it points, outside the design folder, whether something is there or not. A save over a
// link that runs out of room leaves the link, and what it points to, as they were.
TEST_F(SaveLoadTest, SaveOverALinkReplacesTheLinkNotWhatItPointsTo) {
    const std::string path = Here("IS/020-Skeleton.mch");
    const std::string outside = Here("outside.mch");
    const std::string old = "N:Outside\r\nold bytes, kept as they are\r\n";
    struct Case {
        const char* What;
        bool TargetThere;
        bool Full;
    };
    const Case cases[] = {{"a link to a file", true, false},
                          {"a link to nowhere", false, false},
                          {"a link to a file, the disk full", true, true},
                          {"a link to nowhere, the disk full", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove(path);
        std::filesystem::remove(outside);
        if (c.TargetThere) WriteFile(outside, old);
        std::filesystem::create_symlink(outside, path);
        Dialogs::Script script;
        script.Answer(QMessageBox::Yes);
        {
            std::optional<FileSizeLimit> limit;
            if (c.Full) limit.emplace(16);
            form->ButtonSaveClick();
        }
        ASSERT_GE(script.Boxes().size(), 1u);
        EXPECT_TRUE(SameBox(script.Boxes()[0], "Warning", "File already exists, overwrite?"));
        if (c.Full) {
            ASSERT_EQ(script.Boxes().size(), 2u);
            const Shown& box = script.Boxes()[1];
            EXPECT_EQ(box.Caption, "Error");
            EXPECT_TRUE(box.Text.contains("IS/020-Skeleton.mch")) << box.Text.toStdString();
            EXPECT_TRUE(box.Text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
                << box.Text.toStdString();
            EXPECT_EQ(std::filesystem::read_symlink(path), outside);
        } else {
            EXPECT_EQ(script.Boxes().size(), 1u);
            EXPECT_EQ(std::filesystem::symlink_status(path).type(),
                      std::filesystem::file_type::regular);
            EXPECT_EQ(ReadFile(path), WriteDesign(form->Design));
        }
        EXPECT_EQ(std::filesystem::exists(outside), c.TargetThere);
        if (c.TargetThere) {
            EXPECT_EQ(ReadFile(outside), old);
        }
        // Nothing else is left in the folder.
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(Here("IS")))
            entries.push_back(entry.path().string());
        EXPECT_EQ(entries, std::vector<std::string>{path});
    }
}

// Whatever the name holds, the file lands in its tech base's folder and nowhere else.
TEST_F(SaveLoadTest, OddNamesStayInTheDesignFolder) {
    struct Case {
        const char* Name;
        const char* File;
    };
    // Slashes, backslashes, colons, spaces and line breaks each become an underscore. Dots inside
    // a longer name stay, since without a separator they lead nowhere, but a name that is just two
    // dots becomes two underscores.
    const Case cases[] = {{"/../../escape", "IS/020-_.._.._escape.mch"},
                          {"..", "IS/020-__.mch"},
                          {"a\\b:c d", "IS/020-a_b_c_d.mch"},
                          {"Line\nbreak", "IS/020-Line_break.mch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        SetName(form->Design, c.Name);
        form->ButtonSaveClick();
        EXPECT_TRUE(dialogs.Boxes().empty());
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Here("")))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), Here("")).string());
        // The list must hold this one file and no other. A file that landed outside the folder
        // would be missing from it and fail the check too.
        EXPECT_EQ(files, std::vector<std::string>{c.File});
        EXPECT_EQ(ReadFile(Here(c.File)), WriteDesign(form->Design));
        // Removing the file keeps the next round's list down to one entry.
        std::filesystem::remove(Here(c.File));
    }
}

TEST_F(SaveLoadTest, InvalidFileGivesANew3025Design) {
    LoadEditedScout("H:10: LT RT RT RT RT RT", "H:10: LT RT RT RT RT");

    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(SameBox(dialogs.Boxes()[0], "Error", "Invalid Mech: Heatsink discrepancy"));
    MechDesign fresh;
    NewDesign(fresh, Tech3025, ForLoading::No);
    EXPECT_EQ(WriteDesign(form->Design), WriteDesign(fresh));
    EXPECT_EQ(form->Design.Table, Table3025);
    EXPECT_EQ(form->Design.ItemCount, 0);
    EXPECT_EQ(form->EditName->text(), "Skeleton");
    EXPECT_FALSE(form->CheckEndo->isEnabled());
    ASSERT_GT(form->Tree->EntryCount(0), 0);
    EXPECT_EQ(form->Tree->EntryText(0, 0).toStdString(), Table3025[0].Name);
}

TEST_F(SaveLoadTest, MissingFileKeepsTheDesign) {
    SetName(form->Design, "Kept");
    const MechDesign before = form->Design;
    dialogs.FileName(QString::fromStdString(Here("IS/none.mch")));
    form->ButtonLoadClick();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(SameBox(dialogs.Boxes()[0], "Error", "File does not exist"));
    EXPECT_EQ(form->Design, before);
    // SetName changed only the design, and nothing in this test refreshes the form. The name is in
    // the box because the click brings the controls up to date even when the load is refused.
    EXPECT_EQ(form->EditName->text(), "Kept");
}

// A device that never ends, a pipe nobody writes to or a folder is refused at once with its
// reason; the editor keeps its design.
TEST_F(SaveLoadTest, WhatIsNoFileIsRefusedAtOnce) {
    const std::string fifo = Here("pipe.mch");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    SetName(form->Design, "Kept");
    const MechDesign before = form->Design;
    // Opening a pipe for reading normally waits for a writer, so the kind of file has to be known
    // before an ordinary open, or the test would hang.
    for (const std::string& path : {std::string("/dev/zero"), fifo, Here("IS")}) {
        SCOPED_TRACE(path);
        // Each path gets its own script, with one file name to hand out and its own record of
        // boxes.
        Dialogs::Script script;
        script.FileName(QString::fromStdString(path));
        form->ButtonLoadClick();
        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_EQ(script.Boxes()[0].Caption, "Error");
        EXPECT_EQ(script.Boxes()[0].Text,
                  QString::fromStdString("Could not load \"" + path + "\": not a regular file."));
        EXPECT_EQ(form->Design, before);
        EXPECT_EQ(form->EditName->text(), "Kept");
    }
}

// A file whose name is not valid UTF-8 loads by the name the dialog shows for it.
TEST_F(SaveLoadTest, LoadsAFileWhoseNameIsNoUtf8) {
    // 0xFF occurs nowhere in UTF-8, and 0xE9 would need continuation bytes after it, not an l. The
    // letter l and the dot are not hex digits, so each escape ends where it should.
    const std::string raw = Here("IS/Sk\xe9l\xff.mch");
    WriteFile(raw, ReadFile(FixturePath("Scout.mch")));
    // decodeName turns the raw bytes into the text Qt uses for file names. The load has to get
    // back from that text to the same bytes to find the file.
    dialogs.FileName(QFile::decodeName(QByteArray::fromStdString(raw)));
    form->ButtonLoadClick();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(form->EditName->text(), "Scout");
    // The example is already in the form the writer produces, so loading and writing it must give
    // the same bytes.
    EXPECT_EQ(WriteDesign(form->Design), ReadFile(FixturePath("Scout.mch")));
    // The temporary folder's own clean-up goes by names as text, which miss this one.
    std::filesystem::remove(raw);
}

TEST_F(SaveLoadTest, ReaderReportsShowAsBoxesAndLoadingGoesOn) {
    // The unknown place stands in the middle, with two RT before it and three after. All five must
    // be counted, so the reader skips XX and goes on with the rest of the record.
    LoadEditedScout("H:10: LT RT RT RT RT RT", "H:10: LT RT RT XX RT RT RT");

    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].Caption, "Badloc");
    EXPECT_TRUE(dialogs.Boxes()[0].Text.startsWith("XX")) << dialogs.Boxes()[0].Text.toStdString();
    EXPECT_EQ(form->EditName->text(), "Scout");
    EXPECT_EQ(CountSlots(form->Design, LocRT, SlotHeatSink), 5);
}

TEST_F(SaveLoadTest, OtherReaderReportsGatherInOneBox) {
    std::string crowded = "H:10: LT RT RT XX RT RT RT";
    for (int i = 0; i < 20; ++i)
        crowded += "\r\nE:00: (Small Laser) HD05";
    LoadEditedScout("H:10: LT RT RT RT RT RT", crowded);

    // Badloc, the gathered reports, then the verdict on the half ton too many.
    ASSERT_EQ(dialogs.Boxes().size(), 3u);
    EXPECT_EQ(dialogs.Boxes()[0].Caption, "Badloc");
    // The Scout already weighs 20.0 of 20 tons, so half a ton more is enough for this verdict.
    EXPECT_TRUE(SameBox(dialogs.Boxes()[2], "Error", "Invalid Mech: Too heavy for weight class"));
    const Shown& gathered = dialogs.Boxes()[1];
    EXPECT_EQ(gathered.Caption, "Warning");
    // Twenty reports come in and the box shows twelve of them, so the closing line counts the
    // remaining 8. The line break in the search text counts only reports that start a line.
    EXPECT_EQ(gathered.Text.count(QString::fromLatin1("\nCut: ")), 12)
        << gathered.Text.toStdString();
    EXPECT_TRUE(gathered.Text.endsWith(QString::fromLatin1("... and 8 more")))
        << gathered.Text.toStdString();
}

// A value no control can show reaches the editor brought into range, and the player hears of it.
TEST_F(SaveLoadTest, ValuesOutsideTheControlsAreBroughtIn) {
    LoadEditedScout("HD8 ", "HD-1000 ");

    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    // A corrected value is a warning and not an error: the design stays loaded, unlike one that is
    // found invalid.
    EXPECT_TRUE(SameBox(dialogs.Boxes()[0], "Warning",
                        "Parts of this file could not be read as written:\n"
                        "Range: A record, HD: armour -1000 below 0, read as 0"))
        << dialogs.Boxes()[0].Text.toStdString();
    EXPECT_EQ(form->BoxHD->Line(6), "0/9 (3)");
    EXPECT_EQ(form->ScrollHD->value(), 0);
    // The head's 8 points are gone from the Scout's 40, so 32 are left, while the 40 available
    // from its armour tonnage stay.
    EXPECT_EQ(form->LabelPoints->text(), "32/40 points");
}

TEST_F(SaveLoadTest, CancelledDialogChangesNothing) {
    const MechDesign before = form->Design;
    // No file name was put into the script, so the dialog ends as cancelled. The count below
    // proves that it did open.
    form->ButtonLoadClick();
    EXPECT_EQ(dialogs.FileDialogs(), 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(form->Design, before);
}

TEST_F(SaveLoadTest, ButtonsRunTheirHandlers) {
    // The other tests call the handlers directly. click() goes through the button's signal, so
    // this one also proves that the buttons are connected.
    form->ButtonSave->click();
    EXPECT_EQ(ReadFile(Here("IS/020-Skeleton.mch")), WriteDesign(form->Design));
    form->ButtonLoad->click();
    EXPECT_EQ(dialogs.FileDialogs(), 1);
}

TEST_F(SaveLoadTest, OpenDialogAsksForAnExistingFileInTheWorkingFolder) {
    QFileDialog& dialog = form->OpenDialog();
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // With this option the dialog gives back the path of a link itself and not that of its target.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontResolveSymlinks));
    EXPECT_EQ(dialog.directory().absolutePath(), QDir::currentPath());
    // Each call must return the same dialog, so what is set on it once holds for later loads.
    EXPECT_EQ(&form->OpenDialog(), &dialog);
}

} // namespace
} // namespace kestrel::test
