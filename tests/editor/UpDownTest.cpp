// The up-down arrows: two repeating tool buttons stepping one position, the keys while the
// control has the focus, and what assistive tools see.
#include "editor/widgets/UpDown.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// A shown control over 0..10 at 5, stepping by 1.
class UpDownMouse : public ::testing::Test {
  protected:
    UpDownMouse() : changed(&spin, &UpDown::Changed) {
        spin.resize(33, 21);
        spin.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&spin));
    }

    // A move with the left button held, in the button's coordinates.
    static void Move(QToolButton* button, QPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(button->mapToGlobal(at)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }

    UpDown spin{nullptr, 0, 10, 1, 5};
    QSignalSpy changed;
};

// Each arrow fills its half; a click counts as the button comes up over the arrow it went down
// on, and the other mouse buttons do nothing.
TEST_F(UpDownMouse, ClickStepsOnReleaseOverTheSameArrow) {
    EXPECT_EQ(spin.ButtonDown->geometry(), QRect(0, 0, 16, 21));
    EXPECT_EQ(spin.ButtonUp->geometry(), QRect(16, 0, 17, 21));
    EXPECT_EQ(spin.ButtonDown->arrowType(), Qt::LeftArrow);
    EXPECT_EQ(spin.ButtonUp->arrowType(), Qt::RightArrow);

    const QPoint middle = spin.ButtonDown->rect().center();
    QTest::mousePress(spin.ButtonDown, Qt::LeftButton, {}, middle);
    EXPECT_EQ(spin.Position(), 5);
    QTest::mouseRelease(spin.ButtonDown, Qt::LeftButton, {}, middle);
    EXPECT_EQ(spin.Position(), 4);
    QTest::mouseClick(spin.ButtonUp, Qt::LeftButton);
    QTest::mouseClick(spin.ButtonUp, Qt::LeftButton);
    EXPECT_EQ(spin.Position(), 6);
    EXPECT_EQ(changed.count(), 3);

    // Dragged off the arrow, it comes up without a step.
    const QPoint outside(40, 10);
    QTest::mousePress(spin.ButtonDown, Qt::LeftButton, {}, middle);
    Move(spin.ButtonDown, outside);
    EXPECT_FALSE(spin.ButtonDown->isDown());
    QTest::mouseRelease(spin.ButtonDown, Qt::LeftButton, {}, outside);
    EXPECT_EQ(spin.Position(), 6);

    QTest::mouseClick(spin.ButtonUp, Qt::RightButton);
    QTest::mouseClick(spin.ButtonDown, Qt::MiddleButton);
    EXPECT_EQ(spin.Position(), 6);
}

// Held down, an arrow repeats its step until it comes up, and a step on the release as well;
// dragged off, it stops repeating; it stops at the limit too.
TEST_F(UpDownMouse, HeldArrowRepeatsUntilReleased) {
    spin.SetPosition(0);
    changed.clear();
    const QPoint middle = spin.ButtonUp->rect().center();
    QTest::mousePress(spin.ButtonUp, Qt::LeftButton, {}, middle);
    EXPECT_EQ(spin.Position(), 0); // the repeat waits for its timer
    QTRY_VERIFY_WITH_TIMEOUT(spin.Position() >= 2, 10000);
    QTest::mouseRelease(spin.ButtonUp, Qt::LeftButton, {}, middle);
    const int released = spin.Position();
    EXPECT_GE(released, 3);
    QTest::qWait(UpDown::RepeatDelay + 2 * UpDown::RepeatInterval);
    EXPECT_EQ(spin.Position(), released);
    EXPECT_EQ(changed.count(), released);

    spin.SetPosition(2);
    QTest::mousePress(spin.ButtonDown, Qt::LeftButton, {}, middle);
    QTRY_VERIFY_WITH_TIMEOUT(spin.Position() == 0, 10000);
    const QPoint outside(40, 10);
    Move(spin.ButtonDown, outside);
    QTest::qWait(UpDown::RepeatDelay + 2 * UpDown::RepeatInterval);
    QTest::mouseRelease(spin.ButtonDown, Qt::LeftButton, {}, outside);
    EXPECT_EQ(spin.Position(), 0);
}

// Disabled, the control takes no clicks, by the mouse, by code or by an assistive tool.
TEST_F(UpDownMouse, DisabledControlDoesNotStep) {
    spin.setEnabled(false);
    QTest::mouseClick(spin.ButtonUp, Qt::LeftButton);
    spin.ClickUp();
    spin.ClickDown();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&spin);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(spin.Position(), 5);
    EXPECT_FALSE(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::increaseAction()));
    EXPECT_EQ(changed.count(), 0);
}

// The control takes the focus by Tab only, the arrows never; with the focus, the arrow keys
// step it.
TEST_F(UpDownMouse, ArrowKeysStep) {
    EXPECT_EQ(spin.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(spin.ButtonDown->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(spin.ButtonUp->focusPolicy(), Qt::NoFocus);
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Right, 6}, {Qt::Key_Up, 7}, {Qt::Key_Left, 6}, {Qt::Key_Down, 5}, {Qt::Key_A, 5}};
    for (const auto& [key, position] : keys) {
        QTest::keyClick(&spin, key);
        EXPECT_EQ(spin.Position(), position) << key;
    }
}

// Assistive tools see a spin box of the position's range, stepped by its actions, holding the
// two arrows as buttons named for what they do.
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

    ASSERT_EQ(accessible->childCount(), 2);
    const char* const names[] = {"Down", "Up"};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* arrow = accessible->child(i);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->role(), QAccessible::Button) << i;
        EXPECT_EQ(arrow->text(QAccessible::Name), names[i]);
    }
    spin.SetPosition(5);
    accessible->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(spin.Position(), 4);
}

} // namespace
} // namespace kestrel::test
