// The up-down arrows drawn by the control itself: the pixels of the two tool buttons it once
// held, in every state, and a tool button's way with the mouse, the keys and assistive tools.
#include "Pictures.h"

#include "editor/widgets/UpDown.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrel::test {
namespace {

// The control as it was built from stock parts: a plain widget holding two arrow tool buttons
// that repeat and never take the focus, the left one on the left half.
struct StockUpDown {
    explicit StockUpDown(QWidget* parent) : Frame(new QWidget(parent)) {
        Down = new QToolButton(Frame);
        Up = new QToolButton(Frame);
        Down->setArrowType(Qt::LeftArrow);
        Up->setArrowType(Qt::RightArrow);
        for (QToolButton* button : {Down, Up}) {
            button->setAutoRepeat(true);
            button->setFocusPolicy(Qt::NoFocus);
        }
        Frame->setFocusPolicy(Qt::TabFocus);
    }
    void SetGeometry(const QRect& rect) {
        Frame->setGeometry(rect);
        const int half = rect.width() / 2;
        Down->setGeometry(0, 0, half, rect.height());
        Up->setGeometry(half, 0, rect.width() - half, rect.height());
    }
    QWidget* Frame;
    QToolButton* Down;
    QToolButton* Up;
};

// The stock control and the new one side by side in a shown, active window.
class UpDownPixels : public ::testing::TestWithParam<QSize> {
  protected:
    UpDownPixels() : stock(&window), spin(new UpDown(&window, 0, 10, 1, 5)) {
        const QSize size = GetParam();
        stock.SetGeometry(QRect(QPoint(4, 4), size));
        spin->setGeometry(QRect(QPoint(size.width() + 12, 4), size));
        window.resize(2 * size.width() + 16, size.height() + 8);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    StockUpDown stock;
    UpDown* spin;
};

TEST_P(UpDownPixels, DrawsTheStockButtonsInEveryState) {
    struct State {
        const char* name;
        std::function<void()> stockSetUp, ownSetUp, tearDown;
        bool looksEnabled; // the stock buttons draw no focus
    };
    // The left mouse button held down in the middle of one arrow of each.
    auto pressed = [&](const char* name, QToolButton* button, UpDown::Arrow arrow) {
        const QPoint stockAt = button->rect().center();
        const QPoint at = spin->ArrowRect(arrow).center();
        return State{name, [=] { QTest::mousePress(button, Qt::LeftButton, {}, stockAt); },
                     [=, this] { QTest::mousePress(spin, Qt::LeftButton, {}, at); },
                     [=, this] {
                         QTest::mouseRelease(button, Qt::LeftButton, {}, stockAt);
                         QTest::mouseRelease(spin, Qt::LeftButton, {}, at);
                     },
                     false};
    };
    const State states[] = {
        {"enabled", [] {}, [] {}, [] {}, true},
        {"disabled", [&] { stock.Frame->setEnabled(false); }, [&] { spin->setEnabled(false); },
         [&] {
             stock.Frame->setEnabled(true);
             spin->setEnabled(true);
         },
         false},
        pressed("left pressed", stock.Down, UpDown::Arrow::Down),
        pressed("right pressed", stock.Up, UpDown::Arrow::Up),
        // Only one of them can have the focus: each is drawn while it has it.
        {"focused", [&] { stock.Frame->setFocus(Qt::TabFocusReason); },
         [&] { spin->setFocus(Qt::TabFocusReason); }, [&] { window.setFocus(); }, true},
    };
    const QImage enabled = spin->grab().toImage();
    for (const State& state : states) {
        state.stockSetUp();
        const QImage before = stock.Frame->grab().toImage();
        state.ownSetUp();
        const QImage after = spin->grab().toImage();
        EXPECT_EQ(Differing(before, after), "") << state.name;
        EXPECT_EQ(Differing(enabled, after) == "", state.looksEnabled) << state.name;
        state.tearDown();
    }
    // The states were the ones named.
    spin->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(spin->hasFocus());
    const QPoint right = spin->ArrowRect(UpDown::Arrow::Up).center();
    QTest::mousePress(spin, Qt::LeftButton, {}, right);
    EXPECT_EQ(spin->Pressed(), UpDown::Arrow::Up);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, right);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UpDownPixels,
                         ::testing::Values(QSize(32, 21), QSize(33, 21), QSize(9, 7)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                             return std::to_string(size.param.width()) + "x" +
                                    std::to_string(size.param.height());
                         });

// A shown control over 0..10 at 5, stepping by 1.
class UpDownMouse : public ::testing::Test {
  protected:
    UpDownMouse() : changed(&spin, &UpDown::Changed) {
        spin.resize(32, 21);
        spin.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&spin));
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(at), QPointF(spin.mapToGlobal(at)), button, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&spin, &event);
    }
    // A move with the left button held.
    void Move(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton); }

    const QPoint left{8, 10};
    const QPoint right{24, 10};
    const QPoint outside{40, 10};
    UpDown spin{nullptr, 0, 10, 1, 5};
    QSignalSpy changed;
};

