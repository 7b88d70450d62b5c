// The catalogue tree against a stock tree view configured as the catalogue's tree once was (its
// header hidden, indented by 19 pixels, rows of one height, the tree's font, style and size):
// the same content driven through the same clicks, keys and calls draws the same pixels and ends
// with the same row current, the same selected and the same scrolling; and a screen reader reads
// its rows.
#include "editor/widgets/CatalogueTree.h"
#include "catalogue/Catalogue.h"
#include "model/MechDesign.h"
#include "qtshared/Fonts.h"

#include "Pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

struct GroupContent {
    QString Title;
    QStringList Entries;
};
using Content = std::vector<GroupContent>;

// The catalogue of a technology base, as the editor fills the tree.
Content CatalogueOf(int tech) {
    const EquipmentTable table = TableFor(tech);
    Content content;
    for (const CatalogueGroup& group : CatalogueGroups(table)) {
        GroupContent g{QString::fromLatin1(group.Title), {}};
        for (int32_t row = group.First; row < group.End; ++row)
            g.Entries.append(QString::fromLatin1(table[row].Name));
        content.push_back(g);
    }
    return content;
}

// Names too long for the tree, and a group without entries between two with some.
Content Unusual() {
    return {{QString::fromLatin1("Energy"),
             {QString::fromLatin1("Extended Range Large Pulse Laser of Unusual Length"),
              QString::fromLatin1("Small Laser")}},
            {QString::fromLatin1("An Empty Group With A Long Title"), {}},
            {QString::fromLatin1("Missile"),
             {QString::fromLatin1("LRM 5"), QString::fromLatin1("Streak SRM 2 (One-Shot)")}}};
}

// Lets the event loop deal with what came before, as it does between a user's actions: a tree
// view lays itself out again only then.
void Settle() {
    QApplication::processEvents();
}

// One side of the comparison: a tree driven through its own calls and its own input widget.
class Side {
  public:
    virtual ~Side() = default;
    virtual QWidget* Widget() = 0;
    // Where mouse and key events go, and where the first row's top left lies in it.
    virtual QWidget* Input() = 0;
    virtual QPoint Origin() = 0;
    virtual void Fill(const Content& content) = 0;
    virtual void Expand(int group, bool open) = 0;
    virtual void ExpandAll() = 0;
    virtual void SetCurrent(int group, int entry, bool select) = 0;
    virtual std::string Current() = 0;
    virtual std::string Selected() = 0;
    virtual int Top() = 0;
    virtual int RowHeight() = 0;
};

class StockSide : public Side {
  public:
    explicit StockSide(QWidget* window) : tree_(new QTreeWidget(window)) {
        tree_->setHeaderHidden(true);
        tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree_->setSelectionMode(QAbstractItemView::SingleSelection);
        tree_->setDragEnabled(true);
        tree_->setDragDropMode(QAbstractItemView::DragOnly);
        tree_->setGeometry(0, 0, 116, 384);
        tree_->setIndentation(19);
        tree_->setUniformRowHeights(true);
        tree_->setFont(FaceFont("MS Sans Serif", 9));
    }
    QWidget* Widget() override { return tree_; }
    QWidget* Input() override { return tree_->viewport(); }
    QPoint Origin() override { return {}; }
    void Fill(const Content& content) override {
        tree_->clear();
        QList<QTreeWidgetItem*> tops;
        for (const GroupContent& group : content) {
            auto* top = new QTreeWidgetItem(QStringList(group.Title));
            for (const QString& entry : group.Entries)
                top->addChild(new QTreeWidgetItem(QStringList(entry)));
            tops.append(top);
        }
        tree_->addTopLevelItems(tops);
    }
    QTreeWidgetItem* ItemOf(int group, int entry) {
        QTreeWidgetItem* top = tree_->topLevelItem(group);
        return entry < 0 || top == nullptr ? top : top->child(entry);
    }
    void Expand(int group, bool open) override {
        ItemOf(group, -1)->setExpanded(open);
        Settle();
    }
    void ExpandAll() override {
        tree_->expandAll();
        Settle();
    }
    void SetCurrent(int group, int entry, bool select) override {
        if (group < 0)
            tree_->setCurrentItem(nullptr);
        else if (select)
            tree_->setCurrentItem(ItemOf(group, entry));
        else
            tree_->setCurrentItem(ItemOf(group, entry), 0, QItemSelectionModel::NoUpdate);
    }
    std::string Current() override {
        const QTreeWidgetItem* item = tree_->currentItem();
        return item == nullptr ? "" : item->text(0).toStdString();
    }
    std::string Selected() override {
        const QList<QTreeWidgetItem*> items = tree_->selectedItems();
        return items.isEmpty() ? "" : items.front()->text(0).toStdString();
    }
    int Top() override { return tree_->verticalScrollBar()->value(); }
    int RowHeight() override { return tree_->visualItemRect(tree_->topLevelItem(0)).height(); }

