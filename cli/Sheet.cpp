// The sheet command.
#include "Sheet.h"

#include "Check.h"
#include "files/DesignFile.h"
#include "sheets/qt/SheetPage.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::cli {

namespace {

// The slot is counted from 1, as the user counts the files; callers pass k + 1.
void Report(std::FILE* err, int slot, const QString& path, const QString& text) {
    std::fprintf(err, "kestrel-cli: slot %d (%s): %s\n", slot, qPrintable(path), qPrintable(text));
}

} // namespace

// Loads every file before anything is written, so that each slot's problems are reported and the
// worst status is known when the choice to write is made.
int RunSheet(const SheetRequest& request, std::FILE* err) {
    int status = 0;
    SheetPage page;
    page.InkSaver = request.InkSaver;
    // Each file loads into the same working design, as a lance print in the editor does.
    MechDesign working{};
    NewDesign(working, TechIS, ForLoading::No);
    for (int k = 0; k < request.Files.size(); ++k) {
        const QString& path = request.Files[k];
        std::vector<LoadReport> reports;
        const Validation result =
            LoadDesign(working, QFile::encodeName(path).toStdString(), reports);
        // The highest status wins whatever the order: files giving 0, 2 and 1 end with 2.
        status = std::max(status, FileStatus(result));
        if (result == Validation::CannotOpen) {
            // An empty report list counts as a missing file, and also keeps front() from being
            // called on nothing.
            const bool there = !reports.empty() && reports.front().Text != NoSuchFile;
            Report(err, k + 1, path,
                   there ? QString::fromLatin1("Could not load: " + reports.front().Text)
                         : QStringLiteral("File does not exist"));
            // An unreadable file still adds a design, or the files after it would move up a slot.
            page.Designs.push_back(working);
            continue;
        }
        for (const LoadReport& report : reports)
            Report(err, k + 1, path, QString::fromLatin1(report.Caption + ": " + report.Text));
        if (IsInvalid(result)) {
            Report(err, k + 1, path,
                   QStringLiteral("Invalid Mech: %1 (%2)")
                       .arg(path, QString::fromLatin1(ValidationMessage(result))));
            // The reset stays in the working design for the next file too, not just for this slot.
            NewDesign(working, Tech3025, ForLoading::No);
        }
        page.Designs.push_back(working);
    }
    // Returns before WriteSheetFile, so a failed single sheet leaves an existing OUT alone.
    if (request.Files.size() == 1 && status != 0) {
        std::fprintf(err, "kestrel-cli: nothing was written\n");
        return status;
    }

    PageSetup setup;
    setup.Dpi = request.Dpi;
    setup.Paper = request.A4 ? QPageSize::A4 : QPageSize::Letter;
    const QString problem = WriteSheetFile(request.Output, page, setup);
    if (!problem.isEmpty()) {
        std::fprintf(err, "kestrel-cli: could not write %s: %s\n", qPrintable(request.Output),
                     qPrintable(problem));
        // Takes the place of the files' own status: an invalid slot and a failed write give 3, not
        // 1.
        return WriteFailed;
    }
    return status;
}

} // namespace kestrel::cli
