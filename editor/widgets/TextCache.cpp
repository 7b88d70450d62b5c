// One cache for every font; it starts afresh once it holds more lines than the editor shows.
//
// The shaper sets a Latin line of the shipped faces as the face's character map and kerned
// advances say: the faces substitute no pair of Latin-1 letters (no "fi" or "ff" ligatures) and
// their GPOS kerning is their kern table's, which is what QRawFont's kerned advances read. What is
// left of drawText is where it puts the line in its rectangle, which PlacePlainText follows.
#include "editor/widgets/TextCache.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

// Room for every line of the window and a log's worth of messages, in all fonts together.
constexpr qsizetype MaxLines = 512;
// Longer texts are rare and cheap to shape next to their drawing.
constexpr qsizetype MaxPlainLength = 200;

// A line the plain setting declines is remembered too, so that it is not tried again.
struct CachedLine {
    PlainLine Line;
    bool Plain = false;
};

// By font: the editor uses a handful, and comparing fonts is much cheaper than naming them.
struct FontLines {
    QFont Font;
    QRawFont Raw;
    bool ShippedFace = false;
    QHash<QString, CachedLine> Lines;
    QHash<QString, QStaticText> Laid;
};

QList<FontLines> cache;
qsizetype count = 0;

// The lines hold the application's font engines, so they go with the application rather than
// after it, when the fonts are gone.
void ClearCache() {
    cache.clear();
    count = 0;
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
        return true;
    }();
    (void)clearedOnExit;
    auto found = std::find_if(cache.begin(), cache.end(),
                              [&](const FontLines& entry) { return entry.Font == font; });
    if (found != cache.end()) return *found;
    FontLines entry{font, {}, false, {}, {}};
    if (PlainAttributes(font)) {
        entry.Raw = QRawFont::fromFont(font);
        const bool bold = font.weight() == QFont::Bold;
        entry.ShippedFace = entry.Raw.isValid() &&
                            entry.Raw.familyName().compare(QLatin1String("Liberation Sans"),
                                                           Qt::CaseInsensitive) == 0 &&
                            entry.Raw.styleName() == QLatin1String(bold ? "Bold" : "Regular") &&
                            entry.Raw.pixelSize() == font.pixelSize() &&
                            InWhole64ths(entry.Raw.ascent());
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
    const QList<QPointF> advances =
        entry.Raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    if (advances.size() != glyphs.size()) return false;
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qint64 x64 = 0;
    for (const QPointF& advance : advances) {
        if (!InWhole64ths(advance.x()) || advance.y() != 0) return false;
        positions.append(QPointF(qreal(x64) / 64, 0));
        x64 += std::llround(advance.x() * 64);
    }
    // The layout adds the last glyph's negative right bearing to the width of the line.
    const qreal rightBearing = QFontMetricsF(entry.Font).rightBearing(text.back());
    if (!InWhole64ths(rightBearing)) return false;
    line.NaturalWidth64 = x64 + std::max<qint64>(0, -std::llround(rightBearing * 64));
    line.Glyphs.setRawFont(entry.Raw);
    line.Glyphs.setGlyphIndexes(glyphs);
    line.Glyphs.setPositions(positions);
    line.Advance64 = x64;
    return true;
}

// A painter whose glyphs land where the text layout's would: the raster engine, moved by whole
// 64ths of a pixel at most, so that adding the moves to each glyph's position is exact.
bool PlainPainter(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    const QTransform& device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && InWhole64ths(device.dx()) &&
           InWhole64ths(device.dy()) && painter.worldTransform().type() <= QTransform::TxTranslate;
}

// The text layout's own conversion of a position to 64ths, which cuts towards zero.
qreal Fixed(qreal value) {
    return qreal(static_cast<int>(value * 64)) / 64;
}

} // namespace

const PlainLine* PlainLineFor(const QFont& font, const QString& text) {
    if (!PlainAttributes(font)) return nullptr;
    FontLines& entry = LinesOf(font);
    if (!entry.ShippedFace) return nullptr;
    auto found = entry.Lines.constFind(text);
    if (found == entry.Lines.constEnd()) {
        MakeRoom();
        CachedLine cached;
        cached.Plain = SetPlain(entry, text, cached.Line);
        found = entry.Lines.insert(text, cached);
        ++count;
    }
    return found->Plain ? &found->Line : nullptr;
}

int TextAdvance(const QFont& font, const QString& text) {
    if (const PlainLine* line = PlainLineFor(font, text)) return int((line->Advance64 + 32) >> 6);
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
        !PlainPainter(painter))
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
    if (PlainPainter(painter) && InWhole64ths(topLeft.x()) && InWhole64ths(topLeft.y()) &&
        painter.pen().style() != Qt::NoPen) {
        if (const PlainLine* line = PlainLineFor(font, text)) {
            painter.drawGlyphRun(topLeft + QPointF(0, line->Glyphs.rawFont().ascent()),
                                 line->Glyphs);
            return;
        }
    }
    painter.drawStaticText(topLeft, LaidOutLine(font, text));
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
