// The tree draws, scrolls and selects its rows itself, as a single-selection tree view of one
// column does, reports presses to the form and drags only what the form armed.
#include "editor/widgets/CatalogueTree.h"

#include "editor/widgets/Accessible.h"
#include "editor/widgets/Drag.h"
#include "editor/widgets/ItemKeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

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

bool Shown(const QScrollBar* bar) {
    return bar != nullptr && !bar->isHidden();
}

// The narrowest the one column gets: a header's first section.
int MinColumnWidth(const QWidget* tree) {
    return tree->style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeHorizontal, nullptr, tree);
}

void InstallAccessibility();

} // namespace

CatalogueTree::CatalogueTree(QWidget* parent) : QFrame(parent) {
    InstallAccessibility();
    // A scroll area's frame, and its focus.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
}

// The groups and entries.

void CatalogueTree::SetGroups(const QStringList& titles, const std::vector<bool>& entriesToCome) {
    groups_.clear();
    for (qsizetype g = 0; g < titles.size(); ++g) {
        Group group;
        group.Title = titles[g];
        group.ToCome = g < static_cast<qsizetype>(entriesToCome.size()) &&
                       entriesToCome[static_cast<size_t>(g)];
        groups_.push_back(std::move(group));
    }
    // As a view whose model is reset: no cursor and no selection; the scroll bars keep what
    // they can of their places.
    current_ = selected_ = pressed_ = {};
    currentSet_ = false;
    scrollOnShow_ = false;
    mouse_ = MouseState::Idle;
    rowHeight_ = -1;
    Relayout();
}

void CatalogueTree::SetEntries(int group, const QStringList& entries) {
    if (group < 0 || group >= GroupCount()) return;
    Group& g = groups_[static_cast<size_t>(group)];
    g.Entries = entries;
    g.EntryOpen.assign(static_cast<size_t>(entries.size()), false);
    g.ToCome = false;
    Relayout();
}

void CatalogueTree::Clear() {
    SetGroups({}, {});
}

QString CatalogueTree::GroupText(int group) const {
    return group >= 0 && group < GroupCount() ? groups_[static_cast<size_t>(group)].Title
                                              : QString();
}

bool CatalogueTree::EntriesToCome(int group) const {
    return group >= 0 && group < GroupCount() && groups_[static_cast<size_t>(group)].ToCome;
}

bool CatalogueTree::HasEntries(int group) const {
    if (group < 0 || group >= GroupCount()) return false;
    const Group& g = groups_[static_cast<size_t>(group)];
    return g.ToCome || !g.Entries.isEmpty();
}

int CatalogueTree::EntryCount(int group) {
    EnsureFilled();
    return group >= 0 && group < GroupCount()
               ? static_cast<int>(groups_[static_cast<size_t>(group)].Entries.size())
               : 0;
}

QString CatalogueTree::EntryText(int group, int entry) {
    if (entry < 0 || entry >= EntryCount(group)) return {};
    return groups_[static_cast<size_t>(group)].Entries[entry];
}

QString CatalogueTree::Text(Item item) {
    return item.IsGroup() ? GroupText(item.Group) : EntryText(item.Group, item.Entry);
}

CatalogueTree::Item CatalogueTree::Find(const QString& text) {
    EnsureFilled();
    for (int g = 0; g < GroupCount(); ++g) {
        const Group& group = groups_[static_cast<size_t>(g)];
        if (group.Title == text) return {g, -1};
        const qsizetype e = group.Entries.indexOf(text);
        if (e >= 0) return {g, static_cast<int>(e)};
    }
    return {};
}

bool CatalogueTree::IsExpanded(int group) const {
    return group >= 0 && group < GroupCount() && groups_[static_cast<size_t>(group)].Expanded;
}

void CatalogueTree::SetExpanded(int group, bool expanded) {
    EnsureFilled();
    if (group < 0 || group >= GroupCount()) return;
    Group& g = groups_[static_cast<size_t>(group)];
    if (g.Expanded == expanded) return;
    g.Expanded = expanded;
    Relayout();
}

// As a tree view opens everything: every row, also those without entries to show.
void CatalogueTree::ExpandAll() {
    EnsureFilled();
    for (Group& group : groups_) {
        group.Expanded = true;
        group.EntryOpen.assign(group.EntryOpen.size(), true);
    }
    Relayout();
}

