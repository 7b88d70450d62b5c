// Print through the editor: the dialog's answer decides, a single sheet prints the design as it
// is, a lance sheet loads its quadrants into a working copy and leaves the editor's design alone,
// and without a printer the page can be saved as a PDF instead.
#include "EditorFixture.h"
#include "tests/FileSizeLimit.h"

#include "files/DesignFile.h"
#include "sheets/qt/Print.h"
#include "sheets/qt/SheetPage.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kestrel::test {
namespace {

std::string FixturePath(const std::string& name) {
    return std::string(KESTREL_FIXTURES) + "/" + name;
}

std::string NameOf(const MechDesign& d) {
    return std::string(d.Name);
}

class PrintTest : public EditorTest {
  protected:
    PrintTest() {
        form->PrintPage = [this](const SheetPage& page, const QString& job) {
            printed.push_back(page);
            jobs.push_back(job);
            return printerAnswer;
        };
    }

    // The player's part in the print dialog: set the ticks, choose the lance quadrants (through the
    // editor's file dialog seam), then press OK or Cancel.
    void Answer(bool lance, bool inkSaver, std::vector<std::string> files, bool ok = true) {
        dialogs.Form([=, this](QDialog& d) {
            auto& f = static_cast<TFormPrint&>(d);
            if (f.CheckCheap->isChecked() != inkSaver) f.CheckCheap->click();
            if (lance) f.CheckLance->click();
            QPushButton* buttons[] = {f.Button2, f.Button3, f.Button4};
            for (size_t k = 0; k < files.size(); ++k) {
                dialogs.FileName(QString::fromStdString(files[k]));
                buttons[k]->click();
            }
            (ok ? f.ButtonOK : f.ButtonCancel)->click();
            return f.result();
        });
    }

    // A fixture copied to a file below the working folder, named relative to it.
    std::string Place(const std::string& fixture, const std::string& relative) {
        std::filesystem::copy_file(FixturePath(fixture), Here(relative),
                                   std::filesystem::copy_options::overwrite_existing);
        return Here(relative);
    }

    std::vector<SheetPage> printed;
    std::vector<QString> jobs;
    QString printerAnswer;
};

TEST_F(PrintTest, OnlyOkPrints) {
    // Nothing queued: the dialog closes as by its window button.
    form->ButtonPrintClick();
    Answer(false, false, {}, false);
    form->ButtonPrintClick();
    EXPECT_EQ(dialogs.Forms(), 2);
    EXPECT_TRUE(printed.empty());
    Answer(false, false, {});
    form->ButtonPrintClick();
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(PrintTest, SingleSheetPrintsTheDesignWithItsUnsavedChanges) {
    SetName(form->Design, "Unsaved");
    form->Design.Armour[ArmHD] = 5;
    const MechDesign before = form->Design;
    Answer(false, true, {});
    form->ButtonPrintClick();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].Designs.size(), 1u);
    EXPECT_TRUE(printed[0].InkSaver);
    EXPECT_EQ(NameOf(printed[0].Designs[0]), "Unsaved");
    EXPECT_EQ(printed[0].Designs[0].Armour[ArmHD], 5);
    EXPECT_EQ(jobs[0], "Record sheet: Unsaved");
    EXPECT_EQ(std::memcmp(&before, &form->Design, sizeof before), 0);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(PrintTest, LanceSheetPrintsTheSlotsAndKeepsTheEditorsDesign) {
    // Slot 1 is the editor's design as saved; the editor then changes it without saving.
    dialogs.FileName(QString::fromStdString(Place("Scout.mch", "scout.mch")));
    form->ButtonLoadClick();
    form->ButtonSaveClick();
    ASSERT_TRUE(QFile::exists("IS/020-Scout.mch"));
    SetName(form->Design, "Scout");
    form->Design.Armour[ArmHD] = 1;
    const MechDesign edited = form->Design;
    const int treeGroups = form->Tree->GroupCount();

    Answer(true, false,
           {Place("Heavy.mch", "Clan/Heavy.mch"), Place("Old3025.mch", "3025/Old.mch"),
            Place("ClanQuad.mch", "Clan/Quad.mch")});
    form->ButtonPrintClick();

    ASSERT_EQ(printed.size(), 1u);
    const std::vector<MechDesign>& quadrants = printed[0].Designs;
    ASSERT_EQ(quadrants.size(), 4u);
    EXPECT_EQ(NameOf(quadrants[0]), "Scout");
    EXPECT_NE(quadrants[0].Armour[ArmHD], 1); // the saved version
    EXPECT_EQ(NameOf(quadrants[1]), "Iron Duke IIC");
    EXPECT_EQ(NameOf(quadrants[2]), "Old Guard");
    EXPECT_EQ(NameOf(quadrants[3]), "Stone Rhino");
    EXPECT_EQ(jobs[0], "Lance sheet");
    EXPECT_TRUE(dialogs.Boxes().empty());
    // The editor keeps its own design, unsaved changes included, and its catalogue.
    EXPECT_EQ(std::memcmp(&edited, &form->Design, sizeof edited), 0);
    EXPECT_EQ(form->Tree->GroupCount(), treeGroups);
    EXPECT_EQ(form->FormPrint().Label2->text(), "Clan/Heavy.mch");
}

TEST_F(PrintTest, FailingSlotsTellWhyAndStillPrintFourQuadrants) {
    // The design was never saved, so slot 1 cannot be opened; slot 2 is invalid; slot 3 was
    // never chosen; slot 4 is good.
    SetName(form->Design, "Never Saved");
    std::string bad = ReadFile(FixturePath("Scout.mch"));
    bad.replace(bad.find("H:10"), 4, "H:11");
    std::filesystem::create_directories(Here("IS"));
    WriteFile(Here("IS/bad.mch"), bad);
    Answer(true, false, {Here("IS/bad.mch"), "", Place("Heavy.mch", "Clan/Heavy.mch")});
    form->ButtonPrintClick();

    ASSERT_EQ(printed.size(), 1u);
    const std::vector<MechDesign>& quadrants = printed[0].Designs;
    ASSERT_EQ(quadrants.size(), 4u);
    EXPECT_EQ(NameOf(quadrants[0]), "Never Saved"); // what the working copy held
    EXPECT_EQ(NameOf(quadrants[1]), "Skeleton");    // the blank 3025 design
    EXPECT_TRUE(quadrants[1].Has(Flag3025));
    EXPECT_EQ(NameOf(quadrants[2]), "Skeleton"); // "Mech 3" repeats the slot before
    EXPECT_EQ(NameOf(quadrants[3]), "Iron Duke IIC");

    const std::vector<Dialogs::Shown>& boxes = dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const Dialogs::Shown& box : boxes) {
        EXPECT_EQ(box.Caption, "Error");
        EXPECT_EQ(box.Buttons, QMessageBox::Ok);
    }
    // Each names the slot's file, as the dialog showed it.
    EXPECT_EQ(boxes[0].Text, "File does not exist: IS/020-Never_Saved.mch");
    EXPECT_EQ(boxes[1].Text, "Invalid Mech: IS/bad.mch (Too heavy for weight class)");
    EXPECT_EQ(boxes[2].Text, "File does not exist: Mech 3");
    EXPECT_EQ(NameOf(form->Design), "Never Saved");
}

