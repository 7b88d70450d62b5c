// The shown editor the editor benchmarks time their edits in.
#pragma once

#include "editor/Mech.h"
#include "model/MechDesign.h"

#include <QCoreApplication>

namespace kestrel::bench {

// An editor on the offscreen platform holding the design that build makes, shown and painted
// once, so that the first timed edit does not pay for the first paint.
struct ShownEditor {
    explicit ShownEditor(void (*build)(MechDesign&)) {
        build(full);
        Reset();
        form.show();
        QCoreApplication::processEvents();
    }
    // Puts the full design back after an edit changed it, with no undo step behind it.
    void Reset() {
        form.Design = full;
        form.RefreshAll();
        form.Document.Stack().clear();
    }
    MechDesign full{};
    TFormMech form;
};

} // namespace kestrel::bench
