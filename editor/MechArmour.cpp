// Armour allocation: the eleven armour bars and the Max and Balance buttons. The rules are the
// model's; these handlers move the bars, log refusals and show the points.
#include "editor/Mech.h"

#include "model/Armour.h"

#include <QScrollBar>

namespace kestrel {

void TFormMech::ScrollChange(QScrollBar* sender) {
    const int32_t index = Tag(sender);
    if (index < 0 || index >= ArmourCount) return;
    // Bars moved by code while this runs must not log; the caller's quiet state comes back at
    // the end.
    const int32_t wasUpdating = ArmourUpdating;
    const ArmourEdit edit = SetArmourPosition(Design, index, sender->value());
    if (edit.Refused()) {
        ArmourUpdating = 1;
        sender->setValue(Design.Armour[index]);
        ArmourUpdating = wasUpdating;
        const char* message = ArmourMessage(edit.Result);
        if (wasUpdating == 0 && *message != '\0') Log.Add("%s", message);
        return;
    }
    if (edit.Partner >= 0) UpdateArmourDisplay(edit.Partner);
    UpdateArmourDisplay(index);
    ArmourAllocated = PlacedArmour(Design);
    ShowPoints();
    ArmourUpdating = wasUpdating;
}

void TFormMech::UpdateArmourDisplay(int32_t armourIndex) {
    if (armourIndex < 0 || armourIndex >= ArmourCount) return;
    const int32_t wasUpdating = ArmourUpdating;
    ArmourUpdating = 1;
    ScrollBars[armourIndex]->setValue(Design.Armour[armourIndex]);
    ArmourUpdating = wasUpdating;
    ShowSummary(armourIndex >= LocationCount ? FrontRearPartner(armourIndex) : armourIndex);
}

void TFormMech::RemoveArmourPoints(int32_t n) {
    if (!kestrel::RemoveArmourPoints(Design, n)) Log.Add("%s", RemoveTooMuchArmourMessage);
    for (int32_t i = 0; i < ArmourCount; ++i)
        UpdateArmourDisplay(i);
}

void TFormMech::ButtonAMaxClick() {
    MaxArmour(Design);
    RefreshAll();
}

void TFormMech::BalancePair(int32_t a, int32_t b) {
    kestrel::BalancePair(Design, a, b);
    ArmourAllocated = PlacedArmour(Design);
}

void TFormMech::ButtonABalClick() {
    BalanceArmour(Design);
    RefreshAll();
}

} // namespace kestrel
