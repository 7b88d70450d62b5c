// The armour bars, "Max" and "Balance", and the chassis controls on a real editor form: what
// the player sees (bars, summary lines, labels, the log) follows what the design took.
#include "EditorFixture.h"

#include "files/DesignFile.h"

#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstring>

namespace kestrel::test {
namespace {

class ArmourChassisTest : public EditorTest {
  protected:
    // The newest message in the log, or "" when there is none.
    std::string LastMessage() const {
        const std::vector<std::string> lines = Lines(form->ListBox);
        return lines.size() < 2 ? std::string() : lines[lines.size() - 2];
    }
    int Messages() const { return std::max(form->ListBox->Count() - 1, 0); }
    // Tonnage and walking MP through the up-down controls, armour tons in half-ton lots.
    void Chassis(int tons, int walk, int lots) {
        form->SpinWeight->SetPosition(tons);
        form->SpinMP->SetPosition(walk);
        form->SpinArmour->SetPosition(lots);
        ASSERT_EQ(form->Design.Tonnage, tons);
        ASSERT_EQ(form->Design.WalkMP, walk);
        ASSERT_EQ(form->Design.ArmourTons, lots * 0.5);
    }
    void ExpectCountersFollowTheDesign() {
        EXPECT_EQ(form->ArmourAllocated, PlacedArmour(form->Design));
        EXPECT_EQ(form->ArmourAvailable, ArmourPoints(form->Design));
        for (int32_t i = 0; i < ArmourCount; ++i)
            EXPECT_EQ(form->ScrollBars[i]->value(), form->Design.Armour[i]) << LocationCode(i);
        EXPECT_EQ(form->ArmourUpdating, 0);
    }
};

TEST_F(ArmourChassisTest, ArmourLotsBuyPointsWithFerroFibrous) {
    form->SpinArmour->SetPosition(5);
    EXPECT_EQ(form->LabelArmour->text(), "Armour: 5");
    EXPECT_EQ(form->LabelPoints->text(), "0/40 points");
    form->Design.Flags |= FlagFerro;
    form->RefreshAll();
    EXPECT_EQ(form->LabelPoints->text(), "0/45 points");
    form->ButtonNewCL->click();
    form->SpinArmour->SetPosition(5);
    form->Design.Flags |= FlagFerro;
    form->RefreshAll();
    EXPECT_EQ(form->LabelPoints->text(), "0/48 points");
}

TEST_F(ArmourChassisTest, CentreTorsoTakesPointsFromItsRearOrRefuses) {
    Chassis(50, 4, 2); // 16 points
    form->ScrollCR->setValue(8);
    form->ScrollCT->setValue(8);
    ASSERT_EQ(form->LabelPoints->text(), "16/16 points");
    form->ScrollCT->setValue(13);
    EXPECT_EQ(form->Design.Armour[ArmCT], 13);
    EXPECT_EQ(form->Design.Armour[ArmCR], 3);
    EXPECT_EQ(form->ScrollCR->value(), 3);
    EXPECT_EQ(form->Boxes[LocCT]->Line(12), "13+3/32 (16)");
    EXPECT_EQ(Messages(), 0);

    form->ScrollCT->setValue(17); // the rear holds only 3
    EXPECT_EQ(form->ScrollCT->value(), 13);
    EXPECT_EQ(form->Design.Armour[ArmCT], 13);
    EXPECT_EQ(LastMessage(), "Allocate more armour points");
    ExpectCountersFollowTheDesign();
}

TEST_F(ArmourChassisTest, TorsoAboveItsMaximumGivesUpRearOrIsRefused) {
    Chassis(20, 1, 10); // plenty of points; side torso maximum 10
    form->ScrollLR->setValue(4);
    form->ScrollLT->setValue(8);
    EXPECT_EQ(form->Boxes[LocLT]->Line(12), "8+2/10 (5)");
    form->ScrollLR->setValue(0);
    form->ScrollLT->setValue(10);
    form->ScrollLR->setValue(1); // the front holds 10: takes one from it
    EXPECT_EQ(form->Design.Armour[ArmLT], 9);
    EXPECT_EQ(Messages(), 0);
    ExpectCountersFollowTheDesign();
}

TEST_F(ArmourChassisTest, RearBarsStopAtTheirLimitsSilentlyOnAHundredTons) {
    Chassis(100, 1, 40);
    ASSERT_GE(form->ScrollLR->maximum(), 40);
    form->ScrollLR->setValue(23);
    form->ScrollRR->setValue(22);
    form->ScrollCR->setValue(29);
    EXPECT_EQ(form->Design.Armour[ArmLR], 0);
    EXPECT_EQ(form->Design.Armour[ArmRR], 22);
    EXPECT_EQ(form->Design.Armour[ArmCR], 0);
    form->ScrollCR->setValue(28);
    EXPECT_EQ(form->Design.Armour[ArmCR], 28);
    EXPECT_EQ(Messages(), 0);
    ExpectCountersFollowTheDesign();
}

TEST_F(ArmourChassisTest, MaxBuysTheFreeWeightAndNeverTheRear) {
    // Three tons left over, on a design whose positions hold more than they buy.
    Chassis(60, 4, 0);
    const double free = form->Design.Tonnage - form->Design.Weight;
    form->SpinSinks->SetPosition(10 + static_cast<int>(free) - 3);
    form->SpinArmour->SetPosition(static_cast<int>((free - static_cast<int>(free)) * 2));
    ASSERT_EQ(form->Design.Tonnage - form->Design.Weight, 3.0);
    const double before = form->Design.ArmourTons;
    form->ButtonAMax->click();
    EXPECT_EQ(form->Design.ArmourTons, before + 3.0);
    EXPECT_EQ(form->SpinArmour->Position(), static_cast<int>(form->Design.ArmourTons * 2));
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 60.0/60");
    for (int32_t rear : {ArmLR, ArmCR, ArmRR})
        EXPECT_EQ(form->Design.Armour[rear], 0);
    char points[32];
    std::snprintf(points, sizeof points, "%d/%d points", ArmourPoints(form->Design),
                  ArmourPoints(form->Design));
    EXPECT_EQ(form->LabelPoints->text().toStdString(), points);
    ExpectCountersFollowTheDesign();
}

// On a 100-ton skeleton Max buys the 19.5 tons whose 312 points reach the 307 the positions hold,
// not the 50 tons the weight allows; the fronts take all 307 and the log stays empty.
TEST_F(ArmourChassisTest, MaxBuysOnlyArmourThatCanBePlaced) {
    Chassis(100, 1, 0);
    form->ButtonAMax->click();
    EXPECT_EQ(form->Design.ArmourTons, 19.5);
    EXPECT_EQ(form->SpinArmour->Position(), 39);
    EXPECT_EQ(form->LabelArmour->text(), "Armour: 39");
    EXPECT_EQ(form->LabelPoints->text(), "307/312 points");
    const int32_t fronts[LocationCount] = {9, 34, 42, 62, 42, 34, 42, 42};
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        EXPECT_EQ(form->Design.Armour[loc], fronts[loc]) << LocationCode(loc);
    EXPECT_EQ(form->Boxes[LocCT]->Line(12), "62+0/62 (31)");
    // A second press buys nothing more.
    form->ButtonAMax->click();
    EXPECT_EQ(form->Design.ArmourTons, 19.5);
    EXPECT_EQ(Messages(), 0);
    ExpectCountersFollowTheDesign();
}

// A hatchet mounted at 20 tons grows with the tonnage, is saved at its size, and a tonnage it
// cannot grow to is refused in the words of the MASC's refusal.
TEST_F(ArmourChassisTest, HatchetFollowsTheTonnage) {
    Chassis(20, 4, 0);
    ASSERT_EQ(AddItem(form->Design, FindRow(form->Design, "Hatchet"), LocRA, ModeItem), ResultOk);
    form->RefreshAll();
    form->SpinWeight->ClickUp();
    form->SpinWeight->ClickUp();
    form->SpinWeight->ClickUp();
    ASSERT_EQ(form->Design.Tonnage, 35);
    const std::vector<std::string> arm = Lines(form->BoxRA);
    EXPECT_EQ(std::count(arm.begin(), arm.end(), " Hatchet"), 3);
    EXPECT_EQ(form->Design.Weight, ComputeWeight(form->Design));
    EXPECT_EQ(Messages(), 0);
    form->ButtonSaveClick();
    const std::string saved = ReadFile(Here(DesignFileName(form->Design)));
    EXPECT_NE(saved.find("E:00: (Hatchet) RA03\r\n"), std::string::npos) << saved;

    // The arm full: 50 tons would need a fourth slot.
    FillSlots(form->Design, LocRA, form->Design.FreeSlots[LocRA], SlotFerro);
    form->RefreshAll();
    const MechDesign before = form->Design;
    form->SpinWeight->SetPosition(50);
    EXPECT_EQ(LastMessage(), "No room for bigger Hatchet");
    EXPECT_EQ(form->SpinWeight->Position(), 35);
    EXPECT_EQ(std::memcmp(&before, &form->Design, sizeof before), 0);
    form->SpinWeight->ClickDown();
    EXPECT_EQ(form->Design.Tonnage, 30);
    EXPECT_EQ(CountSlots(form->Design, LocRA, ItemBit), 2);
}

// A file's tonnage that is no multiple of 5 is not stuck: the first arrow goes to one.
TEST_F(ArmourChassisTest, OddTonnageStepsToAMultipleOfFive) {
    for (const bool up : {true, false}) {
        dialogs.FileName(QString::fromStdString(std::string(KESTREL_FIXTURES) + "/Odd.mch"));
        form->ButtonLoadClick();
        ASSERT_TRUE(dialogs.Boxes().empty());
        ASSERT_EQ(form->SpinWeight->Position(), 52);
        up ? form->SpinWeight->ClickUp() : form->SpinWeight->ClickDown();
        EXPECT_EQ(form->Design.Tonnage, up ? 55 : 50);
        EXPECT_EQ(form->SpinWeight->Position(), up ? 55 : 50);
        EXPECT_EQ(
            form->LabelWeight->text().toStdString().substr(form->LabelWeight->text().size() - 3),
            up ? "/55" : "/50");
        up ? form->SpinWeight->ClickUp() : form->SpinWeight->ClickDown();
        EXPECT_EQ(form->Design.Tonnage, up ? 60 : 45);
        EXPECT_EQ(Messages(), 0);
    }
}

TEST_F(ArmourChassisTest, BalanceLevelsTheArms) {
    struct Case {
        int Spare;
        int LA;
        int RA;
    };
    for (const Case& c : {Case{10, 10, 10}, Case{2, 8, 8}, Case{3, 9, 8}}) {
        form->ButtonNewIS->click();
        Chassis(50, 4, 4); // 32 points
        form->ScrollLA->setValue(10);
        form->ScrollRA->setValue(4);
        form->ScrollCT->setValue(32 - 14 - c.Spare);
        form->ButtonABal->click();
        EXPECT_EQ(form->Design.Armour[ArmLA], c.LA) << c.Spare;
        EXPECT_EQ(form->Design.Armour[ArmRA], c.RA) << c.Spare;
        const int allocated = 32 - 14 - c.Spare + c.LA + c.RA;
        EXPECT_EQ(form->LabelPoints->text().toStdString(),
                  std::to_string(allocated) + "/32 points");
        ExpectCountersFollowTheDesign();
    }
}

TEST_F(ArmourChassisTest, LowerTonnageCutsAnArm) {
    Chassis(50, 1, 8);
    form->ScrollLA->setValue(16);
    form->ScrollLT->setValue(20);
    form->ScrollLR->setValue(4);
    ASSERT_EQ(form->ArmourAllocated, 40);
    form->SpinWeight->SetPosition(20);
    EXPECT_EQ(form->Design.Tonnage, 20);
    EXPECT_EQ(form->Design.Armour[ArmLA], 6);
    EXPECT_EQ(form->ScrollLA->value(), 6);
    EXPECT_EQ(form->ScrollLA->maximum(), 6);
    EXPECT_EQ(form->Design.Armour[ArmLT], 10);
    EXPECT_EQ(form->Design.Armour[ArmLR], 0);
    EXPECT_EQ(form->ArmourAllocated, 16);
    EXPECT_EQ(form->Boxes[LocLA]->Line(12), "6/6 (3)");
    EXPECT_EQ(Messages(), 0);
    ExpectCountersFollowTheDesign();
}

// The bars themselves take armour off when their maximum drops below their position.
TEST_F(ArmourChassisTest, LoweredBarMaximumTakesArmourOff) {
    Chassis(50, 1, 8);
    form->ScrollLT->setValue(20);
    form->ScrollLR->setValue(4);
    form->ScrollCR->setValue(14);
    form->Design.Tonnage = 20; // the structure follows in the refresh
    form->SyncArmourControls();
    EXPECT_EQ(form->Design.Armour[ArmLT], 10); // front dropped and took the rear
    EXPECT_EQ(form->Design.Armour[ArmLR], 0);
    EXPECT_EQ(form->Design.Armour[ArmCR], 12); // rear dropped and took the front
    EXPECT_EQ(form->Design.Armour[ArmCT], 0);
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(form->ArmourUpdating, 0);
}

TEST_F(ArmourChassisTest, EngineLimitAndItsMessage) {
    Chassis(100, 4, 0);
    form->SpinMP->SetPosition(5);
    EXPECT_EQ(form->SpinMP->Position(), 4);
    EXPECT_EQ(form->Design.WalkMP, 4);
    EXPECT_EQ(LastMessage(), "No such engine");
    EXPECT_EQ(form->LabelMP->text(), "MP: 4");
    EXPECT_EQ(form->LabelRun->text(), "(6 Run, 0 Jump)");

    form->ButtonNewIS->click();
    Chassis(80, 5, 0);
    form->SpinWeight->StepUp();
    EXPECT_EQ(form->SpinWeight->Position(), 80);
    EXPECT_EQ(form->Design.Tonnage, 80);
    EXPECT_EQ(LastMessage(), "No such engine");
}

TEST_F(ArmourChassisTest, HeatSinksFollowTheEngine) {
    form->SpinMP->SetPosition(5); // rating 100: four heat sinks go into the engine
    EXPECT_EQ(CountSlots(form->Design, LocLT, SlotHeatSink), 3);
    EXPECT_EQ(CountSlots(form->Design, LocRT, SlotHeatSink), 3);
    EXPECT_EQ(form->BoxLT->Line(3), " ------");
    EXPECT_EQ(form->BoxRT->Line(2), " Heat Sink");
    EXPECT_EQ(form->LabelRun->text(), "(8 Run, 0 Jump)");
    form->SpinSinks->SetPosition(12);
    EXPECT_EQ(form->LabelSinks->text(), "Heatsinks: 12");
    EXPECT_EQ(form->BoxHD->Line(5), " Heat Sink"); // the first free slot in index order
    EXPECT_EQ(form->Design.Weight, ComputeWeight(form->Design));
}

TEST_F(ArmourChassisTest, RefusedTonnagePutsTheResizedMascBack) {
    // 60 tons at walk 5, an IS MASC in the right torso, Endo Steel and Ferro-Fibrous, and heat
    // sinks in every spare slot but one.
    Chassis(60, 5, 0);
    MechDesign& d = form->Design;
    ASSERT_EQ(AddItem(d, FindRow(d, "MASC"), LocRT, ModeItem), ResultOk);
    d.Flags |= FlagEndo | FlagFerro;
    form->RefreshAll();
    form->SpinSinks->SetPosition(12 + SpareCriticals(d) - 1);
    ASSERT_EQ(SpareCriticals(d), 1);

    form->SpinWeight->SetPosition(70); // grows to four slots
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit), 4);
    form->SpinWeight->SetPosition(60);
    EXPECT_EQ(CountSlots(d, LocRT, ItemBit), 3);

