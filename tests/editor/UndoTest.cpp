// Undo and redo: every kind of edit is one step; undo gives back the design before it to the
// byte and the controls exactly as they were, redo the design and the controls after it. The
// re-entries of handlers make no steps; a dragged bar, a held arrow and a typed name are one.
#include "ControlSnapshot.h"
#include "EditorFixture.h"

#include "files/DesignFile.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace kestrel::test {
namespace {

std::string Fixture(const char* name) {
    return std::string(KESTREL_FIXTURES) + "/" + name;
}

// The line of a location list whose text holds what.
int LineOf(const LocationList* box, const char* what) {
    for (int i = 0; i < box->Count(); ++i)
        if (box->Line(i).contains(QString::fromLatin1(what))) return i;
    ADD_FAILURE() << "no line holds " << what;
    return -1;
}

// A key on the line of a list that holds what.
void PressKey(LocationList* box, const char* what, char key) {
    box->SetItemIndex(LineOf(box, what));
    emit box->KeyPress(key);
}

class UndoTest : public EditorTest {
  public:
    enum class Start { Skeleton, Heavy };

  protected:
    // The design a case starts from, shown, with no step behind it.
    void Begin(Start start) {
        if (start == Start::Heavy) {
            std::vector<LoadReport> reports;
            ASSERT_EQ(LoadDesign(form->Design, Fixture("Heavy.mch"), reports), Validation::Valid);
        } else {
            NewDesign(form->Design, TechIS, ForLoading::No);
        }
        form->FillTree();
        form->RefreshAll();
        form->Document.Stack().clear();
    }

    QUndoStack& Stack() { return form->Document.Stack(); }

    // A press, moves and a release as the mouse makes them, on one widget.
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void DragBar(QScrollBar* bar, int pixels) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QPoint handle =
            bar->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                .center();
        Mouse(bar, QEvent::MouseButtonPress, handle, Qt::LeftButton);
        for (int dx = 2; dx <= pixels; dx += 2)
            Mouse(bar, QEvent::MouseMove, handle + QPoint(dx, 0), Qt::LeftButton);
        Mouse(bar, QEvent::MouseButtonRelease, handle + QPoint(pixels, 0), Qt::NoButton);
        QApplication::processEvents(); // the gesture ends once the release is handled
    }
};

struct EditCase {
    const char* Name;
    UndoTest::Start From;
    std::function<void(TFormMech&)> Edit;
    // Steps of their own that bring the design to where the edit shows something.
    std::function<void(TFormMech&)> Prepare = [](TFormMech&) {};
};

