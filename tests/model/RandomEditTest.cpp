// Long random edit sequences on random designs; after every step the design must be
// consistent, and a refused step must leave it unchanged to the byte.
#include "Invariants.h"

#include "model/Armour.h"
#include "model/Chassis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kestrel;
using kestrel::testing::DesignIsConsistent;

namespace {

class RandomEdits {
  public:
    explicit RandomEdits(uint32_t seed) : rng_(seed) {}

    void MakeDesign() {
        const int32_t tech = Pick(0, 2);
        NewDesign(d_, tech, ForLoading::No);
        d_.Tonnage = 5 * Pick(4, 20);
        d_.WalkMP = Pick(1, 400 / static_cast<int32_t>(d_.Tonnage));
        d_.RunMP = RunMPFor(d_.WalkMP);
        if (Chance(3)) d_.Flags |= FlagQuad;
        if (tech != Tech3025 && Chance(2)) {
            const uint32_t options[] = {FlagEndo,     FlagFerro, FlagDSHS, FlagArtemisS,
                                        FlagArtemisL, FlagXL,    FlagTSM};
            for (uint32_t option : options) {
                if (Chance(2) && !(option == FlagTSM && tech == TechClan)) d_.Flags |= option;
            }
        }
        ResetSlots(d_);
        ResetInternal(d_);
        if (d_.Has(FlagXL)) {
            FillSlots(d_, LocLT, XLSideSlots(d_), SlotEngine);
            FillSlots(d_, LocRT, XLSideSlots(d_), SlotEngine);
        }
        if (!kestrel::testing::PlaceHeatSinks(d_)) {
            d_.Flags &= ~FlagDSHS;
            ASSERT_TRUE(kestrel::testing::PlaceHeatSinks(d_));
        }
        // Options whose reserve does not fit go, as their switches would have refused them.
        for (uint32_t option : {FlagTSM, FlagFerro, FlagEndo}) {
            if (SpareCriticals(d_) < 0) d_.Flags &= ~option;
        }
        SetGroupBounds(d_);
        d_.Weight = ComputeWeight(d_);
        ASSERT_TRUE(DesignIsConsistent(d_)) << "fresh random design";
        ASSERT_TRUE(kestrel::testing::EditKeptRules(d_)) << "fresh random design";
    }

    void Step() {
        MechDesign before;
        std::memcpy(&before, &d_, sizeof d_);
        std::string what;
        Result result = ResultOk;
        const bool withinTonnage = d_.Weight <= d_.Tonnage;
        switch (Pick(0, 13)) {
        case 0:
        case 1:
        case 2:
        case 3:
            result = Add(what);
            break;
        case 4:
        case 5:
            result = Move(what);
            break;
        case 6:
        case 7:
            result = Remove(what);
            break;
        case 10:
        case 11:
            if (Chassis(what)) result = ResultNoRoom;
            break;
        case 12:
        case 13:
            if (Armour(what)) result = ResultNoRoom;
            break;
        default:
            Pod(what);
            break;
        }
        ++steps_;
        if (withinTonnage) {
            ASSERT_LE(d_.Weight, d_.Tonnage) << "after " << what;
        }
        ASSERT_NO_FATAL_FAILURE(ArmourWithinLimits(what));
        if (IsRefusal(result)) {
            ++refusals_;
            ASSERT_EQ(std::memcmp(&before, &d_, sizeof d_), 0) << "refused " << what;
        }
        ASSERT_TRUE(DesignIsConsistent(d_)) << "after " << what;
        ASSERT_TRUE(kestrel::testing::EditKeptRules(d_)) << "after " << what;
    }

    int32_t Steps() const { return steps_; }
    int32_t Refusals() const { return refusals_; }

  private:
    // Both ends are included, and lo must not exceed hi.
    int32_t Pick(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
    }
    // Chance(3) is true one time in three, Chance(2) half the time.
    bool Chance(int32_t oneIn) { return Pick(1, oneIn) == 1; }

    Result Add(std::string& what) {
        int32_t row = 0;
        do {
            row = Pick(0, TableRowCount(d_.Table) - 1);
        } while (std::strcmp(d_.Table[row].Name, "NULL") == 0 ||
                 std::strcmp(d_.Table[row].Name, "END") == 0);
        const char* name = d_.Table[row].Name;
        const int32_t loc = Pick(0, LocationCount - 1);
        AddMode mode = ModeItem;
        if (d_.Table[row].AmmoPerTon > 0 && Chance(3)) mode = Chance(2) ? ModeAmmo : ModeAmmoHalf;
        what = std::string("add ") + name + " to " + LocationCode(loc);
        // The editor offers a drop only where the design has the slots to spare.
        if (SpareCriticals(d_) < MountSizeOf(d_, row, mode).Slots) return ResultOk;
        const Result result = AddItem(d_, row, loc, mode);
        if (result == ResultOk && d_.Weight != ComputeWeight(d_))
            ADD_FAILURE() << "weight not stored after " << what;
        return result;
    }