    // 45 tons shrinks the MASC first, then finds no room for the heat sinks pushed out.
    const MechDesign before = d;
    form->SpinWeight->SetPosition(45);
    EXPECT_EQ(LastMessage(), "No room for freed up heatsinks");
    EXPECT_EQ(form->SpinWeight->Position(), 60);
    EXPECT_EQ(d, before);
    EXPECT_EQ(form->BoxRT->Line(0).toStdString().substr(1), "MASC");
    EXPECT_EQ(form->LabelWeight->text().toStdString().substr(0, 8), "Weight: ");
}

TEST_F(ArmourChassisTest, MascFlagWithoutMascShowsTheBox) {
    form->Design.Flags |= FlagMASC;
    const MechDesign before = form->Design;
    form->SpinWeight->StepUp();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].Caption, "Wierd error");
    EXPECT_EQ(dialogs.Boxes()[0].Text, "Oops! Bad MASC flag!");
    EXPECT_EQ(LastMessage(), "No room for bigger MASC");
    EXPECT_EQ(form->SpinWeight->Position(), 20);
    EXPECT_EQ(form->Design, before);
}

TEST_F(ArmourChassisTest, ArmourTonnageRefusedAboveTheTonnageAndTrimmedBelowThePoints) {
    const int lots = static_cast<int>((20 - form->Design.Weight) * 2);
    form->SpinArmour->SetPosition(lots);
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 20.0/20");
    form->SpinArmour->StepUp();
    EXPECT_EQ(LastMessage(), "Can't add more armour: too heavy");
    EXPECT_EQ(form->SpinArmour->Position(), lots);

    form->SpinArmour->SetPosition(2); // 16 points
    form->ScrollCT->setValue(10);
    form->ScrollLA->setValue(6);
    form->SpinArmour->SetPosition(1); // 8 points
    EXPECT_EQ(form->LabelPoints->text(), "8/8 points");
    EXPECT_EQ(form->Design.Armour[ArmCT], 6);
    EXPECT_EQ(form->Design.Armour[ArmLA], 2);
    ExpectCountersFollowTheDesign();
}

