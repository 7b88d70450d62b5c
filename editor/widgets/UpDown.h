// The horizontal up-down arrows of the editor's chassis values.
#pragma once

#include <QBasicTimer>
#include <QRect>
#include <QWidget>

class QStyleOptionToolButton;

namespace kestrel {

// Two arrows, left for down and right for up, over a position in [Min, Max]. Changed() is raised
// whenever the position changes, by a click or by code, and only then.
//
// The arrows are not widgets of their own: the control draws both halves as the style draws an
// arrow tool button, and presses them as a tool button is pressed. A click counts when the left
// mouse button is released over the half it went down on; held there, the half repeats its step
// after RepeatDelay and then every RepeatInterval milliseconds; dragged off the half, it comes
// up again (and goes down again when the mouse comes back) without stepping. The control takes
// the Tab focus, and the arrow keys step it while it has the focus.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    enum class Arrow { None, Down, Up };
    // A tool button's auto-repeat timing.
    static constexpr int RepeatDelay = 300;
    static constexpr int RepeatInterval = 100;

    UpDown(QWidget* parent, int min, int max, int increment, int position);

    int Position() const { return position_; }
    void SetPosition(int position); // clamped to [Min, Max]
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    // What the right and the left arrow step by.
    void StepUp() { SetPosition(position_ + increment_); }
    void StepDown() { SetPosition(position_ - increment_); }
    // A click on the left or the right arrow, as a button's click(): nothing while disabled.
    void ClickDown();
    void ClickUp();

    // The half of the control an arrow covers, and the arrow shown pressed (None when neither).
    QRect ArrowRect(Arrow arrow) const;
    Arrow Pressed() const { return down_ ? held_ : Arrow::None; }

  signals:
    void Changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    Arrow ArrowAt(QPoint point) const;
    // What the style is given to draw one arrow, as a tool button of that half's size would
    // give it, in the half's own coordinates; hovered when the pointer is over that half.
    void InitArrowOption(Arrow arrow, bool hovered, QStyleOptionToolButton& option) const;
    void Click(Arrow arrow);
    void SetDown(bool down);

    int min_;
    int max_;
    int increment_;
    int position_;
    Arrow held_ = Arrow::None; // the arrow the left mouse button went down on, until it is up
    bool down_ = false;        // whether that arrow shows pressed: the mouse is over it
    QBasicTimer repeat_;
};

} // namespace kestrel
