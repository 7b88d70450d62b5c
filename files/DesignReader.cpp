// The lenient, bounded reader of .mch files. It applies the records it knows in file order,
// skips what it does not understand, never puts more into a location than it has free and
// hands everything the player should hear about back as reports.
#include "files/DesignFile.h"

#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Numbers.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

// Keeps numbers from a damaged file small enough that no later arithmetic overflows.
constexpr int32_t NumberLimit = 1000000;

// The values the editor's controls can show; a file's value outside is brought to the nearest.
struct Range {
    const char* What;
    int32_t Low;
    int32_t High;
};
constexpr Range WalkLimits = {"walking MP", WalkRange.Low, WalkRange.High};
constexpr Range HeatSinkLimits = {"heat sinks", HeatSinkRange.Low, HeatSinkRange.High};
constexpr Range ArmourTonsLimits = {"armour tons", 0, MaxArmourLots / 2};

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number of the file: its value, no farther from zero than NumberLimit, and whether the
// digits asked for more.
struct Number {
    int32_t Value = 0;
    bool Cut = false;
};

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An integer the way atoi reads one: blanks, a sign, digits.
Number LeadingInteger(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end && IsBlank(*at))
        ++at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '-' || *at == '+')) ++at;
    Number number;
    for (; at < end && IsDigit(*at); ++at) {
        number.Value = number.Value * 10 + (*at - '0');
        if (number.Value > NumberLimit) {
            number.Value = NumberLimit;
            number.Cut = true;
        }
    }
    if (negative) number.Value = -number.Value;
    return number;
}

// The number LeadingInteger read from text as a report shows it: the value, or for a number
// cut to the limit its sign and digits as written.
std::string Shown(const Number& number, std::string_view text) {
    if (!number.Cut) return std::to_string(number.Value);
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    size_t end = start;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return std::string(text.substr(start, end - start));
}

// The digits at the start of text, nothing before them.
Number LeadingDigits(std::string_view text) {
    return text.empty() || !IsDigit(text[0]) ? Number{} : LeadingInteger(text);
}

// Digits with an optional decimal point at the start of text.
double LeadingDecimal(std::string_view text) {
    size_t end = 0;
    bool point = false;
    for (; end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && !point)); ++end)
        point = point || text[end] == '.';
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + end, value);
    if (result.ec != std::errc()) return 0.0;
    return std::min(value, double{NumberLimit});
}

// Where c first stands in text from from on, or the size of text. A plain loop: what the reader
// looks for stands within a few characters, where a call to memchr costs more than the look.
size_t Find(std::string_view text, char c, size_t from = 0) {
    while (from < text.size() && text[from] != c)
        ++from;
    return from;
}

// Calls f for every space-separated, non-empty token of text, with where it starts.
template <class F> void ForEachToken(std::string_view text, F&& f) {
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t stop = at + 1;
        while (stop < text.size() && text[stop] != ' ')
            ++stop;
        f(std::string_view(text.data() + at, stop - at), at);
        at = stop;
    }
}

// The text after the first space, or nothing when there is none.
std::string_view AfterFirstSpace(std::string_view text) {
    const size_t space = Find(text, ' ');
    return space == text.size() ? std::string_view() : text.substr(space + 1);
}

// A location code and the number after it, as the A and E records write them ("LT12"): the
// armour position (-1 when the first two characters name none) and the number as atoi reads it.
struct CodeToken {
    int32_t Position = -1;
    // The text after the code, which starts with the number.
    std::string_view Rest;
};
CodeToken ReadCodeToken(std::string_view token) {
    if (token.size() < 2) return {};
    return {LocationIndex(token[0], token[1]), token.substr(2)};
}

// The body location (0..7) a J, H or C token names after its optional pod mark '*' (-1 when it
// names none), and the mark as PodBit or 0.
struct MarkedLocation {
    int32_t Location;
    int32_t Pod;
};
MarkedLocation PodMarkedLocation(std::string_view token) {
    const bool pod = token[0] == '*';
    const std::string_view code = token.substr(pod ? 1 : 0);
    const int32_t position = code.size() < 2 ? -1 : LocationIndex(code[0], code[1]);
    return {position < LocationCount ? position : -1, pod ? PodBit : 0};
}

