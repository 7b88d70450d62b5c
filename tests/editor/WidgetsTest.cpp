// The editor's own widgets: the up-down arrows and the fixed-line lists, including what the light
// list does that a stock list box would have done for the form (type-ahead, scrolling under a
// held mouse, the wheel, Copy).
#include "EditorFixture.h"

#include "editor/widgets/LineList.h"
#include "editor/widgets/LocationList.h"
#include "editor/widgets/UpDown.h"

#include "editor/Appearance.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace kestrel::test {
namespace {

// A click moves by the increment up to the limits; Changed comes only when the position moves.
TEST(UpDown, StepsWithinItsRangeAndReportsOnlyChanges) {
    UpDown spin(nullptr, 20, 100, 5, 20);
    QSignalSpy changed(&spin, &UpDown::Changed);
    spin.ClickDown();
    EXPECT_EQ(spin.Position(), 20);
    EXPECT_EQ(changed.count(), 0);
    spin.ClickUp();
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

// A list of 13-pixel lines in a 2-pixel frame with five lines in view, shown on screen.
class ShownList : public ::testing::Test {
  protected:
    explicit ShownList(int lines = 20) {
        for (int i = 0; i < lines; ++i)
            list.AddLine(QString::fromLatin1("Line %1").arg(i));
        list.resize(200, 5 * 13 + 4);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // A point in the middle of the shown line row (0 the top one).
    QPoint RowCenter(int row) const { return {40, 2 + row * 13 + 6}; }

    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(list.mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&list, &event);
    }

    bool SendWheel(QPoint at, QPoint angle) {
        QWheelEvent event(QPointF(at), QPointF(list.mapToGlobal(at)), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &event);
        return event.isAccepted();
    }

    // Runs the event loop until done() holds, for at most a few seconds.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000)
            QTest::qWait(10);
        return done();
    }

    LineList list{nullptr, 13};
};

// Typing selects the next line that starts with the typed text; the same letter again steps
// through the lines that start with it, and a pause starts a new search.
TEST(LineListTypeAhead, SelectsByPrefix) {
    struct Case {
        const char* name;
        int start;              // the selected line before typing, or -1
        const char* typed;      // typed within the keyboard interval
        const char* afterPause; // then typed after the interval, or null
        int expected;
    };
    const Case cases[] = {
        {"prefix", -1, "br", nullptr, 2},
        {"case does not matter", -1, "CH", nullptr, 4},
        {"first letter from the cursor on", 0, "b", nullptr, 1},
        {"same letter steps on", -1, "bbb", nullptr, 3},
        {"same letter wraps around", 3, "b", nullptr, 1},
        {"no match leaves the selection", 1, "x", nullptr, 1},
        {"pause starts over", -1, "br", "a", 0},
    };
    const int interval = QApplication::keyboardInputInterval();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineList list(nullptr, 13);
        for (const char* line : {"Alpha", "Beta", "Bravo", "Bolt", "Charlie"})
            list.AddLine(QString::fromLatin1(line));
        list.SetItemIndex(c.start);
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(&list, QString::fromLatin1(c.typed));
        if (c.afterPause != nullptr) {
            QApplication::setKeyboardInputInterval(1);
            QTest::qWait(20);
            QTest::keyClicks(&list, QString::fromLatin1(c.afterPause));
        }
        EXPECT_EQ(list.ItemIndex(), c.expected);
    }
    QApplication::setKeyboardInputInterval(interval);
}

// Letters in a location list are the form's commands, not a search; with Ctrl they are
// shortcuts, whatever text the platform sends with them.
TEST(LineListTypeAhead, LocationListsPassLettersToTheForm) {
    LocationList list(nullptr);
    for (const char* line : {"Heat Sink", "Engine", "------"})
        list.AddLine(QString::fromLatin1(line));
    QSignalSpy keys(&list, &LocationList::KeyPress);
    QTest::keyClicks(&list, QString::fromLatin1("e"));
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(list.ItemIndex(), -1);
    QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(keys.count(), 1);
}

