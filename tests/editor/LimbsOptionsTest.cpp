// The actuator, quad and construction boxes on a real editor: a click changes the design, a
// refusal is logged and the box, set back, runs its handler again without changing anything.
#include "EditorFixture.h"

#include "files/DesignFile.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <cstring>

namespace kestrel::test {

namespace {

class LimbsOptionsTest : public EditorTest {
  protected:
    std::string LastMessage() const {
        const int32_t n = form->Log.LineCount;
        return n == 0 ? std::string() : *form->Log.Lines[n - 1];
    }
    // Mounts lasers in an arm through the model and shows the design.
    void Lasers(int32_t arm, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(AddItem(form->Design, FindRow(form->Design, "Medium Laser"), arm, ModeItem),
                      ResultOk);
        form->RefreshAll();
    }
    bool Unchanged(const MechDesign& before) const {
        return std::memcmp(&before, &form->Design, sizeof before) == 0;
    }
    // Loads a design of the test fixtures through the Load button; no box is shown.
    void Load(const char* name) {
        dialogs.FileName(QString::fromStdString(std::string(KESTREL_FIXTURES) + "/" + name));
        form->ButtonLoadClick();
        ASSERT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front().Text.toStdString();
        ASSERT_EQ(form->Log.LineCount, 0);
    }
};

TEST_F(LimbsOptionsTest, ActuatorClicksCycleTheArm) {
    Lasers(LocRA, 1);
    QCheckBox* box = form->CheckRAct;
    const std::vector<std::string> full = Lines(form->BoxRA);

    box->click(); // checked -> unchecked: both actuators go, the laser moves up
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->Design.FreeSlots[LocRA], 9);
    EXPECT_EQ(Lines(form->BoxRA)[2], " Medium Laser");

    box->click(); // -> grayed: the Lower Arm comes back alone
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form->Design.Slots[LocRA][2], SlotLowerArm);
    EXPECT_EQ(form->Design.Slots[LocRA][3], ItemBit | 0);

    box->click(); // -> checked: the Hand follows
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(Lines(form->BoxRA), full);
    EXPECT_EQ(form->Log.LineCount, 0);
}

TEST_F(LimbsOptionsTest, RefusedActuatorBoxGoesBackToTheArm) {
    struct Case {
        int32_t Arm;
        Qt::CheckState From;
        int32_t Lasers;
        const char* Message;
    };
    const Case cases[] = {
        {LocRA, Qt::PartiallyChecked, 9, "No room for new right arm crits"},
        {LocLA, Qt::PartiallyChecked, 9, "No room for new left arm crits"},
        {LocRA, Qt::Unchecked, 10, "No room for new right arm crit"},
        {LocLA, Qt::Unchecked, 10, "No room for new left arm crit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        form->ButtonNewISClick();
        QCheckBox* box = c.Arm == LocLA ? form->CheckLAct : form->CheckRAct;
        box->setCheckState(c.From);
        Lasers(c.Arm, c.Lasers);
        ASSERT_EQ(form->Design.FreeSlots[c.Arm], 0);
        const MechDesign before = form->Design;
        const int32_t logged = form->Log.LineCount;
        box->click();
        EXPECT_EQ(box->checkState(), c.From);
        EXPECT_EQ(LastMessage(), c.Message);
        EXPECT_EQ(form->Log.LineCount, logged + 1); // the handler run by the set-back says nothing
        EXPECT_TRUE(Unchanged(before));
    }
}

// A pod-mounted Lower Arm without its Hand shows grayed, and the next click adds the Hand
// rather than a second Lower Arm.
TEST_F(LimbsOptionsTest, PodMountedLowerArmIsKept) {
    form->CheckLAct->setCheckState(Qt::PartiallyChecked);
    form->Design.Slots[LocLA][2] = SlotLowerArm | PodBit;
    form->RefreshAll();
    EXPECT_EQ(form->CheckLAct->checkState(), Qt::PartiallyChecked);
    form->CheckLAct->click();
    EXPECT_EQ(form->CheckLAct->checkState(), Qt::Checked);
    EXPECT_EQ(form->Design.Slots[LocLA][2], SlotLowerArm | PodBit);
    EXPECT_EQ(form->Design.Slots[LocLA][3], SlotHand);
    EXPECT_EQ(CountEitherMark(form->Design, LocLA, SlotLowerArm), 1);
    EXPECT_EQ(form->Design.FreeSlots[LocLA], 8);
}

TEST_F(LimbsOptionsTest, QuadBoxBothWays) {
    Lasers(LocLA, 2);
    form->Design.Armour[LocLA] = 6;
    form->RefreshAll();
    form->CheckQuad->click();
    ASSERT_TRUE(form->Design.Has(FlagQuad));
    EXPECT_EQ(Lines(form->BoxLA).size(), 7u);
    EXPECT_EQ(Lines(form->BoxLA)[0], " Hip");
    EXPECT_EQ(Lines(form->BoxLA)[5], " Medium Laser");
    EXPECT_EQ(Lines(form->BoxLA)[6], "6/8 (4)");
    for (QCheckBox* box : {form->CheckLAct, form->CheckRAct}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->checkState(), Qt::Checked);
    }
    // The actuator handlers change nothing on a quad, whatever their box says.
    const MechDesign quad = form->Design;
    form->CheckLAct->setCheckState(Qt::Unchecked);
    form->CheckLActClick();
    EXPECT_TRUE(Unchanged(quad));

    form->Design.Armour[LocLA] = 8;
    form->RefreshAll();
    form->CheckQuad->click();
    EXPECT_FALSE(form->Design.Has(FlagQuad));
    EXPECT_EQ(Lines(form->BoxLA)[4], " Medium Laser");
    EXPECT_EQ(Lines(form->BoxLA)[12], "6/6 (3)");
    EXPECT_EQ(form->ArmourAllocated, 6);
    EXPECT_TRUE(form->CheckLAct->isEnabled());
    EXPECT_EQ(form->CheckLAct->checkState(), Qt::Checked);
    EXPECT_EQ(form->Log.LineCount, 0);
}

