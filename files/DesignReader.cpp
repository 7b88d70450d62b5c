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
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include <cerrno>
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
constexpr Range TonnageLimits = {"tonnage", TonnageRange.Low, TonnageRange.High};
constexpr Range WalkLimits = {"walking MP", WalkRange.Low, WalkRange.High};
constexpr Range HeatSinkLimits = {"heat sinks", HeatSinkRange.Low, HeatSinkRange.High};
constexpr Range ArmourTonsLimits = {"armour tons", 0, MaxArmourLots / 2};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits at the start of text, nothing before them.
int32_t LeadingDigits(std::string_view text) {
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = std::min<int64_t>(value * 10 + (c - '0'), NumberLimit);
    }
    return static_cast<int32_t>(value);
}

// An integer the way atoi reads one: blanks, a sign, digits.
int32_t LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const int32_t value = LeadingDigits(text.substr(i));
    return negative ? -value : value;
}

// Digits with an optional decimal point at the start of text.
double LeadingDecimal(std::string_view text) {
    size_t end = 0;
    bool point = false;
    while (end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + end, value);
    if (result.ec != std::errc()) return 0.0;
    return std::min(value, double{NumberLimit});
}

// Calls f for every space-separated, non-empty token of text.
template <class F> void ForEachToken(std::string_view text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // Tokens are a few characters long: a plain loop beats a call to memchr.
        size_t end = i;
        while (end < text.size() && text[end] != ' ')
            ++end;
        f(text.substr(i, end - i), i);
        i = end;
    }
}

// The text after the first space, or nothing when there is none.
std::string_view AfterFirstSpace(std::string_view text) {
    const size_t space = text.find(' ');
    return space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
}

// A body location (0..7) named by the first two characters of token, or -1.
int32_t BodyLocation(std::string_view token) {
    if (token.size() < 2) return -1;
    const char code[3] = {token[0], token[1], '\0'};
    const int32_t index = LocationIndex(code);
    return index < LocationCount ? index : -1;
}

// A NUL-terminated copy of text (at most a line long) for the lookups that take C strings.
class CText {
  public:
    explicit CText(std::string_view text) {
        const size_t n = std::min(text.size(), MaxLineLength);
        std::memcpy(text_, text.data(), n);
        text_[n] = '\0';
    }
    const char* c_str() const { return text_; }

  private:
    char text_[MaxLineLength + 1];
};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Which of words (each starting with a space) text contains, bit i for words[i]: what Contains
// answers for each of them, in one pass over the spaces of text.
template <size_t N>
uint32_t WordsIn(std::string_view text, const std::array<std::string_view, N>& words) {
    static_assert(N <= 32);
    uint32_t found = 0;
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
        const std::string_view from = text.substr(at);
        for (size_t i = 0; i < N; ++i) {
            if (from.size() > 1 && from[1] == words[i][1] && from.starts_with(words[i]))
                found |= uint32_t{1} << i;
        }
    }
    return found;
}

// The flags of the option tokens that an F record's text contains anywhere, as Contains finds
// them (" DSHSX" counts as " DSHS").
uint32_t OptionFlagsIn(std::string_view rest) {
    static const std::array<std::string_view, OptionTokens.size()> words = [] {
        std::array<std::string_view, OptionTokens.size()> tokens;
        for (size_t i = 0; i < tokens.size(); ++i)
            tokens[i] = OptionTokens[i].Token;
        return tokens;
    }();
    const uint32_t found = WordsIn(rest, words);
    uint32_t flags = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        if ((found >> i & 1u) != 0) flags |= OptionTokens[i].Flag;
    }
    return flags;
}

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
    // value brought into range, with a report when it was outside.
    int32_t InRange(const char* record, const Range& range, int32_t value);
    // A count that cannot be below zero (armour points, shots), with a report when it was; the
    // report names the record, its name in brackets if any, and the location.
    int32_t NotBelowZero(const char* record, std::string_view name, int32_t loc, const char* what,
                         int32_t value);
    // Fills up to count slots of code into loc, cut to its free slots; returns those placed.
    int32_t Place(const char* record, int32_t loc, int32_t count, int32_t code);
    // The same for the slots of an item, whose name the reports carry.
    int32_t PlaceItem(std::string_view name, int32_t loc, int32_t count, int32_t code);
    void SettleArms();
    void ApplyArms(std::string_view rest);
    void ApplyOptions(std::string_view rest);
    void DropCaseWithoutRow();
    void ApplyJumpjets(std::string_view rest);
    void ApplyHeatSinks(std::string_view rest);
    void ApplyCase(std::string_view rest);
    void ApplyArmour(std::string_view rest);
    void ApplyItem(std::string_view rest);
    int32_t PlaceLauncher(std::string_view name, int32_t loc, int32_t count, int32_t code,
                          int32_t& artemis);
    void DropItems();

    MechDesign& d_;
    std::vector<LoadReport>& reports_;
    size_t reportsLeftOut_ = 0;
    int32_t lineNumber_ = 0;
    // Lower Arm and Hand of both arms wait for the X record (the loading layout leaves them out).
    bool armsPending_ = true;
    // Something went into the slots since the layout was last laid out.
    bool placed_ = false;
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

