// Armour limits and the internal structure behind them.
#include "model/Armour.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace kestrel {

int32_t ArmourMaximum(const MechDesign& d, int32_t location) {
    if (!ValidLocation(location)) return 0;
    if (location == LocHD) return 9;
    // Only a damaged record holds structure this large; keep the limit inside int32.
    const int64_t maximum = 2 * int64_t{d.Internal[location]};
    return static_cast<int32_t>(std::clamp<int64_t>(maximum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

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

} // namespace kestrel