// A click counts as the button comes up over the arrow it went down on, and only then.
TEST_F(UpDownMouse, ClickStepsOnReleaseOverTheSameArrow) {
    QTest::mousePress(&spin, Qt::LeftButton, {}, left);
    EXPECT_EQ(spin.Pressed(), UpDown::Arrow::Down);
    EXPECT_EQ(spin.Position(), 5);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, left);
    EXPECT_EQ(spin.Position(), 4);
    EXPECT_EQ(spin.Pressed(), UpDown::Arrow::None);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, right);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, right);
    EXPECT_EQ(spin.Position(), 6);
    EXPECT_EQ(changed.count(), 3);
    // A double click is two clicks: the second press comes with a double-click event.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, right);
    QTest::mousePress(&spin, Qt::LeftButton, {}, right);
    Send(QEvent::MouseButtonDblClick, right, Qt::LeftButton);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, right);
    EXPECT_EQ(spin.Position(), 8);

    // Dragged onto the other arrow or off the control, the arrow comes up without a step; it
    // goes down again when the mouse comes back.
    struct Case {
        const char* name;
        std::vector<QPoint> moves;
        QPoint release;
        int step;
    };
    const Case cases[] = {
        {"onto the other arrow", {right}, right, 0},
        {"off the control", {outside}, outside, 0},
        {"off and back", {outside, left}, left, -1},
        {"back but released outside", {outside, left}, outside, 0},
    };
    for (const Case& c : cases) {
        const int before = spin.Position();
        QTest::mousePress(&spin, Qt::LeftButton, {}, left);
        for (QPoint at : c.moves) {
            Move(at);
            EXPECT_EQ(spin.Pressed(), at == left ? UpDown::Arrow::Down : UpDown::Arrow::None)
                << c.name;
        }
        QTest::mouseRelease(&spin, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(spin.Position(), before + c.step) << c.name;
        EXPECT_EQ(spin.Pressed(), UpDown::Arrow::None) << c.name;
    }

    // The other mouse buttons do nothing.
    const int before = spin.Position();
    QTest::mouseClick(&spin, Qt::RightButton, {}, right);
    QTest::mouseClick(&spin, Qt::MiddleButton, {}, left);
    EXPECT_EQ(spin.Position(), before);
}

// Held down, an arrow repeats its step until it comes up, and a step on the release as well.
TEST_F(UpDownMouse, HeldArrowRepeatsUntilReleased) {
    spin.SetPosition(0);
    changed.clear();
    QTest::mousePress(&spin, Qt::LeftButton, {}, right);
    EXPECT_EQ(spin.Position(), 0); // the repeat waits for its timer
    QTRY_VERIFY_WITH_TIMEOUT(spin.Position() >= 2, 10000);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, right);
    const int released = spin.Position();
    EXPECT_GE(released, 3);
    QTest::qWait(UpDown::RepeatDelay + 2 * UpDown::RepeatInterval);
    EXPECT_EQ(spin.Position(), released);
    EXPECT_EQ(changed.count(), released);

    // Dragged off, it stops repeating; it stops at the limit too.
    spin.SetPosition(2);
    QTest::mousePress(&spin, Qt::LeftButton, {}, left);
    QTRY_VERIFY_WITH_TIMEOUT(spin.Position() == 0, 10000);
    Move(outside);
    QTest::qWait(UpDown::RepeatDelay + 2 * UpDown::RepeatInterval);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, outside);
    EXPECT_EQ(spin.Position(), 0);
}

// Disabled, the control takes no clicks, by the mouse, by code or by an assistive tool, and an
// arrow held when it is disabled comes up without a step.
TEST_F(UpDownMouse, DisabledControlDoesNotStep) {
    spin.setEnabled(false);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, right);
    spin.ClickUp();
    spin.ClickDown();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&spin);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(spin.Position(), 5);
    EXPECT_FALSE(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::increaseAction()));

    spin.setEnabled(true);
    QTest::mousePress(&spin, Qt::LeftButton, {}, right);
    spin.setEnabled(false);
    EXPECT_EQ(spin.Pressed(), UpDown::Arrow::None);
    QTest::qWait(UpDown::RepeatDelay + 2 * UpDown::RepeatInterval);
    spin.setEnabled(true);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, right);
    EXPECT_EQ(spin.Position(), 5);
    EXPECT_EQ(changed.count(), 0);
}

// With the focus, which it takes by Tab only, the arrow keys step it.
TEST_F(UpDownMouse, ArrowKeysStep) {
    EXPECT_EQ(spin.focusPolicy(), Qt::TabFocus);
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Right, 6}, {Qt::Key_Up, 7}, {Qt::Key_Left, 6}, {Qt::Key_Down, 5}, {Qt::Key_A, 5}};
    for (const auto& [key, position] : keys) {
        QTest::keyClick(&spin, key);
        EXPECT_EQ(spin.Position(), position) << key;
    }
}

// Assistive tools see a spin box of the position's range and step it with its actions.
TEST_F(UpDownMouse, AssistiveToolsSeeASpinBox) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&spin);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 5);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 10);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    EXPECT_EQ(accessible->text(QAccessible::Value), "5");
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(spin.Position(), 6);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(spin.Position(), 4);
    value->setCurrentValue(20);
    EXPECT_EQ(spin.Position(), 10);
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
} // namespace kestrel::test
