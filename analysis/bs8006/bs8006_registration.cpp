// The rows the BS 8006 engine writes into the database: its standard, its
// three analysis types and its default criteria. The factor rows double as
// the defaults the engine falls back on for a factor a wall lacks.

#include <memory>

#include "analysis/bs8006/bs8006_analysis.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/standard.h"

namespace kelto {

namespace {

// The three analysis types the standard is written with. The conventional checks report under
// atConventional, except the embedment ratio, which goes to atCommon under "Hemb". The reinforced
// rows of the criteria table refer to atReinforced.
const TAnalysisTypeRegistration kAnalysisTypes[] = {
    {atCommon, "Common Criteria"},
    {atConventional, "Conventional Analysis"},
    {atReinforced, "Reinforced Analysis"},
};

// Checks, then empirical limits, then partial factors. Terms and
// descriptions are stored byte for byte as users' databases already hold
// them, misspellings and the blank in "CDRsl1cs C" included.
const TCriteriaRegistration kCriteria[] = {
    {ctAnalysis, atConventional, false, "External", "CDRslding1cA", "Base Sliding 1A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRslding1cB", "Base Sliding 1B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRslding1cC", "Base Sliding 1C", 1, ">=", mcnop, mkNever},
    {ctAnalysis, atConventional, false, "External", "CDRotcA", "Overturning A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRotcB", "Overturning B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRbcAstc", "Bearing Capacity short term A", 1, ">=", mcnop,
     mkShortTerm},
    {ctAnalysis, atConventional, false, "External", "CDRbcBstc", "Bearing Capacity short term B", 1, ">=", mcnop,
     mkShortTerm},
    {ctAnalysis, atConventional, false, "External", "CDRbcAltc", "Bearing Capacity long term A", 1, ">=", mcnop,
     mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRbcBltc", "Bearing Capacity long term B", 1, ">=", mcnop,
     mkAlways},
    {ctAnalysis, atConventional, false, "Internal", "CDRisAci", "Internal Sliding A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "Internal", "CDRisBci", "Internal Sliding B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "External", "CDRsl1csA", "Base Sliding 1A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "External", "CDRsl1csB", "Base Sliding 1B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "External", "CDRsl1cs C", "Base Sliding 1C", 1, ">=", mcnop, mkNever},
    {ctAnalysis, atConventional, true, "External", "CDRotcs", "Overturning", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "External", "CDRbccseisst", "Bearing Capacity short term", 1, ">=", mcnop,
     mkShortTerm},
    {ctAnalysis, atConventional, true, "External", "CDRbccseislt", "Bearing Capacity long term", 1, ">=", mcnop,
     mkAlways},
    {ctAnalysis, atConventional, true, "Internal", "CDRiscseisi", "Internal Sliding", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "Stability", "FSics", "Internal Compound Stabilty", 1.5, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atConventional, true, "Stability", "FSicsseismic", "Internal Compound Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atConventional, false, "Stability", "FSGlobal", "Global Stabilty", 1.5, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atConventional, true, "Stability", "FSGlobalSeismic", "Global Stabilty", 1.3, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, false, "External", "CDRsl1A", "Base Sliding 1A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRsl1B", "Base Sliding 1B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRsl1C", "Base Sliding 1C", 1, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, false, "External", "CDRsl2A", "Base Sliding 2A", 1, ">=", mcnop, mkBaseGrid},
    {ctAnalysis, atReinforced, false, "External", "CDRsl2B", "Base Sliding 2B", 1, ">=", mcnop, mkBaseGrid},
    {ctAnalysis, atReinforced, false, "External", "CDRsl2C", "Base Sliding 2C", 1, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, false, "External", "CDRsl3A", "Base Sliding 3A", 1, ">=", mcnop, mkShortTerm},
    {ctAnalysis, atReinforced, false, "External", "CDRsl3B", "Base Sliding 3B", 1, ">=", mcnop, mkShortTerm},
    {ctAnalysis, atReinforced, false, "External", "CDRsl3C", "Base Sliding 3C", 1, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, false, "External", "CDRsl4A", "Base Sliding 4A", 1, ">=", mcnop,
     mkShortTerm | mkBaseGrid},
    {ctAnalysis, atReinforced, false, "External", "CDRsl4B", "Base Sliding 4B", 1, ">=", mcnop,
     mkShortTerm | mkBaseGrid},
    {ctAnalysis, atReinforced, false, "External", "CDRsl4C", "Base Sliding 4C", 1, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, false, "External", "CDRbcstA", "Bearing Capacity short term A", 1, ">=", mcnop,
     mkShortTerm},
    {ctAnalysis, atReinforced, false, "External", "CDRbcstB", "Bearing Capacity short term B", 1, ">=", mcnop,
     mkShortTerm},
    {ctAnalysis, atReinforced, false, "External", "CDRbcltA", "Bearing Capacity long term A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRbcltB", "Bearing Capacity long term B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRotA", "Overturning A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRotB", "Overturning B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRotC", "Overturning C", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRtoA", "Tensile Overstress A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRtoB", "Tensile Overstress B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRpoA", "Pullout A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRpoB", "Pullout B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRintslA", "Internal Sliding A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRintslB", "Internal Sliding B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Local", "CDRcsA", "Connection Strength A", 1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "Local", "CDRcsB", "Connection Strength B", 1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "External", "CDRctA", "Crest Toppling A", 1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "External", "CDRctB", "Crest Toppling B", 1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, true, "External", "CDRslAseis", "Base Sliding 1", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "External", "CDRslBseis", "Base Sliding 2", 1, ">=", mcnop, mkBaseGrid},
    {ctAnalysis, atReinforced, true, "External", "CDRbcseis", "Bearing Capacity", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "External", "CDRotseis", "Overturning", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRtoAseis", "Tensile Overstress A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRtoBseis", "Tensile Overstress B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRpoAseis", "Pullout A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRpoBseis", "Pullout B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRintslAseis", "Internal Sliding A", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRintslBseis", "Internal Sliding B", 1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Local", "CDRcsAseis", "Connection Strength A", 1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, true, "Local", "CDRcsBseis", "Connection Strength B", 1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "Stability", "FSics", "Internal Compound Stabilty", 1.3, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, true, "Stability", "FSicsseismic", "Internal Compound Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, false, "Stability", "FSGlobal", "Global Stabilty", 1.3, ">=", mcnop, mkStabilitySearch},
    {ctAnalysis, atReinforced, true, "Stability", "FSGlobalSeismic", "Global Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctEmpirical, atCommon, false, "", "MinHemb", "Minimum Embedment", 0.45, ">=", mcmeter, mkNever},
    {ctEmpirical, atCommon, false, "", "Hemb", "Minimum Embedment %", 0.05, ">=", mcnop, mkAlways},
    {ctEmpirical, atCommon, false, "", "HembAbut", "Minimum Embedment (abutments) %", 0.1, ">=", mcnop, mkNever},
    {ctEmpirical, atCommon, false, "", "Hemb18", "Minimum Embedment % over 18.4° toe", 0.1, ">=", mcnop, mkNever},
    {ctEmpirical, atCommon, false, "", "Hemb26", "Minimum Embedment % over 26.5° toe", 0.1428, ">=", mcnop, mkNever},
    {ctEmpirical, atCommon, false, "", "Hemb34", "Minimum Embedment % over 34° toe", 0.2, ">=", mcnop, mkNever},
    {ctEmpirical, atCommon, false, "", "HembF", "Minimum Embedment Factor", 0.00135, ">=", mcnop, mkNever},
    {ctEmpirical, atCommon, false, "", "HembFA", "Minimum Embedment Factor (abutments)", 0.00135, ">=", mcnop, mkNever},
    {ctEmpirical, atCommon, false, "", "HembF18", "Minimum Embedment Factor over 18.4° toe", 0.0027, ">=", mcnop,
     mkNever},
    {ctEmpirical, atCommon, false, "", "HembF26", "Minimum Embedment Factor over 26.5° toe", 0.004, ">=", mcnop,
     mkNever},
    {ctEmpirical, atCommon, false, "", "HembF34", "Minimum Embedment Factor over 34° toe", 0.0059, ">=", mcnop,
     mkNever},
    {ctEmpirical, atReinforced, false, "", "L/H Ratio", "Min. L/H Ratio", 0.7, ">=", mcnop, mkAlways},
    {ctEmpirical, atReinforced, false, "", "L", "Min. Reinforcement Length", 3, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "La", "Min. Anchorage Length", 0.30478, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "Rs", "Max. Reinforcement Separation", 0.8128, "<=", mcmeter, mkTwoLayers},
    {ctEmpirical, atReinforced, false, "", "RsTop", "Max. multiple of Wu at top", 1.5, "<=", mcnop, mkNever},
    {ctEmpirical, atReinforced, false, "", "RsBottom", "Max. multiple of Wu at bottom", 1, "<=", mcnop, mkNever},
    {ctFactor, atCommon, false, "", "fn2", "Category of Structure Depending on Ramification of Failure", 1,
     ">=", mcnop},
    {ctFactor, atCommon, false, "", "fn3", "Category of Structure Depending on Ramification of Failure", 1.1,
     ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmsΦA", "Soil Material Factors applied to Φp", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmsΦB", "Soil Material Factors applied to Φp", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmsΦC", "Soil Material Factors applied to Φp", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmscA", "Soil Material Factors applied to c'", 1.6, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmscB", "Soil Material Factors applied to c'", 1.6, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmscC", "Soil Material Factors applied to c'", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmscuA", "Soil Material Factors applied to cu", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmscuB", "Soil Material Factors applied to cu", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmscuC", "Soil Material Factors applied to cu", 1, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fsA", "Sliding Across Surface of Reinforcement", 1.3, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fsB", "Sliding Across Surface of Reinforcement", 1.3, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fsC", "Sliding Across Surface of Reinforcement", 1, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fpA", "Pullout Resistance of Reinforcement", 1.3, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fpB", "Pullout Resistance of Reinforcement", 1.3, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fpC", "Pullout Resistance of Reinforcement", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmsbcA", "Foundation Bearing Capcity: to be applied to qult", 1.35, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fmsbcB", "Foundation Bearing Capcity: to be applied to qult", 1.35, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsrA", "Mass of Reinforced Soil Body", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsrB", "Mass of Reinforced Soil Body", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsrC", "Mass of Reinforced Soil Body", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsbA",
     "Mass of the backfill on the reinforced Soil, mass of wall for conventional", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsbB",
     "Mass of the backfill on the reinforced Soil, mass of wall for conventional", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsbC",
     "Mass of the backfill on the reinforced Soil, mass of wall for conventional", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffseA", "Earth Pressure behind the Structure", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffseB", "Earth Pressure behind the Structure", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffseC", "Earth Pressure behind the Structure", 1, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fqoA", "Traffic Load: On reinforced soil block", 1.5, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fqoB", "Traffic Load: On reinforced soil block", 0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fqoC", "Traffic Load: On reinforced soil block", 0, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbA", "Traffic Load: Behind reinforced soil block", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbB", "Traffic Load: Behind reinforced soil block", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbC", "Traffic Load: Behind reinforced soil block", 0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fdoA", "Dead Load: On reinforced soil block", 1.2, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fdoB", "Dead Load: On reinforced soil block", 0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "fdoC", "Dead Load: On reinforced soil block", 0, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fdbA", "Dead Load: Behind reinforced soil block", 1.2, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fdbB", "Dead Load: Behind reinforced soil block", 1.2, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fdbC", "Dead Load: Behind reinforced soil block", 0, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffbr1A", "Dead Load of Bridge and Bank Seat", 1.2, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffbr1B", "Dead Load of Bridge and Bank Seat", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffbr1C", "Dead Load of Bridge and Bank Seat", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsbr2A", "Backfill Pressure Behind the Bank Seat", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsbr2B", "Backfill Pressure Behind the Bank Seat", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "ffsbr2C", "Backfill Pressure Behind the Bank Seat", 1, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "ffcA", "Horizontal Loads due to Creep and Shrinkage", 1.2, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "ffcB", "Horizontal Loads due to Creep and Shrinkage", 1.2, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "ffcC", "Horizontal Loads due to Creep and Shrinkage", 1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbv1A", "Bridge Vertical Live Load", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbv1B", "Bridge Vertical Live Load", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbv2A", "Bridge Vertical Live Load", 1.3, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbv2B", "Bridge Vertical Live Load", 1.3, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbr1A", "Braking Dynamic Load", 1.25, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbr1B", "Braking Dynamic Load", 1.25, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbr2A", "Braking Dynamic Load", 1.1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqbr2B", "Braking Dynamic Load", 1.1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqTA", "Temperature Effects", 1.3, ">=", mcnop},
    {ctFactor, atCommon, false, "", "fqTB", "Temperature Effects", 1.3, ">=", mcnop},
    {ctFactor, atCommon, true, "", "ffEQ", "Earth Pressure Behind Structure - based on AASHTO", 1, ">=", mcnop},
    {ctFactor, atCommon, true, "", "fmsbcEQ", "Foundation Bearing Capacity", 1.3, ">=", mcnop},
    {ctFactor, atCommon, true, "", "ffscombEQ", "Combination Factor for Static / Seismic Loading", 1.2, ">=", mcnop},
};

// The record handed to kelto::RegisterStandard: an identifier string, the code "BS8006" that
// RegisterStandard searches by, a display name, a file name, and the two tables above. Each
// analysis row ties a term to a check. The conventional checks write their tests under the same
// category and term, passing true for the seismic flag (the third field) exactly on the seismic
// rows, such as "CDRotcs". A limit of 1 with ">=" asks capacity over demand to reach 1, and the
// stability rows ask between 1.1 and 1.5.
const TStandardRegistration kRegistration{
    "{411D2138-4E11-47A9-94F8-9302D493E486}",
    "BS8006",
    "British Standard 8006-1 2010",
    "bs8006.dll",
    kAnalysisTypes,
    kCriteria,
};

} // namespace

// Returns the table that RegisterStandard writes. It has static storage, so the reference stays
// valid for the whole run.
const TStandardRegistration& BS8006Registration() { return kRegistration; }

// Writes the BS 8006 rows inside one transaction and returns the standard written, or nullptr when
// a stored standard with the same code already has analysis types. A stored row without types is
// first removed with its criteria, and then the whole registration is written afresh. A standard
// not found at all is simply written.
std::unique_ptr<TStandard> TBS8006Analysis::RegisterStandard() {
    // Every step below goes through IOMgr, so a closed database is refused before anything is
    // read.
    if (!IOMgr) throw std::logic_error("A standard can only be registered with the database open");
    // The lookup, deletion and writing share this transaction, and only the path that writes
    // reaches Commit.
    TTransaction transaction(*IOMgr);
    // The code is bound to the condition as a parameter. The stored standard with code "BS8006"
    // comes back, or null when there is none.
    std::unique_ptr<TStandard> stored =
        IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {TIOValue(std::string(kRegistration.Code))}));
    if (stored) {
        // Load runs before AnalysisTypes() and Criterias() are read.
        stored->Load();
        // A standard with analysis types is the user's: never completed or
        // corrected here.
        if (!stored->AnalysisTypes().empty()) return nullptr;
        // Without analysis types the row is unusable; its criteria go with
        // it so that no row is left pointing at a standard that is gone.
        for (const auto& row : stored->Criterias()) row->SetDeleted(true);
        // The criteria are saved before the standard they point at.
        IOMgr->Save(stored->Criterias());
        stored->SetDeleted(true);
        // Saves the standard through its TLmDomain base, the one-object form beside the collection
        // form used for the criteria.
        IOMgr->Save(static_cast<TLmDomain&>(*stored));
    }
    // The kelto:: qualifier calls the free function rather than this member of the same name,
    // which would otherwise hide it.
    std::unique_ptr<TStandard> written = kelto::RegisterStandard(kRegistration);
    // Commits any deletion and the new write together. The early nullptr return never gets here.
    transaction.Commit();
    // The caller receives the standard just written.
    return written;
}

} // namespace kelto
