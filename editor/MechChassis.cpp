// Chassis settings: name, tonnage, walking MP, heat sinks, armour tonnage and the New buttons.
// The model decides and moves the slots; a refused change sets its control back, which runs the
// handler again with the design's own value and changes nothing.
#include "editor/Mech.h"

#include "editor/Dialogs.h"
#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Weight.h"

#include <QLineEdit>

#include <algorithm>

namespace kestrel {

namespace {

// A MASC flag without its MASC is an inconsistency of the design, not a refusal.
void TellBadMascFlag(QWidget* parent) {
    Dialogs::Tell(parent, QString::fromLatin1(BadMascFlagCaption),
                  QString::fromLatin1(BadMascFlagText));
}

// The three New buttons: a fresh design of the tech base and its catalogue.
void StartDesign(TFormMech& form, int32_t tech) {
    NewDesign(form.Design, tech, ForLoading::No);
    form.FillTree();
    form.RefreshAll();
}

// True when the control shows the design's value as far as its range allows. A loaded design
// may hold more than the control offers (60 heat sinks, 60 tons of armour); the refresh then
// stops the control at its end, and that is no edit of the design.
bool ShowsDesignValue(const UpDown* spin, double value) {
    const int shown = static_cast<int>(std::clamp<double>(value, spin->Min(), spin->Max()));
    return spin->Position() == shown;
}

} // namespace

void TFormMech::ShowChassisRefusal(const ChassisOutcome& outcome) {
    if (outcome.Result == ChassisResult::BadMascFlag) TellBadMascFlag(this);
    if (!outcome.Edit.Message.empty()) Log.Add("%s", outcome.Edit.Message.c_str());
}

int32_t TFormMech::ApplyEngineChange(int32_t oldRating) {
    std::vector<int32_t> locations;
    ChassisResult result = kestrel::ApplyEngineChange(Design, oldRating, locations);
    if (result == ChassisResult::BadMascFlag) {
        TellBadMascFlag(this);
        result = ChassisResult::NoRoomForMasc;
    }
    for (int32_t loc : locations)
        RefreshLocation(loc);
    return static_cast<int32_t>(result);
}

void TFormMech::ClampArmour() {
    for (int32_t index : kestrel::ClampArmour(Design))
        UpdateArmourDisplay(index);
    ArmourAllocated = PlacedArmour(Design);
    ShowPoints();
}

void TFormMech::EditNameChange() {
    const QByteArray text = EditName->text().toLatin1();
    if (text.isEmpty()) {
        EditName->setText(QString::fromLatin1(Design.Name)); // a design always has a name
        return;
    }
    (void)SetDesignName(Design, text.constData());
}

void TFormMech::EditWeightChange() {
    if (ShowsDesignValue(SpinWeight, static_cast<int>(Design.Tonnage))) return;
    const ChassisOutcome outcome =
        SetTonnage(Design, TonnageAskedFor(Design.Tonnage, SpinWeight->Position()));
    // Refused, or a step from an odd tonnage that went to a multiple of 5.
    SpinWeight->SetPosition(static_cast<int>(Design.Tonnage));
    if (outcome.Refused()) {
        ShowChassisRefusal(outcome);
        return;
    }
    ShowOutcome(outcome.Edit);
    SyncArmourControls();
    ClampArmour();
    ShowWeight();
}

void TFormMech::EditMPChange() {
    if (ShowsDesignValue(SpinMP, Design.WalkMP)) return;
    const ChassisOutcome outcome = SetWalkMP(Design, SpinMP->Position());
    if (outcome.Refused()) {
        SpinMP->SetPosition(Design.WalkMP);
        ShowChassisRefusal(outcome);
        return;
    }
    ShowOutcome(outcome.Edit);
    ShowWeight();
    ShowMP();
}

void TFormMech::EditSinksChange() {
    if (ShowsDesignValue(SpinSinks, Design.HeatSinks)) return;
    const ChassisOutcome outcome = SetHeatSinks(Design, SpinSinks->Position());
    if (outcome.Refused()) {
        SpinSinks->SetPosition(Design.HeatSinks);
        ShowChassisRefusal(outcome);
        return;
    }
    ShowOutcome(outcome.Edit);
    ShowSinks();
    ShowWeight();
}

void TFormMech::EditArmourChange() {
    if (ShowsDesignValue(SpinArmour, static_cast<int>(Design.ArmourTons * 2.0))) return;
    const ChassisOutcome outcome = SetArmourLots(Design, SpinArmour->Position());
    if (outcome.Refused()) {
        SpinArmour->SetPosition(static_cast<int>(Design.ArmourTons * 2.0));
        ShowChassisRefusal(outcome);
        return;
    }
    ArmourAvailable = ArmourPointsAvailable();
    if (outcome.ArmourChanged) {
        for (int32_t i = 0; i < ArmourCount; ++i)
            UpdateArmourDisplay(i);
    }
    ArmourAllocated = PlacedArmour(Design);
    ShowArmourLots();
    ShowPoints();
    ShowWeight();
}

void TFormMech::ButtonNewCLClick() {
    StartDesign(*this, TechClan);
}

void TFormMech::ButtonNewISClick() {
    StartDesign(*this, TechIS);
}

void TFormMech::ButtonNew30Click() {
    StartDesign(*this, Tech3025);
}

} // namespace kestrel
