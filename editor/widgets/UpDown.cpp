// The arrows step the position; the keys do the same while the control has the focus.
#include "editor/widgets/UpDown.h"

#include "editor/widgets/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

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
    : QWidget(parent), min_(min), max_(max), increment_(increment), position_(position) {
    InstallAccessibleFactory<UpDown, UpDownAccessible>();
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
    if (isEnabled()) StepDown();
}

void UpDown::ClickUp() {
    if (isEnabled()) StepUp();
}

QRect UpDown::ArrowRect(Arrow arrow) const {
    const int half = width() / 2;
    switch (arrow) {
    case Arrow::Down:
        return {0, 0, half, height()};
    case Arrow::Up:
        return {half, 0, width() - half, height()};
    case Arrow::None:
        break;
    }
    return {};
}

UpDown::Arrow UpDown::ArrowAt(QPoint point) const {
    for (Arrow arrow : {Arrow::Down, Arrow::Up})
        if (ArrowRect(arrow).contains(point)) return arrow;
    return Arrow::None;
}

// As QToolButton::initStyleOption for a button with an arrow, no text, icon or menu, that never
// takes the focus and is not a window; hover tracking is left to the style, which does not ask
// for it on tool buttons.
void UpDown::InitArrowOption(Arrow arrow, bool hovered, QStyleOptionToolButton& option) const {
    option.initFrom(this);
    const QRect rect = ArrowRect(arrow);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_Window | QStyle::State_MouseOver);
    if (hovered) option.state |= QStyle::State_MouseOver;
    option.rect = QRect(QPoint(0, 0), rect.size());
    option.pos = rect.topLeft();
    const bool down = Pressed() == arrow && arrow != Arrow::None;
    const int iconExtent = style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, this);
    option.iconSize = QSize(iconExtent, iconExtent);
    option.text.clear();
    option.icon = QIcon();
    option.arrowType = arrow == Arrow::Down ? Qt::LeftArrow : Qt::RightArrow;
    // Never checked nor auto-raised: pressed it is sunken, else raised.
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = down ? QStyle::SC_ToolButton : QStyle::SC_None;
    option.features = QStyleOptionToolButton::Arrow | QStyleOptionToolButton::PopupDelay;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.font = font();
}

void UpDown::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Where the pointer is, asked of the window system once for both halves.
    const Arrow hovered = underMouse() ? ArrowAt(mapFromGlobal(QCursor::pos())) : Arrow::None;
    for (Arrow arrow : {Arrow::Down, Arrow::Up}) {
        const QRect rect = ArrowRect(arrow);
        if (rect.isEmpty() || !event->rect().intersects(rect)) continue;
        QStyleOptionToolButton option;
        InitArrowOption(arrow, arrow == hovered, option);
        // Each half is drawn in its own coordinates and clipped to itself, as a widget would be.
        painter.save();
        painter.setClipRect(rect);
        painter.translate(rect.topLeft());
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
        painter.restore();
    }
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
        QWidget::keyPressEvent(event);
    }
}

void UpDown::Click(Arrow arrow) {
    if (arrow == Arrow::Down)
        StepDown();
    else if (arrow == Arrow::Up)
        StepUp();
}

// Down, the arrow repeats after the delay; up, it stops.
void UpDown::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    if (down_)
        repeat_.start(RepeatDelay, this);
    else
        repeat_.stop();
    repaint(ArrowRect(held_));
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    const Arrow arrow = ArrowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || arrow == Arrow::None || held_ != Arrow::None) {
        event->ignore();
        return;
    }
    held_ = arrow;
    SetDown(true);
    event->accept();
}

void UpDown::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || held_ == Arrow::None) {
        event->ignore();
        return;
    }
    const bool over = ArrowRect(held_).contains(event->position().toPoint());
    SetDown(over);
    event->setAccepted(over);
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || held_ == Arrow::None) {
        event->ignore();
        return;
    }
    const Arrow arrow = held_;
    const bool click = down_ && ArrowRect(arrow).contains(event->position().toPoint());
    SetDown(false);
    held_ = Arrow::None;
    if (click) Click(arrow);
    event->setAccepted(click);
}

void UpDown::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeat_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    repeat_.start(RepeatInterval, this);
    if (down_) Click(held_);
}

// Disabled while held, the arrow comes up without a click, as a button's does.
void UpDown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled() && held_ != Arrow::None) {
        SetDown(false);
        held_ = Arrow::None;
    }
    QWidget::changeEvent(event);
}

} // namespace kestrel