// A tree view keeps any row open that the keys or opening everything opened, with or without
// rows of its own to show: an entry's does not show, but Left then closes it rather than going to
// its group.
bool CatalogueTree::IsOpen(Item item) const {
    if (item.IsGroup()) return IsExpanded(item.Group);
    if (!item.Valid() || item.Group >= GroupCount()) return false;
    const Group& group = groups_[static_cast<size_t>(item.Group)];
    return item.Entry >= 0 && item.Entry < static_cast<int>(group.EntryOpen.size()) &&
           group.EntryOpen[static_cast<size_t>(item.Entry)];
}

void CatalogueTree::SetOpen(Item item, bool open) {
    if (item.IsGroup()) {
        SetExpanded(item.Group, open);
        return;
    }
    if (!item.Valid() || item.Group >= GroupCount()) return;
    Group& group = groups_[static_cast<size_t>(item.Group)];
    if (item.Entry >= static_cast<int>(group.EntryOpen.size())) return;
    std::vector<bool>::reference entryOpen = group.EntryOpen[static_cast<size_t>(item.Entry)];
    if (entryOpen == open) return;
    entryOpen = open;
    UpdateRows();
}

// The rows.

void CatalogueTree::Relayout() {
    rows_.clear();
    for (int g = 0; g < GroupCount(); ++g) {
        rows_.push_back({g, -1});
        const Group& group = groups_[static_cast<size_t>(g)];
        if (!group.Expanded) continue;
        for (int e = 0; e < group.Entries.size(); ++e)
            rows_.push_back({g, e});
    }
    UpdateScrollBars();
    UpdateRows();
    if (QAccessible::isActive()) {
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
}

int CatalogueTree::RowOf(Item item) const {
    if (!item.Valid()) return -1;
    const auto found = std::find(rows_.begin(), rows_.end(), item);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

bool CatalogueTree::HasMoreSiblings(Item item) const {
    if (item.IsGroup()) return item.Group < GroupCount() - 1;
    return item.Entry < groups_[static_cast<size_t>(item.Group)].Entries.size() - 1;
}

// A row's place in the tree, as a view gives it to the row's branches and item: whether rows
// follow it at its level, whether it has entries and whether it is open.
QStyle::State CatalogueTree::BranchState(Item item) const {
    QStyle::State state = QStyle::State_None;
    if (HasMoreSiblings(item)) state |= QStyle::State_Sibling;
    if (item.IsGroup() && HasEntries(item.Group)) state |= QStyle::State_Children;
    if (IsOpen(item)) state |= QStyle::State_Open;
    return state;
}

// The height of every row, as a view of uniform rows takes it from its first: the style's size
// of that item.
int CatalogueTree::RowHeight() {
    if (rowHeight_ > 0) return rowHeight_;
    if (groups_.empty()) return 0;
    QStyleOptionViewItem option;
    InitViewItemOption(option);
    option.rect.setWidth(-1);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = groups_.front().Title;
    option.styleObject = nullptr;
    rowHeight_ =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    return rowHeight_;
}

QRect CatalogueTree::RowsArea() const {
    QRect area = contentsRect();
    if (Shown(bar_)) area.setRight(bar_->x() - 1);
    if (Shown(hbar_)) area.setBottom(hbar_->y() - 1);
    return area;
}

// The width of the one column: the area's, but never less than a header's first section.
int CatalogueTree::ColumnWidth() const {
    return std::max(RowsArea().width(), MinColumnWidth(this));
}

// The rows that fit whole in a height, at least one.
int CatalogueTree::RowsIn(int pixels) {
    const int height = RowHeight();
    if (height <= 0) return RowCount();
    const int rows = pixels / height;
    return rows_.empty() ? rows : std::max(1, rows);
}

int CatalogueTree::LastTop() {
    return bar_ != nullptr ? bar_->maximum() : 0;
}

// The row at a height in the tree, also outside the rows shown; -1 for none.
int CatalogueTree::RowAt(int y) {
    const int height = RowHeight();
    if (rows_.empty() || height <= 0) return -1;
    int offset = y - RowsArea().top();
    if (offset < 0) offset -= height - 1;
    const int row = top_ + offset / height;
    return row < 0 || row >= RowCount() ? -1 : row;
}

CatalogueTree::Item CatalogueTree::ItemAt(QPoint at) {
    if (!RowsArea().contains(at)) return {};
    const int row = RowAt(at.y());
    return row < 0 ? Item() : rows_[static_cast<size_t>(row)];
}

// The whole width of the column at a row, branches included.
QRect CatalogueTree::RowRect(int row) {
    return {RowsArea().left() - left_, RowTop(row), ColumnWidth(), RowHeight()};
}

QRect CatalogueTree::ItemRect(Item item) {
    const int row = RowOf(item);
    if (row < 0) return {};
    const int indent = (item.IsGroup() ? 1 : 2) * Indentation;
    return RowRect(row).adjusted(indent, 0, 0, 0);
}

// The row whose branch box cell holds a point, for a group with entries; else -1.
int CatalogueTree::DecorationAt(QPoint at) {
    const QRect area = RowsArea();
    if (!area.contains(at)) return -1;
    const int row = RowAt(at.y());
    if (row < 0) return -1;
    const Item item = rows_[static_cast<size_t>(row)];
    if (!item.IsGroup() || !HasEntries(item.Group)) return -1;
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(area.left() - left_, RowTop(row), Indentation, RowHeight());
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this).contains(at)
               ? row
               : -1;
}

QScrollBar* CatalogueTree::Bar(Qt::Orientation orientation) {
    QScrollBar*& bar = orientation == Qt::Vertical ? bar_ : hbar_;
    if (bar != nullptr) return bar;
    bar = new QScrollBar(orientation, this);
    bar->hide();
    if (orientation == Qt::Vertical)
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
            const int rows = top_ - value;
            top_ = value;
            ScrollContents(0, rows);
        });
    else
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
            const int pixels = left_ - value;
            left_ = value;
            ScrollContents(pixels, 0);
        });
    return bar;
}