// What the reader had to cut or skip in a slot's file comes in boxes that name the file: four
// files load in a row.
TEST_F(PrintTest, ReaderReportsOfASlotNameItsFile) {
    form->ButtonSaveClick();
    std::string damaged = ReadFile(FixturePath("Scout.mch"));
    damaged.replace(damaged.find("H:10: LT RT RT RT RT RT"), 23, "H:10: LT RT RT XX RT RT RT");
    damaged += "\r\nE:05: (Small Laser) HD05";
    std::filesystem::create_directories(Here("IS"));
    WriteFile(Here("IS/damaged.mch"), damaged);
    Answer(true, false, {Here("IS/damaged.mch")});
    form->ButtonPrintClick();

    ASSERT_EQ(printed.size(), 1u);
    std::vector<Dialogs::Shown> reports;
    for (const Dialogs::Shown& box : dialogs.Boxes())
        if (box.Caption != "Error") reports.push_back(box);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Caption, "Badloc");
    EXPECT_TRUE(reports[0].Text.startsWith("IS/damaged.mch: XX")) << reports[0].Text.toStdString();
    EXPECT_EQ(reports[1].Caption, "Warning");
    EXPECT_TRUE(reports[1].Text.startsWith("Parts of \"IS/damaged.mch\" could not be read"))
        << reports[1].Text.toStdString();
}

// A slot's file whose name is no UTF-8 loads by the name the dialog showed for it, as Load does.
TEST_F(PrintTest, LanceSlotWhoseNameIsNoUtf8Loads) {
    form->ButtonSaveClick();
    const std::string raw = Place("Heavy.mch", "Clan/H\xe9\xff.mch");
    Answer(true, false, {raw, Place("Old3025.mch", "3025/Old.mch"), raw});
    form->ButtonPrintClick();

    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].Designs.size(), 4u);
    EXPECT_EQ(NameOf(printed[0].Designs[1]), "Iron Duke IIC");
    EXPECT_EQ(NameOf(printed[0].Designs[3]), "Iron Duke IIC");
    for (const Dialogs::Shown& box : dialogs.Boxes())
        ADD_FAILURE() << box.Caption.toStdString() << ": " << box.Text.toStdString();
    // The temporary folder's own clean-up goes by names as text, which miss this one.
    std::filesystem::remove(raw);
}

