/*
 * Checks FormatText in its two forms, one filling a number and one filling a text into a format
 * string given at run time. Each table row goes through one parameterized test. A format that is
 * not accepted comes back exactly as it was passed in, so the refused rows expect their own format
 * as the result.
 */
#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qelvar {
namespace {

struct NumberCase {
    const char* format;
    long number;
    const char* expected;
};

// GoogleTest finds this by argument lookup and uses it to show the row when a check fails.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.format << "\" " << c.number;
}

class FormatNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, FillsOnlyASingleMatchingConversion) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(FormatText(c.format, c.number), c.expected);
}

// The number is handled as a 64-bit long whatever length the format names: -1 with %u gives 2^64 -
// 1, and %hd keeps 70000, where a short would give 4464. Refused are other conversions, a second
// conversion, a width taken from an argument, and widths or precisions that are too large.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberTest,
    ::testing::Values(NumberCase{"Key %d", 0x1E, "Key 30"},
                      NumberCase{"At most %i macros", 100, "At most 100 macros"},
                      NumberCase{"%u", -1, "18446744073709551615"},
                      NumberCase{"0x%04X", 0x145, "0x0145"}, NumberCase{"%x", 255, "ff"},
                      NumberCase{"[%5d]", 42, "[   42]"}, NumberCase{"[%-5d]", 42, "[42   ]"},
                      NumberCase{"%+d", 7, "+7"}, NumberCase{"%ld ms", 40000, "40000 ms"},
                      NumberCase{"%lld", 5, "5"}, NumberCase{"%hd", 70000, "70000"},
                      NumberCase{"100%% of %d", 3, "100% of 3"},
                      NumberCase{"no conversion, 50%%", 1, "no conversion, 50%"},
                      // Refused: shown as they stand.
                      NumberCase{"%s", 1, "%s"}, NumberCase{"%n", 1, "%n"},
                      NumberCase{"%d and %d", 1, "%d and %d"}, NumberCase{"%d %s", 1, "%d %s"},
                      NumberCase{"%*d", 1, "%*d"}, NumberCase{"%99999d", 1, "%99999d"},
                      NumberCase{"%260d", 1, "%260d"}, NumberCase{"%.300d", 1, "%.300d"},
                      NumberCase{"%c", 65, "%c"}, NumberCase{"%f", 1, "%f"},
                      NumberCase{"%p", 1, "%p"}, NumberCase{"ends in %", 1, "ends in %"},
                      NumberCase{"%lll", 1, "%lll"}, NumberCase{"%%%d%%", 9, "%9%"}));

// Width 259 is accepted while 260 above is refused. The field holds 257 spaces and "-1", and the
// bar makes 260 characters.
TEST(FormatNumberTest, WidestAcceptedFieldFits) {
    std::string text = FormatText("%259d|", -1);
    EXPECT_EQ(text.size(), 260u);
    EXPECT_EQ(text.substr(257), "-1|");
}

struct TextCase {
    const char* format;
    const char* text;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.format << "\" \"" << c.text << '"';
}

class FormatTextTest : public ::testing::TestWithParam<TextCase> {};

// The inserted text is never read as a format: "%d %n" put into %s stays as it is.
TEST_P(FormatTextTest, FillsOnlyASingleS) {
    const TextCase& c = GetParam();
    EXPECT_EQ(FormatText(c.format, std::string(c.text)), c.expected);
}

// A precision cuts the text, so %.2s makes "ab" of "abcdef". %ls is accepted and takes the same
// narrow text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextTest,
    ::testing::Values(TextCase{"The file %s is bad.", "/home/u/a.fwc",
                               "The file /home/u/a.fwc is bad."},
                      TextCase{"[%6s]", "ab", "[    ab]"}, TextCase{"[%-6s]", "ab", "[ab    ]"},
                      TextCase{"[%.2s]", "abcdef", "[ab]"}, TextCase{"%s", "%d %n", "%d %n"},
                      TextCase{"100%% %s", "x", "100% x"}, TextCase{"plain 5%%", "x", "plain 5%"},
                      // Refused
                      TextCase{"%d", "x", "%d"}, TextCase{"%s and %s", "x", "%s and %s"},
                      TextCase{"%s %n", "x", "%s %n"}, TextCase{"%ls", "x", "x"},
                      TextCase{"%999s", "x", "%999s"}));

} // namespace
} // namespace qelvar
