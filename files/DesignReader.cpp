// The lenient, bounded reader of .mch files. It applies the records it knows in file order,
// skips what it does not understand, never puts more into a location than it has free and
// hands everything the player should hear about back as reports.
//
// A design is a dozen short lines and a load is asked for in bulk (a folder of designs, the
// checks of the command line), so the reader looks at each character of a line about once:
// the record handlers walk their text a single time, words are told apart by their first
// letters, and slots are filled in place.
#include "files/DesignFile.h"

#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Numbers.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits from at on, as a number no larger than NumberLimit; at ends past them.
inline int32_t ReadDigits(const char*& at, const char* end) {
    int32_t value = 0;
    for (; at < end; ++at) {
        const auto digit = static_cast<unsigned char>(*at - '0');
        if (digit > 9) return value;
        value = value * 10 + digit;
        if (value >= NumberLimit) {
            // Once at the limit a number stays there, whatever digits follow.
            while (++at < end && IsDigit(*at)) {
            }
            return NumberLimit;
        }
    }
    return value;
}

// ReadDigits for a caller that has no use for where the digits end.
inline int32_t DigitsFrom(const char* at, const char* end) {
    return ReadDigits(at, end);
}

// Digits at the start of text, nothing before them.
inline int32_t LeadingDigits(std::string_view text) {
    return DigitsFrom(text.data(), text.data() + text.size());
}

// An integer the way atoi reads one: blanks, a sign, digits.
inline int32_t LeadingInteger(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // Most numbers of a file start at once with their digits.
    if (at < end && IsDigit(*at)) return DigitsFrom(at, end);
    while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
        ++at;
    bool negative = false;
    if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
    const int32_t value = DigitsFrom(at, end);
    return negative ? -value : value;
}

// Digits with an optional decimal point at the start of text.
double LeadingDecimal(std::string_view text) {
    size_t end = 0;
    size_t point = std::string_view::npos;
    uint64_t digits = 0;
    int32_t count = 0;
    while (end < text.size() &&
           (IsDigit(text[end]) || (text[end] == '.' && point == std::string_view::npos))) {
        if (text[end] == '.') {
            point = end;
        } else if (count < 15) {
            digits = digits * 10 + static_cast<uint64_t>(text[end] - '0');
            ++count;
        } else {
            count = 16; // too long for the short way below
        }
        ++end;
    }
    // "12.5" and its like: the digits as a whole number (exact below 10^15) divided by an
    // exact power of ten. One correctly rounded division gives the double nearest to the
    // decimal, which is what from_chars gives.
    static constexpr double Tens[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    const size_t decimals = point == std::string_view::npos ? 0 : end - point - 1;
    if (count > 0 && count <= 15 && decimals < std::size(Tens))
        return std::min(static_cast<double>(digits) / Tens[decimals], double{NumberLimit});
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + end, value);
    if (result.ec != std::errc()) return 0.0;
    return std::min(value, double{NumberLimit});
}

// Where c first stands from at on, or end: eight characters at a time, for the short stretches
// (an item's name) where a call to memchr would cost more than the search.
inline const char* FindByte(const char* at, const char* end, char c) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    const uint64_t pattern = ones * static_cast<unsigned char>(c);
    for (; end - at >= 8; at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        const uint64_t x = word ^ pattern;
        // The lowest high bit set marks the first character equal to c (bits above it may be
        // set by the borrow, never bits below).
        const uint64_t found = (x - ones) & ~x & highs;
        if (found == 0) continue;
        if constexpr (std::endian::native == std::endian::little)
            return at + std::countr_zero(found) / 8;
        while (*at != c)
            ++at;
        return at;
    }
    while (at < end && *at != c)
        ++at;
    return at;
}

// Where the first ')' stands from at on, or end: the close of an item's name. The bytes from
// at up to readable may be read.
inline const char* CloseFrom(const char* at, const char* end, const char* readable) {
#ifdef __SSE2__
    // A name is shorter than sixteen characters as a rule: one look at sixteen bytes.
    if (readable - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto found =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(')'))));
        // A bracket past end is none of the text's.
        if (found != 0) return std::min(at + std::countr_zero(found), end);
        if (end - at <= 16) return end;
        at += 16;
    }
#endif
    return FindByte(at, end, ')');
}

// Calls f for every space-separated, non-empty token of text.
template <class F> void ForEachToken(std::string_view text, F&& f) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; at < end;) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        const char* stop = at + 1;
        while (stop < end && *stop != ' ')
            ++stop;
        f(std::string_view(at, static_cast<size_t>(stop - at)), static_cast<size_t>(at - begin));
        at = stop;
    }
}

// text from its character at on, at most its size: substr without the check for a position
// past the end, which every caller here rules out.
inline std::string_view From(std::string_view text, size_t at) {
    return std::string_view(text.data() + at, text.size() - at);
}

// Where c first stands in text, or the end of text: a plain loop, as the characters looked
// for stand within the first few of a record.
inline size_t FindChar(std::string_view text, char c, size_t from = 0) {
    while (from < text.size() && text[from] != c)
        ++from;
    return from;
}

// The text after the first space, or nothing when there is none.
std::string_view AfterFirstSpace(std::string_view text) {
    const size_t space = FindChar(text, ' ');
    return space == text.size() ? std::string_view() : From(text, space + 1);
}

