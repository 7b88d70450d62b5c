// The catalogue tree of the editor.
#pragma once

#include <QTreeWidget>

#include <functional>

namespace kestrel {

// The catalogue tree: groups and their entries; entries may be dragged out.
// The entries of the closed groups may be put in later than the groups (Defer): they arrive in
// the first idle moment after the tree's first paint, or before whatever comes first to look at
// them: an input event, or a caller of the look-ups below, which hide QTreeWidget's own.
// Until the first paint is out, the view is not opaque and fills its background itself.
class CatalogueTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit CatalogueTree(QWidget* parent);

    void BeginDrag() { dragArmed_ = true; }
    bool DragArmed() const { return dragArmed_; }

    // Keeps the work that puts in the entries until they are needed; it replaces work kept
    // from before. Groups with entries to come show as closed groups with entries meanwhile.
    void Defer(std::function<void()> fill);
    // Does the kept work now, if any.
    void EnsureFilled();
    bool Filled() const { return !fill_; }

    QTreeWidgetItem* topLevelItem(int index) {
        EnsureFilled();
        return QTreeWidget::topLevelItem(index);
    }
    QList<QTreeWidgetItem*> findItems(const QString& text, Qt::MatchFlags flags, int column = 0) {
        EnsureFilled();
        return QTreeWidget::findItems(text, flags, column);
    }
    QList<QTreeWidgetItem*> selectedItems() {
        EnsureFilled();
        return QTreeWidget::selectedItems();
    }

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void StartDrag();

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    bool dragArmed_ = false;
    std::function<void()> fill_;
    bool idleQueued_ = false;
};

} // namespace kestrel
