// The GSlope and ReSSA input files against files worked out independently
// (reference/slope_reference.py computes every number from the file layouts
// and the NCMA strength formulas: LTDS = Tult / (RFcr RFd RFid), the
// connection strength on its curve at N = (H - elevation) * unit weight *
// unit depth). Compared byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

#include "exchange/slope/gslope.h"
#include "exchange/slope/ressa.h"
#include "exchange/slope/slope_text.h"
#include "tests/exchange/slope/slope_export_fixture.h"

namespace kelto::test {
namespace slope_files_test {

// OutPath creates an out folder under the temporary home if needed and returns a path inside it.
class SlopeFilesTest : public SlopeExportFixture {
protected:
    std::string OutPath(const std::string& name) {
        const std::string folder = TempHome.Root() + "/out";
        std::filesystem::create_directories(folder);
        return folder + "/" + name;
    }
};

TEST_F(SlopeFilesTest, GSlopeAndReSSAOfASlopedMetricPanelMatchTheWorkedFiles) {
    TWallPanel& panel = SlopedPanel();
    // Build returns the whole file as a string, so it is compared with the worked file without
    // touching the disk.
    EXPECT_EQ(TGSlope(".").Build(panel, "/out/North_West_Panel1.gsl"), Expected("sloped_metric.gsl"));
    EXPECT_EQ(TRessa(".").Build(panel), Expected("sloped_metric.rsa"));
}

TEST_F(SlopeFilesTest, ImperialDisplayWithACommaSeparatorMatchesTheWorkedFiles) {
    TWallPanel& panel = SlopedPanel();
    // The unit flag is set after the panel is built, so only the output units change. The comma
    // separator goes to the constructor of both writers.
    ImperialUnits = true;
    EXPECT_EQ(TGSlope(",").Build(panel, "/out/North_West_Panel1.gsl"), Expected("sloped_imperial_comma.gsl"));
    EXPECT_EQ(TRessa(",").Build(panel), Expected("sloped_imperial_comma.rsa"));
}

TEST_F(SlopeFilesTest, PanelWithoutLayersOrConcreteMatchesTheWorkedFiles) {
    // Four soil types, no second region, q from the base soil, a level
    // crest (no crest points) and no toe input (x0 = -0.02, l = E).
    TWallPanel& panel = PlainPanel();
    EXPECT_EQ(TGSlope(".").Build(panel, "/out/W_Panel1.gsl"), Expected("plain_metric.gsl"));
    EXPECT_EQ(TRessa(".").Build(panel), Expected("plain_metric.rsa"));
}

TEST_F(SlopeFilesTest, ConcretePanelWithSeismicMatchesTheWorkedFiles) {
    TWallPanel& panel = ConcretePanel();
    EXPECT_EQ(TGSlope(".").Build(panel, "/out/W_Panel1.gsl"), Expected("concrete_seismic.gsl"));
    EXPECT_EQ(TRessa(".").Build(panel), Expected("concrete_seismic.rsa"));
}

TEST_F(SlopeFilesTest, LevelCrestBehindASlopeMatchesTheWorkedFiles) {
    // c = 0: no crest points, the far end rises by tan(beta) 2H.
    TWallPanel& panel = SlopedPanel();
    // A zero crest on the sloped panel is the only change from the first test.
    panel.SetUpperSlopeCrest(0.0);
    EXPECT_EQ(TGSlope(".").Build(panel, "/out/North_West_Panel1.gsl"), Expected("level_crest.gsl"));
    EXPECT_EQ(TRessa(".").Build(panel), Expected("level_crest.rsa"));
}

TEST_F(SlopeFilesTest, CommaSeparatorChangesOnlyTheDecimalPointsOfComputedNumbers) {
    TWallPanel& panel = SlopedPanel();
    // Every differing byte must be a point that became a comma between two digits. Equal sizes
    // mean no number gained or lost characters with the separator.
    std::string dot = TGSlope(".").Build(panel, "p") + TRessa(".").Build(panel);
    const std::string comma = TGSlope(",").Build(panel, "p") + TRessa(",").Build(panel);
    ASSERT_EQ(dot.size(), comma.size());
    for (std::size_t i = 0; i < dot.size(); ++i) {
        if (dot[i] == comma[i]) continue;
        EXPECT_EQ(dot[i], '.') << i;
        EXPECT_EQ(comma[i], ',') << i;
        // A formatted number: digits on both sides of its point.
        EXPECT_TRUE(i > 0 && std::isdigit(static_cast<unsigned char>(dot[i - 1])) && i + 1 < dot.size() &&
                    std::isdigit(static_cast<unsigned char>(dot[i + 1])))
            << i;
    }
    // The literal texts keep their points.
    EXPECT_NE(comma.find("\r\n 9.81\r\n"), std::string::npos);
    EXPECT_NE(comma.find("\r\n95.1\r\n.8\r\n10\r\n775.\r\n.9\r\n"), std::string::npos);
    EXPECT_NE(comma.find("     1.000  ROR, 0=Demo/1=Comprehensive\r\n"), std::string::npos);
}

TEST_F(SlopeFilesTest, BytesAreSingleByteTextWithCrLfAfterEveryLine) {
    TWallPanel& panel = SlopedPanel();
    for (const std::string& bytes : {TGSlope(".").Build(panel, "p"), TRessa(".").Build(panel)}) {
        // At least three bytes, so the byte order mark check can read them.
        ASSERT_GE(bytes.size(), 3u);
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        // The client "Müller Ω Bau": ü as byte FC, Ω as "?".
        EXPECT_NE(bytes.find("M\xFCller ? Bau\r\n"), std::string::npos);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Each LF must come directly after a CR.
            if (bytes[i] == '\n') {
                EXPECT_EQ(bytes[i - 1], '\r') << i;
            }
        }
    }
    // The three-line memo is one comments line with blanks, the file's last.
    const std::string ressa = TRessa(".").Build(panel);
    // The wall title and the panel's left side, 12.5 printed as 12.50, form the station line. The
    // memo's CR LF and LF breaks each become a single blank.
    EXPECT_TRUE(ressa.ends_with("\r\nNorth/West Station 12.50\r\nFirst line second line third line\r\n"));
}

TEST_F(SlopeFilesTest, ReSSACommentsAreCutToAHundredCharacters) {
    TWallPanel& panel = SlopedPanel();
    std::string comments;
    for (int i = 0; i < 40; ++i) comments += "\xC3\xA9\xC3\xA9\r\n"; // two é and a line break: three characters
    Project->SetComments(comments);
    const std::string bytes = TRessa(".").Build(panel);
    std::string expected;
    // 33 repeats of two é and a blank make 99 characters, and one more é makes 100. Each é is one
    // byte after encoding.
    for (int i = 0; i < 33; ++i) expected += "\xE9\xE9 ";
    expected += "\xE9"; // 100 characters
    EXPECT_TRUE(bytes.ends_with("12.50\r\n" + expected + "\r\n"));
}

TEST_F(SlopeFilesTest, ReSSAWritesAnyNumberOfTypesAndCountsThemByIdentity) {
    TWallPanel& panel = SlopedPanel();
    // The sloped panel's two layers use two different products.
    EXPECT_EQ(ReinforcementTypeCount(panel), 2);
    for (int i = 0; i < 4; ++i) {
        // These four products share Grid A's name and values yet each counts as its own type,
        // because types are told apart by object, not by content.
        TWallReinforcement* wr = AddProduct("Grid A", 40.0, 1.6, 1.1, 1.05, 0.8, 0.85, 0.8, 5, 8, 12, 10, 20);
        AddLayer(panel, 2.0 + 0.2 * i, 2.0, wr);
    }
    AddLayer(panel, 2.9, 2.0, GridA);
    // 2 + 4 new products give 6 types. The last layer reuses Grid A and adds none.
    EXPECT_EQ(ReinforcementTypeCount(panel), 6);
    const std::string bytes = TRessa(".").Build(panel);
    // Seven layers in all (2 + 4 + 1) and six types.
    EXPECT_NE(bytes.find("\r\n   7   6   1  ReinfNum/Types/Material\r\n"), std::string::npos);
    // The last layer reuses the first type.
    EXPECT_NE(bytes.find("\r\n      2.90      2.00         1 "), std::string::npos);
}

TEST_F(SlopeFilesTest, ExecuteWritesTheFileAndReplacesAnOldOne) {
    TWallPanel& panel = SlopedPanel();
    const std::string path = OutPath("North_West_Panel1.gsl");
    {
        std::ofstream old(path, std::ios::binary);
        // The old file is far longer than the new output, so any leftover tail would show in the
        // comparison.
        old << "an older and much longer file than the new one will be, padded out " << std::string(20000, 'x');
    }
    TGSlope(".").Execute(panel, path);
    // The GSlope output is checked against Build with the same path, since Build takes the path as
    // an argument.
    EXPECT_EQ(ReadBytes(path), TGSlope(".").Build(panel, path));
    const std::string rsa = OutPath("North_West_Panel1.rsa");
    TRessa(".").Execute(panel, rsa);
    EXPECT_EQ(ReadBytes(rsa), Expected("sloped_metric.rsa"));
    // Nothing but the two files is left in the folder.
    int files = 0;
    // Counting entries also catches any other file left in the folder.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(TempHome.Root() + "/out")) ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(SlopeFilesTest, APathThatCannotBeWrittenIsRefusedByName) {
    TWallPanel& panel = SlopedPanel();
    // The folder does not exist, so the write must fail with a message that contains the full
    // path.
    const std::string path = TempHome.Root() + "/no such folder/W_Panel1.gsl";
    try {
        TGSlope(".").Execute(panel, path);
        FAIL() << "written";
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // The refused export must not have created the missing folder.
    EXPECT_FALSE(std::filesystem::exists(TempHome.Root() + "/no such folder"));
}

// Each refusal leaves an existing file untouched.
struct TRefusal {
    const char* Name;
    // Spoil acts on the fixture and the panel already built. GSlope and ReSSA say which writer
    // must refuse, and Message is matched as a prefix of the warning text.
    std::function<void(SlopeExportFixture&, TWallPanel&)> Spoil;
    bool GSlope;
    bool ReSSA;
    const char* Message;
};

class SlopeRefusalTest : public SlopeFilesTest, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(SlopeRefusalTest, RefusesBeforeWritingAnything) {
    const TRefusal& r = GetParam();
    TWallPanel& panel = SlopedPanel();
    r.Spoil(*this, panel);
    const std::string path = OutPath("old.txt");
    // Rewrites the marker file before each run, so the check sees whether that run touched it. A
    // run that should not be refused only has to finish without throwing.
    const auto check = [&](const std::function<void()>& run, bool refused) {
        {
            std::ofstream old(path, std::ios::binary);
            old << "old";
        }
        if (!refused) {
            EXPECT_NO_THROW(run());
            return;
        }
        try {
            run();
            ADD_FAILURE() << "not refused";
        } catch (const TKeltoWarning& e) {
            // rfind from position 0 matches only when the message starts with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(r.Message, 0), 0u) << e.what();
        }
        // Checked after the try whichever way it ended, so a run that was not refused and
        // overwrote the file fails here too.
        EXPECT_EQ(ReadBytes(path), "old");
    };
    check([&] { TGSlope(".").Execute(panel, path); }, r.GSlope);
    check([&] { TRessa(".").Execute(panel, path); }, r.ReSSA);
}

// Gives the fixture wall's facing unit, for the cases that keep the unit and change one of its
// values.
TWallSRWUnit& Unit(SlopeExportFixture& f) { return *f.Wall->WallSRWUnit(); }

// ZeroTult is refused only by ReSSA, so GSlope must write that panel without throwing. NotFinite
// matches only the opening word of its message.
INSTANTIATE_TEST_SUITE_P(
    Checks, SlopeRefusalTest,
    ::testing::Values(
        TRefusal{"NoFacingUnit", [](SlopeExportFixture& f, TWallPanel&) { f.Wall->SetWallSRWUnit(nullptr); }, true,
                 true, "The wall has no facing unit"},
        TRefusal{"ZeroUnitHeight", [](SlopeExportFixture& f, TWallPanel&) { Unit(f).SetHeight(0); }, true, true,
                 "The facing unit's height is not positive"},
        TRefusal{"ZeroUnitWidth", [](SlopeExportFixture& f, TWallPanel&) { Unit(f).SetWidth(0); }, true, true,
                 "The facing unit's width is not positive"},
        TRefusal{"UnlinkedLayer",
                 [](SlopeExportFixture&, TWallPanel& p) { p.Layers()[1]->SetWallReinforcement(nullptr); }, true, true,
                 "Layer 2 of panel 1 has no reinforcement product"},
        TRefusal{"NoEngine", [](SlopeExportFixture&, TWallPanel&) { GEngineManager = nullptr; }, true, true,
                 "No analysis engine for design standard NCMA3"},
        TRefusal{"ZeroTult", [](SlopeExportFixture& f, TWallPanel&) { f.GridB->SetTult(0); }, false, true,
                 "The reinforcement product Grid B of layer 2 of panel 1 has no positive long-term design strength"},
        TRefusal{
            "NotFinite",
            [](SlopeExportFixture& f, TWallPanel&) { Unit(f).SetBatter(std::numeric_limits<double>::quiet_NaN()); },
            true, true, "The "}),
    [](const ::testing::TestParamInfo<TRefusal>& info) { return std::string(info.param.Name); });

TEST_F(SlopeFilesTest, AWallWithoutItsSoilsIsRefused) {
    // A wall that was never loaded has no soils of any role.
    TWall bare(Project->ActiveRevision());
    // The bare wall gets a unit with positive height and width, so the missing soils are what
    // causes the refusal.
    bare.SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    bare.WallSRWUnit()->SetHeight(0.2);
    bare.WallSRWUnit()->SetWidth(0.45);
    TWallPanel& panel = *bare.AddPanel();
    // Both writers' Build must refuse with the same warning.
    for (const std::function<void()>& run : std::initializer_list<std::function<void()>>{
             [&] { TGSlope(".").Build(panel, "p"); }, [&] { TRessa(".").Build(panel); }}) {
        try {
            run();
            ADD_FAILURE() << "not refused";
        } catch (const TKeltoWarning& e) {
            EXPECT_STREQ(e.what(), "The wall has no reinforced soil");
        }
    }
}

TEST_F(SlopeFilesTest, ANonFiniteValueIsRefusedNamingItsLine) {
    TWallPanel& panel = SlopedPanel();
    // Grid B is the product of layer 2, so the infinite strength is reported against that layer.
    GridB->SetTult(std::numeric_limits<double>::infinity());
    try {
        TGSlope(".").Build(panel, "p");
        FAIL() << "not refused";
    } catch (const TKeltoWarning& e) {
        EXPECT_NE(std::string(e.what()).find("(layer 2)"), std::string::npos) << e.what();
    }
}

} // namespace slope_files_test
} // namespace kelto::test
