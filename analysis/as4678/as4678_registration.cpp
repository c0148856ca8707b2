// The AS 4678 standard as the engine registers it: the standard row, its
// analysis types and its default criteria. Rows 33 and 34 keep the double
// blank of their published descriptions: stored databases hold them so.

#include "analysis/as4678/as4678_analysis.h"

namespace kelto {

namespace {

// Reinforced and conventional criteria each name their own type; atCommon marks criteria, such as
// the embedment and the load factors, shared by both analyses.
const TAnalysisTypeRegistration kAnalysisTypes[] = {
    {atConventional, "Conventional Analysis"},
    {atReinforced, "Reinforced Analysis"},
    {atCommon, "Common Criteria"},
};

// Each row gives kind, analysis type, a flag (false in every row), group, term, caption, default
// value, comparison and unit; analysis and empirical rows add a last field, among mkAlways,
// mkNever, mkPlainColumn, mkStabilitySearch, mkTwoLayers and mkBlockFacing, which factor and
// design rows leave out. One term can appear under both analysis types with different defaults:
// FSics is 1.5 for the conventional analysis and 1.3 for the reinforced one. Base sliding is
// CDRbsc there and CDRsl here. Reinforced bearing is split into CDRbc1 and CDRbc2, the minimum and
// maximum vertical load cases of the reinforced analysis. Rs, RsTop and RsBottom are upper limits
// ("<="); every other row is a lower one. Captions repeat (Glo and Glr, Gdo and Gdr), so within
// the table only the term tells such rows apart. Lengths carry mcmeter; ratios and factors carry
// mcnop.
const TCriteriaRegistration kCriteria[] = {
    {ctEmpirical, atCommon, false, "", "Hemb", "Minimum Embedment %", 0.1, ">=", mcnop, mkAlways},
    {ctEmpirical, atCommon, false, "", "Hemb2", "Minimum Embedment % over 18.4\u00b0 toe", 0.1428, ">=", mcnop,
     mkNever},
    {ctEmpirical, atCommon, false, "", "MinHemb", "Minimum Embedment", 0.15, ">=", mcmeter, mkNever},
    {ctAnalysis, atConventional, false, "External", "CDRbsc", "Base Sliding", 1.0, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "External", "CDRbc", "Bearing Capacity", 1.0, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "External", "CDRot", "Overturning", 1.0, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "External", "CDREcheck", "Echeck", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atConventional, false, "Stability", "FSics", "Internal Compound Stabilty", 1.5, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, false, "External", "CDRsl", "Base Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRbc1", "Bearing Capacity", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRbc2", "Bearing Capacity", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRot", "Overturning", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRto", "Tensile Overstress", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRpo", "Pullout", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRis", "Internal Sliding", 1.0, ">=", mcnop, mkTwoLayers},
    {ctAnalysis, atReinforced, false, "Local", "CDRconn", "Connection Strength", 1.0, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "Local", "CDRbulg", "Internal Bulging", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Stability", "FSics", "Internal Compound Stabilty", 1.3, ">=", mcnop,
     mkStabilitySearch},
    {ctEmpirical, atReinforced, false, "", "L/H Ratio", "Min. L/H Ratio", 0.7, ">=", mcnop, mkAlways},
    {ctEmpirical, atReinforced, false, "", "L", "Min. Reinforcement Length", 1.219, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "La", "Min. Anchorage Length", 0.3, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "Rs", "Max. Reinforcement Separation", 0.8128, "<=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "RsTop", "Max. multiple of Wu at top", 2.5, "<=", mcnop, mkNever},
    {ctEmpirical, atReinforced, false, "", "RsBottom", "Max. multiple of Wu at bottom", 2.5, "<=", mcnop, mkNever},
    {ctFactor, atCommon, false, "", "Glo", "Live Load Factor", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "Gdo", "Dead Load Factor (Static)", 1.25, ">=", mcnop},
    {ctFactor, atCommon, false, "", "Gdos", "Dead Load Factor (Seismic)", 1.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "Glr", "Live Load Factor", 0.0, ">=", mcnop},
    {ctFactor, atCommon, false, "", "Gdr", "Dead Load Factor (Static)", 0.8, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phietaA", "Structure Classification - Class A", 1.1, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phietaB", "Structure Classification - Class B", 1.0, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phietaC", "Structure Classification - Class C", 0.9, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phitanphi1", "Internal Friction Angle - Class 1  Controlled Fill", 0.95,
     ">=", mcnop},
    {ctFactor, atCommon, false, "", "phitanphi2", "Internal Friction Angle - Class 2  Controlled Fill", 0.9,
     ">=", mcnop},
    {ctFactor, atCommon, false, "", "phitanphi3", "Internal Friction Angle - Uncontrolled Fill", 0.75, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phitanphi4", "Internal Friction Angle - In Situ Natural Soil", 0.85, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phic1", "Cohesion - Class 1 Controlled Fill", 0.9, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phic2", "Cohesion - Class 2 Controlled Fill", 0.75, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phic3", "Cohesion - Uncontrolled Fill", 0.5, ">=", mcnop},
    {ctFactor, atCommon, false, "", "phic4", "Cohesion - In Situ Natural Soil", 0.7, ">=", mcnop},
    {ctDesign, atCommon, false, "", "RC", "Reinforced coverage ratio", 1.0, ">=", mcnop},
};

} // namespace

// The registration is a function-local static, built once on the first call (C++ guarantees that
// construction is thread-safe); every later call returns the same object.
const TStandardRegistration& AS4678Registration() {
    // Besides the identifier in braces, the two names and the library file name, it takes both
    // tables. They are namespace-scope arrays with static storage, so they last as long as the
    // registration that is given them.
    static const TStandardRegistration reg{"{411D2138-4E11-47A9-94F7-9302D493E487}",
                                           "AS4678",
                                           "AS 4678 (Australia)",
                                           "AS4678.dll",
                                           kAnalysisTypes,
                                           kCriteria};
    // The reference stays valid for the rest of the program.
    return reg;
}

} // namespace kelto
