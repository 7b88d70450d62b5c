// Why a drop or a key did nothing, as the log says it.
#include "model/Refusals.h"

#include "model/Slots.h"

#include <cctype>
#include <cstring>

namespace kestrel {

namespace {

constexpr const char* LocationNames[LocationCount] = {
    "the head",        "the left arm",  "the left torso", "the centre torso",
    "the right torso", "the right arm", "the left leg",   "the right leg"};

// On a quad the arms are the front legs.
const char* LocationName(const MechDesign& d, int32_t location) {
    if (d.Has(FlagQuad) && location == LocLA) return "the front left leg";
    if (d.Has(FlagQuad) && location == LocRA) return "the front right leg";
    return ValidLocation(location) ? LocationNames[location] : "that location";
}

bool IsArm(int32_t location) {
    return location == LocLA || location == LocRA;
}

// What an item entry is called in a message: its row's name, "... ammo" for ammunition.
std::string EntryName(const MechDesign& d, int32_t entry) {
    std::string name = ItemName(d, entry);
    if (IsAmmoRow(d.Items[entry].Row)) name += " ammo";
    return name;
}

// What a slot holds, as a message names it.
std::string SlotName(const MechDesign& d, int32_t code) {
    const int32_t plain = code & ~PodBit;
    const int32_t entry = EntryOfSlot(d, plain);
    if (entry >= 0) return EntryName(d, entry);
    if (plain >= 0 && plain < FixedCodeCount) return SlotNames[plain];
    return "that slot";
}

// What a drag carries, as a message names it.
std::string DragName(const MechDesign& d, const DragItem& drag) {
    if (drag.IsMove()) return SlotName(d, drag.Code);
    if (!ValidRow(d, drag.Code)) return "item";
    std::string name = d.Table[drag.Code].Name;
    if (drag.Mode != ModeItem) name += " ammo";
    return name;
}

std::string DropReason(const MechDesign& d, DropVerdict verdict, int32_t target) {
    switch (verdict) {
    case DropVerdict::TooHeavy:
        return "too heavy";
    case DropVerdict::NoSpareSlots:
        return "no room left in the design";
    case DropVerdict::NoRoom:
        return std::string("no room in ") + LocationName(d, target);
    case DropVerdict::SpreadApart:
        return "its two parts must stay in neighbouring locations";
    case DropVerdict::ApPodPlace:
        return "AP Pods go only in the legs";
    case DropVerdict::HandWeaponPlace:
        return d.Has(FlagQuad) ? "a quad has no hands to hold it" : "it goes only in an arm";
    case DropVerdict::JumpjetPlace:
        return "no jump jets in the head or the arms";
    case DropVerdict::CasePlace:
        return "CASE goes only in a torso";
    case DropVerdict::SecondCase:
        return std::string(LocationName(d, target)) + " has CASE already";
    case DropVerdict::NoTarget:
        return "no location";
    case DropVerdict::Accepted:
        break;
    }
    return {};
}

std::string RearReason(const MechDesign& d, int32_t location) {
    if (!d.Has(FlagQuad) && IsArm(location))
        return std::string("no rear mount in ") + LocationName(d, location);
    return "only weapons face rear";
}

std::string PodReason(const MechDesign& d, int32_t location, int32_t line, int32_t code) {
    if (d.Has(Flag3025)) return "no pods on 3025 designs";
    if (SlotLabel(d, location, line).find("MASC") != std::string::npos)
        return "MASC is never pod-mounted";
    if (!PodMarkKept(d, location, line, code & ~PodBit)) return "it is part of the chassis";
    return {};
}

} // namespace

std::string DropRefusalMessage(const MechDesign& d, const DragItem& drag, DropVerdict verdict,
                               int32_t target) {
    const std::string reason = DropReason(d, verdict, target);
    if (reason.empty()) return {};
    return std::string(drag.IsMove() ? "Couldn't move " : "Couldn't add ") + DragName(d, drag) +
           ": " + reason;
}

std::string KeyRefusalMessage(const MechDesign& d, int32_t location, int32_t line, char key) {
    if (!ValidLocation(location) || line < 0 || line >= SlotCapacity(d, location)) return {};
    const int32_t code = d.Slots[location][line];
    if ((code & ~PodBit) == SlotEmpty) return {};
    std::string reason;
    const char* verb = "";
    if (key == 'r' || key == 'R') {
        verb = "Couldn't mount ";
        reason = RearReason(d, location);
    } else if (key == 'o' || key == 'O') {
        verb = (code & PodBit) != 0 ? "Couldn't release " : "Couldn't pod-mount ";
        reason = PodReason(d, location, line, code);
    }
    if (reason.empty()) return {};
    const char* rear = key == 'r' || key == 'R' ? " rear" : "";
    return verb + SlotName(d, code) + rear + ": " + reason;
}

std::string PositionName(const MechDesign& d, int32_t armourIndex) {
    const bool rear = armourIndex >= LocationCount;
    // The location's name from the messages, without its "the " and with a capital.
    std::string name = LocationName(d, rear ? FrontRearPartner(armourIndex) : armourIndex) + 4;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (rear) name += " rear";
    return name;
}

EditOutcome ApplyKeySayingWhy(MechDesign& d, int32_t location, int32_t line, char key) {
    EditOutcome outcome = ApplyKey(d, location, line, key);
    if (!outcome.Changed && outcome.Message.empty())
        outcome.Message = KeyRefusalMessage(d, location, line, key);
    return outcome;
}

} // namespace kestrel
