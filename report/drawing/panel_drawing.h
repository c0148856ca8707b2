#pragma once
// The elevation (face view) of one wall: rulers, panels with their courses
// or panel types, reinforcement layers, loads, upper slope, markers, the
// station lines with crest and toe, group brackets and a legend of the
// selected panel. Panels are items 0..n-1 and markers n + j; in stations-only
// mode station k is item k.

#include <string>
#include <vector>

#include "report/drawing/virtual_image.h"

namespace kelto {
class TWall;
class TStation;
class TWallPanel;
} // namespace kelto

namespace kelto::report {

class TPanelDrawing : public TVirtualImage {
public:
    // The sizes of every elevation drawing: fonts and line width.
    static constexpr int kLargeFont = 36;
    static constexpr int kSmallFont = 30;
    static constexpr int kLineWidth = 6;

    TPanelDrawing();

    void SetCanvas(TDrawCanvas* canvas) override;
    // Room for the fixed parts and a strip of wall; with the legend, wide
    // enough for its texts, and high enough that the wall keeps a third of
    // the picture.
    void MinimumWindow(int& width, int& height) override;
    void SetWall(TWall* awall);
    TWall* Wall() const { return FWall; }

    bool StationsOnly = false;
    bool IncludeScales = true;
    bool IncludeStations = true;
    bool IncludeCourses = true;
    bool IncludeLayers = true;
    bool IncludeMarkers = true;
    bool IncludeSlope = false;
    bool IncludeSurcharge = false;
    bool IncludeLegend = false;

    // Layout values of the last extents, for owners and tests.
    int Margin() const { return FMargin; }
    int LeftMargin() const { return FLeftMargin; }
    int TopMargin() const { return FTopMargin; }
    int WBottom() const { return WBottom_; }

protected:
    void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) override;
    void DoDraw() override;

private:
    void DrawScales();
    void DrawPanels();
    void DrawMarkers();
    void DrawStations();
    void DrawLegend();
    struct TLegendColumn {
        std::string upper, lower;
    };
    std::vector<TLegendColumn> LegendColumns(const TWallPanel& panel) const;
    // Sets the legend's regular font and returns the x where its texts end.
    int LegendTextEnd(const std::vector<TLegendColumn>& columns);
    // x of a model distance in metres along the wall, y of a model elevation.
    int PanelX(double metres) const;
    int PanelY(double elevation) const;

    TWall* FWall = nullptr;
    TDrawFont VFont;
    TDrawFont HFont;
    int WWidth = 0, WHeight = 0, WBottom_ = 0;
    int SWidth = 0, SHeight = 0, SBottom = 0;
    int FMargin = 0, FLeftMargin = 0, FTopMargin = 0;
    TStation* LowStn = nullptr;
    TStation* HighStn = nullptr;
    TWallPanel* LowPnl = nullptr;
    TWallPanel* HighPnl = nullptr;
};

} // namespace kelto::report
