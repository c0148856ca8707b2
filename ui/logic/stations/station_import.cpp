/*
 * Turns station text into a staged import, then writes that import to a wall. Decode makes raw
 * bytes into UTF-8 and HasLines tells whether any line has content. Parse splits each line into
 * fields and reads its numbers in display units, returning either the staged stations and markers
 * or the first failing line. Apply then replaces the wall's panels and stations inside
 * StoreOrReload. Under Slope, Parse first runs the same top and bottom fill the import will run,
 * so a slope line that would hang from nothing is refused before the wall changes.
 */
#include "ui/logic/stations/station_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/project/marker.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

// Staged fields and station measures equal to this value are unset: the field was empty or TBD, or
// no fill has reached it yet.
constexpr double kUnset = UnresolvedStationMeasure;

// Decodes one sequence at a time. The lead byte gives the length and the first bits, each
// continuation byte adds six bits, and the code point is then range-checked. For C3 A9, cp starts
// at 0x03 and becomes 0xE9, which is at least 0x80, so it passes. C0 80 gives 0, an overlong form,
// so it fails.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07;
        else
            return false;
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Physical lines: CR LF, LF or CR end a line.
std::vector<std::string_view> Lines(std::string_view text) {
    // Empty lines between line ends are kept as empty views. A text ending in a line end adds no
    // empty line after it, and CR LF counts as one end.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// Fields of one line at sep; a field opening with a double quote runs to its
// closing quote (a doubled quote stands for one). Nothing when a quote is
// left open or text follows a closing quote before the separator.
std::optional<std::vector<std::string>> Fields(std::string_view line, char sep) {
    // With sep ',', the text "a,""b""",c gives a,"b" and c. A trailing separator adds an empty
    // last field, and an empty line gives one empty field.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (true) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (!closed) return std::nullopt;
            if (i < line.size() && line[i] != sep) return std::nullopt;
        } else {
            const std::size_t end = std::min(line.find(sep, i), line.size());
            field = std::string(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(field));
        if (i >= line.size()) break;
        ++i; // the separator
        if (i == line.size()) {
            out.emplace_back();
            break;
        }
    }
    return out;
}

// A plain number: optional sign, digits with "." as the point, optional
// exponent, finite. Nothing else.
std::optional<double> Number(std::string_view s) {
    // " 1.5e3 " reads 1500, and "1." and ".5" pass, while "inf", "0x1A", "1e" and "1,5" fail. The
    // sign is stripped here and applied at the end, since from_chars takes no leading plus; an
    // out-of-range exponent fails at from_chars.
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::size_t i = 0, digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

// The first max characters of a UTF-8 text.
std::string Cut(std::string_view s, std::size_t max) {
    // Only lead bytes are counted, so a multi-byte character is never split: the loop stops at the
    // first lead byte after max characters.
    std::size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars == max) break;
        ++chars;
    }
    return std::string(s.substr(0, i));
}

TImportFailure Failure(int line, std::string_view asRead, const std::string& what = kStationImportInvalid) {
    // The line is quoted as read, apostrophes included, after CR LF and its number, and cut to 80
    // characters.
    return {line, what + "\r\nLine " + std::to_string(line) + ": " + Cut(asRead, 80)};
}

// What the project file reader would refuse on reload is refused here.
TImportFailure TooMany(int line, std::string_view asRead, std::size_t limit, const char* what) {
    return Failure(line, asRead,
                   "Station import file holds more than " + std::to_string(limit) + " " + what +
                       ", the most a wall holds. Split the data over walls or leave lines out, then import again.");
}

double TanDeg(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

} // namespace

