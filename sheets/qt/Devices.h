// The paint devices behind Qt's print support and SVG libraries. They live in a module of their
// own (kestrel_devices), loaded on first use, so that a program that never prints and never
// writes an SVG does not load and link those two libraries as it starts: the editor's window
// opens that much sooner.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;

namespace kestrel {

// Draws the page with an active painter; printable is the area to fill, in device pixels.
using DrawPage = std::function<void(QPainter& painter, const QRect& printable)>;

// Each returns an empty text when the page was drawn, else the reason it was not; a module
// that cannot be loaded is such a reason.

// One job of one page on the default printer; the printable area of the printer's page is the
// sheet's width.
QString PrintPageOnDefaultPrinter(const QString& jobName, const DrawPage& draw);

// An SVG of a page of the given size in pixels at dpi into out (open for writing).
QString WriteSvgPage(QIODevice& out, int dpi, const QSize& size, const QRect& printable,
                     const DrawPage& draw);

// The module's entry points, looked up by these names.
namespace devices {
using PrintFunction = QString(const QString& jobName, const DrawPage& draw);
using SvgFunction = QString(QIODevice& out, int dpi, const QSize& size, const QRect& printable,
                            const DrawPage& draw);
inline constexpr const char* PrintSymbol = "KestrelPrintOnDefaultPrinter";
inline constexpr const char* SvgSymbol = "KestrelWriteSvg";
} // namespace devices

} // namespace kestrel
