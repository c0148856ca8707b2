/*
 * Checks the seed tool's number parsers and its tab-separated reader. A number must take up the
 * whole text in the C locale. ReadTsv skips a byte order mark, comment lines, blank lines and
 * carriage returns, and keeps each row's line number in the file. It reports shape errors to the
 * TSeedErrors it is given as "file:line: message".
 */
#include "tools/seed/tsv_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_home.h"

namespace kelto::test {
namespace tsv_reader_test {

using seed::ParseDouble;
using seed::ParseInteger;

TEST(SeedNumbers, WholeTextInTheCLocaleOrNothing) {
    EXPECT_EQ(ParseDouble("19.5"), 19.5);
    EXPECT_EQ(ParseDouble("-0.25"), -0.25);
    EXPECT_EQ(ParseDouble("1e3"), 1000.0);
    // A decimal comma, a space on either side, a leading plus, hex, a non-finite word, an exponent
    // past the double range and a second point each give an empty result, never a partly read
    // number.
    for (const char* bad : {"", "19,5", " 1", "1 ", "+1", "0x10", "nan", "inf", "1e999", "1.2.3"})
        EXPECT_FALSE(ParseDouble(bad)) << '"' << bad << '"';
    EXPECT_EQ(ParseInteger("12"), 12);
    EXPECT_EQ(ParseInteger("-3"), -3);
    // Integers are just as strict: a decimal point, trailing letters or a leading space makes the
    // whole text fail.
    for (const char* bad : {"", "1.0", "12a", " 12"}) EXPECT_FALSE(ParseInteger(bad)) << '"' << bad << '"';
}

class SeedTsv : public TKeltoTest {
protected:
    std::string Write(const std::string& content) {
        const std::string file = TempHome.Root() + "/t.tsv";
        // Binary mode writes the carriage returns and byte order mark exactly as given, so the
        // reader itself must strip them.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

TEST_F(SeedTsv, CommentsBlankLinesByteOrderMarkAndCarriageReturnsAreSkipped) {
    seed::TSeedErrors errors;
    const std::string file = Write("\xEF\xBB\xBF# note\r\n\r\noid\tName\r\n{A}\tx y\r\n# more\n{B}\t\n");
    const seed::TTsvTable table = seed::ReadTsv(file, errors);
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ(table.HeaderLine, 3);
    EXPECT_EQ(table.Columns, (std::vector<std::string>{"oid", "Name"}));
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0].Line, 4);
    EXPECT_EQ(table.Rows[0].Cells, (std::vector<std::string>{"{A}", "x y"}));
    EXPECT_EQ(table.Rows[1].Line, 6);
    EXPECT_EQ(table.Rows[1].Cells, (std::vector<std::string>{"{B}", ""}));
}

TEST_F(SeedTsv, ShapeErrorsNameFileAndLine) {
    seed::TSeedErrors errors;
    const std::string file = Write("oid\tName\tName\n{A}\tx\n{B}\ty\tz\n");
    const seed::TTsvTable table = seed::ReadTsv(file, errors);
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{file + ":1: Name: column named twice",
                                                           file + ":2: 2 cells where the header has 3"}));
    EXPECT_EQ(table.Rows.size(), 1u);

    seed::TSeedErrors missing;
    seed::ReadTsv(TempHome.Root() + "/none.tsv", missing);
    EXPECT_EQ(missing.Messages(), std::vector<std::string>{TempHome.Root() + "/none.tsv:0: cannot be read"});
}

} // namespace tsv_reader_test
} // namespace kelto::test
