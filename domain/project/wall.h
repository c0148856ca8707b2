#pragma once
// A retaining wall of a revision, with everything that hangs under it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/project/wall_criteria.h"

namespace kelto {

class TMarker;
class TProject;
class TRevision;
class TStation;
class TWallPanel;
class TWallReinforcement;
class TWallSoil;
class TBaseWallSRWPanel;
class TWallSRWUnit;

// What a failed store of a wall's page may have changed in memory beyond
// the rows it marked changed, and so what reads back (TWall::ReadStored).
enum class TWallReread {
    Rows,         // ReloadUnstored
    Layouts,      // and the stored panels' courses and layers, which the
                  // engines retype and mark deleted without marking the panel
    Panels,       // and the panel list: panels added or dropped in memory
    StationLists, // and the stations, markers and panels added or dropped
    Markers,      // and the markers added or dropped
    Everything    // Reread: the lists and the facing unit
};

// One row of a wall's grid-group schedule. Layer is 0 when one length
// serves every layer of the group, else the number (1-based from the bottom)
// of the top layer of the run the row describes; a Layer equal to Count is
// a run reaching down to the bottom layer.
struct TGridGroupItem {
    std::int32_t Group = 0;
    std::int32_t Layer = 0;
    std::int32_t Count = 0;
    double Width = 0.0;
    std::string Description;
};

// The unresolved value of a station measure, as AddStation writes it.
inline constexpr double kUnresolvedStation = 9999;

class TBaseWall : public TLmDomain {
public:
    enum : int {
        colTitle = 1,
        colSequence,
        colMaxLayerSeparation,
        colBaseStepCourses,
        colMinEmbedCourses,
        colPercentEmbedCourses,
        colVerticalBaseAdjust,
        colIncludeDrainage,
        colUseFaceDrain,
        colFaceThickness,
        colFaceCapDepth,
        colUseBlanketDrain,
        colBlanketThickness,
        colBlanketAtBase,
        colUseChimneyDrain,
        colChimneyThickness,
        colChimneyTopElevation,
        colBaseWidth,
        colBaseThickness,
        colIncludeSeismic,
        colSeismicPeakAccel,
        colVariableDeflect,
        colSeismicDeflectAmount,
        colIncludeICS,
        colICSEntryPoints,
        colICSRadiusPoints,
        colICSWedges,
        colVerticalForces,
        colCopingInHeight,
        colUseOmegaInWa,
        colIncludeLiveLoad,
        colBlocksFromTop,
        colCutAngle,
        colUseStationCrestInput,
        colUseStationToeInput,
        colOverlapCoping,
        colAutoGroup,
        colChimneyElevIsPC,
        colBenchWidth,
        colBSShortterm,
        colGridLayout,
        colQFactor,
        colUseFilterFabric,
        colFilterFabricLapWidth,
        colAusStructureClass,
        colAusSeismicCategory,
        colRFTemperature,
        colRFDuration,
        colPouredCoping,
        colMinCopingDepth,
        colMaxCopingDepth,
        colRevisionRef,
        colWallSRWUnitRef,
    };
    static const TTableDef TableDef;
    TBaseWall();
    ~TBaseWall() override;

