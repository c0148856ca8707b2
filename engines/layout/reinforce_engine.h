#pragma once
// The interface of the reinforcement layout engines and the rules the three
// share: the required layer length, the lengthening steps, the product
// order, the layout loop with its failure categories, and the width clean-up.
// The engines keep no stored data of their own: layers reach the database
// only through the panel's ClearLayers/SaveLayers and a layer's Save.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

class TWall;
class TWallPanel;
class TWallReinforcement;
class TWallSRWUnit;
class TLayer;

// How a layout engine reaches the current design-code engine; raises
// TKeltoException when the project's standard has none.
using TAnalysisEngineAccess = std::function<TAnalysisEngine&()>;

inline constexpr const char* NoPanelForReinforcementMessage = "Unable to find panel for reinforcement!";
inline constexpr const char* NoSRWUnitSelectedMessage = "No SRW Unit has been selected for this Wall";
inline constexpr const char* NoReinforcementTypeMessage = "No reinforcement type has been selected for this Wall";
inline constexpr const char* GenerationFailedMessage =
    "Generation failed, unable to resolve one or more errors. See Full Details";

// The refusal of a layout or an edit that would leave a panel more
// reinforcement layers than a project file carries (kMaxPanelLayers): how
// many it would come to, and what to do instead.
std::string TooManyLayersMessage(std::size_t needed, const std::string& remedy);
// The remedy of a grid edit past the limit.
inline constexpr const char* RemoveLayersFirstText = "Remove layers from other courses first.";

// A failed analysis result as classified right after the analysis: the
// handlers change the layers and so clear the panel's results while the
// pass is still working through them.
struct TFailedResult {
    bool Seismic = false;
    int LayerNumber = 0;
    int CourseNumber = 0;
    bool Empirical = false;
    bool CrestToppling = false;
    bool External = false;
    bool Internal = false;
    bool InternalSliding = false;
    bool Pullout = false;
    bool GeoInternal = false;
    bool ConnectionStrength = false;
    bool TensileOverstress = false;
};

class TReinforceEngine {
public:
    explicit TReinforceEngine(TAnalysisEngineAccess access);
    virtual ~TReinforceEngine();
    TReinforceEngine(const TReinforceEngine&) = delete;
    TReinforceEngine& operator=(const TReinforceEngine&) = delete;

    virtual bool InsertLayer(int index) = 0;
    virtual void OptimizeLayers(int startat, int spacing) = 0;
    // acourse: zero-based course index; the layer lies on top of it.
    virtual bool AddGrid(TWallPanel& apnl, int acourse, TWallReinforcement* arein, double alen) = 0;
    virtual bool RemoveGrid(TWallPanel& apnl, int acourse) = 0;
    virtual bool ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int startat) = 0;
    // course: course number (from 1). Prepares the analysis engine for pnl
    // first, so the failure plane is pnl's own.
    virtual double CalcReinforcementLength(TWall& wall, TWallPanel& pnl, int course, bool minonly);

    // The products of the last layout, weakest first (empty between layouts).
    const std::vector<TWallReinforcement*>& Reinlist() const { return FReinlist; }

    // The layers apnl holds once RemoveGrid has run on each course index of
    // removed and then AddGrid on each of added, worked out without changing
    // anything: an edit of several steps is refused before its first step
    // when it would pass kMaxPanelLayers. This engine's grid edits add
    // nothing.
    virtual std::size_t LayersAfterGridEdit(TWallPanel& apnl, const std::vector<int>& removed,
                                            const std::vector<int>& added);

