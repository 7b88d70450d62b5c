// Build step: the Fontconfig pattern of every shipped font file, written once as a C++ table,
// so that the programs hand Fontconfig the finished patterns instead of having it read each
// face's tables and character map at every start.
//   font_pattern_table OUT.h RESOURCE=FILE...
// A pattern holds what Fontconfig's own query of the face gives (the query Qt runs for a font
// added from memory) but the file name, which the program adds where it finds the face. Values
// stand in the table as typed constants; the character set as ranges and the languages as
// tags, each set once however many faces share it.
#include <fontconfig/fontconfig.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const FcChar8* Fc(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

const char* Text(const FcChar8* text) {
    return reinterpret_cast<const char*>(text);
}

// A C++ string literal of the text.
std::string Literal(const char* text) {
    std::string out = "\"";
    char escape[8];
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\\' || byte == '"') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Octal, so that a following digit cannot join the escape.
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += *c;
        }
    }
    return out + '"';
}

// The characters as "first, last," pairs of the runs.
std::string Ranges(const FcCharSet* charset) {
    std::string out;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next;
    bool open = false;
    FcChar32 first = 0;
    FcChar32 last = 0;
    char pair[40];
    auto close = [&] {
        if (!open) return;
        std::snprintf(pair, sizeof pair, "0x%" PRIx32 ", 0x%" PRIx32 ", ", first, last);
        out += pair;
    };
    for (FcChar32 page = FcCharSetFirstPage(charset, map, &next); page != FC_CHARSET_DONE;
         page = FcCharSetNextPage(charset, map, &next)) {
        for (FcChar32 bit = 0; bit < 256; ++bit) {
            if ((map[bit / 32] >> (bit % 32) & 1) == 0) continue;
            const FcChar32 c = page + bit;
            if (open && c == last + 1) {
                last = c;
                continue;
            }
            close();
            open = true;
            first = last = c;
        }
    }
    close();
    return out;
}

std::string Languages(const FcLangSet* langs) {
    std::string out;
    FcStrSet* set = FcLangSetGetLangs(langs);
    std::vector<std::string> tags;
    FcStrList* list = FcStrListCreate(set);
    for (FcChar8* tag = FcStrListNext(list); tag != nullptr; tag = FcStrListNext(list))
        tags.emplace_back(Text(tag));
    FcStrListDone(list);
    FcStrSetDestroy(set);
    for (const std::string& tag : tags)
        out += Literal(tag.c_str()) + ", ";
    return out;
}

struct Table {
    std::vector<std::string> CharSets; // the ranges of each
    std::vector<std::string> LangSets; // the tags of each
    std::string Faces;
    std::string Values;
    size_t ValueCount = 0;

    // The index of the entry, added where it is new.
    static size_t Index(std::vector<std::string>& entries, const std::string& entry) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return i;
        entries.push_back(entry);
        return entries.size() - 1;
    }
};

// One value of the table, or "" where the type has no place in it.
std::string ValueEntry(Table& table, const char* object, const FcValue& value) {
    char number[64];
    const std::string head = "    {" + Literal(object) + ", ";
    switch (value.type) {
    case FcTypeString:
        return head + "Kind::String, " + Literal(Text(value.u.s)) + ", 0},\n";
    case FcTypeInteger:
        std::snprintf(number, sizeof number, "%d", value.u.i);
        return head + "Kind::Integer, nullptr, " + number + "},\n";
    case FcTypeDouble:
        std::snprintf(number, sizeof number, "%.17g", value.u.d);
        return head + "Kind::Double, nullptr, " + number + "},\n";
    case FcTypeBool:
        return head + "Kind::Bool, nullptr, " + (value.u.b ? "1" : "0") + "},\n";
    case FcTypeCharSet:
        std::snprintf(number, sizeof number, "%zu",
                      Table::Index(table.CharSets, Ranges(value.u.c)));
        return head + "Kind::CharSet, nullptr, " + number + "},\n";
    case FcTypeLangSet:
        std::snprintf(number, sizeof number, "%zu",
                      Table::Index(table.LangSets, Languages(value.u.l)));
        return head + "Kind::LangSet, nullptr, " + number + "},\n";
    default:
        return {};
    }
}

