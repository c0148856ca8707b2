/*
 * Implements the updater's decision rules as pure functions over strings and numbers, with no
 * state shared between calls. ParseParams turns the command line into TUpdaterParams, which
 * Complete then checks. SkuListLines splits the build list into name=value lines that LookUpSku
 * and InstallerFacts search. ParseBuild underlies CompareBuilds, which RecordedBuild and
 * CheckResult build on. IsAllowedTransport, DownloadLimitMs and ProgressPercent bound the network
 * side.
 */
#include "updater/update_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kelto::updater {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string ValueAfter(std::string_view arg, std::string_view prefix) {
    // The value is cut to kMaxValueLength before the safety check, so a 150-character name keeps
    // its first 99. An unsafe value becomes empty, which Complete treats as missing.
    std::string value(arg.substr(prefix.size()).substr(0, kMaxValueLength));
    return IsSafeName(value) ? value : std::string();
}

bool IsLoopbackV4(std::string_view host) {
    int parts = 0;
    int first = -1;
    std::size_t pos = 0;
    // The <= lets a trailing dot produce one more, empty part that is rejected: "127.0.0.1."
    // fails.
    while (pos <= host.size()) {
        std::size_t end = host.find('.', pos);
        if (end == std::string_view::npos) end = host.size();
        std::string_view part = host.substr(pos, end - pos);
        if (part.empty() || part.size() > 3) return false;
        int v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || p != part.data() + part.size() || v > 255) return false;
        if (parts == 0) first = v;
        ++parts;
        pos = end + 1;
    }
    return parts == 4 && first == 127;
}

} // namespace

bool TUpdaterParams::Complete() const {
    switch (Mode) {
    case TOpMode::Check:
    case TOpMode::Update: return !ProductName.empty();
    case TOpMode::Install: return !InstallerName.empty();
    case TOpMode::None: return false;
    }
    // Reached only for a Mode value outside the enumerators.
    return false;
}

