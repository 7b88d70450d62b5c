// The horizontal up-down arrows of the editor's chassis values.
#pragma once

#include <QWidget>

class QToolButton;

namespace kestrel {

// Two arrow tool buttons, left for down and right for up, over a position in [Min, Max]; each
// fills half of the control. Changed() is raised whenever the position changes, by a click or by
// code, and only then. Held down, an arrow repeats its step after RepeatDelay and then every
// RepeatInterval milliseconds, and steps once more as it comes up over itself. The control takes
// the Tab focus (the arrows never do), and the arrow keys step it while it has the focus.
class UpDown : public QWidget {
    Q_OBJECT
  public:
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
    // A click on the left or the right arrow: nothing while disabled.
    void ClickDown();
    void ClickUp();

    QToolButton* const ButtonDown;
    QToolButton* const ButtonUp;

  signals:
    void Changed();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int min_;
    int max_;
    int increment_;
    int position_;
};

} // namespace kestrel
