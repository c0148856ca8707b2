#pragma once
// The sections of the design report a user can choose, and the report's
// progress event.

#include <cstdint>
#include <functional>
#include <string>

namespace kelto::report {

// The ordinal is the bit number in TReportOptions; never reorder.
enum TReportOption : int {
    rsProjectInfo = 0,
    rsProjectComments,
    rsRevisionComments,
    rsTallestPanel,
    rsPanelOverview,
    rsStandardInfo,
    rsSRWInfo,
    rsSoilInfo,
    rsGridInfo,
    rsStationDetail,
    rsStationDrawing,
    rsPanelDetail,
    rsPanelDrawing,
    rsMarkers,
    rsGrids,
    rsCrossDetail,
    rsCrossDrawing,
    rsSafetyFactors,
    rsDetailedCalcs,
    rsSeismicCalcs,
    rsStaticICS,
    rsSeismicICS,
    rsSafetyFactorSummary,
    rsQuantities,
    rsProjectSummaryReport,
    rsPanelSummaryReport,
};
inline constexpr int ReportOptionCount = 26;

// A set of TReportOption as a 32-bit mask, bit = ordinal.
class TReportOptions {
public:
    constexpr TReportOptions() = default;
    constexpr explicit TReportOptions(std::uint32_t mask) : FMask(mask) {}
    constexpr TReportOptions(std::initializer_list<TReportOption> list) {
        for (TReportOption o : list) Include(o);
    }
    constexpr bool Has(TReportOption o) const { return (FMask >> o) & 1u; }
    constexpr bool HasAny(std::initializer_list<TReportOption> list) const {
        for (TReportOption o : list)
            if (Has(o)) return true;
        return false;
    }
    constexpr void Include(TReportOption o) { FMask |= 1u << o; }
    constexpr void Exclude(TReportOption o) { FMask &= ~(1u << o); }
    constexpr std::uint32_t Mask() const { return FMask; }
    constexpr bool operator==(const TReportOptions&) const = default;

private:
    std::uint32_t FMask = 0;
};

// The writer's default: every section but the tallest-panel drawing, the
// panel overview and the two summary reports.
inline constexpr TReportOptions DefaultReportOptions{0xFFFFE7u};

// Progress texts ("Analyzing panel 3 ...", "Generating Project Summary").
using TOnReportStatus = std::function<void(const std::string& msg)>;

} // namespace kelto::report
