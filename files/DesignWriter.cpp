// The file name of a design and the exact bytes of its .mch file.
#include "files/DesignFile.h"

#include "model/Numbers.h"
#include "model/Weight.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace kestrel {

const std::array<OptionToken, 10> OptionTokens = {{
    {Flag3025, " 3025"},
    {FlagClan, " CLAN"},
    {FlagDSHS, " DSHS"},
    {FlagTSM, " TSM"},
    {FlagFerro, " FEFI"},
    {FlagEndo, " ENDO"},
    {FlagQuad, " QUAD"},
    // Written after the older tokens, so that a reader that does not know them skips them.
    {FlagXL, " XL"},
    {FlagArtemisS, " ARTS"},
    {FlagArtemisL, " ARTL"},
}};

namespace {

[[gnu::format(printf, 2, 3)]] void Append(std::string& out, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<size_t>(n));
        return;
    }
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(out.data() + start, static_cast<size_t>(n) + 1, format, args);
    va_end(args);
    out.resize(start + static_cast<size_t>(n));
}

void EndLine(std::string& out) {
    out += "\r\n";
}

// A number of tons with one decimal, rounded, at least one digit before the point: what
// "%01.1f" writes in the C locale, whatever locale the program runs in.
void AppendTenths(std::string& out, double value) {
    out += FixedText(value, 1);
}

// Tonnage truncated toward zero, kept inside int32 even for a damaged value.
int32_t WholeTons(double tons) {
    if (!(tons > -1e9)) return tons < 0.0 ? -1000000000 : 0;
    return static_cast<int32_t>(std::min(tons, 1e9));
}

std::string NameText(const MechDesign& d) {
    return std::string(d.Name, std::find(d.Name, d.Name + NameLength, '\0'));
}

void WriteArms(std::string& out, const MechDesign& d) {
    out += "X:";
    if (d.Has(FlagQuad)) {
        out += " QUAD";
    } else {
        // The actuators each arm has, wherever its Hand stands.
        for (int32_t arm : {LocLA, LocRA}) {
            const ArmActuatorSlots actuators = ArmActuatorsOf(d, arm);
            const char* side = arm == LocLA ? "L" : "R";
            const std::pair<int32_t, const char*> parts[] = {{actuators.LowerArm, "L"},
                                                             {actuators.Hand, "H"}};
            for (const auto& [slot, part] : parts) {
                if (slot == NoSlot) continue;
                const bool pod = (d.Slots[arm][slot] & PodBit) != 0;
                Append(out, " %s%s%s", pod ? "*" : "", side, part);
            }
        }
    }
    EndLine(out);
}

// One token per slot holding code, plain or pod-marked, in location and slot order.
void WriteSlotTokens(std::string& out, const MechDesign& d, int32_t code) {
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        const int32_t capacity = SlotCapacity(d, loc);
        for (int32_t i = 0; i < capacity; ++i) {
            if (d.Slots[loc][i] == code)
                Append(out, " %s", LocationCode(loc));
            else if (d.Slots[loc][i] == (code | PodBit))
                Append(out, " *%s", LocationCode(loc));
        }
    }
}

void WriteHeatSinks(std::string& out, const MechDesign& d) {
    Append(out, "H:%d:", d.HeatSinks);
    const int32_t per = SlotsPerHeatSink(d);
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t n = CountSlots(d, loc, SlotHeatSink) / per; n > 0; --n)
            Append(out, " %s", LocationCode(loc));
        for (int32_t n = CountSlots(d, loc, SlotHeatSink | PodBit) / per; n > 0; --n)
            Append(out, " *%s", LocationCode(loc));
    }
    EndLine(out);
}

void WriteCase(std::string& out, const MechDesign& d) {
    std::string tokens;
    WriteSlotTokens(tokens, d, SlotCase);
    // A design without CASE writes no C record, so its file is what it always was.
    if (tokens.empty()) return;
    out += "C:";
    out += tokens;
    EndLine(out);
}

void WriteItems(std::string& out, const MechDesign& d) {
    int32_t record = 0;
    const int32_t count = std::clamp(d.ItemCount, 0, MaxItems);
    for (int32_t k = 0; k < count; ++k) {
        const ItemEntry& item = d.Items[k];
        const char* name = ItemName(d, k);
        if (item.Row < 0 || item.Row == FreeItem || name[0] == '\0') continue;
        const bool pod = EntryPodMounted(d, k);
        const int32_t code = k | ItemBit | (pod ? PodBit : 0);
        const bool ammo = (item.Row & AmmoBit) != 0;
        if (ammo)
            Append(out, "E:%02d: %s@(%s)", record, pod ? "*" : "", name);
        else
            Append(out, "E:%02d: %s%s(%s)", record, pod ? "*" : "",
                   (item.Extra & RearBit) != 0 ? "<" : "", name);
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const int32_t n = CountSlots(d, loc, code);
            if (n == 0) continue;
            if (ammo)
                Append(out, " %s%03d", LocationCode(loc), item.Extra);
            else
                Append(out, " %s%02d", LocationCode(loc), n);
        }
        EndLine(out);
        ++record;
    }
}

} // namespace

std::string DesignFileName(const MechDesign& d) {
    std::string name = NameText(d);
    // The name must never leave its folder or fail to be a file name; the N record keeps it.
    const bool onlyDots = !name.empty() && name.find_first_not_of('.') == std::string::npos;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F || onlyDots)
            c = '_';
    }
    std::string path = TechBaseName(DesignTechBase(d));
    path += static_cast<char>(std::filesystem::path::preferred_separator);
    Append(path, "%03d-", WholeTons(d.Tonnage));
    path += name;
    path += ".mch";
    return path;
}

std::string WriteDesign(const MechDesign& d) {
    std::string out;
    out.reserve(512);
    Append(out, "N:%s", NameText(d).c_str());
    EndLine(out);
    Append(out, "W:%d:", WholeTons(d.Tonnage));
    AppendTenths(out, d.Weight);
    EndLine(out);
    Append(out, "M:%d", d.WalkMP);
    EndLine(out);
    WriteArms(out, d);
    out += "F:";
    for (const OptionToken& option : OptionTokens) {
        if (d.Has(option.Flag)) out += option.Token;
    }
    EndLine(out);
    Append(out, "J:%d ", d.JumpMP);
    WriteSlotTokens(out, d, SlotJumpjet);
    EndLine(out);
    WriteHeatSinks(out, d);
    WriteCase(out, d);
    out += "A:";
    AppendTenths(out, d.ArmourTons);
    out += ':';
    for (int32_t i = 0; i < ArmourCount; ++i)
        Append(out, " %s%d", LocationCode(i), d.Armour[i]);
    EndLine(out);
    WriteItems(out, d);
    return out;
}

} // namespace kestrel