int32_t Loader::InRange(const char* record, const Range& range, int32_t value) {
    const int32_t kept = std::clamp(value, range.Low, range.High);
    if (kept != value)
        Report("Range", "%s record: %s %d outside %d to %d, read as %d", record, range.What, value,
               range.Low, range.High, kept);
    return kept;
}

int32_t Loader::NotBelowZero(const char* record, std::string_view name, int32_t loc,
                             const char* what, int32_t value) {
    if (value >= 0) return value;
    const char* open = name.empty() ? "" : " (";
    const char* close = name.empty() ? "" : ")";
    Report("Range", "%s record%s%.*s%s, %s: %s %d below 0, read as 0", record, open,
           static_cast<int>(name.size()), name.data(), close, LocationCode(loc), what, value);
    return 0;
}

int32_t Loader::Place(const char* record, int32_t loc, int32_t count, int32_t code) {
    const int32_t free = std::max(d_.FreeSlots[loc], 0);
    if (free == 0) {
        Report("Cut", "%s, %s: no free slot, token skipped", record, LocationCode(loc));
        return 0;
    }
    const int32_t placed = std::min(count, free);
    if (placed < count)
        Report("Cut", "%s, %s: %d slots cut to %d", record, LocationCode(loc), count, placed);
    FillSlots(d_, loc, placed, code);
    placed_ = true;
    return placed;
}

int32_t Loader::PlaceItem(std::string_view name, int32_t loc, int32_t count, int32_t code) {
    if (d_.FreeSlots[loc] >= count) {
        FillSlots(d_, loc, count, code);
        placed_ = true;
        return count;
    }
    char record[MaxLineLength + 16];
    std::snprintf(record, sizeof record, "E record (%.*s)", static_cast<int>(name.size()),
                  name.data());
    return Place(record, loc, count, code);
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
    // Plain and pod-marked: Lower Arm and Hand of the left arm, then of the right arm.
    static constexpr std::array<std::string_view, 8> words = {" LL", " *LL", " LH", " *LH",
                                                              " RL", " *RL", " RH", " *RH"};
    const uint32_t found = WordsIn(rest, words);
    auto actuator = [found](int32_t word, int32_t code) {
        if ((found >> word & 1u) != 0) return code;
        return (found >> (word + 1) & 1u) != 0 ? code | PodBit : SlotEmpty;
    };
    struct Arm {
        int32_t Location;
        int32_t Lower; // its plain word in words, the pod-marked one next
        int32_t Hand;
    };
    static constexpr Arm arms[] = {{LocLA, 0, 2}, {LocRA, 4, 6}};
    for (const Arm& arm : arms) {
        int32_t* slots = d_.Slots[arm.Location];
        const int32_t capacity = SlotCapacity(d_, arm.Location);
        bool equipped = false;
        for (int32_t i = 2; i < capacity; ++i) {
            const int32_t plain = slots[i] & ~PodBit;
            equipped = equipped || !(slots[i] == SlotEmpty || (i == 2 && plain == SlotLowerArm) ||
                                     (i == 3 && plain == SlotHand));
        }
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
    const uint32_t options = OptionFlagsIn(rest);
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
            if (CountSlots(d_, torso, SlotEngine) == 0)
                Place("F record", torso, XLSideSlots(d_), SlotEngine);
        }
        placed_ = placed;
    }
    SetGroupBounds(d_);
}

// A table without a CASE row (Clan, 3025) has no CASE slot to show or move.
void Loader::DropCaseWithoutRow() {
    if (FindRowNamed(d_.Table, "CASE") >= 0) return;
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
        const bool pod = token[0] == '*';
        const int32_t loc = BodyLocation(token.substr(pod ? 1 : 0));
        if (loc >= 0) d_.JumpMP += Place("J record", loc, 1, SlotJumpjet | (pod ? PodBit : 0));
    });
}

