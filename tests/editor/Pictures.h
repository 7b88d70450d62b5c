// Comparing pictures pixel for pixel, for the tests of what the editor's style draws.
#pragma once

#include <QImage>

#include <cstdio>
#include <string>

namespace kestrel {

// The first pixel in which two pictures differ, or nothing.
inline std::string Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "the sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d,%d): %08x against %08x", x, y, a.pixel(x, y),
                              b.pixel(x, y));
                return text;
            }
    return {};
}

} // namespace kestrel
