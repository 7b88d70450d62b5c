// Limb configuration: the arm actuator boxes and the quad layout. The model reshapes the arms;
// a refused box is set back, which runs its handler again with the arm's own shape and
// changes nothing.
#include "editor/Mech.h"

#include "model/Limbs.h"

#include <QCheckBox>

namespace kestrel {

namespace {

ArmShape ShapeOf(Qt::CheckState state) {
    switch (state) {
    case Qt::Unchecked:
        return ArmShape::NoLowerArm;
    case Qt::PartiallyChecked:
        return ArmShape::NoHand;
    case Qt::Checked:
        break;
    }
    return ArmShape::Full;
}

} // namespace

Qt::CheckState TFormMech::ActuatorState(ArmShape shape) {
    switch (shape) {
    case ArmShape::NoLowerArm:
        return Qt::Unchecked;
    case ArmShape::NoHand:
        return Qt::PartiallyChecked;
    case ArmShape::Full:
        break;
    }
    return Qt::Checked;
}

void TFormMech::SwitchArm(QCheckBox* box, int32_t arm) {
    const EditOutcome outcome = SetArmShape(Design, arm, ShapeOf(box->checkState()));
    if (!outcome.Changed && !outcome.Message.empty()) {
        Log.Add("%s", outcome.Message.c_str());
        box->setCheckState(ActuatorState(ArmActuators(Design, arm)));
        return;
    }
    ShowOutcome(outcome);
    // A Hand taken from an arm without Lower Arm leaves the box at a shape the arm does not have.
    box->setCheckState(ActuatorState(ArmActuators(Design, arm)));
}

void TFormMech::CheckLActClick() {
    SwitchArm(CheckLAct, LocLA);
}

void TFormMech::CheckRActClick() {
    SwitchArm(CheckRAct, LocRA);
}

void TFormMech::CheckQuadClick() {
    const EditOutcome outcome = SetQuad(Design, CheckQuad->isChecked());
    if (!outcome.Changed) {
        if (!outcome.Message.empty()) {
            Log.Add("%s", outcome.Message.c_str());
            CheckQuad->setChecked(false);
        }
        return;
    }
    if (Design.Has(FlagQuad)) {
        // Front legs have no actuators to switch; their boxes run their handlers, which see
        // a quad and change nothing, before the refresh shows them checked.
        for (QCheckBox* box : {CheckLAct, CheckRAct}) {
            box->setEnabled(false);
            box->setCheckState(Qt::Unchecked);
        }
    }
    ShowOutcome(outcome);
}

} // namespace kestrel
