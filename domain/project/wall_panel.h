#pragma once
// A panel of a wall: one vertical strip between two distances along it, with
// its courses, reinforcement layers, soil layers, loads and checking options.
// The engines analyse panels one by one; results are held in memory only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/project/soil_layer.h"
#include "domain/project/stability_result.h"

namespace kelto {

class TWall;
class TWallPanel;
class TWallSRWUnit;

using TWallPanelList = TObjectList<TWallPanel>;

// Facing unit types (the unit's UnitType).
enum : int {
    utBlock = 0,
    utPanel = 1,
    utWireMesh = 2,
    utGabion = 3,
    utBagWork = 4,
};

// Status words of a panel: not checked since the last change, last check
// passed, last check failed.
inline constexpr const char* PanelPending = "PEND";
inline constexpr const char* PanelPass = "PASS";
inline constexpr const char* PanelFail = "FAIL";

// The text of every refusal that needs the wall's facing unit.
inline constexpr const char* NoFacingUnitMessage = "The wall has no facing unit";

class TBaseWallPanel : public TLmDomain {
public:
    enum : int {
        colLeftSide = 1,
        colRightSide,
        colTop,
        colBottom,
        colHalfUnitWidth,
        colTotalCourses,
        colEmbeddedCourses,
        colMinEmbedCourses,
        colPercentEmbedCourses,
        colUpperSlopeAngle,
        colUpperSlopeCrest,
        colLiveLoad,
        colLiveOffset,
        colDeadLoad,
        colDeadOffset,
        colUniformGeoLength,
        colBottomLeftBase,
        colBottomRightBase,
        colStatus,
        colIncludeHandrail,
        colHandrailHeight,
        colHandrailDepth,
        colHandrailOffset,
        colHandrailLoad,
        colHandrailLoadY,
        colHandrailCored,
        colIncludeGuideRail,
        colGuideRailOffset,
        colGuideRailDepth,
        colGuideRailLoad,
        colFSTarget,
        colFSSeismic,
        colIncludeBarrierImpact,
        colShearPercent,
        colIncludeHeq,
        colHeq,
        colGeoGroup,
        colGroupDesc,
        colToeElev,
        colToeOfs,
        colToeAngle,
        colBSAbutment,
        colBSAbutmentWidth,
        colBSAbutmentOffset,
        colBSStripLoad,
        colBSHorzShear,
        colUseConcreteRein,
        colConcreteUnitWeight,
        colConcreteDepth,
        colIncludeVerticalForces,
        colICSEntryPoints,
        colWedges,
        colSearchLimit,
        colGSEntryPoints,
        colGSSpacing,
        colGSEntryStart,
        colGSExitStart,
        colTopRightGrade,
        colTopLeftGrade,
        colTopGrade,
        colBottomGrade,
        colSecondaryGridLength,
        colWallRef,
    };
    static const TTableDef TableDef;
    TBaseWallPanel() : TLmDomain(TableDef) {}