// LocationIndex of every pair of characters, by two looks at small tables: the first letter of
// a code is one of H, C, L, R and the second one of D, T, R, A, L, so each character is first
// turned into its place among those (0 for any other) and the pair looked up in a table of
// 5 x 6. Every token of the A, E, H, J and C records asks.
class PositionCodes {
  public:
    constexpr PositionCodes() {
        constexpr char firsts[] = "HCLR";
        constexpr char seconds[] = "DTRAL";
        for (unsigned i = 0; i < 4; ++i)
            first_[static_cast<unsigned char>(firsts[i])] = static_cast<uint8_t>(i + 1);
        for (unsigned i = 0; i < 5; ++i)
            second_[static_cast<unsigned char>(seconds[i])] = static_cast<uint8_t>(i + 1);
        for (auto& row : index_) {
            for (int8_t& index : row)
                index = -1;
        }
        for (unsigned a = 0; a < 4; ++a) {
            for (unsigned b = 0; b < 5; ++b)
                index_[a + 1][b + 1] = static_cast<int8_t>(LocationIndex(firsts[a], seconds[b]));
        }
    }
    constexpr int32_t Of(char first, char second) const {
        return index_[first_[static_cast<unsigned char>(first)]]
                     [second_[static_cast<unsigned char>(second)]];
    }

  private:
    uint8_t first_[256] = {};
    uint8_t second_[256] = {};
    int8_t index_[5][6] = {};
};
constexpr PositionCodes Positions;

// The marks an E record's text may hold anywhere after its entry number, as bits.
enum ItemMark : uint8_t { MarkPod = 1, MarkAmmo = 2, MarkRear = 4 };
// The mark of every character: '*' pod-mounted, '@' or '&' ammunition, '<' facing rear.
constexpr std::array<uint8_t, 256> ItemMarkOf = [] {
    std::array<uint8_t, 256> marks{};
    marks['*'] = MarkPod;
    marks['@'] = MarkAmmo;
    marks['&'] = MarkAmmo;
    marks['<'] = MarkRear;
    return marks;
}();

// The tokens of text one after another, each read as a location code and the number after it
// ("LT12"), the way the A and E records write them: one look at each character.
class CodeTokens {
  public:
    explicit CodeTokens(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    // The next token's armour position (-1 when its first two characters name none) and the
    // number after them as atoi reads it (blanks, a sign, digits); false past the last token.
    // With Marks, the item marks of every character passed are added to Marks(): neither a
    // space, a blank, a sign nor a digit is one, so only the code and what follows the number
    // are looked at.
    template <bool WithMarks = false>
    [[gnu::always_inline]] bool Next(int32_t& position, int32_t& number) {
        const char* at = at_;
        while (at < end_ && *at == ' ')
            ++at;
        if (at == end_) return false;
        position = -1;
        number = 0;
        if (at + 1 < end_ && at[1] != ' ') {
            position = Positions.Of(at[0], at[1]);
            if constexpr (WithMarks)
                marks_ |= ItemMarkOf[static_cast<unsigned char>(at[0])] |
                          ItemMarkOf[static_cast<unsigned char>(at[1])];
            at += 2;
            // Most codes are followed at once by digits. No space is among the blanks: a space
            // ends the token.
            bool negative = false;
            if (at < end_ && !IsDigit(*at)) {
                while (at < end_ && *at >= '\t' && *at <= '\r')
                    ++at;
                if (at < end_ && (*at == '-' || *at == '+')) negative = *at++ == '-';
            }
            number = ReadDigits(at, end_);
            if (negative) number = -number;
        }
        for (; at < end_ && *at != ' '; ++at) {
            if constexpr (WithMarks) marks_ |= ItemMarkOf[static_cast<unsigned char>(*at)];
        }
        at_ = at;
        return true;
    }
    uint32_t Marks() const { return marks_; }
    // Where the next token's search starts.
    const char* At() const { return at_; }

  private:
    const char* at_;
    const char* const end_;
    uint32_t marks_ = 0;
};

// The body location (0..7) of an armour position, or -1.
constexpr int32_t BodyPart(int32_t position) {
    return position < LocationCount ? position : -1;
}

// An armour position (0..10) named by the first two characters of token, or -1.
inline int32_t ArmourPosition(std::string_view token) {
    return token.size() < 2 ? -1 : Positions.Of(token[0], token[1]);
}

// The body location (0..7) a J, H or C token names after its optional pod mark '*' (-1 when it
// names none), and the mark as PodBit or 0.
struct MarkedLocation {
    int32_t Location;
    int32_t Pod;
};
inline MarkedLocation PodMarkedLocation(std::string_view token) {
    const bool pod = token[0] == '*';
    return {BodyPart(ArmourPosition(From(token, pod ? 1 : 0))), pod ? PodBit : 0};
}

// Which of words (each a space and a few characters) text contains, bit i for words[i]: what
// a search for each of them answers, in one pass over the spaces of text. Only the words whose
// second character follows the space are compared.
template <size_t N> class WordSet {
  public:
    explicit WordSet(const std::array<std::string_view, N>& words) : words_(words) {
        static_assert(N <= 32);
        for (size_t i = 0; i < N; ++i) {
            assert(words[i].size() >= 2 && words[i].size() <= 5 && words[i][0] == ' ');
            byLetter_[static_cast<unsigned char>(words[i][1])] |= uint32_t{1} << i;
            // The characters after the space, as four bytes read at once compare them.
            char bytes[4] = {};
            char mask[4] = {};
            for (size_t k = 1; k < words[i].size(); ++k) {
                bytes[k - 1] = words[i][k];
                mask[k - 1] = '\xff';
            }
            std::memcpy(&bits_[i], bytes, sizeof bits_[i]);
            std::memcpy(&masks_[i], mask, sizeof masks_[i]);
        }
    }

    // The bytes from text on up to readable may be read.
    uint32_t In(std::string_view text, const char* readable) const {
        uint32_t found = 0;
#ifdef __SSE2__
        if (text.size() <= 32 && readable - text.data() >= 32) {
            // The spaces of a short text, found at once; only those with a character after
            // them count.
            const auto* bytes = reinterpret_cast<const __m128i*>(text.data());
            const __m128i space = _mm_set1_epi8(' ');
            const auto low = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(bytes), space)));
            const auto high = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(bytes + 1), space)));
            const uint64_t inside = text.empty() ? 0 : (uint64_t{1} << (text.size() - 1)) - 1;
            for (uint64_t spaces = (low | uint64_t{high} << 16) & inside; spaces != 0;
                 spaces &= spaces - 1)
                found |= AtSpace(text, static_cast<size_t>(std::countr_zero(spaces)));
            return found;
        }
