// Station data read from text: staged whole, refused by line, applied at once.

#include <gtest/gtest.h>

#include <string>

#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "exchange/xml/kelto_xml.h"
#include "tests/ui/logic/stations/station_fixture.h"
#include "ui/logic/stations/station_import.h"

namespace kelto::test {
namespace station_import_test {

using namespace kelto::ui;

// Marks an unset value; the fixture's crest and toe defaults use the same number, and an expected
// top of U means the import left that top unset.
constexpr double U = 9999;

// Each case parses one text as elevations and checks the counts of staged stations and markers,
// the first station's top and bottom, and whether the crest or toe flag was raised.
TEST(StationImportParse, LinesFieldsAndNumbers) {
    struct TCase {
        const char* what;
        std::string text;
        std::size_t stations, markers;
        double top, bottom; // of the first station
        bool crest, toe;
    };
    // A line of two fields stages a marker (origin, name) and three or more a station; fields
    // split on comma or tab, single or double quotes are stripped, lines break on CR, LF or CR LF,
    // and blank lines are skipped.
    const TCase cases[] = {
        {"TBD top", "10,TBD,95.5", 1, 0, U, 95.5, false, false},
        {"marker", "25,Gate", 0, 1, 0, 0, false, false},
        {"single quotes", "'10','100','90'", 1, 0, 100, 90, false, false},
        {"tabs", "10\t100\t90", 1, 0, 100, 90, false, false},
        {"CR", "10,100,90\r20,101,91", 2, 0, 100, 90, false, false},
        {"LF", "10,100,90\n20,101,91\n", 2, 0, 100, 90, false, false},
        {"CR LF with blank lines", "\r\n10,100,90\r\n  \r\n20,101,91", 2, 0, 100, 90, false, false},
        {"quoted comma", "10,\"Gate, north\"", 0, 1, 0, 0, false, false},
        {"empty crest fields", "10,100,90,,", 1, 0, 100, 90, false, false},
        {"crest offset", "10,100,90,2", 1, 0, 100, 90, true, false},
        {"toe elevation", "10,100,90,,,,88", 1, 0, 100, 90, false, true},
        {"exponent and sign", "+1e1,-1.5E2,-2e2", 1, 0, -150, -200, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Parse returns either a staged import or a failure with a message; the assert streams
        // that message so a failing case shows why.
        const TImportResult r = TStationImport::Parse(c.text, TEnterAs::Elevation);
        ASSERT_TRUE(std::holds_alternative<TStagedImport>(r)) << std::get<TImportFailure>(r).Message;
        const auto& s = std::get<TStagedImport>(r);
        EXPECT_EQ(s.Stations.size(), c.stations);
        EXPECT_EQ(s.Markers.size(), c.markers);
        // Marker-only texts stage no station, so there is no first top or bottom to check.
        if (!s.Stations.empty()) {
            EXPECT_EQ(s.Stations[0].Top, c.top);
            EXPECT_EQ(s.Stations[0].Bottom, c.bottom);
        }
        // A flag goes on only for a non-empty field in its columns: an offset of 2 raises the
        // crest flag, while two empty trailing fields raise neither.
        EXPECT_EQ(s.Crest, c.crest);
        EXPECT_EQ(s.Toe, c.toe);
    }
    // A quoted field keeps its inner comma, and an unquoted marker name keeps its surrounding
    // spaces untouched.
    const auto quoted = std::get<TStagedImport>(TStationImport::Parse("10,\"Gate, north\"", TEnterAs::Elevation));
    EXPECT_EQ(quoted.Markers[0].Name, "Gate, north");
    EXPECT_EQ(std::get<TStagedImport>(TStationImport::Parse("25, Gate ", TEnterAs::Elevation)).Markers[0].Name,
              " Gate ");
}

// Every case must fail, naming the 1-based line as counted in the raw text with blank lines
// included, and quoting that line as written.
TEST(StationImportParse, MalformedLinesAreNamedByTheirPhysicalNumber) {
    struct TCase {
        const char* what;
        std::string text;
        TEnterAs enterAs;
        int line;
        const char* shown;
    };
    // A header row, an empty origin, words, inf or nan in a number field, an unclosed quote, one
    // field, more than seven fields, a grouping comma or a decimal comma inside a tab line all
    // fail; so does a slope whose offset or top is unset.
    const TCase cases[] = {
        {"header", "Station,Top,Bottom\n10,100,90", TEnterAs::Elevation, 1, "Station,Top,Bottom"},
        {"empty origin", "10,100,90\n\n,100,90", TEnterAs::Elevation, 3, ",100,90"},
        {"abc top", "10,abc,90", TEnterAs::Elevation, 1, "10,abc,90"},
        {"n/a crest offset", "10,100,90\r\n20,100,90,n/a", TEnterAs::Elevation, 2, "20,100,90,n/a"},
        {"unclosed quote", "10,\"Gate", TEnterAs::Elevation, 1, "10,\"Gate"},
        {"one field", "10", TEnterAs::Elevation, 1, "10"},
        {"eight fields", "1,2,3,4,5,6,7,8", TEnterAs::Elevation, 1, "1,2,3,4,5,6,7,8"},
        {"grouped number in a tab line", "1,234.5\t100\t90", TEnterAs::Elevation, 1, "1,234.5\t100\t90"},
        {"decimal comma", "10\t100,5\t90", TEnterAs::Elevation, 1, "10\t100,5\t90"},
        {"inf", "10,inf,90", TEnterAs::Elevation, 1, "10,inf,90"},
        {"nan", "nan,100,90", TEnterAs::Elevation, 1, "nan,100,90"},
        {"slope without crest offset", "10,100,90,,30", TEnterAs::Slope, 1, "10,100,90,,30"},
        {"slope on a top left unset", "10,TBD,90,2,30\n20,TBD,85", TEnterAs::Slope, 1, "10,TBD,90,2,30"},
        {"toe slope without toe offset", "0,100,90\n10,100,90,,,,20", TEnterAs::Slope, 2, "10,100,90,,,,20"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TImportResult r = TStationImport::Parse(c.text, c.enterAs);
        ASSERT_TRUE(std::holds_alternative<TImportFailure>(r));
        const auto& f = std::get<TImportFailure>(r);
        EXPECT_EQ(f.Line, c.line);
        // The message is the fixed invalid-import text, a CR LF, then "Line N: " and the line
        // itself.
        EXPECT_EQ(f.Message,
                  std::string(kStationImportInvalid) + "\r\nLine " + std::to_string(c.line) + ": " + c.shown);
    }
    // The quoted line is cut to 80 characters.
    const std::string longLine = "10,100,90,1,2,3,4,x" + std::string(100, '9');
    // The line is 119 characters long and fails on its last field, so only its first 80 characters
    // may follow ": ".
    const TImportFailure f = std::get<TImportFailure>(TStationImport::Parse(longLine, TEnterAs::Elevation));
    EXPECT_EQ(f.Message.substr(f.Message.find(": ") + 2), longLine.substr(0, 80));
}

// A wall's stations and markers: the import takes as many as the project
// file reader takes back, and refuses the first line past either limit.
TEST(StationImportParse, StationsAndMarkersStopAtTheWallLimits) {
    // Builds count lines numbered from 0, each ending in tail, so every line has a distinct
    // origin.
    const auto lines = [](std::size_t count, const char* tail) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + tail;
        return text;
    };
    struct TCase {
        const char* what;
        std::size_t limit;
        const char* tail;
        const char* named;
    };
    // For each kind, a text exactly at the limit parses and one line more fails.
    for (const TCase c : {TCase{"stations", kMaxWallStations, ",100,90\n", "more than 100000 stations"},
                          TCase{"markers", kMaxWallMarkers, ",Gate\n", "more than 10000 markers"}}) {
        SCOPED_TRACE(c.what);
        // Each text holds only one kind of line, so the sum counts just that kind.
        const TImportResult at = TStationImport::Parse(lines(c.limit, c.tail), TEnterAs::Elevation);
        ASSERT_TRUE(std::holds_alternative<TStagedImport>(at));
        const auto& s = std::get<TStagedImport>(at);
        EXPECT_EQ(s.Stations.size() + s.Markers.size(), c.limit);
        const TImportResult past = TStationImport::Parse(lines(c.limit + 1, c.tail), TEnterAs::Elevation);
        ASSERT_TRUE(std::holds_alternative<TImportFailure>(past));
        const auto& f = std::get<TImportFailure>(past);
        // The failure names line limit + 1, the first line past the limit, not the end of the
        // text.
        EXPECT_EQ(f.Line, static_cast<int>(c.limit) + 1);
        EXPECT_NE(f.Message.find(c.named), std::string::npos) << f.Message;
    }
}

// Decode turns a byte-order-marked UTF-8 text, plain UTF-8 and the single-byte form into the same
// UTF-8 name, so Parse sees one spelling.
TEST(StationImportDecode, ByteOrderMarkUtf8AndLatin1GiveOneName) {
    const std::string utf8 = "25,Gr\xC3\xBCn";
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF") + utf8, utf8, std::string("25,Gr\xFCn")}) {
        const auto s =
            std::get<TStagedImport>(TStationImport::Parse(TStationImport::Decode(bytes), TEnterAs::Elevation));
        EXPECT_EQ(s.Markers.at(0).Name, "Gr\xC3\xBCn");
    }
    // HasLines is false for whitespace and line breaks alone and true once any line has content,
    // even after a blank first line.
    EXPECT_FALSE(TStationImport::HasLines(" \r\n\t\n"));
    EXPECT_TRUE(TStationImport::HasLines("\n1,2"));
}

// The fixture wall starts with stored stations, one marker and one panel, so each test can read
// from the database what an import kept or discarded.
class StationImportApply : public TStationFixture {};

TEST_F(StationImportApply, MalformedInputChangesNothing) {
    Wall->SetUseStationCrestInput(false);
    Stations({{0, 100, 90}, {10, 110, 90}});
    const auto before = Stored();
    // The first line is valid and carries a crest offset, but the second fails on "abc", so the
    // whole text is refused.
    const TImportResult r = TStationImport::Parse("5,101,91,1\n7,abc,90", TEnterAs::Elevation);
    ASSERT_TRUE(std::holds_alternative<TImportFailure>(r));
    // A failed parse has nothing to apply: stations, panel, marker and the crest flag all stay as
    // stored.
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Wall->Stations().Count(), 2u);
    EXPECT_EQ(StoredPanels(), 1);
    EXPECT_EQ(StoredMarkers(), 1);
    EXPECT_FALSE(Wall->UseStationCrestInput());
}

// Apply orders the staged stations by origin before filling, so the same lines in any order store
// the same rows.
TEST_F(StationImportApply, UnsortedLinesFillAsTheSortedFileDoes) {
    Stations({{0, 100, 90}});
    TStationTable t = Table();
    const auto sorted = std::get<TStagedImport>(
        TStationImport::Parse("0,100,90\n5,TBD,95\n10,120,TBD\n15,25\n20,125,92", TEnterAs::Elevation));
    TStationImport::Apply(t, sorted, TEnterAs::Elevation);
    const auto fromSorted = Stored();
    const auto unsorted = std::get<TStagedImport>(
        TStationImport::Parse("20,125,92\n15,25\n5,TBD,95\n0,100,90\n10,120,TBD", TEnterAs::Elevation));
    TStationImport::Apply(t, unsorted, TEnterAs::Elevation);
    EXPECT_EQ(Stored(), fromSorted);
    // At 5 the TBD top blends 100 at 0 to 120 at 10, giving 110; at 10 the TBD bottom blends 95 at
    // 5 to 92 at 20, a third of the way, giving 94.
    EXPECT_DOUBLE_EQ(fromSorted[1][1], 110.0);
    EXPECT_DOUBLE_EQ(fromSorted[2][2], 94.0);
    EXPECT_EQ(StoredPanels(), 0);
    // "15,25" has two fields, so it is a marker named "25" at 15; it replaces the fixture's
    // marker, and the bare panel goes without a question.
    EXPECT_EQ(StoredMarkers(), 1); // the old one gone, the new one stored
    EXPECT_EQ(Wall->Markers()[0]->Name(), "25");
    EXPECT_EQ(Wall->Markers()[0]->Origin(), 15);
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(StationImportApply, RunsOfEmptyAndTbdTopsFillFromTheirNeighbours) {
    Stations({{0, 100, 90}});
    TStationTable t = Table();
    // Runs of unset tops at the start (0, 5), in the middle (20, 30) and at
    // the end (50, 60); the station at 15 lacks both elevations.
    const auto staged = std::get<TStagedImport>(TStationImport::Parse(
        "0,,80\n5,TBD,81\n10,100,82\n15,,\n20,,83\n30,tbd,84\n40,120,85\n50,,86\n60,TBD,87", TEnterAs::Elevation));
    // A lowercase "tbd" at 30 is read as unset like "TBD".
    TStationImport::Apply(t, staged, TEnterAs::Elevation);
    const auto s = Stored();
    ASSERT_EQ(s.size(), 9u);
    // Before the first set top: that top itself, then the blend from 0.
    EXPECT_DOUBLE_EQ(s[0][1], 100.0);
    EXPECT_DOUBLE_EQ(s[1][1], 100.0);
    // At 15 the blend 100 + 20 / 30 * 5 is held up by the unset bottom, so
    // the previous top stands; the bottom blends 82 to 83.
    EXPECT_DOUBLE_EQ(s[3][1], 100.0);
    EXPECT_DOUBLE_EQ(s[3][2], 82.5);
    // From (15, 100) towards (40, 120): 104 at 20, then from (20, 104): 112.
    EXPECT_DOUBLE_EQ(s[4][1], 104.0);
    EXPECT_DOUBLE_EQ(s[5][1], 112.0);
    // No set top after 40: each takes the one before.
    EXPECT_DOUBLE_EQ(s[7][1], 120.0);
    EXPECT_DOUBLE_EQ(s[8][1], 120.0);
    // Every line but the one at 15 sets its bottom, so index i holds 80 + i before that station
    // and 80 + i - 1 after it.
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u, 6u, 7u, 8u}) EXPECT_DOUBLE_EQ(s[i][2], 80.0 + (i < 3 ? i : i - 1));

