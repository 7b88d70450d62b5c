// The texts a pointer resting on the editor's catalogue shows.
#pragma once

#include "model/MechDesign.h"

#include <QString>

namespace kestrel {

// A catalogue entry's values from its table: tons, slots, damage, heat, the four ranges and the
// shots per ton, and the tons and slots it takes in the design where those differ (a hatchet by
// the design's tonnage, a launcher with its Artemis). Empty for a name that is no entry.
QString CatalogueToolTip(const MechDesign& design, const QString& name);

} // namespace kestrel
