// The main window, a fixed-size frame whose client area is one panel holding the editor, and
// the program's start-up.
#pragma once

#include <QWidget>

class QCloseEvent;
class QFrame;

namespace kestrel {
class TFormMech;
}

namespace kestrel {

class TFormMain : public QWidget {
    Q_OBJECT
  public:
    explicit TFormMain(QWidget* owner = nullptr);

    QFrame* Panel;
    // The editor in the panel, asked before the window closes; none closes at once.
    TFormMech* Editor = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

// Starts the program, runs it until the main window closes and returns its exit code.
int RunKestrel(int& argc, char** argv);

} // namespace kestrel