  private:
    QTreeWidget* tree_;
};

class OwnSide : public Side {
  public:
    explicit OwnSide(QWidget* window) : tree_(new CatalogueTree(window)) {
        tree_->setGeometry(0, 0, 116, 384);
        tree_->setFont(FaceFont("MS Sans Serif", 9));
    }
    QWidget* Widget() override { return tree_; }
    QWidget* Input() override { return tree_; }
    QPoint Origin() override { return tree_->RowsArea().topLeft(); }
    void Fill(const Content& content) override {
        QStringList titles;
        for (const GroupContent& group : content)
            titles.append(group.Title);
        tree_->SetGroups(titles, {});
        for (size_t g = 0; g < content.size(); ++g)
            tree_->SetEntries(static_cast<int>(g), content[g].Entries);
    }
    void Expand(int group, bool open) override {
        tree_->SetExpanded(group, open);
        Settle();
    }
    void ExpandAll() override {
        tree_->ExpandAll();
        Settle();
    }
    void SetCurrent(int group, int entry, bool select) override {
        tree_->SetCurrent(group < 0 ? CatalogueTree::Item() : CatalogueTree::Item{group, entry},
                          select);
    }
    std::string Current() override {
        const CatalogueTree::Item item = tree_->Current();
        return item.Valid() ? tree_->Text(item).toStdString() : "";
    }
    std::string Selected() override { return tree_->SelectedText().toStdString(); }
    int Top() override { return tree_->TopRow(); }
    int RowHeight() override { return tree_->ItemRect({0, -1}).height(); }
    CatalogueTree* Tree() { return tree_; }

  private:
    CatalogueTree* tree_;
};