// A loaded design may hold more than a control offers; the control stops at its end, and the
// design keeps its values.
TEST_F(ArmourChassisTest, ValuesBeyondAControlSurviveTheRefresh) {
    Chassis(100, 3, 0);
    form->Design.ArmourTons = 60.0;
    form->Design.HeatSinks = 55;
    form->Design.Armour[ArmCT] = 40;
    form->RefreshAll();
    EXPECT_EQ(form->SpinArmour->Position(), 100);
    EXPECT_EQ(form->SpinSinks->Position(), 50);
    EXPECT_EQ(form->Design.ArmourTons, 60.0);
    EXPECT_EQ(form->Design.HeatSinks, 55);
    EXPECT_EQ(form->Design.Armour[ArmCT], 40);
    EXPECT_EQ(form->LabelArmour->text(), "Armour: 120");
    EXPECT_EQ(form->LabelSinks->text(), "Heatsinks: 55");
}

TEST_F(ArmourChassisTest, HeatSinkRefusals) {
    form->SpinSinks->SetPosition(10 + static_cast<int>(20 - form->Design.Weight) + 1);
    EXPECT_EQ(LastMessage(), "Result would be too heavy");
    EXPECT_EQ(form->SpinSinks->Position(), 10);
    EXPECT_EQ(form->Design.HeatSinks, 10);
}

