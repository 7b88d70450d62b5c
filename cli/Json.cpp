// One-line JSON output. Design texts are short and almost always plain ASCII, so strings go out
// in runs of bytes that need no escaping rather than one character at a time.
#include "Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kestrel::cli {

namespace {

// What a byte needs inside a JSON string.
enum ByteClass : unsigned char { Plain, Escape, High };

// Built at compile time, so scanning costs one lookup per byte. DEL (0x7F) counts as Escape
// although JSON would let it stand as it is.
constexpr std::array<unsigned char, 256> ByteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\')
            classes[c] = Escape;
        else if (c >= 0x80)
            classes[c] = High;
        else
            classes[c] = Plain;
    }
    return classes;
}();

// The cast to unsigned char matters where char is signed: a byte such as 0xE9 would otherwise be a
// negative index.
ByteClass ClassOf(char c) {
    return static_cast<ByteClass>(ByteClasses[static_cast<unsigned char>(c)]);
}

// Length of the UTF-8 sequence at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || i + length > text.size()) return 0;
    // The second byte's range rules out overlong forms, surrogates and code points past
    // U+10FFFF.
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// One bad sequence decides for the whole text. E9 followed by a plain letter fails, because E9
// calls for two continuation bytes.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8Length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Writes text as a quoted JSON string through put, which takes a std::string_view.
template <class Put> void WriteQuoted(std::string_view text, Put&& put) {
    put(std::string_view("\"", 1));
    size_t i = 0;
    // The scan of the whole text waits for the first high byte and runs once, so plain text never
    // pays for it and text full of accents is not rescanned at each one.
    bool highChecked = false;
    bool utf8 = true;
    while (i < text.size()) {
        size_t run = i;
        while (run < text.size() && ClassOf(text[run]) == Plain)
            ++run;
        put(text.substr(i, run - i));
        if (run == text.size()) break;
        const char c = text[run];
        const auto u = static_cast<unsigned char>(c);
        i = run + 1;
        if (ClassOf(c) == Escape) {
            static constexpr char Hex[] = "0123456789abcdef";
            const char pair[2] = {'\\', c};
            const char unicode[6] = {'\\', 'u', '0', '0', Hex[u >> 4], Hex[u & 0xF]};
            put(c == '"' || c == '\\' ? std::string_view(pair, 2)
                                      : std::string_view(unicode, sizeof unicode));
            continue;
        }
        // A byte of 0x80 or more: the whole text is either UTF-8, copied as it is, or Latin-1.
        if (!highChecked) {
            utf8 = IsUtf8(text);
            highChecked = true;
        }
        // Latin-1 codes equal the first 256 Unicode code points, so two bytes always suffice: 0xE9
        // gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
        const char latin1[2] = {static_cast<char>(0xC0 | (u >> 6)),
                                static_cast<char>(0x80 | (u & 0x3F))};
        // In UTF-8 text each byte of a sequence passes here on its own turn of the loop, with an
        // empty run before the next.
        put(utf8 ? std::string_view(&text[run], 1) : std::string_view(latin1, 2));
    }
    put(std::string_view("\"", 1));
}

} // namespace

// Appends to out without touching any writer's state; the result is a complete value that can
// later go through Raw.
void JsonWriter::AppendString(std::string& out, std::string_view text) {
    WriteQuoted(text, [&out](std::string_view piece) { out.append(piece); });
}

// The size of text_ is the room available, and used_ marks how much of it is output. Doubling
// keeps the number of reallocations low; the second term covers a piece larger than that. Pointers
// into text_ may dangle afterwards.
void JsonWriter::Grow(size_t n) {
    text_.resize(std::max(text_.size() * 2, used_ + n + 256));
}

// text_ keeps its size, so a writer used for file after file stops allocating once it has met its
// longest line.
void JsonWriter::Clear() {
    used_ = 0;
    needComma_ = false;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    Put('{');
    // The first member follows the brace directly.
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Put('}');
    // The closed object is itself a finished value, so a sibling after it needs a comma.
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    Put('[');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Put(']');
    needComma_ = true;
    return *this;
}

// Copies and checks in one pass, straight into the buffer beyond used_. On false used_ has not
// moved, so the partial copy is simply overwritten when the caller falls back to WriteQuoted.
bool JsonWriter::PutPlain(std::string_view text, bool key) {
    const size_t n = text.size();
    char* out = Room(n + 3);
    out[0] = '"';
    for (size_t i = 0; i < n; ++i) {
        if (ClassOf(text[i]) != Plain) return false;
        out[i + 1] = text[i];
    }
    out[n + 1] = '"';
    out[n + 2] = ':';
    // The colon is always stored but counted only for a key: "ab" advances used_ by 5 as a key and
    // by 4 as a string, where the next write covers the colon.
    used_ += n + (key ? 3 : 2);
    return true;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    if (!PutPlain(key, true)) {
        WriteQuoted(key, [this](std::string_view piece) { Put(piece); });
        Put(':');
    }
    // The value belongs right after the colon, without a comma.
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    if (!PutPlain(text, false)) WriteQuoted(text, [this](std::string_view piece) { Put(piece); });
    return *this;
}

// json is copied unchecked, so it must already be one complete, escaped JSON value.
JsonWriter& JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    Put(json);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    // The longest int64_t takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Put(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    Put(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

JsonWriter& JsonWriter::Decimal(double value) {
    BeforeValue();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        Put("null");
        return *this;
    }
    // Tons come in quarters: below 1000 their shortest form is plain digits, written here
    // without the general conversion (from 1000 on the shortest form may be 1e+03).
    const double quarters = value * 4.0;
    // Multiplying by 4 is exact in this range, so the comparison finds true quarters only.
    // Negative zero is left to the general conversion, since the integer q would lose its sign.
    if (std::fabs(value) < 1000.0 && quarters == std::trunc(quarters) &&
        !(value == 0.0 && std::signbit(value))) {
        const auto q = static_cast<int64_t>(quarters);
        const int64_t magnitude = q < 0 ? -q : q;
        char buffer[24];
        char* end = buffer;
        // The sign is written separately because magnitude / 4 may be 0, as for -0.25. For -12.75,
        // q is -51: 51 / 4 gives 12 and 51 % 4 gives 3, hence ".75".
        if (q < 0) *end++ = '-';
        end = std::to_chars(end, buffer + sizeof buffer, magnitude / 4).ptr;
        static constexpr std::string_view Fractions[] = {".0", ".25", ".5", ".75"};
        Put(std::string_view(buffer, static_cast<size_t>(end - buffer)));
        Put(Fractions[magnitude % 4]);
        return *this;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view number(buffer, static_cast<size_t>(result.ptr - buffer));
    Put(number);
    // Keeps whole numbers recognisable as decimals: 1500 comes out as 1500.0, while 1e+05 already
    // has an exponent, after which ".0" would not be valid JSON.
    if (number.find_first_of(".e") == std::string_view::npos) Put(".0");
    return *this;
}

} // namespace kestrel::cli