// Calls f for every token of text that follows a space: what a search for a space and a word
// finds (" DSHS" is found in "F: DSHS", and so is " XL" in "F: XLX").
template <class F> void ForEachWord(std::string_view text, F&& f) {
    ForEachToken(text, [&f](std::string_view token, size_t at) {
        if (at > 0) f(token);
    });
}

// The marks of an E record: '*' pod-mounted, '@' or '&' ammunition, '<' facing rear; by
// character.
enum ItemMark : uint8_t { MarkPod = 1, MarkAmmo = 2, MarkRear = 4 };
constexpr std::array<uint8_t, 256> MarkOf = [] {
    std::array<uint8_t, 256> marks{};
    marks['*'] = MarkPod;
    marks['@'] = MarkAmmo;
    marks['&'] = MarkAmmo;
    marks['<'] = MarkRear;
    return marks;
}();

// Applies the lines of one file to a design.
class Loader {
  public:
    Loader(MechDesign& d, std::vector<LoadReport>& reports) : d_(d), reports_(reports) {
        reports_.clear();
        NewDesign(d_, TechIS, ForLoading::Yes);
    }

    void Line(std::string_view line, bool cut);
    void Finish();

  private:
    [[gnu::format(printf, 3, 4)]] void Report(const char* caption, const char* format, ...);
    // The number at the start of text brought into range, with a report when it was outside.
    int32_t InRange(const char* record, const Range& range, std::string_view text);
    // A number that no range bounds but NumberLimit (tonnage), with a report when it was cut.
    int32_t Limited(const char* record, const char* what, std::string_view text);
    // A count that cannot be below zero (armour points, shots), with a report when it was, or
    // when it was cut to NumberLimit; the report names the record, its name in brackets if any,
    // and the location.
    int32_t Count(const char* record, std::string_view name, int32_t loc, const char* what,
                  std::string_view text);
    // Fills up to count slots of code into loc, cut to its free slots; returns those placed.
    // The reports name the record, and the item's name in brackets if any.
    int32_t Place(const char* record, int32_t loc, int32_t count, int32_t code,
                  std::string_view name = {});
    void SettleArms();
    void ApplyTonnage(std::string_view rest);
    void ApplyWalk(std::string_view rest);
    void ApplyArms(std::string_view rest);
    void ApplyOptions(std::string_view rest);
    void DropItems();
    void DropCaseWithoutRow();
    void ApplyJumpjets(std::string_view rest);
    void ApplyHeatSinks(std::string_view rest);
    void ApplyCase(std::string_view rest);
    void ApplyArmour(std::string_view rest);
    void ApplyItem(std::string_view rest);
    int32_t PlaceLauncher(std::string_view name, int32_t loc, int32_t count, int32_t code,
                          int32_t& artemis);

    MechDesign& d_;
    std::vector<LoadReport>& reports_;
    size_t reportsLeftOut_ = 0;
    int32_t lineNumber_ = 0;
    // Lower Arm and Hand of both arms wait for the X record (the loading layout leaves them out).
    bool armsPending_ = true;
    // Something went into the slots since the layout was last laid out.
    bool placed_ = false;
    // The side torsos that hold the XL engine's slots: only an F record places them, and only
    // the quad layout, laid out anew, takes them out.
    bool engineIn_[LocationCount] = {};
};