TEST_F(ArmourChassisTest, NameNeverEmptiesAndHoldsSixtyThreeCharacters) {
    form->EditName->setText("Hunter");
    EXPECT_STREQ(form->Design.Name, "Hunter");
    form->EditName->clear();
    EXPECT_EQ(form->EditName->text(), "Hunter");
    EXPECT_STREQ(form->Design.Name, "Hunter");
    form->EditName->setText(QString(70, QChar('x')));
    EXPECT_EQ(form->EditName->text().size(), NameLength);
    EXPECT_EQ(std::string(form->Design.Name), std::string(NameLength, 'x'));
}

// The name takes what the design file keeps, Latin-1; a character beyond it is refused as it is
// typed or pasted, and the name stays as it was instead of holding "?".
TEST_F(ArmourChassisTest, NameTakesLatin1AndRefusesWhatTheFileCannotKeep) {
    QLineEdit* edit = form->EditName;
    // A key that gives text, as the keyboard sends any character.
    auto type = [edit](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    };
    edit->setText("Hunter");
    edit->end(false);
    type(QString::fromUtf8("\xc3\xa9")); // e acute
    EXPECT_EQ(edit->text(), QString::fromUtf8("Hunter\xc3\xa9"));
    EXPECT_STREQ(form->Design.Name, "Hunter\xe9");
    // Omega, the euro sign, a character beyond the 16-bit plane.
    for (const char* beyond : {"\xce\xa9", "\xe2\x82\xac", "\xf0\x9f\x90\x8d"}) {
        SCOPED_TRACE(beyond);
        edit->end(false);
        type(QString::fromUtf8(beyond));
        edit->end(false);
        edit->insert(QString::fromUtf8("ab") + QString::fromUtf8(beyond)); // a paste
        EXPECT_EQ(edit->text(), QString::fromUtf8("Hunter\xc3\xa9"));
        EXPECT_STREQ(form->Design.Name, "Hunter\xe9");
    }
}

