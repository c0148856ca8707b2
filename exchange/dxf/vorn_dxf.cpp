/*
 * Writes the DXF drawings of a wall. The setters store the wall, the panel selection, the scales
 * and the text heights. Execute checks the wall, builds each requested file in memory through
 * BuildEntities and writes them together. BuildEntities runs CheckWall, ComputeDimensions and
 * BeginFile, opens the ENTITIES section, resets the handle counter and the scales, calls the
 * drawing member, and closes through EndFile. Every entity starts in BeginEntity, and coordinates
 * pass through X and Y for unit conversion, rounding and scaling.
 */
#include "exchange/dxf/vorn_dxf.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "analysis/analysis_engine.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/path_names.h"
#include "exchange/dxf/dxf_text.h"
#include "exchange/slope/slope_text.h"

namespace kelto {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives upper-case hex with at least four digits. For example, 1425 gives "0591", the first handle
// of every file, and 0 gives "0000".
std::string Hex4(int value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned v = static_cast<unsigned>(value); v != 0; v >>= 4) hex.insert(hex.begin(), kHex[v & 0xF]);
    while (hex.size() < 4) hex.insert(hex.begin(), '0');
    return hex;
}

// ASCII letters only. It lets header variable names match whatever case the template uses.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string SafeTitle(const std::string& title) {
    // Never a separator, never a name that climbs out of the folder.
    std::string safe = SafePathPart(title);
    // A cleaned title that UsableFolderPart rejects is replaced by "_".
    return UsableFolderPart(safe) ? safe : std::string("_");
}

// A value that is no finite number, as a user would read it.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-infinity" : "infinity";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An empty folder leaves the bare name. A folder that already ends in '/' gets no second
    // slash.
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

// BeginEntity looks names up with at(), so a layer index outside these entries throws
// std::out_of_range. GridLayer uses indices 2 to 4.
const std::vector<std::string>& TVornDXF::LayerNames() {
    static const std::vector<std::string> names = {
        "W-GRAD-FNSH",   "W-STN-FNSH",  "W-GRID-TYP1", "W-GRID-TYP2",       "W-GRID-TYP3", "W-SOIL-DVSN",
        "W-BLOK-OTLN",   "W-TEXT-TITL", "W-TEXT-NOTE", "W-WALL-TOP",        "W-WALL-BASE", "W-WALL-CAPS",
        "W-WALL-PANELS", "COURSES",     "MARKERS",     "W-WALL-ELEVATIONS",
    };
    return names;
}

const std::vector<double>& TVornDXF::MetricTextScales() {
    // Indexed by textScaleIndex through TextScale, which throws for an index outside the table in
    // use.
    static const std::vector<double> scales = {1, 5, 10, 20, 50, 100, 200, 500};
    return scales;
}

const std::vector<double>& TVornDXF::ImperialTextScales() {
    static const std::vector<double> scales = {0.0254, 0.1016, 0.2032, 0.3048, 0.4064, 0.6096, 0.8128,
                                               1.2192, 1.524,  1.6256, 2.4384, 4.8768, 9.7536};
    return scales;
}

// The label separators start from the global NumberFormat, and the templates are read from the
// program's folder.
TVornDXF::TVornDXF() : FFormat(NumberFormat), FTemplateFolder(ProgramFolder()) {}

void TVornDXF::SetPanels(TWall* awall, const TPanelSelection& pnls) {
    FWall = awall;
    FPanels = pnls;
}

// Metric heights arrive in millimetres and are stored in metres, so 2.5 becomes 0.0025. Imperial
// heights are stored as given. The scale setters multiply the stored value, so this must be called
// before them.
void TVornDXF::SetTextHeight(double ht) { FTextHeight = ImperialUnits ? ht : ht / 1000; }

namespace {

double TextScale(int index) {
    // The table is chosen by the global ImperialUnits at the time of the call, not when the height
    // was set.
    const auto& table = ImperialUnits ? TVornDXF::ImperialTextScales() : TVornDXF::MetricTextScales();
    if (index < 0 || index >= static_cast<int>(table.size())) throw TKeltoException("Unknown drawing scale");
    return table[static_cast<std::size_t>(index)];
}

} // namespace