    // A station without elevations keeps looking past a blend the unset
    // bottom holds up: (0, 100) towards (20, 5000) gives 2550, towards
    // (30, 30000) 100 + 29900 / 30 * 10.
    const auto far =
        std::get<TStagedImport>(TStationImport::Parse("0,100,90\n10,,\n20,5000,80\n30,30000,70", TEnterAs::Elevation));
    // The same table takes a second import, which replaces the stations of the first.
    TStationImport::Apply(t, far, TEnterAs::Elevation);
    const auto f = Stored();
    // Tops fill before bottoms, so the bottom at 10 is still unset: raising 2550 to it gives
    // max(2550, 9999), which is unset, and the search goes on until 10066.67 clears it.
    EXPECT_DOUBLE_EQ(f[1][1], 100.0 + 29900.0 / 30.0 * 10.0);
    // The bottom blends 90 at 0 to 80 at 20, half way.
    EXPECT_DOUBLE_EQ(f[1][2], 85.0);
}

// Stations imported past the project file reader's limit used to be stored,
// and the project's own file was then refused on reload.
TEST_F(StationImportApply, AnImportAtTheLimitsLoadsBackFromItsProjectFile) {
    // One text holds every station line and then every marker line; "i,Mi" has two fields, so each
    // is a marker.
    Stations({{0, 100, 90}});
    std::string text;
    for (std::size_t i = 0; i < kMaxWallStations; ++i) text += std::to_string(i) + ",100,90\n";
    for (std::size_t i = 0; i < kMaxWallMarkers; ++i) text += std::to_string(i) + ",M" + std::to_string(i) + "\n";
    TStationTable t = Table();
    TStationImport::Apply(t, std::get<TStagedImport>(TStationImport::Parse(text, TEnterAs::Elevation)),
                          TEnterAs::Elevation);
    // Both kinds are stored in full, exactly at their limits.
    ASSERT_EQ(StoredStations(), static_cast<long long>(kMaxWallStations));
    ASSERT_EQ(StoredMarkers(), static_cast<long long>(kMaxWallMarkers));

    // The project is written to a file and read back by a fresh reader; the loaded wall must hold
    // the same counts.
    const std::string path = DatabaseFolder + "/limits.klt";
    TKeltoXML out;
    out.SaveProject(*Project);
    out.Save(path);
    TKeltoXML in("");
    const std::unique_ptr<TProject> loaded = in.LoadProject(path, false);
    ASSERT_TRUE(loaded);
    // The fixture made one wall, so the loaded active revision's first wall is its copy.
    const TWall& copy = *loaded->ActiveRevision()->Walls()[0];
    EXPECT_EQ(Rows("Station", "WallRef", copy.OID()), static_cast<long long>(kMaxWallStations));
    EXPECT_EQ(Rows("Marker", "WallRef", copy.OID()), static_cast<long long>(kMaxWallMarkers));
}