std::string TStationImport::Decode(std::string_view bytes) {
    // After a byte-order mark, the rest is taken as UTF-8 without a check.
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (ValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Each byte from 0x80 up becomes its two-byte UTF-8 form, since Latin-1 bytes are
            // their code points: 0xE9 gives C3 A9. This is why the reserve is twice the size.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool TStationImport::HasLines(std::string_view text) {
    for (const std::string_view line : Lines(text))
        if (!Trim(line).empty()) return true;
    return false;
}

TImportResult TStationImport::Parse(std::string_view text, TEnterAs enterAs) {
    TStagedImport staged;
    std::vector<int> stationLines;
    std::vector<std::string_view> stationText;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Every physical line counts, blank ones included, so a failure names the line as an
        // editor numbers it.
        const int lineNo = static_cast<int>(n) + 1;
        const std::string_view asRead = lines[n];
        std::string line;
        // Apostrophes are dropped anywhere in the line, quoted fields included, before splitting.
        // asRead keeps them for the message.
        for (const char c : asRead)
            if (c != '\'') line += c;
        if (Trim(line).empty()) continue;
        // One tab anywhere makes the whole line tab-separated, so its commas stay inside fields.
        const char sep = line.find('\t') != std::string::npos ? '\t' : ',';
        const auto fields = Fields(line, sep);
        // Two fields make a marker and three to seven a station. Any other count, or an open
        // quote, fails the whole import.
        if (!fields || fields->size() < 2 || fields->size() > 7) return Failure(lineNo, asRead);
        const auto& f = *fields;
        const auto origin = Number(f[0]);
        if (!origin) return Failure(lineNo, asRead);
        if (f.size() == 2) {
            // The limit is checked before the push, so the first marker line past kMaxWallMarkers
            // fails rather than being dropped.
            if (staged.Markers.size() == kMaxWallMarkers) return TooMany(lineNo, asRead, kMaxWallMarkers, "markers");
            staged.Markers.push_back({FromDisplayUnits(mcmeter, *origin), f[1]});
            continue;
        }
        if (staged.Stations.size() == kMaxWallStations) return TooMany(lineNo, asRead, kMaxWallStations, "stations");
        TStagedStation st;
        st.Origin = FromDisplayUnits(mcmeter, *origin);
        // Top and bottom: empty or "TBD" stay unset.
        for (std::size_t k = 1; k <= 2; ++k) {
            // Upper-casing serves only the TBD test, so tbd also leaves the measure unset.
            std::string v(Trim(f[k]));
            std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::toupper(c); });
            if (v.empty() || v == "TBD") continue;
            const auto x = Number(v);
            if (!x) return Failure(lineNo, asRead);
            (k == 1 ? st.Top : st.Bottom) = FromDisplayUnits(mcmeter, *x);
        }
        // Fields four to seven fill crest offset, crest elevation, toe offset and toe elevation,
        // in that order. Fields a line leaves out stay unset.
        double* targets[] = {&st.CrestOfs, &st.CrestElev, &st.ToeOfs, &st.ToeElev};
        for (std::size_t k = 3; k < f.size(); ++k) {
            const std::string_view v = Trim(f[k]);
            if (v.empty()) continue;
            const auto x = Number(v);
            if (!x) return Failure(lineNo, asRead);
            // Under Slope, the crest and toe elevation fields are angles in degrees and stay
            // unconverted until Apply. A non-empty field among the four turns on Crest or Toe for
            // the whole import.
            const bool angle = enterAs == TEnterAs::Slope && (k == 4 || k == 6);
            *targets[k - 3] = angle ? *x : FromDisplayUnits(mcmeter, *x);
            (k <= 4 ? staged.Crest : staged.Toe) = true;
        }
        staged.Stations.push_back(st);
        stationLines.push_back(lineNo);
        stationText.push_back(asRead);
    }

    if (enterAs == TEnterAs::Slope) {
        // A slope needs the top or bottom it hangs from once the gaps are
        // filled, and its offset: checked as the import will resolve them.
        TStationList list;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < staged.Stations.size(); ++i) {
            auto s = std::make_unique<TStation>();
            s->SetOrigin(staged.Stations[i].Origin);
            s->SetTop(staged.Stations[i].Top);
            s->SetBottom(staged.Stations[i].Bottom);
            // The staged index rides in StationType, so each sorted and filled station leads back
            // to its staged line. This list is thrown away afterwards.
            s->SetStationType(static_cast<std::int32_t>(i));
            list.Add(std::move(s));
        }
        // Sorted with the same comparer and filled with the same FillTopBottom that Apply reaches
        // through ResolveTopBottom.
        list.Sort(TStationComparer());
        FillTopBottom(list);
        std::vector<std::size_t> bad;
        for (const auto& s : list) {
            const auto i = static_cast<std::size_t>(s->StationType());
            const TStagedStation& st = staged.Stations[i];
            // For example, a crest slope with an empty crest offset, or with no top even after the
            // fill, marks that line.
            const bool crestBad = st.CrestElev != kUnset && (st.CrestOfs == kUnset || s->Top() == kUnset);
            const bool toeBad = st.ToeElev != kUnset && (st.ToeOfs == kUnset || s->Bottom() == kUnset);
            if (crestBad || toeBad) bad.push_back(i);
        }
        if (!bad.empty()) {
            // Sorting mixed up the order, so the lowest staged index is taken: the earliest such
            // line in the text.
            const std::size_t first = *std::min_element(bad.begin(), bad.end());
            return Failure(stationLines[first], stationText[first]);
        }
    }
    return staged;
}