TEST_F(LimbsOptionsTest, RefusedQuadLeavesTheBoxUnchecked) {
    Lasers(LocRA, 3);
    const MechDesign before = form->Design;
    form->CheckQuad->click();
    EXPECT_FALSE(form->CheckQuad->isChecked());
    EXPECT_EQ(LastMessage(), "Too much equipment in Right Arm to turn it into a leg (5)");
    EXPECT_EQ(form->Log.LineCount, 1);
    EXPECT_TRUE(Unchanged(before));
}

TEST_F(LimbsOptionsTest, RefusedOptionBoxesGoBack) {
    // No room for Endo Steel once Ferro-Fibrous and TSM hold most of the spare slots.
    Lasers(LocLA, 4);
    form->CheckFeFi->click();
    form->CheckTSM->click();
    ASSERT_TRUE(form->Design.Has(FlagFerro) && form->Design.Has(FlagTSM));
    ASSERT_LT(SpareCriticals(form->Design), 14);
    MechDesign before = form->Design;
    form->CheckEndo->click();
    EXPECT_FALSE(form->CheckEndo->isChecked());
    EXPECT_EQ(LastMessage(), "No room for endo-steel");
    EXPECT_TRUE(Unchanged(before));

    // XL off when the standard engine no longer fits the tonnage: the box is checked again.
    form->ButtonNewISClick();
    form->Design.Tonnage = 50;
    form->Design.WalkMP = 4;
    form->Design.HeatSinks = 10;
    for (int32_t loc : {LocLT, LocRT})
        ClearSlots(form->Design, loc, MaxSlots, SlotHeatSink);
    FillSlots(form->Design, LocLT, 2, SlotHeatSink);
    form->Design.Weight = ComputeWeight(form->Design);
    form->RefreshAll();
    form->CheckXL->click();
    ASSERT_TRUE(form->Design.Has(FlagXL));
    EXPECT_EQ(Lines(form->BoxRT)[0], " Engine");
    form->Design.ArmourTons = 50 - form->Design.Weight;
    form->Design.Weight = ComputeWeight(form->Design);
    form->RefreshAll();
    before = form->Design;
    const int32_t logged = form->Log.LineCount;
    form->CheckXL->click();
    EXPECT_TRUE(form->CheckXL->isChecked());
    EXPECT_EQ(LastMessage(), "Result would be too heavy");
    EXPECT_EQ(form->Log.LineCount, logged + 1);
    EXPECT_TRUE(Unchanged(before));
}