    double LeftSide() const { return GetFloat(colLeftSide); }
    void SetLeftSide(double v) { SetFloat(colLeftSide, v); }
    double RightSide() const { return GetFloat(colRightSide); }
    void SetRightSide(double v) { SetFloat(colRightSide, v); }
    double Top() const { return GetFloat(colTop); }
    void SetTop(double v) { SetFloat(colTop, v); }
    double Bottom() const { return GetFloat(colBottom); }
    void SetBottom(double v) { SetFloat(colBottom, v); }
    std::int32_t HalfUnitWidth() const { return GetInteger(colHalfUnitWidth); }
    void SetHalfUnitWidth(std::int32_t v) { SetInteger(colHalfUnitWidth, v); }
    std::int32_t TotalCourses() const { return GetInteger(colTotalCourses); }
    void SetTotalCourses(std::int32_t v) { SetInteger(colTotalCourses, v); }
    double EmbeddedCourses() const { return GetFloat(colEmbeddedCourses); }
    void SetEmbeddedCourses(double v) { SetFloat(colEmbeddedCourses, v); }
    double MinEmbedCourses() const { return GetFloat(colMinEmbedCourses); }
    void SetMinEmbedCourses(double v) { SetFloat(colMinEmbedCourses, v); }
    double PercentEmbedCourses() const { return GetFloat(colPercentEmbedCourses); }
    void SetPercentEmbedCourses(double v) { SetFloat(colPercentEmbedCourses, v); }
    double UpperSlopeAngle() const { return GetFloat(colUpperSlopeAngle); }
    void SetUpperSlopeAngle(double v) { SetFloat(colUpperSlopeAngle, v); }
    double UpperSlopeCrest() const { return GetFloat(colUpperSlopeCrest); }
    void SetUpperSlopeCrest(double v) { SetFloat(colUpperSlopeCrest, v); }
    double LiveLoad() const { return GetFloat(colLiveLoad); }
    void SetLiveLoad(double v) { SetFloat(colLiveLoad, v); }
    double LiveOffset() const { return GetFloat(colLiveOffset); }
    void SetLiveOffset(double v) { SetFloat(colLiveOffset, v); }
    double DeadLoad() const { return GetFloat(colDeadLoad); }
    void SetDeadLoad(double v) { SetFloat(colDeadLoad, v); }
    double DeadOffset() const { return GetFloat(colDeadOffset); }
    void SetDeadOffset(double v) { SetFloat(colDeadOffset, v); }
    bool UniformGeoLength() const { return GetBoolean(colUniformGeoLength); }
    void SetUniformGeoLength(bool v) { SetBoolean(colUniformGeoLength, v); }
    double BottomLeftBase() const { return GetFloat(colBottomLeftBase); }
    void SetBottomLeftBase(double v) { SetFloat(colBottomLeftBase, v); }
    double BottomRightBase() const { return GetFloat(colBottomRightBase); }
    void SetBottomRightBase(double v) { SetFloat(colBottomRightBase, v); }
    const std::string& Status() const { return GetString(colStatus); }
    void SetStatus(std::string_view v) { SetString(colStatus, v); }
    bool IncludeHandrail() const { return GetBoolean(colIncludeHandrail); }
    void SetIncludeHandrail(bool v) { SetBoolean(colIncludeHandrail, v); }
    double HandrailHeight() const { return GetFloat(colHandrailHeight); }
    void SetHandrailHeight(double v) { SetFloat(colHandrailHeight, v); }
    double HandrailDepth() const { return GetFloat(colHandrailDepth); }
    void SetHandrailDepth(double v) { SetFloat(colHandrailDepth, v); }
    double HandrailOffset() const { return GetFloat(colHandrailOffset); }
    void SetHandrailOffset(double v) { SetFloat(colHandrailOffset, v); }
    double HandrailLoad() const { return GetFloat(colHandrailLoad); }
    void SetHandrailLoad(double v) { SetFloat(colHandrailLoad, v); }
    double HandrailLoadY() const { return GetFloat(colHandrailLoadY); }
    void SetHandrailLoadY(double v) { SetFloat(colHandrailLoadY, v); }
    bool HandrailCored() const { return GetBoolean(colHandrailCored); }
    void SetHandrailCored(bool v) { SetBoolean(colHandrailCored, v); }
    bool IncludeGuideRail() const { return GetBoolean(colIncludeGuideRail); }
    void SetIncludeGuideRail(bool v) { SetBoolean(colIncludeGuideRail, v); }
    double GuideRailOffset() const { return GetFloat(colGuideRailOffset); }
    void SetGuideRailOffset(double v) { SetFloat(colGuideRailOffset, v); }
    double GuideRailDepth() const { return GetFloat(colGuideRailDepth); }
    void SetGuideRailDepth(double v) { SetFloat(colGuideRailDepth, v); }
    double GuideRailLoad() const { return GetFloat(colGuideRailLoad); }
    void SetGuideRailLoad(double v) { SetFloat(colGuideRailLoad, v); }
    double FSTarget() const { return GetFloat(colFSTarget); }
    void SetFSTarget(double v) { SetFloat(colFSTarget, v); }
    double FSSeismic() const { return GetFloat(colFSSeismic); }
    void SetFSSeismic(double v) { SetFloat(colFSSeismic, v); }
    bool IncludeBarrierImpact() const { return GetBoolean(colIncludeBarrierImpact); }
    void SetIncludeBarrierImpact(bool v) { SetBoolean(colIncludeBarrierImpact, v); }
    std::int32_t ShearPercent() const { return GetInteger(colShearPercent); }
    void SetShearPercent(std::int32_t v) { SetInteger(colShearPercent, v); }
    bool IncludeHeq() const { return GetBoolean(colIncludeHeq); }
    void SetIncludeHeq(bool v) { SetBoolean(colIncludeHeq, v); }
    double Heq() const { return GetFloat(colHeq); }
    void SetHeq(double v) { SetFloat(colHeq, v); }
    std::int32_t GeoGroup() const { return GetInteger(colGeoGroup); }
    void SetGeoGroup(std::int32_t v) { SetInteger(colGeoGroup, v); }
    const std::string& GroupDesc() const { return GetString(colGroupDesc); }
    void SetGroupDesc(std::string_view v) { SetString(colGroupDesc, v); }
    double ToeElev() const { return GetFloat(colToeElev); }
    void SetToeElev(double v) { SetFloat(colToeElev, v); }
    double ToeOfs() const { return GetFloat(colToeOfs); }
    void SetToeOfs(double v) { SetFloat(colToeOfs, v); }
    double ToeAngle() const { return GetFloat(colToeAngle); }
    void SetToeAngle(double v) { SetFloat(colToeAngle, v); }
    bool BSAbutment() const { return GetBoolean(colBSAbutment); }
    void SetBSAbutment(bool v) { SetBoolean(colBSAbutment, v); }
    double BSAbutmentWidth() const { return GetFloat(colBSAbutmentWidth); }
    void SetBSAbutmentWidth(double v) { SetFloat(colBSAbutmentWidth, v); }
    double BSAbutmentOffset() const { return GetFloat(colBSAbutmentOffset); }
    void SetBSAbutmentOffset(double v) { SetFloat(colBSAbutmentOffset, v); }
    double BSStripLoad() const { return GetFloat(colBSStripLoad); }
    void SetBSStripLoad(double v) { SetFloat(colBSStripLoad, v); }
    double BSHorzShear() const { return GetFloat(colBSHorzShear); }
    void SetBSHorzShear(double v) { SetFloat(colBSHorzShear, v); }
    bool UseConcreteRein() const { return GetBoolean(colUseConcreteRein); }
    void SetUseConcreteRein(bool v) { SetBoolean(colUseConcreteRein, v); }
    double ConcreteUnitWeight() const { return GetFloat(colConcreteUnitWeight); }
    void SetConcreteUnitWeight(double v) { SetFloat(colConcreteUnitWeight, v); }
    double ConcreteDepth() const { return GetFloat(colConcreteDepth); }
    void SetConcreteDepth(double v) { SetFloat(colConcreteDepth, v); }
    bool IncludeVerticalForces() const { return GetBoolean(colIncludeVerticalForces); }
    void SetIncludeVerticalForces(bool v) { SetBoolean(colIncludeVerticalForces, v); }
    std::int32_t ICSEntryPoints() const { return GetInteger(colICSEntryPoints); }
    void SetICSEntryPoints(std::int32_t v) { SetInteger(colICSEntryPoints, v); }
    std::int32_t Wedges() const { return GetInteger(colWedges); }
    void SetWedges(std::int32_t v) { SetInteger(colWedges, v); }
    std::int32_t SearchLimit() const { return GetInteger(colSearchLimit); }
    void SetSearchLimit(std::int32_t v) { SetInteger(colSearchLimit, v); }
    std::int32_t GSEntryPoints() const { return GetInteger(colGSEntryPoints); }
    void SetGSEntryPoints(std::int32_t v) { SetInteger(colGSEntryPoints, v); }
    double GSSpacing() const { return GetFloat(colGSSpacing); }
    void SetGSSpacing(double v) { SetFloat(colGSSpacing, v); }
    double GSEntryStart() const { return GetFloat(colGSEntryStart); }
    void SetGSEntryStart(double v) { SetFloat(colGSEntryStart, v); }
    double GSExitStart() const { return GetFloat(colGSExitStart); }
    void SetGSExitStart(double v) { SetFloat(colGSExitStart, v); }
    double TopRightGrade() const { return GetFloat(colTopRightGrade); }
    void SetTopRightGrade(double v) { SetFloat(colTopRightGrade, v); }
    double TopLeftGrade() const { return GetFloat(colTopLeftGrade); }
    void SetTopLeftGrade(double v) { SetFloat(colTopLeftGrade, v); }
    double TopGrade() const { return GetFloat(colTopGrade); }
    void SetTopGrade(double v) { SetFloat(colTopGrade, v); }
    double BottomGrade() const { return GetFloat(colBottomGrade); }
    void SetBottomGrade(double v) { SetFloat(colBottomGrade, v); }
    double SecondaryGridLength() const { return GetFloat(colSecondaryGridLength); }
    void SetSecondaryGridLength(double v) { SetFloat(colSecondaryGridLength, v); }