// Input that reaches a side as a user's would.
void Click(Side& side, QPoint at, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(side.Input(), Qt::LeftButton, keys, side.Origin() + at);
    Settle();
}
// A press at one place and its release at another, with no move between.
void Release(Side& side, QPoint pressAt, QPoint releaseAt) {
    QTest::mousePress(side.Input(), Qt::LeftButton, {}, side.Origin() + pressAt);
    QTest::mouseRelease(side.Input(), Qt::LeftButton, {}, side.Origin() + releaseAt);
    Settle();
}
void HeldMove(Side& side, QPoint to) {
    const QPoint p = side.Origin() + to;
    QMouseEvent move(QEvent::MouseMove, p, side.Input()->mapToGlobal(p), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(side.Input(), &move);
    Settle();
}
void DoubleClick(Side& side, QPoint at) {
    QWidget* input = side.Input();
    const QPoint p = side.Origin() + at;
    QTest::mousePress(input, Qt::LeftButton, {}, p);
    QTest::mouseRelease(input, Qt::LeftButton, {}, p);
    QTest::mouseDClick(input, Qt::LeftButton, {}, p);
    Settle();
}
void Keys(Side& side, std::initializer_list<int> keys) {
    for (int key : keys) {
        QTest::keyClick(side.Widget(), static_cast<Qt::Key>(key));
        Settle();
    }
}
void Type(Side& side, const char* text) {
    for (const char* c = text; *c != 0; ++c) {
        QTest::keyClicks(side.Widget(), QString(QLatin1Char(*c)));
        Settle();
    }
}
void Wheel(Side& side, QPoint at, int delta) {
    const QPoint p = side.Origin() + at;
    QWheelEvent wheel(p, side.Input()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(side.Input(), &wheel);
    Settle();
}
// The middle of the text of the row shown at a place from the top, and of its branch box.
QPoint Row(Side& side, int shown) {
    return {50, shown * side.RowHeight() + side.RowHeight() / 2};
}
QPoint Box(Side& side, int shown) {
    return {9, shown * side.RowHeight() + side.RowHeight() / 2};
}

struct State {
    const char* Name;
    Content Fill;
    bool Focused;
    std::function<void(Side&)> Drive;
};

class CatalogueTreeTest : public ::testing::Test {
  protected:
    CatalogueTreeTest() {
        window_.resize(300, 400);
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        QApplication::setActiveWindow(&window_);
    }
    // Brings a side to a state: filled, shown and given the focus or not, then driven.
    void Bring(Side& side, const State& state) {
        side.Widget()->show();
        side.Fill(state.Fill);
        if (state.Focused)
            side.Widget()->setFocus(Qt::TabFocusReason);
        else
            focusSink_->setFocus();
        QApplication::processEvents();
        state.Drive(side);
        if (!state.Focused) focusSink_->setFocus();
        QApplication::processEvents();
    }
    QWidget window_;
    QWidget* focusSink_ = [this] {
        auto* sink = new QWidget(&window_);
        sink->setFocusPolicy(Qt::StrongFocus);
        sink->setGeometry(200, 0, 10, 10);
        return sink;
    }();
};

TEST_F(CatalogueTreeTest, DrawsAndMovesAsTheStockTree) {
    const Content is = CatalogueOf(TechIS);
    const Content clan = CatalogueOf(TechClan);
    const Content unusual = Unusual();
    const auto none = [](Side&) {};
    const State states[] = {
        {"closed groups", is, false, none},
        {"closed groups with the focus: the first row current", is, true, none},
        {"a group opened by a double click", is, true, [](Side& s) { DoubleClick(s, Row(s, 0)); }},
        {"a group opened by its box, unfocused", is, false, [](Side& s) { Click(s, Box(s, 1)); }},
        {"opened by keys and scrolled to the end", is, true,
         [](Side& s) {
             Keys(s, {Qt::Key_End, Qt::Key_Right, Qt::Key_Home});
             Type(s, "b");
             Keys(s, {Qt::Key_Right, Qt::Key_End});
         }},
        {"everything open, an entry selected by a click", is, true,
         [](Side& s) {
             s.ExpandAll();
             Click(s, Row(s, 3));
         }},
        {"an entry selected, then the focus gone", is, false,
         [](Side& s) {
             s.Expand(0, true);
             s.SetCurrent(0, 2, true);
         }},
        {"an entry current but not selected", is, true,
         [](Side& s) {
             s.Expand(1, true);
             s.SetCurrent(1, 0, false);
         }},
        {"the cursor taken away", is, true, [](Side& s) { s.SetCurrent(-1, -1, true); }},
        {"a call opens the group of the entry it makes current", clan, false,
         [](Side& s) { s.SetCurrent(4, 3, true); }},
        {"long names and an empty group", unusual, true, [](Side& s) { s.ExpandAll(); }},
        {"the empty group's row clicked and double-clicked", unusual, true,
         [](Side& s) {
             Click(s, Box(s, 1));
             DoubleClick(s, Row(s, 1));
         }},
        {"paging down and up", is, true,
         [](Side& s) {
             s.ExpandAll();
             Keys(s, {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp});
         }},
        {"the wheel", is, true,
         [](Side& s) {
             s.ExpandAll();
             Wheel(s, Row(s, 3), -120);
             Wheel(s, Row(s, 3), -240);
             Wheel(s, Row(s, 3), 120);
         }},
        {"type-ahead through open groups", is, true,
         [](Side& s) {
             s.Expand(0, true);
             s.Expand(1, true);
             Type(s, "me");
             Type(s, "l");
         }},
        {"the same letter again steps on", is, true,
         [](Side& s) {
             s.ExpandAll();
             Type(s, "ccc");
         }},
        {"Left goes to the group, Left again closes it", is, true,
         [](Side& s) {
             Keys(s, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left});
             Keys(s, {Qt::Key_Left});
         }},
        {"the group with the cursor closed by a click, then Down", is, true,
         [](Side& s) {
             s.Expand(0, true);
             Click(s, Row(s, 3));
             Click(s, Box(s, 0));
             Keys(s, {Qt::Key_Down});
         }},
        {"plus and minus", is, true,
         [](Side& s) {
             Keys(s, {Qt::Key_Down, Qt::Key_Plus, Qt::Key_Down, Qt::Key_Up, Qt::Key_Minus});
         }},
        {"plus on an entry, then Left twice", is, true,
         [](Side& s) {
             Keys(s, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Left});
             Keys(s, {Qt::Key_Left});
         }},
        {"everything open, Left on an entry, then on its group", is, true,
         [](Side& s) {
             s.ExpandAll();
             Keys(s, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
         }},
        {"the asterisk on a group, then Left on an entry and minus on the group", is, true,
         [](Side& s) {
             Keys(s, {Qt::Key_Down, Qt::Key_Asterisk, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up});
             Keys(s, {Qt::Key_Minus, Qt::Key_Down});
         }},
        {"Ctrl and a click on the selected row", is, true,
         [](Side& s) {
             s.Expand(0, true);
             Click(s, Row(s, 2));
             Click(s, Row(s, 2), Qt::ControlModifier);
         }},
        {"a press on the selected row let go on another", is, true,
         [](Side& s) {
             s.Expand(0, true);
             Click(s, Row(s, 2));
             Release(s, Row(s, 2), Row(s, 4));
         }},
        {"a press below the rows let go on a row", is, true,
         [](Side& s) {
             Click(s, Row(s, 1));
             Release(s, Row(s, 12), Row(s, 3));
         }},
        {"a held mouse from below the rows selects what it passes over", is, true,
         [](Side& s) {
             QTest::mousePress(s.Input(), Qt::LeftButton, {}, s.Origin() + Row(s, 12));
             for (int row : {8, 4, 3})
                 HeldMove(s, Row(s, row));
             QTest::mouseRelease(s.Input(), Qt::LeftButton, {}, s.Origin() + Row(s, 3));
             Settle();
         }},
        {"a click below the rows", is, true,
         [](Side& s) {
             Click(s, Row(s, 1));
             Click(s, Row(s, 12));
         }},
        {"opened to overflowing and closed back", is, true,
         [](Side& s) {
             s.ExpandAll();
             Keys(s, {Qt::Key_End});
             s.Expand(4, false);
             s.Expand(3, false);
             s.Expand(2, false);
         }},
        {"Right on an entry scrolls the column sideways, Left back", is, true,
         [](Side& s) {
             s.ExpandAll();
             Keys(s, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left});
         }},
        {"sideways and stays there", is, false,
         [](Side& s) {
             s.ExpandAll();
             Click(s, Row(s, 2));
             Keys(s, {Qt::Key_Right});
         }},
        {"filled anew", is, true,
         [clan](Side& s) {
             s.ExpandAll();
             Keys(s, {Qt::Key_End});
             s.Fill(clan);
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.Name);
        StockSide stock(&window_);
        OwnSide own(&window_);
        stock.Widget()->hide();
        own.Widget()->hide();
        Bring(stock, state);
        const QImage expected = stock.Widget()->grab().toImage();
        stock.Widget()->hide();
        Bring(own, state);
        const QImage drawn = own.Widget()->grab().toImage();
        EXPECT_EQ(Differing(drawn, expected), "");
        EXPECT_EQ(own.Current(), stock.Current());
        EXPECT_EQ(own.Selected(), stock.Selected());
        EXPECT_EQ(own.Top(), stock.Top());
        delete stock.Widget();
        delete own.Widget();
    }
}

// Every press in the rows reports the button, the keys and the point in the rows' own
// coordinates. A drag starts only when the form armed it from that report, and only once the
// mouse has gone past the start distance with the button held; a press on the frame reports
// nothing.
TEST_F(CatalogueTreeTest, DragsStartOnlyWhenArmedPastTheDistance) {
    OwnSide own(&window_);
    CatalogueTree* tree = own.Tree();
    tree->show();
    own.Fill(CatalogueOf(TechIS));
    own.Expand(0, true);
    QSignalSpy started(tree, &CatalogueTree::StartDrag);
    QSignalSpy downs(tree, &CatalogueTree::MouseDown);
    bool arm = false;
    QObject::connect(tree, &CatalogueTree::MouseDown, tree, [&] {
        if (arm) tree->BeginDrag();
    });
    const QPoint at = tree->ItemRect({0, 1}).center();
    const int distance = QApplication::startDragDistance();
    auto move = [&](int dy) {
        const QPoint to = at + QPoint(0, dy);
        QMouseEvent event(QEvent::MouseMove, to, tree->mapToGlobal(to), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree, &event);
    };
    for (bool armed : {false, true}) {
        SCOPED_TRACE(armed ? "armed" : "not armed");
        arm = armed;
        started.clear();
        downs.clear();
        QTest::mousePress(tree, Qt::LeftButton, Qt::ShiftModifier, at);
        ASSERT_EQ(downs.count(), 1);
        EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
        EXPECT_EQ(downs[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        EXPECT_EQ(QPoint(downs[0][2].toInt(), downs[0][3].toInt()),
                  at - tree->RowsArea().topLeft());
        EXPECT_EQ(tree->DragArmed(), armed);
        EXPECT_EQ(own.Selected(), tree->EntryText(0, 1).toStdString());
        move(1);
        move(distance);
        EXPECT_EQ(started.count(), 0);
        move(distance + 1);
        EXPECT_EQ(started.count(), armed ? 1 : 0);
        EXPECT_FALSE(tree->DragArmed());
        move(distance + 5);
        EXPECT_EQ(started.count(), armed ? 1 : 0);
        QTest::mouseRelease(tree, Qt::LeftButton, {}, at + QPoint(0, distance + 5));
    }
    downs.clear();
    QTest::mousePress(tree, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseRelease(tree, Qt::LeftButton, {}, QPoint(1, 100));
    EXPECT_EQ(downs.count(), 0);
}

// A screen reader finds a tree with a child for each row shown, named by the row's text, and
// reads which row is selected, which has the focus and which groups are open.
TEST_F(CatalogueTreeTest, AScreenReaderReadsTheRowsShown) {
    OwnSide own(&window_);
    CatalogueTree* tree = own.Tree();
    tree->show();
    own.Fill(CatalogueOf(TechIS));
    own.Expand(0, true);
    tree->setFocus();
    own.SetCurrent(0, 1, true);
    Settle();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(tree);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Tree);
    ASSERT_EQ(reader->childCount(), tree->RowCount());
    const int entries = tree->EntryCount(0);
    QAccessibleInterface* group = reader->child(0);
    QAccessibleInterface* entry = reader->child(2);
    QAccessibleInterface* last = reader->child(entries + 4);
    ASSERT_TRUE(group != nullptr && entry != nullptr && last != nullptr);
    EXPECT_EQ(group->text(QAccessible::Name), tree->GroupText(0));
    EXPECT_TRUE(group->state().expanded && !group->state().collapsed);
    EXPECT_FALSE(group->state().selected);
    EXPECT_EQ(entry->role(), QAccessible::TreeItem);
    EXPECT_EQ(entry->text(QAccessible::Name), tree->EntryText(0, 1));
    EXPECT_TRUE(entry->state().selected && entry->state().focused);
    EXPECT_FALSE(entry->state().expandable);
    EXPECT_EQ(last->text(QAccessible::Name), tree->GroupText(4));
    EXPECT_TRUE(last->state().collapsed);
    EXPECT_EQ(reader->indexOfChild(entry), 2);
    EXPECT_EQ(entry->parent(), reader);
    EXPECT_EQ(reader->child(reader->childCount()), nullptr);
    // The rect of a row is where it is drawn, on the screen.
    EXPECT_EQ(entry->rect().topLeft(), tree->mapToGlobal(tree->ItemRect({0, 1}).topLeft()));
    EXPECT_EQ(reader->childAt(entry->rect().center().x(), entry->rect().center().y()), entry);

    own.Expand(0, false);
    EXPECT_EQ(reader->childCount(), 5);
    EXPECT_TRUE(reader->child(0)->state().collapsed);
}

} // namespace
} // namespace kestrel::test
