// The list draws, scrolls and selects its lines itself: mouse, keys, wheel, type-ahead, Copy and
// the scrolling under a held mouse work as in a single-selection list box.
#include "editor/widgets/LineList.h"

#include "editor/widgets/ItemKeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStaticText>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kestrel {

namespace {

// How near its edge a held mouse makes a list box scroll, and how often (pixels, milliseconds).
constexpr int AutoScrollMargin = 16;
constexpr int AutoScrollInterval = 150;

// An index into the lines after the line at removed is taken out; -1 when it was that line.
int Shifted(int index, int removed) {
    if (index == removed) return -1;
    return index > removed ? index - 1 : index;
}

// A line of a list as a screen reader sees it.
class AccessibleLine : public QAccessibleInterface {
  public:
    AccessibleLine(LineList* list, int line) : list_(list), line_(line) {}
    bool isValid() const override { return !list_.isNull() && line_ < list_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return list_.isNull() ? nullptr : list_->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return list_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? list_->Line(line_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = list_->LineRect(line_);
        return QRect(list_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = line_ == list_->ItemIndex();
        s.focused = list_->hasFocus() && line_ == list_->CurrentLine();
        s.invisible =
            !list_->isVisible() || !list_->contentsRect().intersects(list_->LineRect(line_));
        return s;
    }
    int Line() const { return line_; }

  private:
    QPointer<LineList> list_;
    int line_;
};

// The list: its caption as its name, the selected line as its value, the summary line as its
// description, and a child for each line. The children are kept, by their place, for as long as
// the list's interface lives, as Qt keeps interfaces.
class AccessibleLineList : public QAccessibleWidget {
  public:
    explicit AccessibleLineList(LineList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~AccessibleLineList() override {
        for (const QAccessible::Id id : lines_)
            QAccessible::deleteAccessibleInterface(id);
    }
    LineList* List() const { return static_cast<LineList*>(widget()); }
    QString text(QAccessible::Text t) const override {
        const LineList* list = List();
        switch (t) {
        case QAccessible::Name:
            return list->Caption();
        case QAccessible::Value:
            return list->ItemIndex() >= 0 ? list->Line(list->ItemIndex()) : QString();
        case QAccessible::Description: {
            const int summary = list->SummaryLine();
            return summary >= 0 && summary < list->Count() ? list->Line(summary) : QString();
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return List()->Count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        for (int line = static_cast<int>(lines_.size()); line <= index; ++line)
            lines_.push_back(
                QAccessible::registerAccessibleInterface(new AccessibleLine(List(), line)));
        return QAccessible::accessibleInterface(lines_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* line = dynamic_cast<const AccessibleLine*>(child);
        return line == nullptr || line->parent() != this ? -1 : line->Line();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int line = List()->LineAt(List()->mapFromGlobal(QPoint(x, y)));
        return line < 0 ? nullptr : child(line);
    }

  private:
    mutable std::vector<QAccessible::Id> lines_;
};

// One factory for the lists of every kind, installed with the first list.
void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (object == nullptr || !object->isWidgetType() ||
                !object->metaObject()->inherits(&LineList::staticMetaObject))
                return nullptr;
            return new AccessibleLineList(static_cast<LineList*>(object));
        });
        return true;
    }();
    (void)installed;
}

} // namespace

LineList::LineList(QWidget* parent, int lineHeight) : QFrame(parent), lineHeight_(lineHeight) {
    InstallAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
}

void LineList::SetLine(int line, const QString& text) {
    if (line < 0 || line >= Count()) return;
    lines_[line] = text;
    update(LineRect(line));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        event.setChild(line);
        QAccessible::updateAccessibility(&event);
    }
}

void LineList::AddLine(const QString& text) {
    lines_.append(text);
    UpdateScrollBar();
    UpdateLines();
    TellLinesChanged();
}

void LineList::RemoveLine(int line) {
    if (line < 0 || line >= Count()) return;
    const bool hadCursor = line == current_;
    lines_.removeAt(line);
    mouse_ = MouseState::Idle;
    pressedLine_ = Shifted(pressedLine_, line);
    selected_ = Shifted(selected_, line);
    current_ = Shifted(current_, line);
    // A single-selection list keeps a line selected when the line with the cursor goes.
    if (hadCursor && Count() > 0) {
        const int next = std::min(line, Count() - 1);
        SetCurrent(next);
        Select(next);
        currentSet_ = true;
    }
    UpdateScrollBar();
    UpdateLines();
    TellLinesChanged();
}

void LineList::Clear() {
    lines_.clear();
    current_ = selected_ = pressedLine_ = -1;
    currentSet_ = false;
    mouse_ = MouseState::Idle;
    StopAutoScroll();
    UpdateScrollBar();
    UpdateLines();
    TellLinesChanged();
}

void LineList::SetItemIndex(int line) {
    if (line < 0 || line >= Count()) line = -1;
    SetCurrent(line);
    Select(line);
}

void LineList::SetTopIndex(int line) {
    ScrollTo(line);
}

QRect LineList::LinesArea() const {
    QRect area = contentsRect();
    if (bar_ != nullptr && !bar_->isHidden()) area.setRight(bar_->x() - 1);
    return area;
}

bool LineList::InLines(QPoint at) const {
    return LinesArea().contains(at);
}

QPoint LineList::ClientPoint(QPointF at) const {
    return at.toPoint() - contentsRect().topLeft();
}

QRect LineList::LineRect(int line) const {
    const QRect area = LinesArea();
    return {area.left(), area.top() + (line - top_) * lineHeight_, area.width(), lineHeight_};
}

int LineList::LineAt(QPoint at) const {
    return InLines(at) ? ContentLine(at) : -1;
}

int LineList::ContentLine(QPoint at) const {
    const QRect area = LinesArea();
    const int y = at.y() - area.top() + Offset().y();
    if (at.x() < area.left() || at.x() > area.right() || y < 0) return -1;
    const int line = y / lineHeight_;
    return line < Count() ? line : -1;
}

int LineList::VisibleLines() const {
    return std::max(1, contentsRect().height() / lineHeight_);
}

int LineList::LastTop() const {
    return std::max(0, Count() - VisibleLines());
}

// The cursor brings its line into view, except while the list scrolls under a held mouse.
void LineList::SetCurrent(int line) {
    if (line == current_) return;
    current_ = line;
    if (line >= 0 && !autoScroll_.isActive()) EnsureVisible(line);
}

void LineList::Select(int line) {
    if (line == selected_) return;
    if (selected_ >= 0) update(LineRect(selected_));
    selected_ = line;
    if (line >= 0) update(LineRect(line));
    TellSelection();
}

void LineList::TellLinesChanged() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void LineList::TellSelection() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::Selection);
    if (selected_ >= 0) event.setChild(selected_);
    QAccessible::updateAccessibility(&event);
}