// Adds the file's one face to the table; false with a message where it cannot.
bool AddFace(Table& table, const std::string& resource, const char* file) {
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(Fc(file), 0, nullptr, &count);
    struct stat info {};
    if (pattern == nullptr || count != 1 || stat(file, &info) != 0) {
        std::fprintf(stderr, "font_pattern_table: %s is not one face Fontconfig can read\n", file);
        if (pattern != nullptr) FcPatternDestroy(pattern);
        return false;
    }
    FcPatternDel(pattern, FC_FILE);
    const size_t first = table.ValueCount;
    bool ok = true;
    FcPatternIter iter;
    FcPatternIterStart(pattern, &iter);
    if (FcPatternIterIsValid(pattern, &iter)) {
        do {
            const char* object = FcPatternIterGetObject(pattern, &iter);
            for (int i = 0; i < FcPatternIterValueCount(pattern, &iter); ++i) {
                FcValue value;
                FcPatternIterGetValue(pattern, &iter, i, &value, nullptr);
                const std::string entry = ValueEntry(table, object, value);
                if (entry.empty()) {
                    std::fprintf(stderr, "font_pattern_table: %s has a value of type %d in %s\n",
                                 file, static_cast<int>(value.type), object);
                    ok = false;
                }
                table.Values += entry;
                ++table.ValueCount;
            }
        } while (FcPatternIterNext(pattern, &iter));
    }
    FcPatternDestroy(pattern);
    const char* slash = std::strrchr(file, '/');
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ", %lld, %zu, %zu},\n",
                  static_cast<long long>(info.st_size), first, table.ValueCount - first);
    table.Faces += "    {" + Literal(resource.c_str()) + ", " +
                   Literal(slash != nullptr ? slash + 1 : file) + numbers;
    return ok;
}

std::string Write(const Table& table) {
    std::string out =
        "// Written by the build (qtshared/FontPatternTable.cpp) from the shipped fonts.\n"
        "#pragma once\n\n"
        "#include <cstddef>\n\n"
        "namespace kestrel::shipped {\n\n"
        "enum class Kind { String, Integer, Double, Bool, CharSet, LangSet };\n\n"
        "// One value of a pattern's object: Text for a string, else Number (for a character\n"
        "// set or a language set, its index in CharSets or LangSets).\n"
        "struct Value {\n"
        "    const char* Object;\n"
        "    Kind Type;\n"
        "    const char* Text;\n"
        "    double Number;\n"
        "};\n\n"
        "// A face: its resource, the name and size of its file, its values in Values.\n"
        "struct Face {\n"
        "    const char* Resource;\n"
        "    const char* FileName;\n"
        "    long long FileSize;\n"
        "    size_t First;\n"
        "    size_t Count;\n"
        "};\n\n";
    out += "// Each character set as the first and last character of its runs.\n";
    for (size_t i = 0; i < table.CharSets.size(); ++i)
        out += "inline constexpr unsigned CharSet" + std::to_string(i) + "[] = {" +
               table.CharSets[i] + "};\n";
    out += "struct Span {\n    const unsigned* Data;\n    size_t Size;\n};\n";
    out += "inline constexpr Span CharSets[] = {";
    for (size_t i = 0; i < table.CharSets.size(); ++i)
        out += "{CharSet" + std::to_string(i) + ", sizeof CharSet" + std::to_string(i) +
               " / sizeof *CharSet" + std::to_string(i) + "}, ";
    out += "};\n\n";
    for (size_t i = 0; i < table.LangSets.size(); ++i)
        out += "inline constexpr const char* LangSet" + std::to_string(i) + "[] = {" +
               table.LangSets[i] + "nullptr};\n";
    out += "inline constexpr const char* const* LangSets[] = {";
    for (size_t i = 0; i < table.LangSets.size(); ++i)
        out += "LangSet" + std::to_string(i) + ", ";
    out += "};\n\n";
    out += "inline constexpr Value Values[] = {\n" + table.Values + "};\n\n";
    out += "inline constexpr Face Faces[] = {\n" + table.Faces + "};\n\n";
    out += "} // namespace kestrel::shipped\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: font_pattern_table OUT.h RESOURCE=FILE...\n");
        return 2;
    }
    Table table;
    for (int i = 2; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (eq == nullptr) {
            std::fprintf(stderr, "font_pattern_table: %s is not RESOURCE=FILE\n", argv[i]);
            return 2;
        }
        if (!AddFace(table, std::string(argv[i], static_cast<size_t>(eq - argv[i])), eq + 1))
            return 1;
    }
    const std::string text = Write(table);

    // Written in full or not at all: a half table must not build.
    const std::string part = std::string(argv[1]) + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    bool ok = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(part.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "font_pattern_table: cannot write %s\n", argv[1]);
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