    const std::string& WallRef() const { return GetGuid(colWallRef); }
    TWall* Wall() const { return FWall; }
    void SetWall(TWall* v);

    // Layers by ascending elevation once loaded or sorted.
    TLayerList& Layers() { return FLayers; }
    const TLayerList& Layers() const { return FLayers; }
    TCourseList& Courses() { return FCourses; }
    const TCourseList& Courses() const { return FCourses; }
    TSoilLayerList& SoilLayers() { return FSoilLayers; }
    const TSoilLayerList& SoilLayers() const { return FSoilLayers; }
    TAnalysisResultList& AnalysisResults() { return FAnalysisResults; }
    const TAnalysisResultList& AnalysisResults() const { return FAnalysisResults; }
    TStabilityResultList& StabilityResults() { return FStabilityResults; }
    const TStabilityResultList& StabilityResults() const { return FStabilityResults; }
    TCalcDetailList& CalcDetails() { return FCalcDetails; }
    const TCalcDetailList& CalcDetails() const { return FCalcDetails; }

private:
    TWall* FWall = nullptr;
    TLayerList FLayers;
    TCourseList FCourses;
    TSoilLayerList FSoilLayers;
    TAnalysisResultList FAnalysisResults;
    TStabilityResultList FStabilityResults;
    TCalcDetailList FCalcDetails;
};

class TWallPanel : public TBaseWallPanel {
public:
    TWallPanel() = default;
    // Owned by awall: modified, with the wall's OID as it stands now.
    explicit TWallPanel(TWall* awall);

