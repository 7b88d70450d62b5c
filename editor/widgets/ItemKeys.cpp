// The keys and the typing ahead of the editor's own item views.
#include "editor/widgets/ItemKeys.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace kestrel {

bool MovesItemCursor(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

int StepItemCursor(int key, int row, int last) {
    switch (key) {
    case Qt::Key_Up:
        return std::max(row - 1, 0);
    case Qt::Key_Down:
        return std::min(row + 1, last);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    default:
        return -1;
    }
}

void HandleItemKey(QKeyEvent& event, const std::function<void()>& selectCursorRow,
                   const std::function<void(const QString&)>& typeAhead) {
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_F2:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event.ignore();
        return;
    case Qt::Key_Select:
        selectCursorRow();
        return;
    case Qt::Key_Space:
        selectCursorRow();
        typeAhead(event.text());
        event.accept();
        return;
    default:
        break;
    }
    if (event.matches(QKeySequence::SelectAll)) return;
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!event.text().isEmpty() && (event.modifiers() & commands) == 0) {
        typeAhead(event.text());
        event.accept();
    } else {
        event.ignore();
    }
}

TypeAhead::Step TypeAhead::Add(const QString& text, bool hasCursor) {
    const bool timed = time_.isValid();
    const qint64 elapsed = timed ? time_.restart() : 0;
    if (!timed) time_.start();
    Step step;
    if (text.isEmpty() || !timed || elapsed > QApplication::keyboardInputInterval()) {
        text_ = text;
        step.FromNext = hasCursor;
    } else {
        text_ += text;
    }
    bool sameKey = false;
    if (text_.size() > 1) {
        sameKey = text_.count(text_.back()) == text_.size();
        step.FromNext = step.FromNext || sameKey;
    }
    step.Wanted = sameKey ? QString(text_.front()) : text_;
    return step;
}

} // namespace kestrel
