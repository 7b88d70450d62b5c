// A fresh editor form in a temporary working folder, with every dialog answered by the test.
#pragma once

#include "editor/Dialogs.h"
#include "editor/Mech.h"
#include "tests/ReadFile.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {

inline std::vector<std::string> Lines(const LineList* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->Count(); ++i)
        lines.push_back(list->Line(i).toStdString());
    return lines;
}

// Replaces any existing content. The temporary stream closes at the end of the statement, so the
// bytes can be read back on return.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class EditorTest : public ::testing::Test {
  protected:
    EditorTest() {
        // Must precede creating the form, so that relative paths it uses resolve inside the
        // temporary folder.
        QDir::setCurrent(folder_.path());
        form = std::make_unique<TFormMech>();
    }
    ~EditorTest() override {
        // The form goes first, while its folder is still current; the folder is left before
        // folder_, destroyed after this body, deletes it.
        form.reset();
        QDir::setCurrent(previous_);
    }

    // A path below the temporary working folder.
    std::string Here(const std::string& relative) const {
        return (folder_.path() + QChar('/')).toStdString() + relative;
    }

  private:
    // Initialised before the constructor body changes the current folder.
    QString previous_ = QDir::currentPath();
    QTemporaryDir folder_;

  protected:
    Dialogs::Script dialogs;
    std::unique_ptr<TFormMech> form;
};

} // namespace kestrel::test
