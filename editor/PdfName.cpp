// The proposed name of a sheet saved as a PDF.
#include "editor/PdfName.h"

#include "files/DesignFile.h"
#include "sheets/qt/SheetPage.h"

#include <QDir>

namespace kestrel {

QString ProposedPdfPath(const SheetPage& page) {
    QString name = QStringLiteral("Lance.pdf");
    if (page.Designs.size() == 1) {
        const std::string file = DesignFileName(page.Designs.front());
        name = QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size()));
        if (name.endsWith(QLatin1String(".mch"))) name.chop(4);
        name += QStringLiteral(".pdf");
    }
    return QDir::current().absoluteFilePath(name);
}

} // namespace kestrel