// Each edit as the player makes it: through the controls and the lists' events.
const EditCase EditCases[] = {
    {"drop from the catalogue", UndoTest::Start::Heavy,
     [](TFormMech& f) {
         f.Drag = std::make_unique<DragItem>(TreeDragItem(f.Design, "Small Laser", false, false));
         emit f.Boxes[LocLA]->DragDrop(nullptr, 10, 10);
     }},
    {"move between lists", UndoTest::Start::Heavy,
     [](TFormMech& f) {
         LocationList* ct = f.Boxes[LocCT];
         ct->SetItemIndex(LineOf(ct, "Medium Laser"));
         f.BoxMouseDown(ct, Qt::LeftButton);
         ASSERT_TRUE(f.Drag);
         emit f.Boxes[LocLA]->DragDrop(nullptr, 10, 10);
     }},
    {"double click removes", UndoTest::Start::Heavy,
     [](TFormMech& f) {
         LocationList* ra = f.Boxes[LocRA];
         ra->SetItemIndex(LineOf(ra, "AC/20"));
         emit ra->DblClick();
     }},
    {"the r key", UndoTest::Start::Heavy,
     [](TFormMech& f) { PressKey(f.Boxes[LocCT], "Medium Laser", 'r'); }},
    {"the o key", UndoTest::Start::Heavy,
     [](TFormMech& f) { PressKey(f.Boxes[LocLT], "SRM 6", 'o'); }},
    {"an armour bar", UndoTest::Start::Heavy,
     [](TFormMech& f) { f.ScrollBars[LocHD]->setValue(4); }},
    {"Max", UndoTest::Start::Skeleton, [](TFormMech& f) { f.ButtonAMax->click(); },
     [](TFormMech& f) { f.SpinArmour->SetPosition(8); }},
    {"Balance", UndoTest::Start::Heavy, [](TFormMech& f) { f.ButtonABal->click(); },
     [](TFormMech& f) { f.ScrollBars[LocLA]->setValue(10); }},
    {"tonnage up", UndoTest::Start::Heavy, [](TFormMech& f) { f.SpinWeight->ClickUp(); }},
    {"tonnage down takes armour off", UndoTest::Start::Skeleton,
     [](TFormMech& f) { f.SpinWeight->SetPosition(55); },
     [](TFormMech& f) {
         f.SpinMP->SetPosition(1);
         f.SpinWeight->SetPosition(60);
         f.SpinArmour->SetPosition(30);
         for (QScrollBar* bar : f.ScrollBars)
             bar->setValue(bar->maximum());
     }},
    {"walking MP", UndoTest::Start::Skeleton, [](TFormMech& f) { f.SpinMP->ClickUp(); }},
    {"heat sinks", UndoTest::Start::Skeleton, [](TFormMech& f) { f.SpinSinks->ClickUp(); }},
    {"armour tonnage down", UndoTest::Start::Heavy,
     [](TFormMech& f) { f.SpinArmour->SetPosition(10); }},
    {"the name", UndoTest::Start::Heavy, [](TFormMech& f) { f.EditName->setText("Renamed"); }},
    {"Endo Steel", UndoTest::Start::Skeleton, [](TFormMech& f) { f.CheckEndo->click(); }},
    {"XL engine", UndoTest::Start::Skeleton, [](TFormMech& f) { f.CheckXL->click(); }},
    {"double heat sinks off", UndoTest::Start::Heavy, [](TFormMech& f) { f.CheckDSHS->click(); }},
    {"LRM Artemis off", UndoTest::Start::Heavy, [](TFormMech& f) { f.CheckArtL->click(); }},
    {"left arm actuators", UndoTest::Start::Skeleton, [](TFormMech& f) { f.CheckLAct->click(); }},
    {"quad", UndoTest::Start::Skeleton, [](TFormMech& f) { f.CheckQuad->click(); }},
    {"New (Clan)", UndoTest::Start::Heavy, [](TFormMech& f) { f.ButtonNewCL->click(); }},
    {"New (3025)", UndoTest::Start::Heavy, [](TFormMech& f) { f.ButtonNew30->click(); }},
};

TEST_F(UndoTest, EachEditIsOneStepThatUndoAndRedoGiveBack) {
    for (const EditCase& c : EditCases) {
        SCOPED_TRACE(c.Name);
        Begin(c.From);
        c.Prepare(*form);
        Stack().clear();
        const MechDesign before = form->Design;
        const std::string beforeControls = ControlSnapshot(*form);

        c.Edit(*form);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Stack().count(), 1)
            << (form->Log.LineCount > 0 ? *form->Log.Lines[form->Log.LineCount - 1] : "");
        const MechDesign after = form->Design;
        const std::string afterControls = ControlSnapshot(*form);
        EXPECT_NE(WriteDesign(before), WriteDesign(after));

        // The log keeps what the edit said: undo and redo add nothing to it and take nothing.
        const auto log = form->Log.Lines;
        for (int round = 0; round < 2; ++round) {
            form->Document.Undo();
            EXPECT_EQ(WriteDesign(form->Design), WriteDesign(before));
            EXPECT_TRUE(form->Design == before);
            EXPECT_EQ(ControlSnapshot(*form), beforeControls);
            form->Document.Redo();
            EXPECT_EQ(WriteDesign(form->Design), WriteDesign(after));
            EXPECT_TRUE(form->Design == after);
            EXPECT_EQ(ControlSnapshot(*form), afterControls);
        }
        EXPECT_EQ(Stack().count(), 1); // undo and redo made no steps of their own
        EXPECT_EQ(form->Log.Lines, log);
        EXPECT_TRUE(dialogs.Boxes().empty());
    }
}

// A refused edit sets its control back, which runs its handler again: neither makes a step, and
// neither does a refresh.
TEST_F(UndoTest, RefusalsAndRefreshesMakeNoSteps) {
    Begin(Start::Heavy);
    const MechDesign before = form->Design;
    form->SpinWeight->SetPosition(50); // lighter than what the design carries
    form->SpinArmour->SetPosition(40);
    form->CheckEndo->click(); // no room for the structure's slots
    form->RefreshAll();
    ASSERT_GT(form->Log.LineCount, 0);
    EXPECT_TRUE(form->Design == before);
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(form->Document.Modified());
}

