// Numbers as text: the same characters as printf in the C locale, under any locale.
#include "model/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace kestrel {
namespace {

// Checks FixedText against snprintf for the same width, decimals and value, and then against
// literal text while the locale's decimal mark is a comma. The first test needs the process to be
// in the C locale, because snprintf follows the current one.
TEST(FixedText, WritesWhatPrintfWritesInTheCLocale) {
    struct Case {
        double Value;
        int Decimals;
        int Width;
    };
    const Case cases[] = {{6.5, 1, 0},  {20.0, 0, 2},  {5.0, 0, 2},   {100.0, 0, 2},
                          {0.25, 1, 0}, {0.35, 1, 0},  {2.45, 1, 0},  {-0.04, 1, 0},
                          {0.0, 1, 0},  {99.95, 1, 0}, {1e300, 1, 0}, {123.456, 2, 9},
                          {-7.5, 0, 4}, {0.5, 0, 0},   {1.5, 0, 0},   {47.999999, 1, 0}};
    for (const Case& c : cases) {
        // 1e300 has 301 digits before the point, so with ".0" and the terminator it takes 304
        // bytes.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%*.*f", c.Width, c.Decimals, c.Value);
        EXPECT_EQ(FixedText(c.Value, c.Decimals, c.Width), expected)
            << c.Value << " " << c.Decimals << " " << c.Width;
    }
}

TEST(FixedText, KeepsThePointUnderAGermanLocale) {
    // Copied, because a later setlocale call may overwrite the returned text.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const std::string tenths = FixedText(6.5, 1);
    const std::string whole = FixedText(1234.0, 0, 6);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(tenths, "6.5");
    EXPECT_EQ(whole, "  1234");
}

} // namespace
} // namespace kestrel