protected:
    // The layers of pnl that are not marked deleted: what it stores.
    static std::size_t LiveLayers(const TWallPanel& pnl);
    // Raises TooManyLayersMessage when needed passes kMaxPanelLayers.
    static void RefuseLayersPast(std::size_t needed, const std::string& remedy);

    // Fetches the current design-code engine into AnalysisEngine.
    TAnalysisEngine& FetchEngine();
    // The wall's facing unit, refusing a wall without one or with a unit
    // height that is not positive.
    static const TWallSRWUnit& RequireUnit(const TWall* wall);
    // Binds wall and panel and lets the analysis engine prepare the panel.
    void PreparePanel(TWall& wall, TWallPanel& pnl);

    // Replaces the product list by the wall's products ordered by their
    // long-term design strength (stable; NaN last).
    void GetReinforcements();
    // Position of a product in the product list, -1 when absent.
    int ProductPosition(const TWallReinforcement* wr) const;

    // The length rule on the prepared panel, without preparing it again.
    double RequiredLength(int course, bool minonly);
    // A layer a first layout places, before any is made.
    struct TPlannedLayer {
        int Course;
        double Elevation;
    };
    // Replaces the panel's layers by the planned ones, each of the strongest
    // product at the shortest length its course allows.
    void PlaceLayers(const std::vector<TPlannedLayer>& plan);
    // 0.5 ft or 0.2 m, by the display system.
    static double LengtheningStep();
    static bool ImperialDisplay();

    // Remedy for external failures. True when the bottom layer was lengthened.
    bool LengthenAll();
    // The shared first remedy of FixLayerFailure: lengthens the layer at
    // position index below the 2H limit (true), else false.
    bool LengthenLayer(int index);
    // Every layer at least as long as the one below it, or all at the
    // longest width when uniform.
    void CleanUpWidths();

    // How a layout loop ended: the panel passed, a handler set the stop
    // flag, or a pass would have started from a state seen before (or the
    // pass cap was reached).
    enum class TLoopEnd { Passed, Stopped, Repeated };
    TLoopEnd RunLayoutLoop(int bias);
    // Order of the analysis results before they are classified.
    virtual void SortResults() = 0;
    // Engine-specific handlers of the loop. Each returns whether it fixed
    // something; the loop assigns the flags.
    virtual bool HandleCrestToppling(const TFailedResult& r) = 0;
    virtual bool FixLayerFailure(const TFailedResult& r, int bias) = 0;
    // Connection strength and tensile overstress, given the failed results
    // of one kind (seismic or static); handled: whether any result was
    // treated (a category without one leaves the flags alone).
    virtual bool HandleConnection(const std::vector<TFailedResult>& list, int bias, bool& handled) = 0;
    virtual bool HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) = 0;
    // Run at the end of every pass before the layers are saved.
    virtual void AfterPass() {}

    TWall* FWall = nullptr;
    TWallPanel* FPanel = nullptr;
    TAnalysisEngine* AnalysisEngine = nullptr;
    std::vector<TWallReinforcement*> FReinlist;

private:
    std::vector<TFailedResult> ClassifyFailures() const;
    std::string LayoutState(bool stop);

    TAnalysisEngineAccess FAccess;
};

// A generation is one transaction: the passes of a panel's layout save the
// layers and the results over and over, and each of those saves, a
// savepoint inside it, no longer waits for the disk on its own. A caller
// that lays out several panels opens one around all of them; each panel's
// own then nests in it as a savepoint. It commits on every way out, an
// unresolved layout or a fault included, so the passes keep what they
// stored as they did when each save committed by itself.
//
// SQLite may end the transaction itself (a full disk, an interrupt): the
// earlier passes' saves are gone with it, and rows the passes deleted are
// back. The outermost generation then stores every panel it covered afresh
// as it stands in memory, each in a transaction of its own, so the stored
// wall is again the one on show. Without a database (no IO manager) it does
// nothing.
class TGenerationTransaction {
public:
    TGenerationTransaction();
    // The generation of one panel, which the outermost generation stores
    // afresh when SQLite ended the transaction.
    explicit TGenerationTransaction(TWallPanel& panel);
    // Commits what is still open; a failure here, while a fault unwinds, is
    // dropped for the fault's sake.
    ~TGenerationTransaction();
    TGenerationTransaction(const TGenerationTransaction&) = delete;
    TGenerationTransaction& operator=(const TGenerationTransaction&) = delete;

    // Commits, raising a failure to commit or to store a panel afresh.
    void Commit();

private:
    void StoreCoveredPanels();

    std::optional<TTransaction> FTransaction;
    // The generation that encloses this one on this thread, or null.
    TGenerationTransaction* FOuter = nullptr;
    bool FDone = false;
    // Outermost only: the panels laid out inside it, in order.
    std::vector<TWallPanel*> FPanels;
};

// Clears the product list on every way out of an operation: it does not own
// its items, and the wall may go away after the operation.
class TReinlistScope {
public:
    explicit TReinlistScope(std::vector<TWallReinforcement*>& list) : FList(list) {}
    ~TReinlistScope() { FList.clear(); }
    TReinlistScope(const TReinlistScope&) = delete;
    TReinlistScope& operator=(const TReinlistScope&) = delete;

private:
    std::vector<TWallReinforcement*>& FList;
};

} // namespace kelto