void Loader::ApplyHeatSinks(std::string_view rest) {
    SettleArms();
    const int32_t per = SlotsPerHeatSink(d_);
    d_.HeatSinks = InRange("H", HeatSinkLimits, LeadingInteger(rest));
    const std::string_view tokens = AfterFirstSpace(rest);
    ForEachToken(tokens, [this, per, tokens](std::string_view token, size_t at) {
        const bool pod = token[0] == '*';
        const int32_t loc = BodyLocation(token.substr(pod ? 1 : 0));
        if (loc >= 0) {
            Place("H record", loc, per, SlotHeatSink | (pod ? PodBit : 0));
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
        const bool pod = token[0] == '*';
        const int32_t loc = BodyLocation(token.substr(pod ? 1 : 0));
        const uint32_t flag = loc >= 0 ? CaseFlag(loc) : 0u;
        // One CASE per torso, as the editor allows.
        if (flag == 0 || CountEitherMark(d_, loc, SlotCase) > 0) return;
        if (Place("C record", loc, 1, SlotCase | (pod ? PodBit : 0)) > 0) d_.Flags |= flag;
    });
}

void Loader::ApplyArmour(std::string_view rest) {
    const double tons = LeadingDecimal(rest);
    d_.ArmourTons = std::min(tons, double{ArmourTonsLimits.High});
    if (d_.ArmourTons != tons)
        Report("Range", "A record: %s %s outside %d to %d, read as %d", ArmourTonsLimits.What,
               FixedText(tons, 1).c_str(), ArmourTonsLimits.Low, ArmourTonsLimits.High,
               ArmourTonsLimits.High);
    ForEachToken(AfterFirstSpace(rest), [this](std::string_view token, size_t) {
        if (token.size() < 2) return;
        const char code[3] = {token[0], token[1], '\0'};
        const int32_t index = LocationIndex(code);
        if (index < 0) return;
        d_.Armour[index] = NotBelowZero("A", "", index, "armour", LeadingInteger(token.substr(2)));
    });
}

// A launcher's first slots in a location take its Artemis slot directly in front of them.
int32_t Loader::PlaceLauncher(std::string_view name, int32_t loc, int32_t count, int32_t code,
                              int32_t& artemis) {
    if (artemis != 0 && d_.FreeSlots[loc] >= 2) {
        FillSlots(d_, loc, 1, artemis | (code & PodBit));
        artemis = 0;
    } else if (artemis != 0 && d_.FreeSlots[loc] == 1) {
        Report("Cut", "E record (%.*s), %s: no room for its Artemis slot",
               static_cast<int>(name.size()), name.data(), LocationCode(loc));
    }
    return PlaceItem(name, loc, count, code);
}

void Loader::ApplyItem(std::string_view rest) {
    SettleArms();
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view body = rest.substr(colon + 1);
    const size_t open = body.find('(');
    const size_t close = body.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return;
    if (d_.ItemCount >= MaxItems) return;
    const std::string_view name = body.substr(open + 1, close - open - 1);
    const int32_t row = FindRowNamed(d_.Table, name);
    if (row < 0) return;
    const std::string_view tokens = body.substr(close + 1);
    const bool pod = Contains(body, "*");
    const bool ammo = Contains(body, "@") || Contains(body, "&");
    const bool rear = Contains(body, "<");

    const int32_t k = d_.ItemCount;
    const int32_t code = k | ItemBit | (pod ? PodBit : 0);
    int32_t placed = 0;
    int32_t extra = rear ? RearBit : 0;
    if (ammo) {
        bool first = true;
        ForEachToken(tokens, [&](std::string_view token, size_t) {
            const int32_t loc = first ? BodyLocation(token) : -1;
            first = false;
            if (loc < 0) return;
            extra = NotBelowZero("E", name, loc, "shots", LeadingInteger(token.substr(2)));
            placed = PlaceItem(name, loc, 1, code);
        });
    } else {
        int32_t artemis = ArtemisCode(d_, d_.Table[row].Name);
        ForEachToken(tokens, [&](std::string_view token, size_t) {
            const int32_t loc = BodyLocation(token);
            const int32_t count = loc >= 0 ? LeadingInteger(token.substr(2)) : 0;
            if (count > 0) placed += PlaceLauncher(name, loc, count, code, artemis);
        });
    }
    // Every entry in use holds at least one slot; a record that placed none adds no entry.
    if (placed == 0) return;
    d_.Items[k] = {ammo ? row | AmmoBit : row, extra};
    d_.ItemCount = k + 1;
    if (!ammo && std::strcmp(d_.Table[row].Name, "MASC") == 0) d_.Flags |= FlagMASC;
    if (!ammo && std::strcmp(d_.Table[row].Name, "Targ.Comp") == 0) d_.Flags |= FlagTargComp;
}

void Loader::Line(std::string_view line, bool cut) {
    ++lineNumber_;
    if (cut) Report("Cut", "Line %d: cut to %zu characters", lineNumber_, MaxLineLength);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || line.empty()) return;
    const std::string_view rest = line.substr(colon + 1);
    switch (line[0]) {
    case 'N':
        SetName(d_, CText(rest).c_str());
        break;
    case 'W':
        d_.Tonnage = InRange("W", TonnageLimits, LeadingDigits(rest));
        ResetInternal(d_);
        break;
    case 'M':
        d_.WalkMP = InRange("M", WalkLimits, LeadingInteger(rest));
        d_.RunMP = RunMPFor(d_.WalkMP);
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

void Loader::Finish() {
    SettleArms();
    if (reportsLeftOut_ > 0)
        reports_.push_back({"More", std::to_string(reportsLeftOut_) + " further reports left out"});
}

// Cuts a stream of bytes into lines of at most MaxLineLength characters; CR LF and LF both end
// a line, a NUL ends its text, and whatever a line holds past the limit is dropped.
class LineSplitter {
  public:
    explicit LineSplitter(Loader& loader) : loader_(loader) {}

    void Feed(const char* bytes, size_t size) {
        while (size > 0) {
            const auto* end = static_cast<const char*>(std::memchr(bytes, '\n', size));
            const size_t take = end != nullptr ? static_cast<size_t>(end - bytes) : size;
            if (end != nullptr && length_ == 0) {
                // The whole line lies in the bytes: no copy needed.
                Emit(bytes, take, take > 0 ? bytes[take - 1] : '\0');
            } else {
                Keep(bytes, take);
                if (end == nullptr) return;
                Emit(kept_, length_, last_);
                length_ = 0;
                last_ = '\0';
            }
            bytes += take + 1;
            size -= take + 1;
        }
    }

    void Finish() {
        if (length_ > 0) Emit(kept_, length_, last_);
    }

  private:
    void Keep(const char* bytes, size_t size) {
        if (size == 0) return;
        const size_t room = sizeof kept_ - std::min(length_, sizeof kept_);
        std::memcpy(kept_ + sizeof kept_ - room, bytes, std::min(room, size));
        length_ += size;
        last_ = bytes[size - 1];
    }

    // text holds the line's first characters (all of them up to the limit), length counts
    // every character the line had, last is its final one.
    void Emit(const char* text, size_t length, char last) {
        if (length > 0 && last == '\r') --length;
        const bool cut = length > MaxLineLength;
        length = std::min(length, MaxLineLength);
        const auto* nul = static_cast<const char*>(std::memchr(text, '\0', length));
        loader_.Line(std::string_view(text, nul != nullptr ? nul - text : length), cut);
    }

    Loader& loader_;
    // One more than a line's limit, so that a CR right after a full line still fits.
    char kept_[MaxLineLength + 1] = {};
    size_t length_ = 0;
    char last_ = '\0';
};

} // namespace

Validation ReadDesign(MechDesign& d, std::string_view bytes, std::vector<LoadReport>& reports) {
    Loader loader(d, reports);
    LineSplitter lines(loader);
    lines.Feed(bytes.data(), bytes.size());
    lines.Finish();
    loader.Finish();
    return ValidateDesign(d);
}

// Reads up to size bytes; -1 on an error other than an interrupted call.
ssize_t ReadSome(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

Validation LoadDesign(MechDesign& d, const std::string& path, std::vector<LoadReport>& reports) {
    // A refusal is the only report, whatever the reader met before it.
    auto refuse = [&reports](const std::string& reason) {
        reports.clear();
        reports.push_back({"Refused", reason});
        return Validation::CannotOpen;
    };
    // The system calls themselves, not stdio: a FILE costs an allocation, two more system calls
    // and a lock on the list of all streams, which threads loading side by side all wait for.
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

    // The design is read into a copy, so that a file refused part way leaves d as it was.
    MechDesign loaded{};
    Loader loader(loaded, reports);
    LineSplitter lines(loader);
    char buffer[16384];
    size_t total = 0;
    ssize_t got = 0;
    while ((got = ReadSome(fd, buffer, sizeof buffer)) > 0) {
        total += static_cast<size_t>(got);
        if (total > MaxDesignFileSize) break;
        lines.Feed(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (total > MaxDesignFileSize)
        return refuse("larger than " + std::to_string(MaxDesignFileSize >> 20) + " MB");
    if (got < 0) return refuse("cannot be read");
    lines.Finish();
    loader.Finish();
    d = loaded;
    return ValidateDesign(d);
}

} // namespace kestrel