#endif
        for (size_t at = 0; at + 1 < text.size(); ++at) {
            if (text[at] == ' ') found |= AtSpace(text, at);
        }
        return found;
    }

  private:
    // The words that text holds at the space at at, which has a character after it.
    uint32_t AtSpace(std::string_view text, size_t at) const {
        uint32_t found = 0;
        // The space and the letter after it are those of every candidate.
        uint32_t candidates = byLetter_[static_cast<unsigned char>(text[at + 1])];
        if (candidates == 0) return 0;
        if (at + 5 <= text.size()) {
            // Four characters after the space are there: each candidate is one compare.
            uint32_t four = 0;
            std::memcpy(&four, text.data() + at + 1, sizeof four);
            for (; candidates != 0; candidates &= candidates - 1) {
                const int i = std::countr_zero(candidates);
                if ((four & masks_[i]) == bits_[i]) found |= uint32_t{1} << i;
            }
            return found;
        }
        for (; candidates != 0; candidates &= candidates - 1) {
            const int i = std::countr_zero(candidates);
            if (EndsLike(From(text, at), words_[i])) found |= uint32_t{1} << i;
        }
        return found;
    }

    // Whether text starts with word, its first two characters known to match.
    static constexpr bool EndsLike(std::string_view text, std::string_view word) {
        if (text.size() < word.size()) return false;
        for (size_t i = 2; i < word.size(); ++i) {
            if (text[i] != word[i]) return false;
        }
        return true;
    }

    std::array<std::string_view, N> words_;
    std::array<uint32_t, 256> byLetter_{};
    std::array<uint32_t, N> bits_{};
    std::array<uint32_t, N> masks_{};
};

// The flags of the option tokens that an F record's text contains anywhere, as a search for
// each finds them (" DSHSX" counts as " DSHS").
uint32_t OptionFlagsIn(std::string_view rest, const char* readable) {
    static const WordSet<OptionTokens.size()> words([] {
        std::array<std::string_view, OptionTokens.size()> tokens;
        for (size_t i = 0; i < tokens.size(); ++i)
            tokens[i] = OptionTokens[i].Token;
        return tokens;
    }());
    uint32_t flags = 0;
    for (uint32_t found = words.In(rest, readable); found != 0; found &= found - 1)
        flags |= OptionTokens[static_cast<size_t>(std::countr_zero(found))].Flag;
    return flags;
}

// Whether the table has a CASE row: every F and C record asks.
bool HasCaseRow(EquipmentTable table) {
    return OncePerShippedTable(table,
                               [](EquipmentTable t) { return FindRowNamed(t, "CASE") >= 0; });
}

uint32_t MarksIn(std::string_view text) {
    uint32_t marks = 0;
    for (const char c : text)
        marks |= ItemMarkOf[static_cast<unsigned char>(c)];
    return marks;
}

// The marks the name of each row holds: an E record that names a row holds them in its name,
// so that only the text around the name is looked through. No shipped name holds any.
uint32_t RowNameMarks(EquipmentTable table, int32_t row) {
    const uint32_t all = OncePerShippedTable(table, [](EquipmentTable t) {
        uint32_t marks = 0;
        for (int32_t r = 0; r < TableRowCount(t); ++r)
            marks |= MarksIn(t[r].Name);
        return marks;
    });
    return all == 0 ? 0 : MarksIn(table[row].Name);
}

// Applies the lines of one file to a design.
class Loader {
  public:
    Loader(MechDesign& d, std::vector<LoadReport>& reports) : d_(d), reports_(reports) {
        reports_.clear();
        NewDesign(d_, TechIS, ForLoading::Yes);
    }

    // A line of the file; the bytes from it up to readable may be read.
    [[gnu::always_inline]] inline void Line(std::string_view line, bool cut, const char* readable);
    void Finish();
    // ValidateDesign of the design read, with the slot counts kept while reading.
    Validation Validate() { return ValidateCountedDesign(d_, heatSinkSlots_, jumpjetSlots_); }