void TVornDXF::SetElevationScale(bool include, int h, int v, int textScaleIndex) {
    FElevation = include;
    // Scales below 1 are raised to 1, because X and Y divide by them.
    fhscale = std::max(1, h);
    fvscale = std::max(1, v);
    // For example, a metric height of 2.5 at index 2 (scale 10) gives 0.0025 × 10 = 0.025.
    FElevTextHeight = FTextHeight * TextScale(textScaleIndex);
}

void TVornDXF::SetSectionScale(bool include, int textScaleIndex) {
    FSection = include;
    FSectionTextHeight = FTextHeight * TextScale(textScaleIndex);
}

std::string TVornDXF::ElevationPath(const std::string& folder) const {
    // Without a wall the title is empty before SafeTitle cleans it.
    return JoinPath(folder, SafeTitle(FWall ? FWall->Title() : std::string()) + "-Elevation.dxf");
}

std::string TVornDXF::SectionsPath(const std::string& folder) const {
    return JoinPath(folder, SafeTitle(FWall ? FWall->Title() : std::string()) + "-Sections.dxf");
}

void TVornDXF::CheckWall() const {
    // FWall is dereferenced, so a wall must be set. Execute checks this itself, but direct callers
    // of BuildElevation or BuildSections must check it too.
    const TWallSRWUnit* unit = FWall->WallSRWUnit();
    if (!unit) throw TKeltoWarning("The wall has no facing unit");
    // Written as !(x > 0), so a NaN height or width also fails.
    if (!(unit->Height() > 0)) throw TKeltoWarning("The facing unit's height is not positive");
    if (!(unit->Width() > 0)) throw TKeltoWarning("The facing unit's width is not positive");
    int p = 0;
    for (const auto& panel : FWall->WallPanels()) {
        ++p;
        // A value that is no number would spread through every ruler and
        // label, and end as "too large to draw", which names nothing.
        const std::pair<const char*, double> extents[] = {{"top", panel->Top()},
                                                          {"bottom", panel->Bottom()},
                                                          {"left side", panel->LeftSide()},
                                                          {"right side", panel->RightSide()}};
        // For example: "Panel 2 has a top of NaN, so the wall cannot be drawn." Panels are counted
        // from 1, and layers from 1 within each panel.
        for (const auto& [what, value] : extents)
            if (!std::isfinite(value))
                throw TKeltoWarning("Panel " + std::to_string(p) + " has a " + what + " of " + NonFiniteText(value) +
                                    ", so the wall cannot be drawn.\r\nCorrect the panel's " + what +
                                    " (or the stations it was made from), then export again.");
        int n = 0;
        for (const auto& layer : panel->Layers()) {
            ++n;
            if (!layer->WallReinforcement())
                throw TKeltoWarning("Layer " + std::to_string(n) + " of panel " + std::to_string(p) +
                                    " has no reinforcement product");
        }
    }
}

void TVornDXF::Execute(const std::string& folder, bool launch, const TOpener& opener) {
    // A missing wall or a wall with no panels returns quietly, before any check.
    if (!FWall || FWall->WallPanels().size() == 0) return;
    const TFloatingPointGuard guard;
    // A missing unit or product is reported here, before any building starts. BuildEntities checks
    // again for direct callers.
    CheckWall();
    // Both files are built before either is written, so a failure leaves
    // nothing behind.
    std::string elevation, sections;
    if (FElevation) elevation = BuildElevation();
    if (FSection) sections = BuildSections();
    // One export is one drawing set: the two files are replaced together,
    // never an elevation beside sections of an earlier export.
    std::vector<TFileReplacement> files;
    if (FElevation) files.push_back({ElevationPath(folder), elevation});
    if (FSection) files.push_back({SectionsPath(folder), sections});
    // When neither drawing is asked for, nothing is written and the opener is not called.
    if (files.empty()) return;
    WriteFilesTogether(files);
    // The opener is called once for each written file, elevation first.
    if (launch && opener)
        for (const TFileReplacement& file : files) opener(file.Path);
}

