#pragma once
// A section of one wall panel for the stability page: the soil regions the
// global search works through, the ground in front and the base line, and
// the critical circle of each recorded compound-stability result, green when
// it passes and red when it fails. Sized from the panel's global search
// settings.

#include "report/drawing/virtual_image.h"

namespace kelto {
class TWall;
class TWallPanel;
class TWallSRWUnit;
class TAnalysisEngineManager;
class TICS;
} // namespace kelto

namespace kelto::report {

class TStabilityDrawing : public TVirtualImage {
public:
    static constexpr int kLineWidth = 6;
    // Soil regions: brush and pen $B5E4FF with a cross hatch.
    static const TDrawColor kSoilColor;

    // The engine manager supplies the compound-stability search; null means
    // the program's global one.
    explicit TStabilityDrawing(TAnalysisEngineManager* engines = nullptr);

    void SetCanvas(TDrawCanvas* canvas) override;
    void SetPanel(TWallPanel* apnl);
    TWallPanel* Panel() const { return FPanel; }

    bool IncludeICS = false;
    bool IncludeGS = true;
    bool ICSSeismic = false;

    int FoundationHeight() const { return FFoundationHeight; }
    int WLeftMargin() const { return WLeft; }
    int WBottom() const { return WBottom_; }

protected:
    void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) override;
    void DoDraw() override;

private:
    void DrawGS();
    void DrawICS();
    TICS* Search() const;

    TAnalysisEngineManager* FEngines;
    TWallPanel* FPanel = nullptr;
    TWall* FWall = nullptr;
    TWallSRWUnit* FSrw = nullptr;
    TDrawFont VFont;
    TDrawFont HFont;
    double beta = 0;
    double omega = 0;
    int WWidth = 0, WHeight = 0, WBottom_ = 0;
    int Margin = 60, WLeft = 60, TopMargin = -60;
    int FFoundationHeight = 0;
};

} // namespace kelto::report
