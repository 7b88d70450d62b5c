// The one door through which the editor shows modal message boxes, forms and file dialogs, so that
// a test can answer them in advance instead of blocking on a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QFileDialog;
class QWidget;

namespace kestrel {

namespace Dialogs {

// A modal box with the given buttons; returns the button chosen. Escape or closing the box
// gives its escape button (No, Cancel or OK).
QMessageBox::StandardButton Ask(QWidget* parent, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
// A modal box with an OK button only.
void Tell(QWidget* parent, const QString& caption, const QString& text,
          QMessageBox::Icon icon = QMessageBox::NoIcon);
// Runs the file dialog; the chosen file, or an empty text when the user cancels.
QString OpenFile(QFileDialog& dialog);
// Runs the save dialog; the file to write, or an empty text when the user cancels.
QString SaveFile(QFileDialog& dialog);
// Shows the form modally and returns its modal result.
int RunModal(QDialog& form);

// What a box showed, as the player would have seen it.
struct Shown {
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButton Answer;
};

// While a Script exists no dialog opens: each box takes the next queued answer, or its escape
// button when none is queued, and each file dialog takes the next queued file name, or is
// cancelled. Everything shown is recorded.
class Script {
  public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void Answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
    // An empty name answers the next file dialog with Cancel.
    void FileName(const QString& path) { fileNames_.push_back(path); }
    // The next modal form is shown (without a modal loop) and handed to act, which plays the
    // player's part; its return value is the form's modal result. A form with nothing queued
    // is closed at once, as by its window button (QDialog::Rejected).
    void Form(std::function<int(QDialog&)> act) { forms_.push_back(std::move(act)); }

    const std::vector<Shown>& Boxes() const { return boxes_; }
    int FileDialogs() const { return fileDialogs_; }
    int Forms() const { return formsShown_; }

  private:
    friend QMessageBox::StandardButton Ask(QWidget*, const QString&, const QString&,
                                           QMessageBox::StandardButtons, QMessageBox::Icon);
    friend QString OpenFile(QFileDialog&);
    friend int RunModal(QDialog&);

    Script* outer_;
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<QString> fileNames_;
    std::deque<std::function<int(QDialog&)>> forms_;
    std::vector<Shown> boxes_;
    int fileDialogs_ = 0;
    int formsShown_ = 0;
};

} // namespace Dialogs

} // namespace kestrel
