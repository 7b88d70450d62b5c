// The editor's controls after RefreshAll: lists, summaries, labels and boxes follow the design.
#include "EditorFixture.h"

#include "catalogue/Catalogue.h"
#include "files/DesignFile.h"
#include "model/MechDesign.h"

#include <QLocale>

#include <clocale>
#include <cstdio>
#include <string>

namespace kestrel::test {
namespace {

using RefreshTest = EditorTest;

// No refresh is called in this test, so the values are what the form shows as the fixture hands it
// over. Here and in the cases below, the most armour a list allows is twice the figure in
// brackets, except in the head, where 3 goes with 9.
TEST_F(RefreshTest, NewEditorShowsTheSkeleton) {
    const std::vector<std::string> head = {" Life Support", " Life Support", " Cockpit", " Sensors",
                                           " Sensors",      " ------",       "0/9 (3)"};
    EXPECT_EQ(Lines(form->BoxHD), head);
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 6.5/20");
    EXPECT_EQ(form->LabelMP->text(), "MP: 1");
    EXPECT_EQ(form->LabelRun->text(), "(2 Run, 0 Jump)");
    EXPECT_EQ(form->LabelSinks->text(), "Heatsinks: 10");
    EXPECT_EQ(form->LabelArmour->text(), "Armour: 0");
    EXPECT_EQ(form->LabelPoints->text(), "0/0 points");
    EXPECT_EQ(form->EditName->text(), "Skeleton");
    EXPECT_EQ(form->SpinWeight->Position(), 20);
    EXPECT_EQ(form->SpinSinks->Position(), 10);
    EXPECT_EQ(form->CheckLAct->checkState(), Qt::Checked);
    EXPECT_EQ(form->CheckRAct->checkState(), Qt::Checked);
    EXPECT_EQ(form->Boxes[LocLT]->Line(12), "0+0/10 (5)");
    EXPECT_EQ(form->ScrollHD->maximum(), 9);
    // The rear bar runs up to the left torso's whole maximum of 10, the same figure that closes
    // the summary above.
    EXPECT_EQ(form->ScrollLR->maximum(), 10);
    EXPECT_EQ(form->SelectedBox, -1);
    EXPECT_TRUE(form->ListBox->Count() == 0);
}

// For the length of a test the program runs under a German locale, whose decimal separator
// is a comma, in the C library and in Qt alike.
class GermanLocale {
  public:
    // Passing null only asks for the current locale. A later setlocale call may overwrite the
    // returned text, so it has to be copied into a string before the body switches locales.
    GermanLocale() : old_(std::setlocale(LC_ALL, nullptr)), oldQt_(QLocale()) {
        // setlocale returns null and changes nothing when the locale is not installed. The result
        // is kept so that a test can stop instead of running on under the old locale.
        german_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The destructor also runs when a failed ASSERT leaves the test early, so the locale does not
    // leak into the tests that follow.
    ~GermanLocale() {
        std::setlocale(LC_ALL, old_.c_str());
        QLocale::setDefault(oldQt_);
    }
    // A copy would put the old locale back a second time, possibly while the original still needs
    // the German one.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    bool Active() const { return german_; }

  private:
    std::string old_;
    QLocale oldQt_;
    bool german_ = false;
};

TEST_F(RefreshTest, NumbersKeepTheirPointUnderAGermanLocale) {
    // The object needs a name: an unnamed temporary would restore the old locale at the end of
    // this statement.
    const GermanLocale german;
    // scripts/install-deps.sh generates the locale.
    ASSERT_TRUE(german.Active());
    // The probe shows that printf-style output really uses a comma now. Without that, the checks
    // below could pass and prove nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 6.5);
    ASSERT_STREQ(probe, "6,5");

    form->RefreshAll();
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 6.5/20");
    // Armour and tonnage change but Weight is not recomputed, so the label goes to 6.5/100:
    // RefreshAll shows the stored weight and does not work it out again.
    form->Design.ArmourTons = 2.5;
    form->Design.Tonnage = 100.0;
    form->RefreshAll();
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 6.5/100");
    const std::string bytes = WriteDesign(form->Design);
    EXPECT_NE(bytes.find("W:100:6.5\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("A:2.5: "), std::string::npos) << bytes;
}

// Indexes 0 to 7 mean the same location for lists and bars, and 8 to 10 are the rear armour bars.
// The pointers are compared, so each array entry must be the named control itself, with a tag
// equal to its position.
TEST_F(RefreshTest, ListsAndBarsCarryTheirIndex) {
    const LocationList* boxes[] = {form->BoxHD, form->BoxLA, form->BoxLT, form->BoxCT,
                                   form->BoxRT, form->BoxRA, form->BoxLL, form->BoxRL};
    const QScrollBar* bars[] = {form->ScrollHD, form->ScrollLA, form->ScrollLT, form->ScrollCT,
                                form->ScrollRT, form->ScrollRA, form->ScrollLL, form->ScrollRL,
                                form->ScrollLR, form->ScrollCR, form->ScrollRR};
    for (int i = 0; i < LocationCount; ++i) {
        EXPECT_EQ(form->Boxes[i], boxes[i]);
        EXPECT_EQ(Tag(boxes[i]), i);
    }
    for (int i = 0; i < ArmourCount; ++i) {
        EXPECT_EQ(form->ScrollBars[i], bars[i]);
        EXPECT_EQ(Tag(bars[i]), i);
    }
}

// Every line of a list, summary included, is visible at 12 pixels a line.
TEST_F(RefreshTest, ListsShowAllTheirLinesAtTwelvePixels) {
    // Qt may leave sizes unsettled until a window is shown, so the heights are read only
    // afterwards.
    form->show();
    for (int loc = 0; loc < LocationCount; ++loc) {
        SCOPED_TRACE(LocationCode(loc));
        LocationList* box = form->Boxes[loc];
        // Seven lines of 12 pixels take 84 of the 88, and thirteen take 156 of the 160. That
        // leaves 4 pixels for the frame, which contentsRect does not include.
        const bool shortList = loc == LocHD || loc == LocLL || loc == LocRL;
        EXPECT_EQ(box->height(), shortList ? 88 : 160);
        const QRect last = box->LineRect(box->Count() - 1);
        EXPECT_EQ(last.height(), 12);
        EXPECT_TRUE(box->contentsRect().contains(last));
    }
    for (const UpDown* spin : {form->SpinWeight, form->SpinMP, form->SpinArmour, form->SpinSinks})
        EXPECT_EQ(spin->width(), 32);
}

TEST_F(RefreshTest, QuadArmsHaveSixSlotLines) {
    for (bool quad : {false, true}) {
        SCOPED_TRACE(quad ? "quad" : "biped");
        // The flag is set before both resets because the arm's slots and internal structure depend
        // on it: for a quad the structure goes from 3 to 4 and the maximum from 6 to 8.
        form->Design.Flags = quad ? uint32_t{FlagQuad} : 0u;
        ResetSlots(form->Design);
        ResetInternal(form->Design);
        form->RefreshAll();
        const int slotLines = quad ? 6 : 12;
        for (int arm : {LocLA, LocRA}) {
            ASSERT_EQ(form->Boxes[arm]->Count(), slotLines + 1);
            EXPECT_EQ(form->Boxes[arm]->Line(0), quad ? " Hip" : " Shoulder");
            EXPECT_EQ(form->Boxes[arm]->Line(slotLines), quad ? "0/8 (4)" : "0/6 (3)");
        }
        EXPECT_EQ(form->CheckQuad->isChecked(), quad);
        EXPECT_EQ(form->CheckLAct->isEnabled(), !quad);
        EXPECT_EQ(form->CheckRAct->isEnabled(), !quad);
        // This holds for the quad as well: its actuator boxes are disabled but stay checked.
        EXPECT_EQ(form->CheckLAct->checkState(), Qt::Checked);
    }
}

TEST_F(RefreshTest, SummaryLinesByLocation) {
    struct Case {
        double Tonnage;
        int Location;
        int Front;
        int Rear;
        const char* Summary;
    };
    const Case cases[] = {
        {20.0, LocHD, 0, 0, "0/9 (3)"},       {100.0, LocHD, 9, 0, "9/9 (3)"},
        {50.0, LocLT, 10, 3, "10+3/24 (12)"}, {50.0, LocCT, 20, 6, "20+6/32 (16)"},
        {50.0, LocLA, 7, 0, "7/16 (8)"},      {100.0, LocRL, 30, 0, "30/42 (21)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Summary);
        // NewDesign gives the 20-ton skeleton and only Tonnage is changed after it. The left torso
        // must still read 24 (12) at 50 tons, not 10 (5), so the refresh has to take the structure
        // from the tonnage.
        NewDesign(form->Design, TechIS, ForLoading::No);
        form->Design.Tonnage = c.Tonnage;
        form->Design.Armour[c.Location] = c.Front;
        // Locations without rear armour give -1, which must not be used as an index. Their Rear
        // value in the table is ignored.
        const int rear = TFormMech::FrontRearPartner(c.Location);
        if (rear >= 0) form->Design.Armour[rear] = c.Rear;
        form->RefreshAll();
        const LocationList* box = form->Boxes[c.Location];
        EXPECT_EQ(box->Line(box->Count() - 1).toStdString(), c.Summary);
        EXPECT_EQ(form->ScrollBars[c.Location]->value(), c.Front);
        if (rear >= 0) {
            EXPECT_EQ(form->ScrollBars[rear]->value(), c.Rear);
        }
    }
}

TEST_F(RefreshTest, TechBaseDecidesWhichConstructionBoxesMayChange) {
    struct Case {
        int Tech;
        // These six boxes are enabled and disabled together. TSM needs its own column because a
        // Clan design may change the six but not TSM.
        bool Options; // Endo, Ferro, XL, DSHS, SRM and LRM Artemis
        bool Tsm;
    };
    const Case cases[] = {{TechIS, true, true}, {Tech3025, false, false}, {TechClan, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tech);
        NewDesign(form->Design, c.Tech, ForLoading::No);
        // A new tech base brings another equipment table, so the tree is filled again before the
        // controls are refreshed.
        form->FillTree();
        form->RefreshAll();
        for (const QCheckBox* box : {form->CheckEndo, form->CheckFeFi, form->CheckXL,
                                     form->CheckDSHS, form->CheckArtS, form->CheckArtL})
            EXPECT_EQ(box->isEnabled(), c.Options) << box->text().toStdString();
        EXPECT_EQ(form->CheckTSM->isEnabled(), c.Tsm);
        EXPECT_TRUE(form->CheckQuad->isEnabled());
    }
}

TEST_F(RefreshTest, ConstructionBoxesFollowTheFlags) {
    // Three flags are set and the other five boxes must stay clear, which would catch a box
    // reading its neighbour's bit.
    form->Design.Flags |= FlagEndo | FlagDSHS | FlagArtemisL;
    form->RefreshAll();
    EXPECT_TRUE(form->CheckEndo->isChecked());
    EXPECT_TRUE(form->CheckDSHS->isChecked());
    EXPECT_TRUE(form->CheckArtL->isChecked());
    for (const QCheckBox* box :
         {form->CheckFeFi, form->CheckXL, form->CheckArtS, form->CheckTSM, form->CheckQuad})
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
}

TEST_F(RefreshTest, ActuatorBoxShowsTheArmShape) {
    // Slots count from 0, and these two decide the box: Lower Arm and Hand give checked, Lower Arm
    // alone partially checked, neither unchecked.
    struct Case {
        int Slot2;
        int Slot3;
        Qt::CheckState State;
    };
    const Case cases[] = {{SlotLowerArm, SlotHand, Qt::Checked},
                          {SlotLowerArm, SlotEmpty, Qt::PartiallyChecked},
                          {SlotEmpty, SlotEmpty, Qt::Unchecked},
                          // a pod-mounted Lower Arm is still there
                          {SlotLowerArm | PodBit, SlotEmpty, Qt::PartiallyChecked}};
    for (const Case& c : cases) {
        for (int arm : {LocLA, LocRA}) {
            SCOPED_TRACE(arm);
            // Starting afresh for each arm gives the other arm its full set of actuators, so its
            // box must stay checked.
            NewDesign(form->Design, TechIS, ForLoading::No);
            form->Design.Slots[arm][2] = c.Slot2;
            form->Design.Slots[arm][3] = c.Slot3;
            form->RefreshAll();
            const QCheckBox* changed = arm == LocLA ? form->CheckLAct : form->CheckRAct;
            const QCheckBox* other = arm == LocLA ? form->CheckRAct : form->CheckLAct;
            EXPECT_EQ(changed->checkState(), c.State);
            EXPECT_EQ(other->checkState(), Qt::Checked);
        }
    }
}

TEST_F(RefreshTest, ArmourPointsRoundHalfDown) {
    struct Case {
        double Tons;
        uint32_t Flags;
        int Points;
    };
    // The results fit 16 points a ton, times 1.12 for ferro and 1.2 for Clan ferro: 0.5 tons give
    // 8, 8.96 and 9.6, rounded to 8, 9 and 10. At 0.03125 tons the product is exactly 0.5 and goes
    // down to 0, while 0.0313 gives 0.5008 and goes up to 1.
    const Case cases[] = {
        {0.5, 0, 8},
        {0.5, FlagFerro, 9},
        {0.5, FlagFerro | FlagClan, 10},
        {1.0, FlagFerro | FlagClan, 19},
        {10.0, FlagFerro, 179},
        {0.03125, 0, 0},
        {0.0313, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tons);
        form->Design.ArmourTons = c.Tons;
        form->Design.Flags = c.Flags;
        EXPECT_EQ(form->ArmourPointsAvailable(), c.Points);
    }
    form->Design.ArmourTons = 0.5;
    form->Design.Flags = FlagFerro;
    form->Design.Armour[ArmHD] = 5;
    form->RefreshAll();
    EXPECT_EQ(form->LabelPoints->text(), "5/9 points");
    // The label and the spin control count half tons, so 0.5 tons show as 1.
    EXPECT_EQ(form->LabelArmour->text(), "Armour: 1");
    EXPECT_EQ(form->SpinArmour->Position(), 1);
}

TEST(FrontRearPartner, PairsEachTorsoWithItsRear) {
    // The pairing works in both directions: a front torso gives its rear index and a rear index
    // its front torso. Everything else gives -1, including indexes just outside the range.
    const int partner[ArmourCount] = {-1, -1, ArmLR, ArmCR, ArmRR, -1, -1, -1, ArmLT, ArmCT, ArmRT};
    for (int i = 0; i < ArmourCount; ++i)
        EXPECT_EQ(TFormMech::FrontRearPartner(i), partner[i]) << i;
    EXPECT_EQ(TFormMech::FrontRearPartner(-1), -1);
    EXPECT_EQ(TFormMech::FrontRearPartner(ArmourCount), -1);
}

// A rear index refreshes the list of its front location.
TEST_F(RefreshTest, RearIndexRefreshesItsFrontList) {
    form->Design.Armour[ArmCR] = 4;
    // Rear indexes start at 8, past the end of the eight lists, so the index has to be turned into
    // its front location before a list is looked up.
    form->RefreshLocation(ArmCR);
    EXPECT_EQ(form->BoxCT->Line(12), "0+4/12 (6)");
}

TEST_F(RefreshTest, TreeHoldsTheGroupsOfTheDesignsTable) {
    for (int tech : {TechIS, Tech3025, TechClan}) {
        SCOPED_TRACE(tech);
        NewDesign(form->Design, tech, ForLoading::No);
        form->Design.EnergyEnd = form->Design.BallisticEnd = form->Design.EquipmentStart = -1;
        form->FillTree();
        const auto groups = CatalogueGroups(form->Design.Table);
        CatalogueTree* tree = form->Tree;
        ASSERT_EQ(tree->GroupCount(), 5);
        for (int g = 0; g < 5; ++g) {
            EXPECT_EQ(tree->GroupText(g).toStdString(), GroupTitles[g]);
            ASSERT_EQ(tree->EntryCount(g), groups[g].End - groups[g].First);
            for (int i = 0; i < tree->EntryCount(g); ++i)
                EXPECT_EQ(tree->EntryText(g, i).toStdString(),
                          form->Design.Table[groups[g].First + i].Name);
        }
        const GroupBounds bounds = FindGroupBounds(form->Design.Table);
        EXPECT_EQ(form->Design.EnergyEnd, bounds.EnergyEnd);
        EXPECT_EQ(form->Design.BallisticEnd, bounds.BallisticEnd);
        EXPECT_EQ(form->Design.EquipmentStart, bounds.EquipmentStart);
    }
}

} // namespace
} // namespace kestrel::test
