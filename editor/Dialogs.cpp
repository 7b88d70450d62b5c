// Every modal box and file dialog of the editor, answered in advance when a test asks.
#include "editor/Dialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QStringList>

namespace kestrel::Dialogs {

namespace {

Script* active = nullptr;

QMessageBox::StandardButton EscapeButton(QMessageBox::StandardButtons buttons) {
    for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
        if (buttons.testFlag(b)) return b;
    return QMessageBox::NoButton;
}

} // namespace

Script::Script() : outer_(active) {
    active = this;
}

Script::~Script() {
    active = outer_;
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    if (active != nullptr) {
        QMessageBox::StandardButton answer = EscapeButton(buttons);
        if (!active->answers_.empty()) {
            answer = active->answers_.front();
            active->answers_.pop_front();
        }
        active->boxes_.push_back({caption, text, buttons, icon, answer});
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setEscapeButton(EscapeButton(buttons));
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

void Tell(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) {
    Ask(parent, caption, text, QMessageBox::Ok, icon);
}

QString OpenFile(QFileDialog& dialog) {
    if (active != nullptr) {
        ++active->fileDialogs_;
        if (active->fileNames_.empty()) return {};
        QString name = active->fileNames_.front();
        active->fileNames_.pop_front();
        return name;
    }
    const int result = dialog.exec();
    // Return in the name box closes the dialog while its list of completions is still open; that
    // list is a window of its own and would stay on the screen over the editor.
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup()->isVisible()) completer->popup()->hide();
    if (result != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

QString SaveFile(QFileDialog& dialog) {
    return OpenFile(dialog);
}

int RunModal(QDialog& form) {
    if (active == nullptr) return form.exec();
    ++active->formsShown_;
    form.show();
    int result = QDialog::Rejected;
    if (!active->forms_.empty()) {
        const std::function<int(QDialog&)> act = std::move(active->forms_.front());
        active->forms_.pop_front();
        result = act(form);
    }
    form.hide();
    return result;
}

} // namespace kestrel::Dialogs