    const std::string& Title() const { return GetString(colTitle); }
    void SetTitle(std::string_view v) { SetString(colTitle, v); }
    std::int32_t Sequence() const { return GetInteger(colSequence); }
    void SetSequence(std::int32_t v) { SetInteger(colSequence, v); }
    double MaxLayerSeparation() const { return GetFloat(colMaxLayerSeparation); }
    void SetMaxLayerSeparation(double v) { SetFloat(colMaxLayerSeparation, v); }
    std::int32_t BaseStepCourses() const { return GetInteger(colBaseStepCourses); }
    void SetBaseStepCourses(std::int32_t v) { SetInteger(colBaseStepCourses, v); }
    double MinEmbedCourses() const { return GetFloat(colMinEmbedCourses); }
    void SetMinEmbedCourses(double v) { SetFloat(colMinEmbedCourses, v); }
    double PercentEmbedCourses() const { return GetFloat(colPercentEmbedCourses); }
    void SetPercentEmbedCourses(double v) { SetFloat(colPercentEmbedCourses, v); }
    double VerticalBaseAdjust() const { return GetFloat(colVerticalBaseAdjust); }
    void SetVerticalBaseAdjust(double v) { SetFloat(colVerticalBaseAdjust, v); }
    bool IncludeDrainage() const { return GetBoolean(colIncludeDrainage); }
    void SetIncludeDrainage(bool v) { SetBoolean(colIncludeDrainage, v); }
    bool UseFaceDrain() const { return GetBoolean(colUseFaceDrain); }
    void SetUseFaceDrain(bool v) { SetBoolean(colUseFaceDrain, v); }
    double FaceThickness() const { return GetFloat(colFaceThickness); }
    void SetFaceThickness(double v) { SetFloat(colFaceThickness, v); }
    double FaceCapDepth() const { return GetFloat(colFaceCapDepth); }
    void SetFaceCapDepth(double v) { SetFloat(colFaceCapDepth, v); }
    bool UseBlanketDrain() const { return GetBoolean(colUseBlanketDrain); }
    void SetUseBlanketDrain(bool v) { SetBoolean(colUseBlanketDrain, v); }
    double BlanketThickness() const { return GetFloat(colBlanketThickness); }
    void SetBlanketThickness(double v) { SetFloat(colBlanketThickness, v); }
    bool BlanketAtBase() const { return GetBoolean(colBlanketAtBase); }
    void SetBlanketAtBase(bool v) { SetBoolean(colBlanketAtBase, v); }
    bool UseChimneyDrain() const { return GetBoolean(colUseChimneyDrain); }
    void SetUseChimneyDrain(bool v) { SetBoolean(colUseChimneyDrain, v); }
    double ChimneyThickness() const { return GetFloat(colChimneyThickness); }
    void SetChimneyThickness(double v) { SetFloat(colChimneyThickness, v); }
    double ChimneyTopElevation() const { return GetFloat(colChimneyTopElevation); }
    void SetChimneyTopElevation(double v) { SetFloat(colChimneyTopElevation, v); }
    double BaseWidth() const { return GetFloat(colBaseWidth); }
    void SetBaseWidth(double v) { SetFloat(colBaseWidth, v); }
    double BaseThickness() const { return GetFloat(colBaseThickness); }
    void SetBaseThickness(double v) { SetFloat(colBaseThickness, v); }
    bool IncludeSeismic() const { return GetBoolean(colIncludeSeismic); }
    void SetIncludeSeismic(bool v) { SetBoolean(colIncludeSeismic, v); }
    double SeismicPeakAccel() const { return GetFloat(colSeismicPeakAccel); }
    void SetSeismicPeakAccel(double v) { SetFloat(colSeismicPeakAccel, v); }
    bool VariableDeflect() const { return GetBoolean(colVariableDeflect); }
    void SetVariableDeflect(bool v) { SetBoolean(colVariableDeflect, v); }
    double SeismicDeflectAmount() const { return GetFloat(colSeismicDeflectAmount); }
    void SetSeismicDeflectAmount(double v) { SetFloat(colSeismicDeflectAmount, v); }
    bool IncludeICS() const { return GetBoolean(colIncludeICS); }
    void SetIncludeICS(bool v) { SetBoolean(colIncludeICS, v); }
    std::int32_t ICSEntryPoints() const { return GetInteger(colICSEntryPoints); }
    void SetICSEntryPoints(std::int32_t v) { SetInteger(colICSEntryPoints, v); }
    std::int32_t ICSRadiusPoints() const { return GetInteger(colICSRadiusPoints); }
    void SetICSRadiusPoints(std::int32_t v) { SetInteger(colICSRadiusPoints, v); }
    std::int32_t ICSWedges() const { return GetInteger(colICSWedges); }
    void SetICSWedges(std::int32_t v) { SetInteger(colICSWedges, v); }
    bool VerticalForces() const { return GetBoolean(colVerticalForces); }
    void SetVerticalForces(bool v) { SetBoolean(colVerticalForces, v); }
    bool CopingInHeight() const { return GetBoolean(colCopingInHeight); }
    void SetCopingInHeight(bool v) { SetBoolean(colCopingInHeight, v); }
    bool UseOmegaInWa() const { return GetBoolean(colUseOmegaInWa); }
    void SetUseOmegaInWa(bool v) { SetBoolean(colUseOmegaInWa, v); }
    bool IncludeLiveLoad() const { return GetBoolean(colIncludeLiveLoad); }
    void SetIncludeLiveLoad(bool v) { SetBoolean(colIncludeLiveLoad, v); }
    std::int32_t BlocksFromTop() const { return GetInteger(colBlocksFromTop); }
    void SetBlocksFromTop(std::int32_t v) { SetInteger(colBlocksFromTop, v); }
    double CutAngle() const { return GetFloat(colCutAngle); }
    void SetCutAngle(double v) { SetFloat(colCutAngle, v); }
    bool UseStationCrestInput() const { return GetBoolean(colUseStationCrestInput); }
    void SetUseStationCrestInput(bool v) { SetBoolean(colUseStationCrestInput, v); }
    bool UseStationToeInput() const { return GetBoolean(colUseStationToeInput); }
    void SetUseStationToeInput(bool v) { SetBoolean(colUseStationToeInput, v); }
    bool OverlapCoping() const { return GetBoolean(colOverlapCoping); }
    void SetOverlapCoping(bool v) { SetBoolean(colOverlapCoping, v); }
    bool AutoGroup() const { return GetBoolean(colAutoGroup); }
    void SetAutoGroup(bool v) { SetBoolean(colAutoGroup, v); }
    bool ChimneyElevIsPC() const { return GetBoolean(colChimneyElevIsPC); }
    void SetChimneyElevIsPC(bool v) { SetBoolean(colChimneyElevIsPC, v); }
    double BenchWidth() const { return GetFloat(colBenchWidth); }
    void SetBenchWidth(double v) { SetFloat(colBenchWidth, v); }
    bool BSShortterm() const { return GetBoolean(colBSShortterm); }
    void SetBSShortterm(bool v) { SetBoolean(colBSShortterm, v); }
    std::int32_t GridLayout() const { return GetInteger(colGridLayout); }
    void SetGridLayout(std::int32_t v) { SetInteger(colGridLayout, v); }
    double QFactor() const { return GetFloat(colQFactor); }
    void SetQFactor(double v) { SetFloat(colQFactor, v); }
    bool UseFilterFabric() const { return GetBoolean(colUseFilterFabric); }
    void SetUseFilterFabric(bool v) { SetBoolean(colUseFilterFabric, v); }
    double FilterFabricLapWidth() const { return GetFloat(colFilterFabricLapWidth); }
    void SetFilterFabricLapWidth(double v) { SetFloat(colFilterFabricLapWidth, v); }
    std::int32_t AusStructureClass() const { return GetInteger(colAusStructureClass); }
    void SetAusStructureClass(std::int32_t v) { SetInteger(colAusStructureClass, v); }
    std::int32_t AusSeismicCategory() const { return GetInteger(colAusSeismicCategory); }
    void SetAusSeismicCategory(std::int32_t v) { SetInteger(colAusSeismicCategory, v); }
    std::int32_t RFTemperature() const { return GetInteger(colRFTemperature); }
    void SetRFTemperature(std::int32_t v) { SetInteger(colRFTemperature, v); }
    std::int32_t RFDuration() const { return GetInteger(colRFDuration); }
    void SetRFDuration(std::int32_t v) { SetInteger(colRFDuration, v); }
    bool PouredCoping() const { return GetBoolean(colPouredCoping); }
    void SetPouredCoping(bool v) { SetBoolean(colPouredCoping, v); }
    double MinCopingDepth() const { return GetFloat(colMinCopingDepth); }
    void SetMinCopingDepth(double v) { SetFloat(colMinCopingDepth, v); }
    double MaxCopingDepth() const { return GetFloat(colMaxCopingDepth); }
    void SetMaxCopingDepth(double v) { SetFloat(colMaxCopingDepth, v); }

