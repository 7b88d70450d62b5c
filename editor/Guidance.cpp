// F1, the armour bars' hover texts and the Tab order of the editor.
#include "editor/Guidance.h"

#include "editor/Help.h"
#include "editor/Mech.h"
#include "model/Armour.h"
#include "model/Refusals.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

#include <vector>

namespace kestrel {

namespace {

// Answers a bar's hover from the design as it is at that moment, so the text never lags behind.
class ArmourTips : public QObject {
  public:
    explicit ArmourTips(TFormMech& form) : QObject(&form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        for (int i = 0; i < ArmourCount; ++i) {
            if (form_.ScrollBars[i] != watched) continue;
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ArmourBarTip(form_, i),
                               form_.ScrollBars[i]);
            return true;
        }
        return false;
    }

  private:
    TFormMech& form_;
};

void ChainTabs(const std::vector<QWidget*>& widgets) {
    for (size_t i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace

QString ArmourBarTip(const TFormMech& form, int armourIndex) {
    const MechDesign& d = form.Design;
    const int maximum = ArmourBarMaximum(d, armourIndex);
    const QString name = QString::fromStdString(PositionName(d, armourIndex));
    const int partner = TFormMech::FrontRearPartner(armourIndex);
    if (partner < 0)
        return QStringLiteral("%1 armour: %2 of %3 points")
            .arg(name)
            .arg(d.Armour[armourIndex])
            .arg(maximum);
    const bool front = armourIndex < partner;
    return QStringLiteral("%1 armour: %2 points; front and rear together %3 of %4")
        .arg(front ? name + QStringLiteral(" front") : name)
        .arg(d.Armour[armourIndex])
        .arg(d.Armour[armourIndex] + d.Armour[partner])
        .arg(maximum);
}

void ShowLocationNames(TFormMech& form) {
    const bool quad = form.Design.Has(FlagQuad);
    for (LocationList* box : form.Boxes)
        box->SetQuad(quad);
    for (int i = 0; i < ArmourCount; ++i) {
        const QString name =
            QString::fromStdString(PositionName(form.Design, i)) + QStringLiteral(" armour");
        if (form.ScrollBars[i]->accessibleName() != name)
            form.ScrollBars[i]->setAccessibleName(name);
    }
}

void AddGuidance(TFormMech& form) {
    InstallHelp(&form);

    auto* tips = new ArmourTips(form);
    for (int i = 0; i < ArmourCount; ++i) {
        QScrollBar* bar = form.ScrollBars[i];
        bar->installEventFilter(tips);
        // Tab reaches the bars too; the arrow and page keys then move them.
        bar->setFocusPolicy(Qt::StrongFocus);
    }

    std::vector<QWidget*> order = {
        form.EditName,   form.SpinWeight, form.SpinMP,      form.SpinArmour,  form.ButtonAMax,
        form.ButtonABal, form.SpinSinks,  form.ButtonNewCL, form.ButtonNewIS, form.ButtonNew30,
        form.ButtonSave, form.ButtonLoad, form.ButtonPrint, form.Tree};
    // The body locations in their order (head, arms and torsos from left to right, legs), each
    // list followed by its bar and a torso's rear bar.
    const int boxOrder[] = {LocHD, LocLA, LocLT, LocCT, LocRT, LocRA, LocLL, LocRL};
    for (int loc : boxOrder) {
        order.push_back(form.Boxes[loc]);
        order.push_back(form.ScrollBars[loc]);
        const int rear = TFormMech::FrontRearPartner(loc);
        if (rear >= 0) order.push_back(form.ScrollBars[rear]);
    }
    for (QWidget* w :
         std::vector<QWidget*>{form.CheckLAct, form.CheckRAct, form.CheckEndo, form.CheckFeFi,
                               form.CheckXL, form.CheckDSHS, form.CheckArtS, form.CheckArtL,
                               form.CheckTSM, form.CheckQuad, form.ListBox})
        order.push_back(w);
    ChainTabs(order);
}

} // namespace kestrel
