#pragma once
// A vertical section through one wall panel: levelling pad, facing courses by
// facing family, drains, retained ground with slope and crest, ground in
// front, the design code's failure plane, a cut slope, reinforcement layers
// and a legend. Course k (1-based from the bottom) is item k; layer j is item
// courses + 1 + j. SelectedItems and SelectedItem are 0-based course indexes.

#include <string>
#include <utility>
#include <vector>

#include "report/drawing/virtual_image.h"

namespace kelto {
class TWall;
class TWallPanel;
class TWallSRWUnit;
class TLayer;
class TAnalysisEngineManager;
} // namespace kelto

namespace kelto::report {

class TCrossSectionDrawing : public TVirtualImage {
public:
    static constexpr int kSmallFont = 30;
    static constexpr int kLineWidth = 6;
    // Pictures tiled into the rock and sand fills; files beside the program.
    static constexpr const char* kRocks = "rocks.bmp";
    static constexpr const char* kSand = "sand.bmp";

    // The engine manager picks the failure-plane equation; null means the
    // program's global one.
    explicit TCrossSectionDrawing(TAnalysisEngineManager* engines = nullptr);

    void SetCanvas(TDrawCanvas* canvas) override;
    // With FitLabels, room for the layers' labels. Their text keeps its size
    // while the section scales with the window: a fit draws the section
    // smaller until every label ends inside the window, but no smaller than
    // half its own fit; a window too narrow for that, or too low for the
    // labels stacked one above another, asks for a larger one (drawn smaller
    // as a whole). Needs the fit set (window and mode) and the canvas.
    void MinimumWindow(int& width, int& height) override;
    void SetPanel(TWallPanel* apanel);
    TWallPanel* Panel() const { return FPanel; }

    bool IncludeLayers = true;
    bool IncludeICS = false;
    bool ICSSeismic = false;
    bool IncludeDrainage = true;
    bool IncludeLegend = true;
    // The fit keeps every layer label inside the window.
    bool FitLabels = true;
    // A window too low for every label beside its layer shows fewer: every
    // other layer's, then every fourth's, so no label strays from its layer
    // and the section keeps the size the window gives it (a viewer). Off,
    // the drawing asks for a window tall enough for them all (a picture).
    bool ThinLabels = false;

    // Whether the last fit drew the section smaller than the window alone
    // allows, to make room for the labels.
    bool FitNarrowedByLabels() const { return FNarrowed; }

    // The failure-plane angle found by the last paint, radians (0: none).
    double Alpha() const { return alpha; }
    int WBottom() const { return WBottom_; }

protected:
    void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) override;
    void DoDraw() override;
    void LimitFit() override;

private:
    void DrawFacing();
    void DrawBatterLabels();
    int BatterGlyphX();
    void DrawUnitShape(int O, int N, int R, int Q, double courseHeight);
    void DrawDrainage();
    void DrawSoils();
    void DrawLoads(double xs, double yt, double L, double r, double Hp, bool levelRun);
    void DrawReinforcement();
    void DrawWraps(int x, int y, int top, bool aboveCourseBottom);
    void DrawLegend();
    void DrawICS();
    void DrawConcrete();
    // Logical x and y of a section point in metres.
    int X(double m) const;
    int Y(double m) const;
    double ShortestLayer() const;
    std::string LayerLabel(const TLayer& layer, int reinforcement) const;
    // Where each layer label sits across the picture: its line ends at
    // WLeft + s Reach (s the x scale) and the label needs Room more units
    // to its right, leader and margin included. Needs the canvas.
    struct TLabelSpan {
        double Reach;
        int Room;
    };
    std::vector<TLabelSpan> LabelSpans();
    // The largest x scale at which every label ends inside a window width
    // units wide; a large number without labels.
    double LabelScale(int width);
    // Places the labels of the layers drawn, spread both ways from their
    // lines and kept inside the drawing, with a leader to each moved one.
    struct TLayerLabel {
        int xe, y; // the line's end
        std::string text;
        TDrawColor color;
    };
    void DrawLabels(const std::vector<TLayerLabel>& labels);
    // The legend box, logical units, window coordinates; empty without one.
    struct TBox {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    TBox LegendBox();
    // The legend's lines with their colours.
    std::vector<std::pair<std::string, TDrawColor>> LegendLines() const;
    int FailurePlaneEquation() const;

    TAnalysisEngineManager* FEngines;
    TWallPanel* FPanel = nullptr;
    TWall* FWall = nullptr;
    TWallSRWUnit* FSrw = nullptr;
    TDrawFont VFont;
    TDrawFont HFont;
    double alpha = 0;
    double beta = 0;
    double omega = 0;
    int WWidth = 0, WHeight = 0, WBottom_ = 0;
    bool FNarrowed = false;
    int batterX = 0; // the batter glyph's vertical edge, shared by the triangle and its figures
    int Margin = 60, WLeft = 60, TopMargin = -60;
};

} // namespace kelto::report
