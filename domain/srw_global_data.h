#pragma once
// What the whole program shares while it runs: the catalogue, the options and
// the current project. One object, reached through SRWGlobalData().

#include <string>

#include "domain/default_soil.h"
#include "domain/object_list.h"
#include "domain/srw_unit.h"
#include "domain/standard.h"

namespace kelto {

class TProject;

class TSRWGlobalData {
public:
    TSRWGlobalData() = default;
    TSRWGlobalData(const TSRWGlobalData&) = delete;
    TSRWGlobalData& operator=(const TSRWGlobalData&) = delete;

    // Catalogue lists, in catalogue order.
    TObjectList<TSRWUnit>& SRWUnits() { return FSRWUnits; }
    TObjectList<TDefaultSoil>& DefaultSoils() { return FDefaultSoils; }
    TObjectList<TStandard>& Standards() { return FStandards; }

    // The open project (not owned), or null.
    TProject* CurrentProject() const { return FCurrentProject; }
    void SetCurrentProject(TProject* value) { FCurrentProject = value; }

    // Option values; every wall copies the first three when it loads.
    bool VerticalForcesOption() const { return FVerticalForcesOption; }
    void SetVerticalForcesOption(bool value) { FVerticalForcesOption = value; }
    int ICSWedges() const { return FICSWedges; }
    void SetICSWedges(int value) { FICSWedges = value; }
    int ICSEntryPoints() const { return FICSEntryPoints; }
    void SetICSEntryPoints(int value) { FICSEntryPoints = value; }
    const std::string& ProjectRoot() const { return FProjectRoot; }
    void SetProjectRoot(const std::string& value) { FProjectRoot = value; }

private:
    TObjectList<TSRWUnit> FSRWUnits;
    TObjectList<TDefaultSoil> FDefaultSoils;
    TObjectList<TStandard> FStandards;
    TProject* FCurrentProject = nullptr;
    bool FVerticalForcesOption = false;
    int FICSWedges = 20;
    int FICSEntryPoints = 20;
    std::string FProjectRoot;
};

// The process-wide global data object. Raises TKeltoException while none is
// set, so that a missing start-up step is reported instead of followed.
TSRWGlobalData& SRWGlobalData();
bool HasSRWGlobalData();
// Set by the object's creator; null clears it. The creator keeps ownership.
void SetSRWGlobalData(TSRWGlobalData* data);

} // namespace kelto