TEST_F(UndoTest, LoadIsOneStepAndAFailedLoadComesBack) {
    Begin(Start::Skeleton);
    form->EditName->setText("Mine");
    const std::string mine = WriteDesign(form->Design);

    dialogs.FileName(QString::fromStdString(Fixture("Scout.mch")));
    form->ButtonLoad->click();
    EXPECT_STREQ(form->Design.Name, "Scout");
    EXPECT_FALSE(form->Document.Modified()); // the design is the file's

    // An invalid file is reported and replaced by a blank design: one Ctrl+Z brings back the
    // design it replaced.
    WriteFile(Here("bad.mch"), "N:Bad\r\nW:5:1.0\r\n");
    dialogs.FileName(QString::fromStdString(Here("bad.mch")));
    form->ButtonLoad->click();
    ASSERT_FALSE(dialogs.Boxes().empty());
    EXPECT_TRUE(dialogs.Boxes().back().Text.startsWith("Invalid Mech"))
        << dialogs.Boxes().back().Text.toStdString();
    EXPECT_EQ(Stack().count(), 3);
    form->Document.Undo();
    EXPECT_STREQ(form->Design.Name, "Scout");
    EXPECT_FALSE(form->Document.Modified());
    form->Document.Undo();
    EXPECT_EQ(WriteDesign(form->Design), mine);
}

TEST_F(UndoTest, NewAsksNothingAndOneUndoBringsTheDesignBack) {
    Begin(Start::Heavy);
    const std::string heavy = WriteDesign(form->Design);
    form->ScrollBars[LocHD]->setValue(3);
    const std::string edited = WriteDesign(form->Design);
    form->ButtonNewIS->click();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_STREQ(form->Design.Name, "Skeleton");
    form->Document.Undo();
    EXPECT_EQ(WriteDesign(form->Design), edited);
    form->Document.Undo();
    EXPECT_EQ(WriteDesign(form->Design), heavy);
}

