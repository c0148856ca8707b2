/*
 * Builds the input text of a GSlope stability file for one panel, and Execute writes it.
 * CheckSlopeExport supplies the project, wall, unit, soils and engine. All lengths are converted
 * to display units, and x = 0 is the wall face at grade G, the panel bottom plus embedment.
 * TSlopeLines collects the heading, the soil types, the regions as point lists, the fixed settings
 * and one line per reinforcement layer, using the decimal separator given at construction.
 */
#include "exchange/slope/gslope.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/analysis_engine.h"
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
// GSlope's bedrock lies this far below the lowest ground; the figure is the
// program's own, not a foot.
constexpr double kBedrockDepth = 0.3028;

double Len(double metres) { return ToDisplayUnits(mcmeter, metres); }

} // namespace

TGSlope::TGSlope(std::string decimalSeparator) : FSeparator(std::move(decimalSeparator)) {}

std::string TGSlope::Build(TWallPanel& panel, const std::string& path) {
    const TSlopeExportSources src = CheckSlopeExport(panel, TSlopeFile::GSlope);
    const TProject& project = *src.Project;
    const TWall& wall = *src.Wall;
    const TWallSRWUnit& unit = *src.Unit;
    const bool hasLayers = !panel.Layers().empty();
    // Concrete reinforcement counts only when the panel has no grid layers.
    const bool concrete = !hasLayers && panel.UseConcreteRein();

    const double H = Len(panel.Height());
    const double E = Len(panel.Hemb());
    const double X = H - E;
    const double U = Len(unit.Depth());
    // Lp is the reinforced depth behind the blocks. With grid layers it is the first layer's width
    // less the unit depth. For concrete it is the concrete depth, and otherwise 0.
    const double Lp =
        hasLayers ? Len(panel.Layers()[0]->Width()) - U : (panel.UseConcreteRein() ? Len(panel.ConcreteDepth()) : 0.0);
    const double tw = std::tan(unit.Batter() * kDegree);
    const double tb = std::tan(panel.UpperSlopeAngle() * kDegree);
    const double c = Len(panel.UpperSlopeCrest());
    const double rc = tb * c;
    // rL is the slope rise at the back of the reinforced zone. It is the full tb*Lp when there is
    // no crest or the crest is at or beyond Lp, else the rise stops at the crest. Example: tb 0.5,
    // c 2 and Lp 4 give rL = 1.
    const double rL = (c == 0 || c >= Lp) ? tb * Lp : tb * c;
    // rE is the rise at the section's far edge: up to the crest when one is given, else across 2H.
    const double rE = c != 0 ? tb * c : tb * 2 * H;
    const double G = Len(panel.Bottom()) + E;
    const double O = Len(panel.ToeOfs());
    // With no toe offset, the toe lies at grade G.
    const double T = O != 0 ? Len(panel.ToeElev()) : G;
    const double B = Len(wall.BenchWidth());

    TSlopeLines out("GSlope", FSeparator);
    out.SetSection("heading");
    out.Add("Filename " + path);
    out.Add("Project Number: " + TSlopeLines::Int(project.Number()));
    out.Add("Project: " + OneLine(project.Name()));
    out.Add("Client: " + OneLine(project.Client()));
    out.Add("Site: " + OneLine(project.Site()));
    out.Add("Designer: " + OneLine(project.Designer()));
    out.Add("1");
    out.Add(" 0");
    // The count matches the soil types written below, Bedrock included: five with a reinforced or
    // concrete soil, else four.
    out.Add(hasLayers || panel.UseConcreteRein() ? " 5" : " 4");
    for (int i = 0; i < 4; ++i) out.Add(" 0");
    out.Add(ImperialUnits ? " 62.4" : " 9.81");

    // q is the smallest sliding coefficient of the panel's layers. With no layers it is the base
    // friction factor, and 9999 only seeds the search. The same q goes into every soil type.
    double q = hasLayers ? 9999.0 : src.Base->FrictionFactor();
    for (const auto& layer : panel.Layers())
        if (layer->WallReinforcement()->SlidingCoeff() < q) q = layer->WallReinforcement()->SlidingCoeff();

    const auto soilType = [&](const std::string& name, const std::string& weightLine) {
        out.SetSection("soil type " + name);
        out.Add(name);
        out.Add(weightLine);
        out.Add(" 0    0   0");
        out.Add(" " + out.Fixed(q, 2) + "   0   0");
        out.Add(" ");
    };
    const auto soilWeight = [&](double unitWeight, long long friction) {
        return " " + out.Fixed(ToDisplayUnits(mcper3, unitWeight), 2) + "   0   " + TSlopeLines::Int(friction);
    };
    out.SetSection("soil type Facing");
    soilType("Facing", " " + out.Fixed(ToDisplayUnits(mcper3, unit.Weight()), 2) + "   0   0");
    if (hasLayers)
        soilType("Reinforced Soil", soilWeight(src.Reinforced->UnitWeight(), src.Reinforced->FrictionAngle()));
    else if (concrete)
        soilType("Concrete Reinforcement", soilWeight(panel.ConcreteUnitWeight(), 0));
    soilType("Retained Soil", soilWeight(src.Retained->UnitWeight(), src.Retained->FrictionAngle()));
    soilType("Foundation", soilWeight(src.Foundation->UnitWeight(), src.Foundation->FrictionAngle()));
    out.SetSection("soil type Bedrock");
    out.Add("Bedrock");
    out.Add(" -1    0   0");
    out.Add(" 0    0   0");
    out.Add(" " + out.Fixed(q, 2) + "   0   0");
    out.Add(" ");

    // Each region is written as its name, its point count, then one line per point with two
    // decimals.
    const auto region = [&](const std::string& name, const std::vector<TFPoint>& points) {
        out.SetSection("region " + name);
        out.Add(name);
        out.Add(TSlopeLines::Int(static_cast<long long>(points.size())));
        for (const TFPoint& p : points) out.Add(out.Fixed(p.X, 2) + "    " + out.Fixed(p.Y, 2));
    };
    const double top = X + G;
    // The far edge lies 2H beyond the back of the top block.
    const double farX = X * tw + U + 2 * H;
    // The toe of the section, shared by every region below the facing.
    std::vector<TFPoint> toe{{-50, T}};
    if (O != 0) toe.push_back({-B - O, T});
    toe.push_back({-E * tw - B - 0.01, G});
    if (B > 0) toe.push_back({-E * tw - 0.01, G});
    toe.push_back({-E * tw, G - E});
    const auto crestAndFar = [&](std::vector<TFPoint>& pts) {
        if (c > 0) pts.push_back({c + X * tw + U, top + rc});
        pts.push_back({farX, top + rE});
    };

    std::vector<TFPoint> facing{{-50, T}};
    if (O != 0) facing.push_back({-B - O, T});
    facing.push_back({-E * tw - B - 0.01, G});
    facing.push_back({0, G});
    facing.push_back({X * tw, top});
    facing.push_back({X * tw + U, top});
    crestAndFar(facing);
    region("Facing", facing);

    if (hasLayers || concrete) {
        // Reinforced soil shares the toe path, then follows the back of the blocks up to the top.
        std::vector<TFPoint> reinforced = toe;
        reinforced.push_back({-E * tw + U, G - E});
        reinforced.push_back({X * tw + U, top});
        crestAndFar(reinforced);
        region(hasLayers ? "Reinforced Soil" : "Concrete Reinforcement", reinforced);
    }

    std::vector<TFPoint> retained = toe;
    // Retained soil starts at the back of the reinforced zone and rises rL where it meets the
    // slope.
    retained.push_back({-E * tw + U + Lp, G - E});
    retained.push_back({X * tw + U + Lp, top + rL});
    crestAndFar(retained);
    region("Retained Soil", retained);

    // The foundation always includes the point at -B-O, even when there is no toe offset. It ends
    // flat at the base level out to the far edge.
    std::vector<TFPoint> foundation{{-50, T}, {-B - O, T}, {-E * tw - B - 0.01, G}};
    if (B > 0) foundation.push_back({-E * tw - 0.01, G});
    foundation.push_back({-E * tw, G - E});
    foundation.push_back({farX, G - E});
    region("Foundation", foundation);

    // Bedrock lies kBedrockDepth, converted, below the lower of the base and the toe.
    const double yb = (O != 0 ? std::min(G - E, Len(panel.ToeElev())) : G - E) - Len(kBedrockDepth);
    region("Bedrock", {{-50, yb}, {farX, yb}});
    region("Top Surface of", {{0, 0}, {0, 0}});

    out.SetSection("settings");
    for (const char* line : {"95.1", ".8", "10", "775.", ".9", "10", "755", "1", ""}) out.Add(line);
    out.Add("80            0             73            0             5             0             0             0");

    out.Add(TSlopeLines::Int(static_cast<long long>(panel.Layers().size())) + " reinforcement layers");
    int n = 0;
    for (const auto& layer : panel.Layers()) {
        out.SetSection("layer " + std::to_string(++n));
        const TWallReinforcement& wr = *layer->WallReinforcement();
        const double elevation = Len(layer->Elevation());
        // A layer's front is set back by the batter over its height above grade, so a layer at
        // grade starts at x = 0. Its y is measured from the panel bottom at G-E. Example: with E
        // 0.5 and tw 0.1, a layer at elevation 2.5 starts at x = 0.2 and lies at G+2.
        const double x1 = (elevation - E) * tw;
        out.Add(out.Fixed(x1, 2) + "  " + out.Fixed(x1 + Len(layer->Width()), 2) + "  " +
                out.Fixed(elevation + G - E, 2) + "  " +
                out.Fixed(ToDisplayUnits(mcper, src.Engine->CalculateLTDS(wr, false)), 2) + "  0 " +
                out.Fixed(ToDisplayUnits(mcper, wr.Tult()), 2));
    }
    return out.Bytes();
}

// The file is written only after Build returns, so a failure while building leaves any existing
// file as it was.
void TGSlope::Execute(TWallPanel& panel, const std::string& path) {
    const std::string bytes = Build(panel, path);
    WriteFileAtomically(path, bytes);
}

} // namespace kelto
