// Armour limits, the internal structure behind them, and the placing of armour points.
#include "model/Armour.h"

#include "model/Weight.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>

namespace kestrel {

int32_t ArmourBarMaximum(const MechDesign& d, int32_t armourIndex) {
    const int32_t location =
        armourIndex >= LocationCount ? FrontRearPartner(armourIndex) : armourIndex;
    return ArmourMaximum(d, location);
}

bool UpdateInternalStructure(MechDesign& d) {
    int32_t before[LocationCount];
    std::copy(std::begin(d.Internal), std::end(d.Internal), before);
    ResetInternal(d);
    return !std::equal(std::begin(d.Internal), std::end(d.Internal), before);
}

int32_t PlacedArmour(const MechDesign& d) {
    return std::accumulate(std::begin(d.Armour), std::end(d.Armour), 0);
}

namespace {

int32_t RearLimit(int32_t index) {
    if (index == ArmLR || index == ArmRR) return SideRearLimit;
    if (index == ArmCR) return CentreRearLimit;
    return std::numeric_limits<int32_t>::max();
}

int32_t SparePoints(const MechDesign& d) {
    return std::max(ArmourPoints(d) - PlacedArmour(d), 0);
}

} // namespace

ArmourEdit SetArmourPosition(MechDesign& d, int32_t index, int32_t value) {
    if (index < 0 || index >= ArmourCount || value < 0 || value > RearLimit(index))
        return {ArmourResult::OutOfLimits};
    int32_t* armour = d.Armour;
    const int32_t partner = FrontRearPartner(index);
    const int32_t delta = value - armour[index];

    // Lowering a position always fits; raising it needs points bought, or the partner's.
    if (delta > 0 && PlacedArmour(d) + delta > ArmourPoints(d)) {
        if (partner < 0 || armour[partner] < delta) return {ArmourResult::NoPoints};
        armour[partner] -= delta;
        armour[index] = value;
        return {ArmourResult::Exchanged, partner};
    }

    const int32_t maximum = ArmourBarMaximum(d, index);
    int32_t changedPartner = -1;
    if (partner < 0) {
        if (value > maximum) return {ArmourResult::OverMaximum};
    } else if (const int32_t excess = armour[partner] + value - maximum; excess > 0) {
        if (armour[partner] < excess) return {ArmourResult::OverMaximum};
        armour[partner] -= excess;
        changedPartner = partner;
    }
    armour[index] = value;
    return {ArmourResult::Accepted, changedPartner};
}

const char* ArmourMessage(ArmourResult result) {
    switch (result) {
    case ArmourResult::NoPoints:
        return "Allocate more armour points";
    case ArmourResult::OverMaximum:
        return "Total armour exceeds location maximum";
    default:
        return "";
    }
}

bool RemoveArmourPoints(MechDesign& d, int32_t n) {
    if (n <= 0) return true;
    if (PlacedArmour(d) < n) {
        std::fill(std::begin(d.Armour), std::end(d.Armour), 0);
        d.ArmourTons = 0.0;
        d.Weight = ComputeWeight(d);
        return false;
    }
    for (int32_t i = 0; n > 0; i = (i + 1) % ArmourCount) {
        if (d.Armour[i] == 0) continue;
        --d.Armour[i];
        --n;
    }
    return true;
}

bool RemoveUnboughtPoints(MechDesign& d) {
    const int32_t surplus = PlacedArmour(d) - ArmourPoints(d);
    if (surplus <= 0) return false;
    // Fewer points than placed can only come from the placed ones, so this always succeeds.
    (void)RemoveArmourPoints(d, surplus);
    return true;
}

int32_t ArmourCapacity(const MechDesign& d) {
    int32_t capacity = 0;
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        capacity += ArmourMaximum(d, loc);
    return capacity;
}

namespace {

// Half tons of armour that bring the points bought up to what the positions hold, within the
// free weight and as far as the armour control reaches: points no position could take would
// only be weight.
double ArmourToBuy(const MechDesign& d) {
    const int32_t capacity = ArmourCapacity(d);
    MechDesign bought = d;
    double extra = 0.0;
    while (ArmourPoints(bought) < capacity && d.Weight + extra + 0.5 <= d.Tonnage &&
           (d.ArmourTons + extra + 0.5) * 2.0 <= MaxArmourLots) {
        extra += 0.5;
        bought.ArmourTons = d.ArmourTons + extra;
    }
    return extra;
}

} // namespace

void MaxArmour(MechDesign& d) {
    // 1. The half tons to buy.
    d.Weight = ComputeWeight(d);
    const double extra = ArmourToBuy(d);

    // 2. Room of each front position; a torso keeps what its rear already holds.
    int32_t cap[LocationCount];
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t rear = FrontRearPartner(loc);
        cap[loc] = ArmourMaximum(d, loc) - (rear >= 0 ? d.Armour[rear] : 0);
    }

