/*
 * Checks the DXF writer on the fixture wall. It tests the byte form of both files: code and value
 * line pairs, section order, unique handles, allowed bytes and known layer names. It also tests
 * the unit header values and coordinate scaling for metric, feet and inches, text height, and the
 * file names Execute derives from the title. Further tests cover the refusals raised before
 * anything is written, and an interrupted export that must leave both earlier files or none. Fault
 * hooks replace the file writer's write and rename calls, and each case clears them before it
 * inspects the folder.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "tests/exchange/dxf/dxf_fixture.h"
#include "tests/support/plain_owner_access.h"

namespace kelto::test {
namespace vorn_dxf_test {

namespace fs = std::filesystem;

// A group-code line is an integer right-aligned with spaces. Parsing starts at the first non-space
// character and must consume the rest of the line, so a trailing space or letter fails the check.
bool IsInteger(const std::string& line) {
    const std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    int v = 0;
    const auto res = std::from_chars(line.data() + b, line.data() + line.size(), v);
    return res.ec == std::errc() && res.ptr == line.data() + line.size();
}

class DxfWriterTest : public DxfFixture {};

TEST_F(DxfWriterTest, FilesAreWellFormedR2000InWindows1252) {
    // The name holds one character that Windows-1252 can encode and one it cannot, so the files
    // carry both a direct byte and an escape.
    Wall->WallReinforcements()[0]->SetName("Gr\xC3\xA9"
                                           "d \xCE\xA9");
    for (const std::string& bytes : {Writer()->BuildElevation(), Writer()->BuildSections()}) {
        SCOPED_TRACE(bytes.substr(0, 0));
        ASSERT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
        bool bad = false;
        const auto lines = DxfLines(bytes, &bad);
        EXPECT_FALSE(bad) << "a line without CR LF";
        // The file is a run of code and value lines, so an odd count means a line was lost.
        ASSERT_EQ(lines.size() % 2, 0u);
        std::vector<std::string> sections;
        std::set<std::string> handles;
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            ASSERT_TRUE(IsInteger(lines[i])) << "line " << i << ": '" << lines[i] << "'";
            const int code = std::atoi(lines[i].c_str());
            // A section name is the value of code 2 right after a SECTION line. Collecting them in
            // order checks the section sequence.
            if (code == 2 && i >= 2 && lines[i - 1] == "SECTION") sections.push_back(lines[i + 1]);
            // Handles appear under both code 5 and code 105, and the one set must see each value
            // only once across both.
            if (code == 5 || code == 105) {
                EXPECT_TRUE(handles.insert(lines[i + 1]).second) << "handle " << lines[i + 1] << " twice";
            }
        }
        EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
        EXPECT_EQ(lines[lines.size() - 2], "  0");
        EXPECT_EQ(lines.back(), "EOF");
        const auto entities = DxfEntities(bytes);
        ASSERT_GE(entities.size(), 2u);
        // Handles are hexadecimal text. The first two entities take 0591 and 0592, and parsing in
        // base 16 checks that no later one falls below that.
        EXPECT_EQ(entities[0].Get(5), "0591");
        EXPECT_EQ(entities[1].Get(5), "0592");
        for (const auto& e : entities) EXPECT_GE(std::stoi(e.Get(5), nullptr, 16), 0x591);
        for (unsigned char c : bytes)
            EXPECT_TRUE(c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D && c != 0) << int(c);
        // Every layer an entity names is one of the sixteen.
        for (const auto& e : entities) {
            // LayerNames is the writer's full list of layers. An entity on any other layer fails
            // the check.
            const auto& names = TVornDXF::LayerNames();
            EXPECT_NE(std::find(names.begin(), names.end(), e.Layer()), names.end()) << e.Layer();
        }
    }
}

TEST_F(DxfWriterTest, InsUnitsAndMeasurementFollowTheUnitSystem) {
    // Each case pairs a unit system and inch choice with the expected INSUNITS value and
    // MEASUREMENT flag. The two imperial cases share the flag and differ only in INSUNITS.
    struct TCase {
        bool imperial;
        bool inches;
        const char* insunits;
        // Imperial files used to say metric here.
        const char* measurement;
    };
    for (const TCase& c : {TCase{false, false, "6", "1"}, TCase{true, false, "2", "0"}, TCase{true, true, "1", "0"}}) {
        ImperialUnits = c.imperial;
        auto w = Writer();
        w->SetUseInches(c.inches);
        for (const std::string& file : {w->BuildElevation(), w->BuildSections()}) {
            const auto lines = DxfLines(file);
            // A header value sits two lines after the variable name, past its code line. For
            // MEASUREMENT the code line is checked too.
            const auto units = std::find(lines.begin(), lines.end(), "$INSUNITS");
            ASSERT_NE(units, lines.end());
            EXPECT_EQ(*(units + 2), c.insunits);
            const auto measurement = std::find(lines.begin(), lines.end(), "$MEASUREMENT");
            ASSERT_NE(measurement, lines.end());
            EXPECT_EQ(*(measurement + 1), " 70");
            EXPECT_EQ(*(measurement + 2), c.measurement);
        }
    }
}

TEST_F(DxfWriterTest, ImperialCoordinatesAreFeetOrInches) {
    // The frame's left edge stands at the first panel's left side.
    Wall->WallPanels()[0]->SetLeftSide(1.0);
    ImperialUnits = true;
    // With the edge at 1.0 m: 1 / 0.3048 = 3.2808399 feet, which rounds at five decimals to
    // 3.28084. In inches it is 39.3700787, which rounds to 39.37008. Both are printed with eight
    // decimals.
    for (const auto& [inches, expected] : {std::pair{false, "3.28084000"}, std::pair{true, "39.37008000"}}) {
        auto w = Writer();
        w->SetUseInches(inches);
        // The first LINE on the title layer starts at the frame's left edge, so its code 10 holds
        // that edge's x.
        const auto title = OnLayer(DxfEntities(w->BuildElevation()), "W-TEXT-TITL", "LINE");
        ASSERT_FALSE(title.empty());
        EXPECT_EQ(title[0].Get(10), expected);
    }
}

TEST_F(DxfWriterTest, TextHeightIsTheSizeAtTheChosenScale) {
    auto w = Writer();
    // 2.0 / 1000 * 50 gives a metric height of 0.1.
    EXPECT_DOUBLE_EQ(w->ElevTextHeight(), 2.0 / 1000 * 50);
    ImperialUnits = true;
    auto imperial = Writer();
    EXPECT_DOUBLE_EQ(imperial->ElevTextHeight(), 0.07 * 0.8128);
    // Written in feet: 0.056896 m.
    const auto texts = OnLayer(DxfEntities(imperial->BuildElevation()), "W-WALL-PANELS", "MTEXT");
    ASSERT_FALSE(texts.empty());
    // The imperial height is 0.07 * 0.8128 = 0.056896 m, written in feet as 0.056896 / 0.3048 =
    // 0.18666667. It is read from code 40 of the first MTEXT on the panels layer.
    EXPECT_EQ(texts[0].Get(40), "0.18666667");
}

TEST_F(DxfWriterTest, ExecuteWritesBothFilesUnderASafeNameAndOpensEach) {
    TTempDir dir;
    // Each title holds dots, slashes or a colon. The checks below expect ".._up_.." for the first,
    // "_" for a bare "..", and "a_b" for the colon. Every opened file must lie directly in the
    // folder.
    for (const char* title : {"../up/..", "..", "a:b"}) {
        Wall->SetTitle(title);
        std::vector<std::string> opened;
        // The callback records each path Execute asks to open when opening is on.
        Writer()->Execute(dir.Path(), true, [&](const std::string& p) { opened.push_back(p); });
        ASSERT_EQ(opened.size(), 2u);
        for (const std::string& p : opened) {
            EXPECT_EQ(fs::path(p).parent_path(), fs::path(dir.Path())) << p;
            EXPECT_TRUE(fs::exists(p)) << p;
        }
    }
    EXPECT_TRUE(fs::exists(dir.Path() + "/.._up_..-Elevation.dxf"));
    EXPECT_TRUE(fs::exists(dir.Path() + "/_-Sections.dxf"));
    EXPECT_TRUE(fs::exists(dir.Path() + "/a_b-Elevation.dxf"));

    int calls = 0;
    // With opening off the callback must not be called at all.
    Writer()->Execute(dir.Path(), false, [&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

struct TRefusalCase {
    const char* name;
    // Spoils the fixture or the writer. The writer is passed for the case that points it at a
    // template folder that does not exist.
    std::function<void(DxfFixture&, TVornDXF&)> spoil;
    bool warning;
    const char* text;
};

// Each refusal must throw before any file exists. Whether the thrown type is a warning must match
// the case's flag.
class DxfRefusalTest : public DxfFixture, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(DxfRefusalTest, RefusesBeforeWritingAnything) {
    const TRefusalCase& c = GetParam();
    TTempDir dir;
    auto w = Writer();
    c.spoil(*this, *w);
    try {
        w->Execute(dir.Path(), true, [](const std::string&) { ADD_FAILURE() << "opened"; });
        ADD_FAILURE() << "no refusal";
    } catch (const TKeltoWarning& e) {
        EXPECT_TRUE(c.warning);
        EXPECT_EQ(std::string(e.what()), c.text);
    } catch (const TKeltoException& e) {
        EXPECT_FALSE(c.warning);
        EXPECT_EQ(std::string(e.what()), c.text);
    }
    // The folder must stay empty: no output and no partial file.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfRefusalTest,
    ::testing::Values(
        TRefusalCase{"NoUnit", [](DxfFixture& f, TVornDXF&) { f.Wall->SetWallSRWUnit(nullptr); }, true,
                     "The wall has no facing unit"},
        TRefusalCase{"ZeroHeight", [](DxfFixture& f, TVornDXF&) { f.Wall->WallSRWUnit()->SetHeight(0); }, true,
                     "The facing unit's height is not positive"},
        TRefusalCase{"ZeroWidth", [](DxfFixture& f, TVornDXF&) { f.Wall->WallSRWUnit()->SetWidth(0); }, true,
                     "The facing unit's width is not positive"},
        TRefusalCase{
            "UnlinkedLayer",
            [](DxfFixture& f, TVornDXF&) { DxfFixture::AddLayer(*f.Wall->WallPanels()[1], 2, 0.4, 2.0, nullptr); },
            true, "Layer 2 of panel 2 has no reinforcement product"},
        TRefusalCase{"MissingTemplate", [](DxfFixture&, TVornDXF& w) { w.SetTemplateFolder("/nonexistent-kelto"); },
                     false, "Cannot open file /nonexistent-kelto/Vorndxf.header"},
        // A top that is no number used to be refused as a wall too large.
        TRefusalCase{
            "NaNPanelTop",
            [](DxfFixture& f, TVornDXF&) { f.Wall->WallPanels()[1]->SetTop(std::numeric_limits<double>::quiet_NaN()); },
            true,
            "Panel 2 has a top of NaN, so the wall cannot be drawn.\r\nCorrect the panel's top (or the "
            "stations it was made from), then export again."},
        TRefusalCase{"WallOf1000Km", [](DxfFixture& f, TVornDXF&) { f.Wall->WallPanels()[1]->SetRightSide(1.0e6); },
                     false, "The wall is too large to draw"}),
    [](const ::testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.name); });

TEST_F(DxfWriterTest, AWallWithoutPanelsWritesNothing) {
    TTempDir dir;
    // With no panels Execute returns without an exception, writes no file and makes no open
    // request.
    Wall->WallPanels().Clear();
    Writer()->Execute(dir.Path(), true, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

} // namespace vorn_dxf_test

namespace vorn_dxf_test {

namespace fs = std::filesystem;

// Room for the elevation and the start of the sections, as a disk that fills
// during the export.
std::size_t gWriteBudget = 0;
// Replaces the write call. It passes on at most the remaining budget, so writes can be partial,
// and once the budget is spent it fails with ENOSPC as a full disk would. The budget lives in a
// namespace global because the hook is given a plain function.
ssize_t FullAfterBudget(int fd, const void* data, std::size_t size) {
    if (gWriteBudget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t n = std::min(size, gWriteBudget);
    gWriteBudget -= n;
    return ::write(fd, data, n);
}

// Fails with EIO only for a rename onto a path ending in -Sections.dxf. Every other rename, such
// as the elevation's, goes through std::rename.
int SectionsRenameFails(const char* from, const char* to) {
    if (std::string_view(to).ends_with("-Sections.dxf")) {
        errno = EIO;
        return -1;
    }
    return std::rename(from, to);
}

struct TPairCase {
    const char* Name;
    bool Earlier; // both files of an earlier export are there
    // Spoil gets the sections path and the elevation's size, which the cases use to aim their
    // fault at the second file.
    std::function<void(const std::string& sections, std::size_t elevationSize)> Spoil;
};

// An export refused half way leaves the folder as it was: both earlier
// files, or none, and nothing beside them.
TEST_F(DxfWriterTest, BothFilesOfAnExportAreReplacedTogetherOrNotAtAll) {
    const auto fillDisk = [](const std::string&, std::size_t elevationSize) {
        // The budget holds the whole elevation plus 100 bytes, so the disk fills partway through
        // the sections file.
        gWriteBudget = elevationSize + 100;
        SetReplaceFileWriteCall(&FullAfterBudget);
    };
    const auto failRename = [](const std::string&, std::size_t) { SetReplaceFileRenameCall(&SectionsRenameFails); };
    const auto protect = [](const std::string& sections, std::size_t) {
        // chmod needs the file to exist, so this fault is listed only for the case with earlier
        // files.
        ASSERT_EQ(::chmod(sections.c_str(), 0444), 0);
    };
    const TPairCase cases[] = {{"disk fills in the sections", true, fillDisk},
                               {"disk fills in the first export", false, fillDisk},
                               {"sections cannot be renamed", true, failRename},
                               {"sections cannot be renamed in the first export", false, failRename},
                               {"sections made read-only by the user", true, protect}};
    const TPlainOwnerAccess access;
    // Measured once from a writer of the same wall, before any hook is set.
    const std::size_t elevationSize = Writer()->BuildElevation().size();
    for (const TPairCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        auto w = Writer();
        const std::string elevation = w->ElevationPath(dir.Path());
        const std::string sections = w->SectionsPath(dir.Path());
        // The earlier files hold short marker texts, so any replacement shows when they are read
        // back.
        if (c.Earlier) {
            std::ofstream(elevation, std::ios::binary) << "earlier elevation";
            std::ofstream(sections, std::ios::binary) << "earlier sections";
        }
        c.Spoil(sections, elevationSize);
        try {
            w->Execute(dir.Path(), true, [](const std::string&) { ADD_FAILURE() << "opened"; });
            ADD_FAILURE() << "no refusal";
        } catch (const TKeltoException& e) {
            // Whichever fault struck, the message must name the sections path.
            EXPECT_NE(std::string(e.what()).find(sections), std::string::npos) << e.what();
        }
        // Hooks are cleared before the folder is listed and before the next case, so only the
        // faulty export uses them.
        SetReplaceFileWriteCall(nullptr);
        SetReplaceFileRenameCall(nullptr);

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().string());
        // Sorted so the comparison does not depend on directory order. The elevation's name sorts
        // before the sections name because E comes before S after the shared prefix.
        std::sort(names.begin(), names.end());
        if (c.Earlier) {
            EXPECT_EQ(names, (std::vector<std::string>{elevation, sections}));
            EXPECT_EQ(ReadBytes(elevation), "earlier elevation");
            EXPECT_EQ(ReadBytes(sections), "earlier sections");
        } else {
            EXPECT_TRUE(names.empty());
        }
    }

    // Nothing in the way, both are replaced.
    TTempDir dir;
    auto w = Writer();
    std::ofstream(w->ElevationPath(dir.Path()), std::ios::binary) << "earlier elevation";
    std::ofstream(w->SectionsPath(dir.Path()), std::ios::binary) << "earlier sections";
    // With no hooks set and opening off, both files are replaced with fresh output and the folder
    // holds exactly those two.
    w->Execute(dir.Path(), false);
    EXPECT_EQ(ReadBytes(w->ElevationPath(dir.Path())), Writer()->BuildElevation());
    EXPECT_EQ(ReadBytes(w->SectionsPath(dir.Path())), Writer()->BuildSections());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

} // namespace vorn_dxf_test
} // namespace kelto::test
