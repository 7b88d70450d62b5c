// The tree reports presses to the form, drags only what the form armed, and puts in the entries
// of its closed groups once the first frame is out.
#include "editor/widgets/CatalogueTree.h"

#include "editor/widgets/Drag.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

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
    setIndentation(Indentation);
    setUniformRowHeights(true);
    // Whole names: the column is as wide as the widest row shown, and scrolls sideways when that
    // is wider than the tree.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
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

// Items built outside the tree go in at once: an item added to an item the tree holds tells the
// model, the view and the selection one by one.
void CatalogueTree::SetGroups(const QStringList& titles, const std::vector<bool>& entriesToCome) {
    clear();
    QList<QTreeWidgetItem*> groups;
    for (qsizetype g = 0; g < titles.size(); ++g) {
        auto* group = new QTreeWidgetItem(QStringList(titles[g]));
        if (g < static_cast<qsizetype>(entriesToCome.size()) &&
            entriesToCome[static_cast<size_t>(g)])
            group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        groups.append(group);
    }
    addTopLevelItems(groups);
}

void CatalogueTree::SetEntries(int group, const QStringList& entries) {
    QTreeWidgetItem* top = topLevelItem(group);
    if (top == nullptr) return;
    QList<QTreeWidgetItem*> items;
    for (const QString& entry : entries)
        items.append(new QTreeWidgetItem(QStringList(entry)));
    top->addChildren(items);
    top->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QString CatalogueTree::GroupText(int group) const {
    const QTreeWidgetItem* top = topLevelItem(group);
    return top != nullptr ? top->text(0) : QString();
}

bool CatalogueTree::EntriesToCome(int group) const {
    const QTreeWidgetItem* top = topLevelItem(group);
    return top != nullptr && top->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

bool CatalogueTree::HasEntries(int group) const {
    const QTreeWidgetItem* top = topLevelItem(group);
    return top != nullptr && (EntriesToCome(group) || top->childCount() > 0);
}

int CatalogueTree::EntryCount(int group) {
    EnsureFilled();
    const QTreeWidgetItem* top = topLevelItem(group);
    return top != nullptr ? top->childCount() : 0;
}

QString CatalogueTree::EntryText(int group, int entry) {
    const QTreeWidgetItem* item = ItemFor({group, entry});
    return item != nullptr && entry >= 0 ? item->text(0) : QString();
}

QString CatalogueTree::Text(Item item) {
    const QTreeWidgetItem* found = ItemFor(item);
    return found != nullptr ? found->text(0) : QString();
}

CatalogueTree::Item CatalogueTree::Find(const QString& text) {
    EnsureFilled();
    const QList<QTreeWidgetItem*> found =
        findItems(text, Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchCaseSensitive);
    return found.isEmpty() ? Item() : ItemOf(found.front());
}

bool CatalogueTree::IsExpanded(int group) const {
    const QTreeWidgetItem* top = topLevelItem(group);
    return top != nullptr && top->isExpanded();
}

void CatalogueTree::SetExpanded(int group, bool expanded) {
    EnsureFilled();
    if (QTreeWidgetItem* top = topLevelItem(group)) top->setExpanded(expanded);
}

CatalogueTree::Item CatalogueTree::Current() {
    EnsureFilled();
    return ItemOf(currentItem());
}

CatalogueTree::Item CatalogueTree::Selected() {
    EnsureFilled();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? Item() : ItemOf(selected.front());
}

QString CatalogueTree::SelectedText() {
    return Text(Selected());
}

void CatalogueTree::SetCurrent(Item item) {
    QTreeWidgetItem* found = ItemFor(item);
    setCurrentItem(found);
    if (found == nullptr) clearSelection();
}

void CatalogueTree::ScrollTo(Item item) {
    if (const QTreeWidgetItem* found = ItemFor(item)) scrollToItem(found);
}

QRect CatalogueTree::ItemRect(Item item) {
    const QTreeWidgetItem* found = ItemFor(item);
    return found != nullptr ? visualItemRect(found) : QRect();
}

CatalogueTree::Item CatalogueTree::ItemAt(QPoint at) {
    EnsureFilled();
    return ItemOf(itemAt(at));
}

QTreeWidgetItem* CatalogueTree::ItemFor(Item item) {
    if (!item.Valid()) return nullptr;
    if (!item.IsGroup()) EnsureFilled();
    QTreeWidgetItem* top = topLevelItem(item.Group);
    return top == nullptr || item.IsGroup() ? top : top->child(item.Entry);
}

CatalogueTree::Item CatalogueTree::ItemOf(QTreeWidgetItem* item) const {
    if (item == nullptr) return {};
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr) return {indexOfTopLevelItem(item), -1};
    return {indexOfTopLevelItem(parent), parent->indexOfChild(item)};
}

bool CatalogueTree::event(QEvent* event) {
    if (fill_ && ReachesEntries(event->type())) EnsureFilled();
    return QTreeWidget::event(event);
}

bool CatalogueTree::viewportEvent(QEvent* event) {
    if (fill_ && ReachesEntries(event->type())) EnsureFilled();
    if (event->type() == QEvent::ToolTip && tip_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTreeWidgetItem* item = itemAt(help->pos());
        const QString tip =
            item != nullptr && item->parent() != nullptr ? tip_(item->text(0)) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualItemRect(item));
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void CatalogueTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (!fill_ || idleQueued_) return;
    // After the frame is out, when the event loop has nothing else to do.
    idleQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        idleQueued_ = false;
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
