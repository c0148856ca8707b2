/*
 * Unit checks of the DXF text helpers. They cover rounding a coordinate at five decimals before
 * scaling and printing it with eight, and turning UTF-8 into single bytes with escapes for other
 * characters. They also cover MTEXT line breaks and its split into 250-byte pieces, display
 * numbers with given separators and grouping, and cuts that count UTF-8 characters rather than
 * bytes.
 */
#include <gtest/gtest.h>

#include "exchange/dxf/dxf_text.h"

namespace kelto {
namespace dxf_text_test {

// One coordinate case: the value is rounded first, then divided by scale, then printed. For
// example, 123456.0 over 3 gives 41152.00000000, and 1.234565 rounds to 1.23457, which halves to
// 0.61728500.
struct TCoordCase {
    double value;
    int scale;
    const char* text;
};

class DxfCoordinateTest : public ::testing::TestWithParam<TCoordCase> {};

TEST_P(DxfCoordinateTest, RoundsAtFiveDecimalsThenScalesAndPrintsEight) {
    const TCoordCase& c = GetParam();
    EXPECT_EQ(DxfFixed(RoundDxfCoordinate(c.value) / c.scale), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DxfCoordinateTest,
                         ::testing::Values(
                             // A tie on the decimal text: the binary value lies just below it.
                             TCoordCase{1.234565, 1, "1.23457000"}, TCoordCase{1.234565, 2, "0.61728500"},
                             TCoordCase{-1.234565, 1, "-1.23457000"}, TCoordCase{0.000005, 1, "0.00001000"},
                             TCoordCase{0.0000049, 1, "0.00000000"}, TCoordCase{-0.000001, 1, "0.00000000"},
                             TCoordCase{9.999995, 1, "10.00000000"}, TCoordCase{123456.0, 3, "41152.00000000"},
                             TCoordCase{0.0, 1, "0.00000000"}));

TEST(DxfTextTest, EncodesWindows1252AndEscapesTheRest) {
    EXPECT_EQ(EncodeDxfText("abc"), "abc");
    EXPECT_EQ(EncodeDxfText("\xC3\xA9"), "\xE9");     // é
    EXPECT_EQ(EncodeDxfText("\xE2\x82\xAC"), "\x80"); // €
    EXPECT_EQ(EncodeDxfText("\xE2\x80\x94"), "\x97"); // em dash
    EXPECT_EQ(EncodeDxfText("\xCE\xA9"), "\\U+03A9"); // Ω
    EXPECT_EQ(EncodeDxfText("kN/m\xC2\xB2"), "kN/m\xB2");
    EXPECT_EQ(EncodeDxfText("a\xFF"
                            "b"),
              "a?b"); // malformed byte
}

TEST(DxfTextTest, MTextBreaksLinesDropsControlsAndSplitsWhole) {
    // CR LF, a lone CR and a lone LF each become one \P break. Tab survives while other control
    // bytes are dropped, and braces and backslashes pass through unchanged. Empty input still
    // gives one empty piece.
    EXPECT_EQ(MTextPieces("a\r\nb\rc\nd"), std::vector<std::string>{"a\\Pb\\Pc\\Pd"});
    EXPECT_EQ(MTextPieces("a\x01\tb"), std::vector<std::string>{"a\tb"});
    EXPECT_EQ(MTextPieces("{A}\\x"), std::vector<std::string>{"{A}\\x"});
    EXPECT_EQ(MTextPieces(""), std::vector<std::string>{""});

    // 300 bytes split into one full 250-byte piece and the remaining 50.
    const auto long300 = MTextPieces(std::string(300, 'x'));
    ASSERT_EQ(long300.size(), 2u);
    EXPECT_EQ(long300[0], std::string(250, 'x'));
    EXPECT_EQ(long300[1], std::string(50, 'x'));

    // 249 bytes then an escape of 7: the escape moves whole to the next piece.
    const auto escaped = MTextPieces(std::string(249, 'x') + "\xCE\xA9" + "\r\n");
    ASSERT_EQ(escaped.size(), 2u);
    EXPECT_EQ(escaped[0].size(), 249u);
    EXPECT_EQ(escaped[1], "\\U+03A9\\P");
}

TEST(DxfTextTest, DisplayNumbersUseTheGivenSeparators) {
    const TNumberFormat dot{".", ","};
    const TNumberFormat comma{",", "."};
    EXPECT_EQ(DisplayNumber(1234567.456, 2, dot), "1,234,567.46");
    EXPECT_EQ(DisplayNumber(1234567.456, 2, comma), "1.234.567,46");
    EXPECT_EQ(DisplayNumber(-0.25, 1, dot), "-0.3");
    // -0.001 rounds to zero at two decimals and prints without a minus sign. 999.5 at no decimals
    // rounds up into a new thousands group.
    EXPECT_EQ(DisplayNumber(-0.001, 2, dot), "0.00");
    EXPECT_EQ(DisplayNumber(999.5, 0, dot), "1,000");
    // Pads to three digits after the sign and leaves longer numbers whole.
    EXPECT_EQ(ThreeDigits(-5), "-005");
    EXPECT_EQ(ThreeDigits(7), "007");
    EXPECT_EQ(ThreeDigits(1234), "1234");
}

TEST(DxfTextTest, CharacterCutsCountCharactersNotBytes) {
    EXPECT_EQ(DropFirstCharacters("Mirafi 5XT", 7), "5XT");
    // Indexes 7..14 are " SF35 gr".
    EXPECT_EQ(EraseCharacters("Synteen SF35 grid", 7, 8), "Synteenid");
    // The first character here is two bytes, so dropping one character removes both bytes.
    EXPECT_EQ(DropFirstCharacters("\xC3\xA9\xC3\xA9x", 1), "\xC3\xA9x");
    // Only ASCII letters are raised. The two-byte character is left as it is.
    EXPECT_EQ(AsciiUpper("sf35 \xC3\xA9"), "SF35 \xC3\xA9");
}

} // namespace dxf_text_test
} // namespace kelto