// Holding the left button near the bottom edge scrolls the list line by line, the selection
// following the pointer, until the last line is in view; the top edge scrolls back.
TEST_F(ShownList, HeldMouseNearAnEdgeScrolls) {
    SendMouse(QEvent::MouseButtonPress, RowCenter(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list.ItemIndex(), 1);
    SendMouse(QEvent::MouseMove, RowCenter(4), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(list.ItemIndex(), 4);
    EXPECT_EQ(list.TopIndex(), 0);
    // The pointer stays on the bottom row: only the timer moves the list on.
    SendMouse(QEvent::MouseMove, RowCenter(4) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return list.TopIndex() == 15; }));
    EXPECT_EQ(list.ItemIndex(), 19);
    EXPECT_EQ(list.ScrollBar()->value(), 15);

    SendMouse(QEvent::MouseMove, RowCenter(0), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, RowCenter(0) + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return list.TopIndex() == 0; }));
    EXPECT_EQ(list.ItemIndex(), 0);
    SendMouse(QEvent::MouseButtonRelease, RowCenter(0), Qt::LeftButton, Qt::NoButton);
}

// Without the button held, a pointer near the edge scrolls nothing.
TEST_F(ShownList, MouseWithoutButtonDoesNotScroll) {
    SendMouse(QEvent::MouseButtonPress, RowCenter(1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, RowCenter(1), Qt::LeftButton, Qt::NoButton);
    SendMouse(QEvent::MouseMove, RowCenter(4), Qt::NoButton, Qt::NoButton);
    QTest::qWait(400);
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_EQ(list.ItemIndex(), 1);
}

// The wheel scrolls an overflowing list through its scroll bar by the system's lines a notch
// and leaves the selection alone; a sideways wheel and a list that fits pass the event on.
TEST_F(ShownList, WheelScrollsByLines) {
    list.SetItemIndex(0);
    const int step = QApplication::wheelScrollLines();
    EXPECT_TRUE(SendWheel(RowCenter(2), QPoint(0, -120)));
    EXPECT_EQ(list.TopIndex(), std::min(step, 15));
    EXPECT_EQ(list.ScrollBar()->value(), list.TopIndex());
    for (int i = 0; i < 20; ++i)
        SendWheel(RowCenter(2), QPoint(0, -120));
    EXPECT_EQ(list.TopIndex(), 15);
    SendWheel(RowCenter(2), QPoint(0, 120));
    EXPECT_EQ(list.TopIndex(), std::max(15 - step, 0));
    EXPECT_EQ(list.ItemIndex(), 0);

    const int top = list.TopIndex();
    EXPECT_FALSE(SendWheel(RowCenter(2), QPoint(-120, 0)));
    EXPECT_EQ(list.TopIndex(), top);
}

class ShortList : public ShownList {
  protected:
    ShortList() : ShownList(3) {}
};

TEST_F(ShortList, WheelPassesOnWhenTheLinesFit) {
    EXPECT_FALSE(SendWheel(RowCenter(1), QPoint(0, -120)));
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_EQ(list.ScrollBar(), nullptr);
}

// Copy puts the line with the cursor on the clipboard, in the message log and in a location
// list alike; with no line under the cursor the clipboard keeps what it had.
TEST(LineListCopy, CopiesTheCursorLine) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    LineList log(nullptr, 13);
    LocationList box(nullptr);
    for (LineList* list : {&log, static_cast<LineList*>(&box)}) {
        list->AddLine(QString::fromLatin1("Couldn't add item: too heavy"));
        list->AddLine(QString::fromLatin1(" Medium Laser"));
        clipboard->setText(QString::fromLatin1("before"));
        QTest::keySequence(list, QKeySequence::Copy);
        EXPECT_EQ(clipboard->text().toStdString(), "before");
        list->SetItemIndex(1);
        QTest::keySequence(list, QKeySequence::Copy);
        EXPECT_EQ(clipboard->text().toStdString(), " Medium Laser");
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keySequence(list, QKeySequence::Copy);
        EXPECT_EQ(clipboard->text().toStdString(), "Couldn't add item: too heavy");
        // The list takes the keys itself, rather than passing them on to the form as well.
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        ASSERT_TRUE(copy.matches(QKeySequence::Copy));
        QCoreApplication::sendEvent(list, &copy);
        EXPECT_TRUE(copy.isAccepted());
    }
}

} // namespace
} // namespace kestrel::test
