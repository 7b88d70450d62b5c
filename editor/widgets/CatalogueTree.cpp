// The tree reports presses to the form and drags only what the form armed.
#include "editor/widgets/CatalogueTree.h"

#include "editor/widgets/Drag.h"

#include <QMouseEvent>
#include <QTimer>

namespace kestrel {

namespace {

// The events through which a user or an assistive tool reaches the entries.
bool ReachesEntries(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

CatalogueTree::CatalogueTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void CatalogueTree::Defer(std::function<void()> fill) {
    fill_ = std::move(fill);
    if (isVisible()) update(); // a tree already on the screen fills after its next paint
}

void CatalogueTree::EnsureFilled() {
    if (!fill_) return;
    const std::function<void()> fill = std::move(fill_);
    fill_ = nullptr;
    fill();
}

bool CatalogueTree::event(QEvent* event) {
    if (fill_ && ReachesEntries(event->type())) EnsureFilled();
    return QTreeWidget::event(event);
}

bool CatalogueTree::viewportEvent(QEvent* event) {
    if (fill_ && ReachesEntries(event->type())) EnsureFilled();
    return QTreeWidget::viewportEvent(event);
}

void CatalogueTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (!fill_ || fillQueued_) return;
    // After the frame is out, when the event loop has nothing else to do.
    fillQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fillQueued_ = false;
        EnsureFilled();
    });
}

void CatalogueTree::mousePressEvent(QMouseEvent* event) {
    dragArmed_ = false;
    QTreeWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void CatalogueTree::startDrag(Qt::DropActions) {
    if (!dragArmed_) return;
    dragArmed_ = false;
    emit StartDrag();
    RunDrag(this);
}

} // namespace kestrel