// The scroll bars are made the first time they are needed. As a scroll area settles them, each
// shows while it has a range, and each one that shows takes room from the other's reckoning:
// the vertical one from the column's width, which then may no longer fit, the horizontal one
// from the rows that fit; so a tree with as many rows as just fit keeps both bars when it comes
// to that from more rows.
void CatalogueTree::UpdateScrollBars() {
    const QRect contents = contentsRect();
    const int minColumn = MinColumnWidth(this);
    bool vertical = Shown(bar_), horizontal = Shown(hbar_);
    int verticalMax = 0, rowsPerPage = 0, horizontalMax = 0, horizontalPage = 0;
    for (int round = 0; round < 4; ++round) {
        const int width = contents.width() - (vertical ? Bar(Qt::Vertical)->sizeHint().width() : 0);
        const int rowsHeight =
            contents.height() - (horizontal ? Bar(Qt::Horizontal)->sizeHint().height() : 0);
        const int column = std::max(width, minColumn);
        rowsPerPage = RowsIn(rowsHeight);
        verticalMax = std::max(0, RowCount() - rowsPerPage);
        horizontalPage = contents.width() >= column && verticalMax <= 0 ? contents.width() : width;
        horizontalMax = std::max(column - horizontalPage, 0);
        if ((verticalMax > 0) == vertical && (horizontalMax > 0) == horizontal) break;
        vertical = verticalMax > 0;
        horizontal = horizontalMax > 0;
    }
    if (vertical || bar_ != nullptr) {
        QScrollBar* bar = Bar(Qt::Vertical);
        bar->setRange(0, verticalMax);
        bar->setPageStep(rowsPerPage);
        bar->setSingleStep(1);
    } else {
        top_ = 0;
    }
    if (horizontal || hbar_ != nullptr) {
        QScrollBar* bar = Bar(Qt::Horizontal);
        bar->setRange(0, horizontalMax);
        bar->setPageStep(horizontalPage);
        bar->setSingleStep(std::max(horizontalPage / 2, 2));
    } else {
        left_ = 0;
    }
    const int across = vertical ? bar_->sizeHint().width() : 0;
    const int down = horizontal ? hbar_->sizeHint().height() : 0;
    bool changed = false;
    if (bar_ != nullptr) {
        bar_->setGeometry(contents.right() - across + 1, contents.top(), across,
                          contents.height() - down);
        changed = changed || bar_->isHidden() == vertical;
        bar_->setVisible(vertical);
    }
    if (hbar_ != nullptr) {
        hbar_->setGeometry(contents.left(), contents.bottom() - down + 1, contents.width() - across,
                           down);
        changed = changed || hbar_->isHidden() == horizontal;
        hbar_->setVisible(horizontal);
    }
    if (changed) update(contents);
}

void CatalogueTree::ScrollToTop(int top) {
    top = std::clamp(top, 0, LastTop());
    if (bar_ != nullptr) bar_->setValue(top); // which moves the rows through valueChanged
}

// The rows move by whole rows down and by pixels sideways. As a view scrolls its viewport, the
// pixels on the screen move and only what comes into view is drawn, unless more rows go than
// fit; the branch lines' dots keep the places they were drawn at.
void CatalogueTree::ScrollContents(int dx, int rows) {
    const int height = RowHeight();
    if (rows_.empty() || height <= 0) return;
    const QRect area = RowsArea();
    if (std::abs(rows) > std::min(RowCount(), area.height() / height)) {
        UpdateRows();
        return;
    }
    scroll(dx, rows * height, area);
}