    TObjectList<TStation>& Stations() { return FStations; }
    const TObjectList<TStation>& Stations() const { return FStations; }
    TObjectList<TWallPanel>& WallPanels() { return FWallPanels; }
    const TObjectList<TWallPanel>& WallPanels() const { return FWallPanels; }
    TObjectList<TMarker>& Markers() { return FMarkers; }
    const TObjectList<TMarker>& Markers() const { return FMarkers; }
    TObjectList<TWallSoil>& WallSoils() { return FWallSoils; }
    const TObjectList<TWallSoil>& WallSoils() const { return FWallSoils; }
    TObjectList<TWallReinforcement>& WallReinforcements() { return FWallReinforcements; }
    const TObjectList<TWallReinforcement>& WallReinforcements() const { return FWallReinforcements; }
    // Shared: results keep the wall criterion they were judged against.
    TWallCriteriaList& WallCriterias() { return FWallCriterias; }
    const TWallCriteriaList& WallCriterias() const { return FWallCriterias; }

    const std::string& RevisionRef() const { return GetGuid(colRevisionRef); }
    TRevision* Revision() const { return FRevision; }
    void SetRevision(TRevision* v);

    const std::string& WallSRWUnitRef() const { return GetGuid(colWallSRWUnitRef); }
    // The one reference the wall owns.
    TWallSRWUnit* WallSRWUnit() const { return FWallSRWUnit.get(); }
    // Points the reference column at the owned unit's identifier, marking the
    // wall modified when that changes it (after the unit got a new identifier).
    void RelinkWallSRWUnit();

protected:
    // Takes ownership, frees a replaced unit and writes the reference.
    void AssignWallSRWUnit(std::unique_ptr<TWallSRWUnit> unit);
    // The lists and the facing unit, set aside whole while a re-read loads
    // them anew; the reference column is left as it is.
    struct THeldChildren {
        TObjectList<TStation> Stations;
        TObjectList<TMarker> Markers;
        TObjectList<TWallSoil> WallSoils;
        TObjectList<TWallReinforcement> WallReinforcements;
        TWallCriteriaList WallCriterias;
        std::unique_ptr<TWallSRWUnit> WallSRWUnit;
        // Last, so freed first: its layers point at the reinforcements.
        TObjectList<TWallPanel> WallPanels;
    };
    THeldChildren TakeChildren();
    // Frees what a re-read loaded so far and puts held back.
    void PutBackChildren(THeldChildren&& held);
    void WriteWallSRWUnitRef(const std::string& oid) { Field(colWallSRWUnitRef).SetText(oid); }

private:
    TObjectList<TStation> FStations;
    TObjectList<TWallPanel> FWallPanels;
    TObjectList<TMarker> FMarkers;
    TObjectList<TWallSoil> FWallSoils;
    TObjectList<TWallReinforcement> FWallReinforcements;
    TWallCriteriaList FWallCriterias;
    TRevision* FRevision = nullptr;
    std::unique_ptr<TWallSRWUnit> FWallSRWUnit;
};

class TWall : public TBaseWall {
public:
    TWall();
    explicit TWall(TRevision* owner);
    ~TWall() override;