  private:
    [[gnu::format(printf, 3, 4)]] void Report(const char* caption, const char* format, ...);
    // value brought into range, with a report when it was outside.
    int32_t InRange(const char* record, const Range& range, int32_t value);
    // A count that cannot be below zero (armour points, shots), with a report when it was; the
    // report names the record, its name in brackets if any, and the location.
    int32_t NotBelowZero(const char* record, std::string_view name, int32_t loc, const char* what,
                         int32_t value);
    // The reports of InRange and NotBelowZero (which answers 0), out of the loops that read
    // the values.
    [[gnu::noinline, gnu::cold]] int32_t BelowZero(const char* record, std::string_view name,
                                                   int32_t loc, const char* what, int32_t value);
    [[gnu::noinline, gnu::cold]] void ReportRange(const char* record, const Range& range,
                                                  int32_t value, int32_t kept);
    // FillSlots, for the many small fills of a load.
    void Fill(int32_t loc, int32_t count, int32_t code);
    // Slots of loc holding code, plain or pod-marked.
    int32_t CountEitherMark(int32_t loc, int32_t code) const;
    // Fills up to count slots of code into loc, cut to its free slots; returns those placed.
    int32_t Place(const char* record, int32_t loc, int32_t count, int32_t code);
    // The same for the slots of an item, whose name the reports carry.
    int32_t PlaceItem(std::string_view name, int32_t loc, int32_t count, int32_t code);
    // Place and PlaceItem for a token that does not fit, with the reports: out of line, so that
    // the record loops carry no report buffers.
    [[gnu::noinline]] int32_t PlaceCut(const char* record, int32_t loc, int32_t count,
                                       int32_t code);
    [[gnu::noinline]] int32_t PlaceItemCut(std::string_view name, int32_t loc, int32_t count,
                                           int32_t code);
    void SettleArms();
    [[gnu::noinline, gnu::cold]] void ReportCutLine();
    // The record handlers stay functions of their own: inlined into Line, their loops would
    // share the registers of all of them and keep their pointers on the stack.
    [[gnu::noinline]] void ApplyName(std::string_view rest);
    [[gnu::noinline]] void ApplyTonnage(std::string_view rest);
    [[gnu::noinline]] void ApplyWalk(std::string_view rest);
    [[gnu::noinline]] void ApplyArms(std::string_view rest);
    [[gnu::noinline]] void ApplyOptions(std::string_view rest);
    void DropCaseWithoutRow();
    [[gnu::noinline]] void ApplyJumpjets(std::string_view rest);
    [[gnu::noinline]] void ApplyHeatSinks(std::string_view rest);
    [[gnu::noinline]] void ApplyCase(std::string_view rest);
    [[gnu::noinline]] void ApplyArmour(std::string_view rest);
    // The points of the A record's tokens: a loop of its own, which keeps its pointers in
    // registers.
    [[gnu::noinline]] void ApplyArmourPoints(std::string_view tokens);
    [[gnu::noinline]] void ApplyItem(std::string_view rest);
    int32_t PlaceLauncher(std::string_view name, int32_t loc, int32_t count, int32_t code,
                          int32_t& artemis);
    void DropItems();

    MechDesign& d_;
    std::vector<LoadReport>& reports_;
    size_t reportsLeftOut_ = 0;
    int32_t lineNumber_ = 0;
    // The end of the bytes that the line being applied lies in.
    const char* readable_ = nullptr;
    // Lower Arm and Hand of both arms wait for the X record (the loading layout leaves them out).
    bool armsPending_ = true;
    // Something went into the slots since the layout was last laid out.
    bool placed_ = false;
    // The empty slots of each location as bits (bit k for slot k), so that a fill finds them
    // without a look at the slots. What changes slots other than Fill counts them anew.
    std::array<uint32_t, LocationCount> empty_ = LoadingEmpty;
    // A C record placed CASE since the slots were last laid out: only a C record places any.
    bool casePlaced_ = false;
    // The side torsos that hold the XL engine's slots: only an F record places them, and only
    // the quad layout, laid out anew, takes them out.
    bool engineIn_[LocationCount] = {};
    // Heat sink and jump jet slots, either mark, as the validation counts them. Only Fill puts
    // either into a slot; the loading layout holds none, and only the quad layout, laid out
    // anew, takes any out (what else clears or overwrites slots clears items, CASE and arm
    // actuators only).
    int32_t heatSinkSlots_ = 0;
    int32_t jumpjetSlots_ = 0;

    // empty_ of every location from its slots.
    void CountEmpty();
    static std::array<uint32_t, LocationCount> EmptyOf(const MechDesign& d);

    // The empty slots of the loading layout, which NewDesign lays out the same way for every
    // load, and of the quad layout that ResetSlots lays out: worked out once, when the program
    // starts.
    static const std::array<uint32_t, LocationCount> LoadingEmpty;
    static const std::array<uint32_t, LocationCount> QuadEmpty;
};

std::array<uint32_t, LocationCount> Loader::EmptyOf(const MechDesign& d) {
    std::array<uint32_t, LocationCount> empty{};
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        for (int32_t k = 0; k < SlotCapacity(d, loc); ++k)
            empty[loc] |= d.Slots[loc][k] == SlotEmpty ? uint32_t{1} << k : 0u;
    }
    return empty;
}

void Loader::CountEmpty() {
    empty_ = EmptyOf(d_);
}

// NewDesign keeps its blanks in function statics, which are made at the first call: this may
// run before or after any other start-up code.
const std::array<uint32_t, LocationCount> Loader::LoadingEmpty = [] {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::Yes);
    return EmptyOf(d);
}();
const std::array<uint32_t, LocationCount> Loader::QuadEmpty = [] {
    MechDesign d{};
    NewDesign(d, TechIS, ForLoading::Yes);
    d.Flags |= FlagQuad;
    ResetSlots(d);
    return EmptyOf(d);
}();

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

inline int32_t Loader::InRange(const char* record, const Range& range, int32_t value) {
    const int32_t kept = std::clamp(value, range.Low, range.High);
    if (kept != value) ReportRange(record, range, value, kept);
    return kept;
}

void Loader::ReportRange(const char* record, const Range& range, int32_t value, int32_t kept) {
    Report("Range", "%s record: %s %d outside %d to %d, read as %d", record, range.What, value,
           range.Low, range.High, kept);
}

inline int32_t Loader::NotBelowZero(const char* record, std::string_view name, int32_t loc,
                                    const char* what, int32_t value) {
    return value >= 0 ? value : BelowZero(record, name, loc, what, value);
}

int32_t Loader::BelowZero(const char* record, std::string_view name, int32_t loc, const char* what,
                          int32_t value) {
    const char* open = name.empty() ? "" : " (";
    const char* close = name.empty() ? "" : ")";
    Report("Range", "%s record%s%.*s%s, %s: %s %d below 0, read as 0", record, open,
           static_cast<int>(name.size()), name.data(), close, LocationCode(loc), what, value);
    return 0;
}

