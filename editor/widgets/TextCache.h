// Lines of text set once for the whole program: the editor's lists and labels repeat a handful of
// texts in a handful of fonts ("------", "Heat Sink", "Engine"). Short plain texts in the shipped
// faces are set without the shaper, from the face's character map, advances and kerning pairs:
// for them the shaper gives the same glyphs at the same positions (tests/editor/PlainTextTest.cpp
// holds every text the editor shows to that), at a small part of its cost, which the first frame
// pays for every label, button, caption and list line.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

namespace kestrel {

// The pixel heights of the shipped faces that the plain setting is proven for: the editor's fonts.
inline constexpr int PlainTextPixelSizes[] = {9, 11, 13};

// A line of plain text: its glyphs with their positions from the start of the baseline, its
// advance in 64ths of a pixel, summed as the shaper sums them, and its natural width as the text
// layout gives it, which takes in the ink of the last glyph where it reaches past the advance.
struct PlainLine {
    QGlyphRun Glyphs;
    qint64 Advance64 = 0;
    qint64 NaturalWidth64 = 0;
};

// The text set without the shaper, or null where the shaper might set it otherwise: a font that is
// not one of the shipped faces at a proven size with its plain attributes, a character outside
// printable Latin-1 or the face's character map, or a text longer than a line of the editor.
// The line stays valid until the next call.
const PlainLine* PlainLineFor(const QFont& font, const QString& text);

// QFontMetrics(font).horizontalAdvance(text), without the shaper where it can.
int TextAdvance(const QFont& font, const QString& text);

// Draws the text as painter.drawText(rect, flags, text) does, with the painter's font and pen, and
// returns true; or returns false having drawn nothing, where it cannot promise the same pixels
// (several lines, mnemonics, tabs, elision, spaces at either end, a transformed painter, an opaque
// background, or a text PlainLineFor declines).
bool DrawPlainText(QPainter& painter, const QRect& rect, int flags, const QString& text);

// Where DrawPlainText puts the start of the text's baseline in the painter's coordinates, and
// whether it clips to the rectangle; the same as drawText's for the flags DrawPlainText takes.
struct PlainPlacement {
    QPointF Origin;
    bool Clipped = false;
};
PlainPlacement PlacePlainText(const QRect& rect, int flags, const PlainLine& line);

// Draws one line of text in the painter's font with the top of its line at a point, as
// drawStaticText of a plain QStaticText does.
void DrawLine(QPainter& painter, QPointF topLeft, const QString& text);

// Whether the painter draws a plain line's glyphs where a text layout would put them: the raster
// engine, moved by whole 64ths of a pixel at most.
bool PlainPainting(const QPainter& painter);
// Draws the line with the top of its line at a point in whole 64ths of a pixel, as a text layout
// drawn there would, on a painter that PlainPainting takes.
void DrawPlainLine(QPainter& painter, QPointF topLeft, const PlainLine& line);

// The text as one plain line in the font, laid out for an untransformed painter; DrawLine's way
// for texts the plain setting declines.
QStaticText LaidOutLine(const QFont& font, const QString& text);

} // namespace kestrel
