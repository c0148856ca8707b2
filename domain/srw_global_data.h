#pragma once
// What the whole program shares while it runs: the catalogue, the options,
// the current project, wall and panel, and the panelizer. One object,
// reached through SRWGlobalData().

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/default_soil.h"
#include "domain/persistence/object_list.h"
#include "domain/catalogue/option.h"
#include "domain/catalogue/project_template.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/soil.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall_limits.h"

namespace kelto {

class TBasePanelizer;
class TBaseWall;
class TProject;
class TWall;

// One row of the project chooser.
struct TProjectSelection {
    std::string OID;
    std::string Name;
    std::string Site;
    TDateTime CreationDate = 0;
    TDateTime ModifyDate = 0;
};

class TSRWGlobalData {
public:
    // Whether an analysis engine exists for a standard's code. The program
    // sets it at start-up to the engine manager's IsLoaded
    // (TAnalysisEngineManager::HasEnginePredicate); the domain layer knows
    // nothing of the engines.
    using THasEngine = std::function<bool(const std::string& code)>;
    // Makes one panelizer; the handle carries its own deleter.
    using TPanelizerFactory = std::function<std::shared_ptr<TBasePanelizer>()>;

    explicit TSRWGlobalData(THasEngine hasEngine = {}, const TPanelizerFactory& panelizerFactory = {});
    ~TSRWGlobalData();
    TSRWGlobalData(const TSRWGlobalData&) = delete;
    TSRWGlobalData& operator=(const TSRWGlobalData&) = delete;

    void SetHasEngine(THasEngine hasEngine) { FHasEngine = std::move(hasEngine); }
    // The standard panelizer, for every facing-unit type without one of its
    // own.
    void SetPanelizerFactory(const TPanelizerFactory& factory);
    // The panelizers of the two precast systems: unit type 1 (named panel
    // pieces) and unit type 5.
    void SetPrecastPanelizerFactories(const TPanelizerFactory& welvane, const TPanelizerFactory& undalith);

    // Catalogue lists, in catalogue order.
    TObjectList<TSRWUnit>& SRWUnits() { return FSRWUnits; }
    TObjectList<TReinforcement>& Reinforcements() { return FReinforcements; }
    TObjectList<TSoil>& Soils() { return FSoils; }
    TObjectList<TDefaultSoil>& DefaultSoils() { return FDefaultSoils; }
    TStandardList& Standards() { return FStandards; }
    TProjectTemplateList& Templates() { return FTemplates; }
    TOptionList& Options() { return FOptions; }

    // Fills everything from the database: options, soils, facing units with
    // their panel types, products, the standards that have an engine,
    // default soils (one per use) and templates.
    void Load();
    void LoadOptions();
    // After a failed store of the options: they read again, and the current
    // project reads back what is still marked changed.
    void ReloadUnstored();
    // Stores the option rows in one transaction.
    void SaveOptions();
    // Stores the default soils in one transaction. On a failure each reads
    // its row back and points at the soil that row names (none when that
    // soil is gone), before the failure passes on.
    void SaveDefaultSoils();
    // The first option whose key matches, in any letter case; null when none.
    TOption* FindOption(std::string_view key) const;
    TDefaultSoil* DefaultSoilByUse(std::string_view use) const;
    TSRWUnit* SRWByName(std::string_view name) const;
    // The panelizer for the wall's facing-unit type: the precast systems'
    // own for types 1 and 5, the standard one otherwise; null when the one
    // due was never made. Raises without a unit.
    TBasePanelizer* GetPanelizer(const TWall& wall) const;

    // Client queries on the database. Clients match in any letter case.
    void UniqueClients(std::vector<std::string>& list) const;
    void ProjectsByClient(const std::string& client, std::vector<TProjectSelection>& list) const;
    // Deletes the client's projects and every row under them, in one
    // transaction: all of it, or nothing.
    void DeleteProjectsForClient(const std::string& client) const;
    // The same keeping the project keepOid; true when it was the client's
    // and so was kept.
    bool DeleteProjectsForClient(const std::string& client, const std::string& keepOid) const;
    // One project and every row under it, in one transaction; nothing for
    // an identifier that names no project.
    void DeleteProject(const std::string& oid) const;

    // The open project, wall and panel (not owned).
    TProject* CurrentProject() const { return FCurrentProject; }
    void SetCurrentProject(TProject* value) { FCurrentProject = value; }
    TWall* CurrentWall() const { return FCurrentWall; }
    void SetCurrentWall(TWall* value) { FCurrentWall = value; }
    // Pages may store -1 for "no panel".
    int PanelIndex() const { return FPanelIndex; }
    void SetPanelIndex(int value) { FPanelIndex = value; }

    // Option values; every wall copies the vertical forces, wedges and entry
    // points when it loads. The two counts are kept from 1 to what the
    // searches take, so no wall takes one a project file cannot carry.
    bool VerticalForcesOption() const { return FVerticalForcesOption; }
    void SetVerticalForcesOption(bool value) { FVerticalForcesOption = value; }
    bool PassivePressureOption() const { return FPassivePressureOption; }
    void SetPassivePressureOption(bool value) { FPassivePressureOption = value; }
    int ICSWedges() const { return FICSWedges; }
    void SetICSWedges(int value) { FICSWedges = std::clamp(value, 1, kMaxSearchWedges); }
    int ICSEntryPoints() const { return FICSEntryPoints; }
    void SetICSEntryPoints(int value) { FICSEntryPoints = std::clamp(value, 1, kMaxSearchEntryPoints); }
    const std::string& ProjectRoot() const { return FProjectRoot; }
    void SetProjectRoot(const std::string& value) { FProjectRoot = value; }
    const std::string& CompanyName() const { return FCompanyName; }
    void SetCompanyName(const std::string& value) { FCompanyName = value; }
    const std::string& CompanyAddress() const { return FCompanyAddress; }
    void SetCompanyAddress(const std::string& value) { FCompanyAddress = value; }
    const std::string& CompanyLogo() const { return FCompanyLogo; }
    void SetCompanyLogo(const std::string& value) { FCompanyLogo = value; }

private:
    // After a failed store of the default soils.
    void LinkStoredDefaults();
    TObjectList<TSRWUnit> FSRWUnits;
    TObjectList<TReinforcement> FReinforcements;
    TObjectList<TSoil> FSoils;
    TObjectList<TDefaultSoil> FDefaultSoils;
    TStandardList FStandards;
    TProject* FCurrentProject = nullptr;
    int FPanelIndex = 0;
    int FICSWedges = 20;
    bool FVerticalForcesOption = false;
    bool FPassivePressureOption = false;
    int FICSEntryPoints = 20;
    std::string FProjectRoot;
    std::string FCompanyName;
    std::string FCompanyAddress;
    std::string FCompanyLogo;
    std::shared_ptr<TBasePanelizer> FStandardPanelizer;
    std::shared_ptr<TBasePanelizer> FWVPanelizer;
    std::shared_ptr<TBasePanelizer> FUDPanelizer;
    TOptionList FOptions;
    TWall* FCurrentWall = nullptr;
    TProjectTemplateList FTemplates;
    THasEngine FHasEngine;
};

// The process-wide global data object. Raises TKeltoException while none is
// set, so that a missing start-up step is reported instead of followed.
TSRWGlobalData& SRWGlobalData();
bool HasSRWGlobalData();
// Set by the object's creator; null clears it. The creator keeps ownership.
void SetSRWGlobalData(TSRWGlobalData* data);

} // namespace kelto
