/*
 * Tests the XML layer. XmlFloatText writes floats and ReadXmlFloat and ReadXmlOutcome read them;
 * XmlDateText writes dates. TIOXml maps each domain class's columns to child elements and reads
 * and writes objects, lists and containers through pugixml. Reading checks each value by column
 * type and reports the element path on failure. ReadColumn drives a single column through a read,
 * ExpectRoundTrip takes whole objects through write and read, and xmllint confirms that the
 * written text is well-formed. Loading covers declared encodings, invalid bytes, broken XML and
 * unreadable files.
 */
#include "exchange/xml/io_xml.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "tests/support/column_values.h"
#include "tests/support/temp_home.h"

namespace kelto {
namespace io_xml_test {

struct TFloatCase {
    double Value;
    const char* Text;
};

class XmlFloatTextTest : public ::testing::TestWithParam<TFloatCase> {};

TEST_P(XmlFloatTextTest, RoundsHalfAwayFromZeroAtTheSixthDecimal) {
    EXPECT_EQ(XmlFloatText(GetParam().Value), GetParam().Text);
}

// At most six decimals are kept, with trailing zeros dropped and no sign left on a value that
// rounds to zero. From 1e15 up the exponent form is used, and 123456789012.1234567 keeps only 15
// significant digits.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlFloatTextTest,
    ::testing::Values(TFloatCase{0.1234567, "0.123457"}, TFloatCase{-0.0000004, "0"}, TFloatCase{2.5, "2.5"},
                      TFloatCase{3.0, "3"}, TFloatCase{0.0, "0"}, TFloatCase{-0.0, "0"},
                      TFloatCase{0.0000005, "0.000001"}, TFloatCase{-0.0000005, "-0.000001"},
                      // A decimal tie that binary holds just below it still rounds up.
                      TFloatCase{1.0000005, "1.000001"}, TFloatCase{2.6749995, "2.675"}, TFloatCase{0.1 + 0.2, "0.3"},
                      TFloatCase{999999.9999996, "1000000"}, TFloatCase{123456789012.1234567, "123456789012.123"},
                      TFloatCase{999999999999999.0, "999999999999999"}, TFloatCase{1e15, "1e+15"},
                      TFloatCase{-2.5e20, "-2.5e+20"}, TFloatCase{1e-7, "0"}, TFloatCase{9999, "9999"}));

TEST(ReadXmlFloatTest, AcceptsCommaAndPointAndRefusesTheRest) {
    // A comma counts as the decimal separator and outer blanks are allowed. Empty text, non-finite
    // values, overflow, trailing characters and hex all give no value.
    EXPECT_EQ(ReadXmlFloat("1,5"), 1.5);
    EXPECT_EQ(ReadXmlFloat(" -0.25 "), -0.25);
    EXPECT_EQ(ReadXmlFloat("2e3"), 2000.0);
    for (const char* bad : {"", " ", "nan", "inf", "-inf", "1e999", "1.5x", "1.2.3", "0x10", "abc"})
        EXPECT_FALSE(ReadXmlFloat(bad)) << bad;
}

// Guards the writer putting "NaN", "inf" and a rounded-up largest double into
// files that its own reader then refused, losing the whole file.
TEST(XmlOutcomeTextTest, EveryWrittenValueOfAComputedColumnReadsBack) {
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    // NaN is written as empty text and the infinities as INF. ReadXmlOutcome reads them back,
    // while ReadXmlFloat refuses them.
    EXPECT_EQ(XmlFloatText(std::nan("")), "");
    EXPECT_EQ(XmlFloatText(inf), "INF");
    EXPECT_EQ(XmlFloatText(-inf), "-INF");
    // Exact for the infinities and the largest doubles; a value just below
    // those reads back within the 15 digits written.
    for (double v : {inf, -inf, max, -max}) EXPECT_EQ(ReadXmlOutcome(XmlFloatText(v)), v) << v;
    // This value is written with 15 significant digits and reads back as 1.79769313486231e308, not
    // as itself.
    EXPECT_EQ(ReadXmlOutcome(XmlFloatText(1.797693134862312e308)), 1.79769313486231e308);
    EXPECT_TRUE(std::isnan(*ReadXmlOutcome("")));
    // Files written before: "NaN" and "inf" as the general number form gave them.
    EXPECT_TRUE(std::isnan(*ReadXmlOutcome("NaN")));
    EXPECT_EQ(ReadXmlOutcome(" inf "), inf);
    EXPECT_EQ(ReadXmlOutcome("-inf"), -inf);
    EXPECT_EQ(ReadXmlOutcome("1,5"), 1.5);
    // 1e999 overflows, and 'infinite' and '--inf' are not among the spellings read.
    for (const char* bad : {"1e999", "abc", "infinite", "--inf"}) EXPECT_FALSE(ReadXmlOutcome(bad)) << bad;
    // Entered values still take finite numbers only.
    for (const char* bad : {"INF", "-INF", "NaN"}) EXPECT_FALSE(ReadXmlFloat(bad)) << bad;
}

TEST(XmlDateTextTest, DateAloneOrWithTimeToTheMillisecond) {
    // A value with no time part writes the date alone. Any other time is written in full, with
    // milliseconds and a trailing Z.
    EXPECT_EQ(XmlDateText(EncodeDateTime(2024, 2, 29)), "2024-02-29");
    // .400 is not exact in binary: it must not come out as .399.
    EXPECT_EQ(XmlDateText(EncodeDateTime(2024, 2, 29, 10, 20, 30, 400)), "2024-02-29T10:20:30.400Z");
    EXPECT_EQ(XmlDateText(EncodeDateTime(1999, 12, 31, 23, 59, 59, 999)), "1999-12-31T23:59:59.999Z");
}

// Reads one column of class T from the given element text.
template <class T>
void ReadColumn(const std::string& column, const std::string& text, T& obj) {
    TIOXml io("KeltoProject");
    const std::string element = TIOXml::ElementName(T::TableDef);
    io.LoadFromBytes("<KeltoProject><" + element + "><" + column + ">" + text + "</" + column + "></" + element +
                         "></KeltoProject>",
                     "test");
    pugi::xml_node found;
    auto read = io.Read<T>({}, found);
    ASSERT_TRUE(read);
    TFieldList src, dst;
    read->GetFieldList(src);
    obj.GetFieldList(dst);
    for (std::size_t i = 0; i < src.size(); ++i) dst[i]->SetValue(src[i]->Value());
}

TEST(TIOXmlReadTest, ValueRulesAndTheirMessages) {
    struct TCase {
        const char* Column;
        const char* Text;
        const char* Error; // null: reads
    };
    // Error messages carry the full element path. Integers must fit in 32 bits, so 2147483648 is
    // refused while -12 reads. Booleans refuse empty text but take Yes, and identifiers must have
    // the GUID form.
    const TCase cases[] = {
        {"Top", "1,25", nullptr},
        {"Top", "abc", "Cannot convert value to float in KeltoProject/WallPanel/Top"},
        {"Top", "nan", "Cannot convert value to float in KeltoProject/WallPanel/Top"},
        {"Top", "1e999", "Cannot convert value to float in KeltoProject/WallPanel/Top"},
        {"TotalCourses", "2147483648",
         "'2147483648' is not a valid integer value in KeltoProject/WallPanel/TotalCourses"},
        {"TotalCourses", "12a", "'12a' is not a valid integer value in KeltoProject/WallPanel/TotalCourses"},
        {"TotalCourses", "-12", nullptr},
        {"UseConcreteRein", "", "Cannot convert value to bool in KeltoProject/WallPanel/UseConcreteRein"},
        {"UseConcreteRein", "maybe", "Cannot convert value to bool in KeltoProject/WallPanel/UseConcreteRein"},
        {"UseConcreteRein", "Yes", nullptr},
        {"oid", "{not-a-guid}", "Invalid identifier '{not-a-guid}' in KeltoProject/WallPanel/oid"},
        {"WallRef", "1234", "Invalid identifier '1234' in KeltoProject/WallPanel/WallRef"},
    };
    for (const TCase& c : cases) {
        TWallPanel panel;
        if (c.Error) {
            try {
                ReadColumn<TWallPanel>(c.Column, c.Text, panel);
                ADD_FAILURE() << c.Column << "=" << c.Text << " was read";
            } catch (const EXmlConvertError& e) {
                EXPECT_EQ(std::string(e.what()), c.Error);
            }
        } else {
            EXPECT_NO_THROW(ReadColumn<TWallPanel>(c.Column, c.Text, panel)) << c.Column;
        }
    }
}

TEST(TIOXmlReadTest, TypedValuesNamesInAnyCaseAndCanonicalIdentifiers) {
    TIOXml io("");
    // Element names match in any case, a comma decimal reads, '1' is true and a blank string is
    // kept as it is. The bare GUID comes back braced and in upper case.
    io.LoadFromBytes(R"(<x><WALLPANEL><OID>1b4e28ba-2fa1-11d2-883f-0016d3cca427</OID><top>1,5</top>
        <usecONCRETErein>1</usecONCRETErein><Status> </Status></WALLPANEL></x>)",
                     "test");
    pugi::xml_node found;
    auto panel = io.Read<TWallPanel>({}, found);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->OID(), "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}");
    EXPECT_EQ(panel->Top(), 1.5);
    EXPECT_TRUE(panel->UseConcreteRein());
    EXPECT_EQ(panel->Status(), " ");
    EXPECT_FALSE(panel->Modified());
    // A column without an element keeps the constructor's default.
    EXPECT_EQ(panel->ShearPercent(), TWallPanel().ShearPercent());
}