    // The locations form a chain LA, LT, CT, RT, RA, read in either direction. A location counts
    // as its own neighbour, while LA and RA are not neighbours.
    static bool Adjacent(int32_t a, int32_t b) {
        const auto pair = [&](int32_t x, int32_t y) {
            return (a == x && b == y) || (a == y && b == x);
        };
        return a == b || pair(LocLA, LocLT) || pair(LocLT, LocCT) || pair(LocCT, LocRT) ||
               pair(LocRT, LocRA);
    }

    // A random occupied slot, or false.
    bool PickSlot(int32_t& loc, int32_t& line) {
        for (int tries = 0; tries < 20; ++tries) {
            loc = Pick(0, LocationCount - 1);
            const int32_t used = SlotCapacity(d_, loc) - d_.FreeSlots[loc];
            if (used > 0) {
                line = Pick(0, used - 1);
                return true;
            }
        }
        return false;
    }

    // Moves what the editor lets the player drag: a whole item with its Artemis unit, the
    // lower part of a spread weapon, a heat sink, jump jet or CASE.
    Result Move(std::string& what) {
        int32_t from = 0;
        int32_t line = 0;
        if (!PickSlot(from, line)) return ResultOk;
        const int32_t code = d_.Slots[from][line];
        int32_t count = 0;
        bool spread = false;
        bool partial = false;
        if ((code & ItemBit) != 0) {
            // The low twelve bits of an item code are its index in Items; ItemBit and PodBit lie
            // above them.
            const int32_t entry = code & 0xFFF;
            const bool ammo = (d_.Items[entry].Row & AmmoBit) != 0;
            count = ammo ? 1 : CountSlots(d_, from, code);
            const char* name = ammo ? "" : ItemName(d_, entry);
            if (IsSpreadName(name) && !ammo) {
                int32_t first = 0;
                while (d_.Slots[from][first] != code)
                    ++first;
                count -= line - first;
                spread = true;
                partial = line > first;
            }
            // The Artemis unit moves with its launcher, so a two-slot SRM 6 moves as three slots.
            if (HasArtemis(d_, name)) count += 1;
        } else if (code == SlotHeatSink) {
            count = SlotsPerHeatSink(d_);
        } else if (code == SlotJumpjet || code == SlotCase) {
            count = 1;
        } else {
            // Engine, gyro and the Artemis unit itself stay put. So do pod-marked sinks, jump jets
            // and CASE, whose codes differ by PodBit.
            return ResultOk;
        }
        const int32_t to = Pick(0, LocationCount - 1);
        if (to == from) return ResultOk;
        // A spread weapon keeps to two neighbouring locations.
        if (spread) {
            int32_t other = -1;
            for (int32_t l = 0; l < LocationCount && other < 0; ++l) {
                if (l != from && CountSlots(d_, l, code) > 0) other = l;
            }
            // An undivided weapon may go anywhere whole, but a part only next door. Once divided,
            // a part must join the other half, and a whole half must stay beside it. With an AC/20
            // in LT and LA, the LA half may go to LT or CT, but some of its lines only to LT.
            const bool allowed = other < 0 ? (!partial || Adjacent(to, from))
                                           : (partial ? to == other : Adjacent(to, other));
            if (!allowed) return ResultOk;
        }
        // A CASE only ever goes to a torso that has none.
        if (code == SlotCase &&
            ((to != LocLT && to != LocCT && to != LocRT) || CountSlots(d_, to, SlotCase) > 0))
            return ResultOk;
        what = "move " + std::to_string(code) + " x" + std::to_string(count) + " from " +
               LocationCode(from) + " to " + LocationCode(to);
        return MoveItem(d_, from, to, code, count);
    }

    Result Remove(std::string& what) {
        int32_t loc = 0;
        int32_t line = 0;
        if (!PickSlot(loc, line)) return ResultOk;
        const int32_t code = d_.Slots[loc][line];
        // Keeps the design at ten sinks or more, the same lower bound Chassis uses; PodBit is
        // masked so that marked sinks count too.
        if ((code & ~PodBit) == SlotHeatSink && d_.HeatSinks <= 10) return ResultOk;
        what = "remove " + std::to_string(code) + " from " + LocationCode(loc);
        const Result result = RemoveItem(d_, loc, code);
        // Skipped after a refusal, when the weight must stay as it was along with every other
        // byte.
        if (!IsRefusal(result)) d_.Weight = ComputeWeight(d_);
        return result;
    }

    // One chassis edit with a value its control offers; true when it was refused.
    bool Chassis(std::string& what) {
        ChassisOutcome outcome;
        switch (Pick(0, 3)) {
        case 0:
            what = "tonnage";
            outcome = SetTonnage(d_, 5 * Pick(4, 20));
            break;
        case 1:
            what = "walk";
            // Takes no account of the tonnage, unlike MakeDesign, so speeds far beyond its limit
            // of 400 are requested too.
            outcome = SetWalkMP(d_, Pick(1, 30));
            break;
        case 2:
            what = "heat sinks";
            outcome = SetHeatSinks(d_, Pick(10, 50));
            break;
        default:
            what = "armour tons";
            outcome = SetArmourLots(d_, Pick(0, MaxArmourLots));
            break;
        }
        if (!outcome.Refused() && d_.Weight != ComputeWeight(d_))
            ADD_FAILURE() << "weight not stored after " << what;
        return outcome.Refused();
    }

