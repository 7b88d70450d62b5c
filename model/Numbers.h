// Numbers as the program shows and writes them: always in the C locale's format ("6.5", never
// "6,5"), whatever locale the program runs in.
#pragma once

#include <string>

namespace kestrel {

// What printf's "%*.*f" gives in the C locale: value rounded to decimals places, padded with
// spaces on the left to at least width characters.
std::string FixedText(double value, int decimals, int width = 0);

} // namespace kestrel
