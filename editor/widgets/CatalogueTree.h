// The catalogue tree of the editor: a light two-level tree of its own.
#pragma once

#include "editor/widgets/ItemKeys.h"

#include <QBasicTimer>
#include <QFrame>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <vector>

class QScrollBar;
class QStyleOptionViewItem;

namespace kestrel {

// The catalogue tree: groups and their entries; entries may be dragged out.
// It draws, scrolls and selects its rows itself, with the style calls and the style options of a
// single-column tree view with a hidden header (rows of one height, scrolled by whole rows, the
// branch lines and boxes, the item panels, the focus frame, a sunken styled frame and a vertical
// scroll bar of its own once the rows overflow), so that it draws the same pixels and works the
// same way for the mouse and the keys, without the model, view, header and selection machinery
// that the first frame would otherwise pay for.
// The entries of the closed groups may be put in later than the groups (Defer): they arrive in
// the first idle moment after the tree's first paint, or before whatever comes first to look at
// them: an input event, or a caller of the look-ups below.
// A screen reader sees it as a tree with a child for each row shown.
class CatalogueTree : public QFrame {
    Q_OBJECT
  public:
    // A row: a group (Entry < 0) or one of its entries; Group < 0 for none.
    struct Item {
        int Group = -1;
        int Entry = -1;
        bool Valid() const { return Group >= 0; }
        bool IsGroup() const { return Group >= 0 && Entry < 0; }
        bool operator==(const Item& other) const {
            return Group == other.Group && Entry == other.Entry;
        }
        bool operator!=(const Item& other) const { return !(*this == other); }
    };
    // Where ScrollTo puts a row: just into view, or at the top.
    enum class ScrollHint { EnsureVisible, PositionAtTop };

    // How far each level is indented, and with it the width of a branch box's cell.
    static constexpr int Indentation = 19;

    explicit CatalogueTree(QWidget* parent);

    void BeginDrag() { dragArmed_ = true; }
    bool DragArmed() const { return dragArmed_; }

    // Keeps the work that puts in the entries until they are needed; it replaces work kept
    // from before. Groups with entries to come show as closed groups with entries meanwhile.
    void Defer(std::function<void()> fill);
    // Does the kept work now, if any.
    void EnsureFilled();
    bool Filled() const { return !fill_; }

    // Replaces everything with closed groups without entries; a group marked in entriesToCome
    // shows a box as a group with entries until SetEntries gives it its own.
    void SetGroups(const QStringList& titles, const std::vector<bool>& entriesToCome);
    // The entries of a group; they do not wait for the kept work, which is what calls this.
    void SetEntries(int group, const QStringList& entries);
    void Clear();

    // The groups are there at once; the look-ups of entries do the kept work first.
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    QString GroupText(int group) const;
    bool EntriesToCome(int group) const;
    int EntryCount(int group);
    QString EntryText(int group, int entry);
    QString Text(Item item);
    // The first row whose text is the text, groups and entries in the order shown when open.
    Item Find(const QString& text);

    bool IsExpanded(int group) const;
    void SetExpanded(int group, bool expanded);
    void ExpandAll();

    // The row with the cursor and the selected row (one at most), or an invalid item.
    Item Current();
    Item Selected();
    // The text of the selected row, or an empty text.
    QString SelectedText();
    // Moves the cursor to the row, which opens its group and scrolls it into view; the row is
    // selected as well (alone), unless select is false. An invalid item takes both away.
    void SetCurrent(Item item, bool select = true);
    void ScrollTo(Item item, ScrollHint hint = ScrollHint::EnsureVisible);

    // The first row shown, counting the rows of the open groups.
    int TopRow() const { return top_; }
    // The vertical scroll bar, or none while the rows have never overflowed; the horizontal
    // one, or none while the column has always fitted.
    QScrollBar* ScrollBar() const { return bar_; }
    QScrollBar* HorizontalScrollBar() const { return hbar_; }
    // How far the column is scrolled to the left, in pixels.
    int LeftOffset() const { return left_; }
    // Where a row is drawn, in the tree's own coordinates (rows scrolled out of view lie outside
    // RowsArea), leaving out the indentation; an empty rectangle for an entry of a closed group.
    QRect ItemRect(Item item);
    // The row at a point, or an invalid item.
    Item ItemAt(QPoint at);
    // The part of the tree inside its frame where the rows are, beside the scroll bar.
    QRect RowsArea() const;

    // The rows as they stand, for the accessible interface: the count, the item of each row,
    // its level, and what the tree knows about its state.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    Item RowItem(int row) const { return rows_.at(row); }
    int RowOf(Item item) const;
    bool HasEntries(int group) const;

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void StartDrag();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    struct Group {
        QString Title;
        QStringList Entries;
        std::vector<bool> EntryOpen;
        bool ToCome = false;
        bool Expanded = false;
    };
    enum class MouseState { Idle, Dragging, Selecting };

    int RowHeight();
    int RowsIn(int pixels);
    int ColumnWidth() const;
    QScrollBar* Bar(Qt::Orientation orientation);
    int LastTop();
    int RowTop(int row) { return RowsArea().top() + (row - top_) * RowHeight(); }
    int RowAt(int y);
    QRect RowRect(int row);
    int DecorationAt(QPoint at);
    bool HasMoreSiblings(Item item) const;
    QStyle::State BranchState(Item item) const;
    void Relayout();
    void UpdateScrollBars();
    void ScrollToTop(int top);
    void UpdateRows() { update(RowsArea()); }
    void UpdateItem(Item item);
    void UpdateSelection(Item item);
    void ScrollContents(int dx, int rows);
    void ToggleRow(int row);
    bool IsOpen(Item item) const;
    void SetOpen(Item item, bool open);
    void MoveCurrent(Item item, bool scroll = true);
    void Select(Item item);
    void InitViewItemOption(QStyleOptionViewItem& option) const;
    void DrawRow(QPainter& painter, const QStyleOptionViewItem& base, int row, int width);
    void DrawBranches(QPainter& painter, const QStyleOptionViewItem& base, const QRect& rect,
                      int row);
    void MoveMouse(QPoint at, Qt::MouseButtons buttons);
    void Press(QMouseEvent* event);
    void PressRow(QPoint at);
    int KeyTarget(int key);
    bool ScrollSideways(int steps);
    void Search(const QString& text);

    std::vector<Group> groups_;
    std::vector<Item> rows_;
    int rowHeight_ = -1; // measured from the first group once it is needed
    int top_ = 0;
    QScrollBar* bar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    int left_ = 0;
    Item current_;
    Item selected_;
    bool currentSet_ = false; // by code or the user, so that the focus leaves the cursor alone
    bool scrollOnShow_ = false;

    bool dragArmed_ = false;
    std::function<void()> fill_;
    bool idleQueued_ = false;

    MouseState mouse_ = MouseState::Idle;
    bool pressInside_ = false;
    Item pressed_;
    bool selectOnRelease_ = false;
    QPoint pressedAt_; // these two in the coordinates of all the rows, shown or not
    QPoint draggedTo_;
    QBasicTimer delayedScroll_;

    TypeAhead typeAhead_;
};

} // namespace kestrel
