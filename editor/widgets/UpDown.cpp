// The arrows step the position; the keys do the same while the control has the focus.
#include "editor/widgets/UpDown.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace kestrel {

// Arrow clicks and keys both go through StepDown and StepUp into SetPosition, which alone clamps,
// stores and signals; the starting position is stored as given, without a signal.
UpDown::UpDown(QWidget* parent, int min, int max, int increment, int position)
    : QWidget(parent), ButtonDown(new QToolButton(this)), ButtonUp(new QToolButton(this)),
      min_(min), max_(max), increment_(increment), position_(position) {
    ButtonDown->setArrowType(Qt::LeftArrow);
    ButtonUp->setArrowType(Qt::RightArrow);
    for (QToolButton* button : {ButtonDown, ButtonUp}) {
        // A held arrow keeps sending clicked, so it keeps stepping.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(ButtonDown, &QToolButton::clicked, this, &UpDown::StepDown);
    connect(ButtonUp, &QToolButton::clicked, this, &UpDown::StepUp);
    setFocusPolicy(Qt::TabFocus);
}

void UpDown::SetPosition(int position) {
    // Clamping comes before the comparison: with a maximum of 10 and steps of 3, 9 goes to 10, and
    // another step up emits nothing.
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    emit Changed();
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = width() / 2;
    ButtonDown->setGeometry(0, 0, half, height());
    // The right arrow takes the odd pixel: a width of 25 gives 12 and 13.
    ButtonUp->setGeometry(half, 0, width() - half, height());
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        StepDown();
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        StepUp();
        break;
    default:
        // The base class ignores the key, so it can reach the parent widget.
        QWidget::keyPressEvent(event);
    }
}

} // namespace kestrel