void Loader::Report(const char* caption, const char* format, ...) {
    if (reports_.size() >= MaxLoadReports) {
        ++reportsLeftOut_;
        return;
    }
    char text[MaxLineLength + 128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    reports_.push_back({caption, text});
}

int32_t Loader::InRange(const char* record, const Range& range, std::string_view text) {
    const Number number = LeadingInteger(text);
    const int32_t kept = std::clamp(number.Value, range.Low, range.High);
    if (kept != number.Value || number.Cut)
        Report("Range", "%s record: %s %s outside %d to %d, read as %d", record, range.What,
               Shown(number, text).c_str(), range.Low, range.High, kept);
    return kept;
}

int32_t Loader::Limited(const char* record, const char* what, std::string_view text) {
    const Number number = LeadingDigits(text);
    if (number.Cut)
        Report("Range", "%s record: %s %s above %d, read as %d", record, what,
               Shown(number, text).c_str(), NumberLimit, number.Value);
    return number.Value;
}

int32_t Loader::Count(const char* record, std::string_view name, int32_t loc, const char* what,
                      std::string_view text) {
    const Number number = LeadingInteger(text);
    if (number.Value >= 0 && !number.Cut) return number.Value;
    const int32_t kept = std::max(number.Value, 0);
    const char* open = name.empty() ? "" : " (";
    const char* close = name.empty() ? "" : ")";
    char limit[32];
    std::snprintf(limit, sizeof limit, number.Value < 0 ? "below 0" : "above %d", NumberLimit);
    Report("Range", "%s record%s%.*s%s, %s: %s %s %s, read as %d", record, open,
           static_cast<int>(name.size()), name.data(), close, LocationCode(loc), what,
           Shown(number, text).c_str(), limit, kept);
    return kept;
}

// "E record (Medium Laser)", or the record alone for a nameless one.
std::string Named(const char* record, std::string_view name) {
    return name.empty() ? std::string(record)
                        : std::string(record) + " (" + std::string(name) + ")";
}

int32_t Loader::Place(const char* record, int32_t loc, int32_t count, int32_t code,
                      std::string_view name) {
    const int32_t free = std::max(d_.FreeSlots[loc], 0);
    if (free == 0) {
        Report("Cut", "%s, %s: no free slot, token skipped", Named(record, name).c_str(),
               LocationCode(loc));
        return 0;
    }
    const int32_t placed = std::min(count, free);
    if (placed < count)
        Report("Cut", "%s, %s: %d slots cut to %d", Named(record, name).c_str(), LocationCode(loc),
               count, placed);
    FillSlots(d_, loc, placed, code);
    placed_ = true;
    return placed;
}

void Loader::Line(std::string_view line, bool cut) {
    ++lineNumber_;
    if (cut) Report("Cut", "Line %d: cut to %zu characters", lineNumber_, MaxLineLength);
    const size_t colon = Find(line, ':');
    if (colon == line.size()) return;
    const std::string_view rest = line.substr(colon + 1);
    switch (line[0]) {
    case 'N':
        // The line holds no NUL, so this is what a C string copy of at most NameLength keeps.
        std::memset(d_.Name, 0, sizeof d_.Name);
        std::memcpy(d_.Name, rest.data(), std::min<size_t>(rest.size(), NameLength));
        break;
    case 'W':
        ApplyTonnage(rest);
        break;
    case 'M':
        ApplyWalk(rest);
        break;
    case 'X':
        ApplyArms(rest);
        break;
    case 'F':
        ApplyOptions(rest);
        break;
    case 'J':
        ApplyJumpjets(rest);
        break;
    case 'H':
        ApplyHeatSinks(rest);
        break;
    case 'C':
        ApplyCase(rest);
        break;
    case 'A':
        ApplyArmour(rest);
        break;
    case 'E':
        ApplyItem(rest);
        break;
    default:
        break;
    }
}

void Loader::ApplyTonnage(std::string_view rest) {
    // Kept as the file says, so that the validation tells a tonnage outside the weight classes.
    d_.Tonnage = Limited("W", "tonnage", rest);
    ResetInternal(d_);
}

void Loader::ApplyWalk(std::string_view rest) {
    d_.WalkMP = InRange("M", WalkLimits, rest);
    d_.RunMP = RunMPFor(d_.WalkMP);
}

void Loader::Finish() {
    SettleArms();
    // What the validation lets pass but the player should know: the sheet shows every point
    // placed, and the editor refuses every edit that needs a spare slot.
    const int32_t placed = PlacedArmour(d_);
    const int32_t bought = ArmourPoints(d_);
    if (placed > bought)
        Report("Armour", "%d armour points placed, %s tons of armour buy %d", placed,
               FixedText(d_.ArmourTons, 1).c_str(), bought);
    const int32_t spare = SpareCriticals(d_);
    if (spare < 0) {
        int32_t free = 0;
        for (const int32_t slots : d_.FreeSlots)
            free += slots;
        // "Endo Steel", "Endo Steel and TSM", "Endo Steel, Ferro-Fibrous and TSM".
        std::vector<const char*> names;
        for (const auto& [flag, name] :
             {std::pair{FlagEndo, "Endo Steel"}, std::pair{FlagFerro, "Ferro-Fibrous"},
              std::pair{FlagTSM, "TSM"}}) {
            if (d_.Has(flag)) names.push_back(name);
        }
        std::string options;
        for (size_t i = 0; i < names.size(); ++i)
            options += (i == 0                  ? ""
                        : i + 1 == names.size() ? " and "
                                                : ", ") +
                       std::string(names[i]);
        Report("Slots", "%d free critical slots, %d needed for %s", free, free - spare,
               options.c_str());
    }
    if (reportsLeftOut_ > 0)
        reports_.push_back({"More", std::to_string(reportsLeftOut_) + " further reports left out"});
}

void Loader::SettleArms() {
    if (!armsPending_) return;
    // A file without X record: the arms keep the actuators a new design has.
    armsPending_ = false;
    for (int32_t arm : {LocLA, LocRA}) {
        d_.Slots[arm][2] = SlotLowerArm;
        d_.Slots[arm][3] = SlotHand;
    }
}

// Every X record is applied in turn. An arm that already holds equipment keeps its actuators,
// so that nothing placed is overwritten.
void Loader::ApplyArms(std::string_view rest) {
    if (d_.Has(FlagQuad)) return;
    armsPending_ = false;
    // The actuator words (" LL", or pod-marked " *LL"): Lower Arm and Hand of the left arm, then
    // of the right arm.
    static constexpr const char* names[] = {"LL", "LH", "RL", "RH"};
    bool plain[4] = {};
    bool pod[4] = {};
    ForEachWord(rest, [&plain, &pod](std::string_view word) {
        const bool marked = word[0] == '*';
        if (word.size() < (marked ? 3u : 2u)) return;
        for (size_t i = 0; i < 4; ++i) {
            if (word[marked] == names[i][0] && word[marked + 1] == names[i][1])
                (marked ? pod : plain)[i] = true;
        }
    });
    // Plain, else pod-marked, else none.
    auto actuator = [&plain, &pod](size_t word, int32_t code) {
        return plain[word] ? code : pod[word] ? code | PodBit : int32_t{SlotEmpty};
    };
    struct Arm {
        int32_t Location;
        size_t Lower; // its place in names
        size_t Hand;
    };
    static constexpr Arm arms[] = {{LocLA, 0, 1}, {LocRA, 2, 3}};
    for (const Arm& arm : arms) {
        int32_t* slots = d_.Slots[arm.Location];
        const int32_t capacity = SlotCapacity(d_, arm.Location);
        // Slot 2 may hold the lower arm and slot 3 the hand, either mark; every later slot must
        // be empty.
        bool equipped = slots[2] != SlotEmpty && (slots[2] & ~PodBit) != SlotLowerArm;
        equipped = equipped || (slots[3] != SlotEmpty && (slots[3] & ~PodBit) != SlotHand);
        for (int32_t k = 4; k < capacity; ++k)
            equipped = equipped || slots[k] != SlotEmpty;
        if (equipped) {
            Report("Skipped", "X record after equipment in %s: its actuators stay as they were",
                   LocationCode(arm.Location));
            continue;
        }
        // A hand without lower arm keeps its own slot; the lower arm's slot stays free.
        slots[2] = actuator(arm.Lower, SlotLowerArm);
        slots[3] = actuator(arm.Hand, SlotHand);
        d_.FreeSlots[arm.Location] =
            capacity - 2 - (slots[2] != SlotEmpty) - (slots[3] != SlotEmpty);
    }
}

void Loader::DropItems() {
    for (int32_t k = 0; k < d_.ItemCount; ++k) {
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            ClearSlots(d_, loc, MaxSlots, k | ItemBit);
            ClearSlots(d_, loc, MaxSlots, k | ItemBit | PodBit);
        }
    }
    Report("Skipped", "E records before the F record: %d items left out", d_.ItemCount);
    d_.ItemCount = 0;
    d_.Flags &= ~(FlagMASC | FlagTargComp);
}

