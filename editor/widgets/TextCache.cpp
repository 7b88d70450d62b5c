// One cache for every font; it starts afresh once it holds more lines than the editor shows.
//
// The shaper sets a Latin-1 line of the shipped faces as the face's character map and kerned
// advances say: the faces substitute no pair of printable Latin-1 characters (no "fi" or "ff"
// ligatures), the advances are FreeType's unhinted ones from the hmtx table, and the GPOS kerning
// is the kern table's, scaled as the font engine scales it. What is left of drawText is where it
// puts the line in its rectangle, which PlacePlainText follows.
#include "editor/widgets/TextCache.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace kestrel {

namespace {

// Room for every line of the window and a log's worth of messages, in all fonts together.
constexpr qsizetype MaxLines = 512;
// Longer texts are rare and cheap to shape next to their drawing.
constexpr qsizetype MaxPlainLength = 200;

// A line the plain setting declines is remembered too, so that it is not tried again. Its natural
// width is worked out on the first drawing into a rectangle, the only use that needs it.
struct CachedLine {
    PlainLine Line;
    bool Plain = false;
    bool Measured = false;
    bool Placeable = false;
};

// What the plain setting reads of a face, in the face's units: each glyph's advance and the kerning
// pairs. The font engines would read and sort the pairs again for every size, and load each glyph
// to learn its advance; the tables serve every size of the face, read where they stand.
struct FaceTables {
    QString Family;
    QString Style;
    qint64 UnitsPerEm = 0;
    QByteArray Hmtx;
    int Metrics = 0; // the glyphs with an advance of their own; the rest take the last one
    int Glyphs = 0;
    // The kern table's pairs, 6 bytes each from PairsAt, by the two glyphs (the left one in the
    // high half) as the font engine orders them: its one format-0 subtable for horizontal
    // kerning, in order as the format asks.
    QByteArray Pairs;
    qsizetype PairsAt = 0;
    qsizetype PairCount = 0;
};

// By font: the editor uses a handful, and comparing fonts is much cheaper than naming them.
struct FontLines {
    QFont Font;
    QRawFont Raw;
    bool ShippedFace = false;
    const FaceTables* Face = nullptr;
    qint64 XScale = 0;    // the face's units to 16.16 pixels, as FreeType scales them
    qint64 KernScale = 0; // the face's units per pixel in 64ths, as the font engine divides
    QHash<QString, CachedLine> Lines;
    QHash<QString, QStaticText> Laid;
};

QList<FontLines> cache;
qsizetype count = 0;
std::vector<std::unique_ptr<FaceTables>> faces;

// The lines hold the application's font engines, so they go with the application rather than
// after it, when the fonts are gone.
void ClearCache() {
    cache.clear();
    faces.clear();
    count = 0;
}

quint16 Word(const QByteArray& table, qsizetype at) {
    return quint16((uchar(table[at]) << 8) | uchar(table[at + 1]));
}

quint32 PairKey(const QByteArray& pairs, qsizetype at) {
    return (quint32(Word(pairs, at)) << 16) | Word(pairs, at + 2);
}

// The horizontal metrics and the kern table's format-0 subtables for horizontal kerning (the ones
// the font engine reads); null for a face whose tables are not as expected.
std::unique_ptr<FaceTables> ReadTables(const QRawFont& raw) {
    auto face = std::make_unique<FaceTables>();
    face->Family = raw.familyName();
    face->Style = raw.styleName();
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray maxp = raw.fontTable("maxp");
    face->Hmtx = raw.fontTable("hmtx");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return nullptr;
    face->UnitsPerEm = Word(head, 18);
    face->Metrics = Word(hhea, 34);
    face->Glyphs = Word(maxp, 4);
    if (face->UnitsPerEm <= 0 || face->Metrics <= 0 ||
        face->Hmtx.size() < 4 * qsizetype(face->Metrics))
        return nullptr;

    const QByteArray kern = raw.fontTable("kern");
    if (kern.size() < 4 || Word(kern, 0) != 0) return nullptr;
    std::vector<std::pair<qsizetype, qsizetype>> subtables; // where their pairs start, how many
    qsizetype offset = 4;
    for (int t = 0, tables = Word(kern, 2); t < tables && offset + 6 <= kern.size(); ++t) {
        const int length = Word(kern, offset + 2);
        if (Word(kern, offset) == 0 && Word(kern, offset + 4) == 0x0001) {
            if (offset + length > kern.size() || offset + 8 > kern.size()) break;
            const int pairs = Word(kern, offset + 6);
            if (pairs * 6 + 8 > length - 6) break;
            subtables.emplace_back(offset + 14, pairs);
        }
        offset += length;
    }
    // A face without the table may kern by its GPOS table alone; one with several subtables, or
    // with pairs out of order, the engine merges and sorts: those are left to the shaper.
    if (subtables.size() != 1) return nullptr;
    face->Pairs = kern;
    face->PairsAt = subtables[0].first;
    face->PairCount = subtables[0].second;
    for (qsizetype i = 1; i < face->PairCount; ++i)
        if (PairKey(kern, face->PairsAt + 6 * (i - 1)) >= PairKey(kern, face->PairsAt + 6 * i))
            return nullptr;
    return face;
}

const FaceTables* TablesOf(const QRawFont& raw) {
    const QString family = raw.familyName();
    const QString style = raw.styleName();
    for (const auto& face : faces)
        if (face->Family == family && face->Style == style) return face.get();
    std::unique_ptr<FaceTables> face = ReadTables(raw);
    if (face == nullptr) return nullptr;
    faces.push_back(std::move(face));
    return faces.back().get();
}

// FreeType's FT_DivFix and FT_MulDiv for positive numbers, and the font engine's division of
// QFixed numbers, which rounds the magnitude.
qint64 DivFix(qint64 a, qint64 b) {
    return ((a << 16) + (b >> 1)) / b;
}
qint64 MulDiv(qint64 a, qint64 b, qint64 c) {
    return (a * b + (c >> 1)) / c;
}
qint64 FixedDivide(qint64 a, qint64 b) {
    const bool negative = a < 0;
    const qint64 magnitude = ((std::abs(a) << 6) + (b >> 1)) / b;
    return negative ? -magnitude : magnitude;
}

// The glyph's advance in 64ths of a pixel: FreeType's unhinted linear advance, cut to 64ths as
// the font engine cuts it.
qint64 Advance64(const FontLines& entry, quint32 glyph) {
    const FaceTables& face = *entry.Face;
    const qint64 units = Word(face.Hmtx, 4 * qsizetype(std::min<quint32>(glyph, face.Metrics - 1)));
    return MulDiv(units, entry.XScale, 64) >> 10;
}

// The font engine's kerning: the first pair its binary search meets, scaled as it scales them.
qint64 Kerning64(const FontLines& entry, quint32 left, quint32 right) {
    const FaceTables& face = *entry.Face;
    const quint32 key = (left << 16) | right;
    qsizetype low = 0;
    qsizetype high = face.PairCount - 1;
    while (low <= high) {
        const qsizetype middle = low + ((high - low) >> 1);
        const qsizetype at = face.PairsAt + 6 * middle;
        const quint32 found = PairKey(face.Pairs, at);
        if (found == key)
            return FixedDivide(qint64(qint16(Word(face.Pairs, at + 4))) * 64, entry.KernScale);
        if (found < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;
}

// A few glyphs' advances against the font engine's own, in case the engine were set up otherwise
// (hinted, say): the setting then goes to the shaper rather than place glyphs where it does not.
bool AdvancesAsTheEngines(const FontLines& entry) {
    const QList<quint32> glyphs = entry.Raw.glyphIndexesForString(QStringLiteral("Wa1."));
    const QList<QPointF> advances = entry.Raw.advancesForGlyphIndexes(glyphs);
    if (glyphs.size() != 4 || advances.size() != 4) return false;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == 0 || glyphs[i] >= quint32(entry.Face->Glyphs) ||
            qreal(Advance64(entry, glyphs[i])) != advances[i].x() * 64)
            return false;
    return true;
}

// The attributes of a font that the shaper or the painter would act on beyond the face's own
// glyphs and kerning; pixel-sized fonts only, whose engine does not depend on the device.
bool PlainAttributes(const QFont& font) {
    const int size = font.pixelSize();
    return std::find(std::begin(PlainTextPixelSizes), std::end(PlainTextPixelSizes), size) !=
               std::end(PlainTextPixelSizes) &&
           font.style() == QFont::StyleNormal &&
           (font.weight() == QFont::Normal || font.weight() == QFont::Bold) && !font.underline() &&
           !font.overline() && !font.strikeOut() && font.letterSpacing() == 0 &&
           font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase && font.kerning() &&
           font.hintingPreference() == QFont::PreferNoHinting &&
           (font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched);
}

// Printable Latin-1 without the soft hyphen, which the shaper hides, and the no-break space.
bool PlainCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7e) || (u >= 0xa1 && u <= 0xff && u != 0xad);
}