void LineList::EnsureVisible(int line) {
    if (line < top_)
        ScrollTo(line);
    else if (line >= top_ + VisibleLines())
        ScrollTo(line - VisibleLines() + 1);
}

void LineList::ScrollTo(int top) {
    top = std::clamp(top, 0, LastTop());
    if (bar_ != nullptr) bar_->setValue(top); // which moves the lines through valueChanged
    if (top == top_) return;
    top_ = top;
    UpdateLines();
}

// The bar is made the first time the lines overflow (the message log, never a location list),
// and hidden again while they fit.
void LineList::UpdateScrollBar() {
    const int last = LastTop();
    if (bar_ == nullptr) {
        if (last == 0) {
            top_ = 0;
            return;
        }
        bar_ = new QScrollBar(Qt::Vertical, this);
        bar_->hide();
        connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
            top_ = value;
            UpdateLines();
        });
    }
    bar_->setRange(0, last);
    bar_->setPageStep(VisibleLines());
    const QRect area = contentsRect();
    const int width = bar_->sizeHint().width();
    bar_->setGeometry(area.right() - width + 1, area.top(), width, area.height());
    if (bar_->isHidden() == (last > 0)) {
        bar_->setVisible(last > 0);
        UpdateLines();
    }
}

void LineList::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    UpdateScrollBar();
}