// Every F record is applied in turn: each may change the tech base, add options and lay the
// design out as a quad.
void Loader::ApplyOptions(std::string_view rest) {
    uint32_t options = 0;
    // The option words without their spaces.
    static const auto words = [] {
        std::array<std::string_view, OptionTokens.size()> words;
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = OptionTokens[i].Token + 1;
        return words;
    }();
    ForEachWord(rest, [&options](std::string_view word) {
        for (size_t i = 0; i < words.size(); ++i) {
            // The first letter settles most words without a call to compare the rest.
            if (word[0] == words[i][0] && word.starts_with(words[i]))
                options |= OptionTokens[i].Flag;
        }
    });
    int32_t tech = DesignTechBase(d_);
    if ((options & Flag3025) != 0) tech = Tech3025;
    if ((options & FlagClan) != 0) tech = TechClan;
    const bool quad = (options & FlagQuad) != 0;
    const bool artemis = ((options & FlagArtemisS) != 0 && !d_.Has(FlagArtemisS)) ||
                         ((options & FlagArtemisL) != 0 && !d_.Has(FlagArtemisL));
    // Items read before were looked up in another table, without the quad layout or without
    // Artemis slots: keep them only where none of that changes.
    if (d_.ItemCount > 0 && (tech != DesignTechBase(d_) || quad || artemis)) DropItems();
    SetTechBase(d_, tech);
    d_.Flags |= options & ~(Flag3025 | FlagClan);
    if (quad) {
        if (placed_)
            Report("Skipped", "F record after equipment: the quad layout cleared its slots");
        ResetSlots(d_);
        ResetInternal(d_);
        std::fill(std::begin(engineIn_), std::end(engineIn_), false);
        armsPending_ = false;
        placed_ = false;
        // The jump jets' slots are gone, their count stays: the validation tells.
        d_.Flags &= ~(FlagCaseLT | FlagCaseCT | FlagCaseRT);
    }
    DropCaseWithoutRow();
    if (d_.Has(FlagXL)) {
        // The side-torso part of the engine comes before everything the later records add; it
        // is part of the layout, not equipment.
        const bool placed = placed_;
        for (int32_t torso : {LocLT, LocRT}) {
            if (!engineIn_[torso])
                engineIn_[torso] = Place("F record", torso, XLSideSlots(d_), SlotEngine) > 0;
        }
        placed_ = placed;
    }
    SetGroupBounds(d_);
}

