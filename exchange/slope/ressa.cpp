/*
 * Builds the ReSSA input text of one wall panel and writes it to disk. Build lets CheckSlopeExport
 * gather and verify the project, wall, unit, soils and engine, then derives the panel geometry in
 * display units and lays out three soil regions as boundary point lists. It then appends soil,
 * point, reinforcement, layer, seismic, surcharge and identification lines to one TSlopeLines, in
 * that order. Each group sets its section first, so a non-finite number is refused with the name
 * of its group.
 */
#include "exchange/slope/ressa.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/surcharge_cover.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "exchange/slope/slope_export_check.h"

namespace kelto {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr std::size_t kCommentsLength = 100;

double Len(double metres) { return ToDisplayUnits(mcmeter, metres); }

// The distinct products of the layers, in the order of first use.
std::vector<const TWallReinforcement*> ReinforcementTypes(const TWallPanel& panel) {
    // A linear search keeps first-use order and drops repeats, so two layers sharing one product
    // pointer give one type. Layers without a product are skipped.
    std::vector<const TWallReinforcement*> types;
    for (const auto& layer : panel.Layers()) {
        const TWallReinforcement* wr = layer->WallReinforcement();
        if (wr && std::find(types.begin(), types.end(), wr) == types.end()) types.push_back(wr);
    }
    return types;
}

} // namespace

// Counts with the same list that Build writes, so the result matches the type count in the file.
int ReinforcementTypeCount(const TWallPanel& panel) { return static_cast<int>(ReinforcementTypes(panel).size()); }

TRessa::TRessa(std::string decimalSeparator) : FSeparator(std::move(decimalSeparator)) {}