// A scroll bar dragged from press to release is one step; so is an arrow held down while it
// repeats. Two drags are two steps.
TEST_F(UndoTest, ADragAndAHeldArrowAreOneStepEach) {
    Begin(Start::Skeleton);
    form->SpinWeight->SetPosition(80);
    form->SpinArmour->SetPosition(30);
    form->Document.Stack().clear();
    form->show();
    QScrollBar* bar = form->ScrollBars[LocCT];
    DragBar(bar, 12);
    const int dragged = bar->value();
    ASSERT_GT(dragged, 2);
    EXPECT_EQ(Stack().count(), 1);
    DragBar(bar, 12);
    ASSERT_GT(bar->value(), dragged);
    EXPECT_EQ(Stack().count(), 2);
    form->Document.Undo();
    EXPECT_EQ(form->Design.Armour[LocCT], dragged);
    form->Document.Undo();
    EXPECT_EQ(form->Design.Armour[LocCT], 0);

    QToolButton* arrow = form->SpinWeight->ButtonUp;
    const QPoint up = arrow->rect().center();
    Mouse(arrow, QEvent::MouseButtonPress, up, Qt::LeftButton);
    QTest::qWait(UpDown::RepeatDelay + 3 * UpDown::RepeatInterval);
    Mouse(arrow, QEvent::MouseButtonRelease, up, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_GE(form->Design.Tonnage, 95.0); // the delay, repeats and the release's own step
    EXPECT_EQ(Stack().count(), 1);
    form->Document.Undo();
    EXPECT_EQ(form->Design.Tonnage, 80.0);
    EXPECT_EQ(form->SpinWeight->Position(), 80);
}

// What is typed into the name box while it has the focus is one step; Ctrl+Z there undoes the
// design's steps, not the box's own text; Ctrl+Shift+Z and Ctrl+Y redo.
TEST_F(UndoTest, TypedNameIsOneStepAndTheKeysWorkEverywhere) {
    Begin(Start::Skeleton);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CheckXL->click();
    form->EditName->setFocus();
    form->EditName->selectAll();
    QTest::keyClicks(form->EditName, "Hawk");
    EXPECT_STREQ(form->Design.Name, "Hawk");
    EXPECT_EQ(Stack().count(), 2);

    QTest::keyClick(form->EditName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_STREQ(form->Design.Name, "Skeleton");
    EXPECT_EQ(form->EditName->text(), "Skeleton");
    QTest::keyClick(form->EditName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(form->Design.Has(FlagXL));
    QTest::keyClick(form->EditName, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form->Design.Has(FlagXL));
    form->CheckXL->setFocus();
    QTest::keyClick(form->CheckXL, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_STREQ(form->Design.Name, "Hawk");
    EXPECT_EQ(Stack().count(), 2);

    // Typed after an undo, with the box still in focus, the name is one new step.
    form->EditName->setFocus();
    QTest::keyClick(form->EditName, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(form->EditName, "ey");
    EXPECT_STREQ(form->Design.Name, "Skeletoney");
    EXPECT_EQ(Stack().count(), 2);
    EXPECT_EQ(Stack().index(), 2);
    form->Document.Undo();
    EXPECT_STREQ(form->Design.Name, "Skeleton");

    // An up-down's arrow takes no focus: typed after a click on one, the name is one step too.
    QTest::mouseClick(form->SpinWeight->ButtonUp, Qt::LeftButton);
    QApplication::processEvents(); // the arrow's gesture ends once its release is handled
    ASSERT_TRUE(form->EditName->hasFocus());
    ASSERT_EQ(form->Design.Tonnage, 25.0);
    const int steps = Stack().index();
    QTest::keyClicks(form->EditName, "ey");
    EXPECT_STREQ(form->Design.Name, "Skeletoney");
    EXPECT_EQ(Stack().index(), steps + 1);
}

// Edits whose rules reach beyond their own control: a tonnage change that resizes a hatchet,
// a step from an odd tonnage, a refused edit between two steps. Undo and redo give back each
// state with the controls that show it.
TEST_F(UndoTest, UndoFollowsTheEditsThatOtherRulesShape) {
    Begin(Start::Skeleton);
    form->Drag = std::make_unique<DragItem>(TreeDragItem(form->Design, "Hatchet", false, false));
    emit form->Boxes[LocRA]->DragDrop(nullptr, 10, 10);
    ASSERT_EQ(Stack().count(), 1);
    const MechDesign light = form->Design;
    const std::string lightControls = ControlSnapshot(*form);
    form->SpinWeight->SetPosition(35);
    ASSERT_EQ(form->Design.Tonnage, 35.0);
    const MechDesign heavier = form->Design;
    const std::string heavierControls = ControlSnapshot(*form);
    ASSERT_NE(WriteDesign(light), WriteDesign(heavier)); // the hatchet grew

    // A refused step between makes none of its own: one undo goes back over the tonnage.
    const int logged = form->Log.LineCount;
    form->SpinArmour->SetPosition(60); // more than the free weight
    EXPECT_GT(form->Log.LineCount, logged);
    EXPECT_EQ(Stack().count(), 2);
    form->Document.Undo();
    EXPECT_EQ(WriteDesign(form->Design), WriteDesign(light));
    EXPECT_EQ(ControlSnapshot(*form), lightControls);
    form->Document.Redo();
    EXPECT_EQ(WriteDesign(form->Design), WriteDesign(heavier));
    EXPECT_EQ(ControlSnapshot(*form), heavierControls);

    // From an odd tonnage the arrow goes to the next multiple of 5; undo back at the odd one,
    // the arrow does so again.
    dialogs.FileName(QString::fromStdString(Fixture("Odd.mch")));
    form->ButtonLoad->click();
    ASSERT_EQ(form->Design.Tonnage, 52.0);
    form->SpinWeight->ClickUp();
    EXPECT_EQ(form->Design.Tonnage, 55.0);
    form->Document.Undo();
    EXPECT_EQ(form->Design.Tonnage, 52.0);
    EXPECT_EQ(form->SpinWeight->Position(), 52);
    EXPECT_FALSE(form->Document.Modified());
    form->SpinWeight->ClickDown();
    EXPECT_EQ(form->Design.Tonnage, 50.0);
}

} // namespace
} // namespace kestrel::test