    // The wall's stored panels by LeftSide; each is given the wall through
    // the setter (so every loaded panel is modified) and then loaded.
    static void LoadList(TWall* awall, TWallPanelList& list, TLoadRepairs repairs = TLoadRepairs::Store);

    // Reloads layers, courses and soil layers, then applies the course rules:
    // block courses with a short unit are renumbered from 1 (the first two
    // swapped when the first is the taller), the course list is padded to
    // TotalCourses at the unit's height, and layers not yet on a course are
    // placed on the course whose top they sit on. Padding raises
    // TKeltoException when the wall has no facing unit. A stored panel that
    // any of these rules changed is saved at once (padding clears its
    // results, so it is stored pending), in one transaction; with
    // TLoadRepairs::Keep it stays changed in memory and nothing is stored.
    void Load(TLoadRepairs repairs = TLoadRepairs::Store);
    // After a failed store: a stored panel still marked changed reads its
    // row back, and drops the results it holds, which are kept in memory
    // only and were not judged on what is stored. A row it cannot read
    // (kept on screen, IOMgr Unstored) goes pending.
    void ReloadUnstored();

    // The panel row, then its new, changed and deleted courses, layers and
    // soil layers, in one transaction (a Whole one: the parts take no
    // savepoints); the deleted children leave their lists once it committed.
    // A deleted panel's row goes with every row under it.
    void Save() override;
    // Deletes the stored rows under the panel (courses, layers, soil layers,
    // results and calculation details); the lists are left as they are.
    void DeleteChildRows();
    // The saves of SaveCourses, SaveLayers and SaveSoilLayers that keep the
    // deleted children in their lists, for a caller whose transaction is
    // still open; DropDeletedChildren drops them after it committed (the
    // soil layers only when they were stored too).
    void StoreCourses();
    void StoreLayers();
    void StoreSoilLayers();
    void DropDeletedChildren(bool soilLayers = true);
    // Children not yet pointing at this panel are re-pointed, the list is
    // saved (only new, changed and deleted children are written), and the
    // deleted ones leave the list.
    void SaveCourses();
    void SaveLayers();
    void SaveSoilLayers();