bool InWhole64ths(qreal value) {
    const qreal scaled = value * 64;
    return std::floor(scaled) == scaled && std::abs(scaled) < 1e9;
}

FontLines& LinesOf(const QFont& font) {
    static const bool clearedOnExit = [] {
        qAddPostRoutine(ClearCache);
        // A font added later (the sheet's faces, on the first print) makes Qt drop its font
        // engines and match every font again; the lines set before would keep the old engines.
        if (qGuiApp != nullptr)
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, ClearCache);
        return true;
    }();
    (void)clearedOnExit;
    auto found = std::find_if(cache.begin(), cache.end(),
                              [&](const FontLines& entry) { return entry.Font == font; });
    if (found != cache.end()) return *found;
    FontLines entry;
    entry.Font = font;
    if (PlainAttributes(font)) {
        entry.Raw = QRawFont::fromFont(font);
        const bool bold = font.weight() == QFont::Bold;
        entry.ShippedFace = entry.Raw.isValid() &&
                            entry.Raw.familyName().compare(QLatin1String("Liberation Sans"),
                                                           Qt::CaseInsensitive) == 0 &&
                            entry.Raw.styleName() == QLatin1String(bold ? "Bold" : "Regular") &&
                            entry.Raw.pixelSize() == font.pixelSize() &&
                            InWhole64ths(entry.Raw.ascent());
        if (entry.ShippedFace) entry.Face = TablesOf(entry.Raw);
        entry.ShippedFace = entry.Face != nullptr;
        if (entry.ShippedFace) {
            const qint64 ppem64 = qint64(font.pixelSize()) * 64;
            entry.XScale = DivFix(ppem64, entry.Face->UnitsPerEm);
            entry.KernScale = FixedDivide(entry.Face->UnitsPerEm * 64, ppem64);
            entry.ShippedFace = AdvancesAsTheEngines(entry);
        }
    }
    return *cache.insert(cache.end(), std::move(entry));
}

