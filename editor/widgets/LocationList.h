// The eight location lists of the editor form.
#pragma once

#include "editor/widgets/Drag.h"
#include "editor/widgets/LineList.h"

namespace kestrel {

// A location list: a drag source and a drop target whose events go to the form's handlers.
// It is named by its location (its tag), its last line is the summary of the location's armour,
// and the pointer resting on it shows the location and the whole line under it.
class LocationList : public LineList {
    Q_OBJECT
  public:
    explicit LocationList(QWidget* parent);

    // Lets the next mouse move with the button held start a drag (the press itself does not).
    void BeginDrag() { dragArmed_ = true; }
    // Whether a move of the mouse would start a drag now.
    bool DragArmed() const { return dragArmed_; }

    // On a quad the arms' lists are the front legs' and named so.
    void SetQuad(bool quad);
    QString Caption() const override;
    int SummaryLine() const override { return Count() - 1; }

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Click();
    void DblClick();
    void KeyPress(char& key);
    void DragOver(QObject* source, int x, int y, kestrel::DragState state, bool& accept);
    void DragDrop(QObject* source, int x, int y);

  protected:
    bool event(QEvent* event) override;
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

    bool quad_ = false;
    bool dragArmed_ = false;
    bool dragInside_ = false; // the pointer of a drag is over the lines, not the frame
};

} // namespace kestrel