// A table without a CASE row (Clan, 3025) has no CASE slot to show or move.
void Loader::DropCaseWithoutRow() {
    // A torso holds a CASE slot exactly while its flag is set.
    if (!d_.Has(FlagCaseLT | FlagCaseCT | FlagCaseRT) || FindRowNamed(d_.Table, "CASE") >= 0)
        return;
    int32_t held = 0;
    for (int32_t torso : {LocLT, LocCT, LocRT})
        held += CountEitherMark(d_, torso, SlotCase);
    if (held == 0) return;
    for (int32_t torso : {LocLT, LocCT, LocRT}) {
        ClearSlots(d_, torso, MaxSlots, SlotCase);
        ClearSlots(d_, torso, MaxSlots, SlotCase | PodBit);
    }
    d_.Flags &= ~(FlagCaseLT | FlagCaseCT | FlagCaseRT);
    Report("Skipped", "F record: the tech base has no CASE, %d CASE slots left out", held);
}

void Loader::ApplyJumpjets(std::string_view rest) {
    SettleArms();
    d_.JumpMP = 0;
    ForEachToken(AfterFirstSpace(rest), [this](std::string_view token, size_t) {
        const auto [loc, pod] = PodMarkedLocation(token);
        if (loc >= 0) d_.JumpMP += Place("J record", loc, 1, SlotJumpjet | pod);
    });
}

void Loader::ApplyHeatSinks(std::string_view rest) {
    SettleArms();
    const int32_t per = SlotsPerHeatSink(d_);
    d_.HeatSinks = InRange("H", HeatSinkLimits, rest);
    const std::string_view tokens = AfterFirstSpace(rest);
    ForEachToken(tokens, [this, per, tokens](std::string_view token, size_t at) {
        const auto [loc, pod] = PodMarkedLocation(token);
        if (loc >= 0) {
            Place("H record", loc, per, SlotHeatSink | pod);
            return;
        }
        const std::string_view line = tokens.substr(at);
        Report("Badloc", "%.*s", static_cast<int>(line.size()), line.data());
    });
}

