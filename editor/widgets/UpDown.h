// The horizontal up-down arrows of the editor's chassis values.
#pragma once

#include <QWidget>

class QToolButton;

namespace kestrel {

// Two arrows, left for down and right for up, over a position in [Min, Max]. Changed() is raised
// whenever the position changes, by a click or by code, and only then.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    UpDown(QWidget* parent, int min, int max, int increment, int position);

    int Position() const { return position_; }
    void SetPosition(int position); // clamped to [Min, Max]
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    // What a click on the right and the left arrow does.
    void StepUp() { SetPosition(position_ + increment_); }
    void StepDown() { SetPosition(position_ - increment_); }

    QToolButton* ButtonDown;
    QToolButton* ButtonUp;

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