void CatalogueTree::ScrollTo(Item item, ScrollHint hint) {
    if (!item.Valid() || item.Group >= GroupCount()) return;
    // A row in a closed group opens it first.
    if (!item.IsGroup() && !IsExpanded(item.Group)) SetExpanded(item.Group, true);
    int row = RowOf(item);
    if (row < 0) return;
    // The column's start comes into view: it is wider than the area whenever it can scroll.
    if (hbar_ != nullptr) hbar_->setValue(0);
    const int page = bar_ != nullptr ? bar_->pageStep() : RowsIn(RowsArea().height());
    if (hint == ScrollHint::EnsureVisible && row >= top_ && row < top_ + page) return;
    if (hint == ScrollHint::PositionAtTop || row < top_) {
        ScrollToTop(row);
        return;
    }
    // At the bottom: as many rows above it as the area takes whole.
    const int height = RowHeight();
    const int area = RowsArea().height();
    if (height > 0 && area > height) row -= area / height - 1;
    ScrollToTop(row);
}

// What a view repaints when a row's cursor changes: its item, right of the branches; when its
// selection changes: the whole row. Only rows in view are repainted, as they stand now; a
// scroll that follows moves what is still to be repainted along with the rows.
void CatalogueTree::UpdateItem(Item item) {
    const QRect rect = ItemRect(item) & RowsArea();
    if (!rect.isEmpty()) update(rect);
}

void CatalogueTree::UpdateSelection(Item item) {
    const int row = RowOf(item);
    if (row < 0) return;
    const QRect rect = RowRect(row) & RowsArea();
    if (!rect.isEmpty()) update(rect);
}

void CatalogueTree::ToggleRow(int row) {
    const int group = rows_[static_cast<size_t>(row)].Group;
    SetExpanded(group, !IsExpanded(group));
}

// The cursor and the selection.

CatalogueTree::Item CatalogueTree::Current() {
    EnsureFilled();
    return current_;
}

CatalogueTree::Item CatalogueTree::Selected() {
    EnsureFilled();
    return selected_;
}

QString CatalogueTree::SelectedText() {
    const Item item = Selected();
    return item.Valid() ? Text(item) : QString();
}

void CatalogueTree::SetCurrent(Item item, bool select) {
    EnsureFilled();
    const bool there = item.IsGroup()
                           ? item.Group < GroupCount()
                           : item.Valid() && item.Entry >= 0 && item.Entry < EntryCount(item.Group);
    if (!there) item = {};
    currentSet_ = true;
    if (select) Select(item);
    MoveCurrent(item);
}

// The cursor brings its row into view, or does so as the tree shows; a press moves it without.
void CatalogueTree::MoveCurrent(Item item, bool scroll) {
    if (item == current_) return;
    if (isVisible()) UpdateItem(current_);
    current_ = item;
    if (!item.Valid()) return;
    if (!isVisible()) {
        scrollOnShow_ = scroll;
        return;
    }
    if (scroll) ScrollTo(item);
    UpdateItem(item);
}

void CatalogueTree::Select(Item item) {
    if (item == selected_) return;
    UpdateSelection(selected_);
    selected_ = item;
    UpdateSelection(item);
}

// Putting the entries in.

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

bool CatalogueTree::event(QEvent* event) {
    if (fill_ && ReachesEntries(event->type())) EnsureFilled();
    return QFrame::event(event);
}

// Painting.

// The options a tree view starts each item from.
void CatalogueTree::InitViewItemOption(QStyleOptionViewItem& option) const {
    option.initFrom(this);
    option.state &= ~QStyle::State_MouseOver;
    option.font = font();
    if (!hasFocus()) option.state &= ~QStyle::State_Active;
    option.state &= ~QStyle::State_HasFocus;
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.decorationSize = QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.rect = QRect();
    option.showDecorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    option.locale = locale();
    option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    option.widget = this;
}

