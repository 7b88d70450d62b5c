// Construction arithmetic: total weight, per-row weight and slots in a design, and the
// derived engine and movement values.
#pragma once

#include "model/MechDesign.h"

namespace kestrel {

// a * b, snapped to the whole or short decimal number it stands for when the binary
// product only misses it by rounding (30 * 0.1 is 3, not 3.0000000000000004).
double DecimalProduct(double a, double b);
// Smallest whole n >= 0 with 5n >= x: targeting computer tons for x tons of weapons.
int32_t FifthsUp(double x);

int32_t EngineRating(const MechDesign& d);
int32_t EngineHeatSinks(const MechDesign& d);
// Slots of one double heat sink of the design's tech base, whether or not it has them.
int32_t DoubleHeatSinkSlots(const MechDesign& d);
int32_t SlotsPerHeatSink(const MechDesign& d);
int32_t RunMPFor(int32_t walkMP);

double ComputeWeight(const MechDesign& d);
double ItemTons(const MechDesign& d, int32_t row);
int32_t ItemSlots(const MechDesign& d, int32_t row);
double DirectFireTons(const MechDesign& d);
// Armour points the design's armour tonnage buys: 16 a ton, more with Ferro-Fibrous, rounded
// to the nearest point with a half rounding down.
int32_t ArmourPoints(const MechDesign& d);
// True when a mounted weapon of this row counts towards the targeting computer.
bool IsDirectFireRow(const MechDesign& d, int32_t row);

} // namespace kestrel