    // The walls of a revision, by sequence; children are not loaded.
    static void LoadList(TRevision* revision, TObjectList<TWall>& list);

    // Loads everything under the wall; a new wall is inserted first, with
    // the Options' copies (a stored wall keeps its own). A missing soil is
    // made and the panels are mended (TWallPanel::Load): with
    // TLoadRepairs::Keep in memory only.
    void Load(TLoadRepairs repairs = TLoadRepairs::Store);
    void LoadCriteria();
    void LoadSoils(TLoadRepairs repairs = TLoadRepairs::Store);
    void LoadReinforcements();
    void LoadStations();
    void LoadMarkers();
    // Only when the list is empty.
    void LoadPanels(TLoadRepairs repairs = TLoadRepairs::Store);

    // After a failed store: the objects of the wall still marked changed
    // (the wall, its facing unit and panel types, soils, criteria,
    // reinforcements and panels, TWallPanel::ReloadUnstored) read their
    // stored rows back. One that cannot be read keeps its values and is
    // written by the next store (TIOMgr::ReadBack); the others are read.
    void ReloadUnstored();
    // After a failed store that changed the wall's lists or its facing unit
    // (panels, stations, markers, reinforcements dropped or added in memory):
    // the wall and everything under it read again from their rows, as opening
    // the project reads them, storing nothing. Pointers into the wall's lists
    // are stale then.
    void Reread();
    // The wall's stations, markers and panels read again from their rows,
    // storing nothing; the wall's own row is left as it is.
    void RereadStationLists();
    // After a failed store: what reads back depends on what the store could
    // have left ahead of the database.
    void ReadStored(TWallReread what);

    // The wall row, its facing unit with panel types, criteria and soils, in
    // one transaction: on a failure nothing is stored and every flag is as
    // before. A deleted wall is removed with everything under it.
    void Save() override;
    void SaveCriteria();
    void SaveReinforcements();
    void SaveStations();
    void SaveMarkers();
    // The panel list, then each panel's courses and layers (not its soil
    // layers), in one transaction.
    void SavePanels();