void MakeRoom() {
    if (count < MaxLines) return;
    // Only the lines go; the fonts stay where callers may still hold them.
    for (FontLines& entry : cache) {
        entry.Lines.clear();
        entry.Laid.clear();
    }
    count = 0;
}

bool SetPlain(const FontLines& entry, const QString& text, PlainLine& line) {
    if (!entry.ShippedFace || text.isEmpty() || text.size() > MaxPlainLength) return false;
    if (!std::all_of(text.begin(), text.end(), PlainCharacter)) return false;
    const QList<quint32> glyphs = entry.Raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
        return false;
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qint64 x64 = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] >= quint32(entry.Face->Glyphs)) return false;
        positions.append(QPointF(qreal(x64) / 64, 0));
        x64 += Advance64(entry, glyphs[i]);
        if (i + 1 < glyphs.size()) x64 += Kerning64(entry, glyphs[i], glyphs[i + 1]);
    }
    line.Glyphs.setRawFont(entry.Raw);
    line.Glyphs.setGlyphIndexes(glyphs);
    line.Glyphs.setPositions(positions);
    line.Advance64 = x64;
    return true;
}

} // namespace

// Adding the painter's moves to each glyph's position is exact where they are whole 64ths.
bool PlainPainting(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    const QTransform& device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && InWhole64ths(device.dx()) &&
           InWhole64ths(device.dy()) && painter.worldTransform().type() <= QTransform::TxTranslate;
}

namespace {

// The text layout's own conversion of a position to 64ths, which cuts towards zero.
qreal Fixed(qreal value) {
    return qreal(static_cast<int>(value * 64)) / 64;
}

CachedLine* Lookup(const QFont& font, const QString& text) {
    if (!PlainAttributes(font)) return nullptr;
    FontLines& entry = LinesOf(font);
    if (!entry.ShippedFace) return nullptr;
    auto found = entry.Lines.find(text);
    if (found == entry.Lines.end()) {
        MakeRoom();
        CachedLine cached;
        cached.Plain = SetPlain(entry, text, cached.Line);
        found = entry.Lines.insert(text, cached);
        ++count;
    }
    return found->Plain ? &found.value() : nullptr;
}

const PlainLine* LineFor(const QFont& font, const QString& text) {
    const CachedLine* cached = Lookup(font, text);
    return cached != nullptr ? &cached->Line : nullptr;
}

} // namespace