// The real default printer, and none there: the tests' print service does not exist.
class NoPrinterTest : public EditorTest {};

TEST_F(NoPrinterTest, OffersThePageAsAPdf) {
    dialogs.Form([](QDialog& d) {
        static_cast<TFormPrint&>(d).ButtonOK->click();
        return d.result();
    });
    dialogs.Answer(QMessageBox::Yes);
    dialogs.FileName(QString::fromStdString(Here("sheet")));
    form->ButtonPrintClick();

    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    const Dialogs::Shown& box = dialogs.Boxes()[0];
    EXPECT_EQ(box.Caption, "Print");
    EXPECT_TRUE(box.Text.contains("There is no default printer.")) << box.Text.toStdString();
    EXPECT_TRUE(box.Text.contains("PDF"));
    EXPECT_EQ(box.Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(dialogs.FileDialogs(), 1);
    const std::string pdf = ReadFile(Here("sheet.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Only the finished file is there: no temporary file is left behind.
    EXPECT_FALSE(std::filesystem::exists(Here("sheet")));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Here("")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// The name the file dialog gave is not the one written once ".pdf" is put to it: a file of that
// name is replaced only when the player says so.
TEST_F(NoPrinterTest, AskedBeforeTheSuffixedNameIsReplaced) {
    const std::string old = "a sheet kept from before";
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        WriteFile(Here("sheet.pdf"), old);
        Dialogs::Script script;
        script.Form([](QDialog& d) {
            static_cast<TFormPrint&>(d).ButtonOK->click();
            return d.result();
        });
        script.Answer(QMessageBox::Yes);
        script.Answer(answer);
        script.FileName(QString::fromStdString(Here("sheet")));
        form->ButtonPrintClick();

        ASSERT_EQ(script.Boxes().size(), 2u);
        const Dialogs::Shown& box = script.Boxes()[1];
        EXPECT_EQ(box.Caption, "Warning");
        EXPECT_EQ(box.Text, "\"" + QString::fromStdString(Here("sheet.pdf")) +
                                "\" already exists, overwrite?");
        EXPECT_EQ(box.Buttons, QMessageBox::Yes | QMessageBox::No);
        const std::string pdf = ReadFile(Here("sheet.pdf"));
        if (answer == QMessageBox::No)
            EXPECT_EQ(pdf, old);
        else
            EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    }
}

TEST_F(NoPrinterTest, DecliningOrAFailedSaveWritesNothing) {
    struct Case {
        QMessageBox::StandardButton Answer;
        std::string File;
        int FileDialogs;
        size_t Boxes;
    };
    for (const Case& c : {Case{QMessageBox::No, "", 0, 1}, Case{QMessageBox::Yes, "", 1, 1},
                          Case{QMessageBox::Yes, "no/such/folder/sheet.pdf", 1, 2}}) {
        Dialogs::Script script;
        script.Form([](QDialog& d) {
            static_cast<TFormPrint&>(d).ButtonOK->click();
            return d.result();
        });
        script.Answer(c.Answer);
        script.FileName(c.File.empty() ? QString() : QString::fromStdString(Here(c.File)));
        form->ButtonPrintClick();
        EXPECT_EQ(script.FileDialogs(), c.FileDialogs) << c.File;
        ASSERT_EQ(script.Boxes().size(), c.Boxes) << c.File;
        if (c.Boxes == 2) {
            EXPECT_EQ(script.Boxes()[1].Caption, "Error");
            EXPECT_TRUE(script.Boxes()[1].Text.contains("Nothing was written"));
        }
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Here("")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
}

// The PDF offered instead, cut short by a full disk at points inside the file, leaves the old
// file byte for byte and no temporary file, and says why.
TEST_F(NoPrinterTest, FullDiskKeepsTheOldPdf) {
    const std::string path = Here("sheet.pdf");
    const std::string old = "a sheet kept from before";
    for (const rlim_t limit : {rlim_t{4096}, rlim_t{12288}, rlim_t{20480}}) {
        SCOPED_TRACE(limit);
        WriteFile(path, old);
        Dialogs::Script script;
        script.Form([](QDialog& d) {
            static_cast<TFormPrint&>(d).ButtonOK->click();
            return d.result();
        });
        script.Answer(QMessageBox::Yes);
        script.FileName(QString::fromStdString(path));
        {
            const FileSizeLimit full(limit);
            form->ButtonPrintClick();
        }
        ASSERT_EQ(script.Boxes().size(), 2u);
        const Dialogs::Shown& box = script.Boxes()[1];
        EXPECT_EQ(box.Caption, "Error");
        EXPECT_TRUE(box.Text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << box.Text.toStdString();
        EXPECT_TRUE(box.Text.contains("Nothing was written"));
        EXPECT_EQ(ReadFile(path), old);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Here("")))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 1u);
    }
}

} // namespace
} // namespace kestrel::test