void Loader::ApplyCase(std::string_view rest) {
    SettleArms();
    if (FindRowNamed(d_.Table, "CASE") < 0) {
        Report("Skipped", "C record: the tech base has no CASE");
        return;
    }
    ForEachToken(rest, [this](std::string_view token, size_t) {
        const auto [loc, pod] = PodMarkedLocation(token);
        // One CASE per torso, as the editor allows: a torso holds a CASE slot exactly while its
        // flag is set.
        const uint32_t flag = loc >= 0 ? CaseFlag(loc) : 0u;
        if (flag == 0 || d_.Has(flag)) return;
        if (Place("C record", loc, 1, SlotCase | pod) > 0) d_.Flags |= flag;
    });
}

void Loader::ApplyArmour(std::string_view rest) {
    const double tons = LeadingDecimal(rest);
    d_.ArmourTons = std::min(tons, double{ArmourTonsLimits.High});
    if (d_.ArmourTons != tons)
        Report("Range", "A record: %s %s outside %d to %d, read as %d", ArmourTonsLimits.What,
               FixedText(tons, 1).c_str(), ArmourTonsLimits.Low, ArmourTonsLimits.High,
               ArmourTonsLimits.High);
    ForEachToken(AfterFirstSpace(rest), [this](std::string_view text, size_t) {
        const CodeToken token = ReadCodeToken(text);
        if (token.Position >= 0)
            d_.Armour[token.Position] = Count("A", "", token.Position, "armour", token.Rest);
    });
}

// A launcher's first slots in a location take its Artemis slot directly in front of them.
int32_t Loader::PlaceLauncher(std::string_view name, int32_t loc, int32_t count, int32_t code,
                              int32_t& artemis) {
    if (artemis != 0 && d_.FreeSlots[loc] >= 2) {
        FillSlots(d_, loc, 1, artemis | (code & PodBit));
        artemis = 0;
    } else if (artemis != 0 && d_.FreeSlots[loc] == 1) {
        Report("Cut", "%s, %s: no room for its Artemis slot", Named("E record", name).c_str(),
               LocationCode(loc));
    }
    return Place("E record", loc, count, code, name);
}

void Loader::ApplyItem(std::string_view rest) {
    SettleArms();
    // The body follows the entry number's colon; the row name stands in brackets.
    const size_t colon = Find(rest, ':');
    if (colon == rest.size()) return;
    const std::string_view body = rest.substr(colon + 1);
    const size_t open = Find(body, '(');
    if (open == body.size()) return;
    const size_t close = Find(body, ')', open + 1);
    if (close == body.size() || d_.ItemCount >= MaxItems) return;
    const std::string_view name = body.substr(open + 1, close - open - 1);
    const int32_t row = FindRowNamed(d_.Table, name);
    if (row < 0) return;
    // The marks may stand anywhere in the body but in the name, which is a row's name, and no
    // row's name holds a mark (the reader's tests check).
    uint32_t marks = 0;
    for (const char c : body.substr(0, open))
        marks |= MarkOf[static_cast<unsigned char>(c)];
    for (const char c : body.substr(close + 1))
        marks |= MarkOf[static_cast<unsigned char>(c)];
    const bool pod = (marks & MarkPod) != 0;
    const bool ammo = (marks & MarkAmmo) != 0;
    const bool rear = (marks & MarkRear) != 0;

    const int32_t k = d_.ItemCount;
    const int32_t code = k | ItemBit | (pod ? PodBit : 0);
    int32_t placed = 0;
    int32_t extra = rear ? RearBit : 0;
    const std::string_view tokens = body.substr(close + 1);
    if (ammo) {
        // Only the first token counts: one location and its shots.
        size_t at = 0;
        while (at < tokens.size() && tokens[at] == ' ')
            ++at;
        const CodeToken token = ReadCodeToken(tokens.substr(at, Find(tokens, ' ', at) - at));
        if (token.Position < 0 || token.Position >= LocationCount) return;
        extra = Count("E", name, token.Position, "shots", token.Rest);
        placed = Place("E record", token.Position, 1, code, name);
    } else {
        int32_t artemis = ArtemisCode(d_, d_.Table[row].Name);
        ForEachToken(tokens, [&](std::string_view text, size_t) {
            const CodeToken token = ReadCodeToken(text);
            const int32_t slots = LeadingInteger(token.Rest).Value;
            if (token.Position >= 0 && token.Position < LocationCount && slots > 0)
                placed += PlaceLauncher(name, token.Position, slots, code, artemis);
        });
    }
    // Every entry in use holds at least one slot; a record that placed none adds no entry.
    if (placed == 0) return;
    d_.Items[k] = {ammo ? row | AmmoBit : row, extra};
    d_.ItemCount = k + 1;
    if (ammo) return;
    if (name == "MASC") d_.Flags |= FlagMASC;
    if (name == "Targ.Comp") d_.Flags |= FlagTargComp;
}

