// Presses Print on an offscreen editor, for the end-to-end print test: the print dialog and the
// file dialogs are answered as a player would, the page goes to whatever printer CUPS calls the
// default. Every box the editor shows is written to standard error.
//   print_driver FOLDER single DESIGN.mch
//   print_driver FOLDER lance DESIGN.mch SLOT2.mch SLOT3.mch SLOT4.mch
// DESIGN is loaded and saved first (slot 1 is the editor's saved design); the slot files must
// lie in a folder directly below FOLDER. Exit status 0 when printing showed no box.
#include "editor/Appearance.h"
#include "editor/Dialogs.h"
#include "editor/Mech.h"
#include "sheets/qt/Print.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool lance = argc == 7 && std::strcmp(argv[2], "lance") == 0;
    if (!(argc == 4 && std::strcmp(argv[2], "single") == 0) && !lance) {
        std::fprintf(stderr,
                     "usage: print_driver FOLDER single|lance DESIGN [SLOT2 SLOT3 SLOT4]\n");
        return 64;
    }
    if (!kestrel::SetUpAppearance()) return 1;
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 1;

    using namespace kestrel;
    TFormMech editor;
    editor.show();
    Dialogs::Script dialogs;
    dialogs.FileName(QString::fromLocal8Bit(argv[3]));
    editor.ButtonLoadClick();
    dialogs.Answer(QMessageBox::Yes); // overwrite what an earlier print saved
    editor.ButtonSaveClick();
    const size_t before = dialogs.Boxes().size();

    QStringList slotFiles;
    for (int k = 4; lance && k < 7; ++k)
        slotFiles << QString::fromLocal8Bit(argv[k]);
    dialogs.Form([&](QDialog& d) {
        auto& form = static_cast<TFormPrint&>(d);
        if (lance) {
            form.CheckLance->click();
            QPushButton* buttons[] = {form.Button2, form.Button3, form.Button4};
            for (int k = 0; k < 3; ++k) {
                dialogs.FileName(slotFiles[k]);
                buttons[k]->click();
            }
        }
        form.ButtonOK->click();
        return form.result();
    });
    editor.ButtonPrintClick();

    for (size_t k = 0; k < dialogs.Boxes().size(); ++k) {
        const Dialogs::Shown& box = dialogs.Boxes()[k];
        std::fprintf(stderr, "%s box \"%s\": %s\n", k < before ? "before printing," : "printing,",
                     qPrintable(box.Caption), qPrintable(box.Text));
    }
    return dialogs.Boxes().size() == before && dialogs.Forms() == 1 ? 0 : 1;
}
