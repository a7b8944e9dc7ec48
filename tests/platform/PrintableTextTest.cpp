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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::printable(c.text), c.shown) << c.shown;
        EXPECT_EQ(eng::isPrintable(c.text), c.text == c.shown) << c.shown;
    }
}

} // namespace
