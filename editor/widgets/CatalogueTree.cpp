// The tree reports presses to the form and drags only what the form armed.
#include "editor/widgets/CatalogueTree.h"

#include "editor/widgets/Drag.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kestrel {

namespace {

// The events through which a user or an assistive tool reaches the entries. Taking the focus
// is not one: the window takes it as it first shows, and the keys that follow are.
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
    // The view fills its own background (viewportEvent) instead of having Qt fill it, and is
    // marked opaque only after the first paint: an opaque view is cut out of what the frame and
    // the window behind it paint, whose fills then go row by row through a clip of several
    // rectangles. From then on it is opaque, so that scrolling moves its pixels as before.
    viewport()->setAutoFillBackground(false);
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
    if (event->type() == QEvent::Paint) {
        QWidget* view = viewport();
        QPainter painter(view);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(),
                         view->palette().brush(view->backgroundRole()));
    } else if (fill_ && ReachesEntries(event->type())) {
        EnsureFilled();
    }
    return QTreeWidget::viewportEvent(event);
}

void CatalogueTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    const bool opaque = viewport()->testAttribute(Qt::WA_OpaquePaintEvent);
    if ((!fill_ && opaque) || idleQueued_) return;
    // After the frame is out, when the event loop has nothing else to do.
    idleQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        idleQueued_ = false;
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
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
