// The arrows step the position; the keys do the same while the control has the focus.
#include "editor/widgets/UpDown.h"

#include "editor/widgets/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace kestrel {

namespace {

// What assistive tools see: a spin box whose value is the position, stepped by the increase and
// decrease actions as by the right and the left arrow.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit UpDownAccessible(UpDown* control) : QAccessibleWidget(control, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return QString::number(Control()->Position());
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Control()->isEnabled()) names << increaseAction() << decreaseAction();
        return names;
    }
    void doAction(const QString& action) override {
        if (action == increaseAction())
            Control()->ClickUp();
        else if (action == decreaseAction())
            Control()->ClickDown();
        else
            QAccessibleWidget::doAction(action);
    }

    QVariant currentValue() const override { return Control()->Position(); }
    void setCurrentValue(const QVariant& value) override {
        if (Control()->isEnabled()) Control()->SetPosition(value.toInt());
    }
    QVariant maximumValue() const override { return Control()->Max(); }
    QVariant minimumValue() const override { return Control()->Min(); }
    QVariant minimumStepSize() const override { return Control()->Increment(); }

  private:
    UpDown* Control() const { return static_cast<UpDown*>(widget()); }
};

} // namespace

UpDown::UpDown(QWidget* parent, int min, int max, int increment, int position)
    : QWidget(parent), ButtonDown(new QToolButton(this)), ButtonUp(new QToolButton(this)),
      min_(min), max_(max), increment_(increment), position_(position) {
    InstallAccessibleFactory<UpDown, UpDownAccessible>();
    ButtonDown->setArrowType(Qt::LeftArrow);
    ButtonUp->setArrowType(Qt::RightArrow);
    ButtonDown->setAccessibleName(QStringLiteral("Down"));
    ButtonUp->setAccessibleName(QStringLiteral("Up"));
    for (QToolButton* button : {ButtonDown, ButtonUp}) {
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelay);
        button->setAutoRepeatInterval(RepeatInterval);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(ButtonDown, &QToolButton::clicked, this, &UpDown::StepDown);
    connect(ButtonUp, &QToolButton::clicked, this, &UpDown::StepUp);
    setFocusPolicy(Qt::TabFocus);
}

void UpDown::SetPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, position_);
        QAccessible::updateAccessibility(&event);
    }
    emit Changed();
}

void UpDown::ClickDown() {
    ButtonDown->click();
}

void UpDown::ClickUp() {
    ButtonUp->click();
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
