/*
 * Turns Qt's mouse, key and drag events into signals for a form, and draws the rows of its lists.
 * A list or tree starts a drag only once armed: a press disarms it and then emits MouseDown, a
 * receiver may call BeginDrag, and the next startDrag uses the arming up. Drags carry just a
 * format name, so a location list asks the receivers of DragOver whether a spot may take one.
 * UpDown sends clicks, keys and code alike through SetPosition, and LineDelegate paints LineList
 * rows from a cache of laid-out texts.
 */
#include "editor/Controls.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace kestrel {

namespace {

// Blocks in exec() until the drag ends, while other events keep being handled. Qt deletes the drag
// object afterwards, and the drag owns its data, so neither is freed here.
void RunDrag(QWidget* source) {
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(DragMimeType, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void MarkDrop(QDragMoveEvent* event, bool accept) {
    if (accept && event->mimeData()->hasFormat(DragMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace

// A control that was never tagged answers 0, the same as one tagged 0.
int Tag(const QObject* control) {
    return control->property("tag").toInt();
}

void SetTag(QObject* control, int tag) {
    control->setProperty("tag", tag);
}

// The starting position is stored as given, neither clamped nor announced by Changed(), so it
// should lie within the range.
UpDown::UpDown(QWidget* parent, int min, int max, int increment, int position)
    : QWidget(parent), ButtonDown(new QToolButton(this)), ButtonUp(new QToolButton(this)),
      min_(min), max_(max), increment_(increment), position_(position) {
    ButtonDown->setArrowType(Qt::LeftArrow);
    ButtonUp->setArrowType(Qt::RightArrow);
    for (QToolButton* button : {ButtonDown, ButtonUp}) {
        button->setAutoRepeat(true);
        // The arrows never take the focus, so the keys reach keyPressEvent of the whole control.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(ButtonDown, &QToolButton::clicked, this, &UpDown::StepDown);
    connect(ButtonUp, &QToolButton::clicked, this, &UpDown::StepUp);
    setFocusPolicy(Qt::TabFocus);
}

void UpDown::SetPosition(int position) {
    // Clamping comes before the comparison, so a step at the end of the range raises no Changed().
    // In a range of 0 to 10 with increment 3, a step up from 9 asks for 12 and stops at 10; the
    // next step down gives 7.
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    // Stored before the signal, so that a handler reading Position() sees the new value.
    position_ = position;
    emit Changed();
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = width() / 2;
    ButtonDown->setGeometry(0, 0, half, height());
    // The right arrow takes the odd pixel: a width of 25 splits into 12 and 13.
    ButtonUp->setGeometry(half, 0, width() - half, height());
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        StepDown();
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        StepUp();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

QSize LineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), height_};
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                             : palette.color(QPalette::Text));
    painter->setFont(option.font);
    // The lists repeat a handful of texts ("------", "Heat Sink", "Engine"); laying each out
    // once keeps the first paint of the window quick.
    const QStaticText& text = LaidOut(option.font, index.data(Qt::DisplayRole).toString());
    // Centres the text; a font taller than the line gives a negative offset. With height 14 in a
    // 12-pixel line the text starts one pixel above it, and the clip below keeps it off the
    // neighbouring lines.
    const int top = option.rect.top() + (option.rect.height() - option.fontMetrics.height()) / 2;
    painter->save();
    painter->setClipRect(option.rect);
    painter->drawStaticText(QPointF(option.rect.left() + 2, top), text);
    painter->restore();
}

// The reference points into the cache, so use it before the next call, which may clear or
// rearrange the entries.
const QStaticText& LineDelegate::LaidOut(const QFont& font, const QString& text) const {
    // Entries are keyed by text alone, so a new font must empty the cache. The size limit keeps
    // ever-changing texts from piling up.
    if (font != cacheFont_ || cache_.size() > 256) {
        cache_.clear();
        cacheFont_ = font;
    }
    auto found = cache_.find(text);
    if (found == cache_.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        found = cache_.insert(text, laidOut);
    }
    return found.value();
}

LineList::LineList(QWidget* parent, int lineHeight) : QListWidget(parent) {
    // The view does not take ownership of a delegate; the parent passed here is what deletes it.
    setItemDelegate(new LineDelegate(lineHeight, this));
    setUniformItemSizes(true);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int LineList::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Goes by the selection and not the current row, which can remain set when nothing is
    // selected.
    return selected.isEmpty() ? -1 : row(selected.front());
}

void LineList::SetItemIndex(int line) {
    if (line < 0 || line >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(line);
}

LocationList::LocationList(QWidget* parent) : LineList(parent, 12) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void LocationList::mousePressEvent(QMouseEvent* event) {
    // Disarmed before the signals go out, since a MouseDown handler may call BeginDrag. The base
    // class runs next, so handlers find the pressed line already selected.
    dragArmed_ = false;
    LineList::mousePressEvent(event);
    emit Click();
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void LocationList::mouseDoubleClickEvent(QMouseEvent* event) {
    LineList::mouseDoubleClickEvent(event);
    emit DblClick();
}

void LocationList::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1 && text.front().isPrint()) {
        // Letters are commands here, never a search for a line that starts with them.
        char key = text.front().toLatin1();
        emit KeyPress(key);
        event->accept();
        return;
    }
    const int before = currentRow();
    LineList::keyPressEvent(event);
    // Only a key that really moves the current row counts as a click: Down on the last line emits
    // nothing.
    if (currentRow() != before) emit Click();
}

void LocationList::dragEnterEvent(QDragEnterEvent* event) {
    bool accept = true;
    const QPoint at = event->position().toPoint();
    // The handler's answer is not used on entering; dragMoveEvent asks again for each move.
    emit DragOver(event->source(), at.x(), at.y(), DragEnter, accept);
    // Take the enter in any case so that the moves inside the list reach the handler.
    if (event->mimeData()->hasFormat(DragMimeType)) event->acceptProposedAction();
}

void LocationList::dragMoveEvent(QDragMoveEvent* event) {
    bool accept = true;
    const QPoint at = event->position().toPoint();
    emit DragOver(event->source(), at.x(), at.y(), DragMove, accept);
    MarkDrop(event, accept);
}

void LocationList::dragLeaveEvent(QDragLeaveEvent* event) {
    bool accept = true;
    // A leave event carries no position, so the cursor's is used; it may lie outside the list.
    const QPoint at = mapFromGlobal(QCursor::pos());
    emit DragOver(nullptr, at.x(), at.y(), DragLeave, accept);
    event->accept();
}

void LocationList::dropEvent(QDropEvent* event) {
    const QPoint at = event->position().toPoint();
    // The base class is not called, so Qt inserts no rows of its own; changing the list is left to
    // the signal's receivers.
    emit DragDrop(event->source(), at.x(), at.y());
    event->acceptProposedAction();
}

void LocationList::startDrag(Qt::DropActions) {
    if (!dragArmed_) return;
    // Disarmed before RunDrag, because events handled during the drag must not find the list still
    // armed. Skipping the base class also keeps Qt from removing the dragged row after a move.
    dragArmed_ = false;
    RunDrag(this);
}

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
    // Comes before the blocking RunDrag, so that a receiver can note what is being dragged before
    // any list asks about it.
    emit StartDrag();
    RunDrag(this);
}

} // namespace kestrel