// Reads up to size bytes; -1 on an error other than an interrupted call.
ssize_t ReadSome(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

} // namespace

Validation ReadDesign(MechDesign& d, std::string_view bytes, std::vector<LoadReport>& reports) {
    Loader loader(d, reports);
    // CR LF and LF both end a line, and so does the end of the bytes; a NUL ends a line's text,
    // and what a line holds past MaxLineLength is cut off. Files hold no NUL as a rule: a
    // line is searched for one only when the bytes hold one.
    const bool nuls = bytes.find('\0') != std::string_view::npos;
    while (!bytes.empty()) {
        const size_t newline = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, newline);
        bytes.remove_prefix(std::min(newline + 1, bytes.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const bool cut = line.size() > MaxLineLength;
        line = line.substr(0, std::min(nuls ? line.find('\0') : line.size(), MaxLineLength));
        loader.Line(line, cut);
    }
    loader.Finish();
    return ValidateDesign(d);
}

Validation LoadDesign(MechDesign& d, const std::string& path, std::vector<LoadReport>& reports) {
    // A refusal is the only report, whatever the reader met before it.
    auto refuse = [&reports](const std::string& reason) {
        reports.clear();
        reports.push_back({"Refused", reason});
        return Validation::CannotOpen;
    };
    auto tooLarge = [&refuse] {
        return refuse("larger than " + std::to_string(MaxDesignFileSize >> 20) + " MB");
    };
    // Opening without blocking keeps a pipe from holding the program at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return refuse(errno == ENOENT || errno == ENOTDIR ? NoSuchFile
                                                          : "cannot be opened for reading");
    // A device or a pipe could feed the reader for ever; only a plain file is a design. The
    // check is made on what was opened, so nothing can be swapped in between.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > MaxDesignFileSize) {
        ::close(fd);
        return tooLarge();
    }
    // The size and one byte more are asked for: a read of a plain file that gives less than
    // asked has reached its end, so a design file takes one read, into the stack.
    char buffer[16384];
    const auto size = static_cast<size_t>(info.st_size);
    size_t got = 0;
    if (size < sizeof buffer) {
        const ssize_t first = ReadSome(fd, buffer, size + 1);
        if (first < 0) {
            ::close(fd);
            return refuse("cannot be read");
        }
        got = static_cast<size_t>(first);
        if (got <= size) {
            ::close(fd);
            // All bytes are in before d is touched; no entry of an earlier design stays.
            std::fill(std::begin(d.Items), std::end(d.Items), ItemEntry{});
            return ReadDesign(d, std::string_view(buffer, got), reports);
        }
    }
    // A larger file, or one that grew since (so do /proc files, which say 0 bytes): to the end,
    // up to the limit.
    std::string bytes(buffer, got);
    for (;;) {
        const size_t had = bytes.size();
        bytes.resize(std::min(std::max(2 * had, size + 1), MaxDesignFileSize + 1));
        const ssize_t more = ReadSome(fd, bytes.data() + had, bytes.size() - had);
        if (more < 0) {
            ::close(fd);
            return refuse("cannot be read");
        }
        bytes.resize(had + static_cast<size_t>(more));
        if (bytes.size() > MaxDesignFileSize) {
            ::close(fd);
            return tooLarge();
        }
        if (more == 0) break;
    }
    ::close(fd);
    std::fill(std::begin(d.Items), std::end(d.Items), ItemEntry{});
    return ReadDesign(d, bytes, reports);
}

} // namespace kestrel
