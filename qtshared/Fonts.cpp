// Registering the shipped fonts and the face substitutions.
#include "qtshared/Fonts.h"

#include "qtshared/FontFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QResource>

#if KESTREL_HAVE_FONTCONFIG
#include "ShippedFontPatterns.h"

#include <cstring>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#endif

// Resources of a static library are registered by hand.
static void InitFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace kestrel {

namespace {

// A face the program asks for, its stand-in, and how the stand-in's text cell differs from the
// face's own.
struct Substitution {
    const char* Face;
    const char* Family;
    double ExtraLeading; // ems above the glyphs
    double CellHeight;   // ems of the whole cell where it is taller than the stand-in's, else 0
    bool CellInEm;       // the whole cell fits in the em of the nominal size
};

constexpr Substitution Substitutions[] = {
    {"MS Sans Serif", StandInFamily, 0.0, 0.0, false},
    {"Arial", StandInFamily, 0.0, 0.0, false},
    // The heading tabs close 69 units below a 12-point heading's top: 1.94 of its ems.
    {"BTTall", TallFamily, 0.25, 1.94, false},
    // The sheet steps its lists 25 units apart, room for the em of an 8-point line but not for
    // the stand-in's taller cell: the next line's opaque background would cut the descenders.
    {"HelmetCondensed", CondensedFamily, 0.0, 0.0, true},
};

constexpr Substitution NoSubstitution = {"", "", 0.0, 0.0, false};

const Substitution& SubstitutionFor(const QString& face) {
    for (const Substitution& s : Substitutions)
        if (face == QLatin1String(s.Face)) return s;
    return NoSubstitution;
}

constexpr const char* FormFiles[] = {
    ":/fonts/LiberationSans-Regular.ttf",
    ":/fonts/LiberationSans-Bold.ttf",
};
constexpr const char* SheetFiles[] = {
    ":/fonts/LiberationSansNarrow-Regular.ttf",
    ":/fonts/LiberationSansNarrow-Bold.ttf",
};

// Hands Qt the embedded faces themselves; Fontconfig then reads each face's tables and its whole
// character map to describe it, close to a million instructions a face.
template <size_t N> bool Register(const char* const (&files)[N]) {
    bool ok = true;
    for (const char* file : files) {
        // The font stays where the program holds it; nothing is copied.
        const QResource font(QString::fromLatin1(file));
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                                        static_cast<qsizetype>(font.size()));
        ok = font.isValid() && font.compressionAlgorithm() == QResource::NoCompression &&
             QFontDatabase::addApplicationFontFromData(data) >= 0 && ok;
    }
    return ok;
}

#if KESTREL_HAVE_FONTCONFIG
const shipped::Face* ShippedFace(const char* resource) {
    for (const shipped::Face& face : shipped::Faces)
        if (std::strcmp(face.Resource, resource) == 0) return &face;
    return nullptr;
}

// The character and language sets of the table, each made once however many faces share it.
class SharedSets {
  public:
    SharedSets() = default;
    SharedSets(const SharedSets&) = delete;
    SharedSets& operator=(const SharedSets&) = delete;
    ~SharedSets() {
        for (FcCharSet* c : CharSets_)
            if (c != nullptr) FcCharSetDestroy(c);
        for (FcLangSet* l : LangSets_)
            if (l != nullptr) FcLangSetDestroy(l);
    }

    FcCharSet* CharSet(size_t i) {
        if (i >= std::size(CharSets_)) return nullptr;
        if (CharSets_[i] == nullptr) {
            FcCharSet* set = FcCharSetCreate();
            const shipped::Span& runs = shipped::CharSets[i];
            bool ok = set != nullptr;
            for (size_t r = 0; ok && r + 1 < runs.Size; r += 2)
                for (FcChar32 c = runs.Data[r]; ok && c <= runs.Data[r + 1]; ++c)
                    ok = FcCharSetAddChar(set, c);
            if (!ok && set != nullptr) FcCharSetDestroy(set);
            CharSets_[i] = ok ? set : nullptr;
        }
        return CharSets_[i];
    }

    FcLangSet* LangSet(size_t i) {
        if (i >= std::size(LangSets_)) return nullptr;
        if (LangSets_[i] == nullptr) {
            FcLangSet* set = FcLangSetCreate();
            bool ok = set != nullptr;
            for (const char* const* tag = shipped::LangSets[i]; ok && *tag != nullptr; ++tag)
                ok = FcLangSetAdd(set, reinterpret_cast<const FcChar8*>(*tag));
            if (!ok && set != nullptr) FcLangSetDestroy(set);
            LangSets_[i] = ok ? set : nullptr;
        }
        return LangSets_[i];
    }

  private:
    FcCharSet* CharSets_[std::size(shipped::CharSets)] = {};
    FcLangSet* LangSets_[std::size(shipped::LangSets)] = {};
};

// The face's pattern from the table with the file's path; null where a value is refused.
FcPattern* PatternOf(const shipped::Face& face, const QByteArray& file, SharedSets& sets) {
    FcPattern* pattern = FcPatternCreate();
    bool ok =
        pattern != nullptr &&
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
    for (size_t i = face.First; ok && i < face.First + face.Count; ++i) {
        const shipped::Value& v = shipped::Values[i];
        const auto index = static_cast<size_t>(v.Number);
        FcValue value{};
        switch (v.Type) {
        case shipped::Kind::String:
            value.type = FcTypeString;
            value.u.s = reinterpret_cast<const FcChar8*>(v.Text);
            break;
        case shipped::Kind::Integer:
            value.type = FcTypeInteger;
            value.u.i = static_cast<int>(v.Number);
            break;
        case shipped::Kind::Double:
            value.type = FcTypeDouble;
            value.u.d = v.Number;
            break;
        case shipped::Kind::Bool:
            value.type = FcTypeBool;
            value.u.b = v.Number != 0 ? FcTrue : FcFalse;
            break;
        case shipped::Kind::CharSet:
            value.type = FcTypeCharSet;
            value.u.c = sets.CharSet(index);
            ok = value.u.c != nullptr;
            break;
        case shipped::Kind::LangSet:
            value.type = FcTypeLangSet;
            value.u.l = sets.LangSet(index);
            ok = value.u.l != nullptr;
            break;
        }
        // Fontconfig keeps its own copies (a character set by its count of references).
        ok = ok && FcPatternAdd(pattern, v.Object, value, FcTrue);
    }
    if (!ok && pattern != nullptr) {
        FcPatternDestroy(pattern);
        return nullptr;
    }
    return pattern;
}

// The path of the face's file in the first folder that holds it whole; empty where none does.
QByteArray FileOf(const shipped::Face& face, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QByteArray path = QFile::encodeName(folder) + '/' +
                                QByteArray::fromRawData(face.FileName, qstrlen(face.FileName));
        struct stat info {};
        if (stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size == face.FileSize)
            return path;
    }
    return {};
}

