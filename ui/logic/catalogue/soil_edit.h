#pragma once
// The soil dialogs' decisions: the texts a soil shows, reading them back
// (every field checked before the soil is touched), and the default soils
// a dialog may have to put back.

#include <optional>
#include <string>
#include <vector>

#include "domain/catalogue/default_soil.h"
#include "domain/catalogue/soil.h"

namespace kelto::ui {

struct TSoilTexts {
    std::string Code;
    std::string Description;
    std::string Angle;
    std::string Factor;
    std::string Weight;
    std::string Cohesion;
    std::string BSCohesion;
};

// A soil's values in display units; without a soil the blank texts, the
// undrained cohesion keeping keptBSCohesion.
TSoilTexts SoilTexts(const TBaseSoil* soil, const std::string& keptBSCohesion);
// What New shows.
TSoilTexts NewSoilTexts();

struct TSoilValues {
    std::string Code;
    std::string Description;
    int FrictionAngle = 0;
    double FrictionFactor = 0;
    double UnitWeight = 0;
    double Cohesion = 0;
    double BSCohesion = 0;
};

// The first field whose text is no number (a blank among them), or a
// friction angle that is no whole number: the field and what it says,
// naming it. Save asks this before it reads the texts.
struct TSoilFieldRefusal {
    std::string TSoilTexts::*Field = nullptr;
    std::string Text;
};
std::optional<TSoilFieldRefusal> SoilTextsRefusal(const TSoilTexts& texts);

// Raises EConvertError for an angle that is not a whole number or a factor
// that is not a number; the measures read 0 when they are no number.
TSoilValues ReadSoilTexts(const TSoilTexts& texts);
void ApplySoilValues(TBaseSoil& soil, const TSoilValues& values);
// Why values may not be stored as a soil of the catalogue soils (editing:
// the soil they replace, else none): an empty code, a code another soil
// has, a friction angle or a unit weight out of its range. Nothing when they
// may.
std::optional<std::string> SoilRefusal(const TSoilValues& values, const TObjectList<TSoil>& soils,
                                       const TBaseSoil* editing);

std::string DeleteSoilQuestion(const std::string& code);
// The default soil that points at soil, if any: such a soil stays.
const TDefaultSoil* DefaultSoilUsing(const TObjectList<TDefaultSoil>& defaults, const TBaseSoil* soil);
std::string DefaultSoilRefusal(const std::string& code);

// The assignment of every default soil, to put back when the user cancels.
class TDefaultSoilSnapshot {
public:
    explicit TDefaultSoilSnapshot(const TObjectList<TDefaultSoil>& defaults);
    void Restore() const;

private:
    struct TEntry {
        TDefaultSoil* Default;
        TBaseSoil* Soil;
        bool Modified;
    };
    std::vector<TEntry> FEntries;
};

} // namespace kelto::ui
