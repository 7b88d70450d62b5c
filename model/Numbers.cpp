// Numbers as text in the C locale's format, whatever locale the user runs.
#include "model/Numbers.h"

#include <algorithm>
#include <charconv>

namespace kestrel {

std::string FixedText(double value, int decimals, int width) {
    // Room for the 309 digits of the largest double and the decimals asked for.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, 60));
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : "0";
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace kestrel
