// Mouse, key and drag events of a location list become the signals the form's handlers take,
// with points in the coordinates of the lines.
#include "editor/widgets/LocationList.h"

#include "editor/widgets/Tag.h"

#include <QAccessible>
#include <QCursor>
#include <QDragMoveEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>

#include <iterator>

namespace kestrel {

namespace {

void MarkDrop(QDragMoveEvent* event, bool accept) {
    if (accept && OwnDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The locations by their codes (Location, 0 to 7).
constexpr const char* LocationTitles[] = {"Head",        "Left Arm",  "Left Torso", "Center Torso",
                                          "Right Torso", "Right Arm", "Left Leg",   "Right Leg"};
constexpr const char* QuadTitles[] = {"Head",         "Front Left Leg", "Left Torso",
                                      "Center Torso", "Right Torso",    "Front Right Leg",
                                      "Left Leg",     "Right Leg"};

} // namespace

LocationList::LocationList(QWidget* parent) : LineList(parent, 12) {
    SetDragSource(true);
    setAcceptDrops(true);
}

void LocationList::SetQuad(bool quad) {
    if (quad == quad_) return;
    quad_ = quad;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

QString LocationList::Caption() const {
    const QString name = accessibleName();
    const int location = Tag(this);
    if (!name.isEmpty() || location < 0 || location >= static_cast<int>(std::size(LocationTitles)))
        return name;
    return QString::fromLatin1((quad_ ? QuadTitles : LocationTitles)[location]);
}

bool LocationList::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return LineList::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int line = LineAt(help->pos());
    QString tip = Caption();
    if (line >= 0) tip += QLatin1Char('\n') + Line(line).trimmed();
    QToolTip::showText(help->globalPos(), tip, this, line >= 0 ? LineRect(line) : contentsRect());
    return true;
}

void LocationList::mousePressEvent(QMouseEvent* event) {
    if (!InLines(event->position().toPoint())) {
        LineList::mousePressEvent(event);
        return;
    }
    dragArmed_ = false;
    LineList::mousePressEvent(event);
    emit Click();
    const QPoint at = ClientPoint(event->position());
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void LocationList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!InLines(event->position().toPoint())) {
        LineList::mouseDoubleClickEvent(event);
        return;
    }
    LineList::mouseDoubleClickEvent(event);
    emit DblClick();
}

void LocationList::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // A letter with Ctrl, Alt or Meta is a shortcut (Copy), whichever text the platform puts
    // with it; X11 sends control characters for these, other platforms the plain letter.
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (text.size() == 1 && text.front().isPrint() && (event->modifiers() & shortcut) == 0) {
        // Letters are commands here, never a search for a line that starts with them.
        char key = text.front().toLatin1();
        emit KeyPress(key);
        event->accept();
        return;
    }
    const int before = CurrentLine();
    LineList::keyPressEvent(event);
    if (CurrentLine() != before) emit Click();
}

// Drags over the frame, outside the lines, are refused without a word to the form; moving
// between the frame and the lines counts as leaving and entering the list.
void LocationList::dragEnterEvent(QDragEnterEvent* event) {
    dragInside_ = InLines(event->position().toPoint());
    if (dragInside_) {
        bool accept = true;
        const QPoint at = ClientPoint(event->position());
        emit DragOver(event->source(), at.x(), at.y(), DragEnter, accept);
    }
    // Take the enter in any case so that the moves inside the list reach the handler; the
    // moves decide where a drop is taken.
    if (OwnDrag(event->mimeData())) event->acceptProposedAction();
}

void LocationList::dragMoveEvent(QDragMoveEvent* event) {
    const bool inside = InLines(event->position().toPoint());
    bool accept = true;
    const QPoint at = ClientPoint(event->position());
    if (inside && !dragInside_) emit DragOver(event->source(), at.x(), at.y(), DragEnter, accept);
    if (!inside && dragInside_) LeaveDrag();
    dragInside_ = inside;
    if (!inside) {
        event->ignore();
        return;
    }
    accept = true;
    emit DragOver(event->source(), at.x(), at.y(), DragMove, accept);
    MarkDrop(event, accept);
}

void LocationList::dragLeaveEvent(QDragLeaveEvent* event) {
    if (dragInside_) LeaveDrag();
    dragInside_ = false;
    event->accept();
}

void LocationList::LeaveDrag() {
    bool accept = true;
    const QPoint at = mapFromGlobal(QCursor::pos());
    emit DragOver(nullptr, at.x(), at.y(), DragLeave, accept);
}

void LocationList::dropEvent(QDropEvent* event) {
    dragInside_ = false;
    if (!InLines(event->position().toPoint()) || !OwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const QPoint at = ClientPoint(event->position());
    emit DragDrop(event->source(), at.x(), at.y());
    event->acceptProposedAction();
}

void LocationList::StartDrag() {
    if (!dragArmed_) return;
    dragArmed_ = false;
    RunDrag(this);
}

} // namespace kestrel
