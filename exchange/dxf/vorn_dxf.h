#pragma once
// The DXF drawings of a wall: an elevation of the whole wall and the
// cross-sections of chosen panels, each an R2000 file of its own. The file
// is built from the header and trailer templates that ship beside the
// program, with the entities between them, and written in one piece.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto {

class TBaseLayer;
class TBaseWallPanel;
class TWall;
class TWallPanel;
class TWallReinforcement;

class TVornDXF {
public:
    // Called with the path of each written file when launch is asked for.
    using TOpener = std::function<void(const std::string&)>;

    // The sixteen layers, by index.
    static const std::vector<std::string>& LayerNames();
    // Metres of model per unit of printed text height, by drawing scale.
    static const std::vector<double>& MetricTextScales();
    static const std::vector<double>& ImperialTextScales();

    TVornDXF();

    void SetPanels(TWall* awall, const TPanelSelection& pnls);
    // The text print size: millimetres in metric projects, inches in
    // imperial ones. Set before the scales.
    void SetTextHeight(double ht);
    void SetElevationScale(bool include, int h, int v, int textScaleIndex);
    void SetSectionScale(bool include, int textScaleIndex);
    void SetUseInches(bool value) { FUseInches = value; }
    bool UseInches() const { return FUseInches; }
    // The separators of the label numbers; the global ones by default.
    void SetNumberFormat(const TNumberFormat& format) { FFormat = format; }
    // Where "Vorndxf.header" and "Vorndxf.trailer" are read; the program's
    // folder by default.
    void SetTemplateFolder(std::string folder) { FTemplateFolder = std::move(folder); }

    // Checks the wall (TKeltoWarning naming what is missing), builds the
    // asked files in memory and then writes "<folder>/<title>-Elevation.dxf"
    // and "<folder>/<title>-Sections.dxf", the title made a safe file name.
    // Nothing is written when a check or a drawing fails. A wall without
    // panels writes nothing.
    void Execute(const std::string& folder, bool launch, const TOpener& opener = {});

    // The bytes of each file, as Execute writes them.
    std::string BuildElevation();
    std::string BuildSections();

    // The file names Execute writes into folder.
    std::string ElevationPath(const std::string& folder) const;
    std::string SectionsPath(const std::string& folder) const;

    double ElevTextHeight() const { return FElevTextHeight; }
    double SectionTextHeight() const { return FSectionTextHeight; }

private:
    void CheckWall() const;
    void ComputeDimensions();
    void BeginFile();
    std::string EndFile();
    std::vector<std::string> ReadTemplate(const std::string& name) const;

    void WriteLine(int layer, double x1, double y1, double x2, double y2);
    void WritePolyline(int layer, const TFPoints& points, int lastIndex);
    void WritePolyline(int layer, const TFPoints& points) {
        WritePolyline(layer, points, static_cast<int>(points.size()) - 1);
    }
    void WriteMText(int layer, int attachment, double x, double y, double height, const std::string& text,
                    int rotation = 0);
    static TFPoints OffsetPoints(TFPoint offset, const TFPoints& points);
    void Add(std::string line) { body.push_back(std::move(line)); }
    void AddHandle();
    // "0" kind, handle, layer "8" and the "100" subclass of an entity.
    void BeginEntity(const char* kind, int layer, const char* subclass);
    // A whole file whose entities draw writes at the scales h and v.
    std::string BuildEntities(int h, int v, void (TVornDXF::*draw)());
    std::string X(double x) const;
    std::string Y(double y) const;
    std::string Num(double v, int decimals = 2) const;
    // Layer index of a reinforcement line: by the product's place in the
    // wall's list.
    int GridLayer(const TWallReinforcement* wr) const;

    // Elevation.
    void DrawElevation();
    void DrawStationLines();
    void DrawWallOutline();
    void DrawGridLayers();
    void DrawAnnotations();
    void DrawLegends();
    bool HasGridRec(const TBaseWallPanel* panel, const TBaseLayer* layer) const;
    void AddGridRec(const TBaseWallPanel* panel, const TBaseLayer* layer);

    // Sections.
    void DrawSections();

    TWall* FWall = nullptr;
    TPanelSelection FPanels;
    std::vector<std::string> header;
    std::vector<std::string> body;
    int EntityNum = 1425;
    double margin = 0.5;
    double wLeft = 0, wRight = 0, wTop = 0, wBottom = 0, wheight = 0, wwidth = 0;
    double ptop = 0, pbottom = 0, pleft = 0, pright = 0;
    double sttop = 0;
    double srwdepth = 0;
    double pbatter = 0;
    double tickw = 0.025;
    int hscale = 1, vscale = 1;
    int fhscale = 1, fvscale = 1;
    bool FElevation = false, FSection = false;
    double FTextHeight = 0;
    double FElevTextHeight = 0, FSectionTextHeight = 0;
    bool FUseInches = false;
    mcEnum FImperialUnit = mcmeter;
    TNumberFormat FFormat;
    std::string FTemplateFolder;
    std::vector<std::pair<const TBaseWallPanel*, const TBaseLayer*>> FGridRecs;
};

} // namespace kelto
