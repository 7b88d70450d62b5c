// The rules of which options may change, the arm shapes, and each option's switch.
#include "model/Options.h"

#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Limbs.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <array>

namespace kestrel {

namespace {

const char* TooHeavyMessage() {
    return ChassisMessage(ChassisResult::TooHeavy);
}

// An option change reaches the weight, the points, the flags and the lists.
EditOutcome AllChanged() {
    return EditOutcome::ChangedAll();
}

// Clears the flag of an option that saves weight, unless the design would then pass its
// tonnage; the weight follows.
bool ClearIfLightEnough(MechDesign& d, uint32_t flag) {
    d.Flags &= ~flag;
    const double weight = ComputeWeight(d);
    if (weight > d.Tonnage) {
        d.Flags |= flag;
        return false;
    }
    d.Weight = weight;
    return true;
}

// Endo Steel only reserves free slots; it saves weight, so it may not go when that is needed.
EditOutcome SetEndo(MechDesign& d, bool on) {
    if (on) {
        if (SpareCriticals(d) < StructureReserve(d))
            return EditOutcome::Refused("No room for endo-steel");
        d.Flags |= FlagEndo;
        d.Weight = ComputeWeight(d);
        return AllChanged();
    }
    if (!ClearIfLightEnough(d, FlagEndo)) return EditOutcome::Refused(TooHeavyMessage());
    return AllChanged();
}

EditOutcome SetFerro(MechDesign& d, bool on) {
    if (on) {
        if (SpareCriticals(d) < StructureReserve(d))
            return EditOutcome::Refused("No room for ferro-fibrous armour");
        d.Flags |= FlagFerro;
        return AllChanged();
    }
    d.Flags &= ~FlagFerro;
    RemoveUnboughtPoints(d);
    return AllChanged();
}

// An XL engine's side-torso slots: the unmarked ones go first, then pod-marked ones.
void ClearEngineSlots(MechDesign& d, int32_t location, int32_t count) {
    const int32_t plain = ClearSlots(d, location, count, SlotEngine);
    ClearSlots(d, location, count - plain, SlotEngine | PodBit);
}

EditOutcome SetXL(MechDesign& d, bool on) {
    const int32_t per = XLSideSlots(d);
    if (on) {
        if (d.FreeSlots[LocLT] < per || d.FreeSlots[LocRT] < per || SpareCriticals(d) < 2 * per)
            return EditOutcome::Refused("No room for XL engine");
        d.Flags |= FlagXL;
        FillSlots(d, LocLT, per, SlotEngine);
        FillSlots(d, LocRT, per, SlotEngine);
        d.Weight = ComputeWeight(d);
        return AllChanged();
    }
    if (!ClearIfLightEnough(d, FlagXL)) return EditOutcome::Refused(TooHeavyMessage());
    ClearEngineSlots(d, LocLT, per);
    ClearEngineSlots(d, LocRT, per);
    return AllChanged();
}

// Rewrites the Heat Sink slots of every location, unmarked and pod-mounted alike, each keeping
// its mark: n slots become n * multiply / divide, after the location's other contents.
void RewriteHeatSinks(MechDesign& d, int32_t multiply, int32_t divide) {
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t code : {int32_t{SlotHeatSink}, SlotHeatSink | PodBit}) {
            const int32_t n = ClearSlots(d, loc, MaxSlots, code);
            FillSlots(d, loc, n * multiply / divide, code);
        }
    }
}

EditOutcome SetDSHS(MechDesign& d, bool on) {
    const int32_t per = DoubleHeatSinkSlots(d);
    if (on) {
        // Each location must hold its own heat sinks' growth, and all of it together must leave
        // the slots Endo Steel, Ferro-Fibrous and TSM reserve.
        int32_t growth = 0;
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const int32_t more = (per - 1) * CountEitherMark(d, loc, SlotHeatSink);
            if (d.FreeSlots[loc] < more) return EditOutcome::Refused("Cannot fit DS heatsinks");
            growth += more;
        }
        if (SpareCriticals(d) < growth) return EditOutcome::Refused("Cannot fit DS heatsinks");
        RewriteHeatSinks(d, per, 1);
        d.Flags |= FlagDSHS;
        return AllChanged();
    }
    RewriteHeatSinks(d, 1, per);
    d.Flags &= ~FlagDSHS;
    return AllChanged();
}

// A mounted launcher of the kind and where its first slots are.
struct Launcher {
    int32_t Code = 0; // its slot code, pod mark included
    int32_t Location = -1;
};

