// The catalogue tree's entries arrive after its groups; whatever first reaches for them, the
// first paint, the keyboard, the mouse or a look-up, finds them all there.
#include "EditorFixture.h"

#include "catalogue/Catalogue.h"
#include "model/MechDesign.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

namespace kestrel::test {
namespace {

using TreeFillTest = EditorTest;

// The tree as QTreeWidget's own functions see it, which do not wait for the entries.
QTreeWidget* Raw(CatalogueTree* tree) {
    return tree;
}

// Every group holds exactly the entries of the table, in its order.
void ExpectEntriesOf(QTreeWidget* tree, EquipmentTable table) {
    const auto groups = CatalogueGroups(table);
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    for (int g = 0; g < 5; ++g) {
        const QTreeWidgetItem* top = tree->topLevelItem(g);
        ASSERT_EQ(top->childCount(), groups[g].End - groups[g].First) << g;
        for (int i = 0; i < top->childCount(); ++i)
            EXPECT_EQ(top->child(i)->text(0).toStdString(), table[groups[g].First + i].Name);
    }
}

// Shows the form and lets the event loop draw it and then idle for a moment.
void ShowAndIdle(TFormMech& form) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < 20 && !form.Tree->Filled(); ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
}

std::string Current(QTreeWidget* tree) {
    const QTreeWidgetItem* item = tree->currentItem();
    return item == nullptr ? std::string() : item->text(0).toStdString();
}

struct FirstReach {
    const char* Name;
    // Does what reaches the entries and checks what it found.
    std::function<void(TFormMech& form)> Reach;
};

TEST_F(TreeFillTest, WhateverComesFirstFindsTheEntries) {
    const EquipmentTable table = TableFor(TechIS);
    const auto energy = CatalogueGroups(table)[0];
    const FirstReach cases[] = {
        {"the first paint", [](TFormMech& f) { ShowAndIdle(f); }},
        {"the keyboard: open the first group, step in, type ahead",
         [&](TFormMech& f) {
             f.Tree->setFocus();
             QTest::keyClick(f.Tree, Qt::Key_Down);
             QTest::keyClick(f.Tree, Qt::Key_Right);
             QTest::keyClick(f.Tree, Qt::Key_Down);
             EXPECT_EQ(Current(Raw(f.Tree)), table[energy.First].Name);
             QTest::keyClicks(f.Tree, QString::fromLatin1("Medium L"));
             EXPECT_EQ(Current(Raw(f.Tree)), "Medium Laser");
         }},
        {"a click on the first group's box",
         [&](TFormMech& f) {
             f.show(); // the view lays itself out; nothing is drawn before the event loop runs
             ASSERT_FALSE(f.Tree->Filled());
             QTreeWidgetItem* group = Raw(f.Tree)->topLevelItem(0);
             const QRect row = Raw(f.Tree)->visualItemRect(group);
             const QPoint box(row.left() - f.Tree->indentation() / 2, row.center().y());
             QTest::mouseClick(f.Tree->viewport(), Qt::LeftButton, {}, box);
             EXPECT_TRUE(group->isExpanded());
             ASSERT_GT(group->childCount(), 0);
             EXPECT_TRUE(Raw(f.Tree)->visualItemRect(group->child(0)).isValid());
         }},
        {"a look-up by name, as a drag from the tree starts with",
         [](TFormMech& f) {
             EXPECT_EQ(f.Tree
                           ->findItems(QString::fromLatin1("Medium Laser"),
                                       Qt::MatchExactly | Qt::MatchRecursive)
                           .size(),
                       1);
         }},
    };
    for (const FirstReach& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TFormMech>();
        form->resize(TFormMech::FormWidth, TFormMech::FormHeight);
        ASSERT_FALSE(form->Tree->Filled());
        // The groups stand there at once, closed, each showing that it holds entries.
        ASSERT_EQ(Raw(form->Tree)->topLevelItemCount(), 5);
        EXPECT_EQ(Raw(form->Tree)->topLevelItem(0)->childIndicatorPolicy(),
                  QTreeWidgetItem::ShowIndicator);
        c.Reach(*form);
        EXPECT_TRUE(form->Tree->Filled());
        ExpectEntriesOf(Raw(form->Tree), table);
        EXPECT_EQ(Raw(form->Tree)->topLevelItem(0)->childIndicatorPolicy(),
                  QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

// A design loaded (or a new one begun) before the tree was ever drawn: the entries are those
// of the new table, and the work kept for the old groups never touches them.
TEST_F(TreeFillTest, ANewTableBeforeTheFirstPaintReplacesTheWaitingEntries) {
    NewDesign(form->Design, Tech3025, ForLoading::No);
    form->FillTree();
    NewDesign(form->Design, TechClan, ForLoading::No);
    form->FillTree();
    ASSERT_FALSE(form->Tree->Filled());
    ShowAndIdle(*form);
    ASSERT_TRUE(form->Tree->Filled());
    ExpectEntriesOf(Raw(form->Tree), TableFor(TechClan));
}

} // namespace
} // namespace kestrel::test
