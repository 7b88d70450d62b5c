// The light list of fixed-height text lines behind the location lists and the message log.
// It stays for speed: the nine lists cost 0.1 M instructions to build against 5.6 M as item
// views, about 1.4 ms of the first frame (bench/README.md, "Speed code and what it buys").
#pragma once

#include "editor/widgets/ItemKeys.h"

#include <QBasicTimer>
#include <QFrame>
#include <QStringList>

class QScrollBar;

namespace kestrel {

// A plain list of text lines at a fixed line height inside a two-pixel sunken frame, with at most
// one selected line; used for the location lists and the message log. It scrolls by whole lines,
// with a vertical scroll bar of its own only once the lines overflow. Mouse and keys work as in
// a single-selection list box: a press selects the line under the pointer and dragging with the
// left button moves the selection along, the arrow, page, Home and End keys move it, and typing
// in a list without commands of its own selects the next line that starts with the typed text.
// A screen reader sees a list named by its caption with a child for each line, the selected
// line as its value and the summary line, where there is one, as its description.
class LineList : public QFrame {
    Q_OBJECT
  public:
    LineList(QWidget* parent, int lineHeight);

    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& Line(int line) const { return lines_.at(line); }
    void SetLine(int line, const QString& text);
    void AddLine(const QString& text);
    // Removing the line with the cursor selects the line after it, or else the one before.
    void RemoveLine(int line);
    void Clear();

    // The selected line, or -1.
    int ItemIndex() const { return selected_; }
    void SetItemIndex(int line);

    // The first line shown; setting it scrolls as near to that line as the list allows.
    int TopIndex() const { return top_; }
    void SetTopIndex(int line);
    // The vertical scroll bar, or none while the lines have never overflowed.
    QScrollBar* ScrollBar() const { return bar_; }

    // Where a line is drawn, in the list's own coordinates, and the line at a point (-1 for none).
    QRect LineRect(int line) const;
    int LineAt(QPoint at) const;
    // The line with the cursor, which the keys move from; it need not be the selected one.
    int CurrentLine() const { return current_; }

    // What the list is called, for screen readers and tool tips: its accessible name unless a
    // kind of list knows better.
    virtual QString Caption() const { return accessibleName(); }
    // The line that sums the others up, or -1 for none.
    virtual int SummaryLine() const { return -1; }

  protected:
    // A list that is a drag source is asked to start its drag once the mouse, pressed on a
    // line, has moved past the drag distance; by default nothing is dragged.
    void SetDragSource(bool on) { dragSource_ = on; }
    virtual void StartDrag() {}
    // Whether a point lies on the lines rather than on the frame or the scroll bar.
    bool InLines(QPoint at) const;
    // A point in the coordinates of the lines' area, as the form's handlers take them.
    QPoint ClientPoint(QPointF at) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    enum class MouseState { Idle, Dragging, Selecting };

    QRect LinesArea() const;
    int VisibleLines() const;
    int LastTop() const;
    QPoint Offset() const { return {0, top_ * lineHeight_}; }
    // The line at a point, also above or below the lines shown, for a mouse held down.
    int ContentLine(QPoint at) const;
    void SetCurrent(int line);
    void Select(int line);
    void EnsureVisible(int line);
    void ScrollTo(int top);
    void UpdateScrollBar();
    void UpdateLines();
    // Tells a listening screen reader that the lines changed, or which one is selected.
    void TellLinesChanged();
    void TellSelection();
    void MoveMouse(QPoint at, Qt::MouseButtons buttons);
    bool NearEdge(QPoint at) const;
    void StartAutoScroll();
    void StopAutoScroll();
    void AutoScroll();
    int KeyTarget(int key) const;
    void Search(const QString& text);

    QStringList lines_;
    int lineHeight_;
    int current_ = -1;
    int selected_ = -1;
    bool currentSet_ = false; // by code, so that the keyboard focus leaves the cursor alone
    int top_ = 0;
    QScrollBar* bar_ = nullptr;
    bool dragSource_ = false;

    MouseState mouse_ = MouseState::Idle;
    bool pressInside_ = false;
    int pressedLine_ = -1;
    bool selectOnRelease_ = false;
    QPoint pressedAt_; // these two in the coordinates of all the lines, shown or not
    QPoint draggedTo_;
    QBasicTimer autoScroll_;
    int autoScrollLines_ = 0;

    TypeAhead typeAhead_;
};

} // namespace kestrel
