#pragma once
// What the updater decides from its command line, the server's build list and
// the recorded build. Plain C++ so that every rule is tested without a network.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::updater {

enum class TOpMode { None, Check, Install, Update };

// Exit codes the main program reads.
inline constexpr int kExitSame = 0;
inline constexpr int kExitDiffers = 1; // check: a newer build is listed
inline constexpr int kExitFailed = 2;  // check and update
inline constexpr int kExitBadCommandLine = -1;
// Install failures, each with its own text in the main program; 99 is any
// other failure.
inline constexpr int kExitCutOff = 93; // the connection broke off during the download
inline constexpr int kExitTimedOut = 94;
inline constexpr int kExitSignatureFailed = 95;
inline constexpr int kExitServerRefused = 96;
inline constexpr int kExitNoConnection = 97;
inline constexpr int kExitInstallCanceled = 98;
inline constexpr int kExitInstallFailed = 99;

inline constexpr std::size_t kMaxValueLength = 99;
inline constexpr std::size_t kMaxListBytes = 64 * 1024;
inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::uint64_t kMaxInstallerBytes = 2ull * 1024 * 1024 * 1024;

struct TUpdaterParams {
    TOpMode Mode = TOpMode::None;
    std::string ProductName;   // lower case; empty when missing or unsafe
    std::string InstallerName; // lower case; empty when missing or unsafe
    // The mode and the value it needs are present.
    bool Complete() const;
};

// Each argument lower-cased as a whole; the last of a kind wins; values cut
// at 99 characters. A value that could leave its folder counts as missing.
TUpdaterParams ParseParams(const std::vector<std::string>& args);

// Only [a-z0-9._-], not empty, no "..": the value becomes part of a path.
bool IsSafeName(std::string_view value);

// The list's lines with CR removed, keeping only those holding '='.
std::vector<std::string> SkuListLines(std::string_view text);
// The text after the first '=' of the first line whose name matches without
// regard to case; nullopt when no line names it.
std::optional<std::string> LookUpSku(const std::vector<std::string>& lines, std::string_view name);

// A build identifier as dot-separated whole numbers ("6.21.1"), blanks
// around it ignored; nullopt when it is anything else.
std::optional<std::vector<std::uint32_t>> ParseBuild(std::string_view sku);

// How the listed build stands to the recorded one, compared as version
// numbers part by part (a missing part counts as 0, so "7" equals "7.0").
enum class TBuildVerdict { Newer, NotNewer, Missing, Unreadable };
TBuildVerdict CompareBuilds(std::string_view recordedSku, const std::optional<std::string>& listedSku);

// The build recorded as installed, from the installation's file and the
// user's: the newer of the two decides, so a stale lower value in the user's
// file neither offers the installed build again nor lets an older list's
// installer through. An empty user value (what update mode writes for a list
// without the product) counts as absent; a value that is not a version number
// gives way to one that is.
std::string RecordedBuild(std::string_view installed, std::string_view user);

// Check mode once the list is known: only a newer build is offered; an
// older or equal one, a missing product or an unreadable build is no update.
int CheckResult(std::string_view recordedSku, const std::optional<std::string>& listedSku);

struct TInstallerFacts {
    std::string Sha256; // 64 lower-case hex digits
    std::uint64_t Size = 0;
};
// The "<installer>.sha256" and "<installer>.size" lines, well formed, size in
// 1..2 GiB; nullopt otherwise.
std::optional<TInstallerFacts> InstallerFacts(const std::vector<std::string>& lines, std::string_view installer);

// A URL may be fetched: https anywhere, plain http only to a literal loopback
// address (127.0.0.0/8 or [::1]). host is as written in the URL.
bool IsAllowedTransport(std::string_view scheme, std::string_view host);

// The whole download of an installer of size bytes may take this long: the
// floor plus the time the size needs at minBytesPerSecond, at most capMs.
std::int64_t DownloadLimitMs(std::uint64_t size, std::int64_t floorMs, std::uint64_t minBytesPerSecond,
                             std::int64_t capMs);

// Percentage of the bar, truncated and held within 0..100.
int ProgressPercent(std::int64_t received, std::int64_t total);

} // namespace kelto::updater
