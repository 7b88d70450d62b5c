// The eight location lists of the editor form.
#pragma once

#include "editor/widgets/Drag.h"
#include "editor/widgets/LineList.h"

namespace kestrel {

// A location list: a drag source and a drop target whose events go to the form's handlers.
class LocationList : public LineList {
    Q_OBJECT
  public:
    explicit LocationList(QWidget* parent);

    // Lets the next mouse move with the button held start a drag (the press itself does not).
    void BeginDrag() { dragArmed_ = true; }
    // Whether a move of the mouse would start a drag now.
    bool DragArmed() const { return dragArmed_; }

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Click();
    void DblClick();
    void KeyPress(char& key);
    void DragOver(QObject* source, int x, int y, kestrel::DragState state, bool& accept);
    void DragDrop(QObject* source, int x, int y);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void StartDrag() override;

  private:
    void LeaveDrag();

    bool dragArmed_ = false;
    bool dragInside_ = false; // the pointer of a drag is over the lines, not the frame
};

} // namespace kestrel