inline void Loader::Fill(int32_t loc, int32_t count, int32_t code) {
    assert(ValidLocation(loc));
    assert(count >= 0 && count <= d_.FreeSlots[loc]);
    // Only empty slots are written, as FillSlots does: the gap in front of a hand without lower
    // arm is the first one filled, the hand stays.
    int32_t* slots = d_.Slots[loc];
    uint32_t empty = empty_[loc];
    int32_t filled = 0;
    for (; filled < count && empty != 0; ++filled) {
        slots[std::countr_zero(empty)] = code;
        empty &= empty - 1;
    }
    empty_[loc] = empty;
    const int32_t plain = code & ~PodBit;
    heatSinkSlots_ += plain == SlotHeatSink ? filled : 0;
    jumpjetSlots_ += plain == SlotJumpjet ? filled : 0;
    d_.FreeSlots[loc] -= count;
}

int32_t Loader::CountEitherMark(int32_t loc, int32_t code) const {
    const int32_t* slots = d_.Slots[loc];
    const int32_t capacity = SlotCapacity(d_, loc);
    int32_t held = 0;
    for (int32_t k = 0; k < capacity; ++k)
        held += (slots[k] & ~PodBit) == code;
    return held;
}

inline int32_t Loader::Place(const char* record, int32_t loc, int32_t count, int32_t code) {
    // Almost every token fits: that path stays in the record's own loop, without a call.
    if (count > 0 && d_.FreeSlots[loc] >= count) {
        Fill(loc, count, code);
        placed_ = true;
        return count;
    }
    return PlaceCut(record, loc, count, code);
}

int32_t Loader::PlaceCut(const char* record, int32_t loc, int32_t count, int32_t code) {
    const int32_t free = std::max(d_.FreeSlots[loc], 0);
    if (free == 0) {
        Report("Cut", "%s, %s: no free slot, token skipped", record, LocationCode(loc));
        return 0;
    }
    const int32_t placed = std::min(count, free);
    if (placed < count)
        Report("Cut", "%s, %s: %d slots cut to %d", record, LocationCode(loc), count, placed);
    Fill(loc, placed, code);
    placed_ = true;
    return placed;
}

inline int32_t Loader::PlaceItem(std::string_view name, int32_t loc, int32_t count, int32_t code) {
    if (d_.FreeSlots[loc] >= count) {
        Fill(loc, count, code);
        placed_ = true;
        return count;
    }
    return PlaceItemCut(name, loc, count, code);
}

int32_t Loader::PlaceItemCut(std::string_view name, int32_t loc, int32_t count, int32_t code) {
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
        empty_[arm] &= ~uint32_t{0b1100};
    }
}

// Every X record is applied in turn. An arm that already holds equipment keeps its actuators,
// so that nothing placed is overwritten.
void Loader::ApplyArms(std::string_view rest) {
    if (d_.Has(FlagQuad)) return;
    armsPending_ = false;
    // Plain and pod-marked: Lower Arm and Hand of the left arm, then of the right arm.
    static const WordSet<8> words(std::array<std::string_view, 8>{" LL", " *LL", " LH", " *LH",
                                                                  " RL", " *RL", " RH", " *RH"});
    const uint32_t found = words.In(rest, readable_);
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
        // Slot 2 may hold the lower arm and slot 3 the hand, either mark; every later slot must
        // be empty.
        bool equipped = false;
        if (capacity > 2) equipped = slots[2] != SlotEmpty && (slots[2] & ~PodBit) != SlotLowerArm;
        if (capacity > 3)
            equipped = equipped || (slots[3] != SlotEmpty && (slots[3] & ~PodBit) != SlotHand);
        const uint32_t later = ((uint32_t{1} << capacity) - 1) & ~uint32_t{0b1111};
        equipped = equipped || (empty_[arm.Location] & later) != later;
        if (equipped) {
            Report("Skipped", "X record after equipment in %s: its actuators stay as they were",
                   LocationCode(arm.Location));
            continue;
        }
        // A hand without lower arm keeps its own slot; the lower arm's slot stays free.
        slots[2] = actuator(arm.Lower, SlotLowerArm);
        slots[3] = actuator(arm.Hand, SlotHand);
        empty_[arm.Location] = (empty_[arm.Location] & ~uint32_t{0b1100}) |
                               uint32_t{slots[2] == SlotEmpty} << 2 |
                               uint32_t{slots[3] == SlotEmpty} << 3;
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
    CountEmpty();
    Report("Skipped", "E records before the F record: %d items left out", d_.ItemCount);
    d_.ItemCount = 0;
    d_.Flags &= ~(FlagMASC | FlagTargComp);
}

// Every F record is applied in turn: each may change the tech base, add options and lay the
// design out as a quad.
void Loader::ApplyOptions(std::string_view rest) {
    const uint32_t options = OptionFlagsIn(rest, readable_);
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
        std::fill(std::begin(engineIn_), std::end(engineIn_), false);
        heatSinkSlots_ = 0;
        jumpjetSlots_ = 0;
        empty_ = QuadEmpty;
        casePlaced_ = false;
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
            if (!engineIn_[torso])
                engineIn_[torso] = Place("F record", torso, XLSideSlots(d_), SlotEngine) > 0;
        }
        placed_ = placed;
    }
    SetGroupBounds(d_);
}