void CatalogueTree::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        if (Shown(bar_) && Shown(hbar_)) {
            // The corner between the scroll bars, as a scroll area paints it.
            QStyleOption corner;
            corner.initFrom(this);
            corner.rect = QRect(bar_->x(), hbar_->y(), bar_->width(), hbar_->height());
            style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &corner, &painter, this);
        }
        if (!contentsRect().contains(event->rect())) drawFrame(&painter);
        const QRect area = RowsArea();
        const QRect dirty = event->rect() & area;
        if (!dirty.isEmpty()) {
            painter.fillRect(dirty, palette().brush(backgroundRole()));
            // The rows are drawn in the coordinates of the area, as a view draws on its viewport.
            painter.setClipRect(dirty);
            painter.translate(area.topLeft());
            QStyleOptionViewItem base;
            InitViewItemOption(base);
            const int height = RowHeight();
            const int width = ColumnWidth();
            const QRect local = dirty.translated(-area.topLeft());
            for (int row = top_; row < RowCount() && height > 0; ++row) {
                const int y = (row - top_) * height;
                if (y > local.bottom()) break;
                if (y + height <= local.top()) continue;
                DrawRow(painter, base, row, width);
            }
        }
    }
    const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
    if ((!fill_ && opaque) || idleQueued_) return;
    // After the frame is out, when the event loop has nothing else to do. Until then the tree is
    // not opaque: an opaque widget is cut out of what the window behind it paints, whose fills
    // then go row by row through a clip of several rectangles.
    idleQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        idleQueued_ = false;
        setAttribute(Qt::WA_OpaquePaintEvent);
        EnsureFilled();
    });
}

// A row as a tree view draws it: the panel behind its branches and behind its item, its branch
// lines and box, and the item.
void CatalogueTree::DrawRow(QPainter& painter, const QStyleOptionViewItem& base, int row,
                            int width) {
    const Item item = rows_[static_cast<size_t>(row)];
    const int height = RowHeight();
    const int y = (row - top_) * height;
    QStyleOptionViewItem option = base;
    option.state = base.state | BranchState(item);
    // Whole rows are selected.
    option.showDecorationSelected = true;
    option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (item == selected_) option.state |= QStyle::State_Selected;
    if (hasFocus() && item == current_) option.state |= QStyle::State_HasFocus;
    if (option.state & QStyle::State_Enabled)
        option.palette.setCurrentColorGroup(
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive);

    const int indent = (item.IsGroup() ? 1 : 2) * Indentation;
    const int x = -left_;
    const QRect branches(x, y, indent, height);
    const bool clip = branches.width() > width;
    if (clip) {
        painter.save();
        painter.setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
    }
    option.rect = branches;
    const bool showDecorationSelected = option.showDecorationSelected;
    option.showDecorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, this);
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    const QStyle::State state = option.state;
    option.state &= ~QStyle::State_Selected;
    option.rect.setRect(x + indent, y, width - indent, height);
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    option.state = state;
    option.showDecorationSelected = showDecorationSelected;
    DrawBranches(painter, base, branches, row);
    if (clip) painter.restore();

    // The item, as the item delegate draws it.
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = item.IsGroup() ? groups_[static_cast<size_t>(item.Group)].Title
                                 : groups_[static_cast<size_t>(item.Group)].Entries[item.Entry];
    option.backgroundBrush = QBrush();
    option.styleObject = nullptr;
    style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);
}

// The branch cells left of a row's item, innermost first: the row's own, with its box for a
// group with entries, and for an entry its group's line on to the next group.
void CatalogueTree::DrawBranches(QPainter& painter, const QStyleOptionViewItem& base,
                                 const QRect& rect, int row) {
    const Item item = rows_[static_cast<size_t>(row)];
    // A view starts the branches from the options it starts each row from.
    QStyleOptionViewItem option = base;
    QStyle::State extra = QStyle::State_None;
    if (isEnabled()) extra |= QStyle::State_Enabled;
    if (hasFocus()) extra |= QStyle::State_Active;
    if (item == selected_) extra |= QStyle::State_Selected;

    const QRect cell(rect.right() + 1 - Indentation, rect.top(), Indentation, rect.height());
    option.rect = cell;
    option.state = QStyle::State_Item | extra | BranchState(item);
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
    if (item.IsGroup()) return;
    const Item group{item.Group, -1};
    option.rect = cell.translated(-Indentation, 0);
    option.state = extra | (HasMoreSiblings(group) ? QStyle::State_Sibling : QStyle::State_None);
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
}

void CatalogueTree::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    UpdateScrollBars();
    ScrollToTop(top_);
}

void CatalogueTree::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (scrollOnShow_) {
        scrollOnShow_ = false;
        ScrollTo(current_);
    }
}

void CatalogueTree::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        rowHeight_ = -1; // the rows are measured anew
        UpdateScrollBars();
        update();
        break;
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

// Focus from the keyboard puts the cursor, not the selection, on the first row, unless the
// cursor was set or taken away.
void CatalogueTree::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    if (!currentSet_ && !current_.Valid() && !rows_.empty() &&
        event->reason() != Qt::MouseFocusReason)
        current_ = rows_.front();
    UpdateRows();
}

void CatalogueTree::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    UpdateRows();
}

// The mouse.

