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

// Every group holds exactly the entries of the table, in its order.
void ExpectEntriesOf(CatalogueTree* tree, EquipmentTable table) {
    const auto groups = CatalogueGroups(table);
    ASSERT_EQ(tree->GroupCount(), 5);
    for (int g = 0; g < 5; ++g) {
        ASSERT_EQ(tree->EntryCount(g), groups[g].End - groups[g].First) << g;
        for (int i = 0; i < tree->EntryCount(g); ++i)
            EXPECT_EQ(tree->EntryText(g, i).toStdString(), table[groups[g].First + i].Name);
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

std::string Current(CatalogueTree* tree) {
    const CatalogueTree::Item item = tree->Current();
    return item.Valid() ? tree->Text(item).toStdString() : std::string();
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
             EXPECT_EQ(Current(f.Tree), table[energy.First].Name);
             QTest::keyClicks(f.Tree, QString::fromLatin1("Medium L"));
             EXPECT_EQ(Current(f.Tree), "Medium Laser");
         }},
        {"a click on the first group's box",
         [&](TFormMech& f) {
             f.show(); // the view lays itself out; nothing is drawn before the event loop runs
             ASSERT_FALSE(f.Tree->Filled());
             const QRect row = f.Tree->ItemRect({0, -1});
             const QPoint box(row.left() - CatalogueTree::Indentation / 2, row.center().y());
             QTest::mouseClick(f.Tree->viewport(), Qt::LeftButton, {}, box);
             EXPECT_TRUE(f.Tree->IsExpanded(0));
             ASSERT_GT(f.Tree->EntryCount(0), 0);
             EXPECT_TRUE(f.Tree->ItemRect({0, 0}).isValid());
         }},
        {"a look-up by name, as a drag from the tree starts with",
         [](TFormMech& f) {
             const CatalogueTree::Item found = f.Tree->Find(QString::fromLatin1("Medium Laser"));
             ASSERT_TRUE(found.Valid());
             EXPECT_EQ(f.Tree->EntryText(found.Group, found.Entry), "Medium Laser");
         }},
    };
    for (const FirstReach& c : cases) {
        SCOPED_TRACE(c.Name);
        form = std::make_unique<TFormMech>();
        form->resize(TFormMech::FormWidth, TFormMech::FormHeight);
        ASSERT_FALSE(form->Tree->Filled());
        // The groups stand there at once, closed, each showing that it holds entries.
        ASSERT_EQ(form->Tree->GroupCount(), 5);
        EXPECT_TRUE(form->Tree->EntriesToCome(0));
        EXPECT_TRUE(form->Tree->HasEntries(0));
        c.Reach(*form);
        EXPECT_TRUE(form->Tree->Filled());
        ExpectEntriesOf(form->Tree, table);
        EXPECT_FALSE(form->Tree->EntriesToCome(0));
        EXPECT_TRUE(form->Tree->HasEntries(0));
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
    ExpectEntriesOf(form->Tree, TableFor(TechClan));
}

} // namespace
} // namespace kestrel::test
