// Registering the shipped fonts and the face substitutions.
#include "qtshared/Fonts.h"

#include <QFontDatabase>
#include <QResource>

#if KESTREL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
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

// Hands Qt the embedded faces themselves.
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

} // namespace

bool SetUpFonts() {
#if KESTREL_HAVE_FONTCONFIG
    // The program sees only the fonts it carries, so that it looks the same on every machine,
    // also one with other versions of the stand-ins installed: Qt lists the fonts of Fontconfig's
    // current configuration, here an empty one, and the faces added below.
    if (FcConfig* config = FcConfigCreate(); config != nullptr) FcConfigSetCurrent(config);
#endif
    InitFontResources();
    const bool ok = Register(FormFiles);
    for (const Substitution& s : Substitutions)
        QFont::insertSubstitution(QString::fromLatin1(s.Face), QString::fromLatin1(s.Family));
    return ok;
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