TEST_F(ArmourChassisTest, NewButtonsStartTheSkeletonOfTheirTechBase) {
    Chassis(50, 4, 6);
    form->ButtonNewCL->click();
    EXPECT_TRUE(form->Design.Has(FlagClan));
    EXPECT_EQ(form->SpinWeight->Position(), 20);
    EXPECT_EQ(form->LabelPoints->text(), "0/0 points");
    form->ButtonNew30->click();
    EXPECT_TRUE(form->Design.Has(Flag3025));
    EXPECT_FALSE(form->CheckEndo->isEnabled());
    form->ButtonNewIS->click();
    EXPECT_EQ(form->Design.Flags, 0u);
    EXPECT_EQ(form->EditName->text(), "Skeleton");
    EXPECT_EQ(form->Tree->GroupCount(), 5);
}

// A label shows its whole text at the largest values the chassis reaches, and stops short of the
// control to its right: a clipped "Weight: 100.0/100" reads as ten tons.
TEST_F(ArmourChassisTest, ChassisLabelsShowTheirWholeTextAtTheLargestValues) {
    Chassis(100, 4, 0);
    form->SpinArmour->SetPosition(static_cast<int>((100 - form->Design.Weight) * 2));
    ASSERT_EQ(form->LabelWeight->text(), "Weight: 100.0/100");
    struct Case {
        QLabel* label;
        const char* widest;
        int rightLimit; // where the next control starts
    };
    const Case cases[] = {
        {form->LabelWeight, "Weight: 100.0/100", form->SpinWeight->x()},
        {form->LabelMP, "MP: 20", form->SpinMP->x()},
        {form->LabelRun, "(30 Run, 20 Jump)", TFormMech::FormWidth},
        {form->LabelArmour, "Armour: 100", form->SpinArmour->x()},
        {form->LabelPoints, "999/999 points", form->ButtonAMax->x()},
        {form->LabelSinks, "Heatsinks: 50", form->SpinSinks->x()},
    };
    for (const Case& c : cases) {
        const int textWidth =
            QFontMetrics(c.label->font()).horizontalAdvance(QString::fromLatin1(c.widest));
        // An auto-sized label grows to its text; a fixed one must already hold it.
        const bool fixed = c.label->minimumSize() == c.label->maximumSize();
        if (fixed) {
            EXPECT_LE(textWidth, c.label->contentsRect().width()) << c.widest;
        }
        const int right = c.label->x() + (fixed ? c.label->width() : textWidth);
        EXPECT_LE(right, c.rightLimit) << c.widest;
    }
}