// The toe flag is stored on before the import, and the slope text gives the first station a crest
// offset of 2 and a crest slope of 45.
TEST_F(StationImportApply, SlopesBecomeElevationsAndFlagsOnlySwitchOn) {
    Wall->SetUseStationToeInput(true);
    Wall->Save();
    Stations({{0, 100, 90}});
    TStationTable t = Table();
    const auto staged = std::get<TStagedImport>(TStationImport::Parse("0,100,90,2,45\n10,110,90", TEnterAs::Slope));
    TStationImport::Apply(t, staged, TEnterAs::Slope);
    const auto s = Stored();
    // With the offset as run, a 45-degree slope over 2 gives crest 100 + 2 × tan 45° = 102; the
    // tolerance allows for tan 45° not coming out as exactly 1 in floating point.
    EXPECT_NEAR(s[0][4], 102.0, 1e-12);
    // Filled by the crest resolution: the last station takes the previous.
    EXPECT_DOUBLE_EQ(s[1][3], 2.0);
    // The crest flag switches on because the text has crest data; the toe flag stays on although
    // the text has none, since an import only switches flags on.
    EXPECT_EQ(WallColumn("UseStationCrestInput"), 1);
    EXPECT_EQ(WallColumn("UseStationToeInput"), 1);
}

} // namespace station_import_test
} // namespace kelto::test

