// The kestrel program's command line and the steps of its start-up around the main window: the
// answers that need no window system, the folder the designs live in, and the design to open.
#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

#include <cstdio>

namespace kestrel {

class TFormMain;
class TFormMech;

// The option of the desktop entry: work in the folder "Kestrel" of the user's documents folder.
inline constexpr const char* DocumentsOption = "--documents";

// Answers --help (-h) and --version on out without asking for a window system, so that both
// work without a display. Returns the exit status, or -1 when the program is to start. The
// arguments after "--" are file names.
int AnswerWithoutWindow(int argc, char** argv, std::FILE* out);

// What the command line asks of the editor.
struct StartOptions {
    bool Documents = false; // change into the documents folder's "Kestrel" first
    QString File;           // the design to open at start, made absolute; empty for none
    QString Error;          // why the command line cannot be run; empty when it can
};

// Reads the arguments that the application object left (the program's name first). A relative
// file name counts from the folder the program was started in.
StartOptions ReadStartOptions(const QStringList& arguments);

// Changes into the folder "Kestrel" of the user's documents folder, making it when missing.
// Returns an empty text, or why it could not, in which case the working folder stays as it was.
QString EnterDocumentsFolder();

// Shows the main window and, once it is on the screen, opens the design file as Load does,
// with the same boxes for a missing or invalid file.
void StartEditor(TFormMain& formMain, TFormMech& formMech, const QString& file);

// While it exists, Qt's messages are held back. If the application object cannot open a window
// system, one line says that the program needs a display and the process ends with status 1,
// instead of Qt's advice to reinstall it; otherwise the messages held back are passed on.
class DisplayCheck {
  public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

  private:
    QtMessageHandler previous_;
};

// The one line said when no window system could be opened.
QString NoDisplayMessage();

} // namespace kestrel
