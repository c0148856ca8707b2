/*
 * Checks the slope text helpers. EncodeWindows1252 turns UTF-8 into single-byte Windows-1252 and
 * puts '?' where a character cannot be held. OneLine folds line breaks and FirstCharacters cuts
 * text to a number of characters. TSlopeLines formats fixed-width numbers, rounding the displayed
 * decimal value and using the separator given to its constructor.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/support/srw_const.h"
#include "exchange/slope/slope_text.h"

namespace kelto::test {
namespace slope_text_test {

TEST(SlopeTextTest, Windows1252KeepsLatinLettersAndMarksTheRest) {
    EXPECT_EQ(EncodeWindows1252("M\xC3\xBCller"), "M\xFCller");
    EXPECT_EQ(EncodeWindows1252("\xE2\x82\xAC 5"), "\x80 5");       // euro sign
    // Each character that cannot be encoded gives one '?', however many bytes it takes, and so
    // does each malformed or stray lead byte.
    EXPECT_EQ(EncodeWindows1252("\xCE\xA9\xF0\x9F\x98\x80"), "??"); // Greek, emoji
    EXPECT_EQ(EncodeWindows1252("a\xFF"
                                "b\xC3"),
              "a?b?");                             // malformed bytes
    // Characters in the C1 control range are refused even though Windows-1252 has single-byte
    // codes at those positions.
    EXPECT_EQ(EncodeWindows1252("\xC2\x81"), "?"); // a C1 control
}

TEST(SlopeTextTest, LineBreaksOfEveryKindBecomeOneBlank) {
    // CR LF counts as one break, but LF followed by CR counts as two, which is why two blanks
    // stand before the e.
    EXPECT_EQ(OneLine("a\r\nb\rc\nd\n\re"), "a b c d  e");
    // The count is in characters, not bytes: two characters of two bytes each keep four bytes, and
    // the x is cut.
    EXPECT_EQ(FirstCharacters("\xC3\xA9\xC3\xA9x", 2), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
}

TEST(SlopeTextTest, NumbersRoundAsDisplayedValuesAndTakeTheGivenSeparator) {
    struct TCase {
        double Value;
        int Decimals;
        int Width;
        const char* Separator;
        const char* Text;
    };
    const TCase cases[] = {
        {0.125, 2, 0, ".", "0.13"}, // exact binary tie: away from zero
        {-0.125, 2, 0, ".", "-0.13"},
        {2.675, 2, 0, ".", "2.67"},              // below the tie in binary
        {-0.001, 2, 0, ".", "0.00"},             // no sign on a zero
        {1234567.891, 3, 9, ",", "1234567,891"}, // wider than the field, no grouping
        {49.557, 2, 9, ",", "    49,56"},
        {0.0, 2, 9, ".", "     0.00"},
    };
    for (const TCase& c : cases) {
        // The separator is passed to the constructor, so each case builds its own TSlopeLines.
        TSlopeLines lines("GSlope", c.Separator);
        EXPECT_EQ(lines.Fixed(c.Value, c.Decimals, c.Width), c.Text) << c.Value;
    }
    // With the third argument set, the value is left-aligned: 7 is padded on the right to width 5.
    EXPECT_EQ(TSlopeLines::Int(7, 5, true), "7    ");
    EXPECT_EQ(TSlopeLines::Int(12, 3), " 12");
    EXPECT_EQ(TSlopeLines::Int(-3), "-3");
}

TEST(SlopeTextTest, FormatMeasureKeepsTheUsersSeparatorsAfterTheDigitStepWasShared) {
    // NumberFormat is global, so it is saved and restored to keep other tests on their own
    // separators.
    const TNumberFormat saved = NumberFormat;
    NumberFormat.DecimalSeparator = ",";
    NumberFormat.ThousandSeparator = ".";
    // With grouping on, 1234567.125 rounds to .13 and is grouped by threes with the user's
    // thousand separator. Without grouping, as in 1234.25 to one decimal, only the decimal
    // separator is used.
    EXPECT_EQ(FormatMeasure(mcnop, 2, true, 1234567.125), "1.234.567,13");
    EXPECT_EQ(FormatMeasure(mcnop, 1, false, 1234.25), "1234,3");
    NumberFormat = saved;
}

} // namespace slope_text_test
} // namespace kelto::test