std::string TRessa::Build(TWallPanel& panel) {
    // Throws TKeltoWarning before any line is built, so every pointer in src is set. For ReSSA it
    // has also checked that each layer's long-term design strength is positive, and the percent
    // below divides by that strength.
    const TSlopeExportSources src = CheckSlopeExport(panel, TSlopeFile::ReSSA);
    const TProject& project = *src.Project;
    const TWall& wall = *src.Wall;
    const TWallSRWUnit& unit = *src.Unit;
    const bool hasLayers = !panel.Layers().empty();

    const double H = Len(panel.Height());
    const double E = Len(panel.Hemb());
    const double U = Len(unit.Depth());
    const double W =
        hasLayers ? Len(panel.Layers()[0]->Width()) : (panel.UseConcreteRein() ? U + Len(panel.ConcreteDepth()) : U);
    const double tw = std::tan(unit.Batter() * kDegree);
    const double tb = std::tan(panel.UpperSlopeAngle() * kDegree);
    const double c = Len(panel.UpperSlopeCrest());
    // rc is the rise of the upper slope up to its crest. rL is the rise over the block behind the
    // units, capped at rc when there is a crest. Example: slope 45°, crest 2, W 2.5 and U 0.3 give
    // rc 2 and rL min(2, 2.2) = 2.
    const double rc = tb * c;
    double rL = tb * (W - U);
    if (rc > 0) rL = std::min(rc, rL);
    // The rise at the far end is the crest rise, or with no crest the slope continued over twice
    // the height.
    const double b = c == 0 ? tb * 2 * H : rc;
    const bool toeInput = wall.UseStationToeInput();
    // With station-toe input, the toe elevation and offset come from the panel. Otherwise the base
    // is the toe elevation, so l equals E and the toe sits at x0 = -0.02.
    const double e = toeInput ? Len(panel.ToeElev()) : Len(panel.BottomAverageBase());
    const double O = toeInput ? Len(panel.ToeOfs()) : 0.0;
    const double l = E - (Len(panel.BottomAverageBase()) - e);
    const double x0 = O != 0 ? -O : -0.02;
    // The far end lies past the crest or past twice the height, whichever is farther, plus the
    // battered face and the unit depth. Example: H 3, no batter, crest 2 and U 0.3 give 6.3.
    const double farX = std::max(c, 2 * H) + H * tw + U;

    std::vector<TFPoint> reinPts{{x0, l}, {-0.01, E}, {0, 0}, {H * tw, H}};
    if (rc > 0) reinPts.push_back({c + H * tw + U, rc + H});
    reinPts.push_back({farX, H + b});
    // The retained boundary runs under the reinforced block to W, then up its back to the rise rL.
    // Its points and the foundation's sit 0.01 and 0.02 below the reinforced ones, so no two
    // regions share a line.
    std::vector<TFPoint> retPts{
        {x0, l - 0.01}, {-0.01, E - 0.01}, {0, -0.01}, {W, -0.01}, {W + tw * (H + rL), H + rL - 0.01}};
    // The crest point is added only when rc exceeds rL, that is when the slope still rises beyond
    // the block's back.
    if (rc > rL) retPts.push_back({c + H * tw + U, rc + H - 0.01});
    retPts.push_back({farX, H + b - 0.01});
    const std::vector<TFPoint> fndPts{{x0, l - 0.02}, {-0.01, E - 0.02}, {0, -0.02}};

    TSlopeLines out("ReSSA", FSeparator);
    out.Add(std::string("3") + (ImperialUnits ? "E" : "S") + "    Number of Soils");

    const auto soilLine = [&](std::size_t points, double unitWeight, double friction, double cohesion,
                              const std::string& name) {
        out.SetSection("soil " + name);
        out.Add(TSlopeLines::Int(static_cast<long long>(points), 5, true) + " " +
                out.Fixed(ToDisplayUnits(mcper3, unitWeight), 3, 9) + " " + out.Fixed(friction, 3, 9) + " " +
                out.Fixed(ToDisplayUnits(mcper2, cohesion), 3, 9) + "   " + name);
    };
    const TWallSoil& reinforced = *src.Reinforced;
    // The first region's unit weight follows what fills it: the reinforced soil with layers, the
    // panel's concrete, or else the facing unit's weight. Friction and cohesion are the reinforced
    // soil's in all three cases.
    if (hasLayers)
        soilLine(reinPts.size(), reinforced.UnitWeight(), reinforced.FrictionAngle(), reinforced.Cohesion(),
                 "Reinforced Soil (" + OneLine(reinforced.Code()) + ")");
    else if (panel.UseConcreteRein())
        soilLine(reinPts.size(), panel.ConcreteUnitWeight(), reinforced.FrictionAngle(), reinforced.Cohesion(),
                 "Reinforced Concrete (Concrete)");
    else
        soilLine(reinPts.size(), unit.Weight(), reinforced.FrictionAngle(), reinforced.Cohesion(), "Block (Block)");
    soilLine(retPts.size(), src.Retained->UnitWeight(), src.Retained->FrictionAngle(), src.Retained->Cohesion(),
             "Retained Soil (" + OneLine(src.Retained->Code()) + ")");
    soilLine(fndPts.size(), src.Foundation->UnitWeight(), src.Foundation->FrictionAngle(), src.Foundation->Cohesion(),
             "Foundation Soil (" + OneLine(src.Foundation->Code()) + ")");

    const auto pointLines = [&](const std::vector<TFPoint>& points, const std::string& label) {
        out.SetSection(label + " points");
        bool first = true;
        for (const TFPoint& p : points) {
            out.Add(" " + out.Fixed(p.X, 3, 9) + " " + out.Fixed(p.Y, 3, 9) + "  " + (first ? label : ""));
            first = false;
        }
    };
    pointLines(reinPts, "Layer #1");
    pointLines(retPts, "Layer #2");
    pointLines(fndPts, "Layer #3");

    const std::vector<const TWallReinforcement*> types = ReinforcementTypes(panel);
    out.SetSection("reinforcement types");
    out.Add(" " + TSlopeLines::Int(static_cast<long long>(panel.Layers().size()), 3) + " " +
            TSlopeLines::Int(static_cast<long long>(types.size()), 3) + " " + TSlopeLines::Int(1, 3) +
            "  ReinfNum/Types/Material");
    for (const TWallReinforcement* wr : types) {
        out.SetSection("reinforcement type " + wr->Name());
        const std::string name = OneLine(wr->Name());
        // Each product gets two lines ending in its name: first the ultimate strength with install
        // damage, durability and creep, then the sliding, pullout and alpha values.
        out.Add(" " + out.Fixed(ToDisplayUnits(mcper, wr->Tult()), 2, 9) + " " + out.Fixed(wr->InstallDamage(), 2, 9) +
                " " + out.Fixed(wr->Durability(), 2, 9) + " " + out.Fixed(wr->Creep(), 2, 9) + " " +
                out.Fixed(1.0, 2, 9) + "  " + name);
        out.Add(" " + out.Fixed(wr->SlidingCoeff(), 2, 9) + " " + out.Fixed(0.0, 2, 9) + " " +
                out.Fixed(wr->PulloutCoeff(), 2, 9) + " " + out.Fixed(wr->aaAlphaCorrection(), 2, 9) + "  " + name);
    }

    int n = 0;
    for (const auto& layer : panel.Layers()) {
        out.SetSection("layer " + std::to_string(++n));
        const TWallReinforcement* wr = layer->WallReinforcement();
        // This is the 1-based position of the layer's product in types. Every layer's product is
        // in that list, so the search always finds it.
        const auto type = std::find(types.begin(), types.end(), wr) - types.begin() + 1;
        // Connection strength as a percentage of the long-term design strength, capped at 100.
        // Example: 12 over 20 gives 60, and 25 over 20 gives 100.
        const double percent =
            std::min(100.0, src.Engine->CalcTConn(*layer) / src.Engine->CalculateLTDS(*wr, false) * 100);
        out.Add(" " + out.Fixed(Len(layer->Elevation()), 2, 9) + " " + out.Fixed(Len(layer->Width()), 2, 9) + " " +
                TSlopeLines::Int(type, 9) + " " + out.Fixed(percent, 2, 9) + " " + out.Fixed(1.0, 2, 9) + "    " +
                (n == 1 ? "Elevation, Length, Type, percent, Rc" : ""));
    }

    out.SetSection("seismic");
    out.Add(" " + TSlopeLines::Int(wall.IncludeSeismic() ? 0 : 1, 9) + " " + out.Fixed(wall.SeismicPeakAccel(), 3, 9) +
            "  " + (wall.IncludeSeismic() ? "YES" : "NO ") + " Seismicity");
    out.SetSection("surcharge");
    // The dead load starts its offset behind the facing units at the top,
    // where the ground line starts; it never starts past the strip's end.
    const double deadStart = std::min(H * tw + U + Len(LoadStart(panel.DeadOffset())), 2 * H);
    out.Add(" " + out.Fixed(ToDisplayUnits(mcper2, panel.DeadLoad()), 3, 9) + " " + out.Fixed(deadStart, 3, 9) + " " +
            out.Fixed(2 * H, 3, 9) + "  Q1-dead, X-start, X-end");
    out.Add("         0  Strip Load: 1=Yes, 0=NO");
    for (int i = 0; i < 3; ++i)
        out.Add(" " + out.Fixed(0.0, 2, 9) + " " + out.Fixed(0.0, 3, 9) + " " + out.Fixed(0.0, 3, 9) + " " +
                out.Fixed(0.0, 3, 9));
    out.Add("     1.000  ROR, 0=Demo/1=Comprehensive");

    out.SetSection("identification");
    out.Add("1984");
    out.Add(OneLine(project.Name()));
    out.Add("1985");
    out.Add(TSlopeLines::Int(project.Number()));
    out.Add(" ");
    out.Add(OneLine(project.Client()));
    out.Add(OneLine(wall.Title()) + " Station " + out.Fixed(Len(panel.LeftSide()), 2));
    // The project comments are put on one line and cut to kCommentsLength code points, so no
    // character is split.
    out.Add(FirstCharacters(OneLine(project.Comments()), kCommentsLength));
    return out.Bytes();
}

// Build runs to the end before the write, so a TKeltoWarning from the check or from a number
// leaves any existing file as it was.
void TRessa::Execute(TWallPanel& panel, const std::string& path) {
    const std::string bytes = Build(panel);
    WriteFileAtomically(path, bytes);
}

} // namespace kelto