TEST(TIOXmlReadTest, DatesWithAndWithoutTime) {
    struct TCase {
        const char* Text;
        TDateTime Expected;
    };
    // The last case shows that seconds which cannot be read are ignored while the hours and
    // minutes still count.
    const TCase cases[] = {
        {"2024-03-05", EncodeDateTime(2024, 3, 5)},
        {"2024-03-05T10:20:30.400Z", EncodeDateTime(2024, 3, 5, 10, 20, 30, 400)},
        // The time is read only from texts longer than 16 characters.
        {"2024-03-05T10:20", EncodeDateTime(2024, 3, 5)},
        {"2024-03-05T10:20:xx", EncodeDateTime(2024, 3, 5, 10, 20)},
    };
    for (const TCase& c : cases) {
        TRevision rev;
        ReadColumn<TRevision>("CreateDate", c.Text, rev);
        EXPECT_DOUBLE_EQ(rev.CreateDate(), c.Expected) << c.Text;
    }
    // Month 13, 29 February in a non-leap year, a letter in the year, empty text and hour 25 are
    // all refused.
    for (const char* bad : {"2024-13-05", "2023-02-29", "20x4-03-05", "", "2024-03-05T25:00:00.000Z"}) {
        TRevision rev;
        EXPECT_THROW(ReadColumn<TRevision>("CreateDate", bad, rev), EXmlConvertError) << bad;
    }
}

