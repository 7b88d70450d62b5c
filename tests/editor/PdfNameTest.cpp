// The name the "Save as PDF" dialog proposes for a sheet that could not be printed.
#include "EditorFixture.h"

#include "editor/PdfName.h"
#include "sheets/qt/SheetPage.h"

#include <QFileDialog>

namespace kestrel::test {
namespace {

TEST_F(EditorTest, PdfOfASheetIsProposedBesideItsDesign) {
    const QString here = QDir::currentPath() + QChar('/');
    MechDesign clan;
    NewDesign(clan, TechClan, ForLoading::No);
    SetName(clan, "Fire Moth");
    clan.Tonnage = 25;
    struct Case {
        std::vector<MechDesign> Designs;
        QString Proposed;
    };
    const Case cases[] = {
        {{form->Design}, here + "IS/020-Skeleton.pdf"},
        {{clan}, here + "Clan/025-Fire_Moth.pdf"},
        {{form->Design, clan, clan, form->Design}, here + "Lance.pdf"},
    };
    for (const Case& c : cases) {
        SheetPage page;
        page.Designs = c.Designs;
        const QString proposed = ProposedPdfPath(page);
        EXPECT_EQ(proposed, c.Proposed);
        // The dialog opens in that folder with that name filled in.
        QFileDialog dialog(nullptr, QStringLiteral("Save as PDF"), proposed,
                           QStringLiteral("PDF files (*.pdf)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.directory().absolutePath() + QChar('/'),
                  QFileInfo(proposed).absolutePath() + QChar('/'));
        EXPECT_EQ(dialog.selectedFiles(), QStringList(proposed));
    }
}

} // namespace
} // namespace kestrel::test
