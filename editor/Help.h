// The editor's help window (F1): the mouse gestures and keys, and what the lists and bars show.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace kestrel {

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent);

    // The text shown, as rich text.
    static QString Text();

    QTextBrowser* Browser;
};

// Makes F1 anywhere in the editor's window show the help window (one for the editor, made on
// first use, brought to the front when it is open already).
void InstallHelp(QWidget* editor);

} // namespace kestrel
