// The one door through which the editor shows modal message boxes and file dialogs, so that a
// test can answer them in advance instead of blocking on a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <vector>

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

    const std::vector<Shown>& Boxes() const { return boxes_; }
    int FileDialogs() const { return fileDialogs_; }

  private:
    friend QMessageBox::StandardButton Ask(QWidget*, const QString&, const QString&,
                                           QMessageBox::StandardButtons, QMessageBox::Icon);
    friend QString OpenFile(QFileDialog&);

    Script* outer_;
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<QString> fileNames_;
    std::vector<Shown> boxes_;
    int fileDialogs_ = 0;
};

} // namespace Dialogs

} // namespace kestrel
