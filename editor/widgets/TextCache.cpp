// One cache for every font; it starts afresh once it holds more lines than the editor shows.
#include "editor/widgets/TextCache.h"

#include <QHash>
#include <QList>
#include <QTransform>

#include <algorithm>

namespace kestrel {

namespace {

// Room for every line of the window and a log's worth of messages, in all fonts together.
constexpr qsizetype MaxLines = 512;

// By font: the editor uses a handful, and comparing fonts is much cheaper than naming them.
struct FontLines {
    QFont Font;
    QHash<QString, QStaticText> Lines;
};

} // namespace

QStaticText LaidOutLine(const QFont& font, const QString& text) {
    static QList<FontLines> cache;
    static qsizetype count = 0;
    auto fontLines = std::find_if(cache.begin(), cache.end(),
                                  [&](const FontLines& entry) { return entry.Font == font; });
    if (fontLines != cache.end()) {
        auto found = fontLines->Lines.constFind(text);
        if (found != fontLines->Lines.constEnd()) return found.value();
    }
    if (count >= MaxLines) {
        cache.clear();
        count = 0;
        fontLines = cache.end();
    }
    if (fontLines == cache.end()) fontLines = cache.insert(cache.end(), FontLines{font, {}});
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font);
    fontLines->Lines.insert(text, line);
    ++count;
    return line;
}

} // namespace kestrel
