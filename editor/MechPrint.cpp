// Printing the design's record sheet, or a lance sheet of four saved designs.
#include "editor/Mech.h"

#include "editor/Dialogs.h"
#include "editor/PdfName.h"
#include "files/DesignFile.h"
#include "sheets/qt/Print.h"
#include "sheets/qt/Printer.h"
#include "sheets/qt/SheetPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <string>
#include <vector>

namespace kestrel {

TFormPrint& TFormMech::FormPrint() {
    // Built on the first call and kept, so LoadLanceSlots reads its labels from the same form that
    // ButtonPrintClick has just run.
    if (formPrint_ == nullptr) formPrint_ = new TFormPrint(Design, &Dialogs::OpenFile, this);
    return *formPrint_;
}

// The slots load into a copy of the editor's design, so that the editor keeps its own design,
// its catalogue and its unsaved changes. A slot that cannot be opened repeats what the copy
// holds; an invalid one gives the blank 3025 design. Four files load in a row, so every message
// names the file it is about.
void TFormMech::LoadLanceSlots(SheetPage& page) {
    const TFormPrint& form = FormPrint();
    const QString error = QStringLiteral("Error");
    MechDesign working = Design;
    for (const QLabel* slot : {form.Label1, form.Label2, form.Label3, form.Label4}) {
        const QString path = slot->text();
        std::vector<LoadReport> reports;
        const Validation result = LoadDesign(working, NativePath(path), reports);
        if (result == Validation::CannotOpen) {
            Dialogs::Tell(this, error, CannotOpenMessage(path, reports, /*nameMissing=*/true));
            page.Designs.push_back(working);
            continue;
        }
        ShowLoadReports(reports, path);
        if (IsInvalid(result)) {
            Dialogs::Tell(this, error,
                          QStringLiteral("Invalid Mech: %1 (%2)")
                              .arg(path, QString::fromLatin1(ValidationMessage(result))));
            NewDesign(working, Tech3025, ForLoading::No);
        }
        page.Designs.push_back(working);
    }
}

void TFormMech::ButtonPrintClick() {
    TFormPrint& form = FormPrint();
    if (Dialogs::RunModal(form) != TFormPrint::ResultPrint) return;

    SheetPage page;
    page.InkSaver = form.CheckCheap->isChecked();
    const bool lance = form.CheckLance->isChecked();
    if (lance)
        LoadLanceSlots(page);
    else
        page.Designs.push_back(Design);

    const QString job =
        lance ? QStringLiteral("Lance sheet")
              : QStringLiteral("Record sheet: %1").arg(QString::fromLatin1(Design.Name));
    // PrintPage, when set, takes the place of the default printer. Either way an empty string
    // means success, and other text is the reason shown to the user.
    const QString problem = PrintPage ? PrintPage(page, job) : PrintOnDefaultPrinter(page, job);
    if (!problem.isEmpty()) OfferPdfInstead(page, problem);
}

void TFormMech::OfferPdfInstead(const SheetPage& page, const QString& reason) {
    if (Dialogs::Ask(this, QStringLiteral("Print"),
                     QStringLiteral("The sheet was not printed: %1\n\nSave the page as a PDF file "
                                    "instead?")
                         .arg(reason),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) != QMessageBox::Yes)
        return;

    QFileDialog dialog(this, QStringLiteral("Save as PDF"), ProposedPdfPath(page),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    QString path = Dialogs::SaveFile(dialog);
    if (path.isEmpty()) return;
    if (FormatOfPath(path) != SheetFormat::Pdf) {
        path += QStringLiteral(".pdf");
        // The dialog asked about the name it was given, not about this one.
        const QFileInfo taken(path);
        if ((taken.exists() || taken.isSymLink()) &&
            Dialogs::Ask(this, QStringLiteral("Warning"),
                         QStringLiteral("\"%1\" already exists, overwrite?").arg(path),
                         QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Warning) != QMessageBox::Yes)
            return;
    }

    // A lance sheet's files are its inputs, which the page must not replace.
    std::vector<std::string> inputs;
    if (FormPrint().CheckLance->isChecked())
        for (const QLabel* slot :
             {FormPrint().Label1, FormPrint().Label2, FormPrint().Label3, FormPrint().Label4})
            inputs.push_back(NativePath(slot->text()));
    const QString failure = WritePdfFile(path, page, PageSetup{}, inputs);
    if (!failure.isEmpty())
        Dialogs::Tell(
            this, QStringLiteral("Error"),
            QStringLiteral("Could not save \"%1\": %2. Nothing was written.").arg(path, failure),
            QMessageBox::Critical);
}

} // namespace kestrel
