// One cache for every font; it starts afresh once it holds more lines than the editor shows.
#include "editor/widgets/TextCache.h"

#include <QCoreApplication>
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

QList<FontLines> cache;
qsizetype count = 0;

// The laid-out lines hold the application's font engines, so they go with the application
// rather than after it, when the fonts are gone.
void ClearCache() {
    cache.clear();
    count = 0;
}

} // namespace

QStaticText LaidOutLine(const QFont& font, const QString& text) {
    static const bool clearedOnExit = [] {
        qAddPostRoutine(ClearCache);
        return true;
    }();
    (void)clearedOnExit;
    auto fontLines = std::find_if(cache.begin(), cache.end(),
                                  [&](const FontLines& entry) { return entry.Font == font; });
    if (fontLines != cache.end()) {
        auto found = fontLines->Lines.constFind(text);
        if (found != fontLines->Lines.constEnd()) return found.value();
    }
    if (count >= MaxLines) {
        ClearCache();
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
