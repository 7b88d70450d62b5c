// Everything the editor's controls show, as one text: two forms show the same when their
// snapshots are equal, and a difference reads as the control that differs.
#pragma once

#include "editor/Mech.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <string>

namespace kestrel::test {

inline std::string ControlSnapshot(const TFormMech& form) {
    std::string text;
    auto line = [&text](const std::string& name, const QString& value) {
        text += name + ": " + value.toStdString() + "\n";
    };
    line("name", form.EditName->text());
    for (const QLabel* label : {form.LabelWeight, form.LabelMP, form.LabelRun, form.LabelArmour,
                                form.LabelPoints, form.LabelSinks})
        line("label", label->text());
    for (const UpDown* spin : {form.SpinWeight, form.SpinMP, form.SpinSinks, form.SpinArmour})
        line("spin", QString::number(spin->Position()));
    for (int i = 0; i < ArmourCount; ++i) {
        const QScrollBar* bar = form.ScrollBars[i];
        line("bar " + std::to_string(i),
             QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum()));
    }
    for (const QCheckBox* box :
         {form.CheckLAct, form.CheckRAct, form.CheckEndo, form.CheckFeFi, form.CheckXL,
          form.CheckDSHS, form.CheckArtS, form.CheckArtL, form.CheckTSM, form.CheckQuad})
        line(
            box->text().toStdString(),
            QStringLiteral("%1%2").arg(box->checkState()).arg(box->isEnabled() ? "" : " disabled"));
    for (int loc = 0; loc < LocationCount; ++loc) {
        const LocationList* list = form.Boxes[loc];
        for (int i = 0; i < list->Count(); ++i)
            line("list " + std::to_string(loc), list->Line(i));
    }
    line("points", QStringLiteral("%1 of %2").arg(form.ArmourAllocated).arg(form.ArmourAvailable));
    return text;
}

} // namespace kestrel::test