// A table without a CASE row (Clan, 3025) has no CASE slot to show or move.
void Loader::DropCaseWithoutRow() {
    if (!casePlaced_ || HasCaseRow(d_.Table)) return;
    int32_t held = 0;
    for (int32_t torso : {LocLT, LocCT, LocRT})
        held += CountEitherMark(torso, SlotCase);
    if (held == 0) return;
    for (int32_t torso : {LocLT, LocCT, LocRT}) {
        ClearSlots(d_, torso, MaxSlots, SlotCase);
        ClearSlots(d_, torso, MaxSlots, SlotCase | PodBit);
    }
    CountEmpty();
    d_.Flags &= ~(FlagCaseLT | FlagCaseCT | FlagCaseRT);
    casePlaced_ = false;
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
    d_.HeatSinks = InRange("H", HeatSinkLimits, LeadingInteger(rest));
    const std::string_view tokens = AfterFirstSpace(rest);
    ForEachToken(tokens, [this, per, tokens](std::string_view token, size_t at) {
        const auto [loc, pod] = PodMarkedLocation(token);
        if (loc >= 0) {
            Place("H record", loc, per, SlotHeatSink | pod);
            return;
        }
        const std::string_view line = From(tokens, at);
        Report("Badloc", "%.*s", static_cast<int>(line.size()), line.data());
    });
}

void Loader::ApplyCase(std::string_view rest) {
    SettleArms();
    if (!HasCaseRow(d_.Table)) {
        Report("Skipped", "C record: the tech base has no CASE");
        return;
    }
    ForEachToken(rest, [this](std::string_view token, size_t) {
        const auto [loc, pod] = PodMarkedLocation(token);
        const uint32_t flag = loc >= 0 ? CaseFlag(loc) : 0u;
        // One CASE per torso, as the editor allows.
        // A torso holds a CASE slot exactly while its flag is set: a C record sets it with the
        // slot, and what takes the slots out clears the flags.
        if (flag == 0 || d_.Has(flag)) return;
        if (Place("C record", loc, 1, SlotCase | pod) > 0) {
            d_.Flags |= flag;
            casePlaced_ = true;
        }
    });
}

void Loader::ApplyArmour(std::string_view rest) {
    const double tons = LeadingDecimal(rest);
    d_.ArmourTons = std::min(tons, double{ArmourTonsLimits.High});
    if (d_.ArmourTons != tons)
        Report("Range", "A record: %s %s outside %d to %d, read as %d", ArmourTonsLimits.What,
               FixedText(tons, 1).c_str(), ArmourTonsLimits.Low, ArmourTonsLimits.High,
               ArmourTonsLimits.High);
    ApplyArmourPoints(AfterFirstSpace(rest));
}

void Loader::ApplyArmourPoints(std::string_view tokens) {
    const char* at = tokens.data();
    const char* const end = at + tokens.size();
    int32_t* const armour = d_.Armour;
    for (;;) {
        while (at < end && *at == ' ')
            ++at;
        if (at == end) return;
        if (end - at >= 3 && at[1] != ' ' && IsDigit(at[2])) {
            // A code and its digits, as the writer puts them: what CodeTokens reads, the
            // number never below zero.
            const int32_t index = Positions.Of(at[0], at[1]);
            at += 2;
            const int32_t points = ReadDigits(at, end);
            while (at < end && *at != ' ')
                ++at;
            if (index >= 0) armour[index] = points;
            continue;
        }
        CodeTokens token(std::string_view(at, static_cast<size_t>(end - at)));
        int32_t index = -1;
        int32_t points = 0;
        token.Next(index, points);
        at = token.At();
        if (index >= 0) armour[index] = NotBelowZero("A", "", index, "armour", points);
    }
}

// A launcher's first slots in a location take its Artemis slot directly in front of them.
int32_t Loader::PlaceLauncher(std::string_view name, int32_t loc, int32_t count, int32_t code,
                              int32_t& artemis) {
    if (artemis != 0 && d_.FreeSlots[loc] >= 2) {
        Fill(loc, 1, artemis | (code & PodBit));
        artemis = 0;
    } else if (artemis != 0 && d_.FreeSlots[loc] == 1) {
        Report("Cut", "E record (%.*s), %s: no room for its Artemis slot",
               static_cast<int>(name.size()), name.data(), LocationCode(loc));
    }
    return PlaceItem(name, loc, count, code);
}