void TVornDXF::ComputeDimensions() {
    const TWallSRWUnit& unit = *FWall->WallSRWUnit();
    srwdepth = unit.Depth();
    // The horizontal setback of one course is the tangent of the batter in degrees times the unit
    // height. For example, 45° with a height of 0.2 gives 0.2.
    pbatter = std::tan(unit.Batter() * kPi / 180) * unit.Height();
    margin = 0.5;
    // This unit is what X, Y and WriteMText convert through with ToDisplayUnits.
    FImperialUnit = FUseInches ? mcmm : mcmeter;
}

std::string TVornDXF::BuildElevation() { return BuildEntities(fhscale, fvscale, &TVornDXF::DrawElevation); }

std::string TVornDXF::BuildSections() { return BuildEntities(1, 1, &TVornDXF::DrawSections); }

std::string TVornDXF::BuildEntities(int h, int v, void (TVornDXF::*draw)()) {
    CheckWall();
    ComputeDimensions();
    BeginFile();
    Add("  0");
    Add("SECTION");
    Add("  2");
    Add("ENTITIES");
    // Restarting at 1425 makes handles in each file begin at "0591". They must not clash with
    // handles in the templates.
    EntityNum = 1425;
    // These are set after BeginFile and before drawing. The sections file is always drawn at 1:1.
    hscale = h;
    vscale = v;
    (this->*draw)();
    Add("  0");
    Add("ENDSEC");
    return EndFile();
}

std::vector<std::string> TVornDXF::ReadTemplate(const std::string& name) const {
    const std::string path = JoinPath(FTemplateFolder, name);
    // Read in binary, so line ends are split here rather than translated by the stream.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TKeltoException("Cannot open file " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A CR before the LF is dropped, so CR LF and LF templates give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // A final newline moves start to the size and ends the loop, so no empty last line is
        // added.
        start = end + 1;
    }
    return lines;
}

void TVornDXF::BeginFile() {
    header = ReadTemplate("Vorndxf.header");
    // The value line stands two below its variable's name.
    const auto setValue = [this](const char* name, const char* value) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (!EqualsIgnoringCase(header[i], name)) continue;
            if (i >= 1 && i + 2 < header.size()) header[i + 2] = value;
            return;
        }
    };
    // These are DXF INSUNITS codes: 6 for metres, 1 for inches, 2 for feet.
    setValue("$INSUNITS", !ImperialUnits ? "6" : (FUseInches ? "1" : "2"));
    // A reader that goes by the measurement system (linetypes, hatch
    // patterns) would otherwise take feet and inches for a metric drawing.
    setValue("$MEASUREMENT", ImperialUnits ? "0" : "1");
    // Clearing here lets one object build the elevation and then the sections without leftovers
    // from the first file.
    body.clear();
    FGridRecs.clear();
}

std::string TVornDXF::EndFile() {
    std::vector<std::string> trailer = ReadTemplate("Vorndxf.trailer");
    std::string out;
    // Every line, the last one included, ends in CR LF. The header is kept until the next
    // BeginFile reloads it.
    for (const std::vector<std::string>* lines : {&header, &body, &trailer})
        for (const std::string& line : *lines) {
            out += line;
            out += "\r\n";
        }
    body.clear();
    return out;
}

void TVornDXF::AddHandle() {
    Add("  5");
    // The post-increment gives each entity in the file a handle of its own.
    Add(Hex4(EntityNum++));
    Add("  100");
    Add("AcDbEntity");
}

std::string TVornDXF::X(double x) const {
    // For example, a display value of 12.345678 with hscale 2 rounds to 12.34568, halves to
    // 6.17284 and prints as "6.17284000".
    return DxfFixed(RoundDxfCoordinate(ToDisplayUnits(FImperialUnit, x)) / hscale);
}