bool TStationImport::Apply(TStationTable& table, const TStagedImport& staged, TEnterAs enterAs) {
    // This is asked before anything changes; on No the wall stays as it was.
    if (!table.ConfirmDiscardDesign()) return false;
    TWall& wall = table.Wall();
    // Memory follows the database again should the store fail: the wall row
    // with its crest and toe switches, and the lists it replaced.
    StoreOrReload(
        *IOMgr,
        [&] {
            // Panels and stations are cleared first, so the staged stations replace the list
            // rather than join it.
            wall.ClearPanels();
            wall.ClearStations();
            for (const TStagedStation& st : staged.Stations) {
                TStation* s = wall.AddStation();
                s->SetOrigin(st.Origin);
                s->SetTop(st.Top);
                s->SetBottom(st.Bottom);
                s->SetCrestOfs(st.CrestOfs);
                s->SetCrestElev(st.CrestElev);
                s->SetToeOfs(st.ToeOfs);
                s->SetToeElev(st.ToeElev);
            }
            for (const TStagedMarker& m : staged.Markers) {
                TMarker* marker = wall.AddMarker();
                marker->SetOrigin(m.Origin);
                marker->SetName(m.Name);
            }
            if (staged.Crest) wall.SetUseStationCrestInput(true);
            if (staged.Toe) wall.SetUseStationToeInput(true);
            wall.Stations().Sort(TStationComparer());
            table.ResolveTopBottom();
            if (enterAs == TEnterAs::Slope) {
                for (const auto& s : wall.Stations()) {
                    // Angles become elevations from the resolved top and bottom. A top of 3 m, 45
                    // degrees and an offset of 2 m give a crest at 3 + 1 × 2 = 5 m, and a toe lies
                    // below the bottom by the same rule.
                    if (s->CrestElev() != kUnset) s->SetCrestElev(s->Top() + TanDeg(s->CrestElev()) * s->CrestOfs());
                    if (s->ToeElev() != kUnset) s->SetToeElev(s->Bottom() - TanDeg(s->ToeElev()) * s->ToeOfs());
                }
                // Remaining crest and toe gaps are filled here, with false skipping the grade
                // check.
                table.ResolveCrestToe(false);
            }
            wall.SaveStations();
            wall.SaveMarkers();
            wall.Save();
        },
        [&wall] { wall.ReadStored(TWallReread::StationLists); });
    return true;
}

} // namespace kelto::ui