void Loader::ApplyItem(std::string_view rest) {
    SettleArms();
    // One walk through the record: the entry number up to its colon (skipped), the marks up
    // to the name's bracket, the name, then the location tokens with the marks among them.
    const char* at = rest.data();
    const char* const end = at + rest.size();
    // The entry number has two digits as a rule, and its colon stands third.
    if (rest.size() > 2 && at[0] != ':' && at[1] != ':' && at[2] == ':') {
        at += 2;
    } else {
        while (at < end && *at != ':')
            ++at;
        if (at == end) return;
    }
    uint32_t marks = 0;
    for (++at; at < end && *at != '('; ++at)
        marks |= ItemMarkOf[static_cast<unsigned char>(*at)];
    if (at == end) return;
    const char* const nameStart = at + 1;
    const char* const close = CloseFrom(nameStart, end, readable_);
    if (close == end) return;
    if (d_.ItemCount >= MaxItems) return;
    const std::string_view name(nameStart, static_cast<size_t>(close - nameStart));
    const int32_t row = FindRowNamed(d_.Table, name);
    if (row < 0) return;
    marks |= RowNameMarks(d_.Table, row);

    // The marks may stand after the tokens as well, and an ammunition mark changes how the
    // tokens count: all are read before any is placed.
    struct Token {
        int32_t Position;
        int32_t Number;
    };
    // Enough for every token of a line: each takes a character and a space.
    std::array<Token, MaxLineLength / 2 + 1> tokens;
    size_t count = 0;
    CodeTokens walk(std::string_view(close + 1, static_cast<size_t>(end - close - 1)));
    for (int32_t position = 0, number = 0; walk.Next<true>(position, number);)
        tokens[count++] = {position, number};
    marks |= walk.Marks();
    const bool ammo = (marks & MarkAmmo) != 0;

    const int32_t k = d_.ItemCount;
    const int32_t code = k | ItemBit | ((marks & MarkPod) != 0 ? PodBit : 0);
    int32_t placed = 0;
    int32_t extra = (marks & MarkRear) != 0 ? RearBit : 0;
    if (ammo) {
        // Only the first token counts: one location and its shots.
        const int32_t loc = count > 0 ? BodyPart(tokens[0].Position) : -1;
        if (loc >= 0) {
            extra = NotBelowZero("E", name, loc, "shots", tokens[0].Number);
            placed = PlaceItem(name, loc, 1, code);
        }
    } else {
        // Only a design with an Artemis option asks which launcher this is.
        int32_t artemis =
            d_.Has(FlagArtemisS) || d_.Has(FlagArtemisL) ? ArtemisCode(d_, d_.Table[row].Name) : 0;
        for (size_t i = 0; i < count; ++i) {
            const int32_t loc = BodyPart(tokens[i].Position);
            const int32_t number = tokens[i].Number;
            if (loc >= 0 && number > 0) placed += PlaceLauncher(name, loc, number, code, artemis);
        }
    }
    // Every entry in use holds at least one slot; a record that placed none adds no entry.
    if (placed == 0) return;
    d_.Items[k] = {ammo ? row | AmmoBit : row, extra};
    d_.ItemCount = k + 1;
    if (ammo) return;
    // The row's name is the name read.
    if (name == "MASC") d_.Flags |= FlagMASC;
    if (name == "Targ.Comp") d_.Flags |= FlagTargComp;
}

void Loader::Line(std::string_view line, bool cut, const char* readable) {
    ++lineNumber_;
    readable_ = readable;
    if (cut) ReportCutLine();
    // A record's colon follows its letter, but for a damaged line.
    const size_t colon =
        line.size() > 1 && line[0] != ':' && line[1] == ':' ? 1 : FindChar(line, ':');
    if (colon == line.size()) return;
    const std::string_view rest = From(line, colon + 1);
    // Every handler is a call of its own, so that this stays a few instructions a line.
    switch (line[0]) {
    case 'N':
        ApplyName(rest);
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

void Loader::ReportCutLine() {
    Report("Cut", "Line %d: cut to %zu characters", lineNumber_, MaxLineLength);
}

void Loader::ApplyName(std::string_view rest) {
    // The line holds no NUL, so this is what a C string copy of at most NameLength keeps.
    std::memset(d_.Name, 0, sizeof d_.Name);
    std::memcpy(d_.Name, rest.data(), std::min<size_t>(rest.size(), NameLength));
}

void Loader::ApplyTonnage(std::string_view rest) {
    d_.Tonnage = InRange("W", TonnageLimits, LeadingDigits(rest));
    ResetInternal(d_);
}

void Loader::ApplyWalk(std::string_view rest) {
    d_.WalkMP = InRange("M", WalkLimits, LeadingInteger(rest));
    d_.RunMP = RunMPFor(d_.WalkMP);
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
        // Nothing to cut (and an empty view may hold no pointer for memchr).
        if (size == 0) return;
        const char* const end = bytes + size;
        if (length_ > 0) {
            // The line that the last piece ended in goes on here.
            const auto* newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
            Keep(bytes, static_cast<size_t>((newline != nullptr ? newline : end) - bytes));
            if (newline == nullptr) return;
            EmitKept();
            bytes = newline + 1;
        }
        // The line ends and NULs of a block of bytes as bits, one block after the other: every
        // line that lies wholly in the bytes is handed on as it stands, without a copy.
        const char* line = bytes;
        // The first NUL of the line in the blocks before this one, if any.
        const char* nul = nullptr;
        // By offset: a pointer a block ahead could lie past the end of the bytes.
        const auto left = static_cast<size_t>(end - bytes);
        for (size_t offset = 0; offset < left; offset += BlockSize) {
            const char* const block = bytes + offset;
            const BlockBits bits = BitsOf(block, end);
            uint64_t nuls = bits.Nuls;
            uint64_t newlines = bits.Newlines;
            if (nuls == 0 && nul == nullptr) {
                // No NUL in the lines that end here, as in every file the writer made.
                for (; newlines != 0; newlines &= newlines - 1) {
                    const char* const newline = block + std::countr_zero(newlines);
                    EmitWhole(line, WithoutCR(line, newline), end);
                    line = newline + 1;
                }
                continue;
            }
            for (; newlines != 0; newlines &= newlines - 1) {
                const int at = std::countr_zero(newlines);
                const uint64_t before = nuls & ((uint64_t{1} << at) - 1);
                if (nul == nullptr && before != 0) nul = block + std::countr_zero(before);
                Emit(line, WithoutCR(line, block + at), nul != nullptr ? nul : end, end);
                line = block + at + 1;
                nul = nullptr;
                // Shifting 2 keeps the shift below 64; at 63 it wraps to a mask of all bits.
                nuls &= ~((uint64_t{2} << at) - 1);
            }
            if (nul == nullptr && nuls != 0) nul = block + std::countr_zero(nuls);
        }
        Keep(line, static_cast<size_t>(end - line));
    }

    void Finish() {
        if (length_ > 0) EmitKept();
    }

  private:
    static constexpr size_t BlockSize = 64;
    struct BlockBits {
        uint64_t Newlines; // bit i for a '\n' at block[i]
        uint64_t Nuls;     // bit i for a NUL at block[i]
    };

    // The bits of the BlockSize bytes from block on, or of those up to end when fewer are left.
    static BlockBits BitsOf(const char* block, const char* end) {
        if (static_cast<size_t>(end - block) >= BlockSize) return FullBlockBits(block);
        // The last bytes, in a block of blanks that are neither line end nor NUL.
        char last[BlockSize];
        std::memset(last, ' ', sizeof last);
        std::memcpy(last, block, static_cast<size_t>(end - block));
        return FullBlockBits(last);
    }

    static BlockBits FullBlockBits(const char* block) {
        BlockBits bits{0, 0};
#ifdef __SSE2__
        const __m128i newline = _mm_set1_epi8('\n');
        const __m128i zero = _mm_setzero_si128();
        auto bitsOf = [block](size_t i, __m128i c) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
            return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)))}
                   << (16 * i);
        };
        bits.Newlines =
            bitsOf(0, newline) | bitsOf(1, newline) | bitsOf(2, newline) | bitsOf(3, newline);
        // Whether the block holds a NUL at all, by the smallest of its bytes: then where.
        const auto* bytes = reinterpret_cast<const __m128i*>(block);
        const __m128i least =
            _mm_min_epu8(_mm_min_epu8(_mm_loadu_si128(bytes), _mm_loadu_si128(bytes + 1)),
                         _mm_min_epu8(_mm_loadu_si128(bytes + 2), _mm_loadu_si128(bytes + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, zero)) != 0)
            bits.Nuls = bitsOf(0, zero) | bitsOf(1, zero) | bitsOf(2, zero) | bitsOf(3, zero);