// Changes to the lines leave the frame as it is.
void LineList::UpdateLines() {
    update(contentsRect());
}

void LineList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!contentsRect().contains(event->rect())) drawFrame(&painter);
    const QRect area = LinesArea();
    const QPalette& palette = this->palette();
    painter.fillRect(area & event->rect(), palette.base());
    // The lines take the colours of an enabled list whether or not its window is active.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const int textTop = (lineHeight_ - fontMetrics().height()) / 2;
    const QFont& font = this->font();
    painter.setFont(font);
    for (int line = top_; line < Count(); ++line) {
        const QRect rect = LineRect(line);
        if (rect.top() > area.bottom()) break;
        if (!rect.intersects(event->rect())) continue;
        const bool selected = line == selected_;
        painter.fillRect(rect,
                         palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
        painter.setPen(palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter.setClipRect(rect & area);
        QStaticText text(lines_.at(line));
        text.setTextFormat(Qt::PlainText);
        painter.drawStaticText(QPointF(rect.left() + 2, rect.top() + textTop), text);
        painter.setClipping(false);
    }
}

// Focus from the keyboard puts the cursor, not the selection, on the first line.
void LineList::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && !currentSet_ && current_ < 0 && Count() > 0)
        current_ = 0;
}

// The frame around the lines takes no part in mouse events, nor do the moves and the release
// after a press on it.
void LineList::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pressInside_ = InLines(at);
    if (!pressInside_) {
        event->ignore();
        return;
    }
    const int line = LineAt(at);
    const bool alreadySelected = line >= 0 && line == selected_;
    pressedLine_ = line;
    pressedAt_ = draggedTo_ = at + Offset();
    // A press on the selected line leaves the selection to the release, so that the press may
    // start a drag; so does a press beside the lines.
    selectOnRelease_ = line < 0 || alreadySelected;
    if (line < 0) return;
    current_ = line; // the line is in view already
    if (!alreadySelected) Select(line);
}

void LineList::mouseMoveEvent(QMouseEvent* event) {
    if (!pressInside_) {
        event->ignore();
        return;
    }
    MoveMouse(event->position().toPoint(), event->buttons());
}

// With a button held after a press on a line, a drag source waits for the mouse to pass the drag
// distance and then starts its drag; otherwise, or once that is done, the selection follows the
// left button, and the list scrolls while the pointer stays near its edge.
void LineList::MoveMouse(QPoint at, Qt::MouseButtons buttons) {
    draggedTo_ = at + Offset();
    if (mouse_ == MouseState::Dragging) {
        if ((pressedAt_ - Offset() - at).manhattanLength() > QApplication::startDragDistance()) {
            pressedLine_ = -1;
            StartDrag();
            mouse_ = MouseState::Idle;
            StopAutoScroll();
        }
        return;
    }
    if (dragSource_ && pressedLine_ >= 0 && mouse_ != MouseState::Selecting &&
        buttons != Qt::NoButton && selected_ >= 0) {
        mouse_ = MouseState::Dragging;
        return;
    }
    const int line = ContentLine(at);
    if (!buttons.testFlag(Qt::LeftButton) || line < 0) return;
    mouse_ = MouseState::Selecting;
    Select(line);
    if (line != current_)
        SetCurrent(line);
    else if (NearEdge(at) && !autoScroll_.isActive())
        StartAutoScroll();
}

void LineList::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressInside_) {
        event->ignore();
        return;
    }
    if (selectOnRelease_) {
        selectOnRelease_ = false;
        // Ctrl takes the selection off the selected line.
        const int line = ContentLine(event->position().toPoint());
        const bool deselect =
            event->modifiers().testFlag(Qt::ControlModifier) && line >= 0 && line == selected_;
        Select(deselect ? -1 : line);
    }
    mouse_ = MouseState::Idle;
}

