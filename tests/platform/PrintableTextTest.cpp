#include "platform/PrintableText.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, EscapesControlCharactersAndBytesThatAreNotUtf8) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {"open url: https://example.org/x", "open url: https://example.org/x"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {std::string_view("nul\0end", 7), "nul\\x00end"},
        {"key\xff\xfe", "key\\xff\\xfe"},
        {"cut \xe4\xb8", "cut \\xe4\\xb8"},           // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"}, // '/' in two bytes
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"too high \xf4\x90\x80\x80", "too high \\xf4\\x90\\x80\\x80"},
        {"next line \xc2\x85", "next line \\u0085"},                          // a C1 control
        {"\xe7\xac\xac\xe4\xb8\x80\xe5\x85\xb3 caf\xc3\xa9 \xf0\x9f\x9a\x97", // Chinese, é, a car
         "\xe7\xac\xac\xe4\xb8\x80\xe5\x85\xb3 caf\xc3\xa9 \xf0\x9f\x9a\x97"},
        // Plain text is read eight bytes at a time: a stray byte anywhere in a block, or in
        // the tail after the blocks, must still show.
        {"Hit Source: EnemyRobot3 ~ {all} printable", "Hit Source: EnemyRobot3 ~ {all} printable"},
        {"12345678 \x1f"
         "345678",
         "12345678 \\x1f345678"},
        {"1234567\x7f"
         "12345678",
         "1234567\\x7f12345678"},
        {"12345678123456\x01", "12345678123456\\x01"},
        {"12345678 caf\xc3\xa9!", "12345678 caf\xc3\xa9!"},
        {"1234567812345678\x80", "1234567812345678\\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::printable(c.text), c.shown) << c.shown;
        EXPECT_EQ(eng::isPrintable(c.text), c.text == c.shown) << c.shown;
    }
}

} // namespace
