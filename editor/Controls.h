// The small widgets the editor form is built from: the horizontal up-down arrows, the location
// lists with their fixed 12-pixel lines, and the catalogue tree. The lists and the tree report
// mouse, key and drag events as signals so that the form's handlers see them the way the form
// describes them (press, click, double click, key, drag over, drop).
#pragma once

#include <QHash>
#include <QListWidget>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWidget>

class QToolButton;

namespace kestrel {

// The control's index among its copies (a Location or an ArmourIndex), kept as its "tag".
int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

// Two arrows, left for down and right for up, over a position in [Min, Max]. Changed() is raised
// whenever the position changes, by a click or by code, and only then.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    UpDown(QWidget* parent, int min, int max, int increment, int position);

    int Position() const { return position_; }
    void SetPosition(int position); // clamped to [Min, Max]
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    // What a click on the right and the left arrow does.
    void StepUp() { SetPosition(position_ + increment_); }
    void StepDown() { SetPosition(position_ - increment_); }

    QToolButton* ButtonDown;
    QToolButton* ButtonUp;

  signals:
    void Changed();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int min_;
    int max_;
    int increment_;
    int position_;
};

// Draws every line as plain text at a fixed line height, whatever the font's natural height.
class LineDelegate : public QStyledItemDelegate {
  public:
    LineDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    const QStaticText& LaidOut(const QFont& font, const QString& text) const;

    int height_;
    mutable QFont cacheFont_;
    mutable QHash<QString, QStaticText> cache_;
};

// A plain list with fixed-height lines, a two-pixel sunken frame and no scroll bar of its own
// unless the lines overflow; used for the location lists and the message log.
class LineList : public QListWidget {
    Q_OBJECT
  public:
    LineList(QWidget* parent, int lineHeight);

    // The selected line, or -1.
    int ItemIndex() const;
    void SetItemIndex(int line);
};

enum DragState { DragEnter, DragLeave, DragMove };

// The format of the editor's drags. A drag carries no data of its own: the form keeps what is
// being dragged, and the lists take only drags of this format.
inline constexpr const char* DragMimeType = "application/x-kestrel-drag";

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
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    bool dragArmed_ = false;
};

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