bool IsSafeName(std::string_view value) {
    // Dots are allowed, but two in a row are not, so "a..b" is refused along with "..".
    if (value.empty() || value.find("..") != std::string_view::npos) return false;
    return std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

TUpdaterParams ParseParams(const std::vector<std::string>& args) {
    TUpdaterParams params;
    for (const std::string& raw : args) {
        // The whole argument is lower-cased, so stored values are lower case. Unknown arguments
        // are ignored, and a later argument of the same kind overwrites an earlier one.
        const std::string arg = Lower(raw);
        if (arg == "/check")
            params.Mode = TOpMode::Check;
        else if (arg == "/install")
            params.Mode = TOpMode::Install;
        else if (arg == "/update")
            params.Mode = TOpMode::Update;
        else if (StartsWith(arg, "/installer="))
            params.InstallerName = ValueAfter(arg, "/installer=");
        else if (StartsWith(arg, "/product="))
            params.ProductName = ValueAfter(arg, "/product=");
    }
    return params;
}

std::vector<std::string> SkuListLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        // Every CR in the line is removed, not only a trailing one.
        std::erase(line, '\r');
        // Blank lines and lines without '=' are dropped; "=x" is kept, with an empty name.
        if (line.find('=') != std::string::npos) lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::optional<std::string> LookUpSku(const std::vector<std::string>& lines, std::string_view name) {
    const std::string wanted = Lower(name);
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Only the name is compared without regard to case; the value is returned untrimmed, and
        // the first of duplicate names wins.
        if (Lower(std::string_view(line).substr(0, eq)) == wanted) return line.substr(eq + 1);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint32_t>> ParseBuild(std::string_view sku) {
    const auto first = sku.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    // Trims blanks at both ends, so " 6.21.1\t" becomes "6.21.1".
    sku = sku.substr(first, sku.find_last_not_of(" \t") - first + 1);
    std::vector<std::uint32_t> parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t end = sku.find('.', pos);
        if (end == std::string_view::npos) end = sku.size();
        const std::string_view part = sku.substr(pos, end - pos);
        // At most 9 digits always fits uint32_t, so the from_chars below cannot overflow. An empty
        // part, as in "6..1" or "6.", fails.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::uint32_t v = 0;
        std::from_chars(part.data(), part.data() + part.size(), v);
        parts.push_back(v);
        if (end == sku.size()) break;
        pos = end + 1;
    }
    return parts;
}

TBuildVerdict CompareBuilds(std::string_view recordedSku, const std::optional<std::string>& listedSku) {
    if (!listedSku) return TBuildVerdict::Missing;
    const auto recorded = ParseBuild(recordedSku);
    const auto listed = ParseBuild(*listedSku);
    if (!recorded || !listed) return TBuildVerdict::Unreadable;
    // Pads the shorter build with zeros. For recorded "7.0.5" and listed "7.1", part 1 gives 1 >
    // 0, so the result is Newer.
    const std::size_t n = std::max(recorded->size(), listed->size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t r = i < recorded->size() ? (*recorded)[i] : 0;
        const std::uint32_t l = i < listed->size() ? (*listed)[i] : 0;
        if (l != r) return l > r ? TBuildVerdict::Newer : TBuildVerdict::NotNewer;
    }
    return TBuildVerdict::NotNewer;
}

std::string RecordedBuild(std::string_view installed, std::string_view user) {
    // A value holding only blanks counts as absent; when both are absent, installed is returned.
    const bool noUser = user.find_first_not_of(" \t") == std::string_view::npos;
    const bool noInstalled = installed.find_first_not_of(" \t") == std::string_view::npos;
    if (noUser) return std::string(installed);
    if (noInstalled) return std::string(user);
    const bool userReadable = ParseBuild(user).has_value();
    const bool installedReadable = ParseBuild(installed).has_value();
    // When both parse, the user's value wins only if strictly newer: installed "6.20" with user
    // "6.21" gives "6.21", while user "6.19" gives "6.20".
    if (userReadable && installedReadable)
        return std::string(CompareBuilds(installed, std::string(user)) == TBuildVerdict::Newer ? user : installed);
    // With neither a version number, the user's, as it always was.
    return std::string(installedReadable ? installed : user);
}

int CheckResult(std::string_view recordedSku, const std::optional<std::string>& listedSku) {
    // A blank but non-empty recorded value passes this test, then fails ParseBuild, and is still
    // kExitSame.
    if (recordedSku.empty()) return kExitSame;
    return CompareBuilds(recordedSku, listedSku) == TBuildVerdict::Newer ? kExitDiffers : kExitSame;
}

std::optional<TInstallerFacts> InstallerFacts(const std::vector<std::string>& lines, std::string_view installer) {
    const std::string base(installer);
    const auto hash = LookUpSku(lines, base + ".sha256");
    const auto size = LookUpSku(lines, base + ".size");
    if (!hash || !size) return std::nullopt;
    TInstallerFacts facts;
    // Lower-cased before the check, so upper-case hex in the list is accepted.
    facts.Sha256 = Lower(*hash);
    if (facts.Sha256.size() != 64 || !std::all_of(facts.Sha256.begin(), facts.Sha256.end(),
                                                  [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const std::string& s = *size;
    // At most 12 digits cannot overflow uint64_t; zero and anything above 2 GiB are refused next.
    if (s.empty() || s.size() > 12 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::from_chars(s.data(), s.data() + s.size(), facts.Size);
    if (facts.Size == 0 || facts.Size > kMaxInstallerBytes) return std::nullopt;
    return facts;
}

bool IsAllowedTransport(std::string_view scheme, std::string_view host) {
    const std::string s = Lower(scheme);
    // The scheme ignores case, but the host is compared as written.
    if (s == "https") return !host.empty();
    if (s != "http") return false;
    return host == "[::1]" || host == "::1" || IsLoopbackV4(host);
}

std::int64_t DownloadLimitMs(std::uint64_t size, std::int64_t floorMs, std::uint64_t minBytesPerSecond,
                             std::int64_t capMs) {
    // The rate is clamped to at least 1 to avoid division by zero. Example: 64 MiB at 32 KiB/s
    // gives 2,048,000 ms, and with the 600,000 ms floor 2,648,000, under the 4-hour cap. A cap
    // below the floor yields the floor.
    const std::uint64_t rate = std::max<std::uint64_t>(minBytesPerSecond, 1);
    // size is at most 2 GiB, so the product cannot overflow.
    const auto scaled = static_cast<std::int64_t>(std::min<std::uint64_t>(size, kMaxInstallerBytes) * 1000 / rate);
    return std::min(floorMs + scaled, std::max(capMs, floorMs));
}

int ProgressPercent(std::int64_t received, std::int64_t total) {
    // An unknown length (-1) or no data yet shows 0; 1,500 of 4,000 gives 37.
    if (total <= 0 || received <= 0) return 0;
    if (received >= total) return 100;
    return static_cast<int>(received * 100 / total);
}

} // namespace kelto::updater
