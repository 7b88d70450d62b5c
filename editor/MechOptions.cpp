// Construction options: Endo Steel, Ferro-Fibrous, XL engine, double heat sinks, Artemis, TSM.
// The model switches the option; a refused box is set back, which runs its handler again with
// the design's own state and changes nothing.
#include "editor/Mech.h"

#include "model/Options.h"

#include <QCheckBox>

namespace kestrel {

void TFormMech::SwitchOption(QCheckBox* box, uint32_t flag) {
    const EditOutcome outcome = SetOption(Design, flag, box->isChecked());
    if (!outcome.Changed && !outcome.Message.empty()) {
        Log.Add("%s", outcome.Message.c_str());
        box->setChecked(Design.Has(flag));
        return;
    }
    ShowOutcome(outcome);
}

void TFormMech::CheckEndoClick() {
    SwitchOption(CheckEndo, FlagEndo);
}

void TFormMech::CheckFeFiClick() {
    SwitchOption(CheckFeFi, FlagFerro);
}

void TFormMech::CheckXLClick() {
    SwitchOption(CheckXL, FlagXL);
}

void TFormMech::CheckDSHSClick() {
    SwitchOption(CheckDSHS, FlagDSHS);
}

void TFormMech::CheckArtSClick() {
    SwitchOption(CheckArtS, FlagArtemisS);
}

void TFormMech::CheckArtLClick() {
    SwitchOption(CheckArtL, FlagArtemisL);
}

void TFormMech::CheckTSMClick() {
    SwitchOption(CheckTSM, FlagTSM);
}

} // namespace kestrel