// Lists the faces' files among the configuration's fonts with the patterns worked out when the
// program was built, so that Qt finds them where it looks for every font and opens them from
// the file (mapped, not copied); Fontconfig reads nothing. False, with nothing listed, where a
// file or a pattern is missing.
template <size_t N> bool List(const char* const (&resources)[N], const QStringList& folders) {
    // The current configuration is the program's own (SetUpFonts); Fontconfig made its list of
    // fonts, empty, as it became current. Qt reads that list as well as the application fonts'
    // (where the faces from memory go), whose list Fontconfig makes only by adding a file.
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetSystem);
    if (set == nullptr) return false;
    SharedSets sets;
    FcPattern* patterns[N] = {};
    bool ok = true;
    for (size_t i = 0; i < N && ok; ++i) {
        const shipped::Face* face = ShippedFace(resources[i]);
        const QByteArray file = face != nullptr ? FileOf(*face, folders) : QByteArray();
        patterns[i] = file.isEmpty() ? nullptr : PatternOf(*face, file, sets);
        ok = patterns[i] != nullptr;
    }
    // Every pattern is made before any is listed, so that a missing file lists none (only a
    // lack of memory fails FcFontSetAdd). The list owns what it takes.
    for (size_t i = 0; i < N; ++i) {
        if (ok && FcFontSetAdd(set, patterns[i])) continue;
        ok = false;
        if (patterns[i] != nullptr) FcPatternDestroy(patterns[i]);
    }
    return ok;
}