// The frame takes no part in mouse events, nor do the moves and the release after a press on it.
void CatalogueTree::mousePressEvent(QMouseEvent* event) {
    dragArmed_ = false;
    const QPoint at = event->position().toPoint();
    if (!RowsArea().contains(at)) {
        pressInside_ = false;
        event->ignore();
        return;
    }
    Press(event);
    const QPoint client = at - RowsArea().topLeft();
    emit MouseDown(event->button(), event->modifiers(), client.x(), client.y());
}

// A press on a group's box opens or closes it (when the style opens on the press) and
// selects nothing; elsewhere it presses the row.
void CatalogueTree::Press(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pressInside_ = true;
    const bool opensOnPress = style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr,
                                                 this) == QEvent::MouseButtonPress;
    const int box = DecorationAt(at);
    if (opensOnPress && mouse_ != MouseState::Idle) {
        pressed_ = {};
    } else if (box >= 0) {
        if (opensOnPress) ToggleRow(box);
        pressed_ = {};
    } else {
        PressRow(at);
    }
}

void CatalogueTree::PressRow(QPoint at) {
    delayedScroll_.stop();
    const Item item = ItemAt(at);
    const bool alreadySelected = item.Valid() && item == selected_;
    pressed_ = item;
    pressedAt_ = draggedTo_ = at + QPoint(0, top_ * RowHeight());
    // A press on the selected row leaves the selection to the release, so that the press may
    // start a drag; so does a press beside the rows.
    selectOnRelease_ = !item.Valid() || alreadySelected;
    if (!item.Valid()) return;
    MoveCurrent(item, false); // the row is in view already
    if (!alreadySelected) Select(item);
    // The row pressed scrolls into view once a double click can no longer come.
    delayedScroll_.start(QApplication::doubleClickInterval() + 100, this);
}

void CatalogueTree::mouseMoveEvent(QMouseEvent* event) {
    if (!pressInside_) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (DecorationAt(at) >= 0) return; // a group's box takes no part in moves
    MoveMouse(at, event->buttons());
}

// With a button held after a press on a row, the tree waits for the mouse to pass the drag
// distance and then starts a drag; otherwise, or once that is done, the selection follows the
// left button.
void CatalogueTree::MoveMouse(QPoint at, Qt::MouseButtons buttons) {
    const QPoint offset(0, top_ * RowHeight());
    draggedTo_ = at + offset;
    if (mouse_ == MouseState::Dragging) {
        if ((pressedAt_ - offset - at).manhattanLength() > QApplication::startDragDistance()) {
            pressed_ = {};
            mouse_ = MouseState::Idle;
            if (dragArmed_) {
                dragArmed_ = false;
                emit StartDrag();
                RunDrag(this);
            }
        }
        return;
    }
    if (pressed_.Valid() && mouse_ != MouseState::Selecting && buttons != Qt::NoButton &&
        selected_.Valid()) {
        mouse_ = MouseState::Dragging;
        return;
    }
    const Item item = ItemAt(at);
    if (!buttons.testFlag(Qt::LeftButton) || !item.Valid()) return;
    mouse_ = MouseState::Selecting;
    Select(item);
    MoveCurrent(item);
}

void CatalogueTree::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressInside_) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (const int box = DecorationAt(at); box >= 0) {
        mouse_ = MouseState::Idle;
        if (style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr, this) ==
            QEvent::MouseButtonRelease)
            ToggleRow(box);
        return;
    }
    if (selectOnRelease_) {
        selectOnRelease_ = false;
        // Ctrl takes the selection off the selected row.
        const Item item = ItemAt(at);
        const bool deselect =
            event->modifiers().testFlag(Qt::ControlModifier) && item.Valid() && item == selected_;
        Select(deselect ? Item() : item);
    }
    mouse_ = MouseState::Idle;
}

// A double click on a row that its first press was on opens or closes a group; on another row
// it is a press. On a group's box it does nothing more than its first press did.
void CatalogueTree::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!RowsArea().contains(at)) {
        pressInside_ = false;
        event->ignore();
        return;
    }
    if (mouse_ != MouseState::Idle || DecorationAt(at) >= 0) return;
    const int row = RowAt(at.y());
    if (row < 0) return;
    const Item item = rows_[static_cast<size_t>(row)];
    if (item != pressed_) {
        mousePressEvent(event);
        return;
    }
    if (item.IsGroup() && HasEntries(item.Group)) ToggleRow(row);
}