    // 3-5. Buy it, then place the points round the front positions from the centre torso.
    d.ArmourTons += extra;
    int32_t toPlace = ArmourPoints(d) - PlacedArmour(d);
    constexpr int32_t order[LocationCount] = {LocCT, LocRT, LocRA, LocLL,
                                              LocRL, LocHD, LocLA, LocLT};
    for (int32_t i = 0, fullInARow = 0; toPlace > 0 && fullInARow < LocationCount;
         i = (i + 1) % LocationCount) {
        const int32_t loc = order[i];
        if (d.Armour[loc] >= cap[loc]) {
            ++fullInARow;
            continue;
        }
        ++d.Armour[loc];
        --toPlace;
        fullInARow = 0;
    }
    d.Weight = ComputeWeight(d);
}

void BalancePair(MechDesign& d, int32_t a, int32_t b) {
    const int32_t spare = SparePoints(d);
    const int32_t low = d.Armour[a] <= d.Armour[b] ? a : b;
    const int32_t high = low == a ? b : a;
    const int32_t difference = d.Armour[high] - d.Armour[low];
    if (spare >= difference) {
        d.Armour[low] += difference;
        return;
    }
    // Too few to spare: the stronger side gives up points, and keeps the odd one.
    const int32_t total = d.Armour[low] + spare + d.Armour[high];
    d.Armour[low] = total / 2;
    d.Armour[high] = total - total / 2;
}

void BalanceArmour(MechDesign& d) {
    BalancePair(d, LocLA, LocRA);
    BalancePair(d, LocLL, LocRL);
    BalancePair(d, LocLT, LocRT);
    // Levelling compares front armour only; a side torso whose rear differs can end up above
    // the maximum that front and rear share.
    for (int32_t loc : {LocLT, LocRT}) {
        const int32_t rear = FrontRearPartner(loc);
        int32_t excess = d.Armour[loc] + d.Armour[rear] - ArmourMaximum(d, loc);
        if (excess <= 0) continue;
        const int32_t fromRear = std::min(excess, d.Armour[rear]);
        d.Armour[rear] -= fromRear;
        excess -= fromRear;
        d.Armour[loc] -= excess;
    }
}

std::vector<int32_t> ClampArmour(MechDesign& d) {
    std::vector<int32_t> changed;
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t limit = ArmourMaximum(d, loc);
        const int32_t rear = FrontRearPartner(loc);
        if (rear < 0) {
            if (d.Armour[loc] > limit) {
                d.Armour[loc] = limit;
                changed.push_back(loc);
            }
            continue;
        }
        int32_t front = d.Armour[loc];
        int32_t back = d.Armour[rear];
        if (front > limit) { // the front bar drops to its maximum and takes the rear's points
            front = limit;
            back = 0;
        } else if (back > limit) { // the rear bar drops, and front and rear share the maximum
            back = limit;
            front = 0;
        }
        if (front + back > limit) {
            front = limit;
            back = 0;
        }
        if (back != d.Armour[rear]) changed.push_back(rear);
        if (front != d.Armour[loc]) changed.push_back(loc);
        d.Armour[loc] = front;
        d.Armour[rear] = back;
    }
    return changed;
}

} // namespace kestrel
