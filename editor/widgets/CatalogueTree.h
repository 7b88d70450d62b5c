// The catalogue tree of the editor.
#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace kestrel {

// The catalogue tree: groups and their entries; entries may be dragged out. A stock tree with
// a hidden header, one column as wide as its longest name shown (a horizontal scroll bar once
// that is wider than the tree), and a tool tip for the entries from the form.
// The entries of the closed groups may be put in later than the groups (Defer): they arrive in
// the first idle moment after the tree's first paint, or before whatever comes first to look at
// them: an input event, or a caller of the look-ups below.
class CatalogueTree : public QTreeWidget {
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
    // The tool tip of an entry, by its name; none where it gives an empty text.
    void SetToolTips(std::function<QString(const QString& entry)> tip) { tip_ = std::move(tip); }

    // The groups are there at once; the look-ups of entries do the kept work first.
    int GroupCount() const { return topLevelItemCount(); }
    QString GroupText(int group) const;
    bool EntriesToCome(int group) const;
    bool HasEntries(int group) const;
    int EntryCount(int group);
    QString EntryText(int group, int entry);
    QString Text(Item item);
    // The first row whose text is the text, groups and entries in the order shown when open.
    Item Find(const QString& text);

    bool IsExpanded(int group) const;
    void SetExpanded(int group, bool expanded);

    // The row with the cursor and the selected row (one at most), or an invalid item.
    Item Current();
    Item Selected();
    // The text of the selected row, or an empty text.
    QString SelectedText();
    // Moves the cursor to the row, which opens its group and scrolls it into view; the row is
    // selected as well (alone). An invalid item takes both away.
    void SetCurrent(Item item);
    void ScrollTo(Item item);

    // Where a row is drawn in the coordinates of the viewport, leaving out the indentation;
    // an empty rectangle for an entry of a closed group. The row at a point of the viewport.
    QRect ItemRect(Item item);
    Item ItemAt(QPoint at);

  signals:
    // A press on the rows, at a point of the viewport.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void StartDrag();

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    QTreeWidgetItem* ItemFor(Item item);
    Item ItemOf(QTreeWidgetItem* item) const;

    bool dragArmed_ = false;
    std::function<void()> fill_;
    bool idleQueued_ = false;
    std::function<QString(const QString&)> tip_;
};

} // namespace kestrel