namespace kelto::test {
namespace station_import_test {

using namespace kelto::ui;

// A failing store must leave memory as the database is: the wall keeps its
// stations, markers, panels and flags.
TEST_F(StationImportApply, ADatabaseErrorRollsBackAndReloads) {
    // A temporary trigger refuses every station insert, so Apply fails part way through its store
    // and must throw.
    Stations({{0, 100, 90}, {10, 110, 90}});
    const auto before = Stored();
    // The trigger lives only on this connection, and it is dropped straight after the apply so
    // later reads and saves are not refused.
    Mgr->Execute("CREATE TEMP TRIGGER refuse_station BEFORE INSERT ON \"Station\" "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TStationTable t = Table();
    const auto staged = std::get<TStagedImport>(TStationImport::Parse("5,101,91,1\n7,TBD,90", TEnterAs::Elevation));
    EXPECT_ANY_THROW(TStationImport::Apply(t, staged, TEnterAs::Elevation));
    Mgr->Execute("DROP TRIGGER temp.refuse_station");
    // The database keeps the old rows, and the checks below show memory reloaded to match them.
    EXPECT_EQ(Stored(), before);
    ASSERT_EQ(Wall->Stations().Count(), 2u);
    EXPECT_EQ(Wall->Stations()[1]->Origin(), 10);
    EXPECT_EQ(Wall->Markers().Count(), 1u);
    EXPECT_EQ(Wall->WallPanels().Count(), 1u);
    EXPECT_EQ(StoredPanels(), 1);
    EXPECT_EQ(StoredMarkers(), 1);
    // The first staged line had a crest offset, so a completed apply would have switched this flag
    // on.
    EXPECT_FALSE(Wall->UseStationCrestInput());
}

} // namespace station_import_test
} // namespace kelto::test
