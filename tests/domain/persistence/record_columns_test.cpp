/*
 * Checks that each setter on the station, criteria, analysis result, stability result, calc detail
 * and standard records lands in the column of the same name. Values are read back only through
 * GetFieldList and matched by column name, so a getter and setter that share a wrong index are
 * still caught. Number folds double, 32-bit integer and bool cells into a double, and Text accepts
 * only string cells. Both record a non-fatal failure and return a fallback when the column is
 * missing or holds another type, so the remaining checks still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "domain/srw_classes.h"

namespace kelto::test {
namespace record_columns_test {

// Reads the column called name through the field list, so that an accessor
// bound to the wrong column index shows up.
TIOValue Column(TLmDomain& obj, const char* name) {
    // Walks the fields in list order and returns the first whose name matches exactly. If none
    // matches, it records a failure and returns a value-initialized TIOValue so the test can go
    // on.
    TFieldList fields;
    obj.GetFieldList(fields);
    for (TIOField* field : fields)
        if (std::string(field->Name()) == name) return field->Value();
    ADD_FAILURE() << "no column " << name;
    return {};
}

double Number(TLmDomain& obj, const char* name) {
    const TIOValue v = Column(obj, name);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    // A bool cell reads as 1 or 0, so a flag column such as Seismic can be compared with a number.
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    ADD_FAILURE() << name << " is not a number";
    // Returning -1 after the recorded failure makes the caller's comparison fail as well for every
    // expected value used here.
    return -1;
}

std::string Text(TLmDomain& obj, const char* name) {
    const TIOValue v = Column(obj, name);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    ADD_FAILURE() << name << " is not text";
    return {};
}

TEST(RecordColumns, AccessorsAddressTheColumnsTheyAreNamedAfter) {
    TStation station;
    station.SetOrigin(1);
    station.SetTop(2);
    station.SetBottom(3);
    station.SetCrestElev(4);
    station.SetCrestOfs(5);
    station.SetToeElev(6);
    station.SetToeOfs(7);
    station.SetStationType(2);
    // Each pair names a column and the value set above it. The streamed name labels any failing
    // pair, since one loop checks them all.
    const std::pair<const char*, double> stationColumns[] = {{"Origin", 1},    {"Top", 2},        {"Bottom", 3},
                                                             {"CrestElev", 4}, {"CrestOfs", 5},   {"ToeElev", 6},
                                                             {"ToeOfs", 7},    {"StationType", 2}};
    for (const auto& [name, value] : stationColumns) EXPECT_EQ(Number(station, name), value) << name;

    // The enum and flag arguments are checked below as their stored forms: ctDesign and
    // atQuarrimesh both read back as 3, true as Seismic 1, and mcmm as the text "mcmm".
    TCriteria cri(nullptr, ctDesign, atQuarrimesh, true, "Local", "RC", "Coverage", 0.8, "<=", mcmm);
    // Decimals and UsedValue are set after construction, so the check covers the setters as well
    // as the constructor.
    cri.SetDecimals(3);
    cri.SetUsedValue(0.9);
    EXPECT_EQ(Number(cri, "CriteriaType"), 3);
    EXPECT_EQ(Number(cri, "AnalysisType"), 3);
    EXPECT_EQ(Number(cri, "Seismic"), 1);
    EXPECT_EQ(Text(cri, "Category"), "Local");
    EXPECT_EQ(Text(cri, "Term"), "RC");
    EXPECT_EQ(Text(cri, "Description"), "Coverage");
    EXPECT_EQ(Text(cri, "Operation"), "<=");
    EXPECT_EQ(Number(cri, "DefaultValue"), 0.8);
    EXPECT_EQ(Number(cri, "UsedValue"), 0.9);
    EXPECT_EQ(Number(cri, "Decimals"), 3);
    EXPECT_EQ(Text(cri, "Measure"), "mcmm");

    TAnalysisResult result;
    result.SetLayerNumber(1);
    result.SetCourseNumber(2);
    result.SetICSRadiusPoint(3);
    result.SetTestResult(4.5);
    EXPECT_EQ(Number(result, "LayerNumber"), 1);
    EXPECT_EQ(Number(result, "CourseNumber"), 2);
    EXPECT_EQ(Number(result, "ICSRadiusPoint"), 3);
    EXPECT_EQ(Number(result, "TestResult"), 4.5);

    TStabilityResult circle;
    circle.SetEntryPoint(1);
    circle.SetExitPoint(2);
    circle.SetRadiusPoint(3);
    circle.SetTestResult(4.5);
    EXPECT_EQ(Number(circle, "EntryPoint"), 1);
    EXPECT_EQ(Number(circle, "ExitPoint"), 2);
    EXPECT_EQ(Number(circle, "RadiusPoint"), 3);
    EXPECT_EQ(Number(circle, "TestResult"), 4.5);

    TCalcDetail line;
    line.SetLayerNumber(1);
    line.SetCourseNumber(2);
    line.SetEqNumber(3);
    line.SetValue(4.5);
    EXPECT_EQ(Number(line, "LayerNumber"), 1);
    EXPECT_EQ(Number(line, "CourseNumber"), 2);
    EXPECT_EQ(Number(line, "EqNumber"), 3);
    EXPECT_EQ(Number(line, "Value"), 4.5);

    TStandard std;
    std.SetCode("AASHTO");
    std.SetDescription("Highway bridges");
    std.SetEngineName("LRFD");
    EXPECT_EQ(Text(std, "Code"), "AASHTO");
    EXPECT_EQ(Text(std, "Description"), "Highway bridges");
    EXPECT_EQ(Text(std, "EngineName"), "LRFD");
}

} // namespace record_columns_test
} // namespace kelto::test
