// A tonnage change from 20 to 100 tons on a full design, through the weight control's own
// handler and the refresh it ends in, in a shown editor on the offscreen platform; beside it, in
// the same run, the floors it is measured against.
//   tonnage_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// TonnageChange/Refresh: SpinWeight goes from 20 to 100 in one step (EditWeightChange: the model's
// tonnage edit with its MASC resize and heat sinks absorbed by the engine, the lists it changed,
// the armour bars, the clamp and the labels); the design is put back untimed.
// TonnageChange/RefreshAndPaint: the same, and the event loop then repaints what changed.
// RefreshAllFloor: RefreshAll of the same full design, the least any edit that shows itself
// costs. ModelOnly: the model's tonnage edit without any control.
// UndoTonnage/Undo and /Redo: that one step undone (the 20-ton design put back and shown again
// with RefreshAll) and redone (the 100-ton design shown again), the other direction untimed;
// ...AndPaint: and the event loop then repaints what changed.
#include "BenchDesigns.h"
#include "BenchEditor.h"
#include "editor/Mech.h"
#include "model/Chassis.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace kestrel;
using bench::ArmourAtMaximum;
using bench::Mount;
using bench::ShownEditor;

// 20 tons at walk 1: the ten heat sinks in the side torsos, armour at every maximum, a MASC
// with room to grow, a jump jet, and Small Lasers up to the tonnage.
void FullDesign(MechDesign& d) {
    NewDesign(d, TechIS, ForLoading::No);
    SetName(d, "Full");
    ArmourAtMaximum(d, 4.5, 2);
    Mount(d, "MASC", LocLT);
    Mount(d, "Jumpjet", LocLL);
    for (int32_t loc : {LocLA, LocRA, LocRT, LocCT, LocHD, LocRL}) {
        while (d.FreeSlots[loc] > 0 && d.Weight + 0.5 <= d.Tonnage)
            Mount(d, "Small Laser", loc);
    }
    if (d.Weight != d.Tonnage) std::abort();
}

void TonnageChange(benchmark::State& state, bool paint) {
    ShownEditor editor(FullDesign);
    TFormMech& form = editor.form;
    for (auto _ : state) {
        form.SpinWeight->SetPosition(100);
        if (paint) QCoreApplication::processEvents();
        state.PauseTiming();
        if (form.Design.Tonnage != 100.0 || form.Log.LineCount != 0) {
            state.SkipWithError("the tonnage change was refused");
            break;
        }
        editor.Reset();
        if (paint) QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(TonnageChange, Refresh, false);
BENCHMARK_CAPTURE(TonnageChange, RefreshAndPaint, true);

void RefreshAllFloor(benchmark::State& state) {
    ShownEditor editor(FullDesign);
    for (auto _ : state)
        editor.form.RefreshAll();
}
BENCHMARK(RefreshAllFloor);

void ModelOnly(benchmark::State& state) {
    MechDesign full;
    FullDesign(full);
    MechDesign d = full;
    for (auto _ : state) {
        const ChassisOutcome outcome = SetTonnage(d, 100);
        benchmark::DoNotOptimize(outcome);
        state.PauseTiming();
        if (outcome.Refused()) {
            state.SkipWithError("the tonnage change was refused");
            break;
        }
        d = full;
        state.ResumeTiming();
    }
}
BENCHMARK(ModelOnly);

void UndoTonnage(benchmark::State& state, bool redo, bool paint) {
    ShownEditor editor(FullDesign);
    TFormMech& form = editor.form;
    DesignDocument& document = form.Document;
    document.Stack().clear();
    form.SpinWeight->SetPosition(100);
    if (document.Stack().count() != 1) {
        state.SkipWithError("the tonnage change made no single step");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            document.Undo();
            if (paint) QCoreApplication::processEvents();
            state.ResumeTiming();
            document.Redo();
        } else {
            document.Undo();
        }
        if (paint) QCoreApplication::processEvents();
        state.PauseTiming();
        if (form.Design.Tonnage != (redo ? 100.0 : 20.0) || form.Log.LineCount != 0) {
            state.SkipWithError("the step did not give back its design");
            break;
        }
        if (!redo) document.Redo();
        if (paint) QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(UndoTonnage, Undo, false, false);
BENCHMARK_CAPTURE(UndoTonnage, Redo, true, false);
BENCHMARK_CAPTURE(UndoTonnage, UndoAndPaint, false, true);
BENCHMARK_CAPTURE(UndoTonnage, RedoAndPaint, true, true);

} // namespace
