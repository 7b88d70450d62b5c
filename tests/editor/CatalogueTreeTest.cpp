// The catalogue tree on its own: presses reported and drags only where armed, whole names with a
// sideways scroll bar, the entries' tool tips, and rows that a screen reader can open and close.
#include "editor/widgets/CatalogueTree.h"
#include "qtshared/Fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>

namespace kestrel::test {
namespace {

class CatalogueTreeTest : public ::testing::Test {
  protected:
    CatalogueTreeTest() {
        window_.resize(300, 400);
        tree_->setGeometry(0, 0, 116, 384);
        tree_->setFont(FaceFont("MS Sans Serif", 9));
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    // Groups with the entries given, all there at once.
    void Fill(const std::vector<std::pair<const char*, QStringList>>& groups) {
        QStringList titles;
        for (const auto& group : groups)
            titles.append(QString::fromLatin1(group.first));
        tree_->SetGroups(titles, {});
        for (int g = 0; g < static_cast<int>(groups.size()); ++g)
            tree_->SetEntries(g, groups[static_cast<size_t>(g)].second);
        QApplication::processEvents();
    }
    void Lasers() {
        Fill({{"Energy", {"Large Laser", "Medium Laser", "Small Laser"}},
              {"Ballistic", {"AC/2", "AC/5"}},
              {"Equipment", {}}});
    }
    QWidget window_;
    CatalogueTree* tree_ = new CatalogueTree(&window_);
};

TEST_F(CatalogueTreeTest, DragsStartOnlyWhenArmedPastTheDistance) {
    Lasers();
    tree_->SetExpanded(0, true);
    QApplication::processEvents();
    QWidget* view = tree_->viewport();
    QSignalSpy started(tree_, &CatalogueTree::StartDrag);
    QSignalSpy downs(tree_, &CatalogueTree::MouseDown);
    bool arm = false;
    QObject::connect(tree_, &CatalogueTree::MouseDown, tree_, [&] {
        if (arm) tree_->BeginDrag();
    });
    const QPoint at = tree_->ItemRect({0, 1}).center();
    const int distance = QApplication::startDragDistance();
    auto move = [&](int dy) {
        const QPoint to = at + QPoint(0, dy);
        QMouseEvent event(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    for (bool armed : {false, true}) {
        SCOPED_TRACE(armed ? "armed" : "not armed");
        arm = armed;
        started.clear();
        downs.clear();
        QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, at);
        ASSERT_EQ(downs.count(), 1);
        EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
        EXPECT_EQ(downs[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        EXPECT_EQ(QPoint(downs[0][2].toInt(), downs[0][3].toInt()), at);
        EXPECT_EQ(tree_->DragArmed(), armed);
        // The press selects the entry before the form hears of it.
        EXPECT_EQ(tree_->SelectedText().toStdString(), "Medium Laser");
        move(1);
        EXPECT_EQ(started.count(), 0);
        move(distance + 1);
        EXPECT_EQ(started.count(), armed ? 1 : 0);
        EXPECT_FALSE(tree_->DragArmed());
        move(distance + 5);
        EXPECT_EQ(started.count(), armed ? 1 : 0);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(0, distance + 5));
    }
}

// The look-ups by name and by place, which the form and the drags use.
TEST_F(CatalogueTreeTest, FindsRowsByNameAndPlace) {
    Lasers();
    EXPECT_EQ(tree_->Find(QStringLiteral("AC/5")), (CatalogueTree::Item{1, 1}));
    EXPECT_EQ(tree_->Find(QStringLiteral("Ballistic")), (CatalogueTree::Item{1, -1}));
    EXPECT_FALSE(tree_->Find(QStringLiteral("AC/")).Valid());
    EXPECT_FALSE(tree_->HasEntries(2));
    // An entry of a closed group has no place on the screen until it is scrolled to.
    EXPECT_FALSE(tree_->ItemRect({1, 1}).isValid());
    tree_->SetCurrent({1, 1});
    QApplication::processEvents();
    EXPECT_TRUE(tree_->IsExpanded(1));
    const QRect rect = tree_->ItemRect({1, 1});
    EXPECT_EQ(tree_->ItemAt(rect.center()), (CatalogueTree::Item{1, 1}));
    EXPECT_EQ(tree_->SelectedText().toStdString(), "AC/5");
    tree_->SetCurrent({});
    EXPECT_FALSE(tree_->Selected().Valid());
}

// Whole names, however long: the column grows to the widest name shown and the tree scrolls
// sideways, and goes back to fitting once that name is out of sight.
TEST_F(CatalogueTreeTest, ShowsWholeNamesAndScrollsSideways) {
    const QString longName = QStringLiteral("Extended Range Large Pulse Laser");
    Fill({{"Energy", {longName, QStringLiteral("Small Laser")}}, {"Ballistic", {"AC/2"}}});
    QScrollBar* sideways = tree_->horizontalScrollBar();
    EXPECT_FALSE(sideways->isVisible());
    tree_->SetExpanded(0, true);
    QApplication::processEvents();
    const QRect rect = tree_->ItemRect({0, 0});
    EXPECT_GE(rect.width(), tree_->fontMetrics().horizontalAdvance(longName));
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_GT(sideways->maximum(), 0);
    // The whole name is reached by scrolling.
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    EXPECT_LE(tree_->ItemRect({0, 0}).right(), tree_->viewport()->width());
    tree_->SetExpanded(0, false);
    QApplication::processEvents();
    EXPECT_FALSE(sideways->isVisible());
}

// The form's tip for an entry under the pointer; none for a group or where the form has none.
TEST_F(CatalogueTreeTest, EntriesShowTheFormsToolTip) {
    Lasers();
    tree_->SetExpanded(0, true);
    tree_->SetToolTips([](const QString& entry) {
        return entry == QLatin1String("Small Laser") ? QString() : QStringLiteral("tip: ") + entry;
    });
    QApplication::processEvents();
    QWidget* view = tree_->viewport();
    auto hover = [&](CatalogueTree::Item item) {
        const QPoint at = tree_->ItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        // A tip that is taken away stays a moment longer.
        for (int i = 0;
             i < 100 && QToolTip::isVisible() && !QToolTip::text().endsWith(tree_->Text(item)); ++i)
            QTest::qWait(10);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(hover({0, 1}), "tip: Medium Laser");
    EXPECT_EQ(hover({0, -1}), "");
    EXPECT_EQ(hover({0, 0}), "tip: Large Laser");
    EXPECT_EQ(hover({0, 2}), "");
}

// A screen reader finds the rows with their names, their open or closed state and the stock
// rows' actions.
TEST_F(CatalogueTreeTest, AScreenReaderReadsTheRowsAndTheirState) {
    Lasers();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(tree_);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Tree);
    QAccessibleInterface* group = nullptr;
    for (int i = 0; i < reader->childCount() && group == nullptr; ++i) {
        QAccessibleInterface* row = reader->child(i);
        if (row != nullptr && row->text(QAccessible::Name) == QLatin1String("Energy")) group = row;
    }
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::TreeItem);
    EXPECT_TRUE(group->state().expandable);
    EXPECT_FALSE(group->state().expanded);
    QAccessibleActionInterface* actions = group->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        << actions->actionNames().join(QLatin1Char(',')).toStdString();
    tree_->SetExpanded(0, true);
    EXPECT_TRUE(group->state().expanded);
}

} // namespace
} // namespace kestrel::test
