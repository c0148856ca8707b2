/*
 * Exercises the updater's rules through their return values: reading the command-line switches,
 * splitting and searching the build list, comparing builds as dotted version numbers, choosing
 * which build counts as recorded, sizing the download time limit, reading an installer's hash and
 * size, admitting a transport, and turning a byte count into a percentage. Each test feeds literal
 * inputs and checks the result, so the expectations below are the behaviour a change to these
 * rules must keep.
 */
#include "updater/update_rules.h"

#include <gtest/gtest.h>

namespace kelto::test {
namespace update_rules_test {

using namespace kelto::updater;

TEST(UpdaterParams, SwitchesAndValuesAreLowerCasedAndTheLastWins) {
    // The mode switches override one another, so /install after /CHECK decides the mode, and of
    // the two /installer values the second is kept, lower-cased.
    auto p = ParseParams({"/CHECK", "/PRODUCT=Kelto", "/install", "/installer=A.deb", "/installer=KeltoSetup.deb"});
    EXPECT_EQ(p.Mode, TOpMode::Install);
    EXPECT_EQ(p.ProductName, "kelto");
    EXPECT_EQ(p.InstallerName, "keltosetup.deb");
    EXPECT_TRUE(p.Complete());

    // A 150-character product name comes back cut to its first 99 characters rather than refused.
    auto u = ParseParams({"/update", "/product=" + std::string(150, 'k')});
    EXPECT_EQ(u.ProductName, std::string(99, 'k'));
    EXPECT_EQ(u.Mode, TOpMode::Update);
}

TEST(UpdaterParams, AMissingModeOrValueIsIncomplete) {
    struct TCase {
        std::vector<std::string> args;
    };
    // Each case lacks a mode or a needed value, or gives a value with a path separator, a double
    // dot, a space or nothing at all, or uses an unknown switch; /check and /update each need a
    // product, and /install with only a product still fails.
    const std::vector<TCase> cases = {
        {{}},
        {{"/product=kelto"}},
        {{"/check"}},
        {{"/update", "/installer=x.deb"}},
        {{"/install", "/product=kelto"}},
        {{"/check", "/product=../x"}},
        {{"/check", "/product=a..b"}},
        {{"/install", "/installer=a/b"}},
        {{"/install", "/installer=.."}},
        {{"/install", "/installer=a b"}},
        {{"/check", "/product="}},
        {{"/checkx", "/product=kelto"}},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_FALSE(ParseParams(c.args).Complete()) << joined;
    }
}

TEST(UpdaterList, LinesNamesAndFirstMatch) {
    // The comment line and the line without '=' are dropped, which leaves four lines.
    const auto lines = SkuListLines("# builds\r\nKelto=6.21.1\r\nkelto=6.0\r\nother = 1\r\nnothing here\r\nx=a=b");
    ASSERT_EQ(lines.size(), 4u);
    // Names match regardless of case and the first matching line wins, so the later 6.0 is never
    // returned.
    EXPECT_EQ(LookUpSku(lines, "kelto"), "6.21.1");
    EXPECT_EQ(LookUpSku(lines, "KELTO"), "6.21.1");
    // Only the first '=' splits a line, and spaces around it stay part of the name and of the
    // value.
    EXPECT_EQ(LookUpSku(lines, "x"), "a=b");
    EXPECT_EQ(LookUpSku(lines, "other "), " 1");
    EXPECT_EQ(LookUpSku(lines, "missing"), std::nullopt);
    // The same list with LF only gives the same lines.
    EXPECT_EQ(SkuListLines("# builds\nKelto=6.21.1\nkelto=6.0\nother = 1\nnothing here\nx=a=b"), lines);
}

// Only a newer build is offered: an older one (an old list replayed) or a
// missing or unreadable one is no update.
TEST(UpdaterList, CheckDecision) {
    // With an empty recorded build nothing is offered, even when the list names one.
    EXPECT_EQ(CheckResult("", std::nullopt), kExitSame);
    EXPECT_EQ(CheckResult("", std::string("6.2")), kExitSame);
    EXPECT_EQ(CheckResult("6.2", std::string("6.2")), kExitSame);
    EXPECT_EQ(CheckResult("6.2", std::string("6.3")), kExitDiffers);
    EXPECT_EQ(CheckResult("6.3", std::string("6.2")), kExitSame);
    EXPECT_EQ(CheckResult("6.2", std::nullopt), kExitSame);
    EXPECT_EQ(CheckResult("6.2", std::string("")), kExitSame);
}

TEST(UpdaterList, BuildsCompareAsVersionNumbers) {
    struct TCase {
        const char* recorded;
        std::optional<std::string> listed;
        TBuildVerdict verdict;
    };
    using enum TBuildVerdict;
    // Parts compare as numbers, with missing trailing parts taken as zero; surrounding spaces and
    // leading zeros are accepted, while a suffix, a letter, an empty part or a trailing dot makes
    // the listed build unreadable, as does an unreadable recorded one.
    const std::vector<TCase> cases = {
        {"6.21", "6.21", NotNewer},    {"6.21", "6.21.0.0", NotNewer},
        {"6.21.0", "6.21", NotNewer},  {"6.21", "6.3", NotNewer}, // later as text, older as a number
        {"6.21", "6.100", Newer},                                 // earlier as text, newer as a number
        {"6.21", "6.21.0.1", Newer},   {"6.21", "7", Newer},
        {"6.21", " 6.22 ", Newer},     {"6.21", "06.022", Newer},
        {"10.0", "9.99", NotNewer},    {"6.21", std::nullopt, Missing},
        {"6.21", "", Unreadable},      {"6.21", "6.22-beta", Unreadable},
        {"6.21", "6..22", Unreadable}, {"6.21", "6.22.", Unreadable},
        {"6.21", "v7", Unreadable},    {"6.21", "1234567890", Unreadable}, // a part beyond nine digits
        {"six", "7.0", Unreadable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareBuilds(c.recorded, c.listed), c.verdict) << c.recorded << " / " << c.listed.value_or("(none)");
    // ParseBuild splits the dotted text into its numeric parts.
    EXPECT_EQ(ParseBuild("6.21.1"), (std::vector<std::uint32_t>{6, 21, 1}));
}

// The user's file once decided alone whenever it named a build, even an
// empty one (which no check then ran past) or one older than the installation's.
TEST(UpdaterList, TheRecordedBuildIsTheNewerOfTheTwoFiles) {
    struct TCase {
        const char* installed;
        const char* user;
        const char* recorded;
    };
    // Blank values count as absent, equal builds keep the installation's spelling, a readable
    // value beats an unreadable one, and of two unreadable ones the user's is kept.
    const std::vector<TCase> cases = {
        {"6.21", "", "6.21"}, // update mode's empty value counts as absent
        {"6.21", "  ", "6.21"},     {"", "6.21", "6.21"},      {"", "", ""},
        {"6.22", "6.21", "6.22"},                             // a stale lower user value
        {"6.21", "6.22", "6.22"},                             // the update mode's record of a newer build
        {"6.21", "6.100", "6.100"},                           // compared as numbers, not as text
        {"7.0", "7", "7.0"},        {"6.21", "beta", "6.21"}, // not a version number
        {"beta", "6.21", "6.21"},   {"alpha", "beta", "beta"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordedBuild(c.installed, c.user), c.recorded) << c.installed << " / " << c.user;
}

TEST(UpdaterDownload, TheLimitGrowsWithTheSizeAboveAFloorUpToACap) {
    constexpr std::int64_t kFloor = 600000;
    constexpr std::int64_t kCap = 4 * 3600000;
    // One byte adds less than a millisecond, so the limit stays at the floor.
    EXPECT_EQ(DownloadLimitMs(1, kFloor, 32 * 1024, kCap), kFloor);
    // 32 MiB at 32 KiB/s: 1024 s more than the floor.
    EXPECT_EQ(DownloadLimitMs(32ull << 20, kFloor, 32 * 1024, kCap), kFloor + 1024000);
    // The largest allowed installer reaches the cap, which then replaces the computed value.
    EXPECT_EQ(DownloadLimitMs(kMaxInstallerBytes, kFloor, 32 * 1024, kCap), kCap);
    // 50 ms plus 1000 bytes at 1000 bytes per second gives 1050 ms, cut to the cap of 100.
    EXPECT_EQ(DownloadLimitMs(1000, 50, 1000, 100), 100);
    EXPECT_EQ(DownloadLimitMs(1000, 50, 0, 10), 50) << "a cap below the floor and a zero rate";
}

TEST(UpdaterList, InstallerFactsMustBeWellFormed) {
    const std::string hash(64, 'a');
    // Keys are the installer name plus .sha256 and .size, matched regardless of case, and the
    // upper-case hash comes back lower-cased.
    auto ok = InstallerFacts(
        SkuListLines("KeltoSetup.deb.SHA256=" + std::string(64, 'A') + "\nkeltosetup.deb.size=1234567\n"),
        "keltosetup.deb");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Sha256, hash);
    EXPECT_EQ(ok->Size, 1234567u);

    const std::vector<std::string> bad = {
        "k.deb.size=10",                                       // no hash
        "k.deb.sha256=" + hash,                                // no size
        "k.deb.sha256=" + hash.substr(1) + "\nk.deb.size=10",  // short hash
        "k.deb.sha256=" + hash.substr(1) + "g\nk.deb.size=10", // not hex
        "k.deb.sha256=" + hash + "\nk.deb.size=0",             // empty
        "k.deb.sha256=" + hash + "\nk.deb.size=-5",            // sign
        "k.deb.sha256=" + hash + "\nk.deb.size=2147483649",    // over 2 GiB
        "k.deb.sha256=" + hash + "\nk.deb.size=1e3",           // not decimal
    };
    for (const auto& text : bad) EXPECT_FALSE(InstallerFacts(SkuListLines(text), "k.deb")) << text;
    // Exactly 2 GiB is still accepted: the bound is inclusive.
    EXPECT_TRUE(InstallerFacts(SkuListLines("k.deb.sha256=" + hash + "\nk.deb.size=2147483648"), "k.deb"));
}

TEST(UpdaterTransport, HttpsAnywhereHttpOnlyToLoopback) {
    EXPECT_TRUE(IsAllowedTransport("https", "updates.example.com"));
    EXPECT_TRUE(IsAllowedTransport("HTTPS", "192.0.2.1"));
    EXPECT_TRUE(IsAllowedTransport("http", "127.0.0.1"));
    // Any 127.x.y.z address with four parts, each at most 255, counts as loopback, and so does
    // [::1]; the name localhost and look-alike host names do not.
    EXPECT_TRUE(IsAllowedTransport("http", "127.10.0.200"));
    EXPECT_TRUE(IsAllowedTransport("http", "[::1]"));
    EXPECT_FALSE(IsAllowedTransport("http", "192.0.2.1"));
    EXPECT_FALSE(IsAllowedTransport("http", "localhost"));
    EXPECT_FALSE(IsAllowedTransport("http", "127.0.0.1.evil.example"));
    EXPECT_FALSE(IsAllowedTransport("http", "127.0.0"));
    EXPECT_FALSE(IsAllowedTransport("http", "127.0.0.256"));
    EXPECT_FALSE(IsAllowedTransport("ftp", "127.0.0.1"));
    EXPECT_FALSE(IsAllowedTransport("file", ""));
}

TEST(UpdaterProgress, PercentTruncatedAndClamped) {
    EXPECT_EQ(ProgressPercent(0, 100), 0);
    // 999 of 1000 is 99: the percentage is truncated, not rounded up.
    EXPECT_EQ(ProgressPercent(999, 1000), 99);
    EXPECT_EQ(ProgressPercent(1000, 1000), 100);
    EXPECT_EQ(ProgressPercent(2000, 1000), 100);
    // A zero or negative total gives 0 instead of being divided by.
    EXPECT_EQ(ProgressPercent(50, 0), 0);
    EXPECT_EQ(ProgressPercent(50, -1), 0);
}

} // namespace update_rules_test
} // namespace kelto::test
