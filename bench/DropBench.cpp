// A drop on a location list with the refresh of every control that follows it, on a full
// 100-ton design in a shown editor on the offscreen platform.
//   drop_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// MoveDrop moves a laser from one arm to the other and back, one drop an iteration;
// CatalogueDrop drops a laser from the catalogue on a fresh copy of the design each time;
// MoveDropAndPaint also lets the lists repaint before the next drop.
#include "BenchDesigns.h"
#include "BenchEditor.h"
#include "editor/Mech.h"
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

// 100 tons at walk 3, armour at every maximum, and weapons in every location up to one free
// slot and one ton short of the tonnage.
void FullDesign(MechDesign& d) {
    NewDesign(d, TechIS, ForLoading::No);
    SetName(d, "Full");
    d.Tonnage = 100;
    d.WalkMP = 3;
    d.RunMP = RunMPFor(3);
    ResetSlots(d);
    ResetInternal(d);
    ArmourAtMaximum(d, 19.5, 10);
    Mount(d, "AC/20", LocRT);
    Mount(d, "AC/20", LocRT, ModeAmmo);
    Mount(d, "LRM 20", LocLT);
    Mount(d, "LRM 20", LocLT, ModeAmmo);
    Mount(d, "Jumpjet", LocLL);
    Mount(d, "Jumpjet", LocRL);
    for (int32_t loc : {LocLA, LocRA, LocLT, LocCT, LocRT, LocHD}) {
        while (d.FreeSlots[loc] > 1 && d.Weight + 2.0 <= d.Tonnage)
            Mount(d, "Medium Laser", loc);
    }
}

// The first laser of a list and the list it goes to.
int32_t LaserLine(const MechDesign& d, int32_t location) {
    const int32_t capacity = SlotCapacity(d, location);
    for (int32_t line = 0; line < capacity; ++line) {
        const int32_t code = d.Slots[location][line];
        if ((code & ItemBit) != 0 &&
            StartsWith(ItemName(d, code & ~(ItemBit | PodBit)), "Medium Laser"))
            return line;
    }
    return -1;
}

void MoveBackAndForth(benchmark::State& state, bool paint) {
    ShownEditor editor(FullDesign);
    TFormMech& form = editor.form;
    int32_t from = LocLA;
    int32_t to = LocRA;
    for (auto _ : state) {
        LocationList* box = form.Boxes[from];
        box->SetItemIndex(LaserLine(form.Design, from));
        form.BoxMouseDown(box, Qt::LeftButton);
        form.BoxDragDrop(form.Boxes[to], nullptr, 0, 0);
        if (paint) QCoreApplication::processEvents();
        std::swap(from, to);
    }
    // Every drop moved the laser: the arms end as they began or swapped by one laser.
    const int32_t la = form.Design.FreeSlots[LocLA];
    if (la != 1 && la != 2) state.SkipWithError("a drop was refused");
    if (form.Log.LineCount != 0) state.SkipWithError(form.Log.Lines[0]->c_str());
}

void MoveDrop(benchmark::State& state) {
    MoveBackAndForth(state, false);
}
BENCHMARK(MoveDrop);

void MoveDropAndPaint(benchmark::State& state) {
    MoveBackAndForth(state, true);
}
BENCHMARK(MoveDropAndPaint);

void CatalogueDrop(benchmark::State& state) {
    ShownEditor editor(FullDesign);
    TFormMech& form = editor.form;
    const MechDesign full = form.Design;
    form.Tree->SetCurrent(form.Tree->Find(QString::fromLatin1("Medium Laser")));
    for (auto _ : state) {
        form.Design = full;
        form.TreeStartDrag();
        form.BoxDragDrop(form.Boxes[LocLA], nullptr, 0, 0);
    }
    if (form.Design.FreeSlots[LocLA] != 0) state.SkipWithError("the drop was refused");
}
BENCHMARK(CatalogueDrop);

} // namespace
