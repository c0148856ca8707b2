/*
 * Registers the AASHTO 2010 engine with its two analysis types and a table of criteria. Each
 * criterion row gives a kind (empirical, analysis, factor or design), the analysis type it belongs
 * to, a seismic flag, a group and a key, a label, a default value, a comparison and a unit, and
 * the empirical and analysis rows carry one more tag. The checks in the other files report under
 * these same group and key strings ("External" with "CDRbc", "Internal" with "CDRpo"), so a key
 * only names a row together with its group: "CDRsl" stands under both "External" and "Internal".
 * Both tables are compile-time constants, and AASHTORegistration is the only way to reach them.
 */
#include "analysis/aashto/aashto2010.h"

namespace kelto {

namespace {

// The conventional and reinforced types. The atCommon rows below, the two embedment limits, belong
// to neither: CheckEmpirical reports them under atCommon, and every other result in the reinforced
// checks goes under atReinforced.
constexpr TAnalysisTypeRegistration kAnalysisTypes[] = {
    {atConventional, "Conventional Analysis"},
    {atReinforced, "Reinforced Analysis"},
};

// Lengths are metres (2 ft and 8 ft rows), angles degrees.
constexpr TCriteriaRegistration kCriteria[] = {
    {ctEmpirical, atCommon, false, "", "Hemb", "Minimum Embedment %", 0.1, ">=", mcnop, mkAlways},
    {ctEmpirical, atCommon, false, "", "MinHemb", "Minimum Embedment", 0.6096, ">=", mcmeter, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRsl", "Base Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRbc", "Bearing Capacity", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "External", "CDRot", "Overturning", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "Internal", "CDRsl", "Internal Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, false, "Internal", "CDRsc", "Shear Capacity", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atConventional, false, "Stability", "FSics", "Internal Compound Stabilty", 1.3, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atConventional, true, "External", "CDRslseismic", "Base Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "External", "CDRbcseismic", "Bearing Capacity", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "External", "CDRotseismic", "Overturning", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atConventional, true, "Internal", "CDRslseismic", "Internal Sliding", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atConventional, true, "Internal", "CDRscseismic", "Shear Capacity", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atConventional, true, "Stability", "FSicsseismic", "Internal Compound Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, false, "External", "CDRsl", "Base Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRbc", "Bearing Capacity", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "CDRot", "Overturning", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRto", "Tensile Overstress", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRpo", "Pullout", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRsl", "Internal Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "CDRtoIMP", "Tensile Barrier Impact", 1.0, ">=", mcnop,
     mkBarrierImpact},
    {ctAnalysis, atReinforced, false, "Internal", "CDRpoIMP", "Pullout Barrier Impact", 1.0, ">=", mcnop,
     mkBarrierImpact},
    {ctAnalysis, atReinforced, false, "Local", "CDRcs", "Connection Strength", 1.0, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "Local", "CDRsc", "Facing Shear", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, false, "External", "CDRct", "Crest Toppling", 1.0, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "Stability", "FSics", "Internal Compound Stabilty", 1.3, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, true, "External", "CDRslseismic", "Base Sliding", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "External", "CDRbcseismic", "Bearing Capacity", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "External", "CDRotseismic", "Overturning", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRtoseismic", "Tensile Overstress", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRposeismic", "Pullout", 1.0, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "CDRslseismic", "Internal Sliding", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, true, "Local", "CDRcsseismic", "Connection Strength - Capacity", 1.0, ">=", mcnop,
     mkBlockFacing},
    {ctAnalysis, atReinforced, true, "Local", "CDRcsultseismic", "Connection Ultimate Strength", 1.0, ">=", mcnop,
     mkNever},
    {ctAnalysis, atReinforced, true, "Local", "CDRscseismic", "Facing Shear", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, true, "External", "CDRctseismic", "Crest Toppling", 1.0, ">=", mcnop, mkNever},
    {ctAnalysis, atReinforced, true, "Stability", "FSicsseismic", "Internal Compound Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctEmpirical, atReinforced, false, "", "L/H Ratio", "Min. L/H Ratio", 0.7, ">=", mcnop, mkAlways},
    {ctEmpirical, atReinforced, false, "", "L", "Min. Reinforcement Length", 2.4384, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "La", "Min. Anchorage Length", 1.0, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "Rs", "Max. Reinforcement Separation", 0.813, "<=", mcmeter, mkTwoLayers},
    {ctEmpirical, atReinforced, false, "", "RSAMin", "Min. Soil Friction Angle for Rein. Zone", 34.0, ">=", mcdeg,
     mkAlways},
    {ctEmpirical, atReinforced, false, "", "RSAMax", "Max. Soil Friction Angle for Rein. Zone", 40.0, "<=", mcdeg,
     mkAlways},
    {ctFactor, atReinforced, false, "", "EVMIN", "Load - Min. Vert. Pressure of earth fill", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "EVMAX", "Load - Max. Vert. Pressure of earth fill", 1.35, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "EHMIN", "Load - Min. Horz. Pressure of earth fill", 0.9, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "EHMAX", "Load - Max. Horz. Pressure of earth fill", 1.5, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "ESMIN", "Load - Min. Earth Surcharge Load", 0.75, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "ESMAX", "Load - Max. Earth Surcharge Load", 1.5, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "LFLL", "Load - Vehicular Live Load", 1.75, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "LFLS", "Load - Live Load Surcharge", 1.75, ">=", mcnop},
    {ctFactor, atReinforced, true, "", "LFEQ", "Load - Earthquake Load", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "LFCT", "Load - Vehicular Collision Force", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "SLIDING", "Resistance - Sliding", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "BEARING", "Resistance - Bearing", 0.65, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "TAL", "Resistance - Tensile", 0.9, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "PULLOUT", "Resistance - Pullout", 0.9, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "COMBIMPTO", "Resistance - Combined Static/EQ Tensile", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "COMBIMPPO", "Resistance - Combined Static/EQ Pullout", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, true, "", "PULLOUTEQ", "Resistance - Combined Static/EQ Pullout", 1.2, ">=", mcnop},
    {ctFactor, atReinforced, true, "", "COMBDYN", "Resistance - Combined Static/EQ Tensile", 1.2, ">=", mcnop},
    {ctFactor, atReinforced, true, "", "RF", "Seismic Connection Factor", 0.8, ">=", mcnop},
    {ctDesign, atReinforced, false, "", "RC", "Reinforced coverage ratio", 1.0, ">=", mcnop},
    {ctDesign, atReinforced, false, "", "HEQ", "Equivalent height surcharge load", 0.61, "", mcmeter},
};

// Stops the build when a row is added or dropped and this count is not changed with it. Some rows
// read one reported value from two sides. CheckEmpirical reports Deg(phi_r) as both RSAMin and
// RSAMax, so a 32° fill fails the ">= 34" row while passing the "<= 40" one. The Rs row's "<="
// 0.813 m bounds the largest rise between neighbouring layer elevations, which CheckEmpirical
// reports only when there are two layers or more, matching that row's mkTwoLayers tag.
static_assert(std::size(kCriteria) == 64);

// Ties the standard's identifier, its short and long names and a library file name to the two
// tables above. Being constexpr, it and the arrays it names are fixed at compile time and last for
// the whole run.
constexpr TStandardRegistration kRegistration{
    TAASHTOAnalysis::StandardOID, "AASHTO", "AASHTO 2010 (LRFD)", "aashto.dll", kAnalysisTypes, kCriteria,
};

} // namespace

// The anonymous namespace hides the tables, so this is the one way out of this file to them. The
// reference points at static storage, so it stays valid for the whole run, and it is const, so
// callers can only read the registration.
const TStandardRegistration& AASHTORegistration() { return kRegistration; }

} // namespace kelto
