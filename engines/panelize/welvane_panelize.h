#pragma once
// The panelizer of the Welvane precast system: named panel pieces laid in a
// staggered pattern, with filler and base pieces below. Its panels cannot be
// edited afterwards.

#include <array>
#include <string>
#include <vector>

#include "domain/srw_global_data.h"
#include "engines/panelize/base_panelize.h"

namespace kelto {

class TBaseWallSRWPanel;

class TWVPanelizer : public TBasePanelizer {
public:
    TWVPanelizer() = default;

    bool Panelize(TWall& awall) override;
    // Names the pieces the unit lacks.
    std::string UnitRefusal(const TWall& awall) const override;
    // The codes of the pieces that are missing or have no size, in the
    // order the fields list them (F2 first when its pieces would not
    // advance along the wall).
    static std::vector<std::string> MissingPieces(const TWall& awall);
    // Nothing to adjust: true.
    bool SetEmbeddedCourses(TWall& awall, TWallPanel* pnl, double mincourses, double pccourses) override;
    // Nothing is copied: false, with CopyRefusal in ErrorMsg.
    bool CopyPanel(TWall& awall, TWallPanel* afrom, TWallPanel* ato) override;
    std::string CopyRefusal() const override;
    // These raise TKeltoWarning.
    bool Split(TWall& awall, TWallPanel* pnl) override;
    bool Merge(TWall& awall, TWallPanel* pnl1, TWallPanel* pnl2) override;
    bool AdjustLeftSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) override;
    bool AdjustRightSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) override;
    void ToggleCourseHeight(TWall& awall, TWallPanel* pnl, int acourse) override;
    void SplitCourse(TWall& awall, TWallPanel* apnl, int acourse) override;
    void MergeCourses(TWall& awall, TWallPanel* apnl, int acourse1, int acourse2) override;
    // These change nothing: false, with the refusal in ErrorMsg.
    bool AdjustTop(TWall& awall, TWallPanel* pnl, VertAdjust dir) override;
    bool AdjustBottom(TWall& awall, TWallPanel* pnl, VertAdjust dir) override;

protected:
    // Embedment depth below a span whose grades PanelGradeRange measured
    // last, for a design top t.
    double SpanEmbedDepth(double left, double right, double t) const;
    // Evens the steps between base pieces with B2L and B2R pieces.
    void FillBaseSteps();

    const TBaseWallSRWPanel *F2 = nullptr, *F2R = nullptr, *F2L = nullptr, *T2 = nullptr, *T2R = nullptr,
                            *T2L = nullptr, *F2C = nullptr, *F2CR = nullptr, *F2CL = nullptr, *F2T = nullptr,
                            *F2TR = nullptr, *F2TL = nullptr, *F3B = nullptr, *F3BR = nullptr, *F3BL = nullptr,
                            *F3C = nullptr, *F3CR = nullptr, *F3CL = nullptr, *D2B = nullptr, *D2BL = nullptr,
                            *D2BR = nullptr, *D1 = nullptr, *D1L = nullptr, *D1R = nullptr, *D1A = nullptr,
                            *D1AL = nullptr, *D1AR = nullptr, *B1 = nullptr, *B1L = nullptr, *B1R = nullptr,
                            *B2L = nullptr, *B2R = nullptr;
    // The middle top pieces, short to tall: the first four of one stagger
    // phase, then the four of the other.
    std::array<const TBaseWallSRWPanel*, 8> TopPanelsAB{};
    std::array<const TBaseWallSRWPanel*, 8> TopPanelsL{};
    std::array<const TBaseWallSRWPanel*, 8> TopPanelsR{};

private:
    // Finds the 32 piece types; false with ErrorMsg set when one is missing
    // or unusable.
    bool FindPieces();

    // Where the stagger stands as the panels are laid left to right: the
    // phase, the top piece's place in its four, and the right end of the
    // grade span last measured.
    struct TStagger {
        bool phase = true;
        int pos = 0;
        double spanRight = 0;
    };
    // The panel at the first station, its top and its top piece.
    TStagger AddFirstPanel();
    // False with ErrorMsg set when the wall would take too many panels.
    bool AddMiddlePanels(TStagger& st);
    void AddLastPanel(const TStagger& st);
    // False when a panel runs out of room for its courses.
    bool FillToEmbedment();
    void AddBasePieces();
    // Fillers under every panel whose pieces end above its required depth;
    // false when a panel runs out of room for its courses.
    bool FillShortPanels();
    // The filler piece of the panel at index: F2R first, F2L last, else F2.
    const TBaseWallSRWPanel& Filler(std::size_t index) const;
    // One filler under the panel, counted as embedded when it ends below
    // the grade; false when the panel has no room for it.
    bool AddFiller(TWallPanel& pnl, std::size_t index, double grade);

    // Each panel's lowest bottom grade less its embedment depth, as the
    // fillers measured it.
    std::vector<double> FRequiredBottoms;
};

// The factory the global data object calls once to make this panelizer.
TSRWGlobalData::TPanelizerFactory WelvanePanelizerFactory();

} // namespace kelto
