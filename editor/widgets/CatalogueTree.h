// The catalogue tree of the editor.
#pragma once

#include <QTreeWidget>

namespace kestrel {

// The catalogue tree: groups and their entries; entries may be dragged out.
class CatalogueTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit CatalogueTree(QWidget* parent);

    void BeginDrag() { dragArmed_ = true; }
    bool DragArmed() const { return dragArmed_; }

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void StartDrag();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    bool dragArmed_ = false;
};

} // namespace kestrel
