// The main window holds the editor in its client area; start-up makes the design folders; the
// forms' faces come from the fonts inside the program.
#include "EditorFixture.h"

#include "app/Main.h"
#include "editor/Appearance.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>

namespace kestrel::test {
namespace {

TEST(MainWindow, FixedSizeWindowFilledByTheEditor) {
    TFormMain main;
    TFormMech editor(main.Panel);
    main.show();
    EXPECT_EQ(main.windowTitle(), "Kestrel v0.9a");
    EXPECT_EQ(main.size(), QSize(632, 453));
    EXPECT_EQ(main.minimumSize(), main.maximumSize()); // not resizable
    EXPECT_EQ(main.pos(), QPoint(279, 201));
    EXPECT_EQ(main.Panel->geometry(), QRect(0, 0, 632, 453));
    EXPECT_EQ(main.Panel->frameWidth(), 0);
    EXPECT_EQ(editor.parentWidget(), main.Panel);
    EXPECT_EQ(editor.geometry(), QRect(0, 0, 632, 453));
    EXPECT_FALSE(editor.isWindow());
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorTest, StartUpMakesTheDesignFolders) {
    for (const char* folder : {"3025", "IS", "Clan"})
        EXPECT_TRUE(QFileInfo(QString::fromLatin1(folder)).isDir()) << folder;
    // A second editor finds them there and carries on.
    TFormMech second;
    EXPECT_EQ(second.LabelWeight->text(), "Weight: 6.5/20");
}

TEST(Appearance, FacesMapToTheEmbeddedStandIn) {
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList(StandInFamily));
    for (const char* face : {"MS Sans Serif", "Arial"}) {
        const QFontInfo info(FaceFont(face, 11));
        EXPECT_EQ(info.family(), StandInFamily) << face;
        EXPECT_EQ(info.pixelSize(), 11) << face;
    }
}

} // namespace
} // namespace kestrel::test
