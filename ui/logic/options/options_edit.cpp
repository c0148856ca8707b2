#include "ui/logic/options/options_edit.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "domain/analysis_options.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/option.h"
#include "domain/support/replace_file.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "ui/logic/catalogue/strict_number.h"
#include "ui/logic/stability/stability_inputs.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

namespace {

constexpr double kFeetPerMetre = 3.28083989501;

// Characters, not bytes: the user's separators may take more than one byte.
std::size_t Characters(const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string LeftAligned(const std::string& s, std::size_t width) {
    const std::size_t n = Characters(s);
    return n >= width ? s : s + std::string(width - n, ' ');
}

std::string Feet(double metres) { return LeftAligned(FormatMeasure(mcnop, 2, true, metres * kFeetPerMetre), 10); }

TOption& FindOrAdd(TSRWGlobalData& global, const std::string& key, const std::string& created) {
    if (TOption* option = global.FindOption(key)) return *option;
    auto option = std::make_unique<TOption>();
    option->SetKey(created);
    return *global.Options().Add(std::move(option));
}

} // namespace

TOptionsValues CurrentOptions(const TSRWGlobalData& global) {
    TOptionsValues v;
    v.VerticalForces = global.VerticalForcesOption();
    v.PassivePressure = global.PassivePressureOption();
    v.Wedges = std::to_string(global.ICSWedges());
    v.EntryPoints10 = global.ICSEntryPoints() == 10;
    v.ProjectRoot = global.ProjectRoot();
    v.CompanyName = global.CompanyName();
    v.CompanyAddress = global.CompanyAddress();
    v.ImagePath = global.CompanyLogo();
    return v;
}

int WedgesCount(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return 20;
    }
}

std::string WedgesRefusal(const std::string& text) {
    const std::optional<long long> count = WholeNumber(text);
    if (count) return CountRangeRefusal(*count, "search.wedges");
    // Anything that is no whole number, a blank too, is refused as the
    // stability page refuses it, never read as 20 and stored blank.
    return WholeNumberRefusal(InputRange("search.wedges"), "Wedges");
}

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

void StoreOptions(TSRWGlobalData& global, const TOptionsValues& v) {
    if (const std::string refusal = WedgesRefusal(v.Wedges); !refusal.empty()) throw TKeltoWarning(refusal);
    // OK on the dialog as it opened.
    if (v == CurrentOptions(global)) return;
    // These four steer every later analysis: a status earned under the old
    // ones no longer holds.
    const TAnalysisOptions taken{v.VerticalForces, v.EntryPoints10 ? 10 : 20, WedgesCount(v.Wedges)};
    const bool copiesChanged = AnalysisOptionsOf(global) != taken;
    const bool analysisChanged = copiesChanged || global.PassivePressureOption() != v.PassivePressure;
    // A failed store leaves the options and the panels as stored.
    StoreOrReload(
        *IOMgr,
        [&] {
            global.SetVerticalForcesOption(taken.VerticalForces);
            global.SetPassivePressureOption(v.PassivePressure);
            global.SetICSWedges(taken.Wedges);
            global.SetICSEntryPoints(taken.EntryPoints);
            global.SetProjectRoot(v.ProjectRoot);
            // Options are looked up afresh: loading them replaces the objects.
            FindOrAdd(global, "verticalforces", "verticalforces").SetValue(v.VerticalForces ? "-1" : "0");
            FindOrAdd(global, "passivepressure", "passivepressure").SetValue(v.PassivePressure ? "-1" : "0");
            FindOrAdd(global, "wedges", "wedges").SetValue(v.Wedges);
            FindOrAdd(global, "entrypoints", "entrypoints").SetValue(v.EntryPoints10 ? "10" : "20");
            FindOrAdd(global, "ProjectRoot", "projectroot").SetValue(Trimmed(v.ProjectRoot));
            FindOrAdd(global, "CompanyName", "CompanyName").SetValue(Trimmed(v.CompanyName));
            FindOrAdd(global, "CompanyAddress", "CompanyAddress").SetValue(Trimmed(v.CompanyAddress));
            FindOrAdd(global, "ReportImage", "ReportImage").SetValue(v.ImagePath);
            global.SaveOptions();
            // The open project's walls and panels take them at once, stored
            // with the pending status their results take, as each panel
            // takes them whenever it is run.
            if (copiesChanged && global.CurrentProject()) TakeAnalysisOptions(*global.CurrentProject(), taken);
            if (analysisChanged && global.CurrentProject()) ClearStaleResults(*global.CurrentProject());
        },
        global);
}

std::string ReportImagePath(const std::string& settingsFolder, const std::string& chosen) {
    return (std::filesystem::path(settingsFolder) / std::filesystem::path(chosen).filename()).string();
}

void CopyReportImage(const std::string& source, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) return;
    fs::create_directories(fs::path(target).parent_path(), ec);
    // Read whole and replaced, so a failed copy keeps the picture the report used.
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) throw TKeltoException("Cannot read file \"" + source + "\"");
    if (const int error = ReplaceFile(target, bytes))
        throw TKeltoException("Cannot write file \"" + target + "\": " + std::strerror(error));
}

std::vector<TSchedulePanel> SchedulePanels(TWall& wall) {
    std::vector<TSchedulePanel> panels;
    for (const auto& panel : wall.WallPanels()) {
        TSchedulePanel p;
        p.Height = panel->Height();
        for (const auto& layer : panel->Layers()) {
            p.LayerWidths.push_back(layer->Width());
            p.LayerElevations.push_back(layer->Elevation());
        }
        panels.push_back(std::move(p));
    }
    return panels;
}

std::string PanelSchedule(const std::string& code, const std::vector<TSchedulePanel>& panels) {
    std::string text;
    for (const TSchedulePanel& p : panels) {
        // A hair above the product, so 0.29 m writes 29 and not 28.
        const long height = static_cast<long>(p.Height * 100 + 1e-9);
        char number[32];
        std::snprintf(number, sizeof number, "%-7.3ld", height);
        text += LeftAligned(code, 8) + number;
        text += Feet(p.LayerWidths.empty() ? 0.0 : p.LayerWidths.front());
        std::snprintf(number, sizeof number, "%-10zu", p.LayerElevations.size());
        text += number;
        for (const double e : p.LayerElevations) text += Feet(e);
        text += "\r\n";
    }
    return text;
}

} // namespace kelto::ui