// Qt reads Fontconfig's list once, when it first needs a font, and only where its platform's
// font database is Fontconfig's. The listed faces count where Qt's stand-in family has exactly
// their styles: where Qt read the list before (the system's, with a Liberation Sans of its own
// perhaps) or elsewhere, the faces must come from memory.
template <size_t N> bool QtTookListed(const char* const (&resources)[N]) {
    QStringList listed;
    for (const char* resource : resources) {
        const shipped::Face* face = ShippedFace(resource);
        if (face == nullptr) return false;
        for (size_t i = face->First; i < face->First + face->Count; ++i)
            if (std::strcmp(shipped::Values[i].Object, FC_STYLE) == 0) {
                listed << QString::fromUtf8(shipped::Values[i].Text);
                break;
            }
    }
    QStringList styles = QFontDatabase::styles(QString::fromLatin1(StandInFamily));
    listed.sort();
    styles.sort();
    return styles == listed;
}
#endif

} // namespace

QStringList ShippedFontFolders() {
    QStringList folders;
    if (QCoreApplication::instance() != nullptr)
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
    folders << QString::fromUtf8(KESTREL_FONT_FOLDER);
    return folders;
}

FontsRegistered SetUpFontsFrom(const QStringList& folders) {
#if KESTREL_HAVE_FONTCONFIG
    // The program sees only the fonts it carries, so it looks the same on every machine; this
    // also spares it reading the system's whole font configuration at every start.
    // From Fontconfig 2.13.91 on, the current configuration holds a reference of its own, so
    // ours is given up and the configuration, with the fonts listed in it, goes when Fontconfig
    // lets it go.
    FcConfig* config = FcConfigCreate();
    if (config != nullptr && FcConfigSetCurrent(config) && FcGetVersion() >= 21391)
        FcConfigDestroy(config);
#endif
    InitFontResources();
    FontsRegistered registered = FontsRegistered::No;
#if KESTREL_HAVE_FONTCONFIG
    if (List(FormFiles, folders) && QtTookListed(FormFiles))
        registered = FontsRegistered::FromFiles;
#else
    Q_UNUSED(folders);
#endif
    if (registered == FontsRegistered::No && Register(FormFiles))
        registered = FontsRegistered::FromMemory;
    for (const Substitution& s : Substitutions)
        QFont::insertSubstitution(QString::fromLatin1(s.Face), QString::fromLatin1(s.Family));
    return registered;
}

bool SetUpFonts() {
    return SetUpFontsFrom(ShippedFontFolders()) != FontsRegistered::No;
}

_FcPattern* ShippedFacePattern(const char* resource, const QByteArray& file) {
#if KESTREL_HAVE_FONTCONFIG
    const shipped::Face* face = ShippedFace(resource);
    SharedSets sets;
    return face != nullptr ? PatternOf(*face, file, sets) : nullptr;
#else
    Q_UNUSED(resource);
    Q_UNUSED(file);
    return nullptr;
#endif
}

bool SetUpSheetFonts() {
    // The editor's window opens without them; the first sheet drawn loads them, once.
    static const bool ok = Register(SheetFiles);
    return ok;
}

QString StandInFor(const QString& face) {
    const Substitution& s = SubstitutionFor(face);
    return *s.Face != '\0' ? QString::fromLatin1(s.Family) : face;
}

double ExtraLeading(const QString& face) {
    return SubstitutionFor(face).ExtraLeading;
}

double CellHeight(const QString& face) {
    return SubstitutionFor(face).CellHeight;
}

bool CellInEm(const QString& face) {
    return SubstitutionFor(face).CellInEm;
}

QFont FaceFont(const char* face, int pixelHeight, bool bold) {
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace kestrel
