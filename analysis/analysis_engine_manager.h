#pragma once
// Owns one analysis engine per design standard and the two stability
// searches, and answers which engine serves the open project.
//
// The domain layer never includes analysis/: at start-up the program hands
// the global data object the manager's IsLoaded, so that only standards with
// an engine are offered:
//     SRWGlobalData().SetHasEngine(manager.HasEnginePredicate());
// The global data object is freed before the manager, so the predicate
// never outlives it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"

namespace kelto {

class TICS;
class TGS;

// The internal compound and global stability searches, built elsewhere:
// each handle carries the deleter of its class.
using TICSHandle = std::unique_ptr<TICS, std::function<void(TICS*)>>;
using TGSHandle = std::unique_ptr<TGS, std::function<void(TGS*)>>;

struct TStabilitySearches {
    TICSHandle ICS;
    TGSHandle GS;
};
using TStabilitySearchFactory = std::function<TStabilitySearches()>;

// One engine of the manager: its standard code and how to make it. Making
// an engine registers its standard in the database when that lacks it.
struct TEngineTableRow {
    std::string Code;
    std::function<std::unique_ptr<TAnalysisEngine>()> Factory;
};
using TEngineTable = std::vector<TEngineTableRow>;

// The program's engines in creation order: NCMA3, AASHTO, BS8006, AS4678.
const TEngineTable& ProductionEngineTable();

class TAnalysisEngineManager {
public:
    // Creates the engines in table order (each registers its standard, so
    // the database must be open), then the searches when a factory is given.
    // An engine whose Code() differs from its row's code is a programming
    // error (std::logic_error).
    explicit TAnalysisEngineManager(const TEngineTable& table = ProductionEngineTable(),
                                    const TStabilitySearchFactory& searches = {});
    ~TAnalysisEngineManager();
    TAnalysisEngineManager(const TAnalysisEngineManager&) = delete;
    TAnalysisEngineManager& operator=(const TAnalysisEngineManager&) = delete;

    // The engine of the open project's standard. Raises TKeltoException when
    // no project is open, the project has no standard or no engine serves
    // its code: callers never get null.
    TAnalysisEngine& AnalysisEngine() const;
    // The engine for a standard code (exact, case-sensitive), or null.
    TAnalysisEngine* Engine(const std::string& code) const;
    // Whether an engine exists for a standard code (exact, case-sensitive).
    bool IsLoaded(const std::string& code) const { return Engine(code) != nullptr; }
    // IsLoaded as the global data object takes it.
    std::function<bool(const std::string&)> HasEnginePredicate() const;

    // Null until that engine exists.
    TAnalysisEngine* NCMAEngine() const { return FNCMAEngine; }
    TAnalysisEngine* AASHTOEngine() const { return FAASHTOEngine; }
    TAnalysisEngine* BS8006Engine() const { return FBS8006Engine; }
    TAnalysisEngine* AS4678Engine() const { return FAS4678Engine; }

    // Null when the manager was made without searches.
    TICS* ICS() const { return FICS.get(); }
    TGS* GS() const { return FGS.get(); }
    const std::vector<std::unique_ptr<TAnalysisEngine>>& EngineList() const { return FEngineList; }

private:
    TAnalysisEngine* FNCMAEngine = nullptr;
    TAnalysisEngine* FAASHTOEngine = nullptr;
    TAnalysisEngine* FBS8006Engine = nullptr;
    TAnalysisEngine* FAS4678Engine = nullptr;
    TICSHandle FICS;
    TGSHandle FGS;
    std::vector<std::unique_ptr<TAnalysisEngine>> FEngineList;
};

// The program's manager, set by whoever creates it (the main window; the
// seed tool makes one without searches); null otherwise.
extern TAnalysisEngineManager* GEngineManager;

} // namespace kelto