// A double click counts as one only on the line its first press was on; elsewhere it is a press.
void LineList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!InLines(at)) {
        pressInside_ = false;
        event->ignore();
        return;
    }
    const int line = LineAt(at);
    if (line < 0 || line != pressedLine_) mousePressEvent(event);
}

bool LineList::NearEdge(QPoint at) const {
    const QRect area = LinesArea();
    return at.y() - area.top() < AutoScrollMargin || area.bottom() - at.y() < AutoScrollMargin ||
           at.x() - area.left() < AutoScrollMargin || area.right() - at.x() < AutoScrollMargin;
}

void LineList::StartAutoScroll() {
    autoScroll_.start(AutoScrollInterval, this);
    autoScrollLines_ = 0;
}

void LineList::StopAutoScroll() {
    autoScroll_.stop();
    autoScrollLines_ = 0;
}

// Each tick scrolls a line further than the last, towards the edge the pointer was last seen
// near, and stops once the list moves no more.
void LineList::AutoScroll() {
    ++autoScrollLines_;
    const QRect area = LinesArea();
    const QPoint at = draggedTo_ - Offset();
    const int before = top_;
    if (at.y() - area.top() < AutoScrollMargin)
        ScrollTo(top_ - autoScrollLines_);
    else if (area.bottom() - at.y() < AutoScrollMargin)
        ScrollTo(top_ + autoScrollLines_);
    if (top_ == before) {
        StopAutoScroll();
        return;
    }
    if (mouse_ == MouseState::Selecting) MoveMouse(at, Qt::LeftButton);
}

void LineList::timerEvent(QTimerEvent* event) {
    if (event->timerId() == autoScroll_.timerId())
        AutoScroll();
    else
        QFrame::timerEvent(event);
}

int LineList::KeyTarget(int key) const {
    if (!MovesItemCursor(key) || Count() == 0) return -1;
    if (current_ < 0) return 0;
    const int last = Count() - 1;
    // A page moves to the last line that still shows with the current one.
    const int height = LinesArea().height();
    const int page = lineHeight_ >= height ? 1 : height / lineHeight_ - 1;
    switch (key) {
    case Qt::Key_PageUp:
        return std::max(current_ - page, 0);
    case Qt::Key_PageDown:
        return std::min(current_ + page, last);
    default: {
        const int step = StepItemCursor(key, current_, last);
        return step >= 0 ? step : current_;
    }
    }
}

void LineList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        if (current_ >= 0) QGuiApplication::clipboard()->setText(lines_.at(current_));
        // Taken here: going on, its Ctrl would mark it ignored and send it on to the form.
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (MovesItemCursor(event->key())) {
        const int target = KeyTarget(event->key());
        if (target < 0 || target == current_) {
            event->ignore();
            return;
        }
        // The cursor selects its new line, unless Ctrl takes the selection off it.
        const bool deselect = ctrl && target == selected_;
        SetCurrent(target);
        Select(deselect ? -1 : target);
        event->accept();
        return;
    }
    HandleItemKey(
        *event, [&] { Select(current_ < 0 || (ctrl && current_ == selected_) ? -1 : current_); },
        [this](const QString& text) { Search(text); });
}

// Typing selects the next line that starts with what was typed within the keyboard interval;
// the same letter again and again steps through the lines that start with it.
void LineList::Search(const QString& text) {
    if (Count() == 0) return;
    const TypeAhead::Step step = typeAhead_.Add(text, current_ >= 0);
    int start = std::max(current_, 0);
    if (step.FromNext) start = start < Count() - 1 ? start + 1 : 0;
    for (int i = 0; i < Count(); ++i) {
        const int line = (start + i) % Count();
        if (lines_.at(line).startsWith(step.Wanted, Qt::CaseInsensitive)) {
            SetCurrent(line);
            Select(line);
            currentSet_ = true;
            return;
        }
    }
}

void LineList::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (bar_ != nullptr && InLines(event->position().toPoint()) &&
        std::abs(delta.x()) <= std::abs(delta.y()))
        QCoreApplication::sendEvent(bar_, event);
    else
        event->ignore();
}

} // namespace kestrel