std::array<Launcher, MaxItems> FindLaunchers(const MechDesign& d, const char* prefix,
                                             int32_t& count) {
    std::array<Launcher, MaxItems> launchers{};
    count = 0;
    for (int32_t k = 0; k < d.ItemCount && k < MaxItems; ++k) {
        const ItemEntry& item = d.Items[k];
        if (item.Row == FreeItem || (item.Row & AmmoBit) != 0) continue;
        if (!StartsWith(ItemName(d, k), prefix)) continue;
        int32_t code = ItemBit | k;
        int32_t loc = FindLocation(d, code);
        if (loc < 0) {
            code |= PodBit;
            loc = FindLocation(d, code);
        }
        if (loc < 0) continue;
        launchers[count++] = {code, loc};
    }
    return launchers;
}

EditOutcome SetArtemis(MechDesign& d, uint32_t flag, bool on) {
    const bool srm = flag == FlagArtemisS;
    const int32_t artemis = srm ? SlotArtemisS : SlotArtemisL;
    if (!on) {
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            ClearSlots(d, loc, MaxSlots, artemis);
            ClearSlots(d, loc, MaxSlots, artemis | PodBit);
        }
        d.Flags &= ~flag;
        d.Weight = ComputeWeight(d);
        return AllChanged();
    }

    int32_t n = 0;
    const auto launchers = FindLaunchers(d, srm ? "SRM" : "LRM", n);
    if (d.Weight + n > d.Tonnage) return EditOutcome::Refused(TooHeavyMessage());
    if (SpareCriticals(d) < n) return EditOutcome::Refused("No room for artemis units");
    int32_t perLocation[LocationCount] = {};
    for (int32_t i = 0; i < n; ++i)
        ++perLocation[launchers[i].Location];
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        if (d.FreeSlots[loc] < perLocation[loc])
            return EditOutcome::Refused("No room for artemis units");
    }
    // The unit goes directly in front of its launcher, after the location's other contents.
    for (int32_t i = 0; i < n; ++i) {
        const auto [code, loc] = launchers[i];
        const int32_t m = ClearSlots(d, loc, MaxSlots, code);
        FillSlots(d, loc, 1, artemis | (code & PodBit));
        FillSlots(d, loc, m, code);
    }
    d.Flags |= flag;
    d.Weight = ComputeWeight(d);
    return AllChanged();
}

EditOutcome SetTSM(MechDesign& d, bool on) {
    if (on) {
        // The room test comes first, so a design short of room hears about the room.
        if (SpareCriticals(d) < TSMReserve) return EditOutcome::Refused("No room for TSM");
        if (d.Has(FlagMASC)) return EditOutcome::Refused("TSM is incompatible with MASC");
        d.Flags |= FlagTSM;
        return AllChanged();
    }
    d.Flags &= ~FlagTSM;
    return AllChanged();
}

} // namespace

bool OptionSwitchable(const MechDesign& d, uint32_t flag) {
    if (flag == FlagQuad) return true;
    if (d.Has(Flag3025)) return false;
    return !(flag == FlagTSM && d.Has(FlagClan));
}

bool ArmActuatorsSwitchable(const MechDesign& d) {
    return !d.Has(FlagQuad);
}

ArmShape ArmActuators(const MechDesign& d, int32_t arm) {
    if (d.Has(FlagQuad) || (arm != LocLA && arm != LocRA)) return ArmShape::Full;
    const ArmActuatorSlots actuators = ArmActuatorsOf(d, arm);
    if (!actuators.HasLowerArm()) return ArmShape::NoLowerArm;
    return actuators.HasHand() ? ArmShape::Full : ArmShape::NoHand;
}

int32_t StructureReserve(const MechDesign& d) {
    return d.Has(FlagClan) ? 7 : 14;
}

EditOutcome SetOption(MechDesign& d, uint32_t flag, bool on) {
    if (d.Has(flag) == on) return EditOutcome::None();
    switch (flag) {
    case FlagEndo:
        return SetEndo(d, on);
    case FlagFerro:
        return SetFerro(d, on);
    case FlagXL:
        return SetXL(d, on);
    case FlagDSHS:
        return SetDSHS(d, on);
    case FlagArtemisS:
    case FlagArtemisL:
        return SetArtemis(d, flag, on);
    case FlagTSM:
        return SetTSM(d, on);
    default:
        return EditOutcome::None();
    }
}

} // namespace kestrel
