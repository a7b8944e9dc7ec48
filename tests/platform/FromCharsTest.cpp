/*
 * Runs eng::floatFromChars and std::from_chars over the same texts, as double and as float, and
 * compares the results. A last test reads an integer and a float through eng::fromChars.
 */
#include "platform/FromChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The fallback reader must answer as the standard one does, where it has one (here): the same
// result, the same stopping point, the same value, and the value left alone on a failure.
template <class T> void expectSameAsStandard(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Both start at 7, so a reader that writes its value on a failure shows up as a difference
    // from the other.
    T standard = T(7);
    T ours = T(7);
    const auto want = std::from_chars(first, last, standard);
    const auto got = eng::floatFromChars(first, last, ours);
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
    // NaN is unequal even to itself, so it needs a check of its own.
    if (std::isnan(standard)) {
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    } else {
        EXPECT_EQ(ours, standard) << '"' << text << '"';
    }
}

// Some texts stop partway ("12abc" after 12, "1e+" after 1) and some fail at once ("+1", " 1").
// "1e40" fits a double but is out of range for a float, so both types are worth running.
const std::vector<std::string> kTexts = {
    "0",        "1",       "-1",     "0.5",      ".5",
    "5.",       "-.25e2",  "1e3",    "1E-3",     "3.14159265358979323846",
    "1e",       "1e+",     "2e-x",   "12abc",    "0x1p3",
    "0x",       "+1",      " 1",     "",         "-",
    ".",        "-.",      "e5",     "inf",      "-INF",
    "infinity", "infinit", "nan",    "NaN(123)", "nan(",
    "nanx",     "1e400",   "-1e400", "1e40",     "0.016666666666666666",
};

TEST(FromChars, FloatFallbackAnswersAsTheStandardReader) {
    for (const auto& text : kTexts) {
        expectSameAsStandard<double>(text);
        expectSameAsStandard<float>(text);
    }
}

TEST(FromChars, IntegersAndFloatsGoThroughOneCall) {
    int i = 0;
    double d = 0.0;
    const std::string a = "42", b = "-2.5";
    EXPECT_EQ(eng::fromChars(a.data(), a.data() + a.size(), i).ec, std::errc());
    EXPECT_EQ(eng::fromChars(b.data(), b.data() + b.size(), d).ec, std::errc());
    EXPECT_EQ(i, 42);
    EXPECT_EQ(d, -2.5);
}

} // namespace