TEST(TIOXmlReadTest, StrictReadingNamesTheElementAndListsSkipOtherNames) {
    TIOXml io("");
    // The list takes both spellings of Marker and skips Station. nodes holds each matched element
    // in order, so the second is the lower-case one.
    io.LoadFromBytes("<r><Markers><Marker><oid/></Marker><Station/><marker><Name>b</Name></marker></Markers></r>",
                     "test");
    TObjectList<TMarker> list;
    std::vector<pugi::xml_node> nodes;
    io.ReadList<TMarker>({}, list, nodes);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Name(), "b");
    EXPECT_EQ(nodes[1].name(), std::string("marker"));
    // In strict mode every column needs an element; each marker here holds just one column, so the
    // read fails.
    io.SetStrict(true);
    try {
        io.ReadList<TMarker>({}, list, nodes);
        ADD_FAILURE() << "strict read accepted missing columns";
    } catch (const TKeltoException& e) {
        EXPECT_EQ(std::string(e.what()), "1 or more unmatched fields for Marker");
    }
}

TEST(TIOXmlWriteTest, NullObjectEmptyListAndEmptyContainer) {
    TIOXml io("KeltoProject");
    // A null object writes nothing and returns false, and an empty list adds no element, but
    // WriteContainer adds its container element even when it is empty.
    EXPECT_FALSE(io.Write<TMarker>({}, nullptr));
    TObjectList<TMarker> none;
    io.WriteList<TMarker>({}, none);
    EXPECT_FALSE(io.Root().first_child());
    io.WriteContainer<TWall>(io.Root());
    EXPECT_STREQ(io.Root().first_child().name(), "Walls");
    EXPECT_EQ(io.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeltoProject>\n  <Walls />\n</KeltoProject>\n");
}

class TIOXmlFileTest : public test::TKeltoTest {
protected:
    bool XmllintAccepts(const std::string& text) {
        // The text is written under HOME and xmllint runs with its errors silenced; exit status 0
        // means well-formed.
        const std::string path = TempFolder() + "/lint.xml";
        std::ofstream(path, std::ios::binary) << text;
        return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
    }
    std::string TempFolder() { return std::string(std::getenv("HOME")); }
};

// Every column of T with a value that differs from its default writes and
// reads back equal (floats to 6 decimals), and the file is well-formed.
template <class T>
void ExpectRoundTrip(TIOXml& io) {
    SCOPED_TRACE(TIOXml::ElementName(T::TableDef));
    T obj;
    // Identifiers get fresh GUIDs, since filled values may not have the identifier form, and every
    // float gets a third added.
    test::FillDistinctValues(obj);
    TFieldList fields;
    obj.GetFieldList(fields);
    for (TIOField* f : fields)
        if (f->IOType() == ioGUID) f->SetText(NewID());
    for (TIOField* f : fields)
        if (f->IOType() == ioFloat) f->SetFloat(f->AsFloat() + 1.0 / 3.0);
    pugi::xml_node root = io.Root();
    io.Write<T>(root, &obj);
    TIOXml back("");
    back.LoadFromBytes(io.SaveToString(), "test");
    pugi::xml_node found;
    auto read = back.Read<T>({}, found);
    ASSERT_TRUE(read);
    TFieldList got;
    read->GetFieldList(got);
    ASSERT_EQ(got.size(), fields.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (fields[i]->IOType() == ioFloat) {
            EXPECT_NEAR(got[i]->AsFloat(), fields[i]->AsFloat(), 5e-7) << fields[i]->Name();
        } else if (fields[i]->IOType() != ioBlob) {
            EXPECT_EQ(got[i]->Value(), fields[i]->Value()) << fields[i]->Name();
        }
    }
    // Clearing the root lets the same io serve the next class without earlier elements being
    // matched.
    io.Root().remove_children();
}

TEST_F(TIOXmlFileTest, EveryMappedClassRoundTripsAndXmllintAcceptsIt) {
    TIOXml io("KeltoProject");
    ExpectRoundTrip<TProject>(io);
    ExpectRoundTrip<TStandard>(io);
    ExpectRoundTrip<TRevision>(io);
    ExpectRoundTrip<TWall>(io);
    ExpectRoundTrip<TWallCriteria>(io);
    ExpectRoundTrip<TWallSRWUnit>(io);
    ExpectRoundTrip<TWallSRWPanel>(io);
    ExpectRoundTrip<TWallSoil>(io);
    ExpectRoundTrip<TWallReinforcement>(io);
    ExpectRoundTrip<TStation>(io);
    ExpectRoundTrip<TMarker>(io);
    ExpectRoundTrip<TWallPanel>(io);
    ExpectRoundTrip<TLayer>(io);
    ExpectRoundTrip<TCourse>(io);
    ExpectRoundTrip<TSRWUnit>(io);
    ExpectRoundTrip<TReinforcement>(io);
    ExpectRoundTrip<TConnection>(io);
    // The root is empty again after the last round trip, so one filled panel is written alone for
    // xmllint.
    TWallPanel panel;
    test::FillDistinctValues(panel);
    io.Write<TWallPanel>({}, &panel);
    EXPECT_TRUE(XmllintAccepts(io.SaveToString()));
}

TEST_F(TIOXmlFileTest, PointWhateverTheLocaleAndMemosAndControlCharacters) {
    // std::setlocale changes the numeric locale for the whole process, so the previous name is
    // copied and restored before any check can fail.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be absent; the point holds either way
    TIOXml io("KeltoProject");
    TMarker marker;
    marker.SetName(std::string("a\x01") + "b");
    marker.SetNote("line 1\r\nline 2\n  ");
    marker.SetOrigin(1234.5);
    io.Write<TMarker>({}, &marker);
    const std::string text = io.SaveToString();
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The point appears even when the locale in force uses a comma.
    EXPECT_NE(text.find("<Origin>1234.5</Origin>"), std::string::npos);
    EXPECT_TRUE(XmllintAccepts(text));
    TIOXml back("");
    back.LoadFromBytes(text, "test");
    pugi::xml_node found;
    auto read = back.Read<TMarker>({}, found);
    // The control character is dropped; CR LF becomes LF by XML's line-end rule.
    EXPECT_EQ(read->Name(), "ab");
    EXPECT_EQ(read->Note(), "line 1\nline 2\n  ");
}

TEST(TIOXmlLoadTest, EncodingsAndRefusals) {
    TIOXml io("");
    // Text in a declared single-byte encoding is converted to UTF-8 on load, for both windows-1252
    // and ISO-8859-1.
    io.LoadFromBytes("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><Name>M\xFC\x80</Name></r>", "test");
    EXPECT_EQ(std::string(io.Root().child_value("Name")), "M\xC3\xBC\xE2\x82\xAC");
    io.LoadFromBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><Name>M\xFC</Name></r>", "test");
    EXPECT_EQ(std::string(io.Root().child_value("Name")), "M\xC3\xBC");
    // An unknown encoding name and bytes that are not valid text are refused with TKeltoWarning.
    EXPECT_THROW(io.LoadFromBytes("<?xml version=\"1.0\" encoding=\"EBCDIC\"?><r/>", "test"), TKeltoWarning);
    EXPECT_THROW(io.LoadFromBytes("<r>\xFF\xFE</r>x", "test"), TKeltoWarning);
    try {
        // The second argument names the source in the message, which also gives the offset of the
        // error.
        io.LoadFromBytes("<r><a></r>", "'f.klt'");
        ADD_FAILURE();
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("'f.klt' is not well-formed XML"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos);
    }
    // A file that cannot be opened throws TKeltoException.
    EXPECT_THROW(io.Load("/nonexistent/file.klt"), TKeltoException);
}

} // namespace io_xml_test
} // namespace kelto
