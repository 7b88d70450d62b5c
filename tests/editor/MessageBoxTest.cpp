// The message log keeps the last 100 messages and shows them above one empty line.
#include "EditorFixture.h"

#include "editor/MessageBox.h"

#include <QScrollBar>

#include <string>

namespace kestrel::test {
namespace {

class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() {
        list.setGeometry(0, 0, 632, 69);
        log.SetListBox(&list);
    }
    LineList list{nullptr, 13};
    TMessageBox log;
};

TEST_F(MessageBoxTest, FirstMessageComesWithAnEmptyLine) {
    EXPECT_EQ(list.Count(), 0);
    log.Add("Couldn't add item: %s", "too heavy");
    EXPECT_EQ(Lines(&list), (std::vector<std::string>{"Couldn't add item: too heavy", ""}));
    EXPECT_EQ(log.LineCount, 1);
    EXPECT_EQ(log.Lines[0], "Couldn't add item: too heavy");
    EXPECT_FALSE(log.Lines[1].has_value());
}

TEST_F(MessageBoxTest, HundredAndFirstMessageDropsTheFirst) {
    list.show();
    for (int i = 1; i <= 101; ++i)
        log.Add("message %d", i);
    ASSERT_EQ(list.Count(), 101);
    EXPECT_EQ(list.Line(0), "message 2");
    EXPECT_EQ(list.Line(99), "message 101");
    EXPECT_EQ(list.Line(100), "");
    EXPECT_EQ(log.LineCount, 100);
    EXPECT_EQ(log.Lines[0], "message 2");
    EXPECT_EQ(log.Lines[99], "message 101");
    // Scrolled as far as the list goes: the newest message shows above the empty line.
    const QScrollBar* bar = list.ScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The list has a scroll bar only once its lines overflow; then the newest message shows just
// above the empty line at the bottom.
TEST_F(MessageBoxTest, ScrollBarOnlyOnceTheLinesOverflow) {
    list.show();
    for (int i = 1; i <= 4; ++i)
        log.Add("message %d", i);
    ASSERT_EQ(list.Count(), 5); // as many as the list shows
    EXPECT_TRUE(list.ScrollBar() == nullptr || list.ScrollBar()->isHidden());
    EXPECT_EQ(list.TopIndex(), 0);
    log.Add("message %d", 5);
    ASSERT_NE(list.ScrollBar(), nullptr);
    EXPECT_TRUE(list.ScrollBar()->isVisible());
    EXPECT_EQ(list.TopIndex(), 1);
    EXPECT_EQ(list.LineAt(list.rect().center()), 3);
    EXPECT_LT(list.LineRect(5).right(), list.ScrollBar()->x());
}

TEST_F(MessageBoxTest, LongMessageIsCut) {
    const std::string longText(5000, 'x');
    log.Add("%s", longText.c_str());
    EXPECT_EQ(log.Lines[0]->size(), 4095u);
    EXPECT_EQ(list.Line(0).size(), 4095);
}

TEST(MessageBoxWithoutList, StoresMessages) {
    TMessageBox log;
    log.Add("No room for new heatsinks");
    EXPECT_EQ(log.LineCount, 1);
    EXPECT_EQ(log.Lines[0], "No room for new heatsinks");
}

} // namespace
} // namespace kestrel::test
