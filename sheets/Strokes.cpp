// Reading and drawing strokes.
#include "sheets/Strokes.h"

#include <cstdlib>
#include <cstring>

namespace kestrel {

namespace {

// The integer after position p, as strtol reads it (leading blanks, optional sign, digits);
// a text with no digits there reads as 0.
int32_t ReadInt(const char* p) {
    return static_cast<int32_t>(std::strtol(p, nullptr, 10));
}

} // namespace

bool ReadStroke(const char* text, Stroke& stroke) {
    if (text == nullptr) return false;
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        const char* open = std::strchr(p, '(');
        if (open == nullptr) return false;
        stroke.X[i] = ReadInt(open + 1);
        const char* comma = std::strchr(open, ',');
        if (comma == nullptr) return false;
        stroke.Y[i] = ReadInt(comma + 1);
        p = comma + 1;
    }
    return true;
}

void DrawCurve(PenSurface& surface, const int32_t xs[4], const int32_t ys[4]) {
    surface.MoveTo(xs[0], ys[0]);
    if (xs[2] <= -1) {
        surface.LineTo(xs[3], ys[3]);
        return;
    }
    // Single precision throughout, t included, so that the points (and the last one's rounding
    // short of P3) are the same on every build.
    float t = 0.0f;
    for (int n = 0; n < 21; ++n) {
        const float u = 1.0f - t;
        const float b0 = u * u * u;
        const float b1 = 3.0f * u * u * t;
        const float b2 = 3.0f * u * t * t;
        const float b3 = t * t * t;
        const float x = static_cast<float>(xs[0]) * b0 + static_cast<float>(xs[1]) * b1 +
                        static_cast<float>(xs[2]) * b2 + static_cast<float>(xs[3]) * b3;
        const float y = static_cast<float>(ys[0]) * b0 + static_cast<float>(ys[1]) * b1 +
                        static_cast<float>(ys[2]) * b2 + static_cast<float>(ys[3]) * b3;
        surface.LineTo(static_cast<int32_t>(x), static_cast<int32_t>(y));
        t = t + 0.05f;
    }
}

} // namespace kestrel