const PlainLine* PlainLineFor(const QFont& font, const QString& text) {
    CachedLine* cached = Lookup(font, text);
    if (cached == nullptr) return nullptr;
    if (!cached->Measured) {
        // The layout adds the last glyph's negative right bearing to the width of the line.
        const qreal rightBearing = QFontMetricsF(font).rightBearing(text.back());
        cached->Measured = true;
        cached->Placeable = InWhole64ths(rightBearing);
        cached->Line.NaturalWidth64 =
            cached->Line.Advance64 + std::max<qint64>(0, -std::llround(rightBearing * 64));
    }
    return cached->Placeable ? &cached->Line : nullptr;
}

int TextAdvance(const QFont& font, const QString& text) {
    if (const PlainLine* line = LineFor(font, text)) return int((line->Advance64 + 32) >> 6);
    return QFontMetrics(font).horizontalAdvance(text);
}

PlainPlacement PlacePlainText(const QRect& rect, int flags, const PlainLine& line) {
    const QRawFont font = line.Glyphs.rawFont();
    const qreal ascent = font.ascent();
    const qreal height = ascent + font.descent();
    const qreal advance = qreal(line.Advance64) / 64;
    const qreal width = qreal(line.NaturalWidth64) / 64;
    const QRectF r(rect);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    // The bounds, which decide the clipping, go by the natural width; the line itself by its
    // advance.
    qreal boundsX = 0;
    qreal xoff = 0;
    if (flags & Qt::AlignRight) {
        boundsX = r.width() - width;
        xoff = r.width() - advance;
    } else if (flags & Qt::AlignHCenter) {
        boundsX = (r.width() - width) / 2;
        xoff = (r.width() - advance) / 2;
    }
    const QRectF bounds(r.x() + boundsX, r.y() + yoff, width, height);
    PlainPlacement placement;
    placement.Clipped = !(flags & Qt::TextDontClip) && !r.contains(bounds);
    placement.Origin = QPointF(Fixed(r.x() + xoff), Fixed(r.y() + yoff) + ascent);
    return placement;
}

bool DrawPlainText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    constexpr int Taken = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute |
                          Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine |
                          Qt::TextDontClip | Qt::TextShowMnemonic | Qt::TextHideMnemonic |
                          Qt::TextExpandTabs | Qt::TextForceLeftToRight;
    if ((flags & ~Taken) != 0 || text.isEmpty()) return false;
    // Spaces at the ends count differently towards the line's width and its alignment; an
    // ampersand may be a mnemonic. Tabs are no plain character, so there are none to expand. A
    // painter that leaves the direction to the text sets Latin-1 from left to right.
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' ') ||
        text.contains(QLatin1Char('&')))
        return false;
    if (painter.backgroundMode() != Qt::TransparentMode ||
        (!(flags & Qt::TextForceLeftToRight) && painter.layoutDirection() == Qt::RightToLeft) ||
        !PlainPainting(painter))
        return false;
    const PlainLine* line = PlainLineFor(painter.font(), text);
    if (line == nullptr) return false;
    if (painter.pen().style() == Qt::NoPen) return true; // drawText draws nothing either
    const PlainPlacement placement = PlacePlainText(rect, flags, *line);
    if (placement.Clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.drawGlyphRun(placement.Origin, line->Glyphs);
    if (placement.Clipped) painter.restore();
    return true;
}

void DrawLine(QPainter& painter, QPointF topLeft, const QString& text) {
    const QFont& font = painter.font();
    if (PlainPainting(painter) && InWhole64ths(topLeft.x()) && InWhole64ths(topLeft.y()) &&
        painter.pen().style() != Qt::NoPen) {
        if (const PlainLine* line = LineFor(font, text)) {
            DrawPlainLine(painter, topLeft, *line);
            return;
        }
    }
    painter.drawStaticText(topLeft, LaidOutLine(font, text));
}

void DrawPlainLine(QPainter& painter, QPointF topLeft, const PlainLine& line) {
    painter.drawGlyphRun(topLeft + QPointF(0, line.Glyphs.rawFont().ascent()), line.Glyphs);
}

QStaticText LaidOutLine(const QFont& font, const QString& text) {
    FontLines& entry = LinesOf(font);
    auto found = entry.Laid.constFind(text);
    if (found != entry.Laid.constEnd()) return found.value();
    MakeRoom();
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font);
    ++count;
    return *entry.Laid.insert(text, line);
}

} // namespace kestrel
