// What the editor tells a new player: F1's help window, the armour bars' hover texts, and the
// order in which Tab goes through the controls.
#include "EditorFixture.h"

#include "editor/Guidance.h"
#include "editor/Help.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <vector>

namespace kestrel::test {
namespace {

class GuidanceTest : public EditorTest {
  protected:
    GuidanceTest() {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::vector<HelpWindow*> HelpWindows() const {
        const QList<HelpWindow*> found = form->findChildren<HelpWindow*>();
        return std::vector<HelpWindow*>(found.begin(), found.end());
    }
};

TEST_F(GuidanceTest, F1ShowsOneHelpWindowWithTheGesturesAndKeys) {
    EXPECT_TRUE(HelpWindows().empty());
    QTest::keyClick(form->BoxLT, Qt::Key_F1);
    ASSERT_EQ(HelpWindows().size(), 1u);
    HelpWindow* help = HelpWindows().front();
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal()); // the player can try it out with the window open
    const QString text = help->Browser->toPlainText();
    for (const char* said :
         {"Shift-drag a weapon", "Ctrl-drag a weapon", "Double click a line",
          "r on a selected line", "o on a selected line", "Ctrl+Z, Ctrl+Shift+Z", "Max", "Balance",
          "critical slot", "internal structure", "message log"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(said))) << said;
    help->close();
    QTest::keyClick(form->Tree, Qt::Key_F1);
    EXPECT_EQ(HelpWindows().size(), 1u);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(GuidanceTest, ArmourBarsNamePositionPointsAndMaximum) {
    MechDesign& d = form->Design;
    d.ArmourTons = 5;
    d.Armour[ArmHD] = 7;
    d.Armour[ArmLA] = 4;
    d.Armour[ArmLT] = 6;
    d.Armour[ArmLR] = 3;
    form->RefreshAll(); // a 20-ton design: side torsos of 5 internal points, arms of 3
    struct Case {
        int Index;
        const char* Tip;
    };
    const Case cases[] = {
        {ArmHD, "Head armour: 7 of 9 points"},
        {ArmLA, "Left arm armour: 4 of 6 points"},
        {ArmLT, "Left torso front armour: 6 points; front and rear together 9 of 10"},
        {ArmLR, "Left torso rear armour: 3 points; front and rear together 9 of 10"},
        {ArmCR, "Centre torso rear armour: 0 points; front and rear together 0 of 12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArmourBarTip(*form, c.Index).toStdString(), c.Tip);
        // The bar answers a hover with the same text, as the design is then.
        QScrollBar* bar = form->ScrollBars[c.Index];
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(bar, &hover);
        EXPECT_EQ(QToolTip::text().toStdString(), c.Tip);
        QToolTip::hideText();
    }
}

// Tab goes from the name over the chassis values and buttons to the catalogue, then through
// the body locations (each list, then its bar, then a torso's rear bar), the check boxes and
// the log, and round to the name again.
TEST_F(GuidanceTest, TabReachesTheListsAndBarsInTheOrderOfTheBody) {
    TFormMech& f = *form;
    const std::vector<QWidget*> expected = {
        f.EditName,    f.SpinWeight,  f.SpinMP,      f.SpinArmour,  f.ButtonAMax, f.ButtonABal,
        f.SpinSinks,   f.ButtonNewCL, f.ButtonNewIS, f.ButtonNew30, f.ButtonSave, f.ButtonLoad,
        f.ButtonPrint, f.Tree,        f.BoxHD,       f.ScrollHD,    f.BoxLA,      f.ScrollLA,
        f.BoxLT,       f.ScrollLT,    f.ScrollLR,    f.BoxCT,       f.ScrollCT,   f.ScrollCR,
        f.BoxRT,       f.ScrollRT,    f.ScrollRR,    f.BoxRA,       f.ScrollRA,   f.BoxLL,
        f.ScrollLL,    f.BoxRL,       f.ScrollRL,    f.CheckLAct,   f.CheckRAct,  f.CheckEndo,
        f.CheckFeFi,   f.CheckXL,     f.CheckDSHS,   f.CheckArtS,   f.CheckArtL,  f.CheckTSM,
        f.CheckQuad,   f.ListBox,     f.EditName};
    f.EditName->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached = {QApplication::focusWidget()};
    for (size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(reached[i], expected[i])
            << "step " << i << ": "
            << (reached[i] ? reached[i]->objectName().toStdString() : std::string("none"));
}

} // namespace
} // namespace kestrel::test
