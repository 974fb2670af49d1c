/*
 * Runs tables of cases through the UTF-8 checks and the saturating counter. Each text is searched
 * for its first malformed byte and then escaped, and the escaped form must itself pass as valid.
 */
#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/saturating.h"

namespace {

TEST(Utf8, FindsTheFirstMalformedByteAndEscapesOnlyThose) {
    // The literal with \xff is split in two because the b after it is a hex digit and would be
    // read as part of the escape.
    const struct {
        std::string text;
        std::size_t firstBad;  // npos: valid
        std::string escaped;
    } cases[] = {
        {"plain", std::string::npos, "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x8d", std::string::npos,
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x8d"},
        {"a\xff"
         "b",
         1, "a\\xFFb"},
        {"cut \xc3", 4, "cut \\xC3"},                     // a sequence cut short
        {"\xc0\xaf", 0, "\\xC0\\xAF"},                    // an overlong '/'
        {"\xed\xa0\x80", 0, "\\xED\\xA0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", 0, "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
        {"ok \xe2\x82 then", 3, "ok \\xE2\\x82 then"},    // a lone lead and follower
        {std::string("nul\0ok", 6), std::string::npos, std::string("nul\0ok", 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FirstInvalidUtf8(c.text), c.firstBad) << c.escaped;
        EXPECT_EQ(engine::EscapeInvalidUtf8(c.text), c.escaped);
        EXPECT_TRUE(engine::IsValidUtf8(engine::EscapeInvalidUtf8(c.text)));
    }
}

TEST(Saturating, CountersStopAtTheirLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int value, by, expected;
    } cases[] = {
        {1, 1, 2}, {kMax, 1, kMax}, {kMax - 1, 5, kMax}, {kMin, -1, kMin}, {-3, 2, -1},
    };
    for (const auto& c : cases) {
        // CountUp changes its argument in place, so it works on a copy of the const case. Plain
        // addition of 5 to kMax - 1 would overflow, which is undefined for int; here it stops at
        // kMax.
        int counter = c.value;
        engine::CountUp(counter, c.by);
        EXPECT_EQ(counter, c.expected) << c.value << " + " << c.by;
    }
}

}  // namespace