    // Inserts a course numbered atindex + 1 at atindex (0..count, else
    // TKeltoException and nothing changes). Later courses keep their numbers.
    // Clears the results.
    TCourse* AddCourse(int atindex);
    // Appends a layer and clears the results.
    TLayer* AddLayer();
    // Delete the stored rows and empty the list, then clear the results. A
    // panel never saved deletes no row.
    void ClearCourses();
    void ClearLayers();
    // Empties the analysis results (deleting rows an older store may hold)
    // and the calculation lines, and marks the panel pending.
    void ClearAnalysisResults();
    // ClearAnalysisResults in two steps, for an analysis that deletes the
    // stored rows inside its own closing transaction: the lists are emptied
    // and the panel marked pending, and the answer says whether
    // ClearAnalysisResults would have deleted rows.
    bool DropAnalysisResults();
    // Deletes the analysis result rows an older store may hold for the panel.
    void DeleteStoredAnalysisResults();
    // Empties the stability results; the status stays.
    void ClearStabilityResults();
    // Results are held in memory only.
    void SaveResults() {}
    void LoadResults() {}
    // Orders the layers by their (resolved) elevation; equal ones keep
    // their order.
    void SortLayers();

    // RightSide - LeftSide.
    double Width() const { return RightSide() - LeftSide(); }
    // Top - Bottom.
    double Height() const { return Top() - Bottom(); }
    double Middle() const { return (LeftSide() + RightSide()) / 2; }
    double Area() const { return Width() * Height(); }

    // Height of the course at 0-based index crs, deleted or not; outside the
    // list the facing unit's height (TKeltoException without a unit).
    double CourseHeight(int crs) const;
    // Top of course number crs above the panel bottom: the heights of the
    // courses at indexes 0..crs-1 that are not deleted, for 0 <= crs <=
    // count. Beyond the list, the unit's height times crs (TKeltoException
    // without a unit); 0 for a negative crs.
    double ElevationAt(int crs) const;
    // Sum of CourseHeight over the 0-based indexes c1..c2; 0 when c2 < c1.
    double Distance(int c1, int c2) const;

    // (BottomLeftBase + BottomRightBase) / 2.
    double BottomAverageBase() const;
    // Embedment below the lower base corner (the right one on a tie).
    double Hemb() const;
    // Reinforcement length over effective height: the shortest layer, or
    // the unit's depth plus ConcreteDepth without layers, over the height
    // less the coping unless the coping counts in the height. Raises
    // TKeltoException when the unit is needed and missing, and when the
    // effective height is zero.
    double BaseHeightRatio() const;

    // Greatest and smallest layer Width; 0 without layers.
    double LongestLayerWidth() const;
    double ShortestLayerWidth() const;

    // Adds this panel's quantity of each wall reinforcement to the entry of
    // the same position in the wall's WallReinforcements; areas is first
    // extended with zeros to that length, and zeroed when clear. Raises
    // TKeltoException without a facing unit (nothing changes then).
    void ReinforcementAreas(std::vector<double>& areas, bool clear) const;
    // The sum of all reinforcement quantities of the panel.
    double ReinforcementArea() const;
    // Infill between the facing and the layers' ends, less the face drain;
    // 0 without layers. Raises TKeltoException when there are layers and no
    // facing unit.
    double InfillVolume() const;

private:
    // The facing unit of the panel's wall, or null.
    const TWallSRWUnit* FacingUnit() const;
    const TWallSRWUnit& RequireFacingUnit() const;
    void ClearResults();
};

} // namespace kelto
