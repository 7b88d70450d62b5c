// TFormPrint, the print options dialog: ink-saver and lance ticks and the four lance slots,
// ending with 69 to print and 1 (or anything else) not to. One instance lives for the whole run,
// so the ink-saver tick and the chosen slots carry over from one print to the next.
#pragma once

#include "model/MechDesign.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kestrel {

class TFormPrint : public QDialog {
    Q_OBJECT
  public:
    // Runs a file dialog modally and returns the chosen file, or an empty text when the user
    // cancels: the editor passes its dialog seam, so that tests answer it in advance.
    using FileDialogRunner = std::function<QString(QFileDialog&)>;

    static constexpr int ResultPrint = 69;
    static constexpr int ResultCancel = 1;

    // design is the editor's, read by FormShow for the first slot.
    TFormPrint(const MechDesign& design, FileDialogRunner runFileDialog, QWidget* parent = nullptr);

    void FormShow();
    void CheckLanceClick();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ButtonOKClick();
    void ButtonCancelClick();

    // A chosen file as a slot shows it: the text after the last-but-one "/", that is its
    // folder and its name; a path with at most one "/" stays whole.
    static QString ShortPath(const QString& path);

    // The file dialog of the slot buttons, made on first use.
    QFileDialog& OpenDialog();

    QCheckBox* CheckCheap;
    QGroupBox* GroupLance;
    QCheckBox* CheckLance;
    QPushButton* Button1;
    QLabel* Label1;
    QPushButton* Button2;
    QLabel* Label2;
    QPushButton* Button3;
    QLabel* Label3;
    QPushButton* Button4;
    QLabel* Label4;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ChooseSlot(QLabel* slot);

    const MechDesign& design_;
    FileDialogRunner runFileDialog_;
    QFileDialog* openDialog_ = nullptr;
};

} // namespace kestrel
