// The tree reports presses to the form and drags only what the form armed.
#include "editor/widgets/CatalogueTree.h"

#include "editor/widgets/Drag.h"

#include <QMouseEvent>

namespace kestrel {

CatalogueTree::CatalogueTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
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