// The bars still show the design before: a loaded design keeps the armour its file gives,
// whether its maxima are lower than the bars' positions (after a full 100-ton design) or
// higher (after the 20-ton skeleton).
TEST_F(ArmourChassisTest, LoadedDesignKeepsItsArmourWhateverTheBarsShowed) {
    const std::string path = std::string(KESTREL_FIXTURES) + "/Heavy.mch";
    MechDesign file{};
    std::vector<LoadReport> reports;
    ASSERT_FALSE(IsInvalid(LoadDesign(file, path, reports)));
    for (const bool fullHundredFirst : {true, false}) {
        form->ButtonNewIS->click();
        if (fullHundredFirst) {
            Chassis(100, 4, 40);
            form->ButtonAMax->click();
        }
        dialogs.FileName(QString::fromStdString(path));
        form->ButtonLoadClick();
        EXPECT_EQ(WriteDesign(form->Design), WriteDesign(file)) << fullHundredFirst;
        EXPECT_EQ(form->BoxLT->Line(12).toStdString(), "20+8/30 (15)") << fullHundredFirst;
        EXPECT_EQ(form->LabelPoints->text().toStdString(), "199/224 points") << fullHundredFirst;
        ExpectCountersFollowTheDesign();
    }
}

} // namespace
} // namespace kestrel::test