    TWallPanel* AddPanel();
    // A new panel of the wall placed right after `after` in the panel list
    // (appended when `after` is not in it); nothing is stored.
    TWallPanel* InsertPanelAfter(const TWallPanel* after);
    TMarker* AddMarker();
    TWallReinforcement* AddReinforcement();
    // A station with every measure unresolved.
    TStation* AddStation();
    // Deletes the stored panels with their courses and layers (not their
    // soil layers) and empties the list.
    void ClearPanels();
    void ClearReinforcements();
    // Deletes the stored stations and markers and empties both lists.
    void ClearStations();

    // Takes ownership of unit; on assignment a base width or thickness that
    // is not positive takes the unit's height (at least 0.1525).
    void SetWallSRWUnit(std::unique_ptr<TWallSRWUnit> unit);

    // The project of the wall's revision, or null.
    TProject* Project() const;
    // Sums of the panels' widths and areas; 0 without panels.
    double WallWidth() const;
    double WallArea() const;
    // The panel with the greatest height, the first of equals; null without panels.
    TWallPanel* TallestPanel() const;
    // The first wall criterion whose criterion's term is term (exact case).
    std::shared_ptr<TWallCriteria> FindFactor(std::string_view term) const;
    // The facing unit's panel type of that name, ignoring letter case; raises
    // when the wall has no facing unit.
    TBaseWallSRWPanel* FindPanelType(std::string_view ptype) const;
    bool StationsResolved() const;
    // True when a layer of a panel uses rein. Every panel inspected is
    // reloaded first, dropping unsaved layer and course edits.
    bool ReinInUse(const TWallReinforcement& rein);
    // Deletes every layer using rein, marks every panel pending, and saves
    // and reloads every panel, whether it used rein or not.
    void RemoveReinFromUse(const TWallReinforcement& rein);
    // Copies the other wall's five use soils onto this wall's (nothing saved).
    void CopySoils(TWall& other);
    // The settings a copied wall takes from its source (nothing saved);
    // stations, panels, markers and the stability settings stay its own.
    void CopySettings(const TWall& from);
    // Puts every panel in no group; AutoGroup stays.
    void ClearGridGroups();
    // Numbers runs of neighbouring panels with the same layers 1, 2, ...;
    // panels without layers get 0. Sets AutoGroup; nothing is saved.
    virtual void CalcGridGroups();
    // Whether selection (one entry per panel in list order) selects a panel;
    // entries beyond the panel count are ignored.
    bool IsValidPanelGroup(const std::vector<bool>& selection) const;
    // Puts the selected panels in the group of the letter group ('A' is 1)
    // with description, after dropping automatic groups, and saves the wall
    // and its panels. False, with nothing changed, for no selection or a
    // group that does not start with a letter 'A' to 'Z'.
    virtual bool AssignPanelGroup(const std::vector<bool>& selection, std::string_view group,
                                  std::string_view description);
    // One schedule per run of panels in one group, from the panel of the run
    // with the most layers; rows of equal layer lengths from the top down.
    void ReportGridGroups(std::vector<TGridGroupItem>& list) const;

    // Deletes the stored rows of the wall and of everything under it, in one
    // transaction, then empties the panel, station and marker lists.
    void DeleteWithChildren();

    TWallSoil* ReinforcedWallSoil() const { return FReinforcedWallSoil; }
    TWallSoil* RetainedWallSoil() const { return FRetainedWallSoil; }
    TWallSoil* FoundationWallSoil() const { return FFoundationWallSoil; }
    TWallSoil* BaseWallSoil() const { return FBaseWallSoil; }
    TWallSoil* DrainageWallSoil() const { return FDrainageWallSoil; }

private:
    void LoadWallSRWUnit();
    void SaveSoils();
    // Deletes the stored panels with their courses, layers and soil layers.
    void DeletePanelRows();
    // The statements of DeleteWithChildren, in one transaction.
    void DeleteRows();
    // Whether the shorter layer list matches the other's top layers one for
    // one: same product reference and length within the tolerance.
    static bool SameGridLayout(const TWallPanel& a, const TWallPanel& b);

    TWallSoil* FReinforcedWallSoil = nullptr;
    TWallSoil* FRetainedWallSoil = nullptr;
    TWallSoil* FFoundationWallSoil = nullptr;
    TWallSoil* FBaseWallSoil = nullptr;
    TWallSoil* FDrainageWallSoil = nullptr;
};

} // namespace kelto