std::string TVornDXF::Y(double y) const {
    return DxfFixed(RoundDxfCoordinate(ToDisplayUnits(FImperialUnit, y)) / vscale);
}

std::string TVornDXF::Num(double v, int decimals) const { return DisplayNumber(v, decimals, FFormat); }

void TVornDXF::BeginEntity(const char* kind, int layer, const char* subclass) {
    Add("  0");
    Add(kind);
    AddHandle();
    Add("  8");
    Add(LayerNames().at(static_cast<std::size_t>(layer)));
    Add("  100");
    Add(subclass);
}

void TVornDXF::WriteLine(int layer, double x1, double y1, double x2, double y2) {
    BeginEntity("LINE", layer, "AcDbLine");
    Add(" 10");
    Add(X(x1));
    Add(" 20");
    Add(Y(y1));
    Add(" 11");
    Add(X(x2));
    Add(" 21");
    Add(Y(y2));
}

void TVornDXF::WritePolyline(int layer, const TFPoints& points, int lastIndex) {
    // The count is clamped to between 0 and the number of points. An empty list or a lastIndex of
    // -1 writes an entity with no vertices, and a lastIndex past the end writes every point.
    const int count = std::max(0, std::min(lastIndex + 1, static_cast<int>(points.size())));
    BeginEntity("LWPOLYLINE", layer, "AcDbPolyline");
    Add(" 90");
    Add(std::to_string(count));
    Add(" 70");
    // A flag of 0 leaves the polyline open.
    Add("0");
    for (int i = 0; i < count; ++i) {
        Add(" 10");
        Add(X(points[static_cast<std::size_t>(i)].X));
        Add(" 20");
        Add(Y(points[static_cast<std::size_t>(i)].Y));
    }
}

void TVornDXF::WriteMText(int layer, int attachment, double x, double y, double height, const std::string& text,
                          int rotation) {
    BeginEntity("MTEXT", layer, "AcDbMText");
    Add(" 10");
    Add(X(x));
    Add(" 20");
    Add(Y(y));
    Add(" 40");
    // The height is converted to display units but not divided by hscale or vscale.
    Add(DxfFixed(ToDisplayUnits(FImperialUnit, height)));
    Add(" 71");
    Add(std::to_string(attachment));
    // The rotation group is written only for a non-zero angle.
    if (rotation != 0) {
        Add(" 50");
        Add(std::to_string(rotation));
    }
    const std::vector<std::string> pieces = MTextPieces(text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Every piece but the last goes out under group 3, and the last under group 1. An empty
        // text gives only an empty group 1.
        Add(i + 1 < pieces.size() ? " 3" : " 1");
        Add(pieces[i]);
    }
}

TFPoints TVornDXF::OffsetPoints(TFPoint offset, const TFPoints& points) {
    // Returns a translated copy and leaves the input unchanged.
    TFPoints moved = points;
    for (TFPoint& p : moved) {
        p.X += offset.X;
        p.Y += offset.Y;
    }
    return moved;
}

int TVornDXF::GridLayer(const TWallReinforcement* wr) const {
    int index = 0;
    for (const auto& candidate : FWall->WallReinforcements()) {
        // Products are matched by address, not by value.
        if (&*candidate == wr) break;
        ++index;
    }
    // The first product gets layer 2, the second layer 3, and any later product layer 4. A product
    // not in the list also ends on 4.
    return 2 + std::min(index, 2);
}

bool TVornDXF::HasGridRec(const TBaseWallPanel* panel, const TBaseLayer* layer) const {
    // The search is linear over the pairs recorded in this file. BeginFile empties the list.
    for (const auto& rec : FGridRecs)
        if (rec.first == panel && rec.second == layer) return true;
    return false;
}

void TVornDXF::AddGridRec(const TBaseWallPanel* panel, const TBaseLayer* layer) {
    FGridRecs.emplace_back(panel, layer);
}

} // namespace kelto
