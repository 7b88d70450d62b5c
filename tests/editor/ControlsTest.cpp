// The editor's own widgets: the up-down arrows and the fixed-line lists.
#include "EditorFixture.h"

#include "editor/Controls.h"

#include <QSignalSpy>
#include <QToolButton>

namespace kestrel::test {
namespace {

// A click moves by the increment up to the limits; Changed comes only when the position moves.
TEST(UpDown, StepsWithinItsRangeAndReportsOnlyChanges) {
    UpDown spin(nullptr, 20, 100, 5, 20);
    QSignalSpy changed(&spin, &UpDown::Changed);
    spin.ButtonDown->click();
    EXPECT_EQ(spin.Position(), 20);
    EXPECT_EQ(changed.count(), 0);
    spin.ButtonUp->click();
    EXPECT_EQ(spin.Position(), 25);
    EXPECT_EQ(changed.count(), 1);
    spin.SetPosition(98);
    spin.StepUp();
    EXPECT_EQ(spin.Position(), 100);
    spin.SetPosition(100);
    EXPECT_EQ(changed.count(), 3);
    spin.SetPosition(-7);
    EXPECT_EQ(spin.Position(), 20);
}

TEST(LineList, ItemIndexIsTheSelectedLine) {
    LineList list(nullptr, 12);
    for (const char* line : {" Shoulder", " Upper Arm", "0/6 (3)"})
        list.AddLine(QString::fromLatin1(line));
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(2);
    EXPECT_EQ(list.ItemIndex(), 2);
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(3);
    EXPECT_EQ(list.ItemIndex(), -1);
}

} // namespace
} // namespace kestrel::test
