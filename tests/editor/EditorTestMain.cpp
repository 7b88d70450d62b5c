// Runs the editor tests inside one application object on the offscreen platform.
#include "editor/Appearance.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test ever reaches a real printer: the print service is one that is not there.
    qputenv("CUPS_SERVER", "/nonexistent/kestrel-tests/cups.sock");
    QApplication application(argc, argv);
    kestrel::SetUpAppearance();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
