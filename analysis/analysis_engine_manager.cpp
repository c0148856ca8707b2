/*
 * Builds the analysis engines from a table of code and factory rows, owns them in one list, and
 * keeps a direct pointer for each of the four codes it knows by name. The constructor refuses
 * duplicate codes, empty factories and engines whose Code() differs from their row, then builds
 * the two stability searches from one factory call when one is given. Lookups by code scan the
 * list, and AnalysisEngine resolves the open project's standard through the same scan.
 */
#include "analysis/analysis_engine_manager.h"

#include <stdexcept>

#include "analysis/aashto/aashto2010.h"
#include "analysis/as4678/as4678_analysis.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/project.h"
#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/standard.h"

namespace kelto {

TAnalysisEngineManager* GEngineManager = nullptr;

const TEngineTable& ProductionEngineTable() {
    // A function-local static: the rows are built once, on the first call, and every later call
    // returns the same table.
    static const TEngineTable table{
        {"NCMA3", [] { return std::unique_ptr<TAnalysisEngine>(std::make_unique<TNCMA3Analysis>()); }},
        {"AASHTO", [] { return std::unique_ptr<TAnalysisEngine>(std::make_unique<TAASHTOAnalysis>()); }},
        {"BS8006", [] { return std::make_unique<TBS8006Analysis>(); }},
        {"AS4678", [] { return std::unique_ptr<TAnalysisEngine>(std::make_unique<TAS4678Analysis>()); }},
    };
    return table;
}

TAnalysisEngineManager::TAnalysisEngineManager(const TEngineTable& table, const TStabilitySearchFactory& searches) {
    TAnalysisEngine** named[] = {&FNCMAEngine, &FAASHTOEngine, &FBS8006Engine, &FAS4678Engine};
    const char* const namedCodes[] = {"NCMA3", "AASHTO", "BS8006", "AS4678"};
    for (const TEngineTableRow& row : table) {
        // Engine scans only the engines made for earlier rows, so a repeated code is caught before
        // its second factory runs.
        if (Engine(row.Code)) throw std::logic_error("Two engines for design standard " + row.Code);
        // A row with an empty Factory yields null here, which the next check refuses.
        std::unique_ptr<TAnalysisEngine> engine = row.Factory ? row.Factory() : nullptr;
        if (!engine || engine->Code() != row.Code)
            throw std::logic_error("The engine made for design standard " + row.Code + " does not serve it");
        // The raw pointer is taken before the move, which leaves engine empty.
        TAnalysisEngine* created = engine.get();
        FEngineList.push_back(std::move(engine));
        // A code outside these four still joins FEngineList and is found by Engine, but no named
        // accessor returns it.
        for (std::size_t i = 0; i < std::size(namedCodes); ++i)
            if (row.Code == namedCodes[i]) *named[i] = created;
    }
    // With an empty factory both search handles stay null.
    if (searches) {
        TStabilitySearches made = searches();
        FICS = std::move(made.ICS);
        FGS = std::move(made.GS);
    }
}

TAnalysisEngineManager::~TAnalysisEngineManager() {
    // The engines first (each with its glossary and log), then the internal
    // compound search, then the global one. Written out because members die
    // in reverse declaration order, which is not this one.
    FNCMAEngine = FAASHTOEngine = FBS8006Engine = FAS4678Engine = nullptr;
    while (!FEngineList.empty()) FEngineList.pop_back();
    FICS.reset();
    FGS.reset();
}

TAnalysisEngine* TAnalysisEngineManager::Engine(const std::string& code) const {
    for (const auto& engine : FEngineList)
        if (engine->Code() == code) return engine.get();
    return nullptr;
}

TAnalysisEngine& TAnalysisEngineManager::AnalysisEngine() const {
    const TProject* project = SRWGlobalData().CurrentProject();
    if (!project) throw TKeltoException("No project is open");
    if (!project->Standard()) throw TKeltoException("The project has no design standard");
    const std::string& code = project->Standard()->Code();
    TAnalysisEngine* engine = Engine(code);
    if (!engine) throw TKeltoException("No analysis engine for design standard " + code);
    return *engine;
}

std::function<bool(const std::string&)> TAnalysisEngineManager::HasEnginePredicate() const {
    // The lambda captures this, so it answers only while this manager exists.
    return [this](const std::string& code) { return IsLoaded(code); };
}

} // namespace kelto