void CatalogueTree::timerEvent(QTimerEvent* event) {
    if (event->timerId() != delayedScroll_.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
    delayedScroll_.stop();
    if (pressed_.Valid() && pressed_ == current_) ScrollTo(pressed_);
}

void CatalogueTree::wheelEvent(QWheelEvent* event) {
    // Up and down go to the vertical bar, sideways to the horizontal one, as in a scroll area.
    const QPoint delta = event->angleDelta();
    QScrollBar* bar = std::abs(delta.x()) > std::abs(delta.y()) ? hbar_ : bar_;
    if (bar != nullptr && RowsArea().contains(event->position().toPoint()))
        QCoreApplication::sendEvent(bar, event);
    else
        event->ignore();
}

// The keys.

bool CatalogueTree::ScrollSideways(int steps) {
    if (hbar_ == nullptr) return false;
    const int before = hbar_->value();
    hbar_->setValue(before + steps * hbar_->singleStep());
    return hbar_->value() != before;
}

// The row a cursor key moves the cursor to, or -1 where it stays. Left and Right close and
// open a group, or go to the group of an entry and to the first entry of an open group. A
// cursor on a row no longer shown moves as if on the first.
int CatalogueTree::KeyTarget(int key) {
    if (rows_.empty()) return -1;
    if (!current_.Valid()) return 0;
    const int last = RowCount() - 1;
    const int row = std::max(0, RowOf(current_));
    const Item item = rows_[static_cast<size_t>(row)];
    const bool descend =
        style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, this);
    const int height = RowHeight();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // The row a viewport's height above or below the top of this one, as a view counts
        // it; from beyond the rows, the first row going up and the last going down.
        if (height <= 0) return key == Qt::Key_PageUp ? 0 : last;
        const int page = RowsArea().height();
        int y = (row - top_) * height + (key == Qt::Key_PageUp ? -page : page);
        if (y < 0) y -= height - 1;
        const int target = top_ + y / height;
        if (target < 0 || target > last) return key == Qt::Key_PageUp ? 0 : last;
        return target;
    }
    case Qt::Key_Left:
        if (IsOpen(item) && left_ == 0) {
            SetOpen(item, false);
            return -2;
        }
        if (descend && !item.IsGroup()) return RowOf({item.Group, -1});
        return ScrollSideways(-1) ? -2 : -1;
    case Qt::Key_Right:
        if (!IsOpen(item) && item.IsGroup() && HasEntries(item.Group)) {
            SetExpanded(item.Group, true);
            return -2;
        }
        if (descend && item.IsGroup() && row < last &&
            rows_[static_cast<size_t>(row + 1)].Group == item.Group)
            return row + 1;
        // Where there is nowhere to go, the key scrolls the column, as a tree view's does.
        return ScrollSideways(1) ? -2 : -1;
    default:
        return StepItemCursor(key, row, last);
    }
}