    // A bar moved, "Max" or "Balance"; true when the bar was refused.
    bool Armour(std::string& what) {
        // Two draws in six go to the buttons, which cannot be refused, and four to a single bar.
        switch (Pick(0, 5)) {
        case 0:
            what = "max";
            MaxArmour(d_);
            return false;
        case 1:
            what = "balance";
            BalanceArmour(d_);
            return false;
        default: {
            const int32_t index = Pick(0, ArmourCount - 1);
            what = std::string("armour ") + LocationCode(index);
            // The upper end is asked for at the design's current state, so the value lies within
            // what the bar offers at that moment.
            return SetArmourPosition(d_, index, Pick(0, ArmourBarMaximum(d_, index))).Refused();
        }
        }
    }

    void ArmourWithinLimits(const std::string& what) {
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            // Front and rear share one maximum, so they are added before comparing; a negative
            // partner means the location has no rear.
            const int32_t rear = FrontRearPartner(loc);
            ASSERT_LE(d_.Armour[loc] + (rear >= 0 ? d_.Armour[rear] : 0), ArmourMaximum(d_, loc))
                << LocationCode(loc) << " after " << what;
        }
        for (int32_t i = 0; i < ArmourCount; ++i)
            ASSERT_GE(d_.Armour[i], 0) << what;
        ASSERT_LE(d_.Armour[ArmLR], SideRearLimit) << what;
        ASSERT_LE(d_.Armour[ArmRR], SideRearLimit) << what;
        ASSERT_LE(d_.Armour[ArmCR], CentreRearLimit) << what;
        ASSERT_LE(PlacedArmour(d_), ArmourPoints(d_)) << what;
    }

    // The pod key as the editor applies it.
    void Pod(std::string& what) {
        if (d_.Has(Flag3025)) return;
        int32_t loc = 0;
        int32_t line = 0;
        if (!PickSlot(loc, line)) return;
        const int32_t code = d_.Slots[loc][line];
        // Asked without the pod bit, so marking and unmarking use the same span.
        int32_t span = PodSpan(d_, code & ~PodBit);
        bool handGoes = false;
        // The lower arm has a special span value. It is replaced by one slot here, before the test
        // below drops the remaining negative spans, such as that of an Artemis unit.
        if (span == PodSpanLowerArm) {
            handGoes = true;
            span = 1;
        }
        if (span < 0) return;
        ArtemisKind kind = ArtemisKind::None;
        int32_t other = -1;
        if ((code & ItemBit) != 0) {
            const int32_t entry = code & 0xFFF;
            if ((d_.Items[entry].Row & AmmoBit) == 0) {
                const char* name = ItemName(d_, entry);
                if (StartsWith(name, "MASC")) return;
                kind = StartsWith(name, "LRM")   ? ArtemisKind::Lrm
                       : StartsWith(name, "SRM") ? ArtemisKind::Srm
                                                 : ArtemisKind::None;
            }
            // A divided weapon has the same code in both locations, so the other half has to be
            // marked as well or the two would no longer match.
            for (int32_t l = 0; l < LocationCount && other < 0; ++l) {
                if (l != loc && CountSlots(d_, l, code) > 0) other = l;
            }
        }
        const int32_t newCode = (code & PodBit) != 0 ? code & ~PodBit : code | PodBit;
        // Unmarking a lower arm unmarks the hand first; marking one leaves the hand alone.
        // SetPodState takes the new code before the old one.
        if ((code & PodBit) != 0 && handGoes)
            SetPodState(d_, loc, 1, ArtemisKind::None, SlotHand, SlotHand | PodBit);
        what = "pod " + std::to_string(code) + " in " + LocationCode(loc);
        SetPodState(d_, loc, span, kind, newCode, code);
        if (other >= 0) SetPodState(d_, other, span, kind, newCode, code);
    }

    // The fixed seed repeats the same edits on each run, though another standard library may draw
    // differently, as it is free to choose how the distribution works.
    std::mt19937 rng_;
    MechDesign d_;
    int32_t steps_ = 0;
    int32_t refusals_ = 0;
};

// 400 designs of 250 steps make 100,000 edits. The messages name the design and step at which a
// sequence broke.
TEST(RandomEditTest, InvariantsHoldAndRefusalsChangeNothing) {
    RandomEdits edits(20261218);
    for (int design = 0; design < 400; ++design) {
        ASSERT_NO_FATAL_FAILURE(edits.MakeDesign());
        for (int step = 0; step < 250; ++step)
            ASSERT_NO_FATAL_FAILURE(edits.Step()) << "design " << design << " step " << step;
    }
    // The sequences must exercise both outcomes to mean anything.
    EXPECT_GT(edits.Refusals(), 0);
    EXPECT_LT(edits.Refusals(), edits.Steps());
}

} // namespace
