// Saving the design to its file and loading a design file into the editor.
#include "editor/Mech.h"

#include "editor/Dialogs.h"
#include "files/DesignFile.h"
#include "qtshared/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kestrel {

namespace {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), text.size());
}

// The writer maps every separator out of the name; a path that still reaches beyond its
// tech base's folder is never written.
bool StaysInItsFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash != std::string::npos && path.find('/', slash + 1) == std::string::npos;
}

// At most this many of the reader's other reports are listed in the one box that gathers them.
constexpr size_t ListedReports = 12;

} // namespace

// The bytes of the file a dialog's path names. Qt turns a file name that is not valid UTF-8
// into text that does not turn back into the same bytes; such a name is found again among
// the entries of its folder, when exactly one of them reads as that text.
std::string TFormMech::NativePath(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    const std::string bytes(encoded.constData(), static_cast<size_t>(encoded.size()));
    std::error_code error;
    if (std::filesystem::exists(bytes, error) || error) return bytes;
    const std::filesystem::path wanted(bytes);
    const QString name = QFileInfo(path).fileName();
    std::string found;
    int matches = 0;
    const std::filesystem::path folder =
        wanted.has_parent_path() ? wanted.parent_path() : std::filesystem::path(".");
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string raw = entry->path().filename().native();
        if (QFile::decodeName(QByteArray(raw.data(), static_cast<qsizetype>(raw.size()))) == name) {
            found = (folder / entry->path().filename()).native();
            ++matches;
        }
    }
    return matches == 1 ? found : bytes;
}

// Each H token that is no location gets its own "Badloc" box, as it always has; whatever else
// the reader had to cut or skip is gathered into one box, so a badly damaged file does not
// bring up a hundred of them.
void TFormMech::ShowLoadReports(const std::vector<LoadReport>& reports, const QString& file) {
    QString gathered;
    size_t listed = 0;
    size_t others = 0;
    for (const LoadReport& report : reports) {
        if (report.Caption == "Badloc") {
            const QString text = Latin1(report.Text);
            Dialogs::Tell(this, Latin1(report.Caption),
                          file.isEmpty() ? text : QString::fromLatin1("%1: %2").arg(file, text));
            continue;
        }
        ++others;
        if (listed < ListedReports) {
            gathered += QString::fromLatin1("\n") + Latin1(report.Caption) +
                        QString::fromLatin1(": ") + Latin1(report.Text);
            ++listed;
        }
    }
    if (others == 0) return;
    if (others > listed) gathered += QString::fromLatin1("\n... and %1 more").arg(others - listed);
    const QString which =
        file.isEmpty() ? QString::fromLatin1("this file") : QString::fromLatin1("\"%1\"").arg(file);
    Dialogs::Tell(this, QString::fromLatin1("Warning"),
                  QString::fromLatin1("Parts of %1 could not be read as written:").arg(which) +
                      gathered,
                  QMessageBox::Warning);
}

bool TFormMech::SaveDesign() {
    const std::string name = DesignFileName(Design);
    const QString path = Latin1(name);
    const QString error = QString::fromLatin1("Error");
    if (!StaysInItsFolder(name)) {
        Dialogs::Tell(this, error,
                      QString::fromLatin1("Could not save \"%1\": the name leaves the "
                                          "design folder. Nothing was written.")
                          .arg(path),
                      QMessageBox::Critical);
        return false;
    }

    // Whatever holds the name counts, readable or not: opening it to find out would wait
    // forever on a pipe, and a file without read permission would be replaced unasked.
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (Dialogs::Ask(this, QString::fromLatin1("Warning"),
                         QString::fromLatin1("File already exists, overwrite?"),
                         QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Warning) != QMessageBox::Yes)
            return false;
    }

    // The bytes go to a temporary file that replaces the old one only once all are written.
    const std::string bytes = WriteDesign(Design);
    const QString reason = SaveBytes(path, QByteArrayView(bytes.data(), bytes.size()));
    if (!reason.isEmpty()) {
        Dialogs::Tell(this, error,
                      QString::fromLatin1("Could not save \"%1\": %2. Nothing was written.")
                          .arg(path, reason),
                      QMessageBox::Critical);
        return false;
    }
    Log.Add("Saved \"%s\"", name.c_str());
    Document.Saved(path);
    return true;
}

void TFormMech::ButtonSaveClick() {
    (void)SaveDesign();
}

bool TFormMech::CloseQuery() {
    if (!Document.Modified()) return true;
    const QString file = Latin1(DesignFileName(Design));
    switch (Dialogs::Ask(this, ProgramTitle(), QString::fromLatin1("Save changes to %1?").arg(file),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                         QMessageBox::Warning)) {
    case QMessageBox::Save:
        return SaveDesign();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

QString TFormMech::CannotOpenMessage(const QString& path, const std::vector<LoadReport>& reports,
                                     bool nameMissing) {
    // A file that is there but is no design (a device, a pipe, a huge file) says why.
    const bool there = !NothingAtPath(reports);
    if (there)
        return QString::fromLatin1("Could not load \"%1\": %2.")
            .arg(path, Latin1(reports.front().Text));
    return nameMissing ? QStringLiteral("File does not exist: %1").arg(path)
                       : QString::fromLatin1("File does not exist");
}

void TFormMech::ButtonLoadClick() {
    const QString path = Dialogs::OpenFile(OpenDialog());
    if (path.isEmpty()) return;
    LoadDesignFile(path);
}

void TFormMech::LoadDesignFile(const QString& path) {
    // One step, also when the file is invalid and the blank design takes its place.
    const EditStep step(Document, ButtonLoad);
    std::vector<LoadReport> reports;
    const Validation result = LoadDesign(Design, NativePath(path), reports);

    const QString error = QString::fromLatin1("Error");
    if (result == Validation::CannotOpen) {
        Dialogs::Tell(this, error, CannotOpenMessage(path, reports));
    } else {
        ShowLoadReports(reports);
        if (IsInvalid(result)) {
            std::snprintf(TextBuffer, sizeof TextBuffer, "Invalid Mech: %s",
                          ValidationMessage(result));
            Dialogs::Tell(this, error, QString::fromLatin1(TextBuffer));
            // The blank design that takes its place comes from no file, as a new one does.
            NewDesign(Design, Tech3025, ForLoading::No);
            Document.SetFileName({}, false);
        } else {
            // A file the reader had to mend differs from the design it gave.
            Document.SetFileName(path, reports.empty());
        }
        // The file may have changed the tech base, and with it the catalogue.
        FillTree();
    }
    RefreshAll();
}

} // namespace kestrel