void CatalogueTree::keyPressEvent(QKeyEvent* event) {
    delayedScroll_.stop();
    const int key = event->key();
    // The keys that open and close the row with the cursor (the asterisk its entries too),
    // before they go on as any other.
    if (current_.Valid()) {
        if (key == Qt::Key_Plus || key == Qt::Key_Asterisk) SetOpen(current_, true);
        if (key == Qt::Key_Minus) SetOpen(current_, false);
        if (key == Qt::Key_Asterisk && current_.IsGroup()) {
            Group& group = groups_[static_cast<size_t>(current_.Group)];
            group.EntryOpen.assign(group.EntryOpen.size(), true);
        }
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (MovesItemCursor(key)) {
        const int target = KeyTarget(key);
        const Item item = target >= 0 ? rows_[static_cast<size_t>(target)] : Item();
        if (target >= 0 && item != current_) {
            // The cursor selects its new row, unless Ctrl takes the selection off it.
            const bool deselect = ctrl && item == selected_;
            Select(deselect ? Item() : item);
            MoveCurrent(item);
            event->accept();
            return;
        }
        // A group opened or closed takes the key; a key that moves nothing goes on to the form.
        if (target == -2)
            event->accept();
        else
            event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (current_.Valid()) QGuiApplication::clipboard()->setText(Text(current_));
        event->accept();
        return;
    }
    HandleItemKey(
        *event,
        [&] { Select(!current_.Valid() || (ctrl && current_ == selected_) ? Item() : current_); },
        [this](const QString& text) { Search(text); });
}

// Typing goes to the row shown next that starts with what was typed within the keyboard
// interval, from the cursor on and around again; the same letter again and again steps through
// the rows that start with it. As a tree view searches: the first match among the cursor's own
// row and those after it in its group (then from the group's start), and the first match in each
// other list of rows at one level that shows, the groups and the entries of each open group;
// the nearest of these at or below the starting row, else the highest above it.
void CatalogueTree::Search(const QString& text) {
    if (rows_.empty()) return;
    Item start = current_.Valid() ? current_ : rows_.front();
    const TypeAhead::Step step = typeAhead_.Add(text, current_.Valid());
    if (step.FromNext) {
        const int row = RowOf(start);
        start =
            row >= 0 && row + 1 < RowCount() ? rows_[static_cast<size_t>(row + 1)] : rows_.front();
    }
    const int startRow = RowOf(start);
    if (startRow < 0) return;
    const QString& wanted = step.Wanted;
    // The first row of a list of siblings from one of them on, around again; -1 for none.
    auto match = [&](Item from) {
        const bool groups = from.IsGroup();
        const int count =
            groups ? GroupCount()
                   : static_cast<int>(groups_[static_cast<size_t>(from.Group)].Entries.size());
        const int first = groups ? from.Group : from.Entry;
        for (int i = 0; i < count; ++i) {
            const int at = (first + i) % count;
            const Item item = groups ? Item{at, -1} : Item{from.Group, at};
            if (Text(item).startsWith(wanted, Qt::CaseInsensitive)) return RowOf(item);
        }
        return -1;
    };
    int above = -1, below = -1;
    int previousLevel = -1;
    for (int row = 0; row < RowCount(); ++row) {
        const Item item = rows_[static_cast<size_t>(row)];
        const int level = item.IsGroup() ? 0 : 1;
        if (level > previousLevel) {
            Item from = item;
            const bool sameParent =
                item.IsGroup() == start.IsGroup() && (item.IsGroup() || item.Group == start.Group);
            if (sameParent) from = start;
            const int hit = match(from);
            if (hit >= 0 && hit < startRow)
                above = above < 0 ? hit : std::min(hit, above);
            else if (hit >= startRow)
                below = below < 0 ? hit : std::min(hit, below);
        }
        previousLevel = level;
    }
    const int found = below >= 0 ? below : above;
    if (found < 0) return;
    const Item item = rows_[static_cast<size_t>(found)];
    currentSet_ = true;
    Select(item);
    MoveCurrent(item);
}

// Accessibility.

namespace {

// A row shown, by its place among the rows.
class AccessibleRow : public QAccessibleInterface {
  public:
    AccessibleRow(CatalogueTree* tree, int row) : tree_(tree), row_(row) {}
    bool isValid() const override { return !tree_.isNull() && row_ < tree_->RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return tree_.isNull() ? nullptr : tree_->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return tree_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(tree_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return tree_->Text(tree_->RowItem(row_));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = tree_->ItemRect(tree_->RowItem(row_));
        return QRect(tree_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        const CatalogueTree::Item item = tree_->RowItem(row_);
        s.selectable = true;
        s.focusable = true;
        s.selected = item == tree_->Selected();
        s.focused = tree_->hasFocus() && item == tree_->Current();
        if (item.IsGroup() && tree_->HasEntries(item.Group)) {
            s.expandable = true;
            s.expanded = tree_->IsExpanded(item.Group);
            s.collapsed = !s.expanded;
        }
        s.invisible = !tree_->isVisible() || !tree_->ItemRect(item).intersects(tree_->RowsArea());
        return s;
    }
    int Row() const { return row_; }

  private:
    QPointer<CatalogueTree> tree_;
    int row_;
};

// The tree as a screen reader sees it: a tree with a child for each row shown. The children are
// kept, by their place, for as long as the tree's interface lives, as Qt keeps interfaces.
class AccessibleTree : public QAccessibleWidget {
  public:
    explicit AccessibleTree(CatalogueTree* tree) : QAccessibleWidget(tree, QAccessible::Tree) {}
    ~AccessibleTree() override {
        for (const QAccessible::Id id : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }
    CatalogueTree* Tree() const { return static_cast<CatalogueTree*>(widget()); }
    int childCount() const override { return Tree()->RowCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        for (int row = static_cast<int>(rows_.size()); row <= index; ++row)
            rows_.push_back(
                QAccessible::registerAccessibleInterface(new AccessibleRow(Tree(), row)));
        return QAccessible::accessibleInterface(rows_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const AccessibleRow*>(child);
        return row == nullptr ? -1 : row->Row();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = Tree()->mapFromGlobal(QPoint(x, y));
        const int row = Tree()->RowOf(Tree()->ItemAt(at));
        return row < 0 ? nullptr : child(row);
    }

  private:
    mutable std::vector<QAccessible::Id> rows_;
};

// The factory goes in with the first tree.
void InstallAccessibility() {
    InstallAccessibleFactory<CatalogueTree, AccessibleTree>();
}

} // namespace

} // namespace kestrel