#else
        for (size_t i = 0; i < BlockSize; ++i) {
            bits.Newlines |= uint64_t{block[i] == '\n'} << i;
            bits.Nuls |= uint64_t{block[i] == '\0'} << i;
        }
#endif
        return bits;
    }

    // The length of the line from line to its newline, without a CR in front of the newline.
    static size_t WithoutCR(const char* line, const char* newline) {
        const auto length = static_cast<size_t>(newline - line);
        return length > 0 && newline[-1] == '\r' ? length - 1 : length;
    }

    static const char* NulFrom(const char* from, const char* end) {
        const auto* nul =
            static_cast<const char*>(std::memchr(from, '\0', static_cast<size_t>(end - from)));
        return nul != nullptr ? nul : end;
    }

    void Keep(const char* bytes, size_t size) {
        if (size == 0) return;
        const size_t room = sizeof kept_ - std::min(length_, sizeof kept_);
        std::memcpy(kept_ + sizeof kept_ - room, bytes, std::min(room, size));
        length_ += size;
        last_ = bytes[size - 1];
    }

    void EmitKept() {
        const size_t kept = std::min(length_, sizeof kept_);
        // length_ counts every character the line had, last_ is its final one.
        const size_t length = length_ > 0 && last_ == '\r' ? length_ - 1 : length_;
        Emit(kept_, length, NulFrom(kept_, kept_ + kept), kept_ + sizeof kept_);
        length_ = 0;
        last_ = '\0';
    }

    // text holds the line's first characters (all of them up to the limit), length counts
    // every character the line had but a final CR; nul is the first NUL from text on, or lies
    // past the line; the bytes from text up to readable may be read.
    void Emit(const char* text, size_t length, const char* nul, const char* readable) {
        const bool cut = length > MaxLineLength;
        length = std::min(length, MaxLineLength);
        if (nul < text + length) length = static_cast<size_t>(nul - text);
        loader_.Line(std::string_view(text, length), cut, readable);
    }

    // Emit for a line without NUL.
    void EmitWhole(const char* text, size_t length, const char* readable) {
        loader_.Line(std::string_view(text, std::min(length, MaxLineLength)),
                     length > MaxLineLength, readable);
    }

    Loader& loader_;
    // One more than a line's limit, so that a CR right after a full line still fits.
    char kept_[MaxLineLength + 1] = {};
    size_t length_ = 0;
    char last_ = '\0';
};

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
    LineSplitter lines(loader);
    lines.Feed(bytes.data(), bytes.size());
    lines.Finish();
    loader.Finish();
    return loader.Validate();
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
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > MaxDesignFileSize) {
        ::close(fd);
        return tooLarge();
    }

    char buffer[16384];
    const auto size = static_cast<size_t>(info.st_size);
    size_t got = 0;
    if (size < sizeof buffer) {
        // One byte more than the file holds: a short read of a plain file is its end, so a
        // design file is read with one call where reading to the end takes two.
        const ssize_t first = ReadSome(fd, buffer, size + 1);
        if (first < 0) {
            ::close(fd);
            return refuse("cannot be read");
        }
        got = static_cast<size_t>(first);
        if (got <= size) {
            ::close(fd);
            // All bytes are in before d is touched; no entry of an earlier design stays, as
            // with a design read into a fresh one.
            std::fill(std::begin(d.Items), std::end(d.Items), ItemEntry{});
            return ReadDesign(d, std::string_view(buffer, got), reports);
        }
    }

    // A larger file, or one that grew since: read piece by piece into a copy, so that a file
    // refused part way leaves d as it was.
    MechDesign loaded{};
    Loader loader(loaded, reports);
    LineSplitter lines(loader);
    lines.Feed(buffer, got);
    size_t total = got;
    ssize_t more = 0;
    while ((more = ReadSome(fd, buffer, sizeof buffer)) > 0) {
        total += static_cast<size_t>(more);
        if (total > MaxDesignFileSize) break;
        lines.Feed(buffer, static_cast<size_t>(more));
    }
    ::close(fd);
    if (total > MaxDesignFileSize) return tooLarge();
    if (more < 0) return refuse("cannot be read");
    lines.Finish();
    loader.Finish();
    d = loaded;
    return ValidateDesign(d);
}

} // namespace kestrel
