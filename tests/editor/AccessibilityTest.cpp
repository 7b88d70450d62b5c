// What a screen reader and a resting pointer learn from the editor form: the location lists and
// the log as named lists of their lines, with the selected line and the summary line; the tips
// of the location lists and of the catalogue's entries.
#include "EditorFixture.h"

#include "editor/Guidance.h"
#include "editor/ToolTips.h"
#include "model/Slots.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <string>

namespace kestrel::test {
namespace {

class AccessibilityTest : public EditorTest {
  protected:
    AccessibilityTest() {
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The form's child that a screen reader finds by its name and role.
    QAccessibleInterface* Child(const QString& name, QAccessible::Role role) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        for (int i = 0; window != nullptr && i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            if (child != nullptr && child->role() == role && child->text(QAccessible::Name) == name)
                return child;
        }
        return nullptr;
    }
    // The tip shown once the pointer rests on a point of a widget.
    static std::string Hover(QWidget* widget, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }
};

TEST_F(AccessibilityTest, TheListsReadAsNamedListsOfTheirLines) {
    const char* const names[LocationCount] = {"Head",         "Left Arm",    "Left Torso",
                                              "Center Torso", "Right Torso", "Right Arm",
                                              "Left Leg",     "Right Leg"};
    for (int loc = 0; loc < LocationCount; ++loc) {
        SCOPED_TRACE(names[loc]);
        const LocationList* box = form->Boxes[loc];
        QAccessibleInterface* list = Child(QString::fromLatin1(names[loc]), QAccessible::List);
        ASSERT_NE(list, nullptr);
        ASSERT_GT(box->Count(), 1);
        ASSERT_EQ(list->childCount(), box->Count());
        for (int line = 0; line < box->Count(); ++line) {
            QAccessibleInterface* item = list->child(line);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), box->Line(line));
            EXPECT_EQ(list->indexOfChild(item), line);
        }
        // The last line sums up the location's armour.
        EXPECT_EQ(list->text(QAccessible::Description), box->Line(box->Count() - 1));
        EXPECT_EQ(list->text(QAccessible::Value), QString());
    }
    // The head's lines as the new design has them, and the selected line as the list's value.
    LocationList* head = form->Boxes[LocHD];
    QAccessibleInterface* list = Child(QStringLiteral("Head"), QAccessible::List);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name).trimmed(), QStringLiteral("Cockpit"));
    head->SetItemIndex(2);
    EXPECT_EQ(list->text(QAccessible::Value), head->Line(2));
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_FALSE(list->child(1)->state().selected);
    // A line put in later is there too.
    form->Design.Armour[LocHD] = 7;
    form->RefreshLocation(LocHD);
    EXPECT_EQ(list->childCount(), head->Count());
    EXPECT_EQ(list->text(QAccessible::Description), head->Line(head->Count() - 1));
    EXPECT_TRUE(list->text(QAccessible::Description).startsWith(QStringLiteral("7/")));
    EXPECT_EQ(list->child(head->Count()), nullptr);
}

TEST_F(AccessibilityTest, TheLogReadsAsAListOfItsMessages) {
    form->Log.Add("Couldn't add item: too heavy");
    form->Log.Add("Second message");
    QAccessibleInterface* log = Child(QStringLiteral("Messages"), QAccessible::List);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->childCount(), form->ListBox->Count());
    ASSERT_GE(log->childCount(), 3);
    for (int line = 0; line < log->childCount(); ++line)
        EXPECT_EQ(log->child(line)->text(QAccessible::Name), form->ListBox->Line(line));
    // The log ends with an empty line below the newest message.
    const int last = log->childCount() - 1;
    EXPECT_EQ(log->child(last)->text(QAccessible::Name), QString());
    EXPECT_EQ(log->child(last - 1)->text(QAccessible::Name).toStdString(), "Second message");
    EXPECT_EQ(log->child(last - 2)->text(QAccessible::Name).toStdString(),
              "Couldn't add item: too heavy");
    EXPECT_EQ(log->text(QAccessible::Description), QString()); // a log sums nothing up
}

TEST_F(AccessibilityTest, ALocationListsTipNamesItAndTheWholeLine) {
    LocationList* arm = form->Boxes[LocRA];
    EXPECT_EQ(Hover(arm, arm->LineRect(0).center()),
              "Right Arm\n" + arm->Line(0).trimmed().toStdString());
    const int summary = arm->Count() - 1;
    EXPECT_EQ(Hover(arm, arm->LineRect(summary).center()),
              "Right Arm\n" + arm->Line(summary).toStdString());
}

// On a quad the arms are the front legs, and their lists and bars say so, as the record sheet
// does; back on two legs they are arms again.
TEST_F(AccessibilityTest, AQuadsFrontLegsAreNamedAsLegs) {
    struct Case {
        int Location;
        const char* Biped;
        const char* Quad;
        const char* BarQuad;
    };
    const Case cases[] = {{LocLA, "Left Arm", "Front Left Leg", "Front left leg armour"},
                          {LocRA, "Right Arm", "Front Right Leg", "Front right leg armour"},
                          {LocLL, "Left Leg", "Left Leg", "Left leg armour"}};
    for (bool quad : {true, false}) {
        form->CheckQuad->click();
        ASSERT_EQ(form->Design.Has(FlagQuad), quad);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Quad);
            const QString name = QString::fromLatin1(quad ? c.Quad : c.Biped);
            EXPECT_NE(Child(name, QAccessible::List), nullptr);
            LocationList* box = form->Boxes[c.Location];
            EXPECT_EQ(Hover(box, box->LineRect(0).center()),
                      name.toStdString() + "\n" + box->Line(0).trimmed().toStdString());
            QScrollBar* bar = form->ScrollBars[c.Location];
            const std::string barName = quad ? c.BarQuad : QString(name + " armour").toStdString();
            EXPECT_EQ(bar->accessibleName().toLower().toStdString(),
                      QString::fromStdString(barName).toLower().toStdString());
            EXPECT_TRUE(ArmourBarTip(*form, c.Location).startsWith(bar->accessibleName()));
        }
    }
}

TEST_F(AccessibilityTest, ACatalogueEntrysTipShowsItsTableValues) {
    struct Case {
        const char* Entry;
        const char* Tip;
    };
    const Case cases[] = {
        {"Medium Laser", "Medium Laser\nTons: 1\nSlots: 1\nDamage: 5\nHeat: 3\n"
                         "Range: minimum 0, short 3, medium 6, long 9\nShots per ton: 0"},
        {"LRM 5", "LRM 5\nTons: 2\nSlots: 1\nDamage: 1\nHeat: 2\n"
                  "Range: minimum 6, short 7, medium 14, long 21\nShots per ton: 24"},
        // A hatchet weighs what the design's tonnage makes it (the new design's 20 tons).
        {"Hatchet", "Hatchet\nTons: 0 (2 in this design)\nSlots: 0 (2 in this design)\n"
                    "Damage: 0\nHeat: 0\nRange: minimum 0, short 0, medium 0, long 0\n"
                    "Shots per ton: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        const CatalogueTree::Item entry = form->Tree->Find(QString::fromLatin1(c.Entry));
        ASSERT_TRUE(entry.Valid());
        form->Tree->ScrollTo(entry);
        QApplication::processEvents();
        EXPECT_EQ(Hover(form->Tree->viewport(), form->Tree->ItemRect(entry).center()), c.Tip);
    }
    EXPECT_EQ(CatalogueToolTip(form->Design, QStringLiteral("Energy")), QString());
}

} // namespace
} // namespace kestrel::test