// An Endo Steel design with no slot to spare beyond its reserve, although its right arm has three
// free: the actuators, double heat sinks and the quad change each keep the reserve.
TEST_F(LimbsOptionsTest, SwitchesKeepTheReservedSlots) {
    ASSERT_NO_FATAL_FAILURE(Load("Reserve.mch"));
    ASSERT_EQ(SpareCriticals(form->Design), 0);
    ASSERT_EQ(form->Design.FreeSlots[LocRA], 3);
    ASSERT_EQ(form->CheckRAct->checkState(), Qt::Unchecked);
    const MechDesign before = form->Design;
    const struct {
        QCheckBox* Box;
        Qt::CheckState Shown; // after the refusal
        const char* Message;
    } cases[] = {
        {form->CheckRAct, Qt::Unchecked, "No room for new right arm crit"},
        {form->CheckDSHS, Qt::Unchecked, "Cannot fit DS heatsinks"},
        {form->CheckQuad, Qt::Unchecked,
         "Too much equipment in Left Arm to turn it into a leg (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const int32_t logged = form->Log.LineCount;
        c.Box->click();
        EXPECT_EQ(c.Box->checkState(), c.Shown);
        EXPECT_EQ(LastMessage(), c.Message);
        EXPECT_EQ(form->Log.LineCount, logged + 1);
        EXPECT_TRUE(Unchanged(before));
    }
    // Without Endo Steel the same arm takes its Lower Arm.
    form->CheckEndo->click();
    ASSERT_FALSE(form->Design.Has(FlagEndo));
    form->CheckRAct->click();
    EXPECT_EQ(form->CheckRAct->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Lines(form->BoxRA)[2], " Lower Arm");
}

// A file's arm with a Hand but no Lower Arm: the box shows no Lower Arm, one click takes the Hand
// out and keeps the laser, the next puts the Lower Arm in front of it, and Save keeps the laser.
TEST_F(LimbsOptionsTest, HandWithoutLowerArmKeepsItsEquipment) {
    ASSERT_NO_FATAL_FAILURE(Load("LoneHand.mch"));
    QCheckBox* box = form->CheckLAct;
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    const std::vector<std::string> loaded = Lines(form->BoxLA);
    ASSERT_EQ(loaded[2], " Medium Laser");
    ASSERT_EQ(loaded[3], " Hand");
    const double weight = form->Design.Weight;

    box->click(); // -> grayed: the Hand goes, the laser stays; the arm has no Lower Arm
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(Lines(form->BoxLA)[2], " Medium Laser");
    EXPECT_EQ(Lines(form->BoxLA)[3], " ------");
    EXPECT_EQ(form->Design.FreeSlots[LocLA], 9);
    box->click(); // -> grayed again: now the Lower Arm comes in front of the laser
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Lines(form->BoxLA)[2], " Lower Arm");
    EXPECT_EQ(Lines(form->BoxLA)[3], " Medium Laser");
    EXPECT_EQ(form->Design.Weight, weight);
    EXPECT_EQ(form->Log.LineCount, 0);

    form->ButtonSaveClick();
    const std::string saved = ReadFile(Here(DesignFileName(form->Design)));
    EXPECT_NE(saved.find("X: LL RL RH\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("E:00: (Medium Laser) LA01\r\n"), std::string::npos) << saved;
}

TEST_F(LimbsOptionsTest, HandWithoutLowerArmBecomesALegWithItsEquipment) {
    ASSERT_NO_FATAL_FAILURE(Load("LoneHand.mch"));
    form->CheckQuad->click();
    ASSERT_TRUE(form->Design.Has(FlagQuad));
    const std::vector<std::string> leg = Lines(form->BoxLA);
    EXPECT_EQ(leg[3], " Foot");
    EXPECT_EQ(leg[4], " Medium Laser");
    EXPECT_EQ(leg[5], " ------");
    EXPECT_EQ(form->Log.LineCount, 0);
    form->CheckQuad->click();
    EXPECT_EQ(Lines(form->BoxLA)[4], " Medium Laser");
    EXPECT_EQ(form->CheckLAct->checkState(), Qt::Checked);
}

TEST_F(LimbsOptionsTest, TSMAndMASCRefuseEachOtherThroughTheForm) {
    ASSERT_EQ(AddItem(form->Design, FindRow(form->Design, "MASC"), LocLT, ModeItem), ResultOk);
    form->RefreshAll();
    const MechDesign before = form->Design;
    form->CheckTSM->click();
    EXPECT_FALSE(form->CheckTSM->isChecked());
    EXPECT_EQ(LastMessage(), "TSM is incompatible with MASC");
    EXPECT_TRUE(Unchanged(before));
}

TEST_F(LimbsOptionsTest, FerroOffShowsThePointsLeft) {
    form->CheckFeFi->click();
    form->Design.ArmourTons = 1.0;
    form->Design.Weight = ComputeWeight(form->Design);
    form->Design.Armour[LocCT] = 12;
    form->Design.Armour[LocLT] = 6;
    form->RefreshAll();
    EXPECT_EQ(form->LabelPoints->text().toStdString(), "18/18 points");
    form->CheckFeFi->click();
    EXPECT_EQ(form->LabelPoints->text().toStdString(), "16/16 points");
    EXPECT_EQ(form->ScrollBars[LocCT]->value() + form->ScrollBars[LocLT]->value(), 16);
}

} // namespace

} // namespace kestrel::test
