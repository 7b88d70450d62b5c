// Armour of the design: how much armour each location and each armour bar may carry, the
// internal structure that sets those limits, and the rules by which armour points are placed,
// taken away, filled ("Max"), levelled ("Balance") and clamped after a tonnage change.
#pragma once

#include "model/MechDesign.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace kestrel {

// Rear armour of a side torso and of the centre torso never exceeds these, whatever the tonnage.
constexpr int32_t SideRearLimit = 22;
constexpr int32_t CentreRearLimit = 28;
// The most armour the armour control offers, in half-ton lots.
constexpr int32_t MaxArmourLots = 100;

// Most armour points a body location may carry, front and rear together: 9 on the head,
// twice the internal structure elsewhere; 0 for an index that is no location.
inline int32_t ArmourMaximum(const MechDesign& d, int32_t location) {
    if (!ValidLocation(location)) return 0;
    if (location == LocHD) return 9;
    // Only a damaged record holds structure this large; keep the limit inside int32.
    const int64_t maximum = 2 * int64_t{d.Internal[location]};
    return static_cast<int32_t>(std::clamp<int64_t>(maximum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
// The maximum of an armour bar (0..10): a rear bar shares the limit of its torso location.
int32_t ArmourBarMaximum(const MechDesign& d, int32_t armourIndex);
// Sets the internal structure from the tonnage and the layout, as a change of either needs;
// true when any location's structure changed.
bool UpdateInternalStructure(MechDesign& d);

// Armour points placed on the eleven positions.
int32_t PlacedArmour(const MechDesign& d);

// What became of a new value for one armour position.
enum class ArmourResult : int32_t {
    Accepted = 0,    // the position took the value (a torso partner may have given up points)
    Exchanged = 1,   // the points came from the torso partner; the total is unchanged
    OutOfLimits = 2, // a rear position above its fixed limit, or below 0; nothing is said
    NoPoints = 3,    // not enough points bought, and the partner cannot give them
    OverMaximum = 4, // front and rear together above the location maximum
};
struct ArmourEdit {
    ArmourResult Result = ArmourResult::Accepted;
    // The torso partner whose armour changed as well, or -1.
    int32_t Partner = -1;
    bool Refused() const {
        return Result != ArmourResult::Accepted && Result != ArmourResult::Exchanged;
    }
};
// Sets armour position index (0..10) to value, as the position's bar asks: within the points
// bought, moving points between the front and the rear of a torso when none are left, and
// taking from the partner what front and rear together would exceed. A refusal changes nothing.
ArmourEdit SetArmourPosition(MechDesign& d, int32_t index, int32_t value);
// The log text of a refusal; empty for one that is not logged.
const char* ArmourMessage(ArmourResult result);

inline constexpr const char* RemoveTooMuchArmourMessage =
    "Wierdness: trying to remove more armour than possible";
// Takes n placed points away, one at a time round the positions HD, LA, LT, CT, RT, RA, LL, RL,
// LR, CR, RR. Asked for more than is placed, it clears all armour and the armour tonnage and
// returns false.
bool RemoveArmourPoints(MechDesign& d, int32_t n);
// Takes away the placed points beyond those the armour tonnage buys, as RemoveArmourPoints
// does; true when there were any.
bool RemoveUnboughtPoints(MechDesign& d);

// Armour points the eleven positions hold together: each location's maximum, a torso's front
// and rear sharing theirs.
int32_t ArmourCapacity(const MechDesign& d);
// "Max": buys the fewest half tons that bring the points bought up to ArmourCapacity, never more
// than the free weight allows nor beyond the armour control's maximum, and places points round
// the front positions from CT; rear armour is never filled, so the points left unplaced wait
// for the rear bars.
void MaxArmour(MechDesign& d);
// Levels two front positions with the points to spare, or by moving points from the stronger
// side to the weaker when too few are spare.
void BalancePair(MechDesign& d, int32_t a, int32_t b);
// "Balance": the arms, the legs, then the side torsos; a side torso left above its maximum
// gives up the excess from its rear first, then from its front.
void BalanceArmour(MechDesign& d);
// Brings every location within its maximum after the structure changed, as lowering the bars'
// maxima does: a front above the maximum takes it and loses the rear, a rear above it takes it
// and loses the front, and a torso still above it keeps the maximum as front armour only.
// Returns the armour positions that changed, a torso's rear before its front.
std::vector<int32_t> ClampArmour(MechDesign& d);

} // namespace kestrel
